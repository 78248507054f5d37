/*
 * Intersects lines, segments, circles, arcs and planes, and turns arcs and circles into points and
 * strokes. The arc functions work in layers: the full circle yields up to two candidate points,
 * and those outside the arc's angular range are dropped. Segments in 3D are crossed in plan first,
 * and in a plane of their own when plan shows them parallel. Parallel and tangent cases are
 * decided by kEps, except in IntersectSegmentLines, which refuses an exact zero only. No state is
 * kept between calls.
 */
#include "geometry/Intersections.h"

#include "geometry/ArcGeometry.h"
#include "geometry/ClampedInt.h"
#include "geometry/Geometry3D.h"
#include "geometry/Matrix4.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"

#include <cmath>

namespace {

// Clears rounding noise and negative zero from results; NaN passes through unchanged.
double SnapZero(double v)
{
    return std::fabs(v) <= kEps ? 0.0 : v;
}

POINT2D CentreOf(const ARC_RECORD& arc)
{
    return {arc.cx, arc.cy};
}

// Box with the segment's start as minimum and end as maximum corner (IsPointInOrderedBox).
SEGMENT2D BoxAsSegment(const BOX2D& box)
{
    SEGMENT2D s;
    s.Set(box.xmin, box.ymin, box.xmax, box.ymax);
    return s;
}

}  // namespace

// Cramer's rule on a*x + b*y + c = 0. The lines x = 2, held as (1, 0, -2), and y = 3, held as (0,
// 1, -3), give det = 1 and the point (2, 3).
int IntersectLines(const LINE2D& l1, const LINE2D& l2, POINT2D& point)
{
    if (std::fabs(l1.a - l2.a) <= kEps && std::fabs(l1.b - l2.b) <= kEps && std::fabs(l1.c - l2.c) <= kEps)
        return 0;
    const double det = l1.a * l2.b - l1.b * l2.a;
    // Also catches one line written with scaled coefficients, which the comparison above lets
    // through.
    if (std::fabs(det) <= kEps)
        return 0;
    point.Set((l2.c * l1.b - l2.b * l1.c) / det, (l1.c * l2.a - l2.c * l1.a) / det);
    return 1;
}

int IntersectLineSegment(const LINE2D& line, const SEGMENT2D& segment, POINT2D& point)
{
    LINE2D through;
    if (through.FromPoints(segment.start, segment.end) != GEO_OK) {
        // A point: it counts only when it lies exactly on the line.
        if (line.a * segment.start.x + line.b * segment.start.y == -line.c) {
            point = segment.start;
            return 1;
        }
        return 0;
    }
    // The segment's line is crossed first and the box decides afterwards; the local variable keeps
    // point unchanged when the crossing falls outside.
    POINT2D crossing;
    if (IntersectLines(line, through, crossing) && IsPointInSegmentBox(segment, crossing)) {
        point = crossing;
        return 1;
    }
    return 0;
}

int IntersectParamLines(const PARAMLINE2D& l1, const PARAMLINE2D& l2, POINT2D& point)
{
    const double cross = l2.dx * l1.dy - l2.dy * l1.dx;
    if (std::fabs(cross) <= kEps)
        return 0;
    // t counts multiples of l1's direction, which need not have unit length; neither line is
    // limited.
    const double t = ((l2.y - l1.y) * l2.dx - (l2.x - l1.x) * l2.dy) / cross;
    point.Set(SnapZero(l1.x + t * l1.dx), SnapZero(l1.y + t * l1.dy));
    return 1;
}

