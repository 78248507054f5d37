/*
 * Classifies drawing objects, finds duplicates, checks joints and follows runs of members that
 * continue each other across joints. The duplicate search rests on IsDuplicateOf, which
 * FindDuplicateObject applies to one object and CheckNodesWith to the objects hanging on a set of
 * joints. CheckAxesAfterEdit builds on both: it moves joints to their new crossings for a trial,
 * checks them and puts them back. The run functions share one walker that takes a continuation
 * rule as a function pointer, one rule for beams and one for footings. Objects and joints are
 * reached by id through the window, and ids that resolve to nothing are skipped.
 */
#include "model/ObjectClassification.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/ObjectFields.h"
#include "model/ObjectGeometry.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "model/DrawWnd.h"

#include <unordered_map>
#include <map>
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

// GetLayerKind tests beams against this subtype: a match makes the beam a panel or a column,
// depending on its proportions.
constexpr int32_t kPanelSubtype = 17;

// The ends may match in either order, so a member drawn from B to A equals one drawn from A to B.
// Anything with fewer than two vertices matches nothing.
bool SameEnds(const CDrawObject& a, const CDrawObject& b)
{
    if (a.GetVertexCount() < 2 || b.GetVertexCount() < 2)
        return false;
    const POINT2D a0{a.X(0), a.Y(0)}, a1{a.X(1), a.Y(1)};
    const POINT2D b0{b.X(0), b.Y(0)}, b1{b.X(1), b.Y(1)};
    return (PointsEqual2D(a0, b0) && PointsEqual2D(a1, b1)) ||
           (PointsEqual2D(a0, b1) && PointsEqual2D(a1, b0));
}

// The coefficients are compared one by one, so two lines match only when GetLine delivers them in
// the same scale and sign. The tolerances come from the first object's coefficients.
bool SameLine(const CDrawObject& object, const CDrawObject& candidate)
{
    LINE2D own, other;
    if (!object.GetLine(&own) || !candidate.GetLine(&other))
        return false;
    return std::fabs(other.a - own.a) <= Tol(own.a) && std::fabs(other.b - own.b) <= Tol(own.b) &&
           std::fabs(other.c - own.c) <= Tol(own.c);
}

bool IsMemberWithTwoEnds(int32_t type)
{
    switch (type) {
    case OBJ_WALL:
    case OBJ_ARCH_SLAB_EDGE:
    case OBJ_BEAM:
    case OBJ_TIE_BEAM:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_RAFT_SLAB_EDGE:
        return true;
    default:
        return false;
    }
}

// The end of the member that stands on the joint: 1 when it is its second joint.
int EndAtNode(const CDrawObject& member, const CNode& node)
{
    // A member whose second joint is some other one is taken to stand here with its first end,
    // even if it is not attached to this joint at all. Callers therefore pass members taken from
    // the joint or reached through it.
    return member.GetNodeCount() > 1 && member.GetNodeId(1) == node.GetId() ? 1 : 0;
}

// Direction from the member's end at the joint towards its far end.
double DirectionFromNode(const CDrawObject& member, const CNode& node)
{
    // Without two vertices there is no direction to measure, so a fixed angle is returned and the
    // vertex reads below are avoided.
    if (member.GetVertexCount() < 2)
        return 90.0;
    const int end = EndAtNode(member, node);
    const int far = 1 - end;
    return LineAngle(member.X(end), member.Y(end), member.X(far), member.Y(far));
}

// The tolerance is taken from the reference alone, so swapping the arguments can change the result
// for values right at the limit.
bool Near(double value, double reference)
{
    return std::fabs(value - reference) <= Tol(reference);
}

// The fields that must agree along a run.
bool SameSection(const CDrawObject& m, const CDrawObject& c)
{
    return m.GetName() == c.GetName() && Near(m.GetPlanAngle(), c.GetPlanAngle()) &&
           Near(m.GetThickness(), c.GetThickness()) && Near(m.GetDelta(), c.GetDelta()) &&
           Near(GetMemberHeight(m), GetMemberHeight(c)) &&
           Near(m.GetElevation(), c.GetElevation());
}

using ContinuationAt = CDrawObject* (*)(int end, const CDrawObject& member);

// Steps from member to member through the same end number until the rule finds no successor, and
// returns the last member reached, which is the start member itself if it has no continuation. The
// start must not be null.
CDrawObject* FollowRun(int end, CDrawObject& member, ContinuationAt next)
{
    std::unordered_set<const CDrawObject*> reached{&member};
    CDrawObject* current = &member;
    while (CDrawObject* following = next(end, *current)) {
        // Members can form a closed ring. With A, B, C leading back to A, the insertion of A fails
        // and C is returned; without this test the loop would not end.
        if (!reached.insert(following).second)
            break;
        current = following;
    }
    return current;
}

