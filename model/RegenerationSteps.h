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

// Kinds that find what they read by searching the plan by position, through the boxes and
// outlines of every object (a level mark reads the level of what lies under its point).
// Nothing reads them. They finish after every other object, followers included, so that the
// boxes they search are final, as a second regeneration would find them.
inline bool SearchesByPosition(const CDrawObject& object)
{
    return object.GetType() == OBJ_LEVEL_MARK;
}

// A hatch of a slab takes the slab's corners as it finishes. The slab, a follower, has its
// corners only once the followers' pass made them: the hatch finishes after it, else it
// would keep the corners the slab had before the step, and a second regeneration would
// move it. Nothing reads a hatch.
inline bool CopiesAFollower(const CDrawObject& object)
{
    if (object.GetType() != OBJ_HATCH || object.GetParentCount() == 0)
        return false;
    const CDrawObject* parent = object.GetParent(0);
    return parent && IsFollower(*parent);
}

// In which of the passes after the joints' an object finishes: the others first, then the
// followers, then the kinds that search by position and the hatches of slabs.
enum FINISHING_TURN { TURN_OTHERS, TURN_FOLLOWERS, TURN_SEARCHERS };
inline FINISHING_TURN FinishingTurn(const CDrawObject& object)
{
    if (SearchesByPosition(object) || CopiesAFollower(object))
        return TURN_SEARCHERS;
    return IsFollower(object) ? TURN_FOLLOWERS : TURN_OTHERS;
}

// The objects a first pass left for the passes after the joints', each list in set order.
// The followers come after the others: they read the others' outlines once the openings have
// cut them, and their boxes once they are up to date, as a second regeneration would find
// them; the searchers last, once every box is.
struct UNFINISHED_OBJECTS {
    std::vector<CDrawObject*> others;
    std::vector<CDrawObject*> followers;
    std::vector<CDrawObject*> searchers;
};

// Before the first pass, the columns among `objects` take their sections from their joints.
// A member regenerating cuts its ends at the section of the column on its joint: met later
// in set order, that column would still have the section its joint had before the step (or
// before an undo), and the cut would depend on the order, to the last bit. A column reads
// nothing but its joint, so following it twice leaves it the same.
template <class Objects>
void PlaceColumnsFirst(const Objects& objects)
{
    for (CDrawObject* object : objects)
        if (object->GetType() == OBJ_COLUMN)
            object->FollowNodes();
}

// The first pass over one object: it follows its joints and regenerates. An object final
// after that takes its box at once; the others are noted for the passes after the joints'.
inline void RegenerateFollowingJoints(CDrawObject* object, UNFINISHED_OBJECTS& unfinished)
{
    // Asked first: an object may take itself out of the drawing as it regenerates.
    const bool final = object->IsFinalAfterRegenerate();
    const FINISHING_TURN turn = FinishingTurn(*object);
    object->FollowNodes();
    object->Regenerate();
    if (final)
        object->UpdateExtents();
    else if (turn == TURN_FOLLOWERS)
        unfinished.followers.push_back(object);
    else if (turn == TURN_SEARCHERS)
        unfinished.searchers.push_back(object);
    else
        unfinished.others.push_back(object);
}

// The passes after the joints', over what the first pass left, in the order above.
inline void FinishUnfinished(const UNFINISHED_OBJECTS& unfinished)
{
    for (const std::vector<CDrawObject*>* list :
         {&unfinished.others, &unfinished.followers, &unfinished.searchers}) {
        for (CDrawObject* object : *list)
            object->FollowParents();
        for (CDrawObject* object : *list) {
            object->FinishGeometry();
            object->UpdateExtents();
        }
    }
}

// Objects one step changed in place, one after another (moved or turned, or put back by the
// step's undo): each joins its joints again and regenerates first; only then, in the turns a
// regeneration finishes them in, do they follow their parents and finish. Followed while
// some of its members still stood on their former joints, a slab would find its list meeting
// only the other way round and keep it reversed, side and all, once they stood together again.
template <class Objects>
void UpdateInPlaceTogether(const Objects& objects)
{
    for (CDrawObject* object : objects) {
        object->Reconnect();
        object->Regenerate();
    }
    for (const FINISHING_TURN turn : {TURN_OTHERS, TURN_FOLLOWERS, TURN_SEARCHERS}) {
        for (CDrawObject* object : objects)
            if (FinishingTurn(*object) == turn)
                object->FollowParents();
        for (CDrawObject* object : objects)
            if (FinishingTurn(*object) == turn) {
                object->FinishGeometry();
                object->UpdateExtents();
            }
    }
}
