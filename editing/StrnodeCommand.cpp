/*
 * Shifts the selected joints along with the cursor in small steps and commits them on the second
 * click. The first click fixes the base point and prepares the joints; each later move applies
 * only the difference from the previous cursor position and adds it to the total displacement. The
 * band shows the affected objects and a line from the first click to the cursor.
 */
#include "editing/StrnodeCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/OutputDevice.h"
#include "platform/StatusBar.h"

namespace {

const bool registered =
    RegisterCommandClass<CStrnodeCommand>("CStrnodeCommand", {{CStrnodeCommand::ID_STRNODE, "STRNODE"}});

constexpr int kInvertScreen = 6;

}  // namespace

CStrnodeCommand::CStrnodeCommand(CDrawWnd* window, const std::string& name) : CNodeEditCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_cursorId = CURSOR_STRNODE;
}

void CStrnodeCommand::Start()
{
    m_displacement = {0.0, 0.0};
    StartJointSelection(IDS_SELECT_JOINTS);
}

void CStrnodeCommand::Resume()
{
    SetCursor();
    ShowControlBar();
    // Only the first return from the selection checks for joints; an empty selection ends the
    // command there.
    if (m_firstResume) {
        m_window->RebuildSelection();
        if (SelectedJoints().empty()) {
            m_done = true;
            FreePointList();
        } else {
            m_rightButtonUsed = true;
        }
    }
    m_firstResume = false;
    ShowStatusMessageId(IDS_BASE_POINT);
}

void CStrnodeCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    // This point stays put as the start of the drawn line, while m_basePoint moves on with the
    // cursor.
    m_firstPoint = m_cursorPoint;
    m_currentPoint = m_cursorPoint;
    m_pointCount = 1;
    PrepareJoints();
    ShowStatusMessageId(IDS_NEW_PLACES);
}

void CStrnodeCommand::Update()
{
    if (!MayFollowCursor())
        return;
    EraseBand();
    const double dx = m_cursorPoint.x - m_basePoint.x;
    const double dy = m_cursorPoint.y - m_basePoint.y;
    m_displacement.x += dx;
    m_displacement.y += dy;
    // The joints already hold the earlier steps: a cursor going from (0, 0) to (3, 1) and then (5,
    // 1) moves them by (3, 1) and (2, 0), in total (5, 1).
    MoveJoints([dx, dy](const POINT2D& p) { return POINT2D{p.x + dx, p.y + dy}; });
    // Without this the next move would apply the same step again.
    m_basePoint = m_cursorPoint;
    m_currentPoint = m_cursorPoint;
    ShowBand();
}

void CStrnodeCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || m_pointCount == 0)
        return;
    const int previous = device->SetROP2(kInvertScreen);
    DrawJointBands();
    device->DrawSolidLine(m_firstPoint.x, m_firstPoint.y, m_currentPoint.x, m_currentPoint.y);
    device->SetROP2(previous);
}

void CStrnodeCommand::NextPoint()
{
    // Unsound joints leave the command running, so the user can move on and click elsewhere.
    if (!JointsSound())
        return;
    EraseBand();
    m_secondPoint = m_cursorPoint;
    CommitJoints(0.0);
}
