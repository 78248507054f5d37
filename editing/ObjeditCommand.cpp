/*
 * Edits objects through their settings sheets and carries the changes made in one sheet over to a
 * selection. Start hands the selected objects to EditSelection or, with none selected, leaves the
 * command waiting for FirstPoint to edit single picks. EditSelection uses the global settings as
 * scratch space: objects store their values there and load them back with the changed fields laid
 * over, so the settings are saved first and restored on the way out. Clones taken before an edit
 * become the undo records. Kinds marked editsAlone go through EditAlone instead.
 */
#include "editing/ObjeditCommand.h"

#include "editing/ObjectSettingsEdit.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "model/ToolbarComboSeam.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

const bool registered =
    RegisterCommandClass<CObjeditCommand>("CObjeditCommand", {{CObjeditCommand::ID_OBJEDIT, "OBJEDIT"}});

// The kinds whose body lies on one side of its axis by an offset.
bool KeepsAlignment(int32_t type)
{
    return type == OBJ_WALL || type == OBJ_BEAM || type == OBJ_TIE_BEAM || type == OBJ_STRIP_FOUNDATION;
}

// Restores the keep-alignment switch however the walk ends.
class CKeepAlignmentScope {
public:
    // Sets the switch off rather than back to a remembered value, so a scope nested in another
    // would end the outer one's effect too.
    ~CKeepAlignmentScope() { SetObjectEditing(false); }
};

}  // namespace

CObjeditCommand::CObjeditCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_cursorId = CURSOR_OBJEDIT;
    m_objectSnapsAllowed = false;
}

int CObjeditCommand::Alignment(double width, double offset)
{
    // With width 20, offset 0 gives 1, 10 gives 2, 20 gives 3 and 5 gives 0. A negative offset
    // such as -10 matches no test and gives 0.
    int alignment = 0;
    if (std::fabs(offset) <= kEps)
        alignment = 1;
    if (std::fabs(offset - width / 2.0) <= Tol(width / 2.0))
        alignment = 2;
    if (std::fabs(offset - width) <= Tol(width))
        alignment = 3;
    return alignment;
}

void CObjeditCommand::Start()
{
    ClearSelection();
    const std::vector<CDrawObject*> objects = GetSelectedObjects();
    if (objects.empty()) {
        ShowStatusMessageId(IDS_PICK);
        return;
    }
    EditSelection(objects);
    m_done = true;
}

