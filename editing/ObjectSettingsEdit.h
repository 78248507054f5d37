#pragma once
// The edit of existing objects through their kinds' settings sheets. One table, by effective
// type, says how each kind's sheet is reached; EditObjectSettings copies the object's values
// into its kind's record, runs the sheet and takes the result back, and is the one routine
// that both the single and the multiple object edit use.

#include <cstdint>

class CDrawObject;

struct OBJECT_SETTINGS_EDITOR {
    // Runs the kind's sheet on the object (its values are in the record already); true on
    // OK. With restore, the editor may put the record back itself.
    bool (*run)(CDrawObject& object, bool restore) = nullptr;
    // The sheet gives the result to the object itself (LoadDefaults is not run again).
    bool appliesItself = false;
    // The editor pushes its own undo step for the object.
    bool recordsOwnUndo = false;
    // The object is edited alone through its own definition (stairs): a copy is kept, and
    // Cancel puts the copy back in its place; further selected objects are not edited.
    bool editsAlone = false;
    // The window's naming counter that the sheet may use up (-1: none); put back with restore.
    int32_t namingCounter = -1;
};

// Installs the editor of an effective type (a null run removes it); returns the one it
// replaces.
OBJECT_SETTINGS_EDITOR SetObjectSettingsEditor(int32_t effectiveType, const OBJECT_SETTINGS_EDITOR& editor);
// The editor of the object's effective type; null when its kind cannot be edited this way.
const OBJECT_SETTINGS_EDITOR* FindObjectSettingsEditor(const CDrawObject& object);

// Edits the object in its kind's sheet; true when it changed (OK). With restoreDefaults the
// settings block and the naming counter are put back afterwards; with regenerate the story
// is regenerated after a change. An object edited alone is replaced by its kept copy on
// Cancel (the object pointer is then gone).
bool EditObjectSettings(CDrawObject& object, bool restoreDefaults, bool regenerate);
