// CDrawWnd: the menu and toolbar commands the window answers itself, the enabled and ticked
// state of the menu entries while it is active, sketch mode, and the close prompt of plain
// drawings.

#include "model/DrawWnd.h"
#include "model/WindowCommands.h"

#include "model/Command.h"
#include "model/DrawObject.h"
#include "model/LayerTable.h"
#include "model/MainFrameServices.h"
#include "model/ModelLimitGuard.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/DrawTables.h"
#include "model/SketchState.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "utilities/MessageBoxes.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// Answers a command id in three separate steps: whether the window takes it, what it does, and how
// its menu entry looks. HasWindowCommand and OnWindowCommand share one fixed set of ids and then
// fall back on a table of registered handlers, so an id added to one switch belongs in the other
// too. GetCommandState works out the entry's state from the window, the running command and the
// project's working mode, and changes nothing. The handler table and the arc conversion are
// process-wide, shared by the drawing windows, and have to be registered before the ids that
// depend on them do anything.
enum : int {
    IDS_KEEP_DRAWING_QUESTION = 25010,
};

// The map is a local static, built on the first call, so handlers can be registered during static
// initialisation whatever the order of the source files. No lock guards it.
std::map<int32_t, WindowCommandHandler>& Handlers()
{
    static std::map<int32_t, WindowCommandHandler> handlers;
    return handlers;
}

// Null until SetArcConversion installs a function. While it is null, OnConvert returns before
// asking anything and GetCommandState greys the three conversion entries.
ArcConversion& Conversion()
{
    static ArcConversion conversion = nullptr;
    return conversion;
}

// The on and off messages of the four snap switches.
struct SNAP_TEXTS {
    int on;
    int off;
};
SNAP_TEXTS SnapTexts(CDrawWnd::SnapKind kind)
{
    switch (kind) {
    case CDrawWnd::SNAP_MIDPOINT: return {20780, 20790};
    case CDrawWnd::SNAP_INTERSECTION: return {20800, 20810};
    case CDrawWnd::SNAP_ENDPOINT: return {20820, 20830};
    // Stands for SNAP_NEAREST, the one kind without a case of its own.
    default: return {20840, 20850};
    }
}

// Without a current project the mode counts as 0, so callers need no null test of their own.
int32_t WorkingMode()
{
    const CProject* project = CurrentProject();
    return project ? project->GetWorkingMode() : 0;
}

// The conversions: prompt, target kind and undo text of each id.
struct CONVERSION {
    int32_t id;
    int prompt;
    int32_t kind;
    int32_t undoText;
};
// OnConvert looks its row up here by command id. Converting to beams, for example, prompts with
// text 21950, passes kind 5 to the conversion and captions the undo step with text 3360. A new
// conversion needs a row here as well as its cases in the switches.
constexpr CONVERSION kConversions[] = {
    {CDrawWnd::ID_CONVERT_TO_WALL, 21660, 2, 3300},
    {CDrawWnd::ID_CONVERT_TO_BEAM, 21950, 5, 3360},
    {CDrawWnd::ID_CONVERT_TO_PANEL, 21960, 17, 3380},
};

// Ids of the entries the main frame keeps for itself (window lists, working mode, bar
// visibility, status bar).
bool IsWindowListId(int32_t id)
{
    // Both ranges include their ends: 3500 and 4510 match, 3501 and 4511 do not.
    return (id >= 3000 && id <= 3500) || (id >= 4000 && id <= 4510);
}

} // namespace

// Registering an id again replaces its handler, and null removes the entry. The map therefore
// never stores a null handler, and a null from FindWindowCommandHandler means that the id has
// none.
void SetWindowCommandHandler(int32_t commandId, WindowCommandHandler handler)
{
    if (handler)
        Handlers()[commandId] = handler;
    else
        Handlers().erase(commandId);
}

WindowCommandHandler FindWindowCommandHandler(int32_t commandId)
{
    const auto found = Handlers().find(commandId);
    return found == Handlers().end() ? nullptr : found->second;
}

