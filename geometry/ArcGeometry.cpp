/*
 * Codes directions as pseudo-angles and builds arc routines on top of them. A direction is sorted
 * by quadrant, given its fraction by HalfAngleTangent and, when an angle is asked for, passed on
 * to PseudoAngleToAngle; the three-point circle uses the radian form to order its points around
 * the centre. Length, end points and range normalising choose their scale by the arc's unit, while
 * the boxes ignore the unit and walk quadrants between two given points. Nothing is kept between
 * calls.
 */
#include "geometry/ArcGeometry.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"

#include <cmath>

double HalfAngleTangent(double t)
{
    // Near 0 the formula divides one vanishing number by another, so its limit is returned
    // directly.
    if (std::fabs(t) < kEps)
        return 0.0;
    // t * t overflows for far-apart points; the equal form t / (sqrt(t*t + 1) + 1) with hypot
    // tends to +-1 there instead of infinity.
    if (std::isinf(t))
        return std::copysign(1.0, t);
    if (std::fabs(t) > 1e150)
        return t / (std::hypot(t, 1.0) + 1.0);
    // For t = 1 this is 0.4142, the tangent of 22.5 degrees.
    return (std::sqrt(t * t + 1.0) - 1.0) / t;
}

double PseudoAngleOfDirection(int mode, const POINT2D& centre, const POINT2D& point)
{
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    if (std::fabs(dx) <= kEps && std::fabs(dy) <= kEps)
        return 0.0;
    double t = 0.0;
    // Each quadrant measures from its own starting axis, so the ratio grows from 0 as the
    // direction turns. The kEps tests give the border value before a division by a nearly zero
    // component. With quadrant 2, the vector (-1, 1) gives 1 + 0.4142 = 1.4142.
    switch (QuadrantOfVector({dx, dy})) {
    case 1: t = dx <= kEps ? 1.0 : HalfAngleTangent(dy / dx); break;
    case 2: t = dy <= kEps ? 2.0 : 1.0 + HalfAngleTangent(-dx / dy); break;
    case 3: t = dx < -kEps ? 2.0 + HalfAngleTangent(dy / dx) : 3.0; break;
    default: t = dy < -kEps ? 3.0 + HalfAngleTangent(-dx / dy) : 0.0; break;
    }
    // Modes and units are numbered differently: mode 1 (degrees) asks for unit 0, mode 2 (radians)
    // for unit 1.
    switch (mode) {
    case 0: return t;
    case 1: return PseudoAngleToAngle(0, t);
    case 2: return PseudoAngleToAngle(1, t);
    default: return 0.0;
    }
}

double PseudoAngleToAngle(int unit, double t)
{
    const bool radians = unit == 1;
    // Snaps a value close to 1, 2 or 3 to the exact axis angle, so that rounding in atan does not
    // tilt a vertical or horizontal direction.
    auto axis = [radians](double v, double& out) {
        if (std::fabs(v - 1.0) <= kTol1) {
            out = radians ? kHalfPi : 90.0;
            return true;
        }
        if (std::fabs(v - 2.0) <= kTol2) {
            out = radians ? kPi : 180.0;
            return true;
        }
        if (std::fabs(v - 3.0) <= kTol3) {
            out = radians ? kThreeHalfPi : 270.0;
            return true;
        }
        return false;
    };
    if (t <= kEps || !std::isfinite(t))
        return 0.0;
    double out = 0.0;
    if (axis(t, out))
        return out;
    // Steps of 4 and fmod by 4 are both exact: far values take fmod, so no loop runs long.
    if (t > 64.0)
        t = std::fmod(t, 4.0);
    while (t >= kPseudoHigh)
        t -= 4.0;
    const double f = t - std::trunc(t);
    // The axes are tested again because wrapping may have landed on one: t = 5 becomes 1 and gives
    // 90 degrees. A whole value that is no axis means direction 0.
    if (std::fabs(f) <= kEps)
        return axis(t, out) ? out : 0.0;
    // Undoes the half-angle tangent: 1.4142 has the fraction 0.4142, so 45 degrees, and the second
    // quadrant adds 90 to make 135.
    const double a = 2.0 * std::atan(f);
    if (radians) {
        if (t < 0.9999998)
            return a;
        if (t < 1.9999997)
            return a + kHalfPi;
        if (t < 2.9999996)
            return a + kPi;
        if (t < kPseudoHigh)
            return a + kThreeHalfPi;
        return a;
    }
    const double d = a * kRadToDeg;
    if (t <= kPseudoBorder1)
        return d;
    if (t < 1.9999997)
        return d + 90.0;
    if (t < 2.9999996)
        return d + 180.0;
    if (t < kPseudoHigh)
        return d + 270.0;
    return d;
}