// t and u are the fractions along a and b where they meet. For a from (0, 0) to (4, 0) and b from
// (1, -1) to (1, 1), cross = -8, t = 0.25 and u = 0.5, so the point is (1, 0). Parallel segments
// give 0 even when they overlap.
int IntersectSegments(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point)
{
    const double d1x = a.end.x - a.start.x, d1y = a.end.y - a.start.y;
    const double d2x = b.end.x - b.start.x, d2y = b.end.y - b.start.y;
    const double wx = b.start.x - a.start.x, wy = b.start.y - a.start.y;
    const double cross = d1y * d2x - d1x * d2y;
    if (std::fabs(cross) <= kEps)
        return 0;
    const double t = (wy * d2x - wx * d2y) / cross;
    const double u = (wy * d1x - wx * d1y) / cross;
    // The slack is on the fractions, not on distances: at the start it amounts to kEps times the
    // segment's length.
    if (t < -kEps || t > kSegParamHigh || u < -kEps || u > kSegParamHigh)
        return 0;
    point.Set(SnapZero(a.start.x + t * d1x), SnapZero(a.start.y + t * d1y));
    return 1;
}

// Solves as IntersectSegments does but leaves the parameters unlimited, so the point can lie far
// outside both segments.
int IntersectSegmentLines(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point)
{
    const double d1x = a.end.x - a.start.x, d1y = a.end.y - a.start.y;
    const double d2x = b.end.x - b.start.x, d2y = b.end.y - b.start.y;
    const double wx = b.start.x - a.start.x, wy = b.start.y - a.start.y;
    const double cross = d1y * d2x - d1x * d2y;
    // Guards the division only; nearly parallel lines can return a very distant point.
    if (cross == 0.0)
        return 0;
    const double t = (wy * d2x - wx * d2y) / cross;
    point.Set(SnapZero(a.start.x + t * d1x), SnapZero(a.start.y + t * d1y));
    return 1;
}

// A pair that crosses in plan is settled by comparing the 3D points there. Two segments in one
// vertical plane, such as (0, 0, 0)-(4, 0, 4) and (0, 0, 4)-(4, 0, 0), share one line in plan, so
// they are crossed in their own plane, at (2, 0, 2).
int IntersectSegments3D(int mode, const SEGMENT3D& a, const SEGMENT3D& b, POINT3D& point)
{
    const POINT3D& a0 = a.start;
    const POINT3D& a1 = a.end;
    const POINT3D& b0 = b.start;
    const POINT3D& b1 = b.end;
    const double d1x = a1.x - a0.x, d1y = a1.y - a0.y;
    const double d2x = b1.x - b0.x, d2y = b1.y - b0.y;
    const double wx = b0.x - a0.x, wy = b0.y - a0.y;
    const double cross = d1y * d2x - d1x * d2y;
    if (std::fabs(cross) > kEps) {
        // The plan crossing, then both 3D points there must agree.
        const double ta = (wy * d2x - wx * d2y) / cross;
        const double tb = (wy * d1x - wx * d1y) / cross;
        const POINT3D pa{a0.x + ta * (a1.x - a0.x), a0.y + ta * (a1.y - a0.y), a0.z + ta * (a1.z - a0.z)};
        const POINT3D pb{b0.x + tb * (b1.x - b0.x), b0.y + tb * (b1.y - b0.y), b0.z + tb * (b1.z - b0.z)};
        // Skew lines cross in plan at different heights and stop here. point stays as it was,
        // while the failures below set it to the origin.
        if (!PointsEqual3D(pa, pb))
            return 0;
        point = pa;
        return 1;
    }
    // Parallel in plan: intersect in the plane through A and the farther end of B.
    const double dist0 = DistancePointLine3D(0, b0, a, {});
    const double dist1 = DistancePointLine3D(0, b1, a, {});
    // With both ends of B on A's line, the three points meant to span the plane would be collinear
    // and define none.
    if (dist0 <= kEps && dist1 <= kEps) {
        point.Set(0, 0, 0);
        return 0;
    }
    const POINT3D& far = dist1 > dist0 + Tol(dist0) ? b1 : b0;
    CMatrix4 toPlane, fromPlane;
    MakePlaneFrame(a0, a1, far, toPlane, fromPlane);
    POINT3D ta0, ta1, tb0, tb1;
    toPlane.TransformPoint(a0, ta0);
    toPlane.TransformPoint(a1, ta1);
    toPlane.TransformPoint(b0, tb0);
    toPlane.TransformPoint(b1, tb1);
    SEGMENT2D sa, sb;
    sa.Set(ta0.x, ta0.y, ta1.x, ta1.y);
    sb.Set(tb0.x, tb0.y, tb1.x, tb1.y);
    POINT2D crossing;
    // Mode 0 does not limit the parameters: the lines cross wherever they do, whatever the
    // lengths of the segments that stand for them.
    const int found = mode == 0 ? IntersectParamLines({sa.start.x, sa.start.y, sa.end.x - sa.start.x, sa.end.y - sa.start.y},
                                                      {sb.start.x, sb.start.y, sb.end.x - sb.start.x, sb.end.y - sb.start.y},
                                                      crossing)
                                : IntersectSegments(sa, sb, crossing);
    if (!found) {
        point.Set(0, 0, 0);
        return 0;
    }
    fromPlane.TransformPoint({crossing.x, crossing.y, 0.0}, point);
    return 1;
}

