#pragma once
// CSlabCommand: the slab command's walk round a room or bay. From a click inside it, the
// nearest member of the slab's family, the side of it the click lies on, and the closed chain
// of members round the region, each next member taken from the joint's direction-ordered list
// (the sharpest turn towards the slab).

#include "model/Command.h"

#include <vector>

class CNode;
class CSlab;

class CSlabCommand : public CCommand {
public:
    // A walk that has not come round to its first member after this many steps fails.
    static constexpr int kMaxWalkSteps = 1000;

    CSlabCommand(CDrawWnd* window, const std::string& name);

    // The member of the pair of types nearest to the point; a beam only when its depth range
    // holds the slab's level. Null for none.
    static CDrawObject* FindFirstMember(CDrawWnd* window, const POINT2D& point, const CSlab& slab,
                                        int32_t typeA, int32_t typeB);
    // 3 when the point lies on the left of the member's axis direction, else 4.
    static int ChooseSide(const CDrawObject& member, const POINT2D& point);
    // The member after cur at the joint, turning towards the slab's side; null for none.
    static CDrawObject* NextMember(const CNode& node, const CDrawObject& current, const CSlab& slab,
                                   int side);
    // The closed chain from the first member; false (list emptied) when it does not close
    // within kMaxWalkSteps steps or holds fewer than two members.
    static bool WalkBoundary(CDrawObject& first, const CSlab& slab, int side,
                             std::vector<CDrawObject*>* members);
    // The beam passes the level test for the slab (other members always do).
    static bool HoldsSlabLevel(const CDrawObject& member, const CSlab& slab);
};
