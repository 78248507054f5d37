#pragma once
// The steps a regeneration takes for each object, shared by the whole window's regeneration
// and the local one around a small change, so both leave an object the same.

#include "model/DrawObject.h"
#include "model/TypeCodes.h"

#include <initializer_list>
#include <vector>

// Kinds built from their parents' outlines as the joints leave them (slabs from the corners of
// their members and the columns at their joints, dimension chains from the faces of the walls
// and columns they measure, placing their texts by the members' boxes). Told by the stored
// type, which a slab of either kind keeps. A local step reaches them as children of the
// members regenerated; coming or going, they change nothing of their parents.
inline bool IsFollower(const CDrawObject& object)
{
    switch (object.GetType()) {
    case OBJ_SLAB:
    case OBJ_RAFT_SLAB:
    case OBJ_INSIDE_DIMENSION:
    case OBJ_OUTSIDE_DIMENSION:
    case OBJ_FREE_DIMENSION:
        return true;
    default:
        return false;
    }
}

// The objects a first pass left for the passes after the joints', each list in set order.
// The followers come last: they read the others' outlines once the openings have cut them,
// and their boxes once they are up to date, as a second regeneration would find them.
struct UNFINISHED_OBJECTS {
    std::vector<CDrawObject*> others;
    std::vector<CDrawObject*> followers;
};

// The first pass over one object: it follows its joints and regenerates. An object final
// after that takes its box at once; the others are noted for the passes after the joints'.
inline void RegenerateFollowingJoints(CDrawObject* object, UNFINISHED_OBJECTS& unfinished)
{
    // Asked first: an object may take itself out of the drawing as it regenerates.
    const bool final = object->IsFinalAfterRegenerate();
    const bool follower = IsFollower(*object);
    object->FollowNodes();
    object->Regenerate();
    if (final)
        object->UpdateExtents();
    else if (follower)
        unfinished.followers.push_back(object);
    else
        unfinished.others.push_back(object);
}

// The passes after the joints', over what the first pass left, in the order above.
inline void FinishUnfinished(const UNFINISHED_OBJECTS& unfinished)
{
    for (const std::vector<CDrawObject*>* list : {&unfinished.others, &unfinished.followers}) {
        for (CDrawObject* object : *list)
            object->FollowParents();
        for (CDrawObject* object : *list) {
            object->FinishGeometry();
            object->UpdateExtents();
        }
    }
}