// Each line becomes the segment from its origin to origin plus direction; mode 0 keeps that
// arbitrary length from limiting the result.
int IntersectLines3D(const LINE3D& a, const LINE3D& b, POINT3D& point)
{
    SEGMENT3D sa, sb;
    sa.Set(a.x, a.y, a.z, a.x + a.dx, a.y + a.dy, a.z + a.dz);
    sb.Set(b.x, b.y, b.z, b.x + b.dx, b.y + b.dy, b.z + b.dz);
    return IntersectSegments3D(0, sa, sb, point);
}

// Codes: 2 when a's ends are on one side of b's line, 1 on opposite sides; 3 both ends of a on b,
// 4 only its start, 5 only its end; 6 both ends of b on a, 8 only its start, 9 only its end; 7 and
// 10 a's start or end on b's line but off b; 0 otherwise. The first match wins, so identical
// segments give 3, not 6.
int ClassifySegmentPair(const SEGMENT2D& a, const SEGMENT2D& b)
{
    const double dx = b.end.x - b.start.x, dy = b.end.y - b.start.y;
    const double s0 = (a.start.y - b.start.y) * dx - (a.start.x - b.start.x) * dy;
    const double s1 = (a.end.y - b.end.y) * dx - (a.end.x - b.end.x) * dy;
    // For a from (0, 1) to (0, -1) and b from (-1, 0) to (1, 0) the values are 2 and -2, so p = -4
    // and the answer is 1. Only b's line is crossed for certain: the crossing may lie beyond b's
    // ends.
    const double p = s0 * s1;
    if (p > kEps)
        return 2;
    if (p < -kEps)
        return 1;
    if (PointOnSegment(b, a.start))
        return PointOnSegment(b, a.end) ? 3 : 4;
    if (PointOnSegment(b, a.end))
        return 5;
    if (PointOnSegment(a, b.start))
        return PointOnSegment(a, b.end) ? 6 : 8;
    if (PointOnSegment(a, b.end))
        return 9;
    LINE2D line;
    POINT2D crossing;
    // An end of a on b's line shows up as the crossing of that line with a. Collinear segments
    // that do not touch have no such crossing and give 0.
    if (line.FromPoints(b.start, b.end) != GEO_OK || !IntersectLineSegment(line, a, crossing))
        return 0;
    if (PointsEqual2D(crossing, a.start))
        return 7;
    if (PointsEqual2D(crossing, a.end))
        return 10;
    return 0;
}

