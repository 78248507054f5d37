// CSlab's outline from its members: the walk round the parents, the column corners at the
// joints, fold-backs, and everything that depends on the outline.

#include "structure/Slab.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectFields.h"
#include "model/TypeCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// Compares each axis by itself, with a tolerance taken from the second point's coordinate, so the
// test covers a small box and not a circle.
bool SamePoint(const POINT2D& p, const POINT2D& q)
{
    return std::fabs(p.x - q.x) <= Tol(q.x) && std::fabs(p.y - q.y) <= Tol(q.y);
}

// The types whose corners GetMemberCorner reads; a parent of another type gives the outline no
// corner.
bool IsMember(const CDrawObject& object)
{
    switch (object.GetType()) {
    case OBJ_WALL:
    case OBJ_ARCH_SLAB_EDGE:
    case OBJ_BEAM:
    case OBJ_STRUCT_SLAB_EDGE:
    case OBJ_STRIP_FOUNDATION:
    case OBJ_RAFT_SLAB_EDGE:
        return true;
    default:
        return false;
    }
}

// Left and right are meant along a member's own direction, so walking the member backwards swaps
// them.
int FlipSide(int side)
{
    return side == CSlab::SIDE_LEFT ? CSlab::SIDE_RIGHT : CSlab::SIDE_LEFT;
}

// Where the member's joint of the end stands; the end's vertex when the joint is gone.
POINT2D JointPosition(const CDrawObject& member, int end)
{
    if (const CNode* node = member.GetNode(end))
        return {node->GetX(), node->GetY()};
    return {member.X(end), member.Y(end)};
}

// Whether the member's joint 1 is a joint of the next one: the walk goes on from there.
bool MeetsAtItsEnd(const CDrawObject& member, const CDrawObject& next)
{
    if (member.GetNodeCount() < 2 || next.GetNodeCount() < 2)
        return false;
    const int32_t joint = member.GetNodeId(1);
    return joint == next.GetNodeId(0) || joint == next.GetNodeId(1);
}

double DistanceBetween(const POINT2D& p, const POINT2D& q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

} // namespace

// Corners are numbered 0 and 1 for left and right at the start, 3 and 4 for left and right at the
// end; index 2 is not asked for here. For an object that is no member, or has no corner function,
// the point keeps the value the caller gave it.
void CSlab::GetMemberCorner(const CDrawObject& member, int end, int side, POINT2D* point) const
{
    int index = 0;
    if (end == 0 && side == SIDE_RIGHT)
        index = 1;
    else if (end == 1 && side == SIDE_LEFT)
        index = 3;
    else if (end == 1 && side == SIDE_RIGHT)
        index = 4;
    if (!IsMember(member))
        return;
    const OBJECT_FIELDS* fields = GetObjectFields(member);
    if (fields && fields->cornerPoint)
        *point = fields->cornerPoint(member, index);
}

// Looks at all vertices so far and not just the last, so a corner that closes the ring on its
// first vertex is dropped as well.
void CSlab::AddVertexUnique(double x, double y)
{
    const POINT2D p{x, y};
    for (int i = 0; i < GetVertexCount(); ++i)
        if (SamePoint(p, {X(i), Y(i)}))
            return;
    AppendVertex(x, y, 0.0);
}

// A point already on an edge stays. Otherwise it moves to the nearest foot on the lines carrying
// the edges, or to the nearest vertex if that foot lies off the polygon. With a square from (0,0)
// to (4,4), (5,2) goes to (4,2), while (6,5) has its nearest foot at (6,4), off the square, and so
// goes to (4,4).
void SnapPointToPolygon(POINT2D& point, const POINT2D* polygon, int n)
{
    if (n < 1)
        return;
    auto onEdge = [&](const POINT2D& p) {
        for (int i = 0; i < n; ++i)
            if (PointOnSegment({polygon[i], polygon[(i + 1) % n]}, p))
                return true;
        return false;
    };
    if (onEdge(point))
        return;
    POINT2D candidate = point;
    double best = kHuge;
    for (int i = 0; i < n; ++i) {
        const POINT2D foot = FootOnCarrier({polygon[i], polygon[(i + 1) % n]}, point);
        const double d = DistanceBetween(foot, point);
        if (d < best) {
            best = d;
            candidate = foot;
        }
    }
    if (!onEdge(candidate)) {
        best = kHuge;
        for (int i = 0; i < n; ++i) {
            const double d = DistanceBetween(polygon[i], point);
            if (d < best) {
                best = d;
                candidate = polygon[i];
            }
        }
    }
    point = candidate;
}

