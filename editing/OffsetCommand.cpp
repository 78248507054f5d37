/*
 * Draws parallel copies of picked lines, arcs, circles and hatch outlines. FirstPoint picks the
 * source and holds it in m_object; NextPoint takes the side point, sends the source to the routine
 * for its type code and goes back to picking. The routines read m_distance, where a value near
 * zero means through the side point, and hand new objects to Record, which draws them and extends
 * the run's undo group. A copy that would reach past the model limit sets m_refused, and NextPoint
 * then shows that message instead of the prompt. Cancel closes the group with a second caption.
 */
#include "editing/OffsetCommand.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "drafting/PrimitiveObjects.h"
#include "editing/EditingCommand.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/ModelLimit.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

const bool registered =
    RegisterCommandClass<COffsetCommand>("COffsetCommand", {{COffsetCommand::ID_OFFSET, "OFFSET"}});

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// a is below b by more than the tolerance relative to b's size.
bool ClearlyBelow(double a, double b)
{
    return a < b - Tol(b);
}

POINT2D Along(const POINT2D& p, double distance, double degrees)
{
    return {p.x + distance * std::cos(degrees * kDegree), p.y + distance * std::sin(degrees * kDegree)};
}

// Every point within the model limit; else refused is set and nothing is to be made (a
// drawing holding such a point could not be read back).
bool MayMake(std::initializer_list<POINT2D> points, bool& refused)
{
    for (const POINT2D& p : points)
        if (!CEditingCommand::WithinModelLimit(p)) {
            refused = true;
            return false;
        }
    return true;
}

std::string LineTypeOf(const CDrawObject& object)
{
    const auto* primitive = dynamic_cast<const CPrimitiveObject*>(&object);
    return LineTypeName(primitive ? primitive->GetLineType() : nullptr);
}

}  // namespace

COffsetCommand::COffsetCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = false;
    m_cursorId = CURSOR_SELECT;
    m_contextToolbarId = TOOLBAR_OFFSET;
}

double COffsetCommand::DistanceSetting()
{
    return TheSettings().Record(DRAFTING_DEFAULTS).GetDouble(kDistanceField);
}

void COffsetCommand::SetDistanceSetting(double distance)
{
    TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(kDistanceField, distance);
}

std::vector<std::string> COffsetCommand::ComboItems(double d)
{
    std::vector<std::string> items{"-"};
    const std::string own = FormatNumber(d);
    // The whole numbers stop at the list's end (a large setting would list millions) and
    // start at 1 (a whole number below 1 is no distance).
    const double below = std::min(std::floor(d), double(kLargestListedWhole));
    for (int i = 1; i <= below; ++i)
        if (std::to_string(i) != own)
            items.push_back(std::to_string(i));
    items.push_back(own);
    // For d = 2.5 the first loop lists 1 and 2, and this one starts at 3. A setting of 25 is
    // clamped to 21, so nothing follows it and the cast to int stays in range.
    const double above = std::isfinite(d) ? std::clamp(std::ceil(d), 1.0, double(kLargestListedWhole) + 1.0) : 1.0;
    for (int i = int(above); i <= kLargestListedWhole; ++i)
        if (std::to_string(i) != own)
            items.push_back(std::to_string(i));
    return items;
}

void COffsetCommand::ShowPickPrompt() const
{
    std::string text;
    FormatResString(text, IDS_PICK, DistanceSetting());
    ShowStatusMessage(text);
}

void COffsetCommand::Start()
{
    const double d = DistanceSetting();
    ClearToolbarComboItems(ID_DISTANCE_COMBO);
    for (const std::string& item : ComboItems(d))
        AddToolbarComboItem(ID_DISTANCE_COMBO, item);
    // Formatted the same way as in ComboItems, so the text matches the listed item.
    SelectToolbarComboItem(ID_DISTANCE_COMBO, FormatNumber(d));
    m_distance = d;
    ShowPickPrompt();
    m_pointCount = 0;
    m_object = nullptr;
    m_created = 0;
    m_groupStart = -1;
    m_objectSnapsAllowed = false;
    m_gridLockApplies = false;
}

