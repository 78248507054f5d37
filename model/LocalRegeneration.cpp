#include "model/LocalRegeneration.h"

#include "geometry/PlanRoutines.h"
#include "geometry/PointerSet.h"
#include "geometry/SmallArray.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/FixedJoints.h"
#include "model/LevelCarriers.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFields.h"
#include "model/RegenerationHold.h"
#include "model/RegenerationSteps.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A step that reaches most of the plan regenerates the whole window, which then costs no
// more; below this many objects it always goes the local road.
constexpr size_t kAlwaysLocal = 4096;

bool ReachesMostOfPlan(size_t reached, const CDrawWnd& window)
{
    return reached > kAlwaysLocal && reached > size_t(window.GetObjects().GetCount()) / 4 * 3;
}

// Kinds whose regeneration reads only their own joints and parents, and which nothing else
// follows except through their joints and children. Roofs read only themselves, roof planes
// only the places of their joints.
bool IsLocalKind(const CDrawObject& object)
{
    switch (GetEffectiveType(object)) {
    case OBJ_WALL:
    case OBJ_COLUMN:
    case OBJ_BEAM:
    case OBJ_LINE:
    case OBJ_ARC:      // arcs and circles read only the places of their joints
    case OBJ_CIRCLE:
    case OBJ_DOOR_WINDOW:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_ROOF:
    case OBJ_ROOF_PLANE:
    case OBJ_CURVE:    // curves read only the places of their joints
    // A level mark reads the level under its point: it finishes last, and a step over what
    // lies under a mark brings the mark along (LevelMarksIn). Nothing reads a mark.
    case OBJ_LEVEL_MARK:
    // A stair builds its plan from its own definition, placed by its point; nothing reads it.
    case OBJ_STAIR:
    // Read only themselves, and nothing looks for them: a text, a label, a section level mark,
    // a freehand line, a picture, a bar (its labels along its own segments).
    case OBJ_TEXT:
    case OBJ_REINFORCEMENT:
    case OBJ_LABEL:
    case OBJ_SECTION_LEVEL_MARK:
    case OBJ_FREEHAND_LINE:
    case OBJ_BITMAP:
    // A hole is a child of its slab, which it notes; a hatch reads only its slab (its parent)
    // and the slab's holes, which come along as the slab's children.
    case OBJ_SLAB_HOLE:
    case OBJ_HATCH:
    // Single footings and tie beams: a footing reads its column (its parent) and the tie beams
    // and panels at the column's joint, and cuts the lower tie beams there; a tie beam is cut
    // by the footings and strips at its ends. Everything at a joint holding a strip, or a column
    // and a tie beam, comes along (CutAgainAsBuilt), and a column brings its footings as
    // children.
    case OBJ_SINGLE_FOOTING:
    case OBJ_TIE_BEAM:
    // A panel reads only its joints. It cuts the beams at them again where they were not
    // regenerated, which leaves them as they were; a footing or strip it cuts stands at a
    // column's or strip's joint, all of which comes along. A load reads only itself.
    case OBJ_PANEL:
    case OBJ_LOAD:
    // Slab edges are walls, beams or strips of their own types: their slabs follow as children.
    case OBJ_ARCH_SLAB_EDGE:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_RAFT_SLAB_EDGE:
    // Lights, cameras and camera paths read only themselves and nothing looks for them; a
    // light asks the pictures to render again, a camera its own view.
    case OBJ_LIGHT:
    case OBJ_CAMERA_PATH:
    // A block reads only its own records and the objects it owns, and nothing looks for it. A
    // library object reads only its own mesh; a slab's hatches leave its outline out, so it
    // notes its slab as its parent and the hatches come along as the slab's children.
    case OBJ_BLOCK:
    case OBJ_LIBRARY_OBJECT:
        return true;
    default:
        return IsFollower(object);
    }
}

// Whether the members at a joint holding columns may stay out of the step there, only the
// columns (and what the step regenerates) being built again: the members left out are then
// built afresh alone, joined and cut at their joints in set order as a whole regeneration
// builds them (see Run), however the columns had cut their sides. Not so:
// - where two members of a list meet with an end free of joins, the column brings them to the
//   crossing of their sides as they then stand, which a second time is not the same point;
// - tie beams and footings (the joint's other list): a footing cuts the lower tie beams at its
//   column's joint as it finishes, and tie beams are not mitred there again;
// - a column whose id is not found.
bool CutAgainAsBuilt(const CNode& node, CDrawWnd& window)
{
    if (!node.GetList(NODE_LIST_OTHERS).empty())
        return false;
    for (int32_t id : node.GetList(NODE_LIST_COLUMNS))
        if (!window.FindObjectById(id))
            return false;
    for (int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS}) {
        const NODE_LIST& ids = node.GetList(list);
        for (int32_t id : ids) {
            CDrawObject* member = window.FindObjectById(id);
            if (!member || (ids.size() > 1 && !CanJoinAtNode(*member, *member, node)))
                return false;
        }
    }
    return true;
}