// Leads the outline round the column at a joint, from corner p of the member just walked to corner
// a of the next. When the corners coincide or no column stands there it adds nothing, and the
// caller adds a itself.
void CSlab::AddColumnCorner(int32_t nodeId, const POINT2D& p, const POINT2D& a)
{
    if (SamePoint(p, a) || !m_window)
        return;
    const CNode* node = m_window->FindNodeById(nodeId);
    const CDrawObject* column = node ? node->GetFirstColumn() : nullptr;
    if (!column || column->GetVertexCount() < 2)
        return;
    std::vector<POINT2D> outline = column->GetVertexPoints();
    const int n = int(outline.size());
    // The loop below steps forward through the vertices, so the polygon's turning sense has to
    // follow the side kept by the slab. Only a local copy is turned, not the column.
    NormalizePolygon(m_side == SIDE_LEFT ? 1 : 2, outline.data(), n);
    POINT2D ps = p;
    POINT2D as = a;
    SnapPointToPolygon(ps, outline.data(), n);
    SnapPointToPolygon(as, outline.data(), n);
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (PointOnSegment({outline[size_t(i)], outline[size_t((i + 1) % n)]}, ps))
            first = i;
    AddVertexUnique(ps.x, ps.y);
    if (first >= 0) {
        const int k = (first + 1) % n;
        // Adds column vertices until the edge leading to the next one holds the target. With ps on
        // edge 0-1 and as on edge 2-3 of a rectangle, vertices 1 and 2 are added and the loop
        // stops at 3. With both on one edge it stops at once.
        for (int j = k; j < k + n; ++j) {
            const int v = j % n;
            const int u = v == 0 ? n - 1 : v - 1;
            if (PointOnSegment({outline[size_t(v)], outline[size_t(u)]}, as))
                break;
            AddVertexUnique(outline[size_t(v)].x, outline[size_t(v)].y);
        }
    }
    AddVertexUnique(as.x, as.y);
}

// The first member is walked away from the last one. If its joint 1 is the nearer to the last
// member, the walk has to leave through joint 0. For a first member from (0,0) to (4,0) and a last
// one from (4,3) to (4,0), the distances are 4 and 0, so it is reversed. A tie counts as not
// reversed.
bool CSlab::IsFirstMemberReversed() const
{
    if (GetParentCount() < 2)
        return false;
    const CDrawObject* first = GetParent(0);
    const CDrawObject* last = GetParent(GetParentCount() - 1);
    if (!first || !last)
        return false;
    const POINT2D a0 = JointPosition(*first, 0);
    const POINT2D a1 = JointPosition(*first, 1);
    const POINT2D b0 = JointPosition(*last, 0);
    const POINT2D b1 = JointPosition(*last, 1);
    const double m0 = MinOfN({DistanceBetween(a0, b0), DistanceBetween(a0, b1)});
    const double m1 = MinOfN({DistanceBetween(a1, b0), DistanceBetween(a1, b1)});
    return m1 < m0;
}

// Makes joint 1 of the first member lead to the second, where reversing the list can do so. After
// a reversal the old last pair stands in front and meets, so the next call returns early.
void CSlab::NormalizeParentOrder()
{
    if (GetParentCount() < 2)
        return;
    const CDrawObject* first = GetParent(0);
    const CDrawObject* second = GetParent(1);
    if (!first || !second || first->GetNodeCount() < 2 || second->GetNodeCount() < 2)
        return;
    if (MeetsAtItsEnd(*first, *second))
        return;
    // Reversed only when that makes the list meet: with its members apart at both ends of the
    // list (a wall moved off its joints) it would flip again at every regeneration, and the
    // outline with it.
    const CDrawObject* last = GetParent(GetParentCount() - 1);
    const CDrawObject* beforeLast = GetParent(GetParentCount() - 2);
    if (!last || !beforeLast || !MeetsAtItsEnd(*last, *beforeLast))
        return;
    // Once its members meet again the walk meets either way round and stays turned: the
    // step that turns it keeps the walk it had for its undo. Only this slab's own walk, not
    // a copy's that shares its id.
    if (m_window && m_window->FindObjectById(GetId()) == this)
        m_window->NoteWalk(GetId(), GetWalk());
    std::vector<int32_t> ids = GetParentIds();
    ClearParents();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        m_parentIds.push_back(*it);
    // The side must turn together with the order: walked the other way round, the same faces lie
    // on the other hand.
    m_side = FlipSide(m_side);
}

