/*
 * Changes the visible part of a drawing and records the zooms to a rectangle for undo. Start runs
 * the variants that need no points and sets m_done; otherwise the command stays open, FirstPoint
 * fixes one corner, Update redraws the rubber band as the cursor moves, and NextPoint zooms and
 * finishes. m_rubberBandHidden tells these three whether a band is on the screen.
 */
#include "view/ZoomCommand.h"

#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "view/TransparentCommandParts.h"

#include <cmath>
#include <memory>

static const bool registered = RegisterCommandClass<CZoomCommand>(
    "CZoomCommand", {{13020, "@ZOOM WINDOW"},
                     {13030, "@ZOOM EXTENTS"},
                     {13040, "@ZOOM PREVIOUS"},
                     {13050, "@ZOOM ALL"},
                     {14360, "ZOOM SELECTION"}});

CZoomCommand::CZoomCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    m_cursorId = CURSOR_ZOOM;
    m_orthoApplies = false;
    m_gridLockApplies = false;
}

void CZoomCommand::Start()
{
    // "WINDOW" matches no branch, so m_done stays as it was and the command goes on to ask for
    // points.
    const std::string variant = GetOptionWord(1);
    if (variant == "ALL") {
        m_window->ZoomAll();
        m_done = true;
    } else if (variant == "PREVIOUS") {
        const std::vector<ZOOM_RECORD>& history = m_window->GetZoomHistory();
        if (history.size() > 1) {
            const ZOOM_RECORD& last = history.back();
            // The newest history entry is copied before ZoomPrevious runs. With one entry or none,
            // no undo record is made, but ZoomPrevious is still called.
            const double rect[4] = {last.x1, last.y1, last.x2, last.y2};
            m_window->DiscardRedo();
            m_window->PushUndo(std::make_unique<CZoomUndoRecord>(rect, true));
        }
        m_window->ZoomPrevious();
        m_done = true;
    } else if (variant == "EXTENTS") {
        m_window->ZoomExtents(true, true);
        m_window->CenterScrollBars();
        m_window->Invalidate();
        m_done = true;
    } else if (variant == "SELECTION") {
        ZoomToSelection();
        m_done = true;
    }
}

void CZoomCommand::ZoomToSelection()
{
    if (m_window->GetSelectedCount() == 0)
        return;
    m_window->RebuildSelection();
    // The box starts inverted; if no id leads to an object it stays so, and the test after the
    // loop leaves the view alone.
    double minX = 1.7e200, minY = 1.7e200, maxX = -1.7e200, maxY = -1.7e200;
    for (int32_t id : m_window->GetSelectedObjectIds()) {
        const CDrawObject* object = m_window->FindObjectById(id);
        if (!object)
            continue;
        const BOX2D& box = object->GetBox();
        if (box.xmin < minX - Tol(minX))
            minX = box.xmin;
        if (box.ymin < minY - Tol(minY))
            minY = box.ymin;
        if (box.xmax > maxX + Tol(maxX))
            maxX = box.xmax;
        if (box.ymax > maxY + Tol(maxY))
            maxY = box.ymax;
    }
    if (minX > maxX || minY > maxY)
        return;
    // The margin is 2.5% of the width on all four sides: a box from (0, 0) to (200, 40) gives 5,
    // so the zoom goes from (-5, -5) to (205, 45).
    const double margin = 0.025 * (maxX - minX);
    const double rect[4] = {minX - margin, minY - margin, maxX + margin, maxY + margin};
    m_window->ZoomToRect(rect[0], rect[1], rect[2], rect[3]);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CZoomUndoRecord>(rect, false));
    m_window->RedrawSelectionSets();
}

void CZoomCommand::FirstPoint()
{
    m_basePoint = m_cursorPoint;
    m_pointCount = 1;
    m_rubberBandHidden = true;
}

void CZoomCommand::Update()
{
    // The band on the screen is handled while m_secondPoint still holds its old end; moving the
    // point first would lose that position.
    DrawRubberBandIf(!m_rubberBandHidden);
    m_secondPoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CZoomCommand::NextPoint()
{
    // Two equal points span no rectangle. The first corner is kept and the command waits for
    // another second point.
    if (SamePoint(m_basePoint, m_cursorPoint)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return;
    }
    DrawRubberBandIf(!m_rubberBandHidden);
    m_rubberBandHidden = true;
    m_pointCount = 0;
    const double rect[4] = {m_basePoint.x, m_basePoint.y, m_cursorPoint.x, m_cursorPoint.y};
    m_window->ZoomToRect(rect[0], rect[1], rect[2], rect[3]);
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CZoomUndoRecord>(rect, false));
    m_done = true;
}