// Whether an opening of a wall the step leaves as it is has cut away the ends its sides have
// at the joint: a join there would then move the end of the piece the opening left nearest
// the joint (its jamb) onto the crossing, over the opening, where a whole regeneration joins
// the whole side first and cuts the opening out of it after. So when, on either outline, an
// opening reaches along the wall as far towards the joint as the farthest end of a side
// (a side with no pieces left counts as reached; a plaster outline with none at all is not
// shown), with a margin well past rounding.
bool OpeningReachesEndAt(CDrawObject& wall, const CNode& node)
{
    if (wall.GetChildCount() == 0 || wall.GetVertexCount() < 2 || wall.GetNodeCount() < 2)
        return false;
    const bool atEnd = wall.GetNodeId(1) == node.GetId();
    if (atEnd == (wall.GetNodeId(0) == node.GetId()))
        return true;
    // Along the axis, from its start, the joint's way up.
    const POINT2D from{wall.X(0), wall.Y(0)};
    POINT2D axis{wall.X(1) - from.x, wall.Y(1) - from.y};
    const double length = std::hypot(axis.x, axis.y);
    if (!(length > 0.0))
        return true;
    const double sign = atEnd ? 1.0 : -1.0;
    auto along = [&](const POINT2D& p) { return ((p.x - from.x) * axis.x + (p.y - from.y) * axis.y) / length * sign; };
    double reach = -1.7e200;
    for (int c = 0; c < wall.GetChildCount(); ++c) {
        const CDrawObject* child = wall.GetChild(c);
        if (!child)
            return true;
        if (child->GetType() != OBJ_DOOR_WINDOW)
            continue;
        for (int v = 0; v < child->GetVertexCount(); ++v)
            reach = std::max(reach, along({child->X(v), child->Y(v)}));
    }
    if (reach <= -1.7e200)
        return false;
    const double margin = (std::fabs(from.x) + std::fabs(from.y) + length + 1.0) * 1e-6;
    for (int which : {0, 1})
        if (const OUTLINE_LIST* outline = GetOutlineList(wall, which); outline && !outline->empty())
            for (int32_t edge : {1, 3}) {
                double farthest = -1.7e200;
                for (const OUTLINE_SEGMENT& piece : *outline)
                    if (piece.edge == edge)
                        farthest = std::max({farthest, along(piece.segment.start), along(piece.segment.end)});
                if (farthest <= reach + margin)
                    return true;
            }
    return false;
}

// Whether the walls left as they are at the far joint of a member the step builds again come
// out of being mitred there again with a whole regeneration's numbers, so that they need not
// be built afresh. The rebuilt member may have turned, and its neighbours around the joint
// may then be others: a join moves a side's end to where it crosses its neighbour's side,
// which a side built afresh gets too, but two sides lying in line do not cross, and the side
// keeps the mitre it had. So not where a wall kept lies in line with (or over) a neighbour
// around the joint, nor where CutAgainAsBuilt keeps the joint's members in the step (an end
// free of joins). Beams, strips or other kinds at the joint, and walls kept that
// carry children: followers, whose outlines a changed corner would leave behind, and
// openings, which a whole regeneration cuts out after the joins (a corner moved into or past
// one would not be cut again): the joint is built afresh.
bool MitredAgainAsBuilt(const CNode& node, CDrawWnd& window, const CPointerSet& regenerated)
{
    if (!node.GetList(NODE_LIST_BEAMS).empty() || !node.GetList(NODE_LIST_STRIP_FOUNDATIONS).empty() ||
        !node.GetList(NODE_LIST_OTHERS).empty())
        return false;
    struct Around {
        double direction;
        bool kept;
    };
    CSmallArray<Around, 8> around;
    bool anyKept = false;
    for (int32_t id : node.GetList(NODE_LIST_WALLS)) {
        const CDrawObject* wall = window.FindObjectById(id);
        if (!wall || wall->GetVertexCount() != 2 || wall->GetNodeCount() != 2 ||
            wall->GetNodeId(0) == wall->GetNodeId(1))
            return false;
        // Where its ends will be: a moved joint's walls follow it only as they are built.
        const int far = wall->GetNodeId(1) == node.GetId() ? 0 : 1;
        const CNode* farNode = wall->GetNode(far);
        if (!farNode)
            return false;
        double nearX = 0.0, nearY = 0.0, farX = 0.0, farY = 0.0;
        GetVertexDelta(*wall, 1 - far, &nearX, &nearY);
        GetVertexDelta(*wall, far, &farX, &farY);
        const double dx = node.GetX() + nearX - farNode->GetX() - farX;
        const double dy = node.GetY() + nearY - farNode->GetY() - farY;
        if (dx == 0.0 && dy == 0.0)
            return false;
        const bool kept = !regenerated.Contains(wall);
        if (kept && wall->GetChildCount() > 0)
            return false;
        anyKept = anyKept || kept;
        around.push_back(Around{std::atan2(dy, dx), kept});
    }
    if (!anyKept)
        return true;
    std::sort(around.begin(), around.end(),
              [](const Around& a, const Around& b) { return a.direction < b.direction; });
    // Neighbours around the joint, the last with the first; well wider than the tolerance of
    // the crossing of two sides, so that nearly parallel sides count as parallel.
    const size_t n = around.size();
    for (size_t i = 0; n > 1 && i < n; ++i) {
        const Around& a = around[i];
        const Around& b = around[(i + 1) % n];
        if ((a.kept || b.kept) && std::fabs(std::sin(b.direction - a.direction)) < 1e-3)
            return false;
    }
    return CutAgainAsBuilt(node, window);
}

// Whether the walls at a noted joint that the step does not build again may be left to be
// built again alone, as every member the step leaves out at its joints is (built afresh, the
// joint joined whole, only their own halves joined and cut at their other joints), instead
// of taking them in with everything at their other joints. A noted joint is one where a
// member came or went, or where a member noted moved or turned; a wall built afresh reads of
// the joint only who stands there now, so it comes out as a whole regeneration builds it.
// What it must not have done is move or turn itself: its neighbours at its other joint,
// left as they are, were mitred against it as it stood when that joint last joined it. A
// step may move a joint and the ends of all the walls on it while naming only some of them,
// so the ends standing now prove nothing; each wall keeps the ends that joint joined it with
// (MeetsAsJoinedAt), which must be those it will be built from. Only where the joint holds
// nothing but walls: columns, beams and the rest bring their own rules.
bool NotedJointLeavesItsWallsAlone(const CNode& node, CDrawWnd& window, const CPointerSet& regenerated)
{
    for (int list = 0; list < NODE_LIST_COUNT; ++list)
        if (list != NODE_LIST_WALLS && !node.GetList(list).empty())
            return false;
    for (int32_t id : node.GetList(NODE_LIST_WALLS)) {
        const CDrawObject* wall = window.FindObjectById(id);
        if (!wall || wall->GetNodeCount() != 2 || wall->GetVertexCount() != 2)
            return false;
        if (regenerated.Contains(wall))
            continue;
        if (GetEffectiveType(*wall) != OBJ_WALL)
            return false;
        const bool atEnd = wall->GetNodeId(1) == node.GetId();
        if (atEnd == (wall->GetNodeId(0) == node.GetId()))
            return false;
        const CNode* farNode = wall->GetNode(atEnd ? 0 : 1);
        const OBJECT_CLASS_REGISTRATION* kind = FindObjectClass(wall->GetType());
        if (!farNode || !kind || !kind->meetsAsJoinedAt || !kind->meetsAsJoinedAt(*wall, *farNode, nullptr))
            return false;
    }
    return true;
}

