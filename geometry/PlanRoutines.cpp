/*
 * Small stateless calculations on plan points, lines, segments, strips and boxes, which hand
 * results back by value or write them into the caller's arguments. Directions come from LineAngle
 * in degrees, counter-clockwise from the positive x axis; offsets, strip corners and the foot of a
 * perpendicular are built on it, so a change there reaches them all. Comparisons mostly go through
 * Tol, scaled by one of the compared values, or through kEps, for lengths, parameters and cross
 * products. Several routines edit their argument in place, and those that can fail report it in
 * their return value.
 */
#include "geometry/PlanRoutines.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Direction from the first point to the second. The acute angle from the absolute differences is
// placed in its quadrant by the signs: (0,0) to (-1,1) has base 45 and gives 135, (0,0) to (1,-1)
// gives 315. Two coincident points give 90.
double LineAngle(double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    // A base of 90 avoids dividing by a vanishing dx, and it makes the left and right cases agree:
    // 180 - 90 is 90 upwards, and 360 - 90 and 180 + 90 are both 270 downwards.
    const double base = std::fabs(dx) <= kEps ? 90.0 : std::atan(std::fabs(dy) / std::fabs(dx)) * kRadToDeg;
    const bool right = x0 <= x1 + Tol(x1);
    const bool up = y0 <= y1 + Tol(y1);
    if (right)
        return up ? base : 360.0 - base;
    return up ? 180.0 - base : 180.0 + base;
}

void NormalizeAngle(double& angle)
{
    angle = NormalizePeriodic(angle, 360.0, kDeg360Low);
}

// Strictly between the two, going counter-clockwise from start to end; the ends themselves do not
// count. The angles are copies, so normalizing them leaves the caller's values alone.
bool IsAngleBetween(double start, double end, double angle)
{
    NormalizeAngle(start);
    NormalizeAngle(end);
    // A start not below the end means the range passes through 0: from 350 to 10, the angle 5
    // passes as less than 10, while 180 fails both tests. Equal ends give the full turn without
    // that one direction.
    NormalizeAngle(angle);
    if (start >= end - Tol(end))
        return angle < end - Tol(end) || angle > start + Tol(start);
    return angle - Tol(angle) > start && angle < end - Tol(end);
}

// Like IsAngleBetween, but the ends count, and equal start and end stand for a full circle that
// holds every angle.
bool IsAngleInArc(double start, double end, double angle)
{
    NormalizeAngle(start);
    NormalizeAngle(end);
    NormalizeAngle(angle);
    if (std::fabs(end - start) <= Tol(start) || std::fabs(angle - start) <= Tol(start) ||
        std::fabs(angle - end) <= Tol(end))
        return true;
    if (start >= end - Tol(end))
        return angle < end - Tol(end) || angle > start + Tol(start);
    return start <= angle + Tol(angle) && angle <= end + Tol(end);
}

// Smallest turn between two directions, found by also trying a whole turn either way: for 350 and
// 10 the candidates are 340, 700 and 20. Nothing is normalized, so both angles must come from the
// same turn; 0 and 720 would give 360.
double AngleDifference(double a, double b)
{
    double best = std::fabs(a - b);
    for (double candidate : {std::fabs(a + 360.0 - b), std::fabs(a - b - 360.0)}) {
        if (candidate < best - Tol(best))
            best = candidate;
    }
    return best;
}

void RotateVector(const POINT2D& v, POINT2D& out, double angle)
{
    const double t = angle * kDegToRad;
    RotateVectorSinCos(v, out, std::sin(t), std::cos(t));
}

void RotateVectorSinCos(const POINT2D& v, POINT2D& out, double sine, double cosine)
{
    // Both coordinates are read before out is written, so v and out may be the same point.
    const double x = v.x, y = v.y;
    out.Set(x * cosine - y * sine, y * cosine + x * sine);
}

void RotatePoint2DInPlace(const POINT2D& centre, POINT2D& point, double angle)
{
    POINT2D result;
    RotatePoint2D(centre, point, angle, result);
    point = result;
}

// Rotates about the origin first and moves afterwards. UnrotateMovePoint undoes the steps in the
// opposite order, so the two must change together.
void RotateMovePoint(POINT2D& point, double dx, double dy, double angle)
{
    RotatePoint2DInPlace({0.0, 0.0}, point, angle);
    point.x += dx;
    point.y += dy;
}

