/*
 * Carries a selection through transformed clones to new objects in one undo group. Clones are made
 * at the first point, shown as the band, and handed to the drawing by CommitCopies or dropped by
 * Cancel. Clone and source are paired by index, so the selection must keep its order from
 * MakeCopies to the commit.
 */
#include "editing/CopyTransformCommand.h"

#include "editing/UndoGroupBuilder.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

CCopyTransformCommand::CCopyTransformCommand(CDrawWnd* window, const std::string& name)
    : CEditingCommand(window, name)
{
}

CCopyTransformCommand::~CCopyTransformCommand() = default;

void CCopyTransformCommand::AskFirstPointOrEnd(int32_t promptId)
{
    if (GetSelectedObjects().empty()) {
        m_done = true;
        return;
    }
    ShowStatusMessageId(promptId);
    m_cursorId = kPointCursor;
}

void CCopyTransformCommand::BeginCopiesAtCursor()
{
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    m_pointCount = 1;
    // No band is on the screen yet; without this mark the next EraseBand would draw one instead of
    // removing it.
    m_rubberBandHidden = true;
    MakeCopies();
}

void CCopyTransformCommand::MakeCopies()
{
    m_copies.clear();
    m_copies.reserve(GetSelectedObjects().size());
    for (const CDrawObject* source : GetSelectedObjects()) {
        std::unique_ptr<CDrawObject> copy = source->Clone();
        copy->ClearParents();
        copy->ClearChildren();
        m_copies.push_back(std::move(copy));
    }
}

void CCopyTransformCommand::CommitCopies(int32_t captionId, bool removeSources)
{
    // Erasing means drawing the same shapes again, so it must come before FinishCopy changes the
    // copies or the list is emptied.
    EraseBand();
    m_window->DiscardRedo();
    CUndoGroupBuilder group(*m_window, captionId);
    const std::vector<CDrawObject*> sources = GetSelectedObjects();
    std::vector<std::unique_ptr<CDrawObject>> removed;
    CDrawObjectSet& set = m_window->GetObjects();
    // Each copy and each source taken away, noted while in the drawing: the step regenerates
    // around them.
    CLocalRegeneration around;
    for (size_t i = 0; i < m_copies.size() && i < sources.size(); ++i) {
        CDrawObject* source = sources[i];
        FinishCopy(*source, *m_copies[i]);
        around.Note(*AddNewObject(std::move(m_copies[i]), group));
        source->Deselect(true);
        if (!removeSources)
            continue;
        around.Note(*source);
        source->Erase();
        source->Disconnect();
        // The source is owned here only once the set has given it up; taking it regardless could
        // leave two owners. The delete record then keeps it for undo.
        if (set.Remove(source))
            removed.emplace_back(source);
    }
    m_copies.clear();
    if (!removed.empty())
        group.Push(std::make_unique<CDeleteUndoRecord>(std::move(removed), true));
    group.Finish();
    m_window->RebuildSelection();
    m_pointCount = 0;
    // FinishMovingStep reads its surroundings from m_movedFrom, and an empty one would regenerate
    // the whole window.
    m_movedFrom = around;
    FinishMovingStep();
}

void CCopyTransformCommand::Cancel()
{
    for (CDrawObject* source : GetSelectedObjects())
        source->Deselect(true);
    // The band is erased while the copies that form it still exist.
    if (m_pointCount != 0)
        EraseBand();
    m_copies.clear();
    m_pointCount = 0;
    m_done = true;
}

void CCopyTransformCommand::DrawObjectBands()
{
    for (const std::unique_ptr<CDrawObject>& copy : m_copies)
        copy->DrawRubberBand();
}

void CCopyTransformCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    // The base class draws the line and then calls DrawObjectBands, which is overridden here, so
    // the copies appear on either path.
    if (m_showBaseLine || !device || m_selectionMode) {
        CEditingCommand::DrawRubberBand();
        return;
    }
    // The raster operation that inverts the screen, so that a second band erases the first.
    const int previous = device->SetROP2(6);
    DrawObjectBands();
    device->SetROP2(previous);
}
