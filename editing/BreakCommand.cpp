/*
 * Takes three clicks: one picks the object, the next two give the break points, and the last runs
 * the break and ends the command. RunBreak opens a replacement step and hands it to the routine
 * for the object's type, which adds the remaining pieces and returns their number. Only when that
 * number is above zero is the original taken out, so a break that leaves no piece, or changes
 * nothing, keeps the object. Angles are handled in degrees.
 */
#include "editing/BreakCommand.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "editing/ReplacementStep.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace {

// Static initialization registers the class under its command id and name, so no start-up code
// here has to call anything.
const bool registered =
    RegisterCommandClass<CBreakCommand>("CBreakCommand", {{CBreakCommand::ID_BREAK, "BREAK"}});

bool Near(double a, double b)
{
    return IsNearlyEqual(a, b, 1e-7);
}

// The direction from the centre; a point at the centre counts as 0.
double BreakAngle(const POINT2D& centre, const POINT2D& p)
{
    if (Near(p.x, centre.x) && Near(p.y, centre.y))
        return 0.0;
    return LineAngle(centre.x, centre.y, p.x, p.y);
}

// Brings an angle into 0 up to 360: fmod keeps the sign, so -30 stays -30 and becomes 330, and 390
// becomes 30.
double Normalized(double angle)
{
    angle = std::fmod(angle, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

}  // namespace

CBreakCommand::CBreakCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
}

void CBreakCommand::Start()
{
    m_cursorId = CURSOR_SELECTION;
    SetCursor();
    ShowStatusMessageId(IDS_PICK_OBJECT);
    m_pointCount = 0;
    m_object = nullptr;
}

void CBreakCommand::FirstPoint()
{
    m_object = m_window->HitTestTypes(&m_cursorPoint, {8, 10, 9});
    if (!m_object)
        return;
    m_object->Select();
    m_cursorId = kPointCursor;
    SetCursor();
    ShowStatusMessageId(IDS_FIRST_POINT);
    m_pointCount = 1;
}

void CBreakCommand::NextPoint()
{
    if (!m_object)
        return;
    // The click that picked the object is not a break point; the count of 1 marks this as the
    // first one, and 2 lets the next click run the break.
    if (m_pointCount == 1) {
        m_basePoint = m_cursorPoint;
        ShowStatusMessageId(IDS_SECOND_POINT);
        m_pointCount = 2;
        return;
    }
    m_secondPoint = m_cursorPoint;
    m_pointCount = 3;
    RunBreak();
}

void CBreakCommand::Cancel()
{
    m_pointCount = 0;
    if (m_object)
        m_object->Deselect(true);
    m_window->Invalidate();
    RegenerateAroundPicked({m_object});
    m_object = nullptr;
    m_done = true;
}

void CBreakCommand::RunBreak()
{
    // The step stands even when nothing was broken: both captions close it.
    CReplacementStep step(*m_window, CAPTION_BREAK);
    step.Open();
    int made = 0;
    switch (m_object->GetType()) {
    case OBJ_LINE:
        made = BreakLine(step);
        break;
    case OBJ_CIRCLE:
        made = BreakCircle(step);
        break;
    case OBJ_ARC:
        made = BreakArc(step);
        break;
    default:
        break;
    }
    m_object->Deselect(true);
    // The pieces were made while m_object was still in place, since the break routines read its
    // geometry; it moves into the step's deleted objects only now. With no pieces it stays in the
    // drawing.
    if (made > 0) {
        std::vector<std::unique_ptr<CDrawObject>> held;
        held.push_back(step.TakeOut(m_object));
        step.PushDeleted(std::move(held));
    }
    step.Finish();
    m_object = nullptr;
    m_pointCount = 0;
    m_window->Invalidate();
    m_done = true;
    step.RegenerateAround();
    RequestViewRefresh();
}

