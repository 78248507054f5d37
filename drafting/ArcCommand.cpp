/*
 * Lets the user draw an arc by centre, start and end angle, or through three points. Start chooses
 * the mode, FirstPoint creates the arc, Update reshapes it under the cursor and NextPoint fixes
 * each pick, until Commit hands it to the drawing or Cancel drops it. m_pointCount tells which
 * pick comes next, and m_arc is null outside that span. The band is drawn by inversion, so
 * whatever DrawRubberBand reads may change only between EraseBand and ShowBand.
 */
#include "drafting/ArcCommand.h"

#include "drafting/Arc.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CArcCommand>(
    "CArcCommand", {{CArcCommand::ID_NORM, "ARC NORM"}, {CArcCommand::ID_3P, "ARC 3P"}});

}  // namespace

CArcCommand::CArcCommand(CDrawWnd* window, const std::string& name) : CPlacingCommand(window, name)
{
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_ARC;
    m_contextToolbarId = TOOLBAR_ARC;
}

// Defined here, where CArc is complete, because the unique_ptr needs the full type to delete it.
CArcCommand::~CArcCommand() = default;

void CArcCommand::Start()
{
    m_rubberBandHidden = true;
    m_objectKind = OBJ_ARC;
    // Any other option word, or none, falls to the centre mode.
    if (GetOptionWord(1) == "3P") {
        m_mode = MODE_3P;
        Prompt(IDS_FIRST_POINT);
    } else {
        m_mode = MODE_NORM;
        Prompt(IDS_CENTRE);
    }
}

void CArcCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_arc = std::make_unique<CArc>(m_window);
    m_arc->SetRadius(0.0);
    m_arc->SetAngles(0.0, 0.0);
    if (m_mode == MODE_NORM) {
        m_arc->SetVertexXY(3, m_basePoint.x, m_basePoint.y);
        Prompt(IDS_RADIUS_AND_START);
    } else {
        m_arc->SetVertexXY(0, m_basePoint.x, m_basePoint.y);
        DrawCross(m_basePoint);
        m_first = m_basePoint;
        Prompt(IDS_SECOND_POINT);
    }
}

void CArcCommand::DrawCross(const POINT2D& point)
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    // Each arm is a quarter of the grid spacing: a spacing of 1.0 gives a cross 0.5 across.
    const double arm = m_window->GetGridSpacingY() / 4.0;
    device->SetPen(m_window->GetMarkerColour(), 0, 1);
    device->DrawSolidLine(point.x - arm, point.y, point.x + arm, point.y);
    device->DrawSolidLine(point.x, point.y - arm, point.x, point.y + arm);
}

void CArcCommand::Update()
{
    if (!m_arc)
        return;
    const POINT2D centre = m_arc->GetCentre();
    if (m_mode == MODE_NORM) {
        if (m_pointCount == 1) {
            EraseBand();
            // NextPointNorm takes this radius over as it stands. Both angles are still 0 here,
            // which some devices draw as a full circle.
            m_arc->SetRadius(Distance2D(centre, m_cursorPoint));
        } else {
            m_window->GetCoordinateInput().lastPoint = centre;
            EraseBand();
            m_arc->SetAngles(m_arc->GetStartAngle(),
                             LineAngle(centre.x, centre.y, m_cursorPoint.x, m_cursorPoint.y));
            // Set only after the erase, since DrawRubberBand draws its radius line to this point
            // and must repeat the old line to remove it.
            m_secondPoint = m_cursorPoint;
        }
        ShowBand();
    } else if (m_pointCount == 2) {
        EraseBand();
        m_arc->SetVertexXY(2, m_cursorPoint.x, m_cursorPoint.y);
        // While the cursor is in line with the two picks the fit fails, and the band keeps the
        // last good circle.
        m_arc->FitThroughPoints();
        ShowBand();
    }
}

void CArcCommand::NextPoint()
{
    if (!m_arc)
        return;
    if (m_mode == MODE_NORM)
        NextPointNorm();
    else
        NextPoint3P();
}