void COffsetCommand::FirstPoint()
{
    // The type codes as NextPoint reads them: 8 line, 9 arc, 10 circle, 11 hatch.
    CDrawObject* object = m_window->HitTestTypes(&m_cursorPoint, {8, 10, 9, 11});
    if (!object)
        return;
    m_object = object;
    object->Select();
    ShowStatusMessageId(IDS_SIDE);
    m_pointCount = 1;
    m_cursorId = CURSOR_POINT;
    SetCursor();
    // Snaps and grid lock apply to the side point but not to the pick.
    m_objectSnapsAllowed = true;
    m_gridLockApplies = true;
}

void COffsetCommand::NextPoint()
{
    if (!m_object) {
        m_pointCount = 0;
        return;
    }
    const POINT2D side = m_cursorPoint;
    m_refused = false;
    switch (m_object->GetType()) {
    case 8:
        OffsetLine(side);
        break;
    case 9:
    case 10:
        OffsetArcOrCircle(side);
        break;
    case 11:
        OffsetHatch(side);
        break;
    default:
        break;
    }
    m_object->Deselect(true);
    m_object = nullptr;
    m_cursorId = CURSOR_SELECT;
    SetCursor();
    m_pointCount = 0;
    m_objectSnapsAllowed = false;
    m_gridLockApplies = false;
    if (m_refused)
        ShowStatusMessageId(CEditingCommand::IDS_BEYOND_LIMIT);
    else
        ShowPickPrompt();
}

void COffsetCommand::OffsetLine(const POINT2D& side)
{
    const CDrawObject& line = *m_object;
    const POINT2D p0{line.X(0), line.Y(0)};
    const POINT2D p1{line.X(1), line.Y(1)};
    // A zero distance is replaced by the side point's distance from the line and stays in
    // m_distance, so later offsets of the run reuse it. Without a carrier line the distance to the
    // first end is taken.
    if (m_distance <= kEps) {
        LINE2D carrier;
        m_distance = line.GetLine(&carrier) ? std::fabs(carrier.Evaluate(side)) : Distance2D(side, p0);
    }
    const double d = m_distance;
    const double a = LineAngle(p0.x, p0.y, p1.x, p1.y);
    // The two candidate starts mirror each other across the line, so the nearer one lies on the
    // clicked side. For a line from (0, 0) to (10, 0), distance 2 and side point (3, 5), the
    // candidates (0, 2) and (0, -2) are about 4.2 and 7.6 away, and the copy runs from (0, 2) to
    // (10, 2).
    const double toA = Distance2D(side, Along(p0, d, a + 90.0));
    const double toB = Distance2D(side, Along(p0, d, a - 90.0));
    // A side point equally far from both (on the line) goes to a + 90.
    const double direction = ClearlyBelow(toB, toA) ? a - 90.0 : a + 90.0;
    const POINT2D start = Along(p0, d, direction), end = Along(p1, d, direction);
    if (MayMake({start, end}, m_refused))
        Record(CreateLineObject(m_window, line.GetColour(), LineTypeOf(line), start, end));
}

void COffsetCommand::OffsetArcOrCircle(const POINT2D& side)
{
    const bool arc = m_object->GetType() == 9;
    const POINT2D centre = arc ? POINT2D{m_object->X(3), m_object->Y(3)} : POINT2D{m_object->X(0), m_object->Y(0)};
    const double r = arc ? static_cast<CArc*>(m_object)->GetRadius() : static_cast<CCircle*>(m_object)->GetRadius();
    const double t = Distance2D(side, centre);
    double radius = t;
    // With no distance set the radius is that of the side point, and m_distance stays zero, so the
    // next arc or circle again passes through its own side point. Otherwise radius 5 and distance
    // 2 give 3 for a side point inside and 7 for one outside.
    if (m_distance > kEps) {
        if (ClearlyBelow(t, r)) {
            radius = r - m_distance;
            // An inward offset as large as the radius leaves no circle: radius 5 and distance 6
            // give -1, and nothing is drawn.
            if (radius <= kEps)
                return;
        } else {
            radius = std::fabs(r + m_distance);
        }
    }
    // Two corners of the square round the full circle stand for the curve, so an arc is tested by
    // its whole circle too.
    if (!MayMake({{centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}}, m_refused))
        return;
    const std::string lineType = LineTypeOf(*m_object);
    if (arc) {
        const auto* source = static_cast<CArc*>(m_object);
        Record(CreateArcObject(m_window, source->GetColour(), lineType, centre, radius, source->GetStartAngle(),
                               source->GetEndAngle()));
    } else {
        Record(CreateCircleObject(m_window, m_object->GetColour(), lineType, centre, radius));
    }
}

