#include "editing/SetlayerCommand.h"

#include "editing/ChangeLayerDialog.h"
#include "editing/UndoGroupBuilder.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/LocalRegeneration.h"
#include "model/UndoRecords.h"

namespace {

const bool registered = RegisterCommandClass<CSetlayerCommand>(
    "CSetlayerCommand", {{CSetlayerCommand::ID_SETLAYER, "SETLAYER"}});

}  // namespace

CSetlayerCommand::CSetlayerCommand(CDrawWnd* window, const std::string& name)
    : CEditingCommand(window, name)
{
    (void)registered;
}

void CSetlayerCommand::Start()
{
    m_window->RebuildSelection();
    TakeSelection(IDS_SELECT, true);
}

void CSetlayerCommand::ObjectsSelected()
{
    m_window->RebuildSelection();
    const std::vector<CDrawObject*> objects = GetSelectedObjects();
    std::string layerName;
    if (!objects.empty()) {
        if (RunChangeLayerDialog(m_window, objects, layerName))
            ChangeLayer(*m_window, objects, layerName);
        else
            for (CDrawObject* object : objects)
                object->Render(false);
    }
    m_done = true;
}

std::string CSetlayerCommand::SharedLayerName(const CDrawWnd& window,
                                              const std::vector<CDrawObject*>& objects)
{
    const CLayer* shared = nullptr;
    for (const CDrawObject* object : objects) {
        const CLayer* layer = window.GetLayerTable().FindById(object->GetLayerId(), false);
        if (!layer)
            continue;
        if (shared && shared != layer)
            return {};
        shared = layer;
    }
    return shared ? shared->GetName() : std::string();
}

bool CSetlayerCommand::ChangeLayer(CDrawWnd& window, const std::vector<CDrawObject*>& objects,
                                   const std::string& layerName)
{
    if (objects.empty() || layerName.empty())
        return false;
    const CLayer* layer = window.GetLayerTable().FindByName(layerName, false);
    if (!layer)
        return false;
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.reserve(objects.size());
    // A column on a layer that is off cuts nothing at its joints, so the members around an
    // object that changes layer are joined again, as a whole regeneration would join them.
    CLocalRegeneration around;
    for (CDrawObject* object : objects) {
        object->Deselect(true);
        // An object already there is no change; one that cannot be copied could not be
        // taken back.
        if (object->GetLayerId() == layer->GetId())
            continue;
        std::unique_ptr<CDrawObject> copy = object->Clone();
        if (!copy)
            continue;
        copies.push_back(std::move(copy));
        object->SetLayerId(layer->GetId());
        around.Note(*object);
    }
    window.RebuildSelection();
    if (copies.empty())
        return false;
    CUndoGroupBuilder group(window, IDS_UNDO_SET_LAYER);
    group.Push(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    around.RegenerateAround(window);
    group.Finish();
    // An object that went to a layer that is off leaves the screen.
    window.Invalidate();
    return true;
}