void CArcCommand::NextPointNorm()
{
    const POINT2D point = m_cursorPoint;
    const POINT2D centre = m_arc->GetCentre();
    // No radius, or no direction from the centre.
    if (IsSamePoint(point, centre)) {
        Prompt(IDS_SAME_POINTS);
        return;
    }
    if (m_pointCount == 1) {
        // Must come before m_pointCount becomes 2, or the erasing pass would add a radius line
        // that was never drawn.
        EraseBand();
        m_arc->SetVertexXY(0, point.x, point.y);
        m_arc->ConnectVertexToNode(0);
        m_arc->SetAngles(LineAngle(centre.x, centre.y, point.x, point.y), m_arc->GetEndAngle());
        m_pointCount = 2;
        Prompt(IDS_END_ANGLE);
        return;
    }
    const double start = m_arc->GetStartAngle();
    const double end = LineAngle(centre.x, centre.y, point.x, point.y);
    // Only nearness to zero or to a full turn matters, not the true sweep: 350 to 10 gives 340 and
    // passes. The second test catches directions on either side of 0 degrees, such as 0 and
    // 359.9999999999.
    const double sweep = std::fmod(std::fabs(end - start), 360.0);
    if (sweep <= Tol(start) || 360.0 - sweep <= Tol(start)) {
        // An arc of no sweep draws nothing.
        Prompt(IDS_NO_SWEEP);
        return;
    }
    EraseBand();
    m_arc->SetAngles(start, end);
    const double radius = m_arc->GetRadius();
    const double radians = end * kDegToRad;
    // The end vertex goes on the circle, not at the cursor: centre (0,0), radius 5 and a pick at
    // (0,8) give 90 degrees and (0,5).
    m_arc->SetVertexXY(1, centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians));
    m_arc->ConnectVertexToNode(1);
    POINT2D middle{};
    // Needs the final angles set above. The point passed in is only an output, and the joint is
    // made by the connect call below.
    m_arc->SnapMidpoint(&middle, false);
    m_arc->SetVertexXY(2, middle.x, middle.y);
    m_arc->ConnectVertexToNode(2);
    Commit();
}

void CArcCommand::NextPoint3P()
{
    const POINT2D point = m_cursorPoint;
    if (m_pointCount == 1) {
        if (IsSamePoint(point, m_first)) {
            Prompt(IDS_SAME_POINTS);
            return;
        }
        m_secondPoint = point;
        // The second pick is the arc's end; the third is the point between, vertex 2.
        m_arc->SetVertexXY(1, point.x, point.y);
        DrawCross(point);
        m_second = point;
        m_pointCount = 2;
        Prompt(IDS_THIRD_POINT);
        return;
    }
    EraseBand();
    m_arc->SetVertexXY(0, m_first.x, m_first.y);
    m_arc->SetVertexXY(1, m_second.x, m_second.y);
    m_arc->SetVertexXY(2, point.x, point.y);
    // A rejected pick leaves m_pointCount at 2, so the user can choose another third point. Joints
    // are made only after a good fit.
    if (!m_arc->FitThroughPoints()) {
        Prompt(IDS_COLLINEAR);
        ShowBand();
        return;
    }
    m_secondPoint = point;
    for (int i = 0; i < 3; ++i)
        m_arc->ConnectVertexToNode(i);
    Commit();
}

void CArcCommand::Commit()
{
    m_arc->AssignNewId();
    // Ownership passes to the drawing and m_arc becomes null, which makes later Update and
    // NextPoint calls return at once.
    CDrawObject* added = AddToDrawing(std::move(m_arc), true);
    PushCreation(added);
    m_pointCount = 0;
    m_done = true;
}

void CArcCommand::Cancel()
{
    // Has to precede the reset, because DrawRubberBand draws nothing without an arc.
    EraseBand();
    m_arc.reset();
    // The joint made for the start point may have no object attached once the arc is dropped.
    m_window->RemoveFreeNodes();
    m_pointCount = 0;
    m_done = true;
}

void CArcCommand::DrawRubberBand()
{
    if (!m_arc)
        return;
    // Drawing the same shape twice by inversion restores the pixels, so this one method both shows
    // and erases.
    WithDrawingMode(kRopInvert, [this](COutputDevice& device) {
        if (m_mode == MODE_NORM && m_pointCount == 2) {
            const POINT2D centre = m_arc->GetCentre();
            device.DrawSolidLine(centre.x, centre.y, m_secondPoint.x, m_secondPoint.y);
        }
        m_arc->DrawRubberBand();
    });
}
