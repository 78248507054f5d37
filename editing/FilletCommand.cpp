/*
 * Rounds the join of two picked lines, arcs or circles, or brings them to their crossing when the
 * radius is zero. The second pick orders the pair and fixes its kind; ComputeJoin then works out
 * the result in m_work1, m_work2 and m_fillet, leaving the drawing's objects alone. Two lines, two
 * circles and zero radius are settled on that pick. Otherwise several arcs may be possible, and
 * Update previews the one nearest to the cursor until a third pick takes it. Commit alone replaces
 * objects, from the records the last computation left.
 */
#include "editing/FilletCommand.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "editing/FilletChamferDialog.h"
#include "editing/LineCorner.h"
#include "editing/ReplacementStep.h"
#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/StatusBar.h"

#include <cmath>
#include <utility>

namespace {

// Inverting undoes itself: the same shapes drawn a second time bring the pixels back.
constexpr int kInvertScreen = 6;

// Initialising this constant is what registers the two command names; the constructor mentions it
// only so that it counts as used.
const bool registered = RegisterCommandClass<CFilletCommand>(
    "CFilletCommand", {{CFilletCommand::ID_FILLET, "FILLET"}, {CFilletCommand::ID_FILLET_SETTINGS, "FILLET SETTINGS"}});


double Normalized(double angle)
{
    angle = std::fmod(angle, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

}  // namespace

CFilletCommand::CFilletCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
    m_contextToolbarId = TOOLBAR_FILLET;
}

CFilletCommand::~CFilletCommand() = default;

// A radius up to 1e-7 counts as zero: the objects are then joined at their crossing and no arc is
// added.
bool CFilletCommand::HasRadius() const
{
    return m_radius > 1e-7;
}

// The dialog has to run before the radius is read, so that a changed value already applies to this
// run. Its answer is not looked at: after Cancel the command goes on with the stored radius.
void CFilletCommand::Start()
{
    if (GetOptionWord(1) == "SETTINGS") {
        RunFilletChamferDialog(m_window);
        // Enter repeats the plain command, not the dialog.
        m_commandId = ID_FILLET;
        m_window->SetLastRepeatableCommand(ID_FILLET);
    }
    ShowStatusMessageId(IDS_FIRST_OBJECT);
    m_pointCount = 0;
    m_kind = PAIR_NONE;
    m_radius = TheSettings().Record(DRAFTING_DEFAULTS).GetDouble(DraftingField::FilletRadius);
    m_candidates.clear();
    m_candidatesMade = false;
    m_hasFillet = false;
    m_first = m_second = nullptr;
}

void CFilletCommand::FirstPoint()
{
    m_first = m_window->HitTestTypes(&m_cursorPoint, {8, 10, 9});
    if (!m_first)
        return;
    // The pick point is kept because it later decides which part of the object stays.
    m_basePoint = m_cursorPoint;
    m_first->Select();
    ShowStatusMessageId(IDS_SECOND_OBJECT);
    m_pointCount = 1;
}

// Serves the second and the third pick. A result of Done is committed at once, while Choose keeps
// the command open with a band. Picking nothing, or the first object again, leaves the command
// waiting.
void CFilletCommand::NextPoint()
{
    if (m_pointCount == 1) {
        CDrawObject* second = m_window->HitTestTypes(&m_cursorPoint, {8, 10, 9});
        if (!second || second == m_first)
            return;
        second->Select();
        m_second = second;
        m_secondPoint = m_cursorPoint;
        const int32_t t1 = m_first->GetType(), t2 = m_second->GetType();
        // Circle before arc, circle before line, line before arc.
        const auto rank = [](int32_t t) { return t == OBJ_CIRCLE ? 0 : t == OBJ_LINE ? 1 : 2; };
        if (t1 != t2 && rank(t2) < rank(t1)) {
            std::swap(m_first, m_second);
            // Each pick point has to move with its object, or the wrong part would be kept.
            std::swap(m_basePoint, m_secondPoint);
        }
        const int32_t a = m_first->GetType(), b = m_second->GetType();
        if (a == b)
            m_kind = a == OBJ_CIRCLE ? PAIR_CIRCLES : a == OBJ_ARC ? PAIR_ARCS : PAIR_LINES;
        else if (a == OBJ_CIRCLE)
            m_kind = b == OBJ_ARC ? PAIR_CIRCLE_ARC : PAIR_CIRCLE_LINE;
        else
            m_kind = PAIR_LINE_ARC;
        // Candidates depend on the pair and the radius, not on the cursor, so they are made once
        // per pair and reused for each cursor point.
        m_candidates.clear();
        m_candidatesMade = false;
        const RESULT result = ComputeJoin(m_cursorPoint);
        if (result == RESULT::Failed) {
            Cancel();
        } else if (result == RESULT::Done) {
            Commit();
        } else {
            m_pointCount = 2;
            ShowBand();
        }
        return;
    }
    if (m_pointCount == 2) {
        // The band goes first, because ComputeJoin overwrites the records it was drawn from.
        EraseBand();
        if (ComputeJoin(m_cursorPoint) == RESULT::Failed)
            Cancel();
        else
            Commit();
    }
}

void CFilletCommand::Update()
{
    if (m_pointCount != 2)
        return;
    EraseBand();
    if (ComputeJoin(m_cursorPoint) == RESULT::Failed) {
        Cancel();
        return;
    }
    ShowBand();
}

// The objects are still in the drawing, unlike after Commit, so they are only deselected and
// redrawn. Either pointer may be null here, when fewer than two objects were picked.
void CFilletCommand::Cancel()
{
    EraseBand();
    DeselectBoth();
    m_pointCount = 0;
    m_window->Invalidate();
    RegenerateAroundPicked({m_first, m_second});
    m_done = true;
}

void CFilletCommand::DeselectBoth()
{
    for (CDrawObject* object : {m_first, m_second})
        if (object)
            object->Deselect(true);
}

void CFilletCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    const int previous = device->SetROP2(kInvertScreen);
    const CDrawObject* objects[2] = {m_first, m_second};
    const WORK_RECORD* works[2] = {&m_work1, &m_work2};
    // A circle keeps its shape under a fillet, so no band is drawn for it.
    for (int i = 0; i < 2; ++i) {
        if (!objects[i])
            continue;
        const WORK_RECORD& w = *works[i];
        if (objects[i]->GetType() == OBJ_LINE)
            device->DrawSolidLine(w.p0.x, w.p0.y, w.p1.x, w.p1.y);
        else if (objects[i]->GetType() == OBJ_ARC)
            device->DrawSolidArc(w.centre.x, w.centre.y, w.radius, w.start, w.end);
    }
    if (m_hasFillet && HasRadius())
        device->DrawSolidArc(m_fillet.cx, m_fillet.cy, m_fillet.radius, m_fillet.start, m_fillet.end);
    device->SetROP2(previous);
}

