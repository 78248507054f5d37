// The automatic chains of inside and outside dimensions: which points of the walls, slab
// edges, doors/windows and columns they measure, rebuilt from the parents on every
// regeneration (after the joins and column cuts, so the walls' outlines are current).

#include "architecture/Wall.h"
#include "drafting/Dimension.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/TypeCodes.h"

#include <cmath>

namespace {

// Slab edges are measured in the same way as walls; columns are handled apart from both.
bool IsWallKind(const CDrawObject& object)
{
    return object.GetType() == OBJ_WALL || object.GetType() == OBJ_ARCH_SLAB_EDGE;
}

// The angle between the lines of the dimension and of a wall, in [0, 90]. Walls are stored
// pointing right or up and a dimension reads upright, so their directions compare only
// modulo a half turn.
double LineGap(double a, double wallAngle)
{
    // Directions 350 and 10 differ by 340, which leaves 160 after the half turn is taken out and
    // folds to 20 below.
    double g = std::fmod(std::fabs(a - wallAngle), 180.0);
    if (g > 90.0)
        g = 180.0 - g;
    return g;
}

// Both angles are in degrees. The walls this picks out have a face whose two ends share one foot
// on the dimension line, so measuring them would give an interval of no length.
bool IsQuarterTurn(double a, double wallAngle)
{
    return std::fabs(LineGap(a, wallAngle) - 90.0) <= 9.1e-6;
}

bool IsParallel(double a, double wallAngle)
{
    return LineGap(a, wallAngle) <= Tol(wallAngle);
}

POINT2D Midpoint(const POINT2D& p, const POINT2D& q)
{
    return {(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
}

} // namespace

// An object that is not a CWall keeps its bare thickness even when plaster is asked for.
void CDimension::WallBodyCorners(const CDrawObject& wall, bool withPlaster, POINT2D corners[4])
{
    double t = wall.GetThickness();
    double e = wall.GetDelta();
    const auto* w = dynamic_cast<const CWall*>(&wall);
    if (withPlaster && w && w->HasPlaster()) {
        const double p = w->GetPlasterThickness();
        // Plaster lies on both faces, so the thickness grows by two coats and the offset from the
        // axis by one. Thickness 0.30, offset 0.15 and plaster 0.02 give 0.34 and 0.17, which
        // moves each face out by 0.02.
        t += 2.0 * p;
        e += p;
    }
    MakeStripCornerPoints(corners, wall.X(0), wall.Y(0), wall.X(1), wall.Y(1), t, e);
}

// Free dimensions own their points and only get their texts laid out again. The other two types
// lose their chains here and measure afresh, so a point stored in them by hand does not outlive
// this call.
void CDimension::FollowParents()
{
    if (IsFree()) {
        RelayoutChainTexts();
        return;
    }
    m_detail.clear();
    m_axis.clear();
    m_wallTotal.clear();
    // Ids of erased objects go before anything reads the list.
    if (m_window)
        PurgeParents(m_window->GetObjects());
    if (IsOutside())
        ComputeOutsideChains();
    else
        ComputeInsideChain();
    if (m_detailOn || IsInside()) {
        // The ends are fitted before sorting because SortChain measures from the start of the
        // line, which SetChainEnds may move.
        SetChainEnds(CHAIN_DETAIL);
        SortChain(CHAIN_DETAIL);
    }
    if (m_axisOn) {
        SetChainEnds(CHAIN_AXIS);
        SortChain(CHAIN_AXIS);
    }
    // Texts belong to the intervals between neighbouring points, so the layout has to wait until
    // the chains are sorted.
    RelayoutChainTexts();
}

// Cuts the dimension's line with the four sides of each wall body. Points arrive in parent order,
// and FollowParents sorts them afterwards.
void CDimension::ComputeInsideChain()
{
    LINE2D line;
    line.FromPoints({X(0), Y(0)}, {X(1), Y(1)});
    for (int i = 0; i < GetParentCount(); ++i) {
        const CDrawObject* wall = GetParent(i);
        if (!wall)
            continue;
        POINT2D c[4];
        WallBodyCorners(*wall, m_considerPlasters != 0, c);
        for (int k = 0; k < 4; ++k) {
            SEGMENT2D side;
            side.Set(c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y);
            POINT2D p;
            // A line through a corner meets two sides at one point; AddDetailPoint keeps it once.
            if (IntersectLineSegment(line, side, p))
                AddDetailPoint(p.x, p.y);
        }
    }
}

// Unlinks all parents and links the columns and walls again one by one, since the joint tests look
// only at the walls added so far. The detail chain doubles as the working list from which the
// other chains are taken, so the order of the steps below matters.
void CDimension::ComputeOutsideChains(bool creating)
{
    // The parents are copied first because unlinking them changes the list being walked.
    std::vector<CDrawObject*> measured;
    for (int i = 0; i < GetParentCount(); ++i)
        if (CDrawObject* parent = GetParent(i))
            measured.push_back(parent);
    for (CDrawObject* parent : measured) {
        RemoveParent(*parent);
        parent->RemoveChild(*this);
    }
    // The line must be in place before any wall is measured: its angle and position decide which
    // walls count and which face is nearer.
    if (m_offsetPlacement)
        PlaceAtOffset();
    // Columns are linked before the walls because GetWallFaceSegment looks for them among the
    // parents when it decides whether to trim a face.
    for (CDrawObject* object : measured)
        if (object->GetType() == OBJ_COLUMN)
            AddParent(*object, true);
    for (CDrawObject* wall : measured) {
        if (!IsWallKind(*wall))
            continue;
        AddWallFacePoints(*wall);
        // Counted before the wall becomes a parent, otherwise its own two nodes would add 3 to the
        // sum.
        const int shared = CountSharedJoints(*wall);
        // RemoveCollinearJoint takes the last parent as the wall just added, so nothing may be
        // linked between this line and those calls.
        AddParent(*wall, true);
        if (shared == 1 || shared == 3)
            RemoveCollinearJoint(wall->GetNodeId(0));
        if (shared == 2 || shared == 3)
            RemoveCollinearJoint(wall->GetNodeId(1));
    }
    // The copy is taken while the detail chain holds wall points only; openings and columns are
    // added after it and must not divide the wall total.
    if (m_wallTotalOn) {
        SetChainEnds(CHAIN_DETAIL);
        SortChain(CHAIN_DETAIL);
        CopyWallTotalChain();
    }
    // Openings are also needed when only the axis chain is on, because its points are midpoints of
    // detail points.
    if (m_detailOn || m_axisOn)
        for (CDrawObject* wall : measured)
            if (IsWallKind(*wall))
                AddOpeningPoints(*wall);
    if (m_considerColumns)
        for (CDrawObject* column : measured)
            if (column->GetType() == OBJ_COLUMN)
                AddColumnPoints(*column);
    // The axis chain is closed with the outermost detail points: openings centred at 2 and 5 in a
    // front from 0 to 8 give 0, 2, 5, 8. While creating, a chain without any opening axis stays
    // empty instead of showing just the two ends.
    if (m_axisOn && (!creating || !m_axis.empty())) {
        SetChainEnds(CHAIN_DETAIL);
        SortChain(CHAIN_DETAIL);
        if (!m_detail.empty()) {
            const POINT2D first = m_detail.front();
            const POINT2D last = m_detail.back();
            AddAxisPoint(first.x, first.y);
            AddAxisPoint(last.x, last.y);
        }
        SetChainEnds(CHAIN_AXIS);
        SortChain(CHAIN_AXIS);
    }
    if (m_totalOn) {
        SetChainEnds(CHAIN_DETAIL);
        SortChain(CHAIN_DETAIL);
        SetTotalChain();
    }
    // With offset placement the side is a setting that PlaceAtOffset has already used, so it is
    // not derived from the points.
    if (!m_offsetPlacement)
        ComputeSide();
    // Cleared only now, since the other chains and the side are all derived from these points even
    // when the detail chain itself is switched off.
    if (!m_detailOn)
        m_detail.clear();
}

// Takes the first and last detail points, so the detail chain must be sorted before the call.
void CDimension::SetTotalChain()
{
    // Without a measured point the total is not drawn, rather than showing an old one.
    m_totalMeasured = !m_detail.empty();
    if (!m_totalMeasured)
        return;
    m_total[0] = m_detail.front();
    m_total[1] = m_detail.back();
}

void CDimension::CopyWallTotalChain()
{
    m_wallTotal = m_detail;
}

void CDimension::ComputeSide()
{
    // Nothing measured: the side stays as it was.
    if (m_detail.empty())
        return;
    const double b = LineAngle(X(0), Y(0), m_detail.front().x, m_detail.front().y);
    // For a line at angle 0, a first point seen at 60 degrees lies on the left and gives side -1;
    // one seen at 300 gives 1.
    m_side = IsAngleBetween(m_planAngle, m_planAngle + 180.0, b) ? -1 : 1;
}

void CDimension::AddWallFacePoints(const CDrawObject& wall)
{
    if (IsQuarterTurn(m_planAngle, wall.GetPlanAngle()))
        return;
    SEGMENT2D face;
    if (!GetWallFaceSegment(wall, &face))
        return;
    AddDetailPoint(face.start.x, face.start.y);
    AddDetailPoint(face.end.x, face.end.y);
}

// The outline segments only decide which side is nearer, by the distance of their midpoints from
// the dimension line. The face returned is then the trimmed one, the wall's own joined face, or
// the segment itself for an object that is not a CWall.
bool CDimension::GetWallFaceSegment(const CDrawObject& wall, SEGMENT2D* face) const
{
    *face = SEGMENT2D{};
    bool touching = false;
    if (m_considerColumns && m_window) {
        for (int end = 0; end < 2 && !touching; ++end) {
            const CNode* node = m_window->FindNodeById(wall.GetNodeId(end));
            const CDrawObject* column = node ? node->GetFirstColumn() : nullptr;
            if (!column)
                continue;
            // A column at the joint trims the face only if this dimension measures it too.
            for (int i = 0; i < GetParentCount(); ++i)
                if (GetParentId(i) == column->GetId())
                    touching = true;
        }
    }
    SEGMENT2D line;
    line.Set(X(0), Y(0), X(1), Y(1));
    const OUTLINE_SEGMENT* best = nullptr;
    double bestDistance = 0.0;
    for (const OUTLINE_SEGMENT& s : wall.GetOutline()) {
        if (s.edge != 1 && s.edge != 3)
            continue;
        const double d =
            std::fabs(SignedDistanceToSegmentLine(Midpoint(s.segment.start, s.segment.end), line));
        // A later segment has to be nearer by more than the tolerance, so rounding does not switch
        // the choice between equally distant sides.
        if (!best || d < bestDistance - Tol(bestDistance)) {
            best = &s;
            bestDistance = d;
        }
    }
    // A wall without a side segment measures nothing (never the origin).
    if (!best)
        return false;
    if (touching) {
        *face = GetTrimmedFaceEnds(wall, best->edge);
        return true;
    }
    const auto* w = dynamic_cast<const CWall*>(&wall);
    if (w)
        *face = best->edge == 1 ? w->GetRightFace() : w->GetLeftFace();
    else
        *face = best->segment;
    return true;
}

// From each wall end it looks along the wall and takes the farthest outline point on that side.
// For a wall from (0,0) to (5,0), side 1 looks forward from vertex 0 and back from vertex 1; if a
// column cuts the face at 4.6, the first search stops there. Side 1 results run along the wall,
// side 3 results against it.
SEGMENT2D CDimension::GetTrimmedFaceEnds(const CDrawObject& wall, int32_t side) const
{
    const double wa = wall.GetPlanAngle();
    const double from = side == 1 ? wa - 90.0 : wa + 90.0;
    const double to = side == 1 ? wa + 90.0 : wa + 270.0;
    const POINT2D r1 = side == 1 ? POINT2D{wall.X(0), wall.Y(0)} : POINT2D{wall.X(1), wall.Y(1)};
    const POINT2D r2 = side == 1 ? POINT2D{wall.X(1), wall.Y(1)} : POINT2D{wall.X(0), wall.Y(0)};
    auto farthest = [&](const POINT2D& r, double start, double end, POINT2D* out) {
        bool found = false;
        double best = 0.0;
        for (const OUTLINE_SEGMENT& s : wall.GetOutline()) {
            if (s.edge != side)
                continue;
            for (const POINT2D& q : {s.segment.start, s.segment.end}) {
                if (!IsAngleBetween(start, end, LineAngle(r.x, r.y, q.x, q.y)))
                    continue;
                const double d = Distance2D(r, q);
                if (!found || d > best + Tol(best)) {
                    found = true;
                    best = d;
                    *out = q;
                }
            }
        }
        return found;
    };
    POINT2D first;
    POINT2D second;
    if (!farthest(r1, from, to, &first) || !farthest(r2, to, from, &second)) {
        // No outline end on the arc: the face as the joins left it.
        const auto* w = dynamic_cast<const CWall*>(&wall);
        return w ? (side == 1 ? w->GetRightFace() : w->GetLeftFace()) : SEGMENT2D{};
    }
    SEGMENT2D result;
    result.Set(second.x, second.y, first.x, first.y);
    return result;
}

// Adds 1 for a parent end on the wall's first node and 2 for one on its second, so a single
// neighbour at each end gives 3.
int CDimension::CountSharedJoints(const CDrawObject& wall) const
{
    int count = 0;
    for (int i = 0; i < GetParentCount(); ++i) {
        const CDrawObject* parent = GetParent(i);
        if (!parent)
            continue;
        const int n = std::min(parent->GetNodeCount(), 2);
        for (int k = 0; k < n; ++k) {
            const int32_t id = parent->GetNodeId(k);
            // Id 0 means no node; without this test two unconnected ends would match each other.
            if (id == 0)
                continue;
            if (id == wall.GetNodeId(0))
                count += 1;
            if (id == wall.GetNodeId(1))
                count += 2;
        }
    }
    return count;
}

// Walls from 0 to 4 and from 4 to 9 in one straight front leave the points 0, 4 and 9; the shared
// 4 is removed so that the front reads as one length of 9.
void CDimension::RemoveCollinearJoint(int32_t nodeId)
{
    if (!m_window || GetParentCount() == 0)
        return;
    const CDrawObject* w = GetParent(GetParentCount() - 1);
    const CNode* node = m_window->FindNodeById(nodeId);
    if (!w || !node)
        return;
    const double wa = w->GetPlanAngle();
    const CDrawObject* v = nullptr;
    for (int32_t id : node->GetList(NODE_LIST_WALLS)) {
        const CDrawObject* candidate = m_window->FindObjectById(id);
        if (candidate && candidate != w && std::fabs(candidate->GetPlanAngle() - wa) <= Tol(wa)) {
            v = candidate;
            break;
        }
    }
    SEGMENT2D fv;
    SEGMENT2D fw;
    if (!v || !GetWallFaceSegment(*v, &fv) || !GetWallFaceSegment(*w, &fw))
        return;
    // Only coinciding face ends are dropped. Where the faces are stepped, as between walls of
    // different thickness, the points differ and both stay.
    if (PointsEqual2D(fw.start, fv.start) || PointsEqual2D(fw.start, fv.end))
        RemoveDetailPoint(fw.start.x, fw.start.y);
    if (PointsEqual2D(fw.end, fv.start) || PointsEqual2D(fw.end, fv.end))
        RemoveDetailPoint(fw.end.x, fw.end.y);
}

void CDimension::AddOpeningPoints(const CDrawObject& wall)
{
    const double wa = wall.GetPlanAngle();
    const bool parallel = IsParallel(m_planAngle, wa);
    for (int i = 0; i < wall.GetChildCount(); ++i) {
        const CDrawObject* child = wall.GetChild(i);
        if (!child || child->GetType() != OBJ_DOOR_WINDOW)
            continue;
        if (IsQuarterTurn(m_planAngle, wa))
            return;
        AddOpeningCorners(*child);
        if (!parallel)
            return;
        // Reads the last two detail points, so it has to follow AddOpeningCorners directly, before
        // any sorting. Corners at 1.0 and 1.9 give an axis point at 1.45.
        if (m_axisOn && m_detail.size() >= 2) {
            const POINT2D mid = Midpoint(m_detail[m_detail.size() - 2], m_detail.back());
            AddAxisPoint(mid.x, mid.y);
        }
    }
}

void CDimension::AddOpeningCorners(const CDrawObject& opening)
{
    const double t = opening.GetThickness();
    POINT2D c[4];   // left start, right start, right end, left end
    // Half the thickness as offset centres the strip on the opening's axis.
    MakeStripCornerPoints(c, opening.X(0), opening.Y(0), opening.X(1), opening.Y(1), t, t / 2.0);
    SEGMENT2D line;
    line.Set(X(0), Y(0), X(1), Y(1));
    const double m1 = std::fabs(SignedDistanceToSegmentLine(Midpoint(c[0], c[3]), line));
    const double m2 = std::fabs(SignedDistanceToSegmentLine(Midpoint(c[1], c[2]), line));
    // Measures the side of the opening nearer the dimension line; when both are equally far, the
    // right side is taken.
    if (m1 < m2 - Tol(m2)) {
        AddDetailPoint(c[0].x, c[0].y);
        AddDetailPoint(c[3].x, c[3].y);
    } else {
        AddDetailPoint(c[1].x, c[1].y);
        AddDetailPoint(c[2].x, c[2].y);
    }
}

// All vertices go in, on the far side of the column as well. They come after the wall total is
// copied, so they can lengthen the total chain but not the wall total.
void CDimension::AddColumnPoints(const CDrawObject& column)
{
    if (!m_considerColumns)
        return;
    for (int i = 0; i < column.GetVertexCount(); ++i)
        AddDetailPoint(column.X(i), column.Y(i));
}

void CDimension::PlaceAtOffset()
{
    const CDrawObject* r = m_window ? m_window->FindObjectById(m_referenceWall) : nullptr;
    // Without the reference wall the line stays where it was.
    if (!r)
        return;
    const double b = r->GetPlanAngle();
    m_planAngle = b;
    POINT2D c[4];   // left start, right start, right end, left end
    MakeStripCornerPoints(c, r->X(0), r->Y(0), r->X(1), r->Y(1), r->GetThickness(), r->GetDelta());
    const double k = m_side * m_offsetDistance;
    const POINT2D o{k * std::cos((b + 90.0) * kDegToRad), k * std::sin((b + 90.0) * kDegToRad)};
    const POINT2D& p0 = m_referenceFace == 3 ? c[0] : c[1];
    const POINT2D& p1 = m_referenceFace == 3 ? c[3] : c[2];
    SetVertexXY(0, p0.x + o.x, p0.y + o.y);
    SetVertexXY(1, p1.x + o.x, p1.y + o.y);
    // Comes last because it may turn the line, and it needs both vertices and the angle already
    // set.
    OrientForReading();
}