// k is the fraction of the way from c1 to c2 at which the common chord crosses the line of
// centres, and h scales the half chord. Centres (0, 0) and (6, 0) with radius 5 give s = 36, d =
// 2304, k = 0.5, h = 2/3 and the points (3, -4) and (3, 4). Concentric circles give 0, even equal
// ones.
int IntersectCircles(const ARC_RECORD& c1, const ARC_RECORD& c2, POINT2D& p, POINT2D& q, int& count)
{
    count = 0;
    const double dx = c1.cx - c2.cx, dy = c1.cy - c2.cy;
    const double s = dx * dx + dy * dy;
    if (s <= kEps)
        return 0;
    // These are squared radii. d turns negative when the circles lie apart or one is inside the
    // other, and is zero when they touch.
    const double r1 = c1.radius * c1.radius, r2 = c2.radius * c2.radius;
    const double d = 2.0 * (r1 + r2) * s - s * s - (r2 - r1) * (r2 - r1);
    if (d < -kEps)
        return 0;
    const double k = 0.5 - (r2 - r1) * 0.5 / s;
    const double mx = c1.cx > c2.cx + Tol(c2.cx) ? c1.cx - k * std::fabs(dx) : c1.cx + k * std::fabs(dx);
    const double my = c1.cy > c2.cy + Tol(c2.cy) ? c1.cy - k * std::fabs(dy) : c1.cy + k * std::fabs(dy);
    if (std::fabs(d) <= kEps) {
        p.Set(mx, my);
        count = 1;
        return 1;
    }
    const double h = std::sqrt(d) * 0.5 / s;
    p.Set(mx - h * dy, my + h * dx);
    q.Set(mx + h * dy, my - h * dx);
    count = 2;
    return 2;
}

// Returns 1 for one point as well as for two; count tells them apart. p comes before q along the
// line's direction.
int IntersectCircleLine(const ARC_RECORD& circle, const PARAMLINE2D& line, POINT2D& p, POINT2D& q,
                        int& count)
{
    count = 0;
    PARAMLINE2D l = line;
    if (l.NormalizeDirection() != GEO_OK)
        return 0;
    const double ex = circle.cx - l.x, ey = circle.cy - l.y;
    // With a unit direction, m is the centre's signed distance from the line and t0 the foot of
    // the perpendicular. Radius 5 at the origin and the line from (-10, 3) along x give m = -3, d
    // = 16, t0 = 10, h = 4 and the points (-4, 3) and (4, 3).
    const double m = l.dx * ey - l.dy * ex;
    const double d = circle.radius * circle.radius - m * m;
    if (d < -kEps)
        return 0;
    const double t0 = l.dx * ex + l.dy * ey;
    if (std::fabs(d) <= kEps) {
        p.Set(l.x + t0 * l.dx, l.y + t0 * l.dy);
        count = 1;
    } else {
        const double h = std::sqrt(d);
        p.Set(l.x + (t0 - h) * l.dx, l.y + (t0 - h) * l.dy);
        q.Set(l.x + (t0 + h) * l.dx, l.y + (t0 + h) * l.dy);
        count = 2;
    }
    return 1;
}

// A single survivor is handed back in p even when it was the second candidate; q is written only
// when count is 2.
bool IntersectCircleSegment(const ARC_RECORD& circle, const SEGMENT2D& segment, POINT2D& p,
                            POINT2D& q, int& count)
{
    count = 0;
    PARAMLINE2D line;
    if (line.FromPoints(segment.start, segment.end) != GEO_OK)
        return false;
    line.NormalizeDirection();
    POINT2D a, b;
    int found = 0;
    IntersectCircleLine(circle, line, a, b, found);
    if (found == 1) {
        if (IsPointInSegmentBox(segment, a)) {
            p = a;
            count = 1;
        }
    } else if (found == 2) {
        const bool first = IsPointInSegmentBox(segment, a);
        const bool second = IsPointInSegmentBox(segment, b);
        if (first) {
            p = a;
            count = 1;
            if (second) {
                q = b;
                count = 2;
            }
        } else if (second) {
            p = b;
            count = 1;
        }
    }
    return count > 0;
}

