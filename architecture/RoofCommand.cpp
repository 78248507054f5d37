/*
 * Collects the clicks of an outline as edges of a roof that the command owns until the outline
 * closes. NextPoint refuses repeated and too short lines, then either appends an edge or leaves
 * the last one to CloseOutline, which checks the area, sets the direction and hands the roof to
 * the drawing. The base point is where the next edge starts, the first point is the target for
 * closing. The band is drawn by inverting, so edges and points under it change only between
 * EraseBand and ShowBand.
 */
#include "architecture/RoofCommand.h"

#include "architecture/Roof.h"
#include "architecture/RoofDialogs.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "utilities/NumberText.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CRoofCommand>(
    "CRoofCommand", {{CRoofCommand::ID_ROOF, "ROOF"}, {CRoofCommand::ID_SETTINGS, "ROOF SETTINGS"}});

constexpr double kDegreesPerRadian = 57.2957795131;
// An outline enclosing no more than this is no roof.
constexpr double kLeastArea = 1e-7;

}  // namespace

void FillRoofSlopeCombo(double defaultSlope)
{
    // Gives 19 round values; the default is then appended without a check here whether it is one
    // of them.
    for (int slope = -90; slope <= 90; slope += 10)
        AddToolbarComboItem(CRoofCommand::ID_SLOPE_COMBO, std::to_string(slope));
    const std::string text = FormatNumber(defaultSlope);
    AddToolbarComboItem(CRoofCommand::ID_SLOPE_COMBO, text);
    SelectToolbarComboItem(CRoofCommand::ID_SLOPE_COMBO, text);
}

double ReadRoofSlopeCombo()
{
    return AtofText(ToolbarComboText(CRoofCommand::ID_SLOPE_COMBO));
}

CRoofCommand::CRoofCommand(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_ROOF;
    m_contextToolbarId = TOOLBAR_ROOF;
    m_coordinateLocksApply = true;
    m_objectSnapsAllowed = true;
    m_localUndoAvailable = true;
}

// A roof still held was never in the drawing; it goes with the command.
CRoofCommand::~CRoofCommand() = default;

void CRoofCommand::Start()
{
    FillRoofSlopeCombo(TheSettings().Record(ROOF_DEFAULTS).GetDouble(RoofField::Slope));
    m_objectKind = OBJ_ROOF;
    m_roof.reset();
    if (GetOptionWord(1) == "SETTINGS")
        RunSettingsDialog();
    Prompt(IDS_OUTLINE);
}

void CRoofCommand::RunSettingsDialog()
{
    RunRoofSettingsDialog(m_window);
    // The dialog's answer is not looked at: after OK or Cancel the command goes on drawing, and
    // repeating it draws a roof instead of opening the dialog again.
    m_commandId = ID_ROOF;
    m_window->SetLastRepeatableCommand(ID_ROOF);
}

void CRoofCommand::FirstPoint()
{
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_basePoint = m_secondPoint = m_firstPoint = m_cursorPoint;
    // The roof starts without edges; the first one needs a second click.
    m_roof = std::make_unique<CRoof>(m_window);
}

void CRoofCommand::Update()
{
    EraseBand();
    m_secondPoint = m_cursorPoint;
    ShowBand();
}

bool CRoofCommand::RepeatsAnEdge(const POINT2D& b, const POINT2D& c) const
{
    for (int i = 0; i < m_roof->GetEdgeCount(); ++i) {
        const SEGMENT2D& line = m_roof->GetEdge(i).enteredLine;
        // The reverse direction counts as well, so after A to B a click back on A is refused here
        // and an outline of two edges can't close.
        if ((IsSamePoint(c, line.start) && IsSamePoint(b, line.end)) ||
            (IsSamePoint(b, line.start) && IsSamePoint(c, line.end)))
            return true;
    }
    return false;
}

