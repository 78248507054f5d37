/*
 * Draws a roof plane click by click, steered by m_pointCount: 1 after the first reference point, 2
 * once the reference line is complete, and from then on the number of polygon vertices plus 2.
 * FirstPoint creates the plane, Update moves the band, and NextPoint picks its case from the count
 * until ClosePolygon hands the plane to the drawing. The band is drawn by inverting pixels, so the
 * points it is drawn from change only between EraseBand and ShowBand.
 */
#include "architecture/RfplnCommand.h"

#include "architecture/RoofCommand.h"
#include "architecture/RoofDialogs.h"
#include "architecture/RoofPlane.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"

namespace {

const bool registered = RegisterCommandClass<CRfplnCommand>(
    "CRfplnCommand", {{CRfplnCommand::ID_RFPLN, "RFPLN"}, {CRfplnCommand::ID_SETTINGS, "RFPLN SETTINGS"}});

// A polygon needs this many vertices before a click on its first one closes it.
constexpr int kLeastPolygon = 3;

}  // namespace

CRfplnCommand::CRfplnCommand(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_cursorId = CRoofCommand::CURSOR_ROOF;
    m_contextToolbarId = CRoofCommand::TOOLBAR_ROOF;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
    m_localUndoAvailable = true;
}

// A plane still held was never in the drawing; it goes with the command.
CRfplnCommand::~CRfplnCommand() = default;

void CRfplnCommand::Start()
{
    FillRoofSlopeCombo(TheSettings().Record(ROOF_PLANE_DEFAULTS).GetDouble(RoofPlaneField::Slope));
    m_objectKind = OBJ_ROOF_PLANE;
    m_plane.reset();
    if (GetOptionWord(1) == "SETTINGS")
        RunSettingsDialog();
    Prompt(IDS_FIRST_REFERENCE);
}

void CRfplnCommand::RunSettingsDialog()
{
    RunRoofPlaneSettingsDialog(m_window);
    // From here on the command counts as plain RFPLN, so repeating it draws a plane instead of
    // opening the dialog again.
    m_commandId = ID_RFPLN;
    m_window->SetLastRepeatableCommand(ID_RFPLN);
}

void CRfplnCommand::FirstPoint()
{
    m_plane = std::make_unique<CRoofPlane>(m_window);
    m_plane->AssignNewId();
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_basePoint = m_cursorPoint;
    FreePointList();
    AddPoint(m_cursorPoint.x, m_cursorPoint.y);
    Prompt(IDS_SECOND_REFERENCE);
}

void CRfplnCommand::Update()
{
    // With the reference line complete the band waits for the first polygon point.
    if (m_pointCount == 2)
        return;
    EraseBand();
    m_secondPoint = m_cursorPoint;
    ShowBand();
}

void CRfplnCommand::NextPoint()
{
    if (!m_plane)
        return;
    const POINT2D c = m_cursorPoint;
    const int k = m_pointCount;
    const double t = m_window->GetPickTolerance();
    const double d = k > 2 ? Distance2D(c, {m_plane->X(0), m_plane->Y(0)}) : 1.7e200;
    // Read again at each click, the closing one included, so a slope changed midway applies to the
    // whole plane and becomes the default that Start shows next time.
    const double slope = ReadRoofSlopeCombo();
    TheSettings().Record(ROOF_PLANE_DEFAULTS).SetDouble(RoofPlaneField::Slope, slope);
    m_plane->SetSlope(slope);
    EraseBand();
    if (k == 1) {
        if (IsSamePoint(m_secondPoint, m_basePoint)) {
            // The same point twice gives no line: still waiting for the second point.
            m_pointCount = 0;
        } else {
            AddPoint(m_secondPoint.x, m_secondPoint.y);
            SEGMENT2D line;
            line.start = m_secondPoint;
            line.end = m_basePoint;
            m_plane->SetReferenceLine(line);
        }
        Prompt(IDS_POLYGON);
    } else if (k == 2) {
        m_secondPoint = m_basePoint = c;
        AddPoint(c.x, c.y);
        m_plane->SetVertexXY(0, c.x, c.y);
        Prompt(IDS_POLYGON);
    } else if (d > t + Tol(t)) {
        // Further from vertex 0 than the tolerance, the click is a new vertex; nearer, it asks to
        // close. At k = 4 there are two vertices and closing is refused, at k = 5 there are three
        // and it goes through.
        m_plane->AppendVertex(c.x, c.y, 0.0);
    } else if (m_plane->GetVertexCount() < kLeastPolygon) {
        // Too few vertices to close: the click is not taken.
        Prompt(IDS_POINTS_SAME);
        ShowBand();
        return;
    } else {
        ClosePolygon();
        return;
    }
    m_basePoint = m_secondPoint;
    // After a repeated second point the count was set to 0 above, so it comes back to 1 here and
    // the next click is again taken as the second reference point.
    ++m_pointCount;
    ShowBand();
}

void CRfplnCommand::ClosePolygon()
{
    m_plane->FinishVertices();
    // The move leaves m_plane null: the drawing owns the plane now, and a later Cancel finds
    // nothing to throw away.
    CDrawObject* plane = AddToDrawing(std::move(m_plane), false);
    PushCreation(plane);
    m_pointCount = 0;
    RequestPictureRefresh();
    m_done = true;
}

void CRfplnCommand::Cancel()
{
    if (m_plane) {
        if (m_pointCount != 0)
            EraseBand();
        // The band shows the reference line only from count 2 on. It has to be painted over before
        // the reset, since its ends are read from the plane.
        if (m_pointCount > 1)
            DrawReferenceLine();
        m_plane.reset();
    }
    m_pointCount = 0;
    m_done = true;
}

// The reference line in the background colour: what the band left of it goes.
void CRfplnCommand::DrawReferenceLine()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    device->SetPen(m_window->GetBackgroundColour(), 0, 1);
    const SEGMENT2D& line = m_plane->GetReferenceLine();
    device->DrawSolidLine(line.start.x, line.start.y, line.end.x, line.end.y);
}

void CRfplnCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_plane)
        return;
    if (m_pointCount > 1) {
        device->SetPen(1, 0, 1);
        const SEGMENT2D& line = m_plane->GetReferenceLine();
        device->DrawSolidLine(line.start.x, line.start.y, line.end.x, line.end.y);
    }
    // Inverting the same lines twice restores the picture. The edge from the last vertex back to
    // the first is not drawn.
    WithDrawingMode(kRopInvert, [&](COutputDevice& d) {
        d.DrawSolidLine(m_secondPoint.x, m_secondPoint.y, m_basePoint.x, m_basePoint.y);
        for (int i = 0; i + 1 < m_plane->GetVertexCount(); ++i)
            d.DrawSolidLine(m_plane->X(i), m_plane->Y(i), m_plane->X(i + 1), m_plane->Y(i + 1));
    });
}

void CRfplnCommand::LocalUndo()
{
    if (m_pointCount < 1 || !m_plane)
        return;
    EraseBand();
    const int n = m_plane->GetVertexCount();
    // With at most one vertex the reference line goes too and the command starts over at its first
    // prompt.
    if (n <= 1) {
        m_pointCount = 0;
        m_plane.reset();
        FreePointList();
        m_window->Invalidate();
        Prompt(IDS_FIRST_REFERENCE);
        return;
    }
    m_plane->RemoveVertices(1);
    // n was taken before the removal, so n - 2 is the last vertex left: of 4 vertices, index 2
    // remains as the start of the band.
    m_basePoint = {m_plane->X(n - 2), m_plane->Y(n - 2)};
    --m_pointCount;
    ShowBand();
}
