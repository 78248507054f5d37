#pragma once
// The ids of the selected objects and joints of each set, kept in the set, so that deselecting
// all and starting a selection cost what is selected rather than the plan.

#include <cstdint>
#include <vector>

class CDrawObject;
class CDrawObjectSet;
class CNode;
class CNodeSet;

// An id is noted when an object in a set is selected or read selected, and when a selected
// object enters a set. A set's list may hold ids no longer selected or no longer in it: it is
// checked again when read, and when it has doubled since it was last checked.
class CSelectedObjectIds {
public:
    static void Note(const CDrawObjectSet& set, int32_t id);
    // The set's selected objects, in set order (what a walk over every object finds).
    static void Collect(const CDrawObjectSet& set, std::vector<CDrawObject*>& selected);
    // The same for joints: noted when a joint of a window is selected and when a selected
    // joint enters a set.
    static void NoteJoint(const CNodeSet& set, int32_t id);
    static void CollectJoints(const CNodeSet& set, std::vector<CNode*>& selected);
};

// How many joints, in any window or record, are selected now (none: no window's list of
// selected joints needs reading). Kept by the joints (Node.cpp).
int64_t CountSelectedJoints();