// Starts again from the objects themselves, since the joins overwrite the records with fitted
// shapes. Without this, each cursor move would fit the result of the move before. A circle's
// angles stay at their defaults.
void CFilletCommand::LoadWork()
{
    const CDrawObject* objects[2] = {m_first, m_second};
    WORK_RECORD* works[2] = {&m_work1, &m_work2};
    for (int i = 0; i < 2; ++i) {
        WORK_RECORD& w = *works[i];
        w = WORK_RECORD{};
        const CDrawObject* object = objects[i];
        if (!object)
            continue;
        if (object->GetType() == OBJ_LINE) {
            SEGMENT2D s;
            if (object->GetSegment(&s)) {
                w.p0 = s.start;
                w.p1 = s.end;
            }
        } else if (const auto* circle = dynamic_cast<const CCircle*>(object)) {
            w.centre = {circle->X(0), circle->Y(0)};
            w.radius = circle->GetRadius();
        } else if (const auto* arc = dynamic_cast<const CArc*>(object)) {
            w.centre = arc->GetCentre();
            w.radius = arc->GetRadius();
            w.start = Normalized(arc->GetStartAngle());
            w.end = Normalized(arc->GetEndAngle());
        }
    }
}

CFilletCommand::RESULT CFilletCommand::ComputeJoin(const POINT2D& point)
{
    // Cleared first, so that a failed join or one at a crossing leaves no earlier arc for the band
    // or Commit.
    m_hasFillet = false;
    switch (m_kind) {
    case PAIR_CIRCLES:
        return JoinCircles(point);
    case PAIR_ARCS:
    case PAIR_CIRCLE_ARC:
        return JoinArcs(point);
    case PAIR_LINES:
        return JoinLines();
    case PAIR_CIRCLE_LINE:
        return JoinLineCircle(point);
    case PAIR_LINE_ARC:
        return JoinLineArc(point);
    default:
        return RESULT::Failed;
    }
}