void CObjeditCommand::EditSelection(const std::vector<CDrawObject*>& objects)
{
    CDrawObject* first = objects.front();
    const OBJECT_SETTINGS_EDITOR* editor = FindObjectSettingsEditor(*first);
    // The first object decides: when it edits alone, the rest of the selection is not edited.
    if (editor && editor->editsAlone) {
        EditAlone(*first);
        return;
    }
    // StoreDefaults below overwrites the settings with object values, so both ways out after this
    // line put this copy back.
    const CSettings saved = TheSettings();
    const int32_t type = first->GetType();
    // Read before the sheet opens, so that records the editor pushes itself are counted in the
    // group below.
    const int32_t firstRecord = m_window->GetUndoCurrent();
    std::vector<std::unique_ptr<CDrawObject>> copies;
    CKeepAlignmentScope alignmentScope;

    first->StoreDefaults();
    const CSettings before = TheSettings();
    const int alignmentBefore = Alignment(first->GetThickness(), first->GetDelta());
    std::unique_ptr<CDrawObject> copy = first->Clone();
    // Each edited object is noted as it was and as it ends up; the plan is brought up to date
    // around them.
    CLocalRegeneration around;
    around.Note(*first);
    if (!EditObjectSettings(*first, false, false)) {
        TheSettings() = saved;
        for (CDrawObject* object : objects)
            object->Deselect(true);
        return;
    }
    // An editor that records its own undo has already covered the first object; another copy would
    // put it in the history twice.
    if (!editor->recordsOwnUndo)
        copies.push_back(std::move(copy));
    // The values as the sheet left them, read back from the edited object.
    first->StoreDefaults();
    const CSettings after = TheSettings();
    // If the sheet changes a height from 3 to 3.5 and leaves the thickness, the height alone is
    // copied, and an object with another thickness keeps it.
    const std::vector<SETTINGS_FIELD> changed = FindChangedFields(before, after);
    first->Deselect(true);
    // An offset left as it was keeps each object's own alignment.
    if (KeepsAlignment(type) && alignmentBefore == Alignment(first->GetThickness(), first->GetDelta()))
        SetObjectEditing(true);

    for (size_t i = 1; i < objects.size(); ++i) {
        CDrawObject* object = objects[i];
        if (object->GetType() != type) {
            object->Deselect(true);
            continue;
        }
        // The object's own values go into the settings first and the changed fields over them, so
        // LoadDefaults brings back a mix of both. The clone and the note come before LoadDefaults,
        // while the object still has its old state.
        object->StoreDefaults();
        CopyFields(after, changed, TheSettings());
        copies.push_back(object->Clone());
        around.Note(*object);
        object->LoadDefaults();
        object->Deselect(true);
    }
    SetObjectEditing(false);
    TheSettings() = saved;
    around.Note(*first);
    for (size_t i = 1; i < objects.size(); ++i)
        if (objects[i]->GetType() == type)
            around.Note(*objects[i]);
    around.RegenerateAround(*m_window);
    if (!copies.empty()) {
        m_window->DiscardRedo();
        m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    }
    // One record from the editor and one from here make 2, and both are numbered as one step. A
    // single record needs no group.
    const int32_t pushed = m_window->GetUndoCurrent() - firstRecord;
    if (pushed > 1)
        m_window->NumberUndoGroup(pushed);
    std::vector<int32_t> touched;
    for (const CDrawObject* object : objects)
        touched.push_back(object->GetId());
    KeepOpeningsInWalls(firstRecord, touched);
    RequestPictureRefresh();
}

void CObjeditCommand::EditAlone(CDrawObject& object)
{
    std::unique_ptr<CDrawObject> copy = object.Clone();
    object.Erase();
    if (!EditObjectSettings(object, true, false)) {
        m_window->Invalidate();
        return;
    }
    object.Deselect(false);
    object.Regenerate();
    object.FollowParents();
    object.FinishGeometry();
    object.UpdateExtents();
    m_window->Invalidate();
    std::vector<std::unique_ptr<CDrawObject>> copies;
    copies.push_back(std::move(copy));
    m_window->DiscardRedo();
    // The edit record stands between two captions; the 3 passed to NumberUndoGroup must match the
    // number of pushes here.
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_STAIR_EDIT));
    m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
    m_window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_STAIR_EDIT));
    m_window->NumberUndoGroup(3);
    RequestPictureRefresh();
}

void CObjeditCommand::FirstPoint()
{
    // An object already picked takes precedence over a hit test at the cursor. A miss, a kind
    // without an editor or a layer closed to editing leaves the click with no effect but the
    // refresh.
    CDrawObject* object = m_pickedObject ? m_pickedObject : m_window->HitTest(&m_cursorPoint);
    const OBJECT_SETTINGS_EDITOR* editor = object ? FindObjectSettingsEditor(*object) : nullptr;
    if (object && editor && object->IsLayerEditable()) {
        if (editor->editsAlone) {
            EditAlone(*object);
        } else {
            std::unique_ptr<CDrawObject> copy = object->Clone();
            const int32_t undoBefore = m_window->GetUndoCurrent();
            const int32_t editedId = object->GetId();
            const bool edited = EditObjectSettings(*object, true, true);
            if (edited && !editor->recordsOwnUndo) {
                std::vector<std::unique_ptr<CDrawObject>> copies;
                copies.push_back(std::move(copy));
                m_window->DiscardRedo();
                m_window->PushUndo(std::make_unique<CObjectEditUndoRecord>(std::move(copies)));
            }
            if (edited)
                KeepOpeningsInWalls(undoBefore, {editedId});
        }
    }
    RequestPictureRefresh();
}
