/*
 * Builds a circle in two clicks. FirstPoint makes it with an id and a centre joint, Update refits
 * the radius while the cursor moves, and NextPoint fixes the rim and hands the circle to the
 * drawing with an undo record. Between the clicks m_circle holds the unfinished circle, and the
 * steps that need it return when it is null.
 */
#include "drafting/CircleCommand.h"

#include "drafting/Circle.h"
#include "geometry/PlaneGeometry.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"

namespace {

const bool registered =
    RegisterCommandClass<CCircleCommand>("CCircleCommand", {{CCircleCommand::ID_CIRCLE, "CIRCLE"}});

}  // namespace

CCircleCommand::CCircleCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_CIRCLE;
    m_contextToolbarId = TOOLBAR_CIRCLE;
}

CCircleCommand::~CCircleCommand() = default;

void CCircleCommand::Start()
{
    m_circle.reset();
    m_objectKind = OBJ_CIRCLE;
    Prompt(IDS_CENTRE);
}

void CCircleCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_circle = std::make_unique<CCircle>(m_window);
    m_circle->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    m_circle->AssignNewId();
    m_circle->ConnectVertexToNode(0);
    Prompt(IDS_RADIUS);
}

void CCircleCommand::Update()
{
    if (!m_circle)
        return;
    // The inverted band must be erased while the circle still has the radius it was drawn with.
    EraseBand();
    m_circle->SetRadius(Distance2D(m_basePoint, m_cursorPoint));
    ShowBand();
}

void CCircleCommand::NextPoint()
{
    if (!m_circle)
        return;
    const POINT2D point = m_cursorPoint;
    // A second click on the centre changes no state, so the next click can still set the rim.
    if (IsSamePoint(point, m_basePoint)) {
        Prompt(IDS_SAME_POINTS);
        return;
    }
    EraseBand();
    m_secondPoint = point;
    m_pointCount = 0;
    m_circle->SetRadius(Distance2D(m_basePoint, point));
    m_circle->SetVertexXY(1, point.x, point.y);
    m_circle->ConnectVertexToNode(1);
    CDrawObject* added = AddToDrawing(std::move(m_circle), true);
    PushCreation(added);
    m_done = true;
}

void CCircleCommand::Cancel()
{
    if (m_pointCount != 0)
        EraseBand();
    m_circle.reset();
    // FirstPoint may have made a centre joint that nothing uses once the circle is gone.
    m_window->RemoveFreeNodes();
    m_pointCount = 0;
    m_done = true;
}

void CCircleCommand::DrawRubberBand()
{
    if (!m_circle)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_circle->DrawRubberBand(); });
}