CFilletCommand::RESULT CFilletCommand::JoinLines()
{
    LoadWork();
    SEGMENT2D a, b;
    a.Set(m_work1.p0.x, m_work1.p0.y, m_work1.p1.x, m_work1.p1.y);
    b.Set(m_work2.p0.x, m_work2.p0.y, m_work2.p1.x, m_work2.p1.y);
    POINT2D corner;
    // The code below takes both segments to run outwards from the corner: it keeps their ends and,
    // with a radius, puts the touch points in place of their starts.
    if (!FindLineCorner(a, m_basePoint, b, m_secondPoint, corner))
        return RESULT::Failed;
    if (!HasRadius()) {
        m_work1.p0 = a.start;
        m_work1.p1 = a.end;
        m_work2.p0 = b.start;
        m_work2.p1 = b.end;
        return RESULT::Done;
    }
    // The fillet's centre lies on the bisector of the corner's angle.
    const double a1 = LineAngle(corner.x, corner.y, a.end.x, a.end.y);
    const double a2 = LineAngle(corner.x, corner.y, b.end.x, b.end.y);
    // The counterclockwise turn from a to b. Above 180 the corner opens the other way, so the
    // bisector is measured from b: directions 0 and 90 give half 45 and bisector 45, and so do 90
    // and 0, where d is 270.
    const double d = Normalized(a2 - a1);
    double half, bisector;
    if (d <= 180.0000181) {
        half = d / 2.0;
        bisector = a1 + half;
    } else {
        half = (360.0 - d) / 2.0;
        bisector = a2 + half;
    }
    const double t = std::tan(half * kDegToRad);
    // The lines fold back onto each other; there is no room for an arc, and the division below
    // would fail.
    if (std::fabs(t) <= 1e-12)
        return RESULT::Failed;
    // The touch lies radius / t along the line and the centre at the radius across it, so this is
    // the hypotenuse. Radius 2 in a right angle gives t = 1 and a reach of about 2.83, the centre
    // 2 from both lines.
    const double reach = std::sqrt((m_radius / t) * (m_radius / t) + m_radius * m_radius);
    const POINT2D centre{corner.x + reach * std::cos(bisector * kDegToRad),
                         corner.y + reach * std::sin(bisector * kDegToRad)};
    ARC_RECORD circle;
    FillArcRecord(ARC_DEGREES, &circle, centre.x, centre.y, m_radius, 0.0, 0.0);
    POINT2D t1, t2, other;
    int count1 = 0, count2 = 0;
    IntersectCircleSegment(circle, a, t1, other, count1);
    IntersectCircleSegment(circle, b, t2, other, count2);
    // A line too short to hold its touch point gives no crossing: in a right angle, radius 2 needs
    // 2 units of line from the corner.
    if (count1 != 1 || count2 != 1) {
        ShowStatusMessageId(IDS_NO_FILLET);
        return RESULT::Failed;
    }
    m_work1.p0 = t1;
    m_work1.p1 = a.end;
    m_work2.p0 = t2;
    m_work2.p1 = b.end;
    const double angle1 = LineAngle(centre.x, centre.y, t1.x, t1.y);
    const double angle2 = LineAngle(centre.x, centre.y, t2.x, t2.y);
    const double sweep = Normalized(angle2 - angle1);
    m_fillet = CANDIDATE{centre.x, centre.y, m_radius, 1, angle1, angle2};
    // The fillet is the shorter arc. For lines along +x and +y with radius 2 the touches are seen
    // at 270 and 180; the sweep from the first is 270, so the ends swap to run from 180 to 270.
    if (sweep > 180.0000181)
        std::swap(m_fillet.start, m_fillet.end);
    m_hasFillet = true;
    return RESULT::Done;
}