// Judges only the direction from the centre; that the point lies at the radius is for the caller
// to ensure. Equal start and end count as the full circle.
bool IsPointOnArcRange(const ARC_RECORD& arc, const POINT2D& point)
{
    auto degrees = [&arc](double v) {
        if (arc.unit == ARC_RADIANS)
            return RadiansToDegrees(v);
        if (arc.unit == ARC_PSEUDO)
            return PseudoAngleToAngle(0, v);
        return v;
    };
    double s = degrees(arc.start), e = degrees(arc.end);
    if (std::fabs(e - s) <= Tol(s))
        return true;
    if (NormalizeArcRange(ARC_DEGREES, s, e))
        return true;
    const double angle = PseudoAngleOfDirection(1, CentreOf(arc), point);
    const double low = s - Tol(s);
    // A range that passes 0 wraps: for 350 to 10, low exceeds e, so 355 passes the first half of
    // the last test, 5 the second and 180 neither.
    if (low <= e)
        return low <= angle && angle <= e + Tol(e);
    return angle >= low || angle <= e + Tol(e);
}

namespace {

// Keeps the candidates that lie on the arc, in candidate order.
void KeepOnArc(const ARC_RECORD& arc, const POINT2D* candidates, int n, POINT2D& p, POINT2D& q,
               int& count)
{
    // n must not exceed 2: a third point on the arc would overwrite q.
    count = 0;
    for (int i = 0; i < n; ++i) {
        if (!IsPointOnArcRange(arc, candidates[i]))
            continue;
        (count == 0 ? p : q) = candidates[i];
        ++count;
    }
}

}  // namespace

bool IntersectArcSegment(const ARC_RECORD& arc, const SEGMENT2D& segment, POINT2D& p, POINT2D& q,
                         int& count)
{
    count = 0;
    POINT2D start, end;
    ArcEndPoints(arc, start, end);
    BOX2D arcBox, segBox;
    ArcBoundingBox(arc, start, end, arcBox);
    segment.GetBox(segBox);
    const SEGMENT2D arcArea = BoxAsSegment(arcBox);
    const SEGMENT2D segArea = BoxAsSegment(segBox);

    // Quick test before the circle is intersected.
    // The segment's ends and the two other corners of its box: all four corners.
    const POINT2D segCorners[4] = {{segBox.xmin, segBox.ymin}, {segBox.xmax, segBox.ymin},
                                   {segBox.xmax, segBox.ymax}, {segBox.xmin, segBox.ymax}};
    const POINT2D arcCorners[4] = {{arcBox.xmin, arcBox.ymin}, {arcBox.xmax, arcBox.ymin},
                                   {arcBox.xmax, arcBox.ymax}, {arcBox.xmin, arcBox.ymax}};
    // Boxes can overlap with no corner of either inside the other, as when a long segment runs
    // across a tall arc box. In that case the segment's line must separate the arc box's lower
    // left and upper right corners, or the pair is dropped.
    bool near = false;
    for (const POINT2D& c : segCorners)
        near = near || IsPointInOrderedBox(arcArea, c);
    for (const POINT2D& c : arcCorners)
        near = near || IsPointInOrderedBox(segArea, c);
    if (!near) {
        LINE2D line;
        if (line.FromPoints(segment.start, segment.end) != GEO_OK)
            return false;
        const double side0 = line.Evaluate(arcCorners[0]);
        const double side1 = line.Evaluate(arcCorners[2]);
        if (!(side0 * side1 < -kEps))
            return false;
    }

    POINT2D candidates[2];
    int found = 0;
    if (!IntersectCircleSegment(arc, segment, candidates[0], candidates[1], found))
        return false;
    // A lone candidate has to lie in both boxes. With two, one in the segment's box is enough,
    // since KeepOnArc judges each by its angle afterwards.
    if (found == 1) {
        if (!IsPointInOrderedBox(segArea, candidates[0]) || !IsPointInOrderedBox(arcArea, candidates[0]))
            return false;
    } else if (!IsPointInOrderedBox(segArea, candidates[0]) && !IsPointInOrderedBox(segArea, candidates[1])) {
        return false;
    }
    KeepOnArc(arc, candidates, found, p, q, count);
    return count > 0;
}

