/*
 * Measures distances from points to lines, segments and arcs, converts between two forms of a
 * line, places and rotates points, and sorts polygons by start vertex, orientation and turning.
 * The functions keep no state between calls; results come back by value or through reference
 * arguments. Larger routines build on smaller ones: an arc distance falls back to the nearer arc
 * end, and polygon normalising first looks up the start vertex. Comparisons allow a margin, either
 * the fixed kEps or one from Tol, so values that nearly touch a limit count as on it.
 */
#include "geometry/PlaneGeometry.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

// The result lies from -kEps up to, but not including, high. Values a hair below zero stay as they
// are instead of jumping up by a whole period.
double NormalizePeriodic(double value, double period, double high)
{
    // Nothing periodic is left of an infinity or NaN: 0, so that no loop runs on it and no
    // NaN goes on into points.
    if (!std::isfinite(value))
        return 0.0;
    // Far-off values would take millions of steps; fmod keeps the result the same for them.
    if (std::fabs(value) > 1e6 * period)
        value = std::fmod(value, period);
    while (value >= high)
        value -= period;
    while (value < -kEps)
        value += period;
    return value;
}

double Distance2D(const POINT2D& p, const POINT2D& q)
{
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

double Distance3D(const POINT3D& p, const POINT3D& q)
{
    const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A segment without length has no line to measure from, so the plain, never negative distance to
// its start is returned.
double SignedDistanceToSegmentLine(const POINT2D& p, const SEGMENT2D& s)
{
    if (std::fabs(s.end.x - s.start.x) <= kEps && std::fabs(s.end.y - s.start.y) <= kEps)
        return Distance2D(p, s.start);
    LINE2D line;
    line.FromPoints(s.start, s.end);
    line.Normalize();
    return line.Evaluate(p);
}

// The direction need not have unit length: (u, v) is the perpendicular offset scaled by s, which
// the last division removes. For the direction (2, 0) through the origin and the point (3, 5), s
// is 4, u is 0 and v is 20, giving 5. A direction without length yields 0.
double DistancePointParamLine(const POINT2D& p, const PARAMLINE2D& l)
{
    const double s = l.dx * l.dx + l.dy * l.dy;
    if (s <= kEps)
        return 0.0;
    const double ex = p.x - l.x, ey = p.y - l.y;
    const double u = ex * l.dy * l.dy - l.dx * l.dy * ey;
    const double v = ey * l.dx * l.dx - l.dx * l.dy * ex;
    return std::sqrt(u * u + v * v) / s;
}

double DistanceToNearerArcEnd(const ARC_RECORD& arc, const POINT2D& p)
{
    POINT2D start, end;
    ArcEndPoints(arc, start, end);
    const double d1 = Distance2D(start, p);
    const double d2 = Distance2D(end, p);
    return d2 - Tol(d2) <= d1 ? d2 : d1;
}

double DistancePointArc(const ARC_RECORD& arc, const POINT2D& p)
{
    // The arc's unit as PseudoAngleOfDirection's mode.
    const int mode = arc.unit == ARC_RADIANS ? 2 : arc.unit == ARC_DEGREES ? 1 : 0;
    const POINT2D centre{arc.cx, arc.cy};
    const double angle = PseudoAngleOfDirection(mode, centre, p);
    double s = arc.start, e = arc.end;
    const bool full = NormalizeArcRange(arc.unit, s, e);
    const double low = s - Tol(s);
    // After normalising, a start above the end means the arc runs through angle zero, so one bound
    // is enough. With 350 to 10 degrees, 355 passes by the start and 5 by the end.
    bool within;
    if (full)
        within = true;
    else if (low <= e)
        within = low <= angle && angle <= e + Tol(e);
    else
        within = angle >= low || angle <= e + Tol(e);
    if (within)
        return std::fabs(Distance2D(centre, p) - arc.radius);
    return DistanceToNearerArcEnd(arc, p);
}

int ConvertLine2D(int mode, LINE2D& implicit, PARAMLINE2D& parametric)
{
    if (mode == 0) {
        const double a = implicit.a, b = implicit.b, c = implicit.c;
        if (std::fabs(a) <= kEps && std::fabs(b) <= kEps)
            return GEO_DEGENERATE_LINE;
        const double s = a * a + b * b;
        // Coefficients that are already normalised skip the division, so rounding does not alter
        // them.
        const double k = std::fabs(s - 1.0) <= kEps ? 1.0 : 1.0 / s;
        const double r = std::sqrt(k);
        // The base point is the foot of the perpendicular from the origin. For 3, 4, -10, k is
        // 0.04 and r is 0.2, giving the point (1.2, 1.6) and the direction (0.8, -0.6).
        parametric.x = -c * k * a;
        parametric.y = -c * k * b;
        parametric.dx = r * b;
        parametric.dy = -r * a;
        return GEO_OK;
    }
    if (mode == 1) {
        implicit.a = -parametric.dy;
        implicit.b = parametric.dx;
        implicit.c = parametric.dy * parametric.x - parametric.dx * parametric.y;
        return GEO_OK;
    }
    return GEO_INVALID_ARGUMENT;
}

// Components within kEps of zero count as positive, so the zero vector falls in quadrant 1, (-1,
// 0) in 2 and (0, -1) in 4.
int QuadrantOfVector(const POINT2D& v)
{
    const bool xLow = v.x < -kEps;
    const bool yLow = v.y < -kEps;
    if (!xLow && !yLow)
        return 1;
    if (xLow && !yLow)
        return 2;
    if (xLow && yLow)
        return 3;
    return 4;
}

int ClassifyAngle(int /*mode*/, const POINT2D& vector, double /*angle*/)
{
    return QuadrantOfVector(vector);
}

void PointOnCircle(int mode, const POINT2D& centre, double r, double angle, POINT2D& point)
{
    const double cx = centre.x, cy = centre.y;
    if (mode == 2) {
        const double p = NormalizePeriodic(angle, 4.0, kPseudoHigh);
        // The fraction t runs through one quadrant, and u and v lie on the circle without any
        // trigonometry. With radius 5 and p = 1.5, u is 3 and v is 4, so the offset is (-4, 3).
        // Values near 1, 2 and 3 are settled first, because t drops from almost 1 to 0 there and
        // the neighbouring quadrant's formula would be a quarter turn off.
        const double t = p - std::trunc(p);
        const double rr = std::fabs(r);
        const double u = rr * (1.0 - t * t) / (1.0 + t * t);
        const double v = rr * 2.0 * t / (1.0 + t * t);
        if (std::fabs(p - 1.0) <= kTol1)
            point.Set(cx, cy + rr);
        else if (std::fabs(p - 2.0) <= kTol2)
            point.Set(cx - rr, cy);
        else if (std::fabs(p - 3.0) <= kTol3)
            point.Set(cx, cy - rr);
        else if (p <= kPseudoBorder1)
            point.Set(cx + u, cy + v);
        else if (p <= kPseudoBorder2)
            point.Set(cx - v, cy + u);
        else if (p <= kPseudoBorder3)
            point.Set(cx - u, cy - v);
        else
            point.Set(cx + v, cy - u);
        return;
    }
    double a = mode == 0 ? angle * kDegToRad : angle;
    a = NormalizePeriodic(a, kTwoPi, kRadTwoPiLow);
    // Reduced to its quadrant, so that the axis points come out exact.
    if (a > kRadThreeHalfPiHigh) {
        const double q = a - kThreeHalfPi;
        point.Set(cx + r * std::sin(q), cy - r * std::cos(q));
    } else if (a > kRadPiHigh) {
        const double q = a - kPi;
        point.Set(cx - r * std::cos(q), cy - r * std::sin(q));
    } else if (a > kRadHalfPiHigh) {
        const double q = a - kHalfPi;
        point.Set(cx - r * std::sin(q), cy + r * std::cos(q));
    } else {
        point.Set(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

POINT2D& RotatePoint2D(const POINT2D& centre, const POINT2D& point, double angle, POINT2D& result)
{
    if (std::fabs(angle) <= kEps) {
        result = point;
        return result;
    }
    const double a = angle * kDegToRad;
    const double c = std::cos(a), s = std::sin(a);
    // Everything is read before the result is written, so result may be the same object as point
    // or centre.
    const double x = point.x - centre.x, y = point.y - centre.y;
    result.Set(x * c - y * s + centre.x, y * c + x * s + centre.y);
    return result;
}

bool PointOnSegment(const SEGMENT2D& s, const POINT2D& p)
{
    const double x0 = s.start.x, y0 = s.start.y, x1 = s.end.x, y1 = s.end.y;
    const double dx = x1 - x0, dy = y1 - y0;
    const bool noDx = std::fabs(dx) <= kEps;
    const bool noDy = std::fabs(dy) <= kEps;
    if (noDx && noDy)
        return std::fabs(x0 - p.x) <= Tol(p.x) && std::fabs(y0 - p.y) <= Tol(p.y);
    if (noDx)
        return IsWithinRange(p.y, y0, y1) && std::fabs(p.x - x0) <= Tol(x0);
    if (noDy)
        return IsWithinRange(p.x, x0, x1) && std::fabs(p.y - y0) <= Tol(y0);
    if (!IsPointInSegmentBox(s, p))
        return false;
    // The ends must be accepted before the next check, which rejects points level with the start
    // in x to keep the slope division from dividing by zero.
    if (PointsEqual2D(p, s.start) || PointsEqual2D(p, s.end))
        return true;
    if (std::fabs(p.x - x0) <= kEps)
        return false;
    const double m1 = dy / dx;
    // Compares slopes, not distances: for (0, 0) to (4, 2) the point (2, 1) gives 0.5 both times.
    const double m2 = (p.y - y0) / (p.x - x0);
    return std::fabs(m1 - m2) <= Tol(m2);
}

// Picks the lowest vertex, and the leftmost among equally low ones; of coinciding candidates the
// last wins.
int PolygonStartIndex(const POINT2D* points, int n)
{
    double minX = kHuge, minY = kHuge;
    int first = 0;
    for (int i = 0; i < n; ++i) {
        const double x = points[i].x, y = points[i].y;
        if (y < minY - Tol(minY) || (std::fabs(y - minY) <= Tol(minY) && x <= minX + Tol(minX))) {
            first = i;
            minX = x;
            minY = y;
        }
    }
    return first;
}

// Mode 0 only rotates the start vertex to the front, mode 1 also makes the order clockwise and
// mode 2 counter-clockwise. The result is 1 only after a reversal; a mere rotation is not
// reported.
int NormalizePolygon(int mode, POINT2D* points, int n)
{
    if (mode > 2 || n <= 0)
        return 0;
    const int first = PolygonStartIndex(points, n);
    if (first != 0)
        std::rotate(points, points + first, points + n);
    // A single vertex has no orientation (and no second vertex to look at).
    if (mode == 0 || n < 2)
        return 0;

    bool counterClockwise;
    if (n == 3) {
        const POINT2D& a = points[0];
        const POINT2D& b = points[1];
        const POINT2D& c = points[2];
        const double d = a.x * b.y + b.x * c.y + c.x * a.y - b.x * a.y - c.x * b.y - a.x * c.y;
        counterClockwise = d > kEps;
    } else {
        // No vertex lies below the first, so the directions from it span at most half a turn and
        // can be compared directly. In the square (0, 0), (1, 0), (1, 1), (0, 1) the next vertex
        // comes before the last one, hence counter-clockwise.
        const double a = PseudoAngleOfDirection(0, points[0], points[n - 1]);
        const double b = PseudoAngleOfDirection(0, points[0], points[1]);
        counterClockwise = b < a - Tol(a);
    }
    if ((mode == 1 && counterClockwise) || (mode == 2 && !counterClockwise)) {
        // Leaves the first vertex in place, so the start stays valid.
        std::reverse(points + 1, points + n);
        return 1;
    }
    return 0;
}

// Sets kind to 1 for turns both ways, 2 for turns one way only and 0 for no turn at all; it stays
// untouched on an error. A star that crosses itself can also get 2.
int ClassifyPolygonConvexity(const POINT2D* points, int n, int& kind)
{
    if (n < 3)
        return GEO_TOO_FEW_POLYGON_POINTS;
    int left = 0, right = 0;
    for (int i = 0; i < n; ++i) {
        const POINT2D& prev = points[(i + n - 1) % n];
        const POINT2D& cur = points[i];
        const POINT2D& next = points[(i + 1) % n];
        const double ax = cur.x - prev.x, ay = cur.y - prev.y;
        const double bx = next.x - cur.x, by = next.y - cur.y;
        const double turn = ax * by - ay * bx;
        if (turn > kEps)
            ++left;
        else if (turn < -kEps)
            ++right;
    }
    kind = left && right ? 1 : (left || right ? 2 : 0);
    return GEO_OK;
}

// Both ends must lie in the given quadrant. Counter-clockwise, x falls in the upper quadrants and
// rises in the lower ones; an arc whose ends run against that goes round the other three quadrants
// and needs the whole circle's box. On the unit circle, (0.8, 0.6) to (0.6, 0.8) gives the small
// box, the reverse -1 to 1 both ways.
void ArcBoxInOneQuadrant(BOX2D& box, const POINT2D& start, const POINT2D& end, int quadrant,
                         const ARC_RECORD& circle)
{
    const bool roundTheCircle = quadrant == 1 || quadrant == 2 ? start.x <= end.x + Tol(end.x)
                                                               : end.x <= start.x + Tol(start.x);
    if (roundTheCircle) {
        box.Set(circle.cx - circle.radius, circle.cy - circle.radius, circle.cx + circle.radius,
                circle.cy + circle.radius);
    } else {
        box.Set(TolerantMin(start.x, end.x), TolerantMin(start.y, end.y), TolerantMax(start.x, end.x),
                TolerantMax(start.y, end.y));
    }
}
