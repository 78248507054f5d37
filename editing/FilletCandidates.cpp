// CFilletCommand's candidate fillet arcs where an arc or a circle takes part: their generation,
// the choice for a point and the fitting of the lines and arcs to the chosen one.

#include "editing/FilletCommand.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"

#include <cmath>
#include <utility>

namespace {


// fmod keeps the sign of its argument, so a negative remainder gets a full turn: -90 gives 270.
double Normalized(double angle)
{
    angle = std::fmod(angle, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

ARC_RECORD CircleRecord(const POINT2D& centre, double radius)
{
    ARC_RECORD record;
    FillArcRecord(ARC_DEGREES, &record, centre.x, centre.y, radius, 0.0, 0.0);
    return record;
}

POINT2D PointAt(double cx, double cy, double radius, double degrees)
{
    POINT2D p;
    PointOnCircle(0, {cx, cy}, radius, degrees, p);
    return p;
}

// The candidate and the same arc the other way round.
void AddBothWays(const POINT2D& centre, double radius, const POINT2D& from, const POINT2D& to,
                 std::vector<CFilletCommand::CANDIDATE>& list)
{
    // ChooseCandidate relies on this order: the even entry starts on the first object passed, the
    // odd one after it on the second.
    const double a = LineAngle(centre.x, centre.y, from.x, from.y);
    const double b = LineAngle(centre.x, centre.y, to.x, to.y);
    list.push_back({centre.x, centre.y, radius, 1, a, b});
    list.push_back({centre.x, centre.y, radius, 1, b, a});
}

}  // namespace

// The centre of a fillet lies r + R from the centre of a circle it touches from outside, and r - R
// from that of a circle it lies in. With r1 = 5, r2 = 3 and R = 1 the distances tried are 6 and 2,
// 4 and 4, 4 and 2, 6 and 4.
void CFilletCommand::AddCircleCandidates(const WORK_RECORD& c1, const WORK_RECORD& c2, double radius,
                                         std::vector<CANDIDATE>& list)
{
    if (PointsEqual2D(c1.centre, c2.centre))
        return;
    const double r1 = c1.radius, r2 = c2.radius, R = radius;
    const std::pair<double, double> offsets[4] = {{r1 + R, r2 - R}, {r1 - R, r2 + R}, {r1 - R, r2 - R}, {r1 + R, r2 + R}};
    for (const auto& [d1, d2] : offsets) {
        // A fillet at least as large as the circle cannot lie inside it.
        if (d1 <= 1e-7 || d2 <= 1e-7)
            continue;
        POINT2D centres[2];
        int count = 0;
        IntersectCircles(CircleRecord(c1.centre, d1), CircleRecord(c2.centre, d2), centres[0], centres[1], count);
        for (int i = 0; i < count; ++i) {
            // The fillet touches each circle at exactly one point.
            POINT2D t1, t2, unused;
            int n1 = 0, n2 = 0;
            IntersectCircles(CircleRecord(centres[i], R), CircleRecord(c1.centre, r1), t1, unused, n1);
            IntersectCircles(CircleRecord(centres[i], R), CircleRecord(c2.centre, r2), t2, unused, n2);
            if (n1 == 1 && n2 == 1)
                AddBothWays(centres[i], R, t1, t2, list);
        }
    }
}

void CFilletCommand::AddLineCandidates(const WORK_RECORD& circle, const WORK_RECORD& line, double radius,
                                       std::vector<CANDIDATE>& list)
{
    PARAMLINE2D carrier;
    if (carrier.FromPoints(line.p0, line.p1) != GEO_OK || carrier.NormalizeDirection() != GEO_OK)
        return;
    // The parallels at the radius: on the right of the line's direction, then on its left.
    PARAMLINE2D parallels[2] = {carrier, carrier};
    // The shift equals the radius only because the direction was normalized: for direction (1, 0)
    // and radius 2 the right parallel moves by (0, -2).
    parallels[0].x += radius * carrier.dy;
    parallels[0].y -= radius * carrier.dx;
    parallels[1].x -= radius * carrier.dy;
    parallels[1].y += radius * carrier.dx;
    std::vector<double> rings{circle.radius + radius};
    if (circle.radius > radius + Tol(radius))
        rings.push_back(circle.radius - radius);
    for (double ring : rings) {
        for (const PARAMLINE2D& parallel : parallels) {
            POINT2D centres[2];
            int count = 0;
            IntersectCircleLine(CircleRecord(circle.centre, ring), parallel, centres[0], centres[1], count);
            for (int i = 0; i < count; ++i)
                AddLineCandidate(circle, line, centres[i], radius, list);
        }
    }
}

void CFilletCommand::AddLineCandidate(const WORK_RECORD& circle, const WORK_RECORD& line, const POINT2D& centre,
                                      double radius, std::vector<CANDIDATE>& list)
{
    // On the circular object where the line from its centre through the fillet's meets it.
    POINT2D towards{centre.x - circle.centre.x, centre.y - circle.centre.y};
    NormalizeVector(towards);
    // This holds for both rings: with circle radius 5 and fillet radius 1 the centre is 6 or 4
    // away, and the touch is at 5 on the same ray.
    const POINT2D onCircle{circle.centre.x + circle.radius * towards.x, circle.centre.y + circle.radius * towards.y};
    SEGMENT2D segment;
    segment.Set(line.p0.x, line.p0.y, line.p1.x, line.p1.y);
    // The foot may lie beyond the drawn ends; FitLine then lengthens the line to it.
    const POINT2D onLine = FootOnCarrier(segment, centre);
    AddBothWays(centre, radius, onCircle, onLine, list);
}

// Takes the candidate nearest to the point among those the objects can be fitted to. The members
// are written only on success, and the work records then hold fitted shapes, so the caller has to
// reload them before the next call.
int CFilletCommand::ChooseCandidate(const POINT2D& point)
{
    double best = kNoDistance;
    int chosen = kNoCandidate;
    WORK_RECORD fitted1 = m_work1, fitted2 = m_work2;
    for (int i = 0; i < int(m_candidates.size()); ++i) {
        const CANDIDATE& c = m_candidates[size_t(i)];
        const bool side = i % 2 == 0;
        ARC_RECORD arc;
        FillArcRecord(ARC_DEGREES, &arc, c.cx, c.cy, c.radius, c.start, c.end);
        // An arc and its reverse share one circle, so the distance to the drawn part tells them
        // apart. A tie keeps the earlier one.
        const double d = DistancePointArc(arc, point);
        if (!(d < best - Tol(d)))
            continue;
        WORK_RECORD a = m_work1, b = m_work2;
        bool fits = true;
        // The flags say which end of the fillet touches which object. An even candidate starts on
        // the first circular object; for a line and an arc that is the arc. Two circles need no
        // fitting.
        switch (m_kind) {
        case PAIR_ARCS:
            fits = FitArc(a, c, side) && FitArc(b, c, !side);
            break;
        case PAIR_CIRCLE_ARC:
            fits = FitArc(b, c, !side);
            break;
        case PAIR_CIRCLE_LINE:
            fits = FitLine(c, side, b);
            break;
        case PAIR_LINE_ARC:
            fits = FitArc(b, c, side) && FitLine(c, side, a);
            break;
        default:
            break;
        }
        if (!fits)
            continue;
        // Set only after the fit, so a near candidate that fails cannot shut out a farther one
        // that fits.
        best = d;
        chosen = i;
        fitted1 = a;
        fitted2 = b;
    }
    if (chosen == kNoCandidate)
        return kNoCandidate;
    m_work1 = fitted1;
    m_work2 = fitted2;
    m_fillet = m_candidates[size_t(chosen)];
    m_side = chosen % 2 == 0;
    m_hasFillet = true;
    return chosen;
}

// Moves one end of the arc to the touch point and keeps the other. Seen from the arc's centre the
// touch is at t when the fillet lies inside the circle, else at t + 180. If the fillet starts at t
// = 30, an inner one makes the arc end at 30, an outer one makes it start at 210.
bool CFilletCommand::FitArc(WORK_RECORD& arc, const CANDIDATE& fillet, bool side)
{
    const double t = side ? fillet.start : fillet.end;
    const POINT2D touch = PointAt(fillet.cx, fillet.cy, fillet.radius, t);
    const double direction = LineAngle(arc.centre.x, arc.centre.y, touch.x, touch.y);
    WORK_RECORD fitted = arc;
    if (AngleDifference(direction, t) <= Tol(t)) {
        // The fillet lies inside the arc's circle.
        if (side)
            fitted.end = fillet.start;
        else
            fitted.start = fillet.end;
    } else if (side) {
        fitted.start = Normalized(t + 180.0);
    } else {
        fitted.end = Normalized(t + 180.0);
    }
    if (IsNearlyEqual(fitted.start, fitted.end, 1e-7))
        return false;
    arc = fitted;
    return true;
}

// Accepts only a part of the line that continues the fillet's own run. Seen from the fillet's
// centre, that part lies in the quarter turn after its end or before its start: for an end at 270
// the quarter is 270 to 360, so the line must run towards positive x.
bool CFilletCommand::FitLine(const CANDIDATE& fillet, bool side, WORK_RECORD& line)
{
    const double t = side ? fillet.end : fillet.start;
    const POINT2D touch = PointAt(fillet.cx, fillet.cy, fillet.radius, t);
    const double q0 = side ? t : Normalized(t - 90.0);
    const double q1 = side ? Normalized(t + 90.0) : t;
    POINT2D points[3] = {line.p0, line.p1, touch};
    SortPointsAlongLine(points, 3);
    const auto passes = [&](const POINT2D& a, const POINT2D& b) {
        return !PointsEqual2D(a, b) && IsAngleInArc(q0, q1, LineAngle(fillet.cx, fillet.cy, a.x, a.y)) &&
               IsAngleInArc(q0, q1, LineAngle(fillet.cx, fillet.cy, b.x, b.y));
    };
    // Exact comparison works because touch itself was put into the array.
    const bool touchInMiddle = points[1].x == touch.x && points[1].y == touch.y;
    std::pair<POINT2D, POINT2D> tries[2] = {{points[0], points[2]}, {points[0], points[2]}};
    int n = 1;
    if (touchInMiddle) {
        tries[0] = {points[0], touch};
        tries[1] = {touch, points[2]};
        n = 2;
    }
    for (int i = 0; i < n; ++i) {
        if (passes(tries[i].first, tries[i].second)) {
            line.p0 = tries[i].first;
            line.p1 = tries[i].second;
            return true;
        }
    }
    return false;
}

// The picked part stays: on an arc from 0 to 90 with a crossing at 60, a pick at 20 leaves 0 to 60
// and a pick at 80 leaves 60 to 90.
void CFilletCommand::SetArcEndToAngle(WORK_RECORD& arc, const POINT2D& pick, double angle)
{
    double p = LineAngle(arc.centre.x, arc.centre.y, pick.x, pick.y);
    if (!IsAngleInArc(arc.start, arc.end, p))
        p = AngleDifference(p, arc.start) <= AngleDifference(p, arc.end) ? arc.start : arc.end;
    // A crossing at one end keeps the arc on the side of the other.
    if (AngleDifference(angle, arc.start) <= Tol(arc.start))
        p = arc.end;
    else if (AngleDifference(angle, arc.end) <= Tol(arc.end))
        p = arc.start;
    if (IsAngleInArc(arc.start, arc.end, angle)) {
        if (IsAngleInArc(arc.start, angle, p))
            arc.end = angle;
        else
            arc.start = angle;
        return;
    }
    // The crossing is off the arc, so the end nearer to the pick is extended to it: arc 0 to 90,
    // pick 20, crossing 300 gives 300 to 90.
    const double before = Normalized(p - arc.start), after = Normalized(arc.end - p);
    if (before <= after + Tol(after))
        arc.start = angle;
    else
        arc.end = angle;
}
