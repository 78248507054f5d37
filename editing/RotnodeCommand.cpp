/*
 * Turns selected joints about a centre, following the cursor until a point commits the turn.
 * Resume checks the joint selection, FirstPoint fixes the centre, and the first NextPoint fixes
 * the reference direction and prepares the joints. From then on Update moves them by small turns
 * and sums these in m_totalAngle, which the second NextPoint passes to CommitJoints. Moving and
 * committing the joints is left to the base class; this class supplies the turn and the band.
 */
#include "editing/RotnodeCommand.h"

#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/OutputDevice.h"
#include "platform/StatusBar.h"

namespace {

// Filled in during static initialisation, which enters the command in the factory under its id and
// name.
const bool registered =
    RegisterCommandClass<CRotnodeCommand>("CRotnodeCommand", {{CRotnodeCommand::ID_ROTNODE, "ROTNODE"}});

constexpr int kInvertScreen = 6;

}  // namespace

CRotnodeCommand::CRotnodeCommand(CDrawWnd* window, const std::string& name) : CNodeEditCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_cursorId = CURSOR_ROTNODE;
}

void CRotnodeCommand::Start()
{
    m_baseAngle = m_previousAngle = m_totalAngle = 0.0;
    m_local = false;
    StartJointSelection(IDS_SELECT_JOINTS);
}

// Without selected joints the command ends and its point list is freed. The control bar is shown
// on the first pass only, as m_firstResume is cleared below.
void CRotnodeCommand::Resume()
{
    m_window->RebuildSelection();
    if (SelectedJoints().empty()) {
        m_done = true;
        FreePointList();
    } else {
        SetCursor();
        if (m_firstResume) {
            ShowControlBar();
            m_rightButtonUsed = true;
        }
    }
    m_firstResume = false;
    ShowStatusMessageId(IDS_BASE_POINT);
}

void CRotnodeCommand::FirstPoint()
{
    m_pointCount = 1;
    m_basePoint = m_cursorPoint;
    m_centre = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    // States left from an earlier turn are dropped before a new centre is used; PrepareJoints
    // follows only with the reference point.
    m_states.clear();
    ShowStatusMessageId(IDS_BASE_ANGLE);
}

void CRotnodeCommand::Update()
{
    if (!MayFollowCursor())
        return;
    // Erased before m_secondPoint changes, because DrawRubberBand draws to that point and
    // inverting a different line would leave the old one on the screen.
    EraseBand();
    m_secondPoint = m_cursorPoint;
    if (m_pointCount == 2) {
        m_window->GetCoordinateInput().lastPoint = m_centre;
        // Both directions are seen from the cursor towards the centre, so that their
        // difference is the cursor's turn about the centre.
        const double angle = LineAngle(m_cursorPoint.x, m_cursorPoint.y, m_centre.x, m_centre.y);
        const double increment = angle - m_previousAngle;
        const POINT2D centre = m_centre;
        // The function turns a point by the increment alone, not by the total: after 20 degrees, a
        // cursor at 25 asks for 5 more.
        MoveJoints([&centre, increment](const POINT2D& p) {
            POINT2D turned;
            return RotatePoint2D(centre, p, increment, turned);
        });
        // The sum stays the net turn: 200 and then -50 gives 150. At the limit a full turn is
        // taken off, which leaves the places of the joints unchanged.
        m_totalAngle += increment;
        if (m_totalAngle >= kFullTurn)
            m_totalAngle -= 360.0;
        m_previousAngle = angle;
    }
    ShowBand();
}

void CRotnodeCommand::NextPoint()
{
    if (m_pointCount == 1) {
        EraseBand();
        m_reference = m_cursorPoint;
        // Taken towards the centre as in Update, so the first increment starts from zero;
        // m_baseAngle looks the other way, as the arc in DrawRubberBand does.
        m_previousAngle = LineAngle(m_cursorPoint.x, m_cursorPoint.y, m_centre.x, m_centre.y);
        m_baseAngle = LineAngle(m_centre.x, m_centre.y, m_reference.x, m_reference.y);
        m_window->SetLocalAngle(0.0);
        m_pointCount = 2;
        PrepareJoints();
        m_window->GetCoordinateInput().lastPoint = m_centre;
        ShowStatusMessageId(IDS_FINISH);
        return;
    }
    // When the joints fail the test the point is ignored and the turn goes on, with the band still
    // shown.
    if (!JointsSound())
        return;
    EraseBand();
    // m_basePoint moves to the final cursor point here, while m_centre still holds the centre of
    // the turn.
    m_basePoint = m_cursorPoint;
    CommitJoints(m_totalAngle);
}

void CRotnodeCommand::OnKey(uint32_t ch)
{
    if (ch != ' ') {
        CNodeEditCommand::OnKey(ch);
        return;
    }
    // A blank toggles between the reference direction and 0 as the local angle, at any stage of
    // the command.
    m_local = !m_local;
    m_window->SetLocalAngle(m_local ? m_baseAngle : 0.0);
    ShowStatusMessageId(m_local ? IDS_LOCAL : IDS_GLOBAL);
}

// Drawn in inverting mode, so a second call with unchanged points removes the band. With one point
// it is a line from the centre to the cursor; with two the joint bands and the arc of the turn are
// added.
void CRotnodeCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || m_pointCount == 0)
        return;
    const int previous = device->SetROP2(kInvertScreen);
    if (m_pointCount == 1) {
        device->DrawSolidLine(m_centre.x, m_centre.y, m_secondPoint.x, m_secondPoint.y);
    } else {
        DrawJointBands();
        device->DrawSolidLine(m_centre.x, m_centre.y, m_secondPoint.x, m_secondPoint.y);
        const double end = LineAngle(m_centre.x, m_centre.y, m_secondPoint.x, m_secondPoint.y);
        device->DrawSolidArc(m_centre.x, m_centre.y, Distance2D(m_centre, m_reference), m_baseAngle, end);
    }
    // The device is shared with other drawing, so its former mode is put back.
    device->SetROP2(previous);
}