// Drops the tip of a spike, where the outline runs out and back over itself. For (0,0), (5,0),
// (3,0) the middle vertex goes, because the next one lies on the edge leading to it; for (0,0),
// (3,0), (5,0) it stays, as a straight run is no fold. Neighbours are read from the list as it
// was, so one removal does not set off another.
void CSlab::RemoveFoldBacks()
{
    const std::vector<POINT3D> before(GetVertexData(), GetVertexData() + GetVertexCount());
    const int n = int(before.size());
    if (n < 3)
        return;
    std::vector<POINT3D> kept;
    kept.reserve(before.size());
    for (int i = 0; i < n; ++i) {
        const POINT2D p{before[size_t((i + n - 1) % n)].x, before[size_t((i + n - 1) % n)].y};
        const POINT2D v{before[size_t(i)].x, before[size_t(i)].y};
        const POINT2D q{before[size_t((i + 1) % n)].x, before[size_t((i + 1) % n)].y};
        if (PointOnSegment({p, v}, q) || PointOnSegment({v, q}, p))
            continue;
        kept.push_back(before[size_t(i)]);
    }
    RemoveVertices(GetVertexCount());
    for (const POINT3D& point : kept)
        AppendVertex(point.x, point.y, 0.0);
}

void CSlab::SavePlace(std::vector<double>& numbers) const
{
    CDrawObject::SavePlace(numbers);
    // The order of the members the outline walks and the side it keeps: a step that turns
    // the members' directions makes NormalizeParentOrder reverse the walk, and turning them
    // back leaves a walk that meets just as well the other way round. The outline would
    // come back the same shape but from another corner and side.
    numbers.push_back(double(m_side));
    numbers.push_back(double(GetParentCount()));
    for (int i = 0; i < GetParentCount(); ++i)
        numbers.push_back(double(GetParentId(i)));
}

// Reads side, count and member ids in the order SavePlace wrote them. A block cut short leaves the
// walk alone and the position before the block; a whole one moves the position on, by 5 for three
// members, even if SetWalk then refuses the walk.
void CSlab::RestorePlace(const std::vector<double>& numbers, size_t& at)
{
    CDrawObject::RestorePlace(numbers, at);
    if (at + 2 > numbers.size())
        return;
    const size_t count = size_t(numbers[at + 1]);
    if (at + 2 + count > numbers.size())
        return;
    std::vector<int32_t> walk{int32_t(numbers[at])};
    for (size_t i = 0; i < count; ++i)
        walk.push_back(int32_t(numbers[at + 2 + i]));
    at += 2 + count;
    SetWalk(walk);
}

// The side comes first and the member ids follow in walking order; SetWalk relies on this layout.
std::vector<int32_t> CSlab::GetWalk() const
{
    std::vector<int32_t> walk{m_side};
    for (int i = 0; i < GetParentCount(); ++i)
        walk.push_back(GetParentId(i));
    return walk;
}

void CSlab::SetWalk(const std::vector<int32_t>& walk)
{
    if (walk.empty())
        return;
    // Only an order of the same members: links the walk does not own are left as they are.
    std::vector<int32_t> now = GetParentIds();
    std::vector<int32_t> kept(walk.begin() + 1, walk.end());
    // Sorted copies are compared, so order is ignored but a repeated id must occur equally often
    // in both. The walk itself stays unsorted, since its order is what gets restored.
    std::sort(now.begin(), now.end());
    std::sort(kept.begin(), kept.end());
    if (now != kept)
        return;
    ClearParents();
    for (size_t i = 1; i < walk.size(); ++i)
        m_parentIds.push_back(walk[i]);
    m_side = walk[0];
}

