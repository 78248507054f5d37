/*
 * Sets one number in the types of the selected doors and windows. Start restricts the selection to
 * that kind, ObjectsSelected asks for the number, and SetOpeningAngles changes the types and
 * pushes the undo records. The last is static and works only from its arguments, so it needs no
 * running command.
 */
#include "editing/DioopangCommand.h"

#include "architecture/DoorWindow.h"
#include "architecture/DoorWindowType.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

namespace {

const bool registered = RegisterCommandClass<CDioopangCommand>(
    "CDioopangCommand", {{CDioopangCommand::ID_CDIOOPANG, "CDIOOPANG"}});

}  // namespace

CDioopangCommand::CDioopangCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_contextToolbarId = TOOLBAR_SELECTION;
}

void CDioopangCommand::Start()
{
    ShowStatusMessageId(IDS_SELECT);
    BeginSelection({OBJ_DOOR_WINDOW});
}

void CDioopangCommand::ObjectsSelected()
{
    const std::vector<CDrawObject*> objects = GetSelectedObjects();
    // Set before the early returns, so that an empty selection and a cancelled dialog also end the
    // command.
    m_done = true;
    if (objects.empty()) {
        ShowStatusMessageId(IDS_NOTHING_SELECTED);
        return;
    }
    bool cancelled = false;
    const double angle = AskNumber(false, nullptr, 0.0, IDS_ASK_ANGLE, &cancelled);
    if (cancelled) {
        for (CDrawObject* object : objects)
            object->Deselect(true);
        return;
    }
    SetOpeningAngles(*m_window, objects, angle);
}

void CDioopangCommand::SetOpeningAngles(CDrawWnd& window, const std::vector<CDrawObject*>& objects,
                                        double angle)
{
    std::vector<std::unique_ptr<CDrawObject>> copies;
    for (CDrawObject* object : objects) {
        object->Deselect(true);
        // The clone is taken before the type is changed, because the edit record needs the former
        // state.
        copies.push_back(object->Clone());
        auto* dio = dynamic_cast<CDoorWindow*>(object);
        CDoorWindowType* type = dio ? dio->GetDoorType() : nullptr;
        if (!type)
            continue;
        // Only parameters with a nonzero flagB change: given 45, values 90 and 90 with flags 1 and
        // 0 become 45 and 90.
        for (const std::unique_ptr<CDioParameter>& parameter : type->Parameters())
            if (parameter && parameter->flagB != 0)
                parameter->value = angle;
        type->SetRegenerate();
    }
    window.DiscardRedo();
    window.PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_OPENING_ANGLE));
    window.PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    window.PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_OPENING_ANGLE));
    // The count covers the caption, the edit and the closing caption pushed above; it must change
    // with them, or undo would group the wrong records.
    window.NumberUndoGroup(3);
    window.RemoveFreeNodes();
}
