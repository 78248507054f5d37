/*
 * Answers length, position, direction, distance and crossing questions for one segment by
 * switching on its kind, with any kind other than arc or spline treated as straight. Arcs are
 * worked out again from the nodes by GetArc on each call, while splines answer from the polygon
 * sampled in the constructor. PlanPoints supplies the polygon that AppendPoints, Crossings and
 * DistanceTo build on. Arc records hold degrees, so angles are turned into radians just before
 * trigonometry and arc sampling.
 */
#include "stair/StairSegmentGeometry.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "stair/StairGeometry.h"
#include "stair/UstairFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadiansToDegrees = 57.2957795131;
constexpr double kDegreesToRadians = 0.01745329252;
// 21 points make 20 chords, so on a half circle each chord spans 9 degrees.
constexpr int kArcPoints = 21;

double Distance(const POINT2D& a, const POINT2D& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

CStairSegmentGeometry::CStairSegmentGeometry(int32_t kind, int32_t degree, int32_t samples,
                                             std::vector<POINT2D> nodes)
    : m_kind(kind), m_degree(degree), m_samples(samples), m_nodes(std::move(nodes))
{
    // A spline with no samples keeps an empty polygon, which HasGeometry reports as no geometry.
    if (m_kind != STAIR_SEGMENT_NURBS || m_samples < 1)
        return;
    if (const auto spline = BuildSpline())
        m_samplePoints = SampleNurbs(*spline, m_samples);
}

bool CStairSegmentGeometry::HasGeometry() const
{
    ARC_RECORD arc;
    bool reversed = false;
    switch (m_kind) {
    case STAIR_SEGMENT_ARC:
        return GetArc(arc, reversed);
    case STAIR_SEGMENT_NURBS:
        return !m_samplePoints.empty();
    default:
        return m_nodes.size() >= 2;
    }
}

bool CStairSegmentGeometry::GetArc(ARC_RECORD& arc, bool& reversed) const
{
    if (m_nodes.size() < 3)
        return false;
    // The circle is built in a local record, so the caller's arc and reversed stay as they were
    // when the nodes give no circle.
    ARC_RECORD circle;
    if (CircleThroughThreePoints(m_nodes[0], m_nodes[1], m_nodes[2], circle) != 0)
        return false;
    arc = circle;
    arc.unit = ARC_DEGREES;
    arc.start = circle.start * kRadiansToDegrees;
    arc.end = circle.end * kRadiansToDegrees;
    const double toFirst = LineAngle(arc.cx, arc.cy, m_nodes[0].x, m_nodes[0].y);
    // An arc runs counter-clockwise from start to end, but the nodes may be walked the other way.
    // Nodes at 90, 45 and 0 degrees give an arc from 0 to 90; the first node lies at 90, away from
    // the start, so reversed is true. PointAt and DirectionAt depend on this flag to measure from
    // the first node.
    reversed = AngleDifference(toFirst, arc.start) >= 0.1;
    return true;
}

std::unique_ptr<BSPLINE> CStairSegmentGeometry::BuildSpline() const
{
    if (m_nodes.size() < 3)
        return nullptr;
    // Nodes past the limit are dropped, so a longer spline ends at its 80th node.
    const size_t n = std::min<size_t>(m_nodes.size(), kMaxSplineNodes);
    std::vector<POINT3D> points(n);
    for (size_t i = 0; i < n; ++i)
        points[i].Set(m_nodes[i].x, m_nodes[i].y, 0.0);
    std::unique_ptr<BSPLINE> spline;
    if (InterpolateBSpline(points.data(), int(n), m_degree, spline) != 0)
        return nullptr;
    return spline;
}

double CStairSegmentGeometry::GetLength() const
{
    switch (m_kind) {
    case STAIR_SEGMENT_ARC: {
        ARC_RECORD arc;
        bool reversed = false;
        if (!GetArc(arc, reversed))
            return 0.0;
        // An arc through the zero direction has its end below its start: from 350 to 20 the
        // difference is -330, which becomes a sweep of 30 degrees. With radius 2 the length is
        // about 1.047.
        double sweep = arc.end - arc.start;
        if (sweep < 0.0)
            sweep += 360.0;
        return sweep * arc.radius * kDegreesToRadians;
    }
    case STAIR_SEGMENT_NURBS:
        return PolygonLength(m_samplePoints);
    default:
        return m_nodes.size() < 2 ? 0.0 : Distance(m_nodes[0], m_nodes[1]);
    }
}

// The distance is not clamped for arcs and straight segments: a negative s or one past the length
// gives a point on the circle or line beyond the nodes.
bool CStairSegmentGeometry::PointAt(double s, POINT2D& point) const
{
    switch (m_kind) {
    case STAIR_SEGMENT_ARC: {
        ARC_RECORD arc;
        bool reversed = false;
        if (!GetArc(arc, reversed))
            return false;
        // Turns the distance into degrees by its share of the circumference: 3.1416 along a radius
        // of 2 is a quarter of 12.566, so 90 degrees.
        const double step = s / (arc.radius * 6.2831853072) * 360.0;
        // A reversed arc is walked down from its end angle, so s = 0 gives the first node in both
        // cases.
        const double angle = (reversed ? arc.end - step : arc.start + step) * kDegreesToRadians;
        point.Set(arc.cx + arc.radius * std::cos(angle), arc.cy + arc.radius * std::sin(angle));
        return true;
    }
    case STAIR_SEGMENT_NURBS:
        if (m_samplePoints.empty())
            return false;
        PolygonPointAtLength(m_samplePoints, point, s);
        return true;
    default: {
        if (m_nodes.size() < 2)
            return false;
        const POINT2D& p0 = m_nodes[0];
        const double a = LineAngle(p0.x, p0.y, m_nodes[1].x, m_nodes[1].y) * kDegreesToRadians;
        point.Set(p0.x + s * std::cos(a), p0.y + s * std::sin(a));
        return true;
    }
    }
}

double CStairSegmentGeometry::DirectionAt(double s) const
{
    switch (m_kind) {
    case STAIR_SEGMENT_ARC: {
        ARC_RECORD arc;
        bool reversed = false;
        if (!GetArc(arc, reversed))
            return 0.0;
        const double step = s / (arc.radius * 6.2831853072) * 360.0;
        // The tangent stands 90 degrees ahead of the radius when walking counter-clockwise and 90
        // behind when walking clockwise. The result is not brought into 0 to 360: an arc starting
        // at 300 gives 390 at s = 0.
        return reversed ? arc.end - step - 90.0 : arc.start + step + 90.0;
    }
    case STAIR_SEGMENT_NURBS:
        return PolygonAngleAtLength(m_samplePoints, s);
    default:
        return m_nodes.size() < 2
                   ? 0.0
                   : LineAngle(m_nodes[0].x, m_nodes[0].y, m_nodes[1].x, m_nodes[1].y);
    }
}

void CStairSegmentGeometry::AppendPoints(std::vector<POINT2D>& points, bool withStart,
                                         bool straightOnly) const
{
    if (m_kind == STAIR_SEGMENT_LINEAR || (m_kind != STAIR_SEGMENT_ARC && m_kind != STAIR_SEGMENT_NURBS)) {
        if (m_nodes.size() < 2)
            return;
        // Without withStart only the end is added, so a chain of segments does not repeat the
        // joint two neighbours share.
        points.push_back(m_nodes[1]);
        if (withStart)
            points.push_back(m_nodes[0]);
        return;
    }
    if (straightOnly)
        return;
    const std::vector<POINT2D> plan = PlanPoints();
    points.insert(points.end(), plan.begin(), plan.end());
}

std::vector<POINT2D> CStairSegmentGeometry::PlanPoints() const
{
    if (m_kind == STAIR_SEGMENT_NURBS)
        return m_samplePoints;
    if (m_kind != STAIR_SEGMENT_ARC) {
        if (m_nodes.size() < 2)
            return {};
        return {m_nodes[0], m_nodes[1]};
    }
    ARC_RECORD arc;
    bool reversed = false;
    if (!GetArc(arc, reversed))
        return {};
    std::vector<POINT2D> points(kArcPoints);
    double end = arc.end;
    // The sampled angles have to rise from start to end, so 350 to 20 is passed on as 350 to 380.
    if (end < arc.start)
        end += 360.0;
    MakeArcPoints(kArcPoints, points.data(), arc.cx, arc.cy, arc.radius,
                  arc.start * kDegreesToRadians, end * kDegreesToRadians);
    const POINT2D& p0 = m_nodes[0];
    // The samples run counter-clockwise, so they are turned round when the first one is not the
    // first node. The tolerance grows with the coordinate: at x = 1000 it is about 0.0001.
    if (std::fabs(points[0].x - p0.x) > (std::fabs(p0.x) + 1.0) * 1e-7 ||
        std::fabs(points[0].y - p0.y) > (std::fabs(p0.y) + 1.0) * 1e-7)
        std::reverse(points.begin(), points.end());
    return points;
}

void CStairSegmentGeometry::Crossings(const LINE2D& line, bool wholeCircle, bool extendFirst,
                                      bool extendLast, double extension,
                                      std::vector<POINT2D>& out) const
{
    if (m_kind == STAIR_SEGMENT_ARC) {
        ARC_RECORD arc;
        bool reversed = false;
        if (!GetArc(arc, reversed))
            return;
        if (wholeCircle) {
            // The end just below the start gives a counter-clockwise sweep of 359.9999 degrees,
            // leaving out only the sliver between the two angles.
            arc.start = 2.22;
            arc.end = 2.2199;
        }
        POINT2D p, q;
        int count = 0;
        IntersectArcLine(arc, line, p, q, count);
        if (count >= 1)
            out.push_back(p);
        if (count >= 2)
            out.push_back(q);
        return;
    }
    std::vector<POINT2D> points = PlanPoints();
    if (points.size() < 2)
        return;
    if (m_kind == STAIR_SEGMENT_NURBS) {
        // Pushes an end outwards along its own chord: from (2, 0) to an end at (3, 0), an
        // extension of 0.45 moves the end to (3.45, 0). The points are a copy, so the stored
        // samples keep their length.
        const auto lengthen = [extension](const POINT2D& from, POINT2D& end) {
            const double a = LineAngle(from.x, from.y, end.x, end.y) * kDegreesToRadians;
            end.Set(end.x + extension * std::cos(a), end.y + extension * std::sin(a));
        };
        if (extendFirst)
            lengthen(points[1], points[0]);
        if (extendLast)
            lengthen(points[points.size() - 2], points.back());
    } else {
        points.resize(2);
    }
    // Crossings are appended in chord order, not by distance, and out is not cleared first;
    // choosing among them is left to the caller.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        SEGMENT2D chord;
        chord.start = points[i];
        chord.end = points[i + 1];
        POINT2D p;
        if (IntersectLineSegment(line, chord, p))
            out.push_back(p);
    }
}