CFilletCommand::RESULT CFilletCommand::JoinCircles(const POINT2D& point)
{
    // Circles are not trimmed, so a zero radius would change nothing.
    if (!HasRadius()) {
        ShowStatusMessageId(IDS_NO_ZERO_FILLET);
        return RESULT::Failed;
    }
    LoadWork();
    if (!m_candidatesMade) {
        AddCircleCandidates(m_work1, m_work2, m_radius, m_candidates);
        m_candidatesMade = true;
    }
    if (m_candidates.empty() || ChooseCandidate(point) == kNoCandidate)
        return RESULT::Failed;
    // Done rather than Choose: the second pick itself selects the arc, with no preview.
    return RESULT::Done;
}

// Also serves a circle with an arc. The circle is then the first record, and only the arc gets
// fitted.
CFilletCommand::RESULT CFilletCommand::JoinArcs(const POINT2D& point)
{
    LoadWork();
    if (!HasRadius())
        return JoinAtCrossing();
    if (!m_candidatesMade) {
        AddCircleCandidates(m_work1, m_work2, m_radius, m_candidates);
        m_candidatesMade = true;
    }
    if (m_candidates.empty()) {
        ShowStatusMessageId(IDS_NO_FILLET);
        return RESULT::Failed;
    }
    return ChooseCandidate(point) == kNoCandidate ? RESULT::Failed : RESULT::Choose;
}

CFilletCommand::RESULT CFilletCommand::JoinLineCircle(const POINT2D& point)
{
    LoadWork();
    if (!HasRadius())
        return JoinAtCrossing();
    if (!m_candidatesMade) {
        AddLineCandidates(m_work1, m_work2, m_radius, m_candidates);
        m_candidatesMade = true;
    }
    if (m_candidates.empty()) {
        ShowStatusMessageId(IDS_NO_FILLET);
        return RESULT::Failed;
    }
    return ChooseCandidate(point) == kNoCandidate ? RESULT::Failed : RESULT::Choose;
}

CFilletCommand::RESULT CFilletCommand::JoinLineArc(const POINT2D& point)
{
    LoadWork();
    if (!HasRadius())
        return JoinAtCrossing();
    if (!m_candidatesMade) {
        // The arc is the second object here, but the circular one has to be passed first:
        // ChooseCandidate expects even candidates to start on it.
        AddLineCandidates(m_work2, m_work1, m_radius, m_candidates);
        m_candidatesMade = true;
    }
    if (m_candidates.empty())
        return RESULT::Failed;
    return ChooseCandidate(point) == kNoCandidate ? RESULT::Failed : RESULT::Choose;
}

CFilletCommand::RESULT CFilletCommand::JoinAtCrossing()
{
    POINT2D pick1 = m_basePoint, pick2 = m_secondPoint;
    m_first->SnapNearest(&pick1, false);
    m_second->SnapNearest(&pick2, false);
    POINT2D p, q;
    int count = 0;
    // Crossings are sought on full circles and the endless line, so one may lie beyond what is
    // drawn; the objects are then extended to it.
    const bool withLine = m_kind == PAIR_CIRCLE_LINE || m_kind == PAIR_LINE_ARC;
    if (withLine) {
        const WORK_RECORD& circular = m_kind == PAIR_CIRCLE_LINE ? m_work1 : m_work2;
        const WORK_RECORD& line = m_kind == PAIR_CIRCLE_LINE ? m_work2 : m_work1;
        ARC_RECORD circle;
        FillArcRecord(ARC_DEGREES, &circle, circular.centre.x, circular.centre.y, circular.radius, 0.0, 0.0);
        PARAMLINE2D carrier;
        if (carrier.FromPoints(line.p0, line.p1) == GEO_OK)
            IntersectCircleLine(circle, carrier, p, q, count);
    } else {
        ARC_RECORD c1, c2;
        FillArcRecord(ARC_DEGREES, &c1, m_work1.centre.x, m_work1.centre.y, m_work1.radius, 0.0, 0.0);
        FillArcRecord(ARC_DEGREES, &c2, m_work2.centre.x, m_work2.centre.y, m_work2.radius, 0.0, 0.0);
        IntersectCircles(c1, c2, p, q, count);
    }
    if (count == 0) {
        if (m_kind != PAIR_LINE_ARC)
            ShowStatusMessageId(IDS_NO_ZERO_FILLET);
        return RESULT::Failed;
    }
    POINT2D crossing = p;
    // With a line, the crossing nearer to the line's pick wins. Otherwise both picks count:
    // distances 3 and 4 give 5, which beats 1 and 6 with about 6.08. A tie keeps p.
    if (count == 2) {
        if (withLine) {
            const POINT2D& linePick = m_kind == PAIR_CIRCLE_LINE ? pick2 : pick1;
            if (Distance2D(q, linePick) < Distance2D(p, linePick))
                crossing = q;
        } else {
            const auto spread = [&](const POINT2D& x) {
                const double d1 = Distance2D(x, pick1), d2 = Distance2D(x, pick2);
                return std::sqrt(d1 * d1 + d2 * d2);
            };
            if (spread(q) < spread(p))
                crossing = q;
        }
    }
    const auto endArc = [&crossing](WORK_RECORD& arc, const POINT2D& pick) {
        SetArcEndToAngle(arc, pick, LineAngle(arc.centre.x, arc.centre.y, crossing.x, crossing.y));
    };
    const auto endLine = [&crossing](WORK_RECORD& line, const POINT2D& pick) {
        SEGMENT2D s;
        s.Set(line.p0.x, line.p0.y, line.p1.x, line.p1.y);
        if (!KeepSideOfPoint(s, pick, crossing))
            return false;
        line.p0 = s.start;
        line.p1 = s.end;
        return true;
    };
    switch (m_kind) {
    case PAIR_ARCS:
        endArc(m_work1, pick1);
        endArc(m_work2, pick2);
        break;
    case PAIR_CIRCLE_ARC:
        endArc(m_work2, pick2);
        break;
    case PAIR_CIRCLE_LINE:
        if (!endLine(m_work2, pick2))
            return RESULT::Failed;
        break;
    case PAIR_LINE_ARC:
        if (!endLine(m_work1, pick1))
            return RESULT::Failed;
        endArc(m_work2, pick2);
        break;
    default:
        return RESULT::Failed;
    }
    return RESULT::Done;
}

