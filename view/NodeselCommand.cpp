/*
 * Toggles joints between selected and deselected, one by a click near it or several by a
 * rectangle. FirstPoint either toggles at once or opens the rectangle by setting m_pointCount to
 * 1; Update moves the band and NextPoint closes it. m_rubberBandHidden tells whether a band is on
 * screen, so that each erase matches an earlier draw. Cancel and the right button both finish
 * through End and leave the toggled joints as they are.
 */
#include "view/NodeselCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>

static const bool registered =
    RegisterCommandClass<CNodeselCommand>("CNodeselCommand", {{11600, "@NODESEL"}});

static void ToggleJoint(CNode& joint)
{
    if (joint.IsSelected()) {
        joint.Deselect();
        return;
    }
    joint.Select();
    joint.SavePosition();
}

CNodeselCommand::CNodeselCommand(CDrawWnd* window, const std::string& name)
    : CCommand(window, name)
{
    m_cursorId = CURSOR_JOINTS;
    m_objectKind = 1;
    m_jointTrackingAllowed = true;
    m_orthoApplies = false;
    m_gridLockApplies = false;
}

void CNodeselCommand::Start()
{
    ShowStatusMessageId(IDS_SELECT_JOINTS);
}

void CNodeselCommand::FirstPoint()
{
    CNode* joint = m_window->FindNearestNode(m_cursorPoint);
    if (!joint) {
        m_basePoint = m_cursorPoint;
        m_pointCount = 1;
        // No band has been drawn yet, so the first Update must not try to erase one.
        m_rubberBandHidden = true;
        return;
    }
    ToggleJoint(*joint);
}

void CNodeselCommand::Update()
{
    DrawRubberBandIf(!m_rubberBandHidden);
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CNodeselCommand::NextPoint()
{
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    // The command is not done: the next click starts a new pick.
    m_pointCount = 0;
    // The corners may be clicked in any order, so they are sorted before the test.
    const double minX = std::min(m_basePoint.x, m_cursorPoint.x);
    const double maxX = std::max(m_basePoint.x, m_cursorPoint.x);
    const double minY = std::min(m_basePoint.y, m_cursorPoint.y);
    const double maxY = std::max(m_basePoint.y, m_cursorPoint.y);
    // Toggling changes no position, so the set can be walked while toggling.
    int found = 0;
    for (CNode* joint : m_window->GetNodes()) {
        const double x = joint->GetX();
        const double y = joint->GetY();
        // Joints on the edge are left out: between corners (0,0) and (10,5), a joint at (9,3)
        // toggles but one at (10,3) does not.
        if (x > minX && x < maxX && y > minY && y < maxY) {
            ToggleJoint(*joint);
            ++found;
        }
    }
    std::string text;
    FormatResString(text, IDS_JOINTS_FOUND, found);
    ShowStatusMessage(text);
}

void CNodeselCommand::End(bool redrawSelection)
{
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    if (redrawSelection)
        m_window->RedrawSelectionSets();
    m_pointCount = 0;
    m_done = true;
    // The command underneath carries on from where this one left the cursor.
    m_window->GetCurrentCommand()->SetCursorPoint(m_cursorPoint);
}

void CNodeselCommand::Cancel()
{
    End(true);
}

bool CNodeselCommand::OnRightButton()
{
    End(false);
    return true;
}
