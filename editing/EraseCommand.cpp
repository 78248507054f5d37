#include "editing/EraseCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/UndoRecords.h"

namespace {

const bool registered =
    RegisterCommandClass<CEraseCommand>("CEraseCommand", {{CEraseCommand::ID_ERASE, "ERASE"}});

}  // namespace

CEraseCommand::CEraseCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    // Enter after an erase does not erase again.
    m_repeatable = false;
}

void CEraseCommand::Start()
{
    m_window->RebuildSelection();
    TakeSelection(IDS_SELECT, true);
}

void CEraseCommand::ObjectsSelected()
{
    // A dependent may deselect its owner (a slab the user keeps), so the window's selection
    // decides what goes.
    for (CDrawObject* object : GetSelectedObjects())
        object->SelectDependents();
    m_window->RebuildSelection();
    std::vector<CDrawObject*> doomed;
    for (int32_t id : m_window->GetSelectedObjectIds())
        if (CDrawObject* object = m_window->FindObjectById(id))
            doomed.push_back(object);
    CLocalRegeneration around;
    for (CDrawObject* object : doomed) {
        object->Deselect(true);
        object->SetFlags(OBJF_SELECTED, true);
        object->Erase();
        around.Note(*object);
        object->Disconnect();
    }
    std::vector<std::unique_ptr<CDrawObject>> removed;
    removed.reserve(doomed.size());
    CDrawObjectSet& set = m_window->GetObjects();
    for (CDrawObject* object : doomed) {
        object->SetFlags(OBJF_SELECTED, false);
        if (set.Remove(object))
            removed.emplace_back(object);
    }
    m_window->RebuildSelection();
    if (!removed.empty()) {
        m_window->DiscardRedo();
        m_window->PushUndo(std::make_unique<CDeleteUndoRecord>(std::move(removed), true));
        // What stood against the erased objects (a slab cut round a column, walls mitred at a
        // joint) is drawn anew now, as the record's redo does, not at some later regeneration.
        around.RegenerateAround(*m_window);
    }
    m_window->RemoveFreeNodes();
    RequestViewRefresh();
    m_done = true;
}