// First goes to the start of the run of a, then walks towards the other end comparing each member
// with b, so b is found on either side of a. A null b matches nothing and gives false.
bool InRun(CDrawObject* a, const CDrawObject* b, ContinuationAt next)
{
    if (!a)
        return false;
    CDrawObject* current = FollowRun(0, *a, next);
    std::unordered_set<const CDrawObject*> reached;
    // A second set is needed for this walk, since FollowRun keeps its own. A closed ring ends here
    // when a member comes round again.
    while (current && reached.insert(current).second) {
        if (current == b)
            return true;
        current = next(1, *current);
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Classification

int GetPickPriorityOfType(int32_t type)
{
    switch (type) {
    case OBJ_COLUMN:
    case OBJ_DOOR_WINDOW:
        return 7;
    case OBJ_WALL:
    case OBJ_PANEL:
    case OBJ_LEVEL_MARK:
    case OBJ_LOAD:
    case OBJ_ARCH_SLAB_EDGE:
        return 6;
    case OBJ_TEXT:
    case OBJ_BEAM:
    case OBJ_LINE:
    case OBJ_ARC:
    case OBJ_CIRCLE:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_LIBRARY_OBJECT:
    case OBJ_TIE_BEAM:
    case OBJ_ROOF:
    case OBJ_INSIDE_DIMENSION:
    case OBJ_OUTSIDE_DIMENSION:
    case OBJ_FREE_DIMENSION:
    case OBJ_SECTION_LEVEL_MARK:
    case OBJ_SINGLE_FOOTING:
    case OBJ_LIGHT:
    case OBJ_ROOF_PLANE:
    case OBJ_BITMAP:
    case OBJ_BLOCK:
    case OBJ_CURVE:
    case OBJ_FREEHAND_LINE:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_RAFT_SLAB_EDGE:
        return 5;
    case OBJ_AXIS:
    case OBJ_HATCH:
    case OBJ_SLAB_HOLE:
    case OBJ_CAMERA_PATH:
    case OBJ_REINFORCEMENT:
        return 4;
    case OBJ_SLAB:
    case OBJ_RAFT_SLAB:
        return 3;
    default:
        return 1;
    }
}

// Goes by GetEffectiveType, whereas the duplicate checks further down go by the stored type.
int GetPickPriority(const CDrawObject& object)
{
    return GetPickPriorityOfType(GetEffectiveType(object));
}

// Read from the settings at each call, so a changed ratio takes effect without any refresh here.
// The stored integer is widened to double for the products in IsColumnLikePanel.
double WallLikeRatio()
{
    return TheSettingsExtra().GetInt(ExtraField::WallLikeColumnRatio);
}

// Judges the whole run the panel belongs to, not the single piece: the length goes from the first
// vertex of the run's first member to the second vertex of its last one. Panels split at joints
// thus give the same answer for each piece.
bool IsColumnLikePanel(const CDrawObject& panel)
{
    // The run functions take and return non-const members. The cast serves only to call them; this
    // function changes nothing on the object.
    auto& member = const_cast<CDrawObject&>(panel);
    const CDrawObject* first = FollowRunFromStart(member);
    const CDrawObject* last = FollowRunFromEnd(member);
    if (first->GetVertexCount() < 1 || last->GetVertexCount() < 2)
        return false;
    const double length = std::hypot(last->X(1) - first->X(0), last->Y(1) - first->Y(0));
    const double thickness = panel.GetThickness();
    const double r = WallLikeRatio();
    // Neither side may reach the ratio times the other. With ratio 4 and thickness 200 the length
    // must lie between 50 and 800, both limits excluded by the tolerance, so 600 is column-like
    // while 800 and 40 are not.
    return length < r * thickness - Tol(r * thickness) && thickness < r * length - Tol(r * length);
}

// The kind can differ from the stored type in both directions: a wall-like column counts as a
// panel, and a beam of the panel subtype with compact proportions counts as a column.
int32_t GetLayerKind(const CDrawObject& object)
{
    const int32_t type = object.GetType();
    switch (type) {
    case OBJ_COLUMN: {
        const OBJECT_FIELDS* fields = GetObjectFields(object);
        // The test is a function pointer in the field table, so both the table and its entry may
        // be absent; the object then remains a plain column.
        return fields && fields->isWallLike && fields->isWallLike(object) ? OBJ_PANEL : OBJ_COLUMN;
    }
    case OBJ_BEAM:
        if (GetMemberSubtype(object) != kPanelSubtype)
            return OBJ_BEAM;
        return IsColumnLikePanel(object) ? OBJ_COLUMN : OBJ_PANEL;
    case OBJ_SLAB:
        // The slab kind is tested before the sub kind, so a raft slab stays one whatever its sub
        // kind says.
        if (GetSlabKind(object) == 2)
            return OBJ_RAFT_SLAB;
        switch (GetSlabSubKind(object)) {
        case 1: return 38;
        case 2: return 39;
        default: return OBJ_SLAB;
        }
    default:
        return type;
    }
}

// Lights are excluded together with camera paths, so both give false.
bool IsNonCameraObject(const CDrawObject& object)
{
    return object.GetType() != OBJ_LIGHT && object.GetType() != OBJ_CAMERA_PATH;
}

// Looks at children only. Null children are passed over, and an object without children gives
// true.
bool HasNoLinkedSlab(const CDrawObject& object)
{
    for (int i = 0; i < object.GetChildCount(); ++i)
        if (const CDrawObject* child = object.GetChild(i); child && child->GetType() == OBJ_SLAB)
            return false;
    return true;
}

// True when no parent other than the excluded one is left unselected. It also holds for an object
// without parents, so a caller who needs at least one selected parent must test for that
// separately.
bool AreOtherLinksSelected(const CDrawObject* excluded, const CDrawObject& object)
{
    for (int i = 0; i < object.GetParentCount(); ++i) {
        const CDrawObject* parent = object.GetParent(i);
        if (parent && parent != excluded && !parent->IsSelected())
            return false;
    }
    return true;
}

// Covers the inside and outside dimensions only; a free dimension gives false and is therefore not
// adopted below.
bool IsDimension(const CDrawObject& object)
{
    return object.GetType() == OBJ_INSIDE_DIMENSION || object.GetType() == OBJ_OUTSIDE_DIMENSION;
}

// Completes one-sided links: a dimension that the object lists as a child gets the object as a
// parent if its own list lacks the id. The search beforehand keeps the same parent from being
// added twice.
void AdoptDimensionChildren(CDrawObject& object)
{
    for (int i = 0; i < object.GetChildCount(); ++i) {
        CDrawObject* child = object.GetChild(i);
        if (!child || !IsDimension(*child))
            continue;
        const std::vector<int32_t>& parents = child->GetParentIds();
        if (std::find(parents.begin(), parents.end(), object.GetId()) == parents.end())
            child->AddParent(object, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Duplicates and joint checks

namespace {

// The kinds that can stand twice at one place.
bool CanHaveDuplicate(int32_t type)
{
    switch (type) {
    case OBJ_WALL:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_DOOR_WINDOW:
    case OBJ_ARCH_SLAB_EDGE:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_RAFT_SLAB_EDGE:
    case OBJ_COLUMN:
    case OBJ_BEAM:
    case OBJ_AXIS:
        return true;
    default:
        return false;
    }
}

// The candidate, of the object's type, occupies the object's place.
bool IsDuplicateOf(const CDrawObject& object, const CDrawObject& candidate)
{
    switch (object.GetType()) {
    case OBJ_COLUMN:
        return PointsEqual2D(GetInsertionPoint(candidate), GetInsertionPoint(object));
    case OBJ_BEAM:
        // Two beams may lie above one another in plan, so the elevation must agree too before one
        // counts as a duplicate.
        return SameEnds(object, candidate) && Near(candidate.GetElevation(), object.GetElevation());
    case OBJ_AXIS:
        return SameLine(object, candidate);
    default:
        return SameEnds(object, candidate);
    }
}

}  // namespace

// Returns the first match in set order, or null. The object itself is skipped by address, so the
// search works both before it is added to the drawing and afterwards. Passing the box filter only
// makes a candidate possible; IsDuplicateOf decides.
CDrawObject* FindDuplicateObject(const CDrawObject& object, const CDrawWnd& window)
{
    const int32_t type = object.GetType();
    if (!CanHaveDuplicate(type))
        return nullptr;
    // An axis's duplicate may lie anywhere on its line: the axes are walked, in set order.
    if (type == OBJ_AXIS) {
        for (CDrawObject* candidate : window.GetObjectsOfType(type))
            if (candidate != &object && candidate->GetType() == type && IsDuplicateOf(object, *candidate))
                return candidate;
        return nullptr;
    }
    const POINT2D insertion = type == OBJ_COLUMN ? GetInsertionPoint(object) : POINT2D{};
    // A member's duplicate has a vertex at the member's first end and a column's its
    // insertion point, which their kept boxes hold: the set passes over everything else
    // without touching it.
    CBoxFilter filter;
    if (type == OBJ_COLUMN) {
        filter = PointFilter(insertion);
    } else {
        if (object.GetVertexCount() < 2)
            return nullptr;
        filter = PointFilter({object.X(0), object.Y(0)});
    }
    for (CDrawObject* candidate : window.GetObjects().Passing(filter))
        if (candidate != &object && candidate->GetType() == type && IsDuplicateOf(object, *candidate))
            return candidate;
    return nullptr;
}

// Passes boxes that contain the point, widened by a small margin. The margin grows with the
// coordinate: at x = 1000 it is kEps + 0.001001, and the added 1.0 keeps it at kEps + 0.000001 at
// the origin. It must not become smaller than the tolerance of the point comparison that follows,
// or true matches would be filtered out.
CBoxFilter PointFilter(const POINT2D& p)
{
    const double mx = kEps + (std::fabs(p.x) + 1.0) * 1e-6;
    const double my = kEps + (std::fabs(p.y) + 1.0) * 1e-6;
    CBoxFilter filter;
    filter.AtMost(CBoxFilter::XMIN, p.x + mx)
        .AtMost(CBoxFilter::YMIN, p.y + my)
        .AtLeast(CBoxFilter::XMAX, p.x - mx)
        .AtLeast(CBoxFilter::YMAX, p.y - my);
    return filter;
}

// Null means that the object was added, or that it was null itself. Any other result is the object
// already standing there; the new one was then not added and remains the caller's to deal with.
CDrawObject* AddObjectUnlessDuplicate(CDrawObject* object, CDrawWnd& window)
{
    if (!object)
        return nullptr;
    if (CDrawObject* duplicate = FindDuplicateObject(*object, window))
        return duplicate;
    window.GetObjects().Add(object);
    return nullptr;
}

namespace {

constexpr int kCheckedLists[] = {NODE_LIST_WALLS, NODE_LIST_COLUMNS, NODE_LIST_BEAMS,
                                 NODE_LIST_STRIP_FOUNDATIONS, NODE_LIST_OTHERS};

// Every check of CheckNode but the duplicates.
bool NodeLinksSound(const CNode& node, const CDrawWnd& window)
{
    for (int list : kCheckedLists) {
        // The two tests below concern members stretched between two joints, so the lists of
        // columns and other objects are left out.
        if (list == NODE_LIST_COLUMNS || list == NODE_LIST_OTHERS)
            continue;
        for (int32_t id : node.GetList(list)) {
            const CDrawObject* object = window.FindObjectById(id);
            if (!object)
                continue;
            // A member whose ends have fallen together has no length and makes the joint unsound.
            if (object->GetVertexCount() >= 2 &&
                PointsEqual2D({object->X(0), object->Y(0)}, {object->X(1), object->Y(1)}))
                return false;
            // The joints are tested apart from the vertices because a member's ends can be offset
            // from its joints: the vertices may still differ when both joints already lie at one
            // place.
            const CNode* first = object->GetNode(0);
            const CNode* second = object->GetNode(1);
            if (first && second &&
                PointsEqual2D({first->GetX(), first->GetY()}, {second->GetX(), second->GetY()}))
                return false;
        }
    }
    // The rest only looks for objects shared through this list, so an empty list settles the
    // matter without asking the position index.
    const NODE_LIST& others = node.GetList(NODE_LIST_OTHERS);
    if (others.empty())
        return true;
    const POINT2D here{node.GetX(), node.GetY()};
    // The joints at the same place come from the position index, not a walk over every joint
    // (its rule reaches at least as far as PointsEqual2D).
    std::vector<CNode*> near;
    window.FindNodesAt(here.x, here.y, near);
    for (const CNode* twin : near) {
        // The index may return this joint itself and joints slightly farther off, so both are
        // sorted out here.
        if (twin == &node || !PointsEqual2D({twin->GetX(), twin->GetY()}, here))
            continue;
        const NODE_LIST& twinOthers = twin->GetList(NODE_LIST_OTHERS);
        // One object hanging on two joints at the same place is the failing case. Ids that no
        // longer lead to an object do not count.
        for (int32_t id : others)
            if (window.FindObjectById(id) &&
                std::find(twinOthers.begin(), twinOthers.end(), id) != twinOthers.end())
                return false;
    }
    return true;
}

// Where a duplicate of the object must lie along x: its insertion point or its left end.
bool DuplicateKey(const CDrawObject& object, double* x)
{
    if (object.GetType() == OBJ_COLUMN) {
        *x = GetInsertionPoint(object).x;
        return true;
    }
    if (object.GetType() == OBJ_AXIS || object.GetVertexCount() < 2)
        return false;
    *x = std::min(object.X(0), object.X(1));
    return std::isfinite(*x);
}

// Pairs of objects are compared only when their places lie within a millimetre of each other
// along x (equal places lie within 1e-7).
constexpr double kKeyCell = 1e-3;

int64_t KeyCell(double x)
{
    return int64_t(std::floor(x / kKeyCell));
}

// CheckNode for the joints; walkEveryObject: the duplicates are looked for in one pass over
// each kind's objects, else only among the objects near the joints' objects.
bool CheckNodesWith(const std::vector<const CNode*>& nodes, bool walkEveryObject)
{
    if (nodes.empty() || !nodes.front()->GetWindow())
        return true;
    const CDrawWnd& window = *nodes.front()->GetWindow();
    for (const CNode* node : nodes)
        if (!NodeLinksSound(*node, window))
            return false;
    // The objects at the joints, by type, each once.
    std::unordered_set<const CDrawObject*> seen;
    std::map<int32_t, std::vector<const CDrawObject*>> byType;
    for (const CNode* node : nodes)
        for (int list : kCheckedLists)
            for (int32_t id : node->GetList(list)) {
                const CDrawObject* object = window.FindObjectById(id);
                if (object && CanHaveDuplicate(object->GetType()) && seen.insert(object).second)
                    byType[object->GetType()].push_back(object);
            }
    for (const auto& [type, objects] : byType) {
        // The joints' objects that have a place along x, by the cell of that place.
        std::unordered_map<int64_t, std::vector<const CDrawObject*>> cells;
        std::vector<const CDrawObject*> placed;
        for (const CDrawObject* object : objects) {
            double x = 0.0;
            // Axes end up here, since their duplicates may lie anywhere along the line and have no
            // common x. They are searched for one at a time.
            if (!DuplicateKey(*object, &x)) {
                if (FindDuplicateObject(*object, window))
                    return false;
                continue;
            }
            cells[KeyCell(x)].push_back(object);
            placed.push_back(object);
        }
        if (cells.empty())
            continue;
        // The candidate duplicates one of the joints' objects placed near it.
        auto duplicates = [&cells, type](const CDrawObject* candidate) {
            double x = 0.0;
            if (candidate->GetType() != type || !DuplicateKey(*candidate, &x))
                return false;
            const int64_t cell = KeyCell(x);
            // Equal places can fall on two sides of a cell border: 0.9999999 lies in cell 999 and
            // 1.00000005 in cell 1000. Looking one cell to each side finds such pairs.
            for (int64_t near = cell - 1; near <= cell + 1; ++near) {
                const auto found = cells.find(near);
                if (found == cells.end())
                    continue;
                for (const CDrawObject* object : found->second)
                    if (object != candidate && IsDuplicateOf(*object, *candidate))
                        return true;
            }
            return false;
        };
        // The pass over the whole type takes the place of both searches below, hence the jump to
        // the next type.
        if (walkEveryObject) {
            for (const CDrawObject* candidate : window.GetObjectsOfType(type))
                if (duplicates(candidate))
                    return false;
            continue;
        }
        // The joints' objects moved with the joints in this step: they are compared with each
        // other directly, whatever their boxes.
        for (const CDrawObject* candidate : placed)
            if (duplicates(candidate))
                return false;
        // Any other duplicate has a vertex (a column its insertion point) at the object's
        // first end (insertion point), and the set's kept box of every object holds its
        // current vertices and insertion point (each write of them hands the box on), so the
        // set passes over everything else without touching it.
        for (const CDrawObject* object : placed) {
            // Reading the first vertex needs no count test, because DuplicateKey accepted only
            // objects with two vertices, apart from columns.
            const POINT2D at = type == OBJ_COLUMN ? GetInsertionPoint(*object)
                                                  : POINT2D{object->X(0), object->Y(0)};
            for (const CDrawObject* candidate : window.GetObjects().Passing(PointFilter(at)))
                if (duplicates(candidate))
                    return false;
        }
    }
    return true;
}

}  // namespace

bool CheckNode(const CNode& node)
{
    return CheckNodes({&node});
}

// The faster form, which finds the neighbours through the kept boxes.
bool CheckNodes(const std::vector<const CNode*>& nodes)
{
    return CheckNodesWith(nodes, false);
}

// Looks at the current place of each object of the types involved instead of selecting by kept
// boxes, at the cost of a full pass per type.
bool CheckNodesWalkingEachKind(const std::vector<const CNode*>& nodes)
{
    return CheckNodesWith(nodes, true);
}

// Applies the check to the current selection. Selected ids without an object are dropped here,
// because the overload reads its pointers without testing them.
bool CheckAxesAfterEdit(CDrawWnd& window)
{
    std::vector<CDrawObject*> selected;
    for (int32_t id : window.GetSelectedObjectIds())
        if (CDrawObject* object = window.FindObjectById(id))
            selected.push_back(object);
    return CheckAxesAfterEdit(window, selected);
}

// Answers whether the drawing would still be sound with the joints of these axes moved to their
// crossings. A failure only clears the flag and does not return early, because the moved joints
// have to be put back in every case.
bool CheckAxesAfterEdit(CDrawWnd& window, const std::vector<CDrawObject*>& objects)
{
    bool sound = true;
    std::vector<CDrawObject*> axes;
    std::unordered_set<int32_t> visited;
    for (CDrawObject* object : objects)
        if (object->GetType() == OBJ_AXIS && visited.insert(object->GetId()).second)
            axes.push_back(object);
    // Each joint is tried once, even when both of its axes are selected.
    std::vector<int32_t> moved;
    std::unordered_set<int32_t> tried;
    for (CDrawObject* axis : axes) {
        if (FindDuplicateObject(*axis, window))
            sound = false;
        for (int i = 0; i < axis->GetNodeCount(); ++i) {
            CNode* node = axis->GetNode(i);
            // The set also keeps SavePosition from running on a joint that has already been moved.
            if (!node || !tried.insert(node->GetId()).second)
                continue;
            // The order matters: the position is saved before the move, and the attached objects
            // follow before CheckNode looks at them. Joints stay moved until the loop ends, so
            // later checks see the earlier moves.
            node->SavePosition();
            moved.push_back(node->GetId());
            node->MoveToCrossing();
            node->MoveAttachedObjects();
            if (!CheckNode(*node))
                sound = false;
        }
    }
    // The joints are looked up again by id, and one that is no longer found is skipped. The
    // attached objects are moved once more so that they follow their joint back.
    for (int32_t id : moved)
        if (CNode* node = window.FindNodeById(id)) {
            node->RestorePosition();
            node->MoveAttachedObjects();
        }
    return sound;
}

// ---------------------------------------------------------------------------------------------
// End offsets

bool HasVertexDeltas(int32_t typeCode)
{
    return IsMemberWithTwoEnds(typeCode);
}

// The write goes through the type's field table. Types without end offsets, or without a setter in
// the table, are passed over silently.
void SetVertexDelta(CDrawObject& object, int end, double dx, double dy)
{
    if (!HasVertexDeltas(object.GetType()))
        return;
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    if (fields && fields->setVertexDelta)
        fields->setVertexDelta(object, end, dx, dy);
}

// Both results are zeroed first, so they hold a value on every path. The pointers themselves must
// not be null.
void GetVertexDelta(const CDrawObject& object, int end, double* dx, double* dy)
{
    *dx = 0.0;
    *dy = 0.0;
    if (!HasVertexDeltas(object.GetType()))
        return;
    const OBJECT_FIELDS* fields = GetObjectFields(object);
    if (fields && fields->getVertexDelta)
        fields->getVertexDelta(object, end, dx, dy);
}

// Does more than search: it also writes the offset of the end from the found column's joint to the
// object. Returns the id of that joint, or 0 when no column section holds the end.
int32_t FindColumnNodeAtVertex(CDrawObject& object, int end)
{
    int32_t nodeId = 0;
    double dx = 0.0, dy = 0.0;
    const CDrawWnd* window = object.GetWindow();
    if (window && end >= 0 && end < object.GetVertexCount()) {
        const POINT2D point{object.X(end), object.Y(end)};
        // The kept boxes hold every vertex, so a column whose section may hold the point
        // passes; the others are passed over without touching them.
        for (const CDrawObject* column : window->GetObjects().Passing(PointFilter(point))) {
            if (column->GetType() != OBJ_COLUMN || column->GetVertexCount() < 3)
                continue;
            // Most columns lie far off: their vertices' box rules them out without the
            // polygon test.
            double xmin = column->X(0), xmax = xmin, ymin = column->Y(0), ymax = ymin;
            for (int i = 1; i < column->GetVertexCount(); ++i) {
                xmin = std::min(xmin, column->X(i));
                xmax = std::max(xmax, column->X(i));
                ymin = std::min(ymin, column->Y(i));
                ymax = std::max(ymax, column->Y(i));
            }
            if (point.x < xmin - Tol(xmin) || point.x > xmax + Tol(xmax) ||
                point.y < ymin - Tol(ymin) || point.y > ymax + Tol(ymax))
                continue;
            const std::vector<POINT2D> section = column->GetVertexPoints();
            if (!ClassifyPointInPolygon(point, section.data(), int(section.size())))
                continue;
            const CNode* node = column->GetNode(0);
            if (!node)
                continue;
            // The offset runs from the joint to the end: an end at (1250, 800) and a joint at
            // (1200, 800) give (50, 0). The loop goes on after a hit, so where sections overlap
            // the last column in set order decides.
            dx = point.x - node->GetX();
            dy = point.y - node->GetY();
            nodeId = node->GetId();
        }
    }
    // Reached without a hit as well, in which case zeros are passed and an earlier offset is
    // cleared.
    SetVertexDelta(object, end, dx, dy);
    return nodeId;
}

// ---------------------------------------------------------------------------------------------
// Runs of members

CDrawObject* FindContinuation(const CNode& node, const CDrawObject& member)
{
    if (node.GetColumnCount() > 0)
        return nullptr;
    const CDrawWnd* window = member.GetWindow();
    if (!window)
        return nullptr;
    const double own = DirectionFromNode(member, node);
    const NODE_LIST beams = node.GetList(NODE_LIST_BEAMS);
    for (int32_t id : beams) {
        CDrawObject* candidate = window->FindObjectById(id);
        if (!candidate || candidate == &member || candidate->GetType() != member.GetType())
            continue;
        const double other = DirectionFromNode(*candidate, node);
        // On the same side of the joint: not a continuation.
        if (AngleDifference(other, own) <= Tol(own))
            continue;
        if (SameSection(member, *candidate) &&
            GetMemberSubtype(member) == GetMemberSubtype(*candidate))
            return candidate;
    }
    return nullptr;
}

CDrawObject* GetContinuationAtVertex(int end, const CDrawObject& member)
{
    const CNode* node = member.GetNode(end);
    return node ? FindContinuation(*node, member) : nullptr;
}

CDrawObject* FollowRunFromVertex(int end, CDrawObject& member)
{
    return FollowRun(end, member, &GetContinuationAtVertex);
}

CDrawObject* FollowRunFromStart(CDrawObject& member)
{
    return FollowRunFromVertex(0, member);
}

CDrawObject* FollowRunFromEnd(CDrawObject& member)
{
    return FollowRunFromVertex(1, member);
}

// A null first member gives false; the answer covers beams joined by FindContinuation, not
// footings.
bool InSameRun(CDrawObject* a, const CDrawObject* b)
{
    return InRun(a, b, &GetContinuationAtVertex);
}

// Follows the beam rule in letting a column end the run, but has no test for the side of the joint
// and compares no subtype. The plan angle in SameSection is what holds the run to one direction.
CDrawObject* FindFootingContinuation(const CNode& node, const CDrawObject& footing)
{
    if (node.GetColumnCount() > 0)
        return nullptr;
    const CDrawWnd* window = footing.GetWindow();
    if (!window)
        return nullptr;
    const NODE_LIST footings = node.GetList(NODE_LIST_STRIP_FOUNDATIONS);
    for (int32_t id : footings) {
        CDrawObject* candidate = window->FindObjectById(id);
        if (candidate && candidate != &footing && candidate->GetType() == OBJ_STRIP_FOUNDATION &&
            SameSection(footing, *candidate))
            return candidate;
    }
    return nullptr;
}

CDrawObject* GetFootingContinuationAtVertex(int end, const CDrawObject& footing)
{
    const CNode* node = footing.GetNode(end);
    return node ? FindFootingContinuation(*node, footing) : nullptr;
}

CDrawObject* FollowFootingRunFromStart(CDrawObject& footing)
{
    return FollowRun(0, footing, &GetFootingContinuationAtVertex);
}

CDrawObject* FollowFootingRunFromEnd(CDrawObject& footing)
{
    return FollowRun(1, footing, &GetFootingContinuationAtVertex);
}

bool InSameFootingRun(CDrawObject* a, const CDrawObject* b)
{
    return InRun(a, b, &GetFootingContinuationAtVertex);
}

// ---------------------------------------------------------------------------------------------
// Geometry on objects

bool CrossesObjectOutline(const CDrawObject* a, const CDrawObject* b)
{
    if (!a || !b)
        return false;
    SEGMENT2D centre;
    if (!GetStripCentreLine(*a, centre))
        return false;
    LINE2D line;
    // Ends that yield no usable line give false instead of going on to the intersection.
    if (line.FromPoints(centre.start, centre.end) != GEO_OK || line.Normalize() != GEO_OK)
        return false;
    for (const SEGMENT2D& edge : b->GetClosedEdges()) {
        POINT2D crossing;
        if (IntersectLineSegment(line, edge, crossing))
            return true;
    }
    return false;
}

// Sends a ray sideways from the middle of the member and returns the child slab whose edge it
// meets first, or null. Children of other types are ignored.
CDrawObject* FindNearestCrossingLink(const CDrawObject& member, int side)
{
    if (member.GetVertexCount() < 2)
        return nullptr;
    double x[4], y[4];
    MakeStripCorners(x, y, member.X(0), member.Y(0), member.X(1), member.Y(1),
                     member.GetThickness(), member.GetDelta());
    // The mean of the four corners is the middle of the strip as drawn, so the thickness and the
    // delta are taken into account, not just the axis between the vertices.
    const POINT2D centre{(x[0] + x[1] + x[2] + x[3]) / 4.0, (y[0] + y[1] + y[2] + y[3]) / 4.0};
    // Side 1 turns clockwise and any other value anticlockwise. For a plan angle of 0, side 1
    // gives -90 degrees and the ray ends 10000 units below the centre. A slab edge farther away
    // than that is not found.
    const double angle = (member.GetPlanAngle() + (side == 1 ? -90.0 : 90.0)) * kDegToRad;
    const SEGMENT2D ray{centre, {centre.x + 10000.0 * std::cos(angle),
                                 centre.y + 10000.0 * std::sin(angle)}};
    CDrawObject* nearest = nullptr;
    double best = kHuge;
    for (int i = 0; i < member.GetChildCount(); ++i) {
        CDrawObject* child = member.GetChild(i);
        if (!child || child->GetType() != OBJ_SLAB)
            continue;
        for (const SEGMENT2D& edge : child->GetClosedEdges()) {
            POINT2D crossing;
            if (!IntersectSegments(ray, edge, crossing))
                continue;
            const double d = std::hypot(crossing.x - centre.x, crossing.y - centre.y);
            // With the strict comparison, the first of two slabs at equal distance is kept.
            if (d < best) {
                best = d;
                nearest = child;
            }
        }
    }
    return nearest;
}

// The object's window is set before the type's own hook runs, so the hook already finds the new
// one in place. A type without a hook needs no more than the first step.
void SetObjectDrawing(CDrawObject& object, CDrawWnd* window)
{
    object.SetWindow(window);
    if (const OBJECT_FIELDS* fields = GetObjectFields(object); fields && fields->setOwner)
        fields->setOwner(object, window);
}

// Creates the layer if the table has none of that name. An object without a window is left alone,
// and if no layer can be had it keeps its present one.
void SetObjectLayerByName(CDrawObject& object, const std::string& name)
{
    CDrawWnd* window = object.GetWindow();
    if (!window)
        return;
    CLayerTable& table = window->GetLayerTable();
    CLayer* layer = table.FindByName(name, false);
    if (!layer)
        layer = table.AddLayer(name);
    if (layer)
        object.SetLayerId(layer->GetId());
}

// ---------------------------------------------------------------------------------------------
// Axis labels

void NextAxisLabel(AXIS_LABEL& label)
{
    if (!label.letterMode) {
        if (label.number < 999)
            ++label.number;
        return;
    }
    std::string& letters = label.letters;
    const bool valid = (letters.size() == 1 || letters.size() == 2) &&
                       std::all_of(letters.begin(), letters.end(),
                                   [](char c) { return c >= 'A' && c <= 'Z'; });
    // Empty, longer or non-capital text cannot be counted on from, so the sequence begins anew at
    // "A". The calls to back() below rely on one or two letters being present.
    if (!valid) {
        letters = "A";
        return;
    }
    if (letters == "ZZ")
        return;
    // The next first letter followed by "A" ("ZZ" when the first letter is already "Z").
    auto rollOver = [&letters]() {
        if (letters.size() == 1)
            letters = "AA";
        else if (letters[0] == 'Z')
            letters = "ZZ";
        else
            letters = std::string(1, char(letters[0] + 1)) + "A";
    };
    // A label that already ends in Z is accepted as input: "Z" becomes "AA" and "AZ" becomes "BA".
    if (letters.back() == 'Z') {
        rollOver();
        return;
    }
    ++letters.back();
    // Z is skipped as a last letter: "Y" goes to "AA" and "AY" to "BA". The exception is the end
    // of the range, where "ZY" goes to "ZZ".
    if (letters.back() == 'Z')
        rollOver();
}
