/*
 * Builds a curve click by click and hands it to the drawing. From the first point on, the curve
 * has one vertex more than m_pointCount: the trailing one, which Update moves with the cursor and
 * NextPoint fixes before appending another. A finishing click leads to Commit, which takes the
 * trailing vertex off again; Cancel discards the curve. The band is erased before the vertices
 * change and shown afterwards.
 */
#include "drafting/CurveCommand.h"

#include "drafting/Curve.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"

namespace {

// The second word of each name is what Start compares, so names and comparisons must change
// together.
const bool registered = RegisterCommandClass<CCurveCommand>(
    "CCurveCommand", {{CCurveCommand::ID_BEZIER, "CURVE BEZIER"},
                      {CCurveCommand::ID_NURBS, "CURVE NURBS"},
                      {CCurveCommand::ID_CLOSED_BEZIER, "CURVE CLOSED_BEZIER"},
                      {CCurveCommand::ID_CLOSED_NURBS, "CURVE CLOSED_NURBS"}});

}  // namespace

CCurveCommand::CCurveCommand(CDrawWnd* window, const std::string& name)
    : CPlacingCommand(window, name)
{
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_CURVE;
    m_contextToolbarId = TOOLBAR_CURVE;
}

CCurveCommand::~CCurveCommand() = default;

void CCurveCommand::Start()
{
    m_objectKind = OBJ_CURVE;
    const std::string option = GetOptionWord(1);
    // The factory starts the command only with one of the four words; a plain Bezier
    // curve otherwise.
    m_kind = option == "NURBS"           ? CURVE_NURBS
             : option == "CLOSED_BEZIER" ? CURVE_CLOSED_BEZIER
             : option == "CLOSED_NURBS"  ? CURVE_CLOSED_NURBS
                                         : CURVE_BEZIER;
}

void CCurveCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_curve = std::make_unique<CCurve>(m_window, m_kind);
    m_curve->AssignNewId();
    m_curve->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
    m_curve->ConnectVertexToNode(0);
    // Vertex 1 starts on vertex 0 and gets its joint at the second click, since until then it
    // follows the cursor.
    m_curve->SetVertexXY(1, m_basePoint.x, m_basePoint.y);
}

void CCurveCommand::Update()
{
    if (!m_curve)
        return;
    // The band is drawn by inversion, so it has to go while the vertices are still those it was
    // drawn with.
    EraseBand();
    m_secondPoint = m_cursorPoint;
    // With one point vertex 1 follows the cursor, then always the trailing vertex.
    const int moving = m_pointCount == 1 ? 1 : m_curve->GetVertexCount() - 1;
    m_curve->SetVertexXY(moving, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CCurveCommand::NextPoint()
{
    if (!m_curve)
        return;
    EraseBand();
    const POINT2D point = m_cursorPoint;
    m_secondPoint = point;
    if (m_pointCount == 1) {
        m_curve->SetVertexXY(1, point.x, point.y);
        m_curve->ConnectVertexToNode(1);
        m_curve->AppendVertex(point.x, point.y, 0.0);
        m_pointCount = 2;
    } else if (m_pointCount > 2 &&
               (!m_curve->DiffersFromLastPoint(point.x, point.y) || m_pointCount >= kMaxClicks)) {
        Commit();
        return;
    } else {
        const int trailing = m_curve->GetVertexCount() - 1;
        m_curve->SetVertexXY(trailing, point.x, point.y);
        m_curve->ConnectVertexToNode(trailing);
        m_curve->AppendVertex(point.x, point.y, 0.0);
        ++m_pointCount;
    }
    ShowBand();
}

void CCurveCommand::Commit()
{
    // The finishing click adds no point.
    m_curve->RemoveVertices(1);
    if (!CCurve::IsVertexCountAllowed(m_kind, m_curve->GetVertexCount())) {
        // Puts the trailing vertex back, so that Update and NextPoint find one vertex more than
        // the points clicked.
        m_curve->AppendVertex(m_secondPoint.x, m_secondPoint.y, 0.0);
        ShowBand();
        return;
    }
    CDrawObject* added = AddToDrawing(std::move(m_curve), false);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
}

void CCurveCommand::Cancel()
{
    // Comes before the reset, because DrawRubberBand draws nothing without a curve.
    if (m_pointCount != 0)
        EraseBand();
    m_curve.reset();
    // Clicks may have made joints to which no object is attached.
    m_window->RemoveFreeNodes();
    m_pointCount = 0;
    m_done = true;
}

void CCurveCommand::DrawRubberBand()
{
    if (!m_curve)
        return;
    WithDrawingMode(kRopInvert, [this](COutputDevice&) { m_curve->DrawRubberBand(); });
}
