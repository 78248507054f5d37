/*
 * Cuts or stretches lines to a corner point and keeps the part on the picked side. Both public
 * functions work on a copy: the pick is projected onto the line, the copy is oriented rightwards,
 * ReachTo extends it if it stops short of the corner, and SideOf chooses the half to keep. ReachTo
 * compares coordinates along that orientation, so orienting must come before it.
 */
#include "editing/LineCorner.h"

#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"

namespace {

// With the line oriented rightwards: the end at the point when it lies beyond p1 or before p0.
void ReachTo(SEGMENT2D& line, const POINT2D& c)
{
    if (PointOnSegment(line, c))
        return;
    const POINT2D p0 = line.start, p1 = line.end;
    // For a line from (0,0) to (4,0) and c at (6,0), 4 < 6 moves the end to (6,0). The y
    // comparison decides only when x agrees within tolerance, as on vertical lines.
    if (p1.x < c.x - Tol(c.x) || (std::fabs(p1.x - c.x) <= Tol(c.x) && p1.y < c.y - Tol(c.y)))
        line.end = c;
    else if (p0.x > c.x + Tol(c.x) || (std::fabs(p0.x - c.x) <= Tol(c.x) && p0.y > c.y + Tol(c.y)))
        line.start = c;
}

// The side of the corner holding the projected pick: (c, p0) or (c, p1); a side without length
// is not taken.
SEGMENT2D SideOf(const SEGMENT2D& line, const POINT2D& pick, const POINT2D& c)
{
    SEGMENT2D towardsStart;
    towardsStart.Set(c.x, c.y, line.start.x, line.start.y);
    bool startSide = PointOnSegment(towardsStart, pick) || PointsEqual2D(c, line.end);
    // When the corner coincides with one end, the other side is taken whatever the pick says.
    if (startSide && PointsEqual2D(c, line.start))
        startSide = false;
    else if (!startSide && PointsEqual2D(c, line.end))
        startSide = true;
    SEGMENT2D side;
    const POINT2D& far = startSide ? line.start : line.end;
    side.Set(c.x, c.y, far.x, far.y);
    return side;
}

bool HasLength(const SEGMENT2D& s)
{
    return !PointsEqual2D(s.start, s.end);
}

}  // namespace

bool FindLineCorner(SEGMENT2D& first, POINT2D pick1, SEGMENT2D& second, POINT2D pick2, POINT2D& corner)
{
    SEGMENT2D a = first, b = second;
    ProjectPointOnLine(pick1, a);
    ProjectPointOnLine(pick2, b);
    OrientSegmentRightward(a);
    OrientSegmentRightward(b);
    const double angleA = LineAngle(a.start.x, a.start.y, a.end.x, a.end.y);
    const double angleB = LineAngle(b.start.x, b.start.y, b.end.x, b.end.y);
    // Orienting both lines first lets parallel lines drawn in opposite directions compare as equal
    // here.
    if (IsNearlyEqual(angleA, angleB, 1e-7))
        return false;
    POINT2D c;
    if (!IntersectSegments(a, b, c)) {
        PARAMLINE2D la, lb;
        la.FromPoints(a.start, a.end);
        lb.FromPoints(b.start, b.end);
        la.NormalizeDirection();
        lb.NormalizeDirection();
        if (!IntersectParamLines(la, lb, c))
            return false;
        ReachTo(a, c);
        ReachTo(b, c);
    }
    const SEGMENT2D sideA = SideOf(a, pick1, c), sideB = SideOf(b, pick2, c);
    if (!HasLength(sideA) || !HasLength(sideB))
        return false;
    first = sideA;
    second = sideB;
    corner = c;
    return true;
}

bool KeepSideOfPoint(SEGMENT2D& line, POINT2D pick, const POINT2D& point)
{
    SEGMENT2D a = line;
    ProjectPointOnLine(pick, a);
    OrientSegmentRightward(a);
    ReachTo(a, point);
    const SEGMENT2D side = SideOf(a, pick, point);
    if (!HasLength(side))
        return false;
    line = side;
    return true;
}
