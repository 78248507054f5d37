/*
 * Finds the tangents between two picked elements and turns the chosen one into a line. Each click
 * is resolved to a circle, an arc or a free point; after the second, the candidates are computed
 * in a fixed order and one is shown as a rubber band. The point count drives the stages: 0 before
 * the first element, 1 before the second, 2 while choosing. The band is drawn by inverting the
 * screen, so a second drawing erases it, and m_rubberBandHidden must always tell whether it is
 * visible.
 */
#include "editing/TangentCommand.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "drafting/PrimitiveObjects.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<CTangentCommand>("CTangentCommand", {{CTangentCommand::ID_TANGENT, "TANGENT"}});

constexpr int kInvertScreen = 6;
constexpr double kRadian = 180.0 / 3.14159265358979323846;

using ELEMENT = CTangentCommand::ELEMENT;

bool IsCircular(const ELEMENT& e)
{
    return e.kind == CTangentCommand::KIND_ARC || e.kind == CTangentCommand::KIND_CIRCLE;
}

POINT2D Centre(const ELEMENT& e)
{
    return {e.circle.cx, e.circle.cy};
}

// A touching point of a circle element counts only within an arc's range.
bool Touches(const ELEMENT& e, const POINT2D& point)
{
    if (e.kind != CTangentCommand::KIND_ARC)
        return true;
    double angle = std::atan2(point.y - e.circle.cy, point.x - e.circle.cx) * kRadian;
    double start = e.circle.start, end = e.circle.end;
    // atan2 gives -90 for a point straight below the centre where an arc's range may say 270, so
    // all three angles are brought into one range before they are compared.
    NormalizeAngle(angle);
    NormalizeAngle(start);
    NormalizeAngle(end);
    return IsAngleInArc(start, end, angle);
}

bool SamePoint(const POINT2D& a, const POINT2D& b)
{
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
}

// The tangents from the point to the circle, as touching points.
std::vector<POINT2D> TouchingPointsFrom(const POINT2D& point, const ELEMENT& circle)
{
    const double dx = point.x - circle.circle.cx, dy = point.y - circle.circle.cy;
    const double r = circle.circle.radius;
    const double d2 = dx * dx + dy * dy;
    // A point at the centre has no direction to work from, and d2 is a divisor below.
    if (d2 <= kEps)
        return {};
    const double excess = d2 - r * r;
    // No tangent passes through a point inside the circle.
    if (excess < -kEps)
        return {};
    // A point on the circle is its own single touching point, as the two solutions fall together.
    if (std::fabs(excess) <= kEps)
        return {point};
    // The touching points lie on the chord of contact, r^2 / d along the direction to the
    // point and r sqrt(d^2 - r^2) / d to either side.
    const double along = r * r / d2, across = r * std::sqrt(excess) / d2;
    const POINT2D c = Centre(circle);
    // For radius 3 about (0, 0) and the point (5, 0), d2 is 25 and excess 16, so along is 0.36 and
    // across 0.48. The touching points are (1.8, 2.4) and (1.8, -2.4).
    return {{c.x + along * dx - across * dy, c.y + along * dy + across * dx},
            {c.x + along * dx + across * dy, c.y + along * dy - across * dx}};
}