double CStairSegmentGeometry::DistanceTo(const POINT2D& point) const
{
    // Larger than real plan distances, so a search that starts at this value and takes only
    // smaller ones passes over a segment without geometry.
    constexpr double kFar = 1.7e200;
    if (m_kind == STAIR_SEGMENT_ARC) {
        ARC_RECORD arc;
        bool reversed = false;
        if (!GetArc(arc, reversed))
            return kFar;
        const double angle = LineAngle(arc.cx, arc.cy, point.x, point.y);
        // Within the sweep the nearest point lies on the radius through the point: 5 from the
        // centre of an arc of radius 2 gives 3. Outside the sweep the nearer arc end counts.
        if (IsAngleInArc(arc.start, arc.end, angle))
            return std::fabs(Distance(POINT2D{arc.cx, arc.cy}, point) - arc.radius);
        POINT2D start, end;
        ArcEndPoints(arc, start, end);
        return std::min(Distance(start, point), Distance(end, point));
    }
    const std::vector<POINT2D> points = PlanPoints();
    if (points.size() < 2)
        return kFar;
    double nearest = kFar;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        SEGMENT2D chord;
        chord.start = points[i];
        chord.end = points[i + 1];
        nearest = std::min(nearest, DistancePointSegment(point, chord));
    }
    return nearest;
}

// The found flag, best point and distance carry over between calls, so the caller starts with
// found false and passes the same three for each candidate. From (0, 0) along (1, 0), the
// crossings (3, 0), (-1, 0) and (2, 0) leave (2, 0), as the nearer one lies behind.
void KeepNearestCrossing(const POINT2D& crossing, const POINT2D& from, const POINT2D& direction,
                         bool& found, POINT2D& best, double& bestDistance)
{
    POINT2D toCrossing{crossing.x - from.x, crossing.y - from.y};
    POINT2D d = direction;
    const double distance = std::hypot(toCrossing.x, toCrossing.y);
    // A crossing at the from point itself lies on the ray.
    if (distance > 1e-12 && UnitDot(toCrossing, d) < -1e-7)
        return;
    // The distance is ignored until something is found; of equally near crossings the first stays.
    if (!found || distance < bestDistance) {
        found = true;
        best = crossing;
        bestDistance = distance;
    }
}