// Whether the member with the id is in the joint's list, between the two given members (the
// one before it and the one after it, going round the list).
bool StandsBetween(const NODE_LIST& ids, int32_t id, const int32_t neighbours[2])
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        return false;
    const size_t n = ids.size(), i = size_t(at - ids.begin());
    return ids[(i + n - 1) % n] == neighbours[0] && ids[(i + 1) % n] == neighbours[1];
}

// Whether a wall at a noted joint that leaves its walls alone (see above) may stay out of the
// step altogether, its outlines as they stand, rather than be built again alone: only its
// neighbours there are mitred against it. So when nothing it is built from has changed: it
// stands on the ends that joint last joined it with, between the same two members of the
// joint's list, and those stand on the ends they were joined with there too (a join reads of
// a neighbour only its axis and widths); its other joint lies outside the step. A wall
// carrying children (openings, followers) is built again. The neighbours recorded are handed
// back: the joint's list is put in order only as it is joined, where they are looked at again.
bool StaysAsItStands(const CDrawObject& wall, const CNode& node, CDrawWnd& window, const CPointerSet& regenerated,
                     const CPointerSet& stepJoints, int32_t neighbours[2])
{
    if (GetEffectiveType(wall) != OBJ_WALL || wall.GetChildCount() != 0 || wall.GetNodeCount() != 2 ||
        wall.GetVertexCount() != 2)
        return false;
    const bool atEnd = wall.GetNodeId(1) == node.GetId();
    if (atEnd == (wall.GetNodeId(0) == node.GetId()))
        return false;
    const CNode* farNode = wall.GetNode(atEnd ? 0 : 1);
    const OBJECT_CLASS_REGISTRATION* kind = FindObjectClass(wall.GetType());
    if (!farNode || stepJoints.Contains(farNode) || !kind || !kind->meetsAsJoinedAt ||
        !kind->meetsAsJoinedAt(wall, node, neighbours) || !kind->meetsAsJoinedAt(wall, *farNode, nullptr))
        return false;
    if (!StandsBetween(node.GetList(NODE_LIST_WALLS), wall.GetId(), neighbours))
        return false;
    for (int side : {0, 1}) {
        const CDrawObject* neighbour = window.FindObjectById(neighbours[side]);
        if (!neighbour || neighbour == &wall || regenerated.Contains(neighbour))
            return false;
        const OBJECT_CLASS_REGISTRATION* neighbourKind = FindObjectClass(neighbour->GetType());
        if (!neighbourKind || !neighbourKind->meetsAsJoinedAt || !neighbourKind->meetsAsJoinedAt(*neighbour, node, nullptr))
            return false;
    }
    return true;
}

// Whether every wall at the joint is joined there by its neighbours: none has its end there
// marked free of joins, and (unless only the marks are asked after) each reaches from the
// joint well past rounding (a wall of next to no length has no side line a neighbour's side
// crosses).
bool EveryWallJoinedAt(const CNode& joint, CDrawWnd& window, bool marksOnly = false)
{
    const double reach = (std::fabs(joint.GetX()) + std::fabs(joint.GetY()) + 1.0) * 1e-6;
    for (int32_t id : joint.GetList(NODE_LIST_WALLS)) {
        const CDrawObject* member = window.FindObjectById(id);
        if (!member || member->GetNodeCount() != 2 || member->GetVertexCount() != 2)
            return false;
        const int near = member->GetNodeId(0) == joint.GetId() ? 0 : 1;
        if (member->HasFlags2(near == 0 ? OBJF2_LTRIM : OBJF2_RTRIM))
            return false;
        if (marksOnly)
            continue;
        const CNode* farNode = member->GetNode(1 - near);
        if (!farNode || farNode == &joint)
            return false;
        double nearX = 0.0, nearY = 0.0, farX = 0.0, farY = 0.0;
        GetVertexDelta(*member, near, &nearX, &nearY);
        GetVertexDelta(*member, 1 - near, &farX, &farY);
        const double dx = farNode->GetX() + farX - joint.GetX() - nearX;
        const double dy = farNode->GetY() + farY - joint.GetY() - nearY;
        if (!(dx * dx + dy * dy > reach * reach))
            return false;
    }
    return true;
}

