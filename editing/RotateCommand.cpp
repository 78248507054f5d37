/*
 * Turns the selected objects live about a centre and commits the net angle as one undo record.
 * m_pointCount carries the state: 0 before the centre, 1 while the reference point is awaited, 2
 * while the objects follow the cursor. Update turns the objects by the change since the last
 * cursor position and adds it to m_totalAngle, which NextPoint commits and Cancel turns back. The
 * reference line and the bands are drawn and later removed around these steps, so the order of the
 * calls matters.
 */
#include "editing/RotateCommand.h"

#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

namespace {

// Registration runs during static initialisation, so the command is known by its id and name
// without a call from elsewhere.
const bool registered =
    RegisterCommandClass<CRotateCommand>("CRotateCommand", {{CRotateCommand::ID_ROTATE, "ROTATE"}});

constexpr int kInvertScreen = 6;

}  // namespace

CRotateCommand::CRotateCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_ROTATE;
}

void CRotateCommand::Start()
{
    m_local = false;
    m_previousAngle = 0.0;
    m_totalAngle = 0.0;
    m_rubberBandHidden = true;
    // Always selection mode: objects selected before are taken into the list, and the right
    // button still ends the selection.
    TakeSelection(IDS_SELECT, false);
}

// An empty selection ends the command, as there is nothing to turn.
void CRotateCommand::ObjectsSelected()
{
    ShowStatusMessageId(IDS_BASE_POINT);
    if (GetSelectedObjects().empty())
        m_done = true;
}

// m_basePoint and m_centre start as the same point; Cancel turns back about the former, Update
// turns about the latter.
void CRotateCommand::FirstPoint()
{
    m_pointCount = 1;
    m_basePoint = m_cursorPoint;
    m_centre = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    m_rubberBandHidden = true;
    ShowStatusMessageId(IDS_BASE_ANGLE);
}

void CRotateCommand::Update()
{
    if (!MayFollowCursor())
        return;
    // The band must go while m_secondPoint still holds the point it was drawn to; DrawObjectBands
    // takes the end of its arc from there.
    EraseBand();
    m_secondPoint = m_cursorPoint;
    if (m_pointCount == 2) {
        m_window->GetCoordinateInput().lastPoint = m_centre;
        // Both directions are seen from the cursor towards the centre, so that their
        // difference is the cursor's turn about the centre.
        const double angle = LineAngle(m_cursorPoint.x, m_cursorPoint.y, m_centre.x, m_centre.y);
        // The objects already stand at the previous angle, so only the difference is applied.
        // Directions of 30, 50 and 45 degrees turn them by 20 and then by -5, and the total is 15.
        const double increment = angle - m_previousAngle;
        for (CDrawObject* object : GetSelectedObjects())
            object->Rotate(increment, &m_centre);
        // A jump in the direction does no harm: from 350 to 10 the increment is -340, the same
        // turn as 20. A total of 359.99998 is past the limit and becomes -0.00002.
        m_totalAngle += increment;
        if (m_totalAngle >= kFullTurn)
            m_totalAngle -= 360.0;
        m_previousAngle = angle;
    }
    ShowBand();
}

void CRotateCommand::NextPoint()
{
    if (m_pointCount == 1) {
        EraseBand();
        m_reference = m_cursorPoint;
        // The two angles look opposite ways along the same line: m_previousAngle towards the
        // centre, to match Update, and m_baseAngle away from it, for the arc and the local angle.
        m_previousAngle = LineAngle(m_cursorPoint.x, m_cursorPoint.y, m_centre.x, m_centre.y);
        m_baseAngle = LineAngle(m_centre.x, m_centre.y, m_reference.x, m_reference.y);
        m_window->SetLocalAngle(0.0);
        m_pointCount = 2;
        HideSelected();
        DrawReferenceLine();
        ShowStatusMessageId(IDS_FINISH);
        return;
    }
    // A refusal leaves m_pointCount at 2, so the drag goes on and another point can be given.
    if (!MayCommitDrag())
        return;
    EraseBand();
    DrawReferenceLine();
    // A turn back to the first direction is no step.
    if (m_totalAngle == 0.0) {
        m_pointCount = 0;
        EndDragWithoutStep();
        return;
    }
    // The undo position is read before the new record is pushed, and the ids are copied before
    // they are moved into it; KeepOpeningsInWalls needs both afterwards.
    const int32_t undoBefore = m_window->GetUndoCurrent();
    CIdArray ids;
    CommitDragged(ids);
    const std::vector<int32_t> touched(ids.begin(), ids.end());
    m_window->DiscardRedo();
    auto record = std::make_unique<CRotateUndoRecord>(m_centre.x, m_centre.y, m_totalAngle, std::move(ids));
    // The window takes over the record, so a plain pointer is kept for FinishMovingStep.
    CRotateUndoRecord* pushed = record.get();
    m_window->PushUndo(std::move(record));
    m_pointCount = 0;
    FinishMovingStep(pushed);
    KeepOpeningsInWalls(undoBefore, touched);
}

void CRotateCommand::OnKey(uint32_t ch)
{
    if (ch != ' ') {
        CEditingCommand::OnKey(ch);
        return;
    }
    // The blank switches the local angle between the reference direction and 0; other keys go to
    // the base class.
    m_local = !m_local;
    m_window->SetLocalAngle(m_local ? m_baseAngle : 0.0);
    ShowStatusMessageId(m_local ? IDS_LOCAL : IDS_GLOBAL);
}

void CRotateCommand::Cancel()
{
    if (m_pointCount >= 1)
        EraseBand();
    // Objects have been turned only in this state. One turn by the negative total undoes the
    // increments together, as they add up to it apart from full turns.
    if (m_pointCount == 2) {
        DrawReferenceLine();
        for (CDrawObject* object : GetSelectedObjects())
            object->Rotate(-m_totalAngle, &m_basePoint);
        PutBackPlaces();
        ShowAgainAfterCancel();
    }
    m_pointCount = 0;
    m_done = true;
}

void CRotateCommand::DrawObjectBands()
{
    if (m_pointCount != 2)
        return;
    CEditingCommand::DrawObjectBands();
    COutputDevice* device = m_window->GetOutputDevice();
    // Seen from the centre outwards like m_baseAngle, so the arc runs from the reference direction
    // to the cursor at the reference point's distance.
    const double end = LineAngle(m_centre.x, m_centre.y, m_secondPoint.x, m_secondPoint.y);
    device->DrawSolidArc(m_centre.x, m_centre.y, Distance2D(m_centre, m_reference), m_baseAngle, end);
}

// Inverting the same line twice restores the screen, so the calls go in pairs: NextPoint draws it
// when the drag begins, and the commit or Cancel removes it. m_reference must not change in
// between.
void CRotateCommand::DrawReferenceLine()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device)
        return;
    const int previous = device->SetROP2(kInvertScreen);
    device->DrawSolidLine(m_centre.x, m_centre.y, m_reference.x, m_reference.y);
    device->SetROP2(previous);
}
