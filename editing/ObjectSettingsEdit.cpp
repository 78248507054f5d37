/*
 * Looks up an object's sheet by effective type and runs it along one of two paths. Normally the
 * object's values go into the shared settings, the sheet edits them there, and LoadDefaults brings
 * them back. An object edited alone is cloned first, and the clone replaces it on Cancel.
 */
#include "editing/ObjectSettingsEdit.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"

#include <map>
#include <memory>

namespace {

std::map<int32_t, OBJECT_SETTINGS_EDITOR>& Editors()
{
    // Built on first use, so editors can be registered during static initialization whatever the
    // order of the source files.
    static std::map<int32_t, OBJECT_SETTINGS_EDITOR> editors;
    return editors;
}

// The copy of an object edited alone takes its place again (same id).
void PutCopyBack(CDrawObject& object, std::unique_ptr<CDrawObject> copy)
{
    // Read before the object is deleted, as the rest still needs the window.
    CDrawWnd* window = object.GetWindow();
    if (!window)
        return;
    object.Erase();
    // The old object leaves its joints before the copy with the same id connects to them.
    object.Disconnect();
    if (window->GetObjects().Remove(&object))
        delete &object;
    CDrawObject* restored = copy.release();
    window->GetObjects().Add(restored);
    restored->ConnectToNodes();
    restored->Regenerate();
    restored->FollowParents();
    restored->FinishGeometry();
    restored->UpdateExtents();
    window->Invalidate();
}

}  // namespace

OBJECT_SETTINGS_EDITOR SetObjectSettingsEditor(int32_t effectiveType, const OBJECT_SETTINGS_EDITOR& editor)
{
    auto& editors = Editors();
    // Stays with a null run if there was no entry, so passing it back to this function later
    // removes the editor again.
    OBJECT_SETTINGS_EDITOR previous;
    if (auto found = editors.find(effectiveType); found != editors.end())
        previous = found->second;
    if (editor.run)
        editors[effectiveType] = editor;
    else
        editors.erase(effectiveType);
    return previous;
}

const OBJECT_SETTINGS_EDITOR* FindObjectSettingsEditor(const CDrawObject& object)
{
    const auto& editors = Editors();
    const auto found = editors.find(GetEffectiveType(object));
    // Points into the map, so it is valid only until that type's entry is removed.
    return found == editors.end() ? nullptr : &found->second;
}

bool EditObjectSettings(CDrawObject& object, bool restoreDefaults, bool regenerate)
{
    const OBJECT_SETTINGS_EDITOR* editor = FindObjectSettingsEditor(object);
    CDrawWnd* window = object.GetWindow();
    if (!editor || !window)
        return false;
    if (editor->editsAlone) {
        std::unique_ptr<CDrawObject> copy = object.Clone();
        if (editor->run(object, restoreDefaults))
            return true;
        PutCopyBack(object, std::move(copy));
        return false;
    }
    // Saved before StoreDefaults overwrites the object's record in the settings.
    const CSettings kept = TheSettings();
    const int32_t counter = editor->namingCounter;
    const int32_t keptCounter = counter >= 0 ? window->GetNamingCounter(counter) : 0;
    // The object's joints, parents and children as they were, and as they end up, are
    // brought up to date: the rest of the plan did not change.
    CLocalRegeneration around;
    around.Note(object);
    object.StoreDefaults();
    const bool changed = editor->run(object, restoreDefaults);
    // Must come before the settings are put back, or the object would load the old values instead
    // of the edited ones.
    if (changed && !editor->appliesItself)
        object.LoadDefaults();
    if (restoreDefaults) {
        TheSettings() = kept;
        if (counter >= 0)
            window->SetNamingCounter(counter, keptCounter);
    }
    if (changed && regenerate) {
        around.Note(object);
        around.RegenerateAround(*window);
    }
    return changed;
}