// Whether a member the step would build again alone may instead stay as it stands and only be
// joined again at its one joint in the step, its other joint (outside the step) left as it
// is: then neither the member is built afresh nor its neighbours at that other joint read.
// So a wall without children or end marks, between two joints of nothing but walls, two or
// more each (no plaster closed round an end, no column cut, no panel), that stands on the
// ends its other joint last joined it whole with (nothing there has changed since, or that
// joint would be in the step: its ends there are those a fresh join makes), each side one
// piece whose carrier is noted (the side as built). Whether a fresh build's joins, in set
// order, would have marked an end free instead is asked after the joins (JoinsAsBuiltAfresh);
// whether a neighbour at the joint in the step comes to lie in line with it, before
// (MitredAgainAsBuilt). The joint in the step is handed back.
bool StaysBuiltJoinedAgain(CDrawObject& wall, const CPointerSet& stepJoints, CNode*& stepJoint)
{
    constexpr uint32_t kMarks = OBJF2_LTRIM | OBJF2_RTRIM;
    if (GetEffectiveType(wall) != OBJ_WALL || wall.GetChildCount() != 0 || wall.GetNodeCount() != 2 ||
        wall.GetVertexCount() != 2 || (wall.GetFlags2() & kMarks) != 0 || wall.IsFinalAfterRegenerate() ||
        FinishingTurn(wall) != TURN_OTHERS)
        return false;
    CNode* const ends[2] = {wall.GetNode(0), wall.GetNode(1)};
    if (!ends[0] || !ends[1] || ends[0] == ends[1])
        return false;
    const bool firstInStep = stepJoints.Contains(ends[0]);
    if (firstInStep == stepJoints.Contains(ends[1]))
        return false;
    for (const CNode* node : ends) {
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            if (list != NODE_LIST_WALLS && !node->GetList(list).empty())
                return false;
        if (node->GetList(NODE_LIST_WALLS).size() < 2)
            return false;
    }
    const OBJECT_CLASS_REGISTRATION* kind = FindObjectClass(wall.GetType());
    int32_t neighbours[2];
    if (!kind || !kind->meetsAsJoinedAt || !kind->meetsAsJoinedAt(wall, *ends[firstInStep ? 1 : 0], neighbours))
        return false;
    for (int which : {0, 1}) {
        // A body, and plaster where the wall has it (as a build would give them).
        const OUTLINE_LIST* outline = GetOutlineList(wall, which);
        if (!outline || outline->empty() != (which == 1 && !wall.HasFlags2(OBJF2_PLASTER)))
            return false;
        if (!outline->empty()) {
            int sides[2] = {0, 0};
            for (const OUTLINE_SEGMENT& piece : *outline) {
                if (piece.edge == 1 || piece.edge == 3) {
                    if (piece.carrier == 0)
                        return false;
                    ++sides[piece.edge == 3 ? 1 : 0];
                } else if (piece.edge != 0 && piece.edge != 2) {
                    return false;
                }
            }
            if (sides[0] != 1 || sides[1] != 1)
                return false;
        }
    }
    stepJoint = ends[firstInStep ? 0 : 1];
    return true;
}

// Whether a wall joined again where it stood (StaysBuiltJoinedAgain) has the sides a whole
// regeneration gives it: built afresh, each side's ends are moved, joint by joint in set
// order, to where they now stand, and none of those moves finds its point beyond the side's
// other end as it then stands (which would mark the end free instead). The side as built is
// its carrier.
bool JoinsAsBuiltAfresh(CDrawObject& wall, const CNodeSet& set)
{
    const CNode* first = wall.GetNode(0);
    const CNode* second = wall.GetNode(1);
    if (!first || !second)
        return false;
    const bool firstJoinedFirst = set.OrderOf(first) < set.OrderOf(second);
    SEGMENT2D axis;
    axis.Set(wall.X(0), wall.Y(0), wall.X(1), wall.Y(1));
    for (int which : {0, 1}) {
        OUTLINE_LIST* outline = GetOutlineList(wall, which);
        if (!outline)
            continue;
        for (OUTLINE_SEGMENT& piece : *outline) {
            if (piece.edge != 1 && piece.edge != 3)
                continue;
            bool endAtFirst = false;
            if (outline->EndAtJoint(piece.edge, {first->GetX(), first->GetY()}, &axis, which == 1 && piece.edge == 3,
                                    endAtFirst) != &piece)
                return false;
            SEGMENT2D side = outline->CarrierOf(piece);
            const bool movedFirst = firstJoinedFirst ? endAtFirst : !endAtFirst;
            for (const bool end : {movedFirst, !movedFirst}) {
                const POINT2D& to = end ? piece.segment.end : piece.segment.start;
                const int position = ClassifyPointOnSegment(side.start, side.end, to);
                if ((end && position == 3) || (!end && position == 4))
                    return false;
                (end ? side.end : side.start) = to;
            }
        }
    }
    return true;
}

void AddId(std::vector<int32_t>& ids, CIdSet& known, int32_t id)
{
    if (id != 0 && known.Insert(id))
        ids.push_back(id);
}

// The first step of a full regeneration for the joints at crossings: each moves to the
// crossing of the two axes that fix it and lets go of its axes, which every axis then takes
// again as it finds its crossings. The joints looked at are the window's fixed joints (a few,
// also those whose axes no longer meet), those of the step and those of every axis. False,
// and nothing done, when a member of a kind the local road does not rebuild stands at one,
// or a fixed joint is not found in the set by its id.
// The axes in set order and the joints that moved are handed back.
bool MoveCrossingJoints(CDrawWnd& window, const std::vector<CNode*>& joints,
                        std::vector<CDrawObject*>& axes, std::vector<CNode*>& moved)
{
    axes = window.GetObjectsOfType(OBJ_AXIS);
    std::vector<CNode*> crossing;
    CPointerSet seen;
    auto add = [&](CNode* node) {
        if (node && node->HasCrossingWork() && seen.Insert(node))
            crossing.push_back(node);
    };
    for (CNode* node : joints)
        add(node);
    for (const CDrawObject* axis : axes)
        for (int n = 0; n < axis->GetNodeCount(); ++n)
            add(axis->GetNode(n));
    // In id order, so that the step does the same every time. A fixed joint its id does not
    // find is a copy kept by an undo record or shares its id with another joint: which, only
    // a walk of the set would tell.
    std::vector<CNode*> fixed = FixedJointsOf(window);
    for (const CNode* node : fixed)
        if (window.FindNodeById(node->GetId()) != node)
            return false;
    std::sort(fixed.begin(), fixed.end(), [](const CNode* a, const CNode* b) { return a->GetId() < b->GetId(); });
    for (CNode* node : fixed)
        add(node);
    if (ReachesMostOfPlan(crossing.size(), window))
        return false;
    for (const CNode* node : crossing)
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node->GetList(list))
                if (const CDrawObject* object = window.FindObjectById(id);
                    object && object->GetType() != OBJ_AXIS && !IsLocalKind(*object))
                    return false;
    for (CNode* node : crossing) {
        const double x = node->GetX(), y = node->GetY();
        node->MoveToCrossing();
        if (node->GetX() != x || node->GetY() != y)
            moved.push_back(node);
    }
    return true;
}