void UnrotateMovePoint(POINT2D& point, double dx, double dy, double angle)
{
    point.x -= dx;
    point.y -= dy;
    RotatePoint2DInPlace({0.0, 0.0}, point, -angle);
}

double VectorLength2D(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

double VectorLength3D(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// The absolute value keeps an argument that rounding has pushed just below zero from giving NaN.
double SqrtAbs(double x)
{
    return std::sqrt(std::fabs(x));
}

void NormalizeVector(POINT2D& v)
{
    const double len = VectorLength2D(v.x, v.y);
    // Only an exact zero is left as it is; a vector however short is otherwise scaled to length 1.
    if (len == 0.0)
        return;
    v.x /= len;
    v.y /= len;
}

// Cosine of the angle between the vectors. Both arguments are left normalized, so a caller that
// still needs their lengths must take them first; a zero vector gives 0.
double UnitDot(POINT2D& u, POINT2D& v)
{
    NormalizeVector(u);
    NormalizeVector(v);
    return u.x * v.x + u.y * v.y;
}

// 1 for the same direction, -1 for opposite ones. A segment without length gives 0, just as a
// perpendicular pair does.
double SegmentAngleCos(const SEGMENT2D& a, const SEGMENT2D& b)
{
    POINT2D u{a.end.x - a.start.x, a.end.y - a.start.y};
    POINT2D v{b.end.x - b.start.x, b.end.y - b.start.y};
    return UnitDot(u, v);
}

// Reads and writes only places 2 to 4 of the records; out[0] and out[1] keep what they held. The
// components are read first, so out may be the record itself.
void UnitNormalOf(const double record[5], double out[5])
{
    const double x = record[2], y = record[3], z = record[4];
    const double s = x * x + y * y + z * z;
    // The squared length is compared, so the shortest normal accepted has a length of about the
    // square root of kEps.
    if (s <= kEps) {
        out[2] = out[3] = out[4] = 0.0;
        return;
    }
    const double len = std::sqrt(s);
    out[2] = x / len;
    out[3] = y / len;
    out[4] = z / len;
}

// The polar angle is measured from the positive z axis: 0 gives (0, 0, radius), and 90 with
// azimuth 0 gives (radius, 0, 0).
void SphericalToCartesianDeg(double radius, double azimuth, double polar, POINT3D& out)
{
    const double az = azimuth * kDegToRad, pol = polar * kDegToRad;
    out.Set(radius * std::cos(az) * std::sin(pol), radius * std::sin(az) * std::sin(pol),
            radius * std::cos(pol));
}

// A plane and the same plane with all four coefficients negated count as equal. Other multiples
// are not reduced, so both planes must be scaled alike beforehand.
bool PlanesEqual(const PLANE3D& p, const PLANE3D& q)
{
    auto same = [](double a, double b) { return std::fabs(a - b) <= Tol(b); };
    if (same(p.a, q.a) && same(p.b, q.b) && same(p.c, q.c) && same(p.d, q.d))
        return true;
    return same(p.a, -q.a) && same(p.b, -q.b) && same(p.c, -q.c) && same(p.d, -q.d);
}

bool ArePointsCoplanar(const POINT3D* points, int n)
{
    if (n < 3)
        return false;
    PLANE3D plane;
    int k = 2;
    // Points 0 and 1 stay fixed while the third is sought, which skips points in line with them.
    // When none gives a plane the answer is false, so points all on one line are not reported as
    // coplanar.
    while (k < n && plane.FromPoints(points[0], points[1], points[k]) != GEO_OK)
        ++k;
    if (k == n)
        return false;
    // Measured as distances: the raw normal grows with the square of the drawing's size.
    plane.Normalize();
    for (int i = 0; i < n; ++i) {
        const POINT3D& p = points[i];
        if (std::fabs(plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d) > kEps)
            return false;
    }
    return true;
}

// Compares the two products of the cross product of p1 - p0 and p2 - p0, which are equal when the
// points are in line. This needs no division, so vertical lines and coincident points require no
// special case.
bool ArePointsCollinear(const POINT2D& p0, const POINT2D& p1, const POINT2D& p2)
{
    const double t = (p1.y - p0.y) * (p2.x - p0.x);
    return std::fabs((p2.y - p0.y) * (p1.x - p0.x) - t) <= Tol(t);
}

namespace {

// Perpendicular distance from the segment's line (0 for a segment without length).
double DistanceFromLine(const POINT2D& point, const SEGMENT2D& segment)
{
    LINE2D line;
    if (line.FromPoints(segment.start, segment.end) != GEO_OK)
        return 0.0;
    // The line's coefficients are not normalized here, so the value at the point is divided by the
    // length of (a, b) to become a distance.
    const double len = std::sqrt(line.a * line.a + line.b * line.b);
    return std::fabs(line.Evaluate(point)) / len;
}

// from + s * unit(towards - from).
POINT2D AlongFrom(const POINT2D& from, const POINT2D& towards, double s)
{
    // The two points must be apart, as their distance is the divisor; both callers rule out short
    // segments first. A negative s goes away from towards.
    const double len = Distance2D(from, towards);
    return {from.x + s * (towards.x - from.x) / len, from.y + s * (towards.y - from.y) / len};
}

}  // namespace

// Moves the point to its foot on the segment's infinite line, by Pythagoras. Seen from the farther
// end, the foot lies in the direction of the other end, so no sign has to be found. For
// (0,0)-(10,0) and (12,3), d² is 153 and h is 3, so the foot is 12 from the start, at (12,0).
void ProjectPointOnLine(POINT2D& point, const SEGMENT2D& segment)
{
    // Measured from the farther end (the start on a tie).
    POINT2D from = segment.start, other = segment.end;
    const double dStart = Distance2D(point, segment.start);
    const double dEnd = Distance2D(point, segment.end);
    if (dStart < dEnd - Tol(dEnd))
        std::swap(from, other);
    if (Distance2D(from, other) <= kEps) {
        point = other;
        return;
    }
    const double h = DistanceFromLine(point, segment);
    const double d = Distance2D(from, point);
    // Rounding can make h slightly larger than d when the foot is at the starting end; the
    // absolute value keeps the root real.
    point = AlongFrom(from, other, std::sqrt(std::fabs(d * d - h * h)));
}

POINT2D FootOnCarrier(const SEGMENT2D& segment, const POINT2D& point)
{
    const double dx = segment.end.x - segment.start.x;
    const double dy = segment.end.y - segment.start.y;
    const double length2 = dx * dx + dy * dy;
    if (std::sqrt(length2) <= kEps)
        return segment.start;
    // The parameter is not clamped: below 0 or above 1 the foot lies beyond an end, on the line
    // carrying the segment.
    const double t = ((point.x - segment.start.x) * dx + (point.y - segment.start.y) * dy) / length2;
    return {segment.start.x + t * dx, segment.start.y + t * dy};
}

// Measures from the start whichever end is nearer, so the side on which the foot lies must be
// found from angles. For (0,0)-(10,0) and (3,4), a1 is 180 and a2 about 53; the difference of 127
// means ahead, and the foot is 3 along, at (3,0). For (-3,4) it is about 53, so the foot goes to
// (-3,0).
void FootOfPerpendicular(const SEGMENT2D& segment, POINT2D& point)
{
    const POINT2D& s = segment.start;
    const POINT2D& e = segment.end;
    if (Distance2D(s, e) <= kEps) {
        point = s;
        return;
    }
    const double d = Distance2D(s, point);
    const double h = DistanceFromLine(point, segment);
    const double a1 = LineAngle(e.x, e.y, s.x, s.y);
    const double a2 = LineAngle(s.x, s.y, point.x, point.y);
    double diff;
    // The plain difference misleads only when the directions lie on either side of 0, such as 350
    // and 10, where 340 must become 20. Elsewhere a difference between 180 and 270 still correctly
    // means ahead, so it needs no folding.
    if (a1 > kDeg270High && a2 < 89.9999909)
        diff = a2 + 360.0 - a1;
    else if (a1 < 89.9999909 && a2 > kDeg270High)
        diff = 360.0 - a2 + a1;
    else
        diff = a1 - a2;
    const bool ahead = std::fabs(diff) >= 89.9999909;
    const double dist = std::sqrt(std::fabs(d * d - h * h));
    point = AlongFrom(s, e, ahead ? dist : -dist);
}

// Crosses the line with one drawn through the point along its normal (a, b). The point moves only
// when a crossing is found; the caller must check the result.
int FootOnLine2D(POINT2D& point, const LINE2D& line)
{
    LINE2D normal;
    normal.FromPointDirection({line.a, line.b}, point);
    POINT2D foot;
    const int found = IntersectLines(normal, line, foot);
    if (found)
        point = foot;
    return found;
}

double DistancePointSegment(const POINT2D& point, const SEGMENT2D& segment)
{
    POINT2D foot = point;
    ProjectPointOnLine(foot, segment);
    // The perpendicular distance counts only when the foot falls on the segment. Past an end, or
    // for a segment too short to have a direction, the nearer end decides.
    if (Distance2D(segment.start, segment.end) > kEps && PointOnSegment(segment, foot))
        return DistanceFromLine(point, segment);
    const double dStart = Distance2D(point, segment.start);
    const double dEnd = Distance2D(point, segment.end);
    return dEnd <= dStart + Tol(dStart) ? dEnd : dStart;
}

// Gives 1 at a, 2 at b, 3 before a, 4 beyond b and 5 between them. It looks at distances only and
// does not check that p is on the line. With a at 0 and b at 10, a point at -2 has bp 12, more
// than both ab and ap, hence 3; a point at 12 gives 4.
int ClassifyPointOnSegment(POINT2D a, POINT2D b, POINT2D p)
{
    if (PointsEqual2D(p, a))
        return 1;
    if (PointsEqual2D(p, b))
        return 2;
    const double ab = Distance2D(a, b), ap = Distance2D(a, p), bp = Distance2D(b, p);
    auto exceeds = [](double x, double y) { return x > y + Tol(y); };
    if (exceeds(bp, ab) && exceeds(bp, ap))
        return 3;
    if (!exceeds(ap, ab))
        return 5;
    if (exceeds(ap, bp))
        return 4;
    return 5;
}

// When the ends give no line, the caller's line is left untouched. Once there is one it is stored
// even if Normalize reports a failure, so the result must be checked before using it.
int SegmentLine(const SEGMENT2D& segment, LINE2D& line)
{
    LINE2D l;
    const int made = l.FromPoints(segment.start, segment.end);
    if (made != GEO_OK)
        return made;
    const int result = l.Normalize();
    line = l;
    return result;
}

// A positive distance moves the segment to the left of its direction: (0,0)-(10,0) by 2 becomes
// (0,2)-(10,2).
void OffsetSegment(SEGMENT2D& segment, double distance)
{
    const double t = (LineAngle(segment.start.x, segment.start.y, segment.end.x, segment.end.y) + 90.0) * kDegToRad;
    const double dx = distance * std::cos(t), dy = distance * std::sin(t);
    segment.start.x += dx;
    segment.start.y += dy;
    segment.end.x += dx;
    segment.end.y += dy;
}

bool MoveSegmentThroughPoint(SEGMENT2D& segment, const POINT2D& point)
{
    LINE2D line;
    if (SegmentLine(segment, line) != GEO_OK)
        return false;
    const double e = line.Evaluate(point);
    // Which sign of the line's value matches the left side is not assumed: both offsets are tried
    // on a copy, and the one whose line then passes through the point is kept. If neither does,
    // the segment is unchanged.
    for (double distance : {e, -e}) {
        SEGMENT2D moved = segment;
        OffsetSegment(moved, distance);
        LINE2D through;
        if (SegmentLine(moved, through) == GEO_OK && std::fabs(through.Evaluate(point)) <= kEps) {
            segment = moved;
            return true;
        }
    }
    return false;
}

// Mode 0 shares the length between both ends (a length of 4 adds 2 at each), 1 lengthens at the
// start, 2 at the end; other modes change nothing. A negative length shortens.
void ExtendSegment(POINT2D& start, POINT2D& end, double length, int mode)
{
    // The direction is taken once, before either end moves, so that both ends shift along the same
    // line.
    const double a = PseudoAngleOfDirection(2, start, end);
    const double ux = std::cos(a), uy = std::sin(a);
    switch (mode) {
    case 0:
        start.x -= ux * length / 2;
        start.y -= uy * length / 2;
        end.x += ux * length / 2;
        end.y += uy * length / 2;
        break;
    case 1:
        start.x -= ux * length;
        start.y -= uy * length;
        break;
    case 2:
        end.x += ux * length;
        end.y += uy * length;
        break;
    default:
        break;
    }
}

void OrientSegmentRightward(SEGMENT2D& segment)
{
    const double angle = LineAngle(segment.start.x, segment.start.y, segment.end.x, segment.end.y);
    // An upward vertical segment stays as it is, while a downward one, at 270, is turned round, so
    // verticals end up pointing upwards.
    if (angle > kDeg90High && angle <= kDeg270High)
        std::swap(segment.start, segment.end);
}

bool SegmentsEqual2D(const SEGMENT2D& a, const SEGMENT2D& b)
{
    return (PointsEqual2D(a.start, b.start) && PointsEqual2D(a.end, b.end)) ||
           (PointsEqual2D(a.start, b.end) && PointsEqual2D(a.end, b.start));
}

bool SegmentsEqual3D(const SEGMENT3D& a, const SEGMENT3D& b)
{
    return (PointsEqual3D(a.start, b.start) && PointsEqual3D(a.end, b.end)) ||
           (PointsEqual3D(a.start, b.end) && PointsEqual3D(a.end, b.start));
}

// Segments sharing an end in any pairing give 0 before any crossing is computed, so neighbours in
// a chain do not count as meeting.
int IntersectSegmentsApart(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point)
{
    if (PointsEqual2D(a.start, b.start) || PointsEqual2D(a.start, b.end) ||
        PointsEqual2D(a.end, b.start) || PointsEqual2D(a.end, b.end))
        return 0;
    return IntersectSegments(a, b, point);
}

// flagA says that the crossing is inside a and on b, flagB the reverse. A true cross sets both, a
// T only the flag of the segment that is met along its length, and two ends meeting set neither
// and give false. For (0,0)-(10,0) and (5,0)-(5,5), t is 0.5 and u is 0, so only flagA is set.
bool IntersectSegmentsInterior(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point, bool& flagA,
                               bool& flagB)
{
    flagA = flagB = false;
    const double d1x = a.end.x - a.start.x, d1y = a.end.y - a.start.y;
    const double d2x = b.end.x - b.start.x, d2y = b.end.y - b.start.y;
    const double wx = b.start.x - a.start.x, wy = b.start.y - a.start.y;
    const double cross = d1y * d2x - d1x * d2y;
    // Parallel segments stop here, overlapping ones included. The cross product grows with both
    // lengths, so the limit is not a pure angle.
    if (std::fabs(cross) <= kEps)
        return false;
    const double t = (wy * d2x - wx * d2y) / cross;
    const double u = (wy * d1x - wx * d1y) / cross;
    auto inside = [](double v) { return kEps < v && v < 0.9999998; };
    auto onIt = [](double v) { return -kEps <= v && v <= kSegParamHigh; };
    flagA = inside(t) && onIt(u);
    flagB = inside(u) && onIt(t);
    if (!flagA && !flagB)
        return false;
    point.Set(a.start.x + t * d1x, a.start.y + t * d1y);
    return true;
}

STRIP_AXIS MakeStripAxis(double x0, double y0, double x1, double y1)
{
    STRIP_AXIS axis;
    axis.angle = LineAngle(x0, y0, x1, y1);
    const double t = axis.angle * kDegToRad;
    axis.ux = std::cos(t);
    axis.uy = std::sin(t);
    axis.length = VectorLength2D(x1 - x0, y1 - y0);
    return axis;
}

namespace {

// Corners run from the left at the start to the right at the start, the right at the end and the
// left at the end. Side i, from corner i to the next, thus matches the edge numbers of a two-ended
// member's outline. For an axis (0,0)-(10,0), width 4 and leftPart 1, they are (0,1), (0,-3),
// (10,-3) and (10,1).
void StripCorners(double x[4], double y[4], const STRIP_AXIS& axis, double x0, double y0,
                  double width, double leftPart)
{
    const double ux = axis.ux, uy = axis.uy;
    const double nx = -uy, ny = ux;
    const double len = axis.length;
    const double right = width - leftPart;
    x[0] = x0 + leftPart * nx;
    y[0] = y0 + leftPart * ny;
    x[1] = x0 - right * nx;
    y[1] = y0 - right * ny;
    x[2] = x[1] + len * ux;
    y[2] = y[1] + len * uy;
    x[3] = x[0] + len * ux;
    y[3] = y[0] + len * uy;
}

}  // namespace

void MakeStripCorners(double x[4], double y[4], double x0, double y0, double x1, double y1,
                      double width, double leftPart)
{
    StripCorners(x, y, MakeStripAxis(x0, y0, x1, y1), x0, y0, width, leftPart);
}

void MakeStripCornerPoints(POINT2D corners[4], double x0, double y0, double x1, double y1,
                           double width, double leftPart)
{
    MakeStripCornerPoints(corners, MakeStripAxis(x0, y0, x1, y1), x0, y0, width, leftPart);
}

void MakeStripCornerPoints(POINT2D corners[4], const STRIP_AXIS& axis, double x0, double y0,
                           double width, double leftPart)
{
    double x[4], y[4];
    StripCorners(x, y, axis, x0, y0, width, leftPart);
    for (int i = 0; i < 4; ++i)
        corners[i].Set(x[i], y[i]);
}

bool IsInsideSize(int width, int height, int x, int y)
{
    // The limits are inclusive, so x equal to width is still inside.
    return 0 <= x && x <= width && 0 <= y && y <= height;
}

BOX2D BoxOfPoints(const std::vector<POINT2D>& points)
{
    // Starting inside out lets the first point set all four sides. With no points the box stays
    // inverted, and no point tests as inside it.
    BOX2D box{kHuge, kHuge, -kHuge, -kHuge};
    for (const POINT2D& p : points) {
        box.xmin = std::min(box.xmin, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.xmax = std::max(box.xmax, p.x);
        box.ymax = std::max(box.ymax, p.y);
    }
    return box;
}

bool IsPointInBoxExact(const BOX2D& box, const POINT2D& p)
{
    return box.xmin <= p.x && p.x <= box.xmax && box.ymin <= p.y && p.y <= box.ymax;
}

bool IsPointInBox(const POINT2D& p, const BOX2D& box)
{
    return box.xmin - Tol(box.xmin) <= p.x && box.ymin - Tol(box.ymin) <= p.y &&
           p.x <= box.xmax + Tol(box.xmax) && p.y <= box.ymax + Tol(box.ymax);
}

// True only when all four corners are farther from the line than the distances passed in. The
// array is overwritten even when the answer is false, so it must hold valid distances before the
// first call and carries them to the next.
bool UpdateBoxCornerDistances(const LINE2D& line, double distances[4], const BOX2D& box)
{
    const POINT2D corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax},
                                {box.xmin, box.ymax}};
    bool allGrew = true;
    for (int i = 0; i < 4; ++i) {
        const double d = std::fabs(line.Evaluate(corners[i]));
        if (!(d > distances[i] + Tol(distances[i])))
            allGrew = false;
        distances[i] = d;
    }
    return allGrew;
}

bool LineCrossesBox(const LINE2D& line, double x0, double y0, double x1, double y1)
{
    SEGMENT2D edges[4];
    edges[0].Set(x0, y0, x1, y0);
    edges[1].Set(x1, y1, x1, y0);
    edges[2].Set(x1, y1, x0, y1);
    edges[3].Set(x0, y0, x0, y1);
    POINT2D p;
    for (const SEGMENT2D& edge : edges) {
        if (IntersectLineSegment(line, edge, p))
            return true;
    }
    return false;
}

bool IntersectHorizontalEdge(const SEGMENT2D& edge, const SEGMENT2D& segment, POINT2D& point)
{
    const double y0 = segment.start.y, y1 = segment.end.y;
    if (std::fabs(y0 - y1) <= Tol(y1))
        return false;
    const double ey = edge.start.y;
    const double s = (ey - y0) / (y1 - y0);
    const double x = segment.start.x + s * (segment.end.x - segment.start.x);
    const double e = (x - edge.start.x) / (edge.end.x - edge.start.x);
    // Written as a negated range so that a NaN from an edge without length is rejected too. The
    // edge may run in either direction, since e is measured from its own start.
    if (s < -kEps || s > kSegParamHigh || !(e >= -kEps && e <= kSegParamHigh))
        return false;
    point.Set(x, ey);
    return true;
}

bool IntersectVerticalEdge(const SEGMENT2D& edge, const SEGMENT2D& segment, POINT2D& point)
{
    const double x0 = segment.start.x, x1 = segment.end.x;
    if (std::fabs(x0 - x1) <= Tol(x1))
        return false;
    const double ex = edge.start.x;
    const double s = (ex - x0) / (x1 - x0);
    const double y = segment.start.y + s * (segment.end.y - segment.start.y);
    const double e = (y - edge.start.y) / (edge.end.y - edge.start.y);
    if (s < -kEps || s > kSegParamHigh || !(e >= -kEps && e <= kSegParamHigh))
        return false;
    point.Set(ex, y);
    return true;
}

// Ends inside the box are kept first, then crossings fill the remaining places in the order
// bottom, right, top, left. The result may therefore run the other way: with a box from 0 to 10,
// (-5,5)-(5,5) becomes (5,5)-(0,5). With fewer than two points found, the segment is left
// unchanged.
bool ClipSegmentToBox(const BOX2D& box, SEGMENT2D& segment)
{
    POINT2D found[2];
    int n = 0;
    const bool startIn = IsPointInBoxExact(box, segment.start);
    const bool endIn = IsPointInBoxExact(box, segment.end);
    if (startIn && endIn)
        return true;
    if (startIn)
        found[n++] = segment.start;
    if (endIn)
        found[n++] = segment.end;
    SEGMENT2D bottom, right, top, left;
    bottom.Set(box.xmin, box.ymin, box.xmax, box.ymin);
    right.Set(box.xmax, box.ymin, box.xmax, box.ymax);
    top.Set(box.xmin, box.ymax, box.xmax, box.ymax);
    left.Set(box.xmin, box.ymin, box.xmin, box.ymax);
    POINT2D p;
    if (n < 2 && IntersectHorizontalEdge(bottom, segment, p))
        found[n++] = p;
    if (n < 2 && IntersectVerticalEdge(right, segment, p))
        found[n++] = p;
    if (n < 2 && IntersectHorizontalEdge(top, segment, p))
        found[n++] = p;
    if (n < 2 && IntersectVerticalEdge(left, segment, p))
        found[n++] = p;
    if (n < 2)
        return false;
    segment.start = found[0];
    segment.end = found[1];
    return true;
}

// Only the sides are tested, so a segment lying wholly inside the quad gives false. ArcCrossesQuad
// works the same way.
bool SegmentCrossesQuad(const SEGMENT2D& segment, const SEGMENT2D sides[4])
{
    POINT2D p;
    for (int i = 0; i < 4; ++i) {
        if (IntersectSegments(segment, sides[i], p))
            return true;
    }
    return false;
}

bool ArcCrossesQuad(const ARC_RECORD& arc, const SEGMENT2D sides[4])
{
    POINT2D p, q;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (IntersectArcSegment(arc, sides[i], p, q, count))
            return true;
    }
    return false;
}

