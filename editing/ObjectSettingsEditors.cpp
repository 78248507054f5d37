// The rows of the object edit's table: how each kind's settings sheet is reached for an
// existing object. Kinds whose sheet takes the object itself apply the result themselves.

#include "editing/ObjectSettingsEdit.h"

#include "architecture/DioDialogs.h"
#include "architecture/LibraryDialogs.h"
#include "architecture/RoofDialogs.h"
#include "architecture/WallDialogs.h"
#include "drafting/BmpCommand.h"
#include "drafting/DimensionCommand.h"
#include "drafting/Hatch.h"
#include "drafting/LabelCommand.h"
#include "drafting/LdimCommand.h"
#include "drafting/SelevCommand.h"
#include "drafting/TextCommands.h"
#include "model/DrawWnd.h"
#include "model/MainFrameServices.h"
#include "model/TypeCodes.h"
#include "render/LightDialogs.h"
#include "render/LightSource.h"
#include "stair/Stair.h"
#include "stair/StairDialogs.h"
#include "structure/AxisCommand.h"
#include "structure/Axis.h"
#include "structure/Beam.h"
#include "structure/BeamDialogs.h"
#include "structure/Column.h"
#include "structure/ColumnDialogs.h"
#include "structure/Load.h"
#include "structure/SingleFooting.h"
#include "structure/SingleFootingEdit.h"
#include "structure/Slab.h"
#include "structure/SlabDialogs.h"
#include "structure/StripFoundation.h"
#include "structure/StripFoundationDialogs.h"