// The common tangents of two circles in the fixed order (outer, then inner), as pairs of
// touching points on a and b. a comes first by the x, then the y of its centre.
std::vector<SEGMENT2D> CommonTangents(const ARC_RECORD& a, const ARC_RECORD& b)
{
    POINT2D p, q;
    int crossings = 0;
    IntersectCircles(a, b, p, q, crossings);
    const double dx = b.cx - a.cx, dy = b.cy - a.cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    size_t wanted = 0;
    // Circles touching from outside have two outer tangents and one inner, crossing circles only
    // the outer two, separate circles all four. The distance test for the last case rules out a
    // circle inside the other: radii 5 and 1 with centres 3 apart give none.
    if (crossings == 1)
        wanted = 3;
    else if (crossings == 2)
        wanted = 2;
    else if (dx * dx + dy * dy > kEps && d > a.radius && d >= b.radius)
        wanted = 4;
    std::vector<SEGMENT2D> out;
    if (wanted == 0)
        return out;
    const double ux = dx / d, uy = dy / d;
    // A line n.x + c = 0 (|n| = 1) at distance ra from a's centre and sign * rb from b's:
    // n.u = (sign rb - ra) / d, n = (n.u) u +- sqrt(1 - (n.u)^2) v.
    for (const double sign : {1.0, -1.0}) {
        // Sign 1 puts both circles on the same side of the line (outer), -1 on opposite sides
        // (inner). With both radii 1 and centres 4 apart, along is 0 for the outer pair, whose
        // normal is square to the centre line, and -0.5 for the inner pair.
        const double along = (sign * b.radius - a.radius) / d;
        const double discriminant = 1.0 - along * along;
        // Crossing circles drop their inner tangents here, since the radii add up to more than the
        // distance.
        if (discriminant < -kEps)
            continue;
        // Rounding can leave a touching case slightly below zero, which would make the root not a
        // number.
        const double across = std::sqrt(std::max(discriminant, 0.0));
        for (const double side : {1.0, -1.0}) {
            const double nx = along * ux - side * across * uy;
            const double ny = along * uy + side * across * ux;
            SEGMENT2D tangent;
            // The normal points from the line towards a's centre, so the touching point lies one
            // radius against it. For radii 1 at (0, 0) and (4, 0), the first outer tangent runs
            // from (0, -1) to (4, -1).
            tangent.start = {a.cx - a.radius * nx, a.cy - a.radius * ny};
            tangent.end = {b.cx - sign * b.radius * nx, b.cy - sign * b.radius * ny};
            // Where circles touch from outside, the two inner solutions coincide; the limit of 3
            // drops the repeated one.
            if (out.size() < wanted)
                out.push_back(tangent);
        }
    }
    return out;
}

}  // namespace

std::vector<SEGMENT2D> CTangentCommand::Candidates(const ELEMENT& first, const ELEMENT& second)
{
    std::vector<SEGMENT2D> out;
    if (!IsCircular(first) && !IsCircular(second)) {
        out.push_back({first.point, second.point});
        return out;
    }
    if (!IsCircular(first) || !IsCircular(second)) {
        // The clicks may come in either order, but the tangent runs from the point to the circle.
        const ELEMENT& point = IsCircular(first) ? second : first;
        const ELEMENT& circle = IsCircular(first) ? first : second;
        for (const POINT2D& touching : TouchingPointsFrom(point.point, circle))
            if (Touches(circle, touching))
                out.push_back({point.point, touching});
        return out;
    }
    // Sorting by centre makes the order of the candidates independent of which circle was clicked
    // first.
    const bool inOrder = first.circle.cx < second.circle.cx ||
                         (first.circle.cx == second.circle.cx && first.circle.cy <= second.circle.cy);
    const ELEMENT& a = inOrder ? first : second;
    const ELEMENT& b = inOrder ? second : first;
    const bool twoArcs = first.kind == KIND_ARC && second.kind == KIND_ARC;
    for (const SEGMENT2D& tangent : CommonTangents(a.circle, b.circle)) {
        if (!Touches(a, tangent.start) || !Touches(b, tangent.end))
            continue;
        // At a touching point the inner tangent shrinks to nothing: radii 1 at (0, 0) and (2, 0)
        // give (1, 0) for both ends.
        if (twoArcs && SamePoint(tangent.start, tangent.end))
            continue;
        // The ends are swapped back, so that the start lies on the element picked first.
        out.push_back(inOrder ? tangent : SEGMENT2D{tangent.end, tangent.start});
    }
    return out;
}

CTangentCommand::CTangentCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECT;
    m_objectSnapsAllowed = false;
}

void CTangentCommand::Start()
{
    m_first = ELEMENT{};
    m_second = ELEMENT{};
    m_firstObject = m_secondObject = nullptr;
    m_candidates.clear();
    m_counter = 0;
    m_pointCount = 0;
    m_rubberBandHidden = true;
    ShowStatusMessageId(IDS_ELEMENT);
}