void SwapDoubles(double& a, double& b)
{
    std::swap(a, b);
}

void SwapInts(int32_t& a, int32_t& b)
{
    std::swap(a, b);
}

void SwapPoint3D(POINT3D& a, POINT3D& b)
{
    std::swap(a, b);
}

// A NaN candidate fails the comparison and is ignored, here and in KeepMax.
void KeepMin(double& value, double candidate)
{
    if (candidate < value)
        value = candidate;
}

void KeepMax(double& value, double candidate)
{
    if (candidate > value)
        value = candidate;
}

double MaxOfN(const std::vector<double>& values)
{
    // An empty list gives the value that loses to any ordinary one in a further maximum; MinOfN
    // does the same with kHuge.
    if (values.empty())
        return -kHuge;
    // Sorting works on a copy because the caller's list must keep its order.
    std::vector<double> sorted = values;
    ExchangeSort(sorted.data(), static_cast<int>(sorted.size()), [](double v) { return v; });
    return sorted.back();
}

double MinOfN(const std::vector<double>& values)
{
    if (values.empty())
        return kHuge;
    std::vector<double> sorted = values;
    ExchangeSort(sorted.data(), static_cast<int>(sorted.size()), [](double v) { return v; });
    return sorted.front();
}

double MaxOfN(std::initializer_list<double> values)
{
    // Building the vector selects the other overload; passing the list on as it is would call this
    // function again without end.
    return MaxOfN(std::vector<double>(values));
}

double MinOfN(std::initializer_list<double> values)
{
    return MinOfN(std::vector<double>(values));
}
