/*
 * Moves the view by the distance between two clicks, with an inverted line following the cursor
 * between them. FirstPoint fixes the base, Update erases the old line before drawing the new one,
 * and NextPoint removes the line, pans and records the undo step.
 */
#include "view/PanCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/UndoRecords.h"
#include "view/TransparentCommandParts.h"

#include <memory>

static const bool registered = RegisterCommandClass<CPanCommand>("CPanCommand", {{13080, "@PAN"}});

CPanCommand::CPanCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    m_cursorId = CURSOR_PAN;
    m_orthoApplies = false;
    m_jointTrackingAllowed = true;
}

void CPanCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_pointCount = 1;
    m_rubberBandHidden = true;
}

void CPanCommand::Update()
{
    DrawRubberBandIf(!m_rubberBandHidden);
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CPanCommand::DrawRubberBand()
{
    DrawInvertedLine(*m_window, m_basePoint, m_secondPoint);
}

void CPanCommand::NextPoint()
{
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    m_secondPoint = m_cursorPoint;
    m_pointCount = 0;
    m_done = true;
    // A drag within the tolerance ends the command without panning or touching undo and redo.
    if (SamePoint(m_basePoint, m_secondPoint))
        return;
    // Base minus second: a drag from (10,5) to (14,8) passes -4 and -3.
    const ZOOM_RECORD moved =
        m_window->PanView(m_basePoint.x - m_secondPoint.x, m_basePoint.y - m_secondPoint.y);
    const double rect[4] = {moved.x1, moved.y1, moved.x2, moved.y2};
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_PAN_UNDO));
    m_window->PushUndo(std::make_unique<CZoomUndoRecord>(rect, false));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_PAN_UNDO));
    // The count must match the three records pushed above, so that they form one group.
    m_window->NumberUndoGroup(3);
    m_window->Invalidate();
}

void CPanCommand::Cancel()
{
    if (!m_rubberBandHidden && m_pointCount != 0)
        DrawRubberBand();
    m_rubberBandHidden = true;
    m_pointCount = 0;
    m_done = true;
}