CTangentCommand::ELEMENT CTangentCommand::ElementAtCursor(CDrawObject** object) const
{
    ELEMENT element;
    element.point = m_cursorPoint;
    CDrawObject* hit = m_window->HitTest(&m_cursorPoint);
    *object = nullptr;
    // A hit on an object of another type counts as a free point at the cursor, the same as no hit.
    if (!hit || (hit->GetType() != KIND_ARC && hit->GetType() != KIND_CIRCLE))
        return element;
    *object = hit;
    element.kind = hit->GetType();
    if (element.kind == KIND_ARC) {
        const auto* arc = static_cast<const CArc*>(hit);
        // An arc keeps its centre in vertex 3, a circle in vertex 0.
        FillArcRecord(ARC_DEGREES, &element.circle, arc->X(3), arc->Y(3), arc->GetRadius(), arc->GetStartAngle(),
                      arc->GetEndAngle());
    } else {
        const auto* circle = static_cast<const CCircle*>(hit);
        // The range is a filler: Touches accepts a full circle before it reads any angles.
        FillArcRecord(ARC_DEGREES, &element.circle, circle->X(0), circle->Y(0), circle->GetRadius(), 0.0, 0.0);
    }
    return element;
}

void CTangentCommand::FirstPoint()
{
    m_first = ElementAtCursor(&m_firstObject);
    if (m_firstObject)
        m_firstObject->Select();
    m_pointCount = 1;
    ShowStatusMessageId(IDS_ELEMENT);
}

void CTangentCommand::Update()
{
    if (m_pointCount != 2)
        return;
    // The visible band is inverted away first; drawing only once would make it vanish on every
    // other move.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CTangentCommand::NextPoint()
{
    // With a candidate on screen, a click anywhere accepts it, whatever lies under the cursor.
    if (m_pointCount == 2) {
        CreateLine();
        return;
    }
    if (m_pointCount != 1)
        return;
    m_second = ElementAtCursor(&m_secondObject);
    if (m_firstObject)
        m_firstObject->Deselect(true);
    // Cleared so that a later Cancel does not deselect the object a second time.
    m_firstObject = nullptr;
    m_candidates = Candidates(m_first, m_second);
    if (m_candidates.empty()) {
        ShowStatusMessageId(IDS_NONE);
        Cancel();
        return;
    }
    StepCandidate();
    DrawRubberBand();
    m_rubberBandHidden = false;
    ShowStatusMessageId(IDS_CHOOSE);
    m_pointCount = 2;
}

void CTangentCommand::StepCandidate()
{
    ++m_counter;
    // The list must not be empty, as its size is the divisor. The counter is raised first, so four
    // candidates appear by index as 1, 2, 3, 0, and a single one stays at 0.
    m_candidate = m_candidates[size_t(m_counter) % m_candidates.size()];
}

void CTangentCommand::CreateLine()
{
    // The band goes before the line is drawn, because inverting the same pixels afterwards would
    // damage the new line.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    const PRIMITIVE_DEFAULTS defaults = GetPrimitiveDefaults();
    CLine* line = CreateLineObject(m_window, defaults.colour, defaults.lineTypeName, m_candidate.start,
                                   m_candidate.end);
    // If no line was created, the redo list stays and nothing is pushed for undo, but the command
    // still ends.
    if (line) {
        line->Draw();
        m_window->DiscardRedo();
        m_window->PushUndo(std::make_unique<CCreateUndoRecord>(line, true));
    }
    m_window->RemoveFreeNodes();
    ShowStatusMessage(std::string());
    m_done = true;
    m_pointCount = 0;
}

void CTangentCommand::OnKey(uint32_t ch)
{
    switch (ch) {
    // Ctrl+C and Escape arrive as the characters 3 and 27.
    case 3:
    case 27:
        Cancel();
        m_done = true;
        break;
    case 13:
        if (m_pointCount == 2)
            CreateLine();
        break;
    case 32:
        if (m_pointCount == 2) {
            // The old candidate must be erased before StepCandidate replaces it, or its line would
            // stay on the screen.
            if (!m_rubberBandHidden)
                DrawRubberBand();
            StepCandidate();
            DrawRubberBand();
            m_rubberBandHidden = false;
        }
        break;
    default:
        break;
    }
}

// Can be called at any stage, since the highlight and the band are each undone only if present.
void CTangentCommand::Cancel()
{
    if (m_firstObject)
        m_firstObject->Deselect(true);
    m_firstObject = nullptr;
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_done = true;
}

void CTangentCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    const int previous = device->SetROP2(kInvertScreen);
    // Callers must update m_rubberBandHidden themselves, as this function cannot tell whether it
    // has just shown or erased the line.
    device->DrawSolidLine(m_candidate.start.x, m_candidate.start.y, m_candidate.end.x, m_candidate.end.y);
    device->SetROP2(previous);
}