// The level marks the step may have changed the level of, not among those seen: each whose
// point lies in one of the boxes widened by the pick tolerance, as a mark's search widens
// them, and by a margin beyond its rounding. The marks are found by their boxes, which hold
// their points.
std::vector<CDrawObject*> LevelMarksIn(const CDrawWnd& window, const std::vector<BOX2D>& boxes,
                                       const CPointerSet& seen)
{
    std::vector<CDrawObject*> marks;
    // Counted, not listed: a plan without marks never makes the list of them (a walk of the
    // set the first time).
    if (boxes.empty() || window.GetObjects().CountOfKind(OBJ_LEVEL_MARK) == 0)
        return marks;
    CPointerSet found;
    const double t = window.GetPickTolerance();
    for (const BOX2D& box : boxes) {
        if (!(box.xmin <= box.xmax && box.ymin <= box.ymax))
            continue;
        const double mx = t + (std::fabs(box.xmin) + std::fabs(box.xmax) + std::fabs(t) + 1.0) * 1e-6;
        const double my = t + (std::fabs(box.ymin) + std::fabs(box.ymax) + std::fabs(t) + 1.0) * 1e-6;
        const double xmin = box.xmin - mx, xmax = box.xmax + mx;
        const double ymin = box.ymin - my, ymax = box.ymax + my;
        CBoxFilter filter;
        filter.AtMost(CBoxFilter::XMIN, xmax)
            .AtMost(CBoxFilter::YMIN, ymax)
            .AtLeast(CBoxFilter::XMAX, xmin)
            .AtLeast(CBoxFilter::YMAX, ymin);
        for (CDrawObject* object : window.GetObjects().Passing(filter)) {
            if (object->GetType() != OBJ_LEVEL_MARK || object->GetVertexCount() < 1 || seen.Contains(object))
                continue;
            const double x = object->X(0), y = object->Y(0);
            if (x >= xmin && x <= xmax && y >= ymin && y <= ymax && found.Insert(object))
                marks.push_back(object);
        }
    }
    return marks;
}

// The items from `first` on, in the order a walk of the set meets them.
template <class Item>
void SortInSetOrder(const CObjectSet& set, std::vector<Item*>& items, size_t first = 0)
{
    if (items.size() <= first + 1)
        return;
    std::vector<std::pair<uint64_t, Item*>> keyed;
    keyed.reserve(items.size() - first);
    for (size_t i = first; i < items.size(); ++i)
        keyed.emplace_back(set.OrderOf(items[i]), items[i]);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = first; i < items.size(); ++i)
        items[i] = keyed[i - first].second;
}

} // namespace

void CLocalRegeneration::Note(const CDrawObject& object)
{
    if (m_tooMany)
        return;
    AddId(m_objectIds, m_objectIdSet, object.GetId());
    if (object.GetType() == OBJ_AXIS)
        m_axisNoted = true;
    for (int i = 0; i < object.GetNodeCount(); ++i)
        AddId(m_jointIds, m_jointIdSet, object.GetNodeId(i));
    if (CarriesALevel(object.GetType()))
        m_carrierBoxes.push_back(object.GetBox());
    // An object about to leave the drawing cannot lead the step to its children later.
    for (int i = 0; i < object.GetChildCount(); ++i) {
        AddId(m_objectIds, m_objectIdSet, object.GetChildId(i));
        if (const CDrawObject* child = object.GetChild(i); child && CarriesALevel(child->GetType()))
            m_carrierBoxes.push_back(child->GetBox());
    }
    if (IsFollower(object))
        return;
    for (int i = 0; i < object.GetParentCount(); ++i)
        AddId(m_objectIds, m_objectIdSet, object.GetParentId(i));
}

void CLocalRegeneration::Merge(const CLocalRegeneration& other)
{
    m_tooMany = m_tooMany || other.m_tooMany;
    if (m_tooMany)
        return;
    m_axisNoted = m_axisNoted || other.m_axisNoted;
    for (int32_t id : other.m_objectIds)
        AddId(m_objectIds, m_objectIdSet, id);
    for (int32_t id : other.m_jointIds)
        AddId(m_jointIds, m_jointIdSet, id);
    m_carrierBoxes.insert(m_carrierBoxes.end(), other.m_carrierBoxes.begin(), other.m_carrierBoxes.end());
}

void CLocalRegeneration::RegenerateAround(CDrawWnd& window, const JointsReached& reached) const
{
    if (PutOffLocalRegeneration(window, *this))
        return;
    if (Run(window, reached))
        return;
    if (reached) {
        std::vector<CNode*> every;
        for (CNode* node : window.GetNodes())
            every.push_back(node);
        reached(every);
    }
    window.Regenerate();
}

