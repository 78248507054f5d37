#pragma once
// The steps a regeneration takes for each object, shared by the whole window's regeneration
// and the local one around a small change, so both leave an object the same.

#include "model/DrawObject.h"

#include <vector>

// The first pass over one object: it follows its joints and regenerates. An object final
// after that takes its box at once; the others are noted for the passes after the joints'.
inline void RegenerateFollowingJoints(CDrawObject* object, std::vector<CDrawObject*>& unfinished)
{
    // Asked first: an object may take itself out of the drawing as it regenerates.
    const bool final = object->IsFinalAfterRegenerate();
    object->FollowNodes();
    object->Regenerate();
    if (final)
        object->UpdateExtents();
    else
        unfinished.push_back(object);
}