void CRoofCommand::NextPoint()
{
    if (!m_roof)
        return;
    const POINT2D c = m_cursorPoint;
    const POINT2D b = m_basePoint;
    const double t = m_window->GetPickTolerance();
    if (RepeatsAnEdge(b, c)) {
        Prompt(IDS_SAME_EDGES);
        return;
    }
    if (IsSamePoint(c, b) || Distance2D(b, c) <= t + Tol(t)) {
        Prompt(IDS_POINTS_SAME);
        return;
    }
    const double slope = ReadRoofSlopeCombo();
    // Stored at every accepted click, so the slope stays the default even if the outline is
    // cancelled later.
    TheSettings().Record(ROOF_DEFAULTS).SetDouble(RoofField::Slope, slope);
    // Percent to degrees: 100 gives 45, 50 gives about 26.57.
    const double angle = std::atan(slope / 100.0) * kDegreesPerRadian;
    if (Distance2D(c, m_firstPoint) > t + Tol(t)) {
        EraseBand();
        m_roof->AddEdge(b.x, b.y, c.x, c.y, angle);
        m_basePoint = c;
        ShowBand();
        return;
    }
    if (!CloseOutline(angle))
        Prompt(IDS_POINTS_SAME);
}

bool CRoofCommand::CloseOutline(double angle)
{
    EraseBand();
    const POINT2D& b = m_basePoint;
    // Ends on the first point itself, not on the cursor, so the gap allowed by the pick tolerance
    // doesn't stay in the outline.
    m_roof->AddEdge(b.x, b.y, m_firstPoint.x, m_firstPoint.y, angle);
    const double area = m_roof->OutlineDoubleArea() * 0.5;
    if (std::fabs(area) <= kLeastArea) {
        m_roof->RemoveLastEdge();
        ShowBand();
        return false;
    }
    // The generation expects the outline counter-clockwise.
    if (area < 0.0)
        m_roof->ReverseOutline();
    m_roof->AssignNewId();
    // The move leaves m_roof null, so the undo entry has to use the returned pointer.
    CDrawObject* roof = AddToDrawing(std::move(m_roof), true);
    RequestPictureRefresh();
    PushCreation(roof);
    m_basePoint = m_cursorPoint;
    m_pointCount = 0;
    m_done = true;
    return true;
}

void CRoofCommand::Cancel()
{
    if (m_roof) {
        // The band has to go while the roof is still held, since DrawRubberBand draws nothing
        // without one.
        if (m_pointCount != 0)
            EraseBand();
        m_roof.reset();
    }
    m_pointCount = 0;
    m_done = true;
}

void CRoofCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_roof)
        return;
    device->SetPen(1, 0, 1);
    m_window->DrawPointMarker(m_firstPoint.x, m_firstPoint.y);
    WithDrawingMode(kRopInvert, [&](COutputDevice& d) {
        for (int i = 0; i < m_roof->GetEdgeCount(); ++i) {
            // AddEdge sets working and entered line alike and the eave offset isn't applied before
            // generation, so these are the clicked lines.
            const auto& line = m_roof->GetEdge(i).workingLine;
            d.DrawSolidLine(line.start.x, line.start.y, line.end.x, line.end.y);
        }
        d.DrawSolidLine(m_basePoint.x, m_basePoint.y, m_secondPoint.x, m_secondPoint.y);
    });
}

void CRoofCommand::LocalUndo()
{
    if (m_pointCount == 0 || !m_roof)
        return;
    EraseBand();
    const int n = m_roof->GetEdgeCount();
    // Only the first point is left, so undo gives up the outline itself.
    if (n == 0) {
        m_pointCount = 0;
        m_roof.reset();
        return;
    }
    const SEGMENT2D last = m_roof->GetEdge(n - 1).enteredLine;
    m_roof->RemoveLastEdge();
    // After clicks on A, B and C this drops B to C and goes on from B.
    m_basePoint = last.start;
    ShowBand();
}