bool CLocalRegeneration::Run(CDrawWnd& window, const JointsReached& reached) const
{
    if (m_tooMany || !window.GetStory())
        return false;
    const size_t stepNoted = window.StepObjects().size();
    std::vector<CDrawObject*> objects;
    CPointerSet seenObjects;
    std::vector<CNode*> joints;
    CPointerSet seenJoints;
    bool local = true;
    // An axis or a joint at a crossing was reached: the axes and their crossings are brought
    // up to date too. So they are after an axis noted has left (its crossings may be gone
    // with the joints emptied by it).
    bool crossings = m_axisNoted;
    auto addObject = [&](CDrawObject* object) {
        if (!object || !seenObjects.Insert(object))
            return;
        if (object->GetType() == OBJ_AXIS)
            crossings = true;
        else if (!IsLocalKind(*object))
            local = false;
        objects.push_back(object);
    };
    auto addJoint = [&](CNode* node) {
        if (!node || !seenJoints.Insert(node))
            return;
        if (node->HasCrossingWork())
            crossings = true;
        joints.push_back(node);
    };
    auto addObjectsAt = [&](const CNode& node) {
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node.GetList(list))
                addObject(window.FindObjectById(id));
    };
    for (int32_t id : m_objectIds)
        addObject(window.FindObjectById(id));
    for (int32_t id : m_jointIds)
        addJoint(window.FindNodeById(id));
    // Everything at a noted joint is joined anew (a member came or went there); walls left
    // there that meet their other joints as those joined them are built again alone
    // (NotedJointLeavesItsWallsAlone).
    // Those joints are noted: a wall there may even stay as it stands (StaysAsItStands).
    CPointerSet leavingAlone;
    for (size_t j = 0, noted = joints.size(); j < noted && local; ++j)
        if (!NotedJointLeavesItsWallsAlone(*joints[j], window, seenObjects))
            addObjectsAt(*joints[j]);
        else
            leavingAlone.Insert(joints[j]);
    // A member standing there may have turned or moved, and so meets the members at its other
    // joint otherwise: they are built afresh too, not only mitred again, unless mitring them
    // again as they stand gives what a fresh build would (MitredAgainAsBuilt). A join moves
    // only the corners where two sides cross, and two sides that come to lie in line would
    // keep the mitre the turned member had left on them, where a whole regeneration builds
    // them square. Each joint is looked at once: objects the step takes in later only leave
    // fewer members kept there.
    CPointerSet lookedBeyond;
    for (const CNode* joint : joints)
        lookedBeyond.Insert(joint);
    auto takeInBeyond = [&](size_t from) {
        for (size_t o = from, end = objects.size(); o < end && local; ++o) {
            if (objects[o]->GetType() == OBJ_AXIS)
                continue;
            for (int n = 0; n < objects[o]->GetNodeCount(); ++n)
                if (CNode* node = objects[o]->GetNode(n);
                    node && lookedBeyond.Insert(node) && !MitredAgainAsBuilt(*node, window, seenObjects)) {
                    addJoint(node);
                    addObjectsAt(*node);
                }
        }
    };
    takeInBeyond(0);
    // The children of all of them follow again, and every joint they touch is mitred again.
    // At a joint holding strip foundations everything is regenerated: a strip joined to one
    // whose ends were joined before loses the corners its flanges start from. At a joint
    // holding columns the columns are built again and the members left out there are built
    // afresh alone (see CutAgainAsBuilt); where that would not give a whole regeneration's
    // numbers, everything there is regenerated too. The axes are regenerated apart (below).
    size_t expanded = 0;
    auto expand = [&]() {
        for (; expanded < objects.size() && local; ++expanded) {
            if (ReachesMostOfPlan(objects.size(), window))
                return false;
            const CDrawObject& object = *objects[expanded];
            if (object.GetType() == OBJ_AXIS)
                continue;
            for (int c = 0; c < object.GetChildCount(); ++c)
                addObject(object.GetChild(c));
            for (int n = 0; n < object.GetNodeCount(); ++n) {
                CNode* node = object.GetNode(n);
                if (!node || seenJoints.Contains(node))
                    continue;
                addJoint(node);
                const CNode& reachedJoint = *node;
                // A wall left as it is whose opening cut its ends here is built afresh.
                for (int32_t id : reachedJoint.GetList(NODE_LIST_WALLS))
                    if (CDrawObject* wall = window.FindObjectById(id);
                        wall && !seenObjects.Contains(wall) && OpeningReachesEndAt(*wall, reachedJoint))
                        addObject(wall);
                if (!reachedJoint.GetList(NODE_LIST_STRIP_FOUNDATIONS).empty() ||
                    (reachedJoint.GetColumnCount() > 0 && !CutAgainAsBuilt(reachedJoint, window)))
                    addObjectsAt(reachedJoint);
                else if (reachedJoint.GetColumnCount() > 0)
                    for (int32_t id : reachedJoint.GetList(NODE_LIST_COLUMNS))
                        addObject(window.FindObjectById(id));
            }
        }
        return true;
    };
    if (!expand() || !local)
        return false;
    std::vector<CDrawObject*> axes;
    if (crossings) {
        std::vector<CNode*> moved;
        if (!MoveCrossingJoints(window, joints, axes, moved))
            return false;
        for (const CDrawObject* axis : axes)
            seenObjects.Insert(axis);
        // The joints that moved to their crossings take what stands on them along, and what
        // stands at those members' other joints.
        const size_t before = objects.size();
        for (CNode* node : moved) {
            addJoint(node);
            addObjectsAt(*node);
            lookedBeyond.Insert(node);
        }
        takeInBeyond(before);
        if (!expand() || !local)
            return false;
    }
    // The members the step left out at those joints are mitred there again: their kinds must
    // be ones whose outlines the joint rebuilds. Their outlines change with it, and so must
    // what they derive from them (the box the file keeps, the hatch), as after a full
    // regeneration.
    // Walls that stay as they stand are not among them; each with the neighbours it must
    // still have at its joint once the joint's list is put in order.
    struct Staying {
        CNode* node;
        CDrawObject* wall;
        int32_t neighbours[2];
    };
    std::vector<Staying> staying;
    std::vector<CDrawObject*> remitred;
    CPointerSet seenRemitred;
    for (CNode* node : joints)
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node->GetList(list))
                if (CDrawObject* other = window.FindObjectById(id); other && !seenObjects.Contains(other)) {
                    if (!IsLocalKind(*other))
                        return false;
                    const bool joined = list == NODE_LIST_WALLS || list == NODE_LIST_BEAMS ||
                                        list == NODE_LIST_STRIP_FOUNDATIONS;
                    if (!joined || seenRemitred.Contains(other))
                        continue;
                    if (Staying stay{node, other, {}}; list == NODE_LIST_WALLS && leavingAlone.Contains(node) &&
                                                       StaysAsItStands(*other, *node, window, seenObjects, seenJoints, stay.neighbours)) {
                        staying.push_back(stay);
                        continue;
                    }
                    seenRemitred.Insert(other);
                    remitred.push_back(other);
                }
    // Those members are built afresh too, but alone: at their joints beyond the step only their
    // own halves of the joins are made and only their own outlines cut, in the set order of
    // the joints, as a whole regeneration builds them. Mitred again as they stood, a side the
    // columns cut at its other joint would be cut here against a piece already cut short there,
    // where a whole regeneration may cut it here first: which pieces a cut keeps depends on
    // their lengths. Ends free of mitring at such a joint bring two members to the crossing of
    // their sides at once: then the whole window is regenerated.
    // Walls that need not be built again at all: joined again at their joint in the step only.
    std::vector<CDrawObject*> joinedInPlace;
    std::vector<CNode*> inPlaceJoints;
    {
        CPointerSet looked, mitredThere;
        std::erase_if(remitred, [&](CDrawObject* member) {
            CNode* stepJoint = nullptr;
            if (!StaysBuiltJoinedAgain(*member, seenJoints, stepJoint))
                return false;
            if (looked.Insert(stepJoint) && EveryWallJoinedAt(*stepJoint, window) &&
                MitredAgainAsBuilt(*stepJoint, window, seenObjects)) {
                mitredThere.Insert(stepJoint);
                inPlaceJoints.push_back(stepJoint);
            }
            if (!mitredThere.Contains(stepJoint))
                return false;
            joinedInPlace.push_back(member);
            return true;
        });
    }
    CPointerSet alone;
    for (CDrawObject* member : remitred)
        alone.Insert(member);
    std::vector<CNode*> aloneJoints;
    CPointerSet seenAloneJoints;
    for (size_t m = 0; m < remitred.size(); ++m)
        for (int n = 0; n < remitred[m]->GetNodeCount(); ++n) {
            CNode* node = remitred[m]->GetNode(n);
            if (!node || seenJoints.Contains(node) || !seenAloneJoints.Insert(node))
                continue;
            aloneJoints.push_back(node);
            if (node->GetColumnCount() == 0)
                continue;
            // Ends free of mitring at a column bring two members of a list to the crossing
            // of their sides at once: the whole list there is rebuilt alone.
            for (int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS}) {
                const NODE_LIST& ids = node->GetList(list);
                bool holdsAlone = false, freeEnd = false;
                for (int32_t id : ids) {
                    const CDrawObject* object = window.FindObjectById(id);
                    if (!object)
                        return false;
                    holdsAlone = holdsAlone || alone.Contains(object);
                    freeEnd = freeEnd || !CanJoinAtNode(*object, *object, *node);
                }
                if (holdsAlone && freeEnd && ids.size() > 1)
                    for (int32_t id : ids)
                        if (CDrawObject* object = window.FindObjectById(id); object && alone.Insert(object)) {
                            if (!IsLocalKind(*object))
                                return false;
                            remitred.push_back(object);
                        }
            }
        }
    // A wall that the joints beyond brought in after all is built again alone.
    std::erase_if(staying, [&alone](const Staying& stay) { return alone.Contains(stay.wall); });
    CPointerSet kept;
    for (const Staying& stay : staying)
        kept.Insert(stay.wall);
    // Every axis first, in set order, as a full regeneration meets them: each one's crossings
    // with those before it are found on their ends as they stand.
    std::erase_if(objects, [](const CDrawObject* object) { return object->GetType() == OBJ_AXIS; });
    objects.insert(objects.begin(), axes.begin(), axes.end());

    if (reached)
        reached(joints);
    // The level carriers' boxes as the step found them and, below, as it leaves them.
    std::vector<BOX2D> carrierBoxes = m_carrierBoxes;
    auto addCarrierBoxes = [&]() {
        for (const CDrawObject* object : objects)
            if (CarriesALevel(object->GetType()))
                carrierBoxes.push_back(object->GetBox());
    };
    addCarrierBoxes();
    // A full regeneration meets the objects and joins the joints in set order, and a joint's
    // joins may read what an earlier one left (a short wall mitred at one end first is
    // mitred otherwise at the other): the same order here, after the axes.
    SortInSetOrder(window.GetNodes(), joints);
    SortInSetOrder(window.GetNodes(), aloneJoints);
    SortInSetOrder(window.GetObjects(), objects, axes.size());
    SortInSetOrder(window.GetObjects(), remitred);
    // Each joint of the step and each joint beyond it of a member rebuilt alone, in set order.
    auto inSetOrder = [&window, &joints, &aloneJoints](auto atJoint, auto atAloneJoint) {
        const CNodeSet& set = window.GetNodes();
        size_t a = 0;
        for (CNode* node : joints) {
            for (const uint64_t order = set.OrderOf(node); a < aloneJoints.size() && set.OrderOf(aloneJoints[a]) < order; ++a)
                atAloneJoint(aloneJoints[a]);
            atJoint(node);
        }
        for (; a < aloneJoints.size(); ++a)
            atAloneJoint(aloneJoints[a]);
    };
    // The passes of a full regeneration, in its order, over these objects and joints.
    UNFINISHED_OBJECTS unfinished;
    PlaceColumnsFirst(objects);
    for (CDrawObject* object : objects)
        RegenerateFollowingJoints(object, unfinished);
    // Their children follow them as they follow every rebuilt member: a door cuts its wall's
    // outline again, a slab reads the corners.
    std::vector<CDrawObject*> rebuiltAlone = remitred;
    CPointerSet seenAlone;
    for (const CDrawObject* member : remitred)
        seenAlone.Insert(member);
    for (size_t m = 0; m < rebuiltAlone.size(); ++m)
        for (int c = 0; c < rebuiltAlone[m]->GetChildCount(); ++c)
            if (CDrawObject* child = rebuiltAlone[m]->GetChild(c);
                child && !seenObjects.Contains(child) && seenAlone.Insert(child))
                rebuiltAlone.push_back(child);
    SortInSetOrder(window.GetObjects(), rebuiltAlone, remitred.size());
    for (CDrawObject* object : rebuiltAlone)
        RegenerateFollowingJoints(object, unfinished);
    // Those joined where they stand are not built again; they finish with the others.
    SortInSetOrder(window.GetObjects(), joinedInPlace);
    unfinished.others.insert(unfinished.others.end(), joinedInPlace.begin(), joinedInPlace.end());
    // A join that marks an end free builds the members at that joint again and joins their
    // far joints again (CNode::RecomputeJoints). A member the step would leave as it is, built
    // again so, misses the cuts at a far joint the step does not reach: then the whole window
    // is regenerated after all, as it would have been had the step reached that far.
    constexpr uint32_t kMarks = OBJF2_LTRIM | OBJF2_RTRIM;
    std::vector<std::pair<CDrawObject*, uint32_t>> endMarks;
    const uint64_t endMarkStamp = CNode::EndMarkStamp();
    for (const CNode* node : joints)
        for (int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS})
            for (int32_t id : node->GetList(list))
                if (CDrawObject* member = window.FindObjectById(id))
                    endMarks.emplace_back(member, member->GetFlags2() & kMarks);
    // A wall kept as it stands whose neighbours changed as its joint's list was put in order
    // (a member turned past another) was mitred against others: the whole window is then
    // regenerated.
    bool keptMeetsOthers = false;
    {
        // The joints are in set order; the pass comes to none but them.
        CNode::CJoinPass pass(&seenJoints);
        inSetOrder(
            [&pass, &staying, &kept, &keptMeetsOthers](CNode* node) {
                if (node->HasMembersToJoin()) {
                    pass.At(node);
                    node->SortLists();
                    bool keeps = false;
                    for (const Staying& stay : staying) {
                        if (stay.node != node)
                            continue;
                        keeps = true;
                        if (!StandsBetween(std::as_const(*node).GetList(NODE_LIST_WALLS), stay.wall->GetId(), stay.neighbours))
                            keptMeetsOthers = true;
                    }
                    node->RecomputeJoints(keeps && !keptMeetsOthers ? &kept : nullptr);
                }
            },
            // A mark made here changes a member's flags, which sends the step to a whole
            // regeneration below.
            [&alone](CNode* node) { node->JoinOnly(alone); });
    }
    if (keptMeetsOthers) {
        window.Regenerate();
        return true;
    }
    // A wall joined where it stood whose fresh build would have had an end marked free, or
    // whose joint in the step had an end marked free by the joins (its neighbours' sides
    // there are left as built, a side joined before would not be): the whole window is
    // regenerated after all.
    for (CNode* node : inPlaceJoints)
        if (!EveryWallJoinedAt(*node, window, true)) {
            window.Regenerate();
            return true;
        }
    for (CDrawObject* wall : joinedInPlace)
        if (!JoinsAsBuiltAfresh(*wall, window.GetNodes())) {
            window.Regenerate();
            return true;
        }
    for (const auto& [member, before] : endMarks) {
        if ((member->GetFlags2() & kMarks) == before)
            continue;
        for (int n = 0; n < member->GetNodeCount(); ++n)
            if (const CNode* node = member->GetNode(n))
                for (int list : {NODE_LIST_WALLS, NODE_LIST_BEAMS, NODE_LIST_STRIP_FOUNDATIONS})
                    for (int32_t id : node->GetList(list))
                        if (const CDrawObject* other = window.FindObjectById(id); other && !seenObjects.Contains(other)) {
                            window.Regenerate();
                            return true;
                        }
    }
    for (CDrawObject* object : objects)
        if (GetEffectiveType(*object) == OBJ_STRIP_FOUNDATION)
            if (const OBJECT_FIELDS* fields = GetObjectFields(*object); fields && fields->regenerateOutline)
                fields->regenerateOutline(*object);
    inSetOrder(
        [](CNode* node) {
            if (node->HasCuttingMembers())
                node->TrimOutlinesAtColumns();
        },
        [&alone](CNode* node) {
            if (node->HasCuttingMembers())
                node->TrimOutlinesAtColumns(&alone);
        });
    FinishUnfinished(unfinished);
    // The marks over what changed read their levels last, from the boxes as they now stand.
    addCarrierBoxes();
    UNFINISHED_OBJECTS marks;
    for (CDrawObject* mark : LevelMarksIn(window, carrierBoxes, seenObjects))
        RegenerateFollowingJoints(mark, marks);
    FinishUnfinished(marks);
    window.UpdateExtents();
    SetProjectChanged(true);
    window.Invalidate();
    window.NoteStepRegenerated(stepNoted, [&](const CDrawObject& object) { return seenObjects.Contains(&object); });
    // A join marked an end free: the same once more, by the marks, as a whole regeneration
    // does then (CDrawWnd::Regenerate). The marks may take more in this time.
    if (CNode::EndMarkStamp() != endMarkStamp && !Run(window, reached))
        window.Regenerate();
    return true;
}
