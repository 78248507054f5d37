/*
 * Generates one straight bar as faces of its type: two long sides, two cross faces at the near and
 * far depth, and two end caps. It starts from the four corners of a plain strip, then looks at
 * each end for matching bars that share the point and moves the corners to where the neighbours'
 * edges cross. The faces are built only after both ends are settled, since they all use the moved
 * corners. Each bar works out its own side of a joint and only reads the other bars.
 */
#include "architecture/DioElementKind11.h"

#include "architecture/DoorWindowType.h"
#include "architecture/VertexGroup.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/ZelFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// A bar seen from one of its ends: its direction away from the end and its width.
struct BAR_AT_END {
    // In degrees; SideLine converts to radians.
    double angle;
    double width;
    const CDioElementKind11* bar;
};

// Drops the depth, so in the 2D points below y holds the element's z.
POINT2D EndPoint(const CDioElementKind11& bar, int end)
{
    const POINT3D& p = bar.GetPoint(end);
    return {p.x, p.z};
}

// The second point is brought to the depth of the first, so points that differ in y alone make no
// bar.
bool IsValidBar(const CDioElementKind11& bar)
{
    if (bar.GetPointCount() < 2)
        return false;
    POINT3D p1 = bar.GetPoint(1);
    p1.y = bar.GetPoint(0).y;
    return !PointsEqual3D(bar.GetPoint(0), p1);
}

// The edge of a bar on one side of its direction away from an end (left: +1, right: -1).
LINE2D SideLine(const POINT2D& end, double angle, double width, int side)
{
    // At 0 degrees and width 40 the normal is (0, 1): side +1 runs through end + (0, 20), side -1
    // through end - (0, 20).
    const double t = angle * kDegToRad;
    const POINT2D normal{-std::sin(t), std::cos(t)};
    const POINT2D through{end.x + side * width / 2 * normal.x, end.y + side * width / 2 * normal.y};
    LINE2D line;
    line.FromPointDirection(POINT2D{std::cos(t), std::sin(t)}, through);
    line.Normalize();
    return line;
}

} // namespace