namespace {

// A sheet that edits the kind's record only.
template <bool (*Run)(CDrawWnd*)>
bool RecordSheet(CDrawObject& object, bool)
{
    // Run is a template argument, so each instance is a plain function that fits the table's run
    // pointer. The object supplies only the window here: EditObjectSettings stores its values in
    // the record beforehand and loads them back after OK.
    return Run(object.GetWindow());
}

bool PrimitiveSheet(CDrawObject& object, bool)
{
    // The hook takes a reference, so the window is tested first; without one the answer is false,
    // the same as Cancel.
    return object.GetWindow() && RunPrimitiveSettingsDialogHook(*object.GetWindow());
}

bool ColumnSheet(CDrawObject& object, bool)
{
    // The cast is unchecked and relies on the table pairing this function with OBJ_COLUMN only.
    // The same holds for the other casts below.
    return RunColumnSettingsSheet(object.GetWindow(), static_cast<CColumn*>(&object));
}

bool MemberSheet(CDrawObject& object, bool)
{
    // Serves beams, tie beams and panels, so objects of all three types must derive from CBeam.
    // The member itself names the record its sheet uses.
    auto& member = static_cast<CBeam&>(object);
    return RunMemberSettingsSheet(object.GetWindow(), member.GetSettingsRecord(), &member);
}

bool AxisSheet(CDrawObject& object, bool restore)
{
    // The restore flag is passed on here and in FootingSheet; the other adapters ignore it and
    // leave the restoring to EditObjectSettings.
    return EditAxisObject(static_cast<CAxis&>(object), restore);
}

bool SlabSheet(CDrawObject& object, bool)
{
    // Shared by slabs and raft slabs; the kind read from the object tells the sheet which one it
    // has.
    auto& slab = static_cast<CSlab&>(object);
    return RunSlabSettingsSheet(object.GetWindow(), slab.GetKind(), &slab);
}

bool FoundationSheet(CDrawObject& object, bool)
{
    return RunStripFoundationSheet(object.GetWindow(), static_cast<CStripFoundation*>(&object));
}

bool FootingSheet(CDrawObject& object, bool restore)
{
    return EditSingleFooting(static_cast<CSingleFooting&>(object), restore);
}

bool LoadSheet(CDrawObject& object, bool)
{
    return EditLoadObject(static_cast<CLoad&>(object));
}

// Lights and cameras share one dialog; a camera's kind opens the camera's template.
bool LightSheet(CDrawObject& object, bool)
{
    // The kind comes from the object being edited, and it chooses both the template and the kind
    // handed to the dialog.
    const int32_t kind = static_cast<CLightSource&>(object).GetKind();
    return RunLightDlg(object.GetWindow(), kind == CLightSource::KIND_CAMERA ? IDD_CAMERA_SETTINGS : IDD_LIGHT_SETTINGS,
                       kind);
}

bool StairSheet(CDrawObject& object, bool)
{
    CStairDefinition* definition = static_cast<CStair&>(object).GetDefinition();
    // A stair without a definition answers false, which EditObjectSettings treats as Cancel: the
    // kept copy takes the stair's place.
    return definition && RunStairEditSheet(object.GetWindow(), definition);
}

// Builds a table entry whose defaults suit a sheet that edits only the record: LoadDefaults
// follows, no counter is restored and no undo step of its own is declared. editsAlone is not a
// parameter; the stair row sets it by hand.
OBJECT_SETTINGS_EDITOR Editor(bool (*run)(CDrawObject&, bool), bool appliesItself = false,
                              int32_t counter = -1, bool ownUndo = false)
{
    OBJECT_SETTINGS_EDITOR editor;
    editor.run = run;
    editor.appliesItself = appliesItself;
    editor.namingCounter = counter;
    editor.recordsOwnUndo = ownUndo;
    return editor;
}

// The lambda runs during static initialization and fills the table; the constant only gives it a
// place to run.
const bool registered = [] {
    struct Row {
        int32_t type;
        OBJECT_SETTINGS_EDITOR editor;
    };
    // The second argument must match the sheet. With true on a record sheet, LoadDefaults would be
    // skipped and the edit would not reach the object; with false on a sheet that writes to the
    // object, the record would be loaded over its result. For slabs the counter is named too: if
    // it stood at 7 and the sheet raised it to 8, an edit with restoreDefaults sets it back to 7.
    const Row rows[] = {
        {OBJ_WALL, Editor(&RecordSheet<RunWallSettingsSheet>)},
        {OBJ_TEXT, Editor(&RecordSheet<RunTextSettingsDialog>)},
        {OBJ_COLUMN, Editor(&ColumnSheet, true)},
        {OBJ_BEAM, Editor(&MemberSheet, true)},
        {OBJ_AXIS, Editor(&AxisSheet, true)},
        {OBJ_SLAB, Editor(&SlabSheet, true, COUNTER_SLAB)},
        {OBJ_RAFT_SLAB, Editor(&SlabSheet, true, COUNTER_SLAB)},
        {OBJ_LINE, Editor(&PrimitiveSheet)},
        {OBJ_ARC, Editor(&PrimitiveSheet)},
        {OBJ_CIRCLE, Editor(&PrimitiveSheet)},
        {OBJ_CURVE, Editor(&PrimitiveSheet)},
        {OBJ_FREEHAND_LINE, Editor(&PrimitiveSheet)},
        {OBJ_HATCH, Editor(&RecordSheet<RunHatchSettingsDialog>)},
        {OBJ_STRIP_FOUNDATION, Editor(&FoundationSheet, true)},
        {OBJ_LIBRARY_OBJECT, Editor(&RecordSheet<RunLibrarySettingsDlg>)},
        {OBJ_TIE_BEAM, Editor(&MemberSheet, true)},
        {OBJ_PANEL, Editor(&MemberSheet, true)},
        {OBJ_DOOR_WINDOW, Editor(&RecordSheet<RunDioSettingsSheet>)},
        {OBJ_ROOF, Editor(&RecordSheet<RunRoofSettingsDialog>)},
        {OBJ_INSIDE_DIMENSION, Editor(&RecordSheet<RunDimensionSettingsDialog>)},
        {OBJ_OUTSIDE_DIMENSION, Editor(&RecordSheet<RunDimensionSettingsDialog>)},
        {OBJ_FREE_DIMENSION, Editor(&RecordSheet<RunDimensionSettingsDialog>)},
        {OBJ_SECTION_LEVEL_MARK, Editor(&RecordSheet<RunSelevSettingsDialog>)},
        {OBJ_LEVEL_MARK, Editor(&RecordSheet<RunLevelSettingsDialog>)},
        // The footing's own edit pushes its undo step and keeps its counter.
        {OBJ_SINGLE_FOOTING, Editor(&FootingSheet, true, -1, true)},
        {OBJ_LIGHT, Editor(&LightSheet)},
        {OBJ_LABEL, Editor(&RecordSheet<RunLabelSettingsDialog>)},
        {OBJ_ROOF_PLANE, Editor(&RecordSheet<RunRoofPlaneSettingsDialog>)},
        {OBJ_BITMAP, Editor(&RecordSheet<RunBitmapSettingsDialog>)},
        {OBJ_LOAD, Editor(&LoadSheet, true)},
        // A stair is edited through its own definition, alone, as STREDT PARAM does.
        {OBJ_STAIR, [] {
             OBJECT_SETTINGS_EDITOR editor = Editor(&StairSheet, true);
             // Sends the stair down the path that keeps a copy, where EditObjectSettings returns
             // before it consults appliesItself or the naming counter.
             editor.editsAlone = true;
             return editor;
         }()},
    };
    // The type is the key, so a second row for the same type would replace the first. The returned
    // previous editors are not kept.
    for (const Row& row : rows)
        SetObjectSettingsEditor(row.type, row.editor);
    return true;
}();

}  // namespace
