/*
 * Measures and offsets plan curves for the stair generators. A B-spline is first sampled into a
 * polygon, and the length, point and angle walks run on that polygon, so they agree with each
 * other only when called with the same n. The offset functions move a line, arc or polyline
 * sideways along its left normal and then pull the ends onto the bounding lines; an end without a
 * crossing stays where the offset put it. Angles go in and out in degrees and are turned to
 * radians just for the trigonometry. Nothing is kept between calls.
 */
#include "stair/StairGeometry.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Curves.h"
#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

POINT2D CurvePoint(const BSPLINE& curve, int i, int n)
{
    POINT3D p;
    curve.Evaluate(p, double(i) / double(n));
    return POINT2D{p.x, p.y};
}

double Distance(const POINT2D& a, const POINT2D& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The crossing of the lines through the segment's ends and the line; false when parallel.
bool CrossLine(const POINT2D& a, const POINT2D& b, const LINE2D& line, POINT2D& out)
{
    LINE2D side;
    // A non-zero result means the two ends gave no line; it counts as no crossing, so the callers
    // keep the end they had.
    if (side.FromPoints(a, b) != 0)
        return false;
    return IntersectLines(side, line, out) == 1;
}

// The line as a point and a direction.
PARAMLINE2D ToParamLine(const LINE2D& line)
{
    // The point is the foot of the perpendicular from the origin on ax + by + c = 0, and the
    // direction is (-b, a). For 3x + 4y - 10 = 0, q is 25, the point (1.2, 1.6) and the direction
    // (-4, 3).
    PARAMLINE2D p;
    const double q = line.a * line.a + line.b * line.b;
    if (q > 0.0) {
        p.x = -line.a * line.c / q;
        p.y = -line.b * line.c / q;
    }
    p.dx = -line.b;
    p.dy = line.a;
    return p;
}

} // namespace

std::vector<POINT2D> SampleNurbs(const BSPLINE& curve, int n)
{
    std::vector<POINT2D> points;
    if (n < 1)
        return points;
    points.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        points.push_back(CurvePoint(curve, i, n));
    return points;
}

double PolygonLength(const std::vector<POINT2D>& points)
{
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += Distance(points[i - 1], points[i]);
    return length;
}

// Walks side by side until s falls on one. Along (0,0), (3,0), (3,4) with s = 5 the first side
// uses up 3, the remaining 2 lie on the second, and out becomes (3,2).
void PolygonPointAtLength(const std::vector<POINT2D>& points, POINT2D& out, double s)
{
    // The tolerance grows with s, so rounding in a long sum can't miss a vertex; a hit within it
    // returns the vertex itself.
    const double tolerance = (std::fabs(s) + 1.0) * 1e-7;
    double walked = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        const POINT2D& previous = points[i - 1];
        const POINT2D& p = points[i];
        const double side = Distance(previous, p);
        if (std::fabs(walked + side - s) <= tolerance) {
            out = p;
            return;
        }
        if (walked + side > s + tolerance) {
            const double rest = s - walked;
            const double a = LineAngle(previous.x, previous.y, p.x, p.y) * kDegreesToRadians;
            out.Set(previous.x + rest * std::cos(a), previous.y + rest * std::sin(a));
            return;
        }
        walked += side;
    }
}