// Rebuilds the outline by walking the members from joint to joint and taking two corners from
// each, then renews what depends on it. The order of the list is settled first, because the walk
// follows it.
void CSlab::FollowParents()
{
    NormalizeParentOrder();
    m_drawn.clear();
    const int count = GetParentCount();
    if (count < 2)
        return;
    // Every member is needed for its joints and corners: with one gone the outline stays.
    std::vector<const CDrawObject*> members;
    members.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const CDrawObject* member = GetParent(i);
        if (!member || member->GetNodeCount() < 2 || member->GetVertexCount() < 2)
            return;
        members.push_back(member);
    }
    // The old outline is given up only here, after every member has passed the checks above.
    RemoveVertices(GetVertexCount());
    const CDrawObject& first = *members[0];
    const bool reversed = IsFirstMemberReversed();
    const int s0 = reversed ? FlipSide(m_side) : m_side;
    POINT2D p{};
    // The walk starts at the corner where it leaves the first member; that member's other corner
    // is added last and closes the ring.
    GetMemberCorner(first, reversed ? 0 : 1, s0, &p);
    AddVertexUnique(p.x, p.y);
    int32_t joint = first.GetNodeId(reversed ? 0 : 1);
    for (int i = 1; i < count; ++i) {
        const CDrawObject& m = *members[size_t(i)];
        bool forward;
        if (m.GetNodeId(0) == joint) {
            forward = true;
        } else if (m.GetNodeId(1) == joint) {
            forward = false;
        } else {
            const CNode* node = m_window ? m_window->FindNodeById(joint) : nullptr;
            const POINT2D at = node ? POINT2D{node->GetX(), node->GetY()} : p;
            // With no shared joint, the member is entered at its nearer end. Seen from (0,0), a
            // member from (1,0) to (5,0) is walked forward, as its vertex 1 is farther away.
            forward = DistanceBetween(at, {m.X(1), m.Y(1)}) > DistanceBetween(at, {m.X(0), m.Y(0)});
        }
        // m_side holds for the direction of the walk, so a member walked from its end to its start
        // gives its other face.
        const int side = forward ? m_side : FlipSide(m_side);
        POINT2D a{};
        POINT2D b{};
        GetMemberCorner(m, forward ? 0 : 1, side, &a);
        AddColumnCorner(joint, p, a);
        AddVertexUnique(a.x, a.y);
        GetMemberCorner(m, forward ? 1 : 0, side, &b);
        AddVertexUnique(b.x, b.y);
        // The joint at the far end and the corner just added are where the next member, or the
        // closing step, takes over.
        joint = m.GetNodeId(forward ? 1 : 0);
        p = b;
    }
    POINT2D a{};
    GetMemberCorner(first, reversed ? 1 : 0, s0, &a);
    AddColumnCorner(joint, p, a);
    AddVertexUnique(a.x, a.y);
    RemoveFoldBacks();
    const bool ribbed = m_construction == RIBBED || m_construction == WAFFLE;
    // The bare outline edges go in first, since LayOutRibs then cuts them in m_drawn where the rib
    // strips run.
    if (ribbed)
        for (const SEGMENT2D& edge : GetClosedEdges())
            m_drawn.push_back({edge, 0, 0});
    ComputeArea();
    ComputeDeadLoad();
    if (ribbed)
        LayOutRibs();
    for (SLAB_CALC_AXIS& axis : m_axes)
        FitCalcAxisLeader(axis, *this);
}

// Stretches the leader between the outermost crossings of the axis with the outline, so on a
// concave slab it also spans the gaps. With fewer than two crossings the old leader stays.
void FitCalcAxisLeader(SLAB_CALC_AXIS& axis, const CSlab& slab)
{
    constexpr size_t kMaxCrossings = 300;
    const LINE2D line = axis.GetLine();
    std::vector<POINT2D> crossings;
    for (const SEGMENT2D& edge : slab.GetClosedEdges()) {
        if (crossings.size() >= kMaxCrossings)
            break;
        POINT2D point;
        if (IntersectLineSegment(line, edge, point))
            crossings.push_back(point);
    }
    if (crossings.size() < 2)
        return;
    // All crossings lie on one line, so a single coordinate is enough to order them. For (6,1),
    // (0,1) and (3,1) that is x, and the leader joins x = 0 and x = 6.
    const bool byX = std::fabs(crossings[1].x - crossings[0].x) >
                     std::fabs(crossings[1].y - crossings[0].y);
    ExchangeSort(crossings.data(), int(crossings.size()),
                 [byX](const POINT2D& p) { return byX ? p.x : p.y; });
    SEGMENT2D leader{crossings.front(), crossings.back()};
    const double angle = LineAngle(leader.start.x, leader.start.y, leader.end.x, leader.end.y);
    // Turns leaders that point backwards: one at 180 degrees is swapped, one at 90 stays, and one
    // at 270 becomes 90. The small excess over 90 and 270 keeps rounding from flipping a vertical
    // leader.
    if (angle > 90.0000091 && angle <= 270.0000271)
        std::swap(leader.start, leader.end);
    axis.SetLeader(leader);
}