int CBreakCommand::BreakLine(CReplacementStep& step)
{
    SEGMENT2D segment;
    if (!m_object->GetSegment(&segment))
        return 0;
    POINT2D p0 = segment.start, p1 = segment.end;
    const bool vertical = Near(p0.x, p1.x);
    // Orders the ends along x, or along y for a vertical line, so the break points can be compared
    // by one coordinate whichever way the line was drawn.
    if (vertical ? p1.y < p0.y : p1.x < p0.x)
        std::swap(p0, p1);
    auto along = [vertical](const POINT2D& p) { return vertical ? p.y : p.x; };
    // Drops a pick onto the line and pulls it back to the nearer end if it lies beyond. On a line
    // from x = 0 to 10, a pick at -4 becomes 0.
    auto clamp = [&](POINT2D b) {
        ProjectPointOnLine(b, segment);
        if (along(b) < along(p0) - Tol(along(p0)))
            return p0;
        if (along(b) > along(p1) + Tol(along(p1)))
            return p1;
        return b;
    };
    POINT2D b1 = clamp(m_basePoint), b2 = clamp(m_secondPoint);
    if (along(b2) < along(b1))
        std::swap(b1, b2);
    // Both picks at one place split the line there, except at an end, where a piece would have no
    // length. Two picks beyond the same end also meet here and change nothing.
    if (PointsEqual2D(b1, b2)) {
        if (PointsEqual2D(b1, p0) || PointsEqual2D(b1, p1))
            return 0;
        step.AddLineLike(*m_object, p0, b1);
        step.AddLineLike(*m_object, b1, p1);
        return 2;
    }
    int made = 0;
    // Picks at 7 and 3 on a line from 0 to 10 leave 0 to 3 and 10 to 7. A break point on an end
    // yields no piece on that side.
    if (!PointsEqual2D(b1, p0)) {
        step.AddLineLike(*m_object, p0, b1);
        ++made;
    }
    if (!PointsEqual2D(b2, p1)) {
        step.AddLineLike(*m_object, p1, b2);
        ++made;
    }
    return made;
}

int CBreakCommand::BreakCircle(CReplacementStep& step)
{
    auto* circle = static_cast<CCircle*>(m_object);
    const POINT2D centre{circle->X(0), circle->Y(0)};
    const double b1 = BreakAngle(centre, m_basePoint), b2 = BreakAngle(centre, m_secondPoint);
    // A closed circle has no ends, so a single point cannot split it.
    if (Near(b1, b2)) {
        ShowStatusMessageId(IDS_CIRCLE_ONE_POINT);
        return 0;
    }
    // The part counter-clockwise from the first point to the second goes.
    return step.AddArcLike(*m_object, centre, circle->GetRadius(), b2, b1) ? 1 : 0;
}

int CBreakCommand::BreakArc(CReplacementStep& step)
{
    auto* arc = static_cast<CArc*>(m_object);
    const POINT2D centre = arc->GetCentre();
    const double radius = arc->GetRadius();
    const double a0 = Normalized(arc->GetStartAngle()), a1 = Normalized(arc->GetEndAngle());
    double b1 = BreakAngle(centre, m_basePoint), b2 = BreakAngle(centre, m_secondPoint);
    // The arc does not pass through 0, so plain comparison orders the angles. On an arc from 10 to
    // 100, picks at 120 and 50 are sorted to 50 and 120, and 120 becomes the end 100; the piece
    // from 10 to 50 remains.
    if (a1 > a0 + Tol(a0)) {
        if (b2 < b1)
            std::swap(b1, b2);
        if (b1 <= a0 + Tol(a0) || b1 >= a1 - Tol(a1))
            b1 = a0;
        if (!(b2 > a0 + Tol(a0) && b2 < a1 - Tol(a1)))
            b2 = a1;
    } else {
        // Through 0: a point in the gap goes to the end it belongs to, then both are ordered
        // counter-clockwise from the start.
        if (IsAngleBetween(a1, a0, b1))
            b1 = a0;
        if (IsAngleBetween(a1, a0, b2))
            b2 = a1;
        // Measures counter-clockwise from the start. For an arc from 300 to 60, a pick at 30
        // counts as 90 and one at 330 as 30, so 330 comes first. The tolerance keeps a point just
        // short of the start near 0 instead of near 360.
        auto fromStart = [a0](double b) { return b >= a0 - Tol(a0) ? b - a0 : b + 360.0 - a0; };
        if (fromStart(b2) < fromStart(b1))
            std::swap(b1, b2);
    }
    if (Near(b1, b2)) {
        if (Near(b1, a0) || Near(b1, a1))
            return 0;
        int made = step.AddArcLike(*m_object, centre, radius, a0, b1) ? 1 : 0;
        made += step.AddArcLike(*m_object, centre, radius, b1, a1) ? 1 : 0;
        return made;
    }
    int made = 0;
    if (!Near(b1, a0) && step.AddArcLike(*m_object, centre, radius, a0, b1))
        ++made;
    if (!Near(b2, a1) && step.AddArcLike(*m_object, centre, radius, b2, a1))
        ++made;
    return made;
}