void CFilletCommand::Commit()
{
    CReplacementStep step(*m_window, CAPTION_FILLET);
    step.Open();
    // Circles stay in place. The ordering puts a circle first, so the second object is one only
    // when both are.
    const bool replaceFirst = m_kind == PAIR_ARCS || m_kind == PAIR_LINES || m_kind == PAIR_LINE_ARC;
    const bool replaceSecond = m_kind != PAIR_CIRCLES;
    // The fillet arc: the second object's colour; the first object's line type for two objects
    // of a kind, else the arc's or the line's (the second after the ordering).
    const int32_t filletColour = m_second->GetColour();
    // The comparison leans on the order of the enumerators: kinds up to PAIR_LINES count as two
    // objects of a kind. A new kind has to be placed with that in mind.
    const std::string filletLineType =
        CReplacementStep::LineTypeOf(m_kind <= PAIR_LINES ? *m_first : *m_second);
    std::vector<std::unique_ptr<CDrawObject>> removed;
    const auto replace = [&](CDrawObject* object, const WORK_RECORD& w) {
        // Colour, line type and type are read before the object is taken out; its successor
        // inherits the first two.
        const int32_t colour = object->GetColour();
        const std::string lineType = CReplacementStep::LineTypeOf(*object);
        const bool isLine = object->GetType() == OBJ_LINE;
        removed.push_back(step.TakeOut(object));
        if (isLine)
            step.AddLine(colour, lineType, w.p0, w.p1);
        else
            step.AddArc(colour, lineType, w.centre, w.radius, w.start, w.end);
    };
    if (replaceFirst)
        replace(m_first, m_work1);
    if (replaceSecond)
        replace(m_second, m_work2);
    // Until here removed owns the objects taken out; both pass to the step together.
    step.PushDeleted(std::move(removed));
    if (HasRadius() && m_hasFillet)
        step.AddArc(filletColour, filletLineType, {m_fillet.cx, m_fillet.cy}, m_fillet.radius, m_fillet.start,
                    m_fillet.end);
    step.Finish();
    // A circle that stayed in the drawing is still selected from its pick.
    if (!replaceFirst)
        m_first->Deselect(true);
    if (!replaceSecond)
        m_second->Deselect(true);
    // Replaced objects now belong to the step, so the command must not reach them again, for
    // example through Cancel.
    m_first = m_second = nullptr;
    m_pointCount = 0;
    m_window->Invalidate();
    m_done = true;
    step.RegenerateAround();
    RequestViewRefresh();
}