int CircleThroughThreePoints(const POINT2D& p, const POINT2D& q, const POINT2D& r, ARC_RECORD& out)
{
    const double bx = q.x - p.x, by = q.y - p.y;
    const double cx = r.x - p.x, cy = r.y - p.y;
    // Twice the signed area of the triangle; near 0 the points lie on a line and the divisions
    // below would fail.
    const double d = cy * bx - cx * by;
    if (std::fabs(d) <= kEps)
        return 5;
    const double lb = bx * bx + by * by;
    const double lc = cx * cx + cy * cy;
    // The centre is solved as an offset from p, so the offset's length is also the radius.
    const double ux = (lb * cy - lc * by) / (2.0 * d);
    const double uy = (lc * bx - lb * cx) / (2.0 * d);
    const POINT2D centre{p.x + ux, p.y + uy};
    const double ap = PseudoAngleOfDirection(2, centre, p);
    const double ar = PseudoAngleOfDirection(2, centre, r);
    const double aq = PseudoAngleOfDirection(2, centre, q);
    // The arc must pass q. For p at 0, r at 180 and q at 90 degrees it runs from p to r; with q at
    // 270 it runs from r to p.
    double start = ar, end = ap;
    if (ap <= ar + Tol(ar)) {
        if (ap - Tol(ap) <= aq && aq <= ar + Tol(ar)) {
            start = ap;
            end = ar;
        }
    } else if (aq > ap + Tol(ap) || aq < ar - Tol(ar)) {
        start = ap;
        end = ar;
    }
    out.cx = centre.x;
    out.cy = centre.y;
    out.radius = std::sqrt(ux * ux + uy * uy);
    out.unit = ARC_RADIANS;
    out.start = start;
    out.end = end;
    return 0;
}

double ArcLength(const ARC_RECORD& arc)
{
    if (arc.unit == ARC_PSEUDO)
        return 0.0;
    double s = arc.start, e = arc.end;
    if (arc.unit == ARC_DEGREES) {
        s *= kDegToRad;
        e *= kDegToRad;
    }
    // The tolerance keeps a start a hair above the end from counting as nearly a full turn. From
    // 350 to 10 degrees the second form gives 360 - 350 + 10 = 20.
    const double sweep = s <= e + Tol(e) ? e - s : kTwoPi - s + e;
    return sweep / kTwoPi * (kTwoPi * arc.radius);
}

namespace {

// PointOnCircle's mode for an arc unit.
int CircleModeOfUnit(int32_t unit)
{
    // Units and modes use different numbers, so a unit must not be passed to PointOnCircle
    // unconverted.
    switch (unit) {
    case ARC_DEGREES: return 0;
    case ARC_PSEUDO: return 2;
    default: return 1;
    }
}

}  // namespace

void ArcEndPoints(const ARC_RECORD& arc, POINT2D& start, POINT2D& end)
{
    const POINT2D centre{arc.cx, arc.cy};
    const int mode = CircleModeOfUnit(arc.unit);
    PointOnCircle(mode, centre, arc.radius, arc.start, start);
    PointOnCircle(mode, centre, arc.radius, arc.end, end);
}

void ArcBoxByQuadrants(const ARC_RECORD& circle, const POINT2D& s, const POINT2D& e, BOX2D& out)
{
    const int qs = QuadrantOfVector({s.x - circle.cx, s.y - circle.cy});
    const int qe = QuadrantOfVector({e.x - circle.cx, e.y - circle.cy});
    // With both points in one quadrant the walk below would not run at all, though the arc may be
    // short or go nearly all the way round.
    if (qs == qe) {
        ArcBoxInOneQuadrant(out, s, e, qs, circle);
        return;
    }
    BOX2D box;
    box.Set(TolerantMin(s.x, e.x), TolerantMin(s.y, e.y), TolerantMax(s.x, e.x), TolerantMax(s.y, e.y));
    // Walk the quadrant borders that the counter-clockwise sweep crosses.
    for (int q = qs; q != qe; q = q % 4 + 1) {
        // Leaving a quadrant crosses one extreme of the circle. From quadrant 1 to 3 the walk sets
        // ymax, then xmin.
        switch (q) {
        case 1: box.ymax = circle.cy + circle.radius; break;
        case 2: box.xmin = circle.cx - circle.radius; break;
        case 3: box.ymin = circle.cy - circle.radius; break;
        default: box.xmax = circle.cx + circle.radius; break;
        }
    }
    out = box;
}

void ArcBoundingBox(const ARC_RECORD& circle, const POINT2D& s, const POINT2D& e, BOX2D& box)
{
    BOX2D out;
    ArcBoxByQuadrants(circle, s, e, out);
    box = out;
}

bool NormalizeArcRange(int32_t unit, double& start, double& end)
{
    double period = kTwoPi, high = kRadTwoPiLow;
    if (unit == ARC_DEGREES) {
        period = 360.0;
        high = kDeg360Low;
    } else if (unit == ARC_PSEUDO) {
        period = 4.0;
        high = kPseudoHigh;
    }
    // Must be read before the ends are wrapped: 0 and 360 degrees are the same direction
    // afterwards, and the full turn would be lost.
    const bool full = end - start >= period - Tol(period);
    start = NormalizePeriodic(start, period, high);
    end = NormalizePeriodic(end, period, high);
    return full;
}

void FillArcRecord(int32_t unit, ARC_RECORD* record, double cx, double cy, double radius,
                   double start, double end)
{
    if (!record)
        return;
    record->cx = cx;
    record->cy = cy;
    record->radius = radius;
    record->unit = unit;
    record->start = start;
    record->end = end;
}