// The line has no ends, so there is no box test before the circle is cut. Returns 1 for one point
// or two, with the number in count.
int IntersectArcParamLine(const ARC_RECORD& arc, const PARAMLINE2D& line, POINT2D& p, POINT2D& q,
                          int& count)
{
    count = 0;
    POINT2D start, end;
    ArcEndPoints(arc, start, end);
    BOX2D arcBox;
    ArcBoundingBox(arc, start, end, arcBox);
    POINT2D candidates[2];
    int found = 0;
    if (!IntersectCircleLine(arc, line, candidates[0], candidates[1], found) || found == 0)
        return 0;
    if (found == 1 && !IsPointInOrderedBox(BoxAsSegment(arcBox), candidates[0]))
        return 0;
    KeepOnArc(arc, candidates, found, p, q, count);
    return count > 0 ? 1 : 0;
}

int IntersectArcLine(const ARC_RECORD& arc, const LINE2D& line, POINT2D& p, POINT2D& q, int& count)
{
    count = 0;
    LINE2D implicit = line;
    PARAMLINE2D parametric;
    if (ConvertLine2D(0, implicit, parametric) != GEO_OK)
        return 0;
    return IntersectArcParamLine(arc, parametric, p, q, count);
}

// The stored start and end go to IsAngleInArc without a look at the arcs' unit, so they must be in
// the unit of LineAngle's result. Arcs of the same circle give 0 even when they overlap.
int IntersectArcs(const ARC_RECORD& a1, const ARC_RECORD& a2, POINT2D& p, POINT2D& q, int& count)
{
    POINT2D candidates[2];
    int found = 0;
    IntersectCircles(a1, a2, candidates[0], candidates[1], found);
    count = 0;
    for (int i = 0; i < found; ++i) {
        const POINT2D& c = candidates[i];
        const double angle1 = LineAngle(a1.cx, a1.cy, c.x, c.y);
        const double angle2 = LineAngle(a2.cx, a2.cy, c.x, c.y);
        if (!IsAngleInArc(a1.start, a1.end, angle1) || !IsAngleInArc(a2.start, a2.end, angle2))
            continue;
        (count == 0 ? p : q) = c;
        ++count;
    }
    return count;
}

// The direction is the cross product of the normals and is not brought to unit length. Planes z =
// 0 and x = 2 give u = (0, 1, 0) and the point (2, 0, 0).
int IntersectPlanes(const PLANE3D& p1, const PLANE3D& p2, LINE3D& line)
{
    const double ux = p1.b * p2.c - p1.c * p2.b;
    const double uy = p1.c * p2.a - p1.a * p2.c;
    const double uz = p1.a * p2.b - p1.b * p2.a;
    const double len2 = ux * ux + uy * uy + uz * uz;
    if (len2 <= kEps)
        return 0;
    // (d2 N1 - d1 N2) x u / |u|^2: the point of the line nearest the origin.
    const double wx = p2.d * p1.a - p1.d * p2.a;
    const double wy = p2.d * p1.b - p1.d * p2.b;
    const double wz = p2.d * p1.c - p1.d * p2.c;
    line.x = (wy * uz - wz * uy) / len2;
    line.y = (wz * ux - wx * uz) / len2;
    line.z = (wx * uy - wy * ux) / len2;
    line.dx = ux;
    line.dy = uy;
    line.dz = uz;
    return 1;
}

// Cramer's rule with -d on the right-hand side: each coordinate has its own column of det replaced
// by h1..h3. det vanishes when two planes are parallel or all three are parallel to one line.
int IntersectThreePlanes(const PLANE3D& p1, const PLANE3D& p2, const PLANE3D& p3, POINT3D& point)
{
    auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double det = det3(p1.a, p1.b, p1.c, p2.a, p2.b, p2.c, p3.a, p3.b, p3.c);
    if (std::fabs(det) <= kEps)
        return 0;
    const double h1 = -p1.d, h2 = -p2.d, h3 = -p3.d;
    point.Set(det3(h1, p1.b, p1.c, h2, p2.b, p2.c, h3, p3.b, p3.c) / det,
              det3(p1.a, h1, p1.c, p2.a, h2, p2.c, p3.a, h3, p3.c) / det,
              det3(p1.a, p1.b, h1, p2.a, p2.b, h2, p3.a, p3.b, h3) / det);
    return 1;
}