void CDioElementKind11::Apply()
{
    if (!m_owner || !IsValidBar(*this))
        return;
    CDoorWindowType& type = *m_owner;
    // With point 0 at y = 0, value C 10 and value A 30, the bar reaches from -10 to 20.
    const double y0 = m_points[0].y - valueC;
    const double y1 = y0 + valueA;
    const POINT2D p[2] = {EndPoint(*this, 0), EndPoint(*this, 1)};
    POINT2D corners[4];   // L0, R0, R1, L1
    MakeStripCornerPoints(corners, p[0].x, p[0].y, p[1].x, p[1].y, valueB, valueB / 2);
    POINT2D& l0 = corners[0];
    POINT2D& r0 = corners[1];
    POINT2D& r1 = corners[2];
    POINT2D& l1 = corners[3];

    bool joined[2] = {false, false};
    for (int end = 0; end < 2; ++end) {
        const POINT2D& e = p[end];
        std::vector<BAR_AT_END> bars;
        for (const auto& element : type.Elements()) {
            if (element->GetKind() != KIND_BAR)
                continue;
            const auto& other = static_cast<const CDioElementKind11&>(*element);
            if (!IsValidBar(other) || std::fabs(other.valueA - valueA) > Tol(valueA) ||
                std::fabs(other.valueC - valueC) > Tol(valueC))
                continue;
            for (int k = 0; k < 2; ++k) {
                if (PointsEqual2D(EndPoint(other, k), e)) {
                    const POINT2D far = EndPoint(other, 1 - k);
                    bars.push_back({LineAngle(e.x, e.y, far.x, far.y), other.valueB, &other});
                    break;
                }
            }
        }
        // The bar finds itself in the type's elements too, so a single entry means a free end,
        // which keeps its square corners.
        if (bars.size() < 2)
            continue;
        joined[end] = true;
        // Equal angles stay in element order, so every bar at the joint sees the same sequence and
        // picks matching neighbours.
        std::stable_sort(bars.begin(), bars.end(),
                         [](const BAR_AT_END& a, const BAR_AT_END& b) { return a.angle < b.angle; });
        const size_t n = bars.size();
        const size_t self = size_t(std::find_if(bars.begin(), bars.end(),
                                                [this](const BAR_AT_END& b) { return b.bar == this; }) -
                                   bars.begin());
        const BAR_AT_END& me = bars[self];
        // The list wraps round: of three bars, the first has the second on its left and the third
        // on its right. With two bars both neighbours are the same one.
        const BAR_AT_END& ccw = bars[(self + 1) % n];       // the neighbour on my left
        const BAR_AT_END& cw = bars[(self + n - 1) % n];    // the neighbour on my right
        // Seen from this end, the bar's left corner is L0 at its start and R1 at its end.
        POINT2D& outLeft = end == 0 ? l0 : r1;
        POINT2D& outRight = end == 0 ? r0 : l1;
        POINT2D meet;
        // Bars of width 40 leaving (0, 0) at 0 and 90 degrees: for the first, left edge y = 20
        // meets x = 20 at (20, 20), and right edge y = -20 meets x = -20 at (-20, -20), a mitre.
        // Where no crossing is reported, as for bars in one line, the strip's corner stays.
        if (IntersectLines(SideLine(e, me.angle, valueB, +1), SideLine(e, ccw.angle, ccw.width, -1), meet))
            outLeft = meet;
        if (IntersectLines(SideLine(e, me.angle, valueB, -1), SideLine(e, cw.angle, cw.width, +1), meet))
            outRight = meet;
    }

    auto at = [](const POINT2D& q, double y) { return POINT3D{q.x, y, q.y}; };
    CVertexGroup face;
    auto add = [&](std::vector<POINT3D> points) {
        face.points = std::move(points);
        face.visible.assign(face.points.size(), 1);
        face.normal = {1.0, 0.0, 0.0};
        face.ComputeNormal();
        type.AddFaceGroup(face);
    };
    add({at(l0, y0), at(l0, y1), at(l1, y1), at(l1, y0)});
    add({at(r0, y0), at(r0, y1), at(r1, y1), at(r1, y0)});

    // The end point joins the cross face where it sticks out between the cut corners.
    auto needsEndPoint = [&](int end) {
        if (!joined[end])
            return false;
        const POINT2D& e = p[end];
        SEGMENT2D left, right;
        left.start = l0;
        left.end = l1;
        right.start = r0;
        right.end = r1;
        return !PointsEqual2D(e, end == 0 ? l0 : l1) && !PointsEqual2D(e, end == 0 ? r0 : r1) &&
               DistancePointSegment(e, left) > kEps && DistancePointSegment(e, right) > kEps;
    };
    // The order runs once round the outline, so the optional end points must stay between the two
    // corners of their end.
    std::vector<POINT2D> cross{l0};
    if (needsEndPoint(0))
        cross.push_back(p[0]);
    cross.push_back(r0);
    cross.push_back(r1);
    if (needsEndPoint(1))
        cross.push_back(p[1]);
    cross.push_back(l1);
    std::vector<POINT3D> ring;
    for (const POINT2D& q : cross)
        ring.push_back(at(q, y0));
    add(ring);
    // add leaves its points in face, so the same ring is moved to the far depth and added again.
    for (POINT3D& q : face.points)
        q.y = y1;
    type.AddFaceGroup(face);

    // Caps: a joined end's cap lies inside the joint, so its edges are not drawn.
    auto& state = type.Generation();
    for (int end = 0; end < 2; ++end) {
        const POINT2D& l = end == 0 ? l0 : l1;
        const POINT2D& r = end == 0 ? r0 : r1;
        // A free end also gets the end point when value D is set and differs from the width: for
        // width 40, D of 0 or 40 gives four points, D of 25 gives six.
        const bool sixPoints = joined[end] ||
                               (std::fabs(valueD) > kEps && std::fabs(valueD - valueB) > Tol(valueB));
        if (!sixPoints) {
            add({at(l, y0), at(r, y0), at(r, y1), at(l, y1)});
            continue;
        }
        // Only this cap may hide its edges: with the counter at 20, numbers 20 to 25 are added,
        // and the saved list is put back before the next cap.
        const std::vector<int32_t> saved = state.hiddenEdges;
        if (joined[end]) {
            for (int32_t i = 0; i < 6; ++i)
                state.hiddenEdges.push_back(state.edgeCounter + i);
            std::sort(state.hiddenEdges.begin(), state.hiddenEdges.end());
        }
        add({at(l, y0), at(p[end], y0), at(r, y0), at(r, y1), at(p[end], y1), at(l, y1)});
        state.hiddenEdges = saved;
    }
}

std::unique_ptr<CDioElement> CDioElementKind11::Clone(CDoorWindowType* owner) const
{
    auto copy = std::make_unique<CDioElementKind11>(owner);
    CopyBaseTo(*copy);
    copy->valueA = valueA;
    copy->valueB = valueB;
    copy->valueC = valueC;
    copy->valueD = valueD;
    return copy;
}

// The order A, B, C, D is the record layout and must match WriteOwn.
bool CDioElementKind11::ReadOwn(ZEL_FILE& file)
{
    return file.ReadDouble(valueA) && file.ReadDouble(valueB) && file.ReadDouble(valueC) &&
           file.ReadDouble(valueD);
}

void CDioElementKind11::WriteOwn(ZEL_FILE& file) const
{
    file.WriteDouble(valueA);
    file.WriteDouble(valueB);
    file.WriteDouble(valueC);
    file.WriteDouble(valueD);
}