double PolygonAngleAtLength(const std::vector<POINT2D>& points, double s)
{
    // Reaching slightly short of s makes a vertex belong to the side that ends there: with the
    // sides 3 and 4 above, s = 3 gives the direction of the first side.
    const double reach = s - (std::fabs(s) + 1.0) * 1e-7;
    double walked = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        walked += Distance(points[i - 1], points[i]);
        if (walked >= reach)
            return LineAngle(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
    return 0.0;
}

double NurbsLength(const BSPLINE& curve, int n)
{
    return PolygonLength(SampleNurbs(curve, n));
}

void NurbsPointAtLength(const BSPLINE& curve, POINT2D& out, double s, int n)
{
    PolygonPointAtLength(SampleNurbs(curve, n), out, s);
}

double NurbsAngleAtLength(const BSPLINE& curve, int n, double s)
{
    return PolygonAngleAtLength(SampleNurbs(curve, n), s);
}

std::vector<double> NonlinearTreadSeries(int k, double sum, double minimum)
{
    if (k < 1)
        return {};
    // One step, or no smallest step to grade from: the series would divide by zero.
    if (k == 1)
        return {minimum};
    std::vector<double> lengths(static_cast<size_t>(k), 0.0);
    // r is chosen so that the first running total equals the minimum and the last equals the sum.
    // For k = 3, sum 90 and minimum 20, r is 1.75.
    const double r = (sum - minimum) / ((k - 1) * minimum);
    double previous = 0.0;
    for (int i = 0; i < k; ++i) {
        // Running totals count from the smallest tread. In the example they are 20, 48 and 90,
        // whose differences 20, 28 and 42 are stored from the back as 42, 28, 20.
        const double running = sum / (r * k / (i + 1) - r + 1.0);
        lengths[size_t(k - 1 - i)] = running - previous;
        previous = running;
    }
    return lengths;
}

void OffsetStripSides(const LINE2D& startLine, const LINE2D& endLine, const POINT2D& p1,
                      const POINT2D& p2, double width, SEGMENT2D& left, SEGMENT2D& right)
{
    // Adding 90 degrees points to the left of the way from p1 to p2. From (0,0) to (10,0) with
    // width 4 the left side runs at y = 2 and the right one at y = -2.
    const double a = (LineAngle(p1.x, p1.y, p2.x, p2.y) + 90.0) * kDegreesToRadians;
    const double w = width / 2.0;
    const POINT2D normal{std::cos(a) * w, std::sin(a) * w};
    left.Set(p1.x + normal.x, p1.y + normal.y, p2.x + normal.x, p2.y + normal.y);
    right.Set(p1.x - normal.x, p1.y - normal.y, p2.x - normal.x, p2.y - normal.y);
    for (SEGMENT2D* side : {&left, &right}) {
        POINT2D start, end;
        // Both crossings are taken from the unmoved side, so shifting the start can't influence
        // where the end lands.
        const bool hasStart = CrossLine(side->start, side->end, startLine, start);
        const bool hasEnd = CrossLine(side->start, side->end, endLine, end);
        if (hasStart)
            side->start = start;
        if (hasEnd)
            side->end = end;
    }
}

void OffsetArcSide(const ARC_RECORD& arc, double d, double startAngle, double endAngle,
                   const POINT2D& start, const POINT2D& end, const LINE2D& startLine,
                   const LINE2D& endLine, ARC_RECORD& outArc, POINT2D& outStart, POINT2D& outEnd)
{
    outArc = arc;
    // The radius must be set before onLine runs, because that lambda intersects the grown circle
    // through its reference to outArc.
    outArc.radius = arc.radius + d;
    // Shifts an end point by d to the left of its given direction. It lands on the grown circle
    // when that direction plus 90 degrees points away from the centre.
    const auto moved = [d](const POINT2D& p, double angle) {
        const double a = (angle + 90.0) * kDegreesToRadians;
        return POINT2D{p.x + d * std::cos(a), p.y + d * std::sin(a)};
    };
    const auto onLine = [&outArc](const POINT2D& p, const LINE2D& line) {
        POINT2D q1, q2;
        int count = 0;
        IntersectCircleLine(outArc, ToParamLine(line), q1, q2, count);
        if (count == 0)
            return p;
        if (count == 2 && Distance(q2, p) < Distance(q1, p))
            return q2;
        return q1;
    };
    outStart = onLine(moved(start, startAngle), startLine);
    outEnd = onLine(moved(end, endAngle), endLine);
    const POINT2D centre{arc.cx, arc.cy};
    // The ends have slid along the circle to reach the lines, so the arc's angles are measured
    // again from the centre.
    outArc.start = LineAngle(centre.x, centre.y, outStart.x, outStart.y);
    outArc.end = LineAngle(centre.x, centre.y, outEnd.x, outEnd.y);
}

void OffsetPolylineEnds(const std::vector<POINT2D>& points, double d, const LINE2D& startLine,
                        const LINE2D& endLine, std::vector<POINT2D>& out)
{
    // Clearing comes before the points are read, so out must not be the same vector as points.
    out.clear();
    const size_t n = points.size();
    if (n < 2) {
        out = points;
        return;
    }
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Each point takes the normal of the side that follows it; the last point has none and
        // takes that of the side before it.
        const POINT2D& a = points[i + 1 < n ? i : i - 1];
        const POINT2D& b = points[i + 1 < n ? i + 1 : i];
        const double angle = (LineAngle(a.x, a.y, b.x, b.y) + 90.0) * kDegreesToRadians;
        out[i].Set(points[i].x + d * std::cos(angle), points[i].y + d * std::sin(angle));
    }
    POINT2D p;
    if (CrossLine(out[0], out[1], startLine, p))
        out[0] = p;
    if (CrossLine(out[n - 2], out[n - 1], endLine, p))
        out[n - 1] = p;
}

// Adds the two unit vectors and takes the angle of the sum, which lies between -180 and 180: 190
// and 200 give -165, not 195.
double MeanDirection(double a, double b)
{
    const double r = 0.017453292519943295;
    return std::atan2(std::sin(a * r) + std::sin(b * r), std::cos(a * r) + std::cos(b * r)) / r;
}