// Compares by PointsEqual2D with the points already listed; the earlier one stays. Each such call
// walks the list, so the cost grows with it.
void AppendPointUnique(const POINT2D& point, std::vector<POINT2D>& list, bool unique)
{
    if (unique) {
        for (const POINT2D& p : list) {
            if (PointsEqual2D(p, point))
                return;
        }
    }
    list.push_back(point);
}

// Spaces n points evenly from start to end in the direction of growing angles, both ends included.
// A single point is the centre, as the spacing divides by n - 1.
void MakeArcPoints(int n, POINT2D* points, double cx, double cy, double r, double start, double end)
{
    if (n <= 0)
        return;
    if (n == 1) {
        points[0].Set(cx, cy);
        return;
    }
    // A full turn stays a full turn (2pi is kept, not brought to 0); an angle that is not
    // finite draws from 0.
    auto reduce = [](double a) {
        if (!std::isfinite(a))
            return 0.0;
        if (a > 1e6 * kTwoPi)
            a = std::fmod(a, kTwoPi);
        while (a > kRadTwoPiHigh)
            a -= kTwoPi;
        return a;
    };
    start = reduce(start);
    end = reduce(end);
    // An end before the start is reached through 0: from 3 pi / 2 to pi / 2 the sweep is 2 pi - 3
    // pi / 2 + pi / 2 = pi. Equal angles give a sweep of 0, and the points coincide.
    const double sweep = start <= end + Tol(end) ? end - start : kTwoPi - start + end;
    for (int i = 0; i < n; ++i) {
        double a = start + i * sweep / (n - 1);
        if (a > kRadTwoPiHigh)
            a -= kTwoPi;
        // The axis points come out exact.
        if (std::fabs(a) <= kEps || std::fabs(a - kTwoPi) <= 7.2831853072e-07)
            points[i].Set(cx + r, cy);
        else if (std::fabs(a - kHalfPi) <= 2.5707963268e-07)
            points[i].Set(cx, cy + r);
        else if (std::fabs(a - kPi) <= 4.1415926536e-07)
            points[i].Set(cx - r, cy);
        else if (std::fabs(a - kThreeHalfPi) <= 5.7123889804e-07)
            points[i].Set(cx, cy - r);
        else
            points[i].Set(SnapZero(cx + r * std::cos(a)), SnapZero(cy + r * std::sin(a)));
    }
}

// The first point is not repeated: n = 4 gives 0, 90, 180 and 270 degrees, so a closed outline
// needs the last joined to the first. Unlike in MakeArcPoints, coordinates are not snapped.
void MakeCirclePoints(int n, POINT2D* points, double cx, double cy, double r)
{
    if (n <= 0)
        return;
    const double step = (360.0 / n) * kDegToRad;
    for (int i = 0; i < n; ++i)
        points[i].Set(cx + r * std::cos(i * step), cy + r * std::sin(i * step));
}

// start and end are in degrees. 0 to 90 becomes 270 to 360, which on a y-down surface runs from
// the top of the circle to its right.
void DrawArcPolyline(const std::function<void(int, int, int, int)>& drawLine, double cx, double cy,
                     double r, double start, double end)
{
    if (std::fabs(r) <= kEps)
        return;
    POINT2D points[40];
    // Angles mirrored for the y-down surface: the arc runs from the mirrored end to the
    // mirrored start.
    MakeArcPoints(40, points, cx, cy, r, (360.0 - end) * kDegToRad, (360.0 - start) * kDegToRad);
    // Forty points make 39 strokes; for 0 to 360 the last one ends at the first point and closes
    // the circle.
    for (int i = 0; i < 39; ++i) {
        drawLine(ClampedInt(points[i].x), ClampedInt(points[i].y), ClampedInt(points[i + 1].x),
                 ClampedInt(points[i + 1].y));
    }
}