void COffsetCommand::OffsetHatch(const POINT2D& side)
{
    const int n = m_object->GetVertexCount();
    if (n < 2)
        return;
    std::vector<POINT2D> outline(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        outline[size_t(i)] = {m_object->X(i), m_object->Y(i)};
    if (m_distance <= kEps) {
        // The start value is large enough for the first edge to replace it. The nearest edge's
        // distance then stays for the rest of the run, as with a line.
        double smallest = 1.7e200;
        for (int i = 0; i < n; ++i) {
            SEGMENT2D edge{outline[size_t(i)], outline[size_t((i + 1) % n)]};
            const double distance = DistancePointSegment(side, edge);
            if (distance <= smallest + Tol(smallest))
                smallest = distance;
        }
        m_distance = smallest;
    }
    // A side point inside the outline makes the distance negative, one outside leaves it positive.
    const double signedDistance = IsPointInPolygon(side, outline.data(), n) ? -m_distance : m_distance;
    OffsetPolygon(outline.data(), n, signedDistance);
    // The whole outline is checked before the first line is made, so a refusal leaves no partial
    // ring.
    for (const POINT2D& p : outline)
        if (!MayMake({p}, m_refused))
            return;
    const std::string lineType = GetPrimitiveDefaults().lineTypeName;
    // The modulo closes the ring: with n = 4 the edges are 0-1, 1-2, 2-3 and 3-0. The colour comes
    // from the hatch, the line type from the primitive defaults.
    for (int i = 0; i < n; ++i)
        Record(CreateLineObject(m_window, m_object->GetColour(), lineType, outline[size_t(i)],
                                outline[size_t((i + 1) % n)]));
}

void COffsetCommand::Record(CDrawObject* object)
{
    if (!object)
        return;
    object->Draw();
    // The run is one group from its first offset on, numbered anew after every offset, so
    // that it undoes as one even when another command replaces this one before Esc closes it.
    // A run whose history was changed meanwhile begins a new group.
    if (m_created == 0 || m_window->GetUndoCurrent() != m_groupStart + m_created + 1) {
        m_window->DiscardRedo();
        // A group starting at 10 has its caption at 11 and its first object at 12, which is the 10
        // + 1 + 1 the test above expects before the second object. An undo in between moves the
        // position and fails the test.
        m_groupStart = m_window->GetUndoCurrent();
        m_created = 0;
        m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(CAPTION_OFFSET));
    }
    m_window->PushUndo(std::make_unique<CCreateUndoRecord>(object, true));
    ++m_created;
    // Counts the opening caption with the objects; Cancel adds the closing caption and so passes
    // m_created + 2.
    m_window->NumberUndoGroup(m_created + 1);
}

void COffsetCommand::Cancel()
{
    if (m_object) {
        m_object->Deselect(true);
        m_object = nullptr;
    }
    // The closing caption is pushed only while the history still ends with this run; otherwise it
    // would land on records of another step.
    if (m_created > 0 && m_window->GetUndoCurrent() == m_groupStart + m_created + 1) {
        m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(CAPTION_OFFSET));
        m_window->NumberUndoGroup(m_created + 2);
    }
    m_created = 0;
    m_pointCount = 0;
    m_done = true;
}

void COffsetCommand::OnBarCommand(int32_t commandId, int32_t code)
{
    if (commandId != ID_DISTANCE_COMBO) {
        CCommand::OnBarCommand(commandId, code);
        return;
    }
    const std::string text = ToolbarComboText(ID_DISTANCE_COMBO);
    // The item "-" parses as zero, so offsets go through the side point, while the stored setting
    // keeps its old value for the next Start.
    const double value = std::atof(text.c_str());
    // A distance beyond the model limit would carry every copy past it.
    if (std::isfinite(value) && !AcceptWithinModelLimit(value))
        return;
    if (value > kEps && std::isfinite(value)) {
        SetDistanceSetting(value);
        m_distance = value;
    } else {
        m_distance = 0.0;
    }
}