// Returns the conversion that was installed before, so a caller can put it back later. Null
// uninstalls.
ArcConversion SetArcConversion(ArcConversion conversion)
{
    return std::exchange(Conversion(), conversion);
}

// Tells which ids stay available in sketch mode; GetCommandState disables the others that reach
// its test. The list is searched from end to end, so its order does not matter.
bool IsSketchCommand(int32_t id)
{
    static constexpr int32_t kIds[] = {
        11170, 11210, 11220, 11340, 11520, 11530, 12560, 12780, 12810, 12930, 12940, 12950,
        12960, 12970, 12980, 13020, 13030, 13040, 13050, 13080, 13100, 13180, 13190, 13200,
        13210, 13220, 13260, 13370, 13400, 13420, 13430, 13440, 13470, 13670, 13710, 13720,
        13990, 14000, 14010, 14020, 14270, 14280, 14330, 14340, 14360, 40020, 40030};
    if ((id >= 4600 && id <= 4601) || (id >= 12101 && id <= 12104))
        return true;
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Answers without running anything. The cases must match those of OnWindowCommand: an id listed
// only here would be claimed and then not carried out.
bool HasWindowCommand(int32_t id)
{
    switch (id) {
    case CDrawWnd::ID_REDRAW: case CDrawWnd::ID_SELECT_ALL: case CDrawWnd::ID_SELECT_NONE:
    case CDrawWnd::ID_INVERT_SELECTION: case CDrawWnd::ID_SNAP_MIDPOINT:
    case CDrawWnd::ID_SNAP_ENDPOINT: case CDrawWnd::ID_SNAP_INTERSECTION:
    case CDrawWnd::ID_SNAP_NEAREST: case CDrawWnd::ID_CONVERT_TO_WALL:
    case CDrawWnd::ID_CONVERT_TO_BEAM: case CDrawWnd::ID_CONVERT_TO_PANEL:
    case CDrawWnd::ID_LOCAL_UNDO: case CDrawWnd::ID_CENTIMETRES: case CDrawWnd::ID_METRES:
    case CDrawWnd::ID_POLYGON_TO_COLUMN: case CDrawWnd::ID_SKETCH_MODE: case CCommand::ID_CANCEL: case CCommand::ID_REPEAT_LAST:
        return true;
    default:
        return FindWindowCommandHandler(id) != nullptr;
    }
}

// Returns true once the id is recognised, even if the command then changes nothing, as when a
// conversion is cancelled. The built-in cases come first, so a handler registered under one of
// their ids is never reached from here.
bool CDrawWnd::OnWindowCommand(int32_t id)
{
    switch (id) {
    case ID_REDRAW:
        Invalidate();
        return true;
    case ID_SELECT_ALL:
        OnSelectAll();
        return true;
    case ID_SELECT_NONE:
        OnSelectNone();
        return true;
    case ID_INVERT_SELECTION:
        OnInvertSelection();
        return true;
    case ID_SNAP_MIDPOINT:
        OnSnap(SNAP_MIDPOINT);
        return true;
    case ID_SNAP_ENDPOINT:
        OnSnap(SNAP_ENDPOINT);
        return true;
    case ID_SNAP_INTERSECTION:
        OnSnap(SNAP_INTERSECTION);
        return true;
    case ID_SNAP_NEAREST:
        OnSnap(SNAP_NEAREST);
        return true;
    case ID_CONVERT_TO_WALL:
    case ID_CONVERT_TO_BEAM:
    case ID_CONVERT_TO_PANEL:
        OnConvert(id);
        return true;
    case ID_LOCAL_UNDO:
        BeginDeviceDraw();
        GetCommand()->LocalUndo();
        EndDeviceDraw();
        return true;
    case ID_CENTIMETRES:
    case ID_METRES:
        // One flag serves both entries: ID_METRES makes the comparison false and so switches
        // centimetres off.
        SetCentimetreUnits(id == ID_CENTIMETRES);
        MainFrameServices().RefreshCoordinateBoxes();
        return true;
    case ID_POLYGON_TO_COLUMN:
        // What a polygon column should be made of is not decided yet: the entry does nothing.
        return true;
    case ID_SKETCH_MODE:
        OnSketchMode();
        return true;
    case CCommand::ID_CANCEL:
    case CCommand::ID_REPEAT_LAST:
        PostCommand(id);
        return true;
    default:
        break;
    }
    if (WindowCommandHandler handler = FindWindowCommandHandler(id)) {
        handler(*this);
        return true;
    }
    return false;
}

// Selects what the running command can use: objects of a kind it accepts, on an editable layer and
// not excluded from the current working mode. Objects already selected are passed over.
void CDrawWnd::OnSelectAll()
{
    const CCommand* command = GetCommand();
    const int32_t mode = WorkingMode();
    BeginDeviceDraw();
    for (CDrawObject* object : m_objects)
        if (object->GetExcludedMode() != mode && command->AcceptsObjectKind(*object) &&
            object->IsLayerEditable() && !object->IsSelected())
            object->Select();
    // Joints join in only for a command that works on them, and each has its position saved as it
    // is selected.
    if (command->WorksOnJoints())
        for (CNode* joint : m_nodes) {
            joint->Select();
            joint->SavePosition();
        }
    EndDeviceDraw();
}

// Mirrors OnSelectAll but does not look at the working mode, so an object selected before the mode
// changed can still be released. Selected objects of kinds the command does not accept, or on
// layers that cannot be edited, stay selected.
void CDrawWnd::OnSelectNone()
{
    const CCommand* command = GetCommand();
    BeginDeviceDraw();
    for (CDrawObject* object : m_objects)
        if (object->IsSelected() && command->AcceptsObjectKind(*object) &&
            object->IsLayerEditable())
            object->Deselect(true);
    if (command->WorksOnJoints())
        for (CNode* joint : m_nodes)
            if (joint->IsSelected())
                joint->Deselect();
    EndDeviceDraw();
    Invalidate();
}

// Unlike the two methods above, this ignores which kinds the running command accepts and leaves
// the joints alone.
void CDrawWnd::OnInvertSelection()
{
    const int32_t mode = WorkingMode();
    BeginDeviceDraw();
    for (CDrawObject* object : m_objects) {
        if (object->GetExcludedMode() == mode || !object->IsLayerEditable())
            continue;
        if (object->IsSelected())
            object->Deselect(true);
        else
            object->Select();
    }
    EndDeviceDraw();
}

void CDrawWnd::OnSnap(SnapKind kind)
{
    const bool on = !IsSnapOn(kind);
    SetSnap(kind, on);
    const SNAP_TEXTS texts = SnapTexts(kind);
    ShowStatusMessageId(on ? texts.on : texts.off);
}

// The presence of m_sketchState decides the direction. The drawing is regenerated after the switch
// either way.
void CDrawWnd::OnSketchMode()
{
    if (m_sketchState)
        LeaveSketchMode(true);
    else
        EnterSketchMode(true);
    Regenerate();
}

// Does nothing when sketch mode is already on, so a second call cannot replace the state that
// LeaveSketchMode needs to end it. Commands are cancelled before the state begins, so none runs
// across the change.
void CDrawWnd::EnterSketchMode(bool zoom)
{
    if (m_sketchState)
        return;
    BeginDeviceDraw();
    CancelCommands();
    // Cleared after the cancelling, so a command from before the switch cannot be repeated in the
    // new mode.
    m_lastRepeatableCommand = 0;
    auto state = std::make_unique<CSketchState>(*this);
    state->Begin(zoom);
    SetSketchState(std::move(state));
    MainFrameServices().ShowControlBar(BAR_SKETCH, true);
    EndDeviceDraw();
}

void CDrawWnd::LeaveSketchMode(bool zoomBack)
{
    if (!m_sketchState)
        return;
    BeginDeviceDraw();
    CancelCommands();
    m_lastRepeatableCommand = 0;
    // End needs the state object, so it has to run before SetSketchState(nullptr) below.
    m_sketchState->End(zoomBack);
    MainFrameServices().ShowControlBar(BAR_SKETCH, false);
    SetSketchState(nullptr);
    EndDeviceDraw();
}

void CDrawWnd::OnLayerComboSelect(const std::string& layerName)
{
    GetCommand()->SetActiveLayer(layerName);
    // The host receives a clone, so it and the window never share one table object. The clone is
    // taken after the command has been given the layer.
    ProjectHost().SetLayerTable(m_layerTable->Clone());
}

// Asks for a number of pieces and hands each selected arc or circle to the installed conversion,
// all as one undo step. Every early return comes before the first undo record, so a refused or
// cancelled conversion leaves the undo list and the redo steps as they were.
void CDrawWnd::OnConvert(int32_t commandId)
{
    CModelLimitGuard guard(*this);
    const CONVERSION* conversion = nullptr;
    for (const CONVERSION& c : kConversions)
        if (c.id == commandId)
            conversion = &c;
    // Without a conversion of the kinds nothing is converted, so nothing is recorded either.
    if (!conversion || !Conversion())
        return;
    RebuildSelection();
    bool cancelled = false;
    const double asked = AskNumber(false, nullptr, 0.0, conversion->prompt, &cancelled);
    // Written as a negated comparison so that a NaN is turned away along with numbers below 2.
    if (cancelled || !(asked >= 2.0))
        return;
    // The limit is applied before the cast, so a huge number cannot overflow the integer.
    // Fractions are cut off: 12.7 gives 12 pieces, and 500 gives 360.
    const int32_t pieces = asked > 360.0 ? 360 : int32_t(asked);
    // The objects are gathered before the first conversion, which receives the whole window and
    // may change m_objects; looping over that list while converting could break the iteration.
    std::vector<CDrawObject*> chosen;
    for (CDrawObject* object : m_objects)
        if (object->IsSelected() && (object->GetType() == OBJ_ARC || object->GetType() == OBJ_CIRCLE))
            chosen.push_back(object);
    // A selection without arcs or circles converts nothing: no empty step, no change.
    if (chosen.empty())
        return;
    BeginDeviceDraw();
    DiscardRedo();
    // Taken after the redo steps are dropped and before the first push, as the starting point for
    // counting the group. If the position goes from 10 to 16, the step holds 6 records.
    const int32_t first = m_undoCurrent;
    // Caption and redraw records stand at both ends in mirrored order, so the group reads the same
    // whether it is walked backwards or forwards.
    PushUndo(std::make_unique<CCaptionUndoRecord>(conversion->undoText));
    PushUndo(std::make_unique<CRedrawUndoRecord>());
    for (CDrawObject* object : chosen) {
        if (Conversion())
            Conversion()(*this, *object, conversion->kind, pieces);
        // The object is used again here, so a conversion must not destroy the one it was given.
        object->Deselect(true);
    }
    PushUndo(std::make_unique<CRedrawUndoRecord>());
    PushUndo(std::make_unique<CCaptionUndoRecord>(conversion->undoText));
    // One step of exactly the records pushed here, however many the conversion added.
    NumberUndoGroup(m_undoCurrent - first);
    EndDeviceDraw();
    SetProjectChanged(true);
}

// False keeps the window open. Cancel leaves m_askOnClose set, so the next attempt asks again; Yes
// and No both clear it, so the question is not repeated. Only No marks the drawing for deletion
// when the window is destroyed.
bool CDrawWnd::OnCloseRequest()
{
    if (m_windowKind != KIND_PLAIN_2D || !m_askOnClose)
        return true;
    const int answer = MessageBoxRes(IDS_KEEP_DRAWING_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    m_askOnClose = false;
    m_deleteOnDestroy = answer == IDNO;
    return true;
}

// The order of the tests matters. Ids in the first switch return before the sketch mode test and
// follow their own rules, while the later ones are greyed in sketch mode unless IsSketchCommand
// lists them.
CDrawWnd::COMMAND_STATE CDrawWnd::GetCommandState(int32_t id) const
{
    const CCommand* command = GetCommand();
    // False in sketch mode even on a story plan, which greys the conversions along with the other
    // entries tied to it.
    const bool storyPlan = m_windowKind == KIND_STORY_PLAN && !m_sketchMode;
    const int32_t mode = WorkingMode();
    COMMAND_STATE state;
    switch (id) {
    case ID_LOCAL_UNDO:
        state.enabled = command->HasLocalUndo();
        return state;
    case ID_CONVERT_TO_WALL:
        // Walls are refused in working mode 1, beams and panels in mode 0. With no project the
        // mode is 0, so only the wall entry can be enabled.
        state.enabled = storyPlan && m_selectedCount != 0 && mode != 1 && Conversion() != nullptr;
        return state;
    case ID_CONVERT_TO_BEAM:
    case ID_CONVERT_TO_PANEL:
        state.enabled = storyPlan && m_selectedCount != 0 && mode != 0 && Conversion() != nullptr;
        return state;
    case ID_ANIMATION:
    case ID_POLYGON_TO_COLUMN:
    case ID_COLUMN_SIZES:
        state.enabled = storyPlan;
        return state;
    case ID_LAYER_COMBO:
        state.enabled = command->GetObjectKind() != 0 && command->GetObjectKind() != 1;
        return state;
    case ID_UNDO:
        // m_undoCurrent is a position between 0 and the number of records. With 5 records and
        // position 5 there is something to undo and nothing to redo; at position 0 it is the other
        // way round.
        state.enabled = m_undoCurrent != 0;
        return state;
    case ID_REDO:
        state.enabled = m_undoCurrent != int32_t(m_undo.size());
        return state;
    case ID_SNAP_MIDPOINT:
        state.checked = IsSnapOn(SNAP_MIDPOINT);
        return state;
    case ID_SNAP_ENDPOINT:
        state.checked = IsSnapOn(SNAP_ENDPOINT);
        return state;
    case ID_SNAP_INTERSECTION:
        state.checked = IsSnapOn(SNAP_INTERSECTION);
        return state;
    case ID_SNAP_NEAREST:
        state.checked = IsSnapOn(SNAP_NEAREST);
        return state;
    case ID_REF_PERPENDICULAR:
        state.checked = m_coordinates.perpendicularReference != 0;
        return state;
    case ID_REF_PARALLEL:
        state.checked = m_coordinates.parallelReference != 0;
        return state;
    default:
        break;
    }
    // Every other id.
    if (IsWindowListId(id)) {
        state.handled = false;
        return state;
    }
    if (m_sketchMode && !IsSketchCommand(id)) {
        state.enabled = false;
        return state;
    }
    if (id == 11380 || (id >= 15000 && id <= 15003) || id == 59393) {
        state.handled = false;
        return state;
    }
    if (id == CCommand::ID_CANCEL || id == CCommand::ID_REPEAT_LAST)
        return state;
    // From here on the entry is reported as not handled, yet its tick is still filled in for the
    // caller to use.
    state.handled = false;
    const DRAWING_SETTINGS& settings = m_drawTables->GetDrawingSettings();
    switch (id) {
    case ID_LOCAL_Y: state.checked = m_coordinates.localY != 0; break;
    case ID_LOCAL_X: state.checked = m_coordinates.localX != 0; break;
    case 11160: state.checked = settings.ortho != 0; break;
    case 11170: state.checked = settings.gridLock != 0; break;
    case 11180: state.checked = m_gridShown; break;
    case 11340: state.checked = m_nodeLock; break;
    case 11350: state.checked = m_advancedSnap; break;
    case 11370: state.checked = m_nodesShown; break;
    case ID_CENTIMETRES: state.checked = m_centimetres; break;
    case ID_METRES: state.checked = !m_centimetres; break;
    case ID_SKETCH_MODE: state.checked = m_sketchMode; break;
    default:
        // Ticks the entry of the running command and, when one is active, that of the transparent
        // command too, so two entries can be ticked at once. m_currentCommand is used without a
        // null test and must therefore always be set.
        state.checked = id == m_currentCommand->GetCommandId() ||
                        (m_transparentCommand && id == m_transparentCommand->GetCommandId());
        break;
    }
    return state;
}
