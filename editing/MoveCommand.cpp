/*
 * Drags the selected objects themselves by small increments and records their sum as one step.
 * m_basePoint stays at the start while m_lastPoint marks how far the objects have really come, so
 * their difference is the whole displacement. NextPoint commits that difference, and Cancel
 * applies its opposite. m_pointCount tells whether a drag is under way.
 */
#include "editing/MoveCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

namespace {

const bool registered =
    RegisterCommandClass<CMoveCommand>("CMoveCommand", {{CMoveCommand::ID_MOVE, "MOVE"}});

}  // namespace

CMoveCommand::CMoveCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_MOVE;
}

void CMoveCommand::Start()
{
    TakeSelection(IDS_SELECT, true);
}

void CMoveCommand::ObjectsSelected()
{
    ShowStatusMessageId(IDS_BASE_POINT);
    if (GetSelectedObjects().empty())
        m_done = true;
}

void CMoveCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    // All three points start equal, so the first increment is measured from the base point.
    m_lastPoint = m_cursorPoint;
    m_pointCount = 1;
    m_rubberBandHidden = true;
    HideSelected();
    ShowStatusMessageId(IDS_TARGET_POINT);
}

void CMoveCommand::Update()
{
    if (!MayFollowCursor())
        return;
    EraseBand();
    m_secondPoint = m_cursorPoint;
    // With base (0, 0) and cursor stops (3, 0) and (5, 2), the increments are (3, 0) and (2, 2),
    // which add up to the last point.
    const double dx = m_cursorPoint.x - m_lastPoint.x;
    const double dy = m_cursorPoint.y - m_lastPoint.y;
    for (CDrawObject* object : GetSelectedObjects())
        object->Move(dx, dy, true);
    m_lastPoint = m_cursorPoint;
    ShowBand();
}

void CMoveCommand::NextPoint()
{
    if (!MayCommitDrag())
        return;
    EraseBand();
    m_pointCount = 0;
    // Read before the push, so that KeepOpeningsInWalls gets the undo position from before this
    // step.
    const int32_t undoBefore = m_window->GetUndoCurrent();
    // Uses the last followed point, not the cursor: Update may have declined to follow, and the
    // record must match where the objects are.
    const double dx = m_lastPoint.x - m_basePoint.x;
    const double dy = m_lastPoint.y - m_basePoint.y;
    // A drop on the base point is no step.
    if (dx == 0.0 && dy == 0.0) {
        EndDragWithoutStep();
        return;
    }
    CIdArray ids;
    CommitDragged(ids);
    // Copied first, because ids is moved into the record below.
    const std::vector<int32_t> touched(ids.begin(), ids.end());
    m_window->DiscardRedo();
    auto record = std::make_unique<CMoveUndoRecord>(dx, dy, std::move(ids));
    // The undo list takes ownership; this plain pointer lets the step be finished after the push.
    CMoveUndoRecord* pushed = record.get();
    m_window->PushUndo(std::move(record));
    FinishMovingStep(pushed);
    KeepOpeningsInWalls(undoBefore, touched);
}

void CMoveCommand::Cancel()
{
    // Before the base point is given nothing has moved, so there is nothing to put back.
    if (m_pointCount != 0) {
        EraseBand();
        // One move back undoes the sum of the increments; the places saved at the start
        // take off what rounding left of it.
        const double dx = m_basePoint.x - m_lastPoint.x;
        const double dy = m_basePoint.y - m_lastPoint.y;
        for (CDrawObject* object : GetSelectedObjects())
            object->Move(dx, dy, true);
        PutBackPlaces();
        ShowAgainAfterCancel();
    }
    m_pointCount = 0;
    m_done = true;
}
