/*
 * Swaps each selected composite object for the pieces it draws. Start gathers the selection,
 * ObjectsSelected goes straight on to FirstPoint, and FirstPoint renders each source into a
 * collecting device before taking it out of the drawing. Pieces and sources share one undo group,
 * and one regeneration at the end covers both.
 */
#include "editing/GenexplodeCommand.h"

#include "drafting/Flatten2DDevice.h"
#include "editing/UndoGroupBuilder.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

namespace {

const bool registered = RegisterCommandClass<CGenexplodeCommand>(
    "CGenexplodeCommand", {{CGenexplodeCommand::ID_GENEXPLODE, "GENEXPLODE"}});

}  // namespace

CGenexplodeCommand::CGenexplodeCommand(CDrawWnd* window, const std::string& name)
    : CEditingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_SELECTION;
}

void CGenexplodeCommand::Start()
{
    m_pointCount = 0;
    TakeSelection(IDS_SELECT, false,
                  {OBJ_INSIDE_DIMENSION, OBJ_OUTSIDE_DIMENSION, OBJ_FREE_DIMENSION,
                   OBJ_SECTION_LEVEL_MARK, OBJ_LEVEL_MARK, OBJ_LABEL, OBJ_BLOCK, OBJ_REINFORCEMENT,
                   OBJ_STAIR});
}

void CGenexplodeCommand::ObjectsSelected()
{
    if (GetSelectedObjects().empty()) {
        m_done = true;
        return;
    }
    SetCursor();
    FirstPoint();
}

void CGenexplodeCommand::FirstPoint()
{
    // The list is copied: the sources leave the drawing while it is walked.
    const std::vector<CDrawObject*> sources = GetSelectedObjects();
    CUndoGroupBuilder group(*m_window, IDS_UNDO_EXPLODE);
    std::vector<std::unique_ptr<CDrawObject>> removed;
    CDrawObjectSet& set = m_window->GetObjects();
    // What the sources leave and what their pieces come to; kinds the local road does not
    // cover (texts, hatches) regenerate the whole window.
    CLocalRegeneration around;
    for (CDrawObject* source : sources) {
        source->Deselect(true);
        source->Erase();
        auto flatten = std::make_unique<CFlatten2DDevice>(m_window, m_window);
        flatten->SetDrawPriority(source->GetDrawPriority());
        flatten->SetCollecting(true);
        // The window owns the device from BeginFlatten on, so the piece list, a reference into the
        // device, is read before EndFlatten.
        CFlatten2DDevice* device = flatten.get();
        m_window->BeginFlatten(std::move(flatten));
        source->Render(true);
        const std::vector<CDrawObject*>& pieces = device->GetCreatedObjects();
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The flag is true for the first and the last piece of a source: of four pieces, for 0
            // and 3.
            group.PushCreated(pieces[i], i == 0 || i + 1 == pieces.size());
            around.Note(*pieces[i]);
        }
        m_window->EndFlatten();
        // Noted before Disconnect, while the source still has its links.
        around.Note(*source);
        source->Disconnect();
        // Ownership moves to the undo record only if the set gave the source up; otherwise it
        // would have two owners.
        if (set.Remove(source))
            removed.emplace_back(source);
    }
    group.Push(std::make_unique<CDeleteUndoRecord>(std::move(removed), true));
    group.Finish();
    m_window->RebuildSelection();
    around.RegenerateAround(*m_window);
    ShowStatusMessageId(IDS_EXPLODED);
    m_pointCount = 0;
    m_done = true;
}
