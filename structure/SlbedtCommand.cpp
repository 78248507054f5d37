/*
 * Drags a slab's label by way of two shared fields: m_slab, null until a slab is hit, and
 * m_basePoint, where the label box now stands. FirstPoint fills both, Update moves the box, and
 * Commit or Cancel takes it off the screen and ends the command. Drawing the box a second time at
 * the same place removes it, and m_rubberBandHidden tells whether that is due.
 */
#include "structure/SlbedtCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"

namespace {

const bool registered = RegisterCommandClass<CSlbedtCommand>(
    "CSlbedtCommand", {{CSlbedtCommand::ID_SLBEDT, "SLBEDT MOVETEXT"}});

} // namespace

CSlbedtCommand::CSlbedtCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SLAB;
    m_contextToolbarId = TOOLBAR_SLAB;
    m_objectKind = OBJ_SLAB;
    m_objectSnapsAllowed = true;
    m_coordinateLocksApply = true;
}

void CSlbedtCommand::Start()
{
    if (GetOptionWord(1) == "MOVETEXT")
        m_mode = 0;
    m_slab = nullptr;
    m_pointCount = 0;
    m_cursorId = CURSOR_SELECTION;
    ShowStatusMessageId(IDS_PICK_SLAB);
}

void CSlbedtCommand::FirstPoint()
{
    const POINT2D p = m_cursorPoint;
    auto* slab = static_cast<CSlab*>(m_window->HitTestTypes(&p, {OBJ_SLAB}));
    if (!slab) {
        ShowStatusMessageId(IDS_NO_SLAB);
        return;
    }
    m_slab = slab;
    m_slab->Erase();
    m_basePoint = p;
    m_pointCount = 1;
    DrawRubberBand();
    m_rubberBandHidden = false;
    m_cursorId = CURSOR_SLAB;
}

void CSlbedtCommand::DrawRubberBand()
{
    if (m_slab)
        CSlabCommand::DrawLabelBox(m_window, *m_slab, m_basePoint);
}

void CSlbedtCommand::Update()
{
    if (!m_slab)
        return;
    // The old box must go while m_basePoint still holds its position.
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_basePoint = m_cursorPoint;
    DrawRubberBand();
    m_rubberBandHidden = false;
}

void CSlbedtCommand::NextPoint()
{
    if (m_slab)
        Commit();
}

void CSlbedtCommand::Commit()
{
    if (!m_rubberBandHidden)
        DrawRubberBand();
    m_rubberBandHidden = true;
    std::vector<std::unique_ptr<CDrawObject>> copies;
    // Cloned before the offset changes, so the undo record holds the label's old place.
    copies.push_back(m_slab->Clone());
    m_window->DiscardRedo();
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TEXT_MOVE));
    m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_TEXT_MOVE));
    m_window->NumberUndoGroup(3);
    m_slab->Regenerate();
    m_slab->FollowParents();
    m_slab->FinishGeometry();
    m_slab->UpdateExtents();
    const POINT2D centroid = m_slab->GetCentroid();
    // The offset counts from the centroid, read after the geometry is refreshed: a box at (5, 3)
    // over a centroid (4, 1) stores (1, 2).
    m_slab->SetLabelOffset({m_basePoint.x - centroid.x, m_basePoint.y - centroid.y});
    m_slab->Draw();
    // Erasing text in the background colour leaves traces of its edges: repaint.
    m_window->Invalidate();
    RequestPictureRefresh();
    m_slab = nullptr;
    m_pointCount = 0;
    m_done = true;
}

void CSlbedtCommand::Cancel()
{
    // Without a picked slab there is nothing to put back; otherwise the slab erased in FirstPoint
    // is drawn again with its old offset.
    if (m_slab) {
        if (!m_rubberBandHidden)
            DrawRubberBand();
        m_slab->Draw();
    }
    m_rubberBandHidden = true;
    m_slab = nullptr;
    m_pointCount = 0;
    m_done = true;
}
