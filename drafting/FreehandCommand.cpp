/*
 * Collects mouse positions into a freehand line and hands the finished line to the drawing.
 * FirstPoint creates the stroke, Update lengthens it, and OnLButtonUp either finishes it through
 * NextPoint or drops it. An empty m_stroke means that no stroke is running, and the handlers that
 * need one return at once.
 */
#include "drafting/FreehandCommand.h"

#include "drafting/FreehandLine.h"
#include "drafting/PrimitiveObjects.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CFreehandCommand>(
    "CFreehandCommand", {{CFreehandCommand::ID_FREEHAND, "FREEHAND"}});

}  // namespace

CFreehandCommand::CFreehandCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    // The stroke goes where the hand goes: no snap, tracking, guide, ortho or grid.
    m_objectSnapsAllowed = false;
    m_jointTrackingAllowed = false;
    m_objectPointTrackingAllowed = false;
    m_coordinateLocksApply = false;
    m_orthoApplies = false;
    m_gridLockApplies = false;
    m_cursorId = CURSOR_FREEHAND;
    m_contextToolbarId = TOOLBAR_FREEHAND;
}

CFreehandCommand::~CFreehandCommand() = default;

void CFreehandCommand::Start()
{
    m_objectKind = OBJ_FREEHAND_LINE;
    m_stroke.reset();
}

void CFreehandCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_stroke = std::make_unique<CFreehandLine>(m_window);
    m_stroke->AssignNewId();
    m_stroke->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    m_stroke->AppendPoint(m_basePoint.x, m_basePoint.y);
    m_lastRecorded = m_basePoint;
}

void CFreehandCommand::Update()
{
    if (!m_stroke)
        return;
    // The distance is taken in client pixels, so the step feels the same at any zoom, and from the
    // last recorded point, so slow movements add up. A move of (3, 4) pixels gives 5 and is not
    // recorded; (4, 4) gives about 5.7 and is.
    m_secondPoint = m_cursorPoint;
    double lx = 0.0, ly = 0.0, cx = 0.0, cy = 0.0;
    m_window->WorldToClient(m_lastRecorded.x, m_lastRecorded.y, &lx, &ly);
    m_window->WorldToClient(m_cursorPoint.x, m_cursorPoint.y, &cx, &cy);
    if (std::hypot(cx - lx, cy - ly) <= kStepPixels)
        return;
    m_stroke->AppendPoint(m_cursorPoint.x, m_cursorPoint.y);
    m_lastRecorded = m_cursorPoint;
    // Drawn over itself in copy mode: the stroke stays on the screen while it grows.
    ShowBand();
}

void CFreehandCommand::NextPoint()
{
    if (!m_stroke)
        return;
    const POINT2D point = m_cursorPoint;
    m_secondPoint = point;
    m_stroke->SetVertexXY(1, point.x, point.y);
    // The end point is recorded without the step test, so the line ends exactly at vertex 1.
    m_stroke->AppendPoint(point.x, point.y);
    // The move empties m_stroke, which readies the command for the next stroke; from here on the
    // line is reached through the returned pointer.
    CDrawObject* added = AddToDrawing(std::move(m_stroke), false);
    PushCreation(added);
    m_pointCount = 0;
    m_rubberBandHidden = true;
}

void CFreehandCommand::OnLButtonUp(POINT2D* point)
{
    if (m_pointCount == 0 || !m_stroke)
        return;
    // FirstPoint has recorded one point, so more than one means that Update has added some.
    if (m_stroke->GetPointCount() > 1) {
        // NextPoint takes its end point from m_cursorPoint, not from an argument.
        m_cursorPoint = *point;
        NextPoint();
        return;
    }
    m_stroke.reset();
    m_pointCount = 0;
}

void CFreehandCommand::Cancel()
{
    m_stroke.reset();
    // The part of the stroke drawn so far stays on the screen until it is painted again.
    m_window->Invalidate();
    m_pointCount = 0;
    m_done = true;
}

void CFreehandCommand::DrawRubberBand()
{
    if (!m_stroke)
        return;
    const PRIMITIVE_DEFAULTS defaults = GetPrimitiveDefaults();
    // The stroke's own DrawRubberBand sets no pen, so it is set here first.
    if (COutputDevice* device = m_window->GetOutputDevice())
        device->SetPen(defaults.colour, 0, defaults.lineThickness);
    WithDrawingMode(kRopCopy, [this](COutputDevice&) { m_stroke->DrawRubberBand(); });
}
