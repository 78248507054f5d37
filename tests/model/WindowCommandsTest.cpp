// The drawing window's own menu commands: snap switches, selection of all, none and the
// inverse, the enabled and ticked state of menu entries, sketch mode, conversions of arcs and
// circles, and the close prompt of plain drawings.

#include "model/CommandTestSupport.h"
#include "model/LayerTable.h"
#include "model/SketchState.h"
#include "model/UndoRecords.h"
#include "platform/ScriptedModalDriver.h"

#include <functional>
#include <memory>

namespace {

// A command that works on one object kind only (2: walls; 1: joints).
class CKindCommand : public CCommand {
public:
    // The kind given here is what the window's select all and select none go by, and it also
    // decides whether the layer box entry is enabled.
    CKindCommand(CDrawWnd* window, int32_t kind) : CCommand(window, "KIND")
    {
        m_objectKind = kind;
        // With this set, entry 11540 is enabled while the command runs; the idle command leaves it
        // disabled.
        m_localUndoAvailable = true;
    }
};

class WindowCommandsTest : public CommandTest {
protected:
    // The default id 14100 is also the menu entry the state table expects to be ticked while this
    // command runs.
    void StartKind(int32_t kind, int32_t id = 14100)
    {
        auto command = std::make_unique<CKindCommand>(window.get(), kind);
        // The id has to be set before StartCommand, because the move leaves the local pointer
        // null.
        command->SetCommandId(id);
        window->StartCommand(std::move(command));
    }
    // Counts by the flag on each object, not by the window's own selected count, so it shows what
    // a command really did to the objects.
    int SelectedOfType(int32_t type) const
    {
        int n = 0;
        // The conditional binds more loosely than the &&, so an object adds 1 only when it is
        // selected and also of the type.
        for (CDrawObject* object : window->GetObjects())
            n += object->IsSelected() && object->GetType() == type ? 1 : 0;
        return n;
    }
};

// Records one undo record per piece, as the conversions do.
int g_converted = 0;
// Holds the pieces of the latest call only; a test that converts several objects sees the last
// one's value, and has to reset both counters itself.
int g_lastPieces = 0;
// Stands in for a real conversion through SetArcConversion. It pushes its records but leaves them
// unnumbered, since grouping them into one undo step is left to the calling command.
void CountingConversion(CDrawWnd& window, CDrawObject& /*object*/, int32_t /*kind*/, int32_t pieces)
{
    ++g_converted;
    g_lastPieces = pieces;
    for (int32_t i = 0; i < pieces; ++i)
        window.PushUndo(std::make_unique<CRedrawUndoRecord>());
}

} // namespace

TEST_F(WindowCommandsTest, SnapSwitchesExcludeEachOtherAndSayTheirState)
{
    // The ids are sent in order from a state with all snaps off; the message is the one left by
    // the last of them.
    struct Case {
        std::vector<int32_t> ids;
        CDrawWnd::SnapKind onAfter;   // SNAP_COUNT: none on
        const char* message;
    };
    // In the first row 11260 turns the endpoint snap on and 11250 then replaces it with midpoint.
    // In the second, 11250 sent twice switches midpoint on and off again, which leaves no snap on.
    const Case cases[] = {
        {{11260, 11250}, CDrawWnd::SNAP_MIDPOINT, "Orta nokta aktif."},
        {{11250, 11250}, CDrawWnd::SNAP_COUNT, "Orta nokta aktif değil."},
        {{11270}, CDrawWnd::SNAP_INTERSECTION, "Kesişim aktif."},
        {{11280, 11260}, CDrawWnd::SNAP_ENDPOINT, "Uç nokta aktif."},
        {{11280}, CDrawWnd::SNAP_NEAREST, "En yakın nokta aktif."},
        {{11280, 11280}, CDrawWnd::SNAP_COUNT, "En yakın nokta aktif değil."},
    };
    for (const Case& c : cases) {
        // Each row must start with all snaps off. Midpoint is still on after the first row, so the
        // second row's two presses would otherwise end with it on instead of off.
        for (int k = 0; k < CDrawWnd::SNAP_COUNT; ++k)
            window->SetSnap(CDrawWnd::SnapKind(k), false);
        for (int32_t id : c.ids)
            EXPECT_TRUE(window->OnWindowCommand(id));
        // Checking every kind, not just the expected one, proves the exclusion. SNAP_COUNT equals
        // no k in the loop, so such a row demands that all are off.
        for (int k = 0; k < CDrawWnd::SNAP_COUNT; ++k)
            EXPECT_EQ(window->IsSnapOn(CDrawWnd::SnapKind(k)), k == c.onAfter) << c.message << k;
        EXPECT_EQ(status.Last(), c.message);
        // The menu tick has to agree with the snap itself for all four entries, including those
        // the row did not touch.
        for (int32_t id : {11250, 11260, 11270, 11280})
            EXPECT_EQ(window->GetCommandState(id).checked,
                      window->IsSnapOn(id == 11250 ? CDrawWnd::SNAP_MIDPOINT
                                       : id == 11260 ? CDrawWnd::SNAP_ENDPOINT
                                       : id == 11270 ? CDrawWnd::SNAP_INTERSECTION
                                                     : CDrawWnd::SNAP_NEAREST));
    }
}

TEST_F(WindowCommandsTest, SelectAllNoneAndInverseFollowTheCommandsKindAndTheLayers)
{
    Add(OBJ_WALL, {{0, 0}, {4, 0}});
    Add(OBJ_WALL, {{0, 2}, {4, 2}});
    Add(OBJ_LINE, {{0, 4}, {4, 4}});
    CProbeObject* excluded = Add(OBJ_WALL, {{0, 6}, {4, 6}});
    // Excluding this wall from the current working mode keeps it out of selections, though its
    // type matches the command's kind.
    excluded->SetExcludedMode(project.GetWorkingMode());

    StartKind(OBJ_WALL);
    window->OnWindowCommand(CDrawWnd::ID_SELECT_ALL);
    EXPECT_EQ(SelectedOfType(OBJ_WALL), 2) << "walls only, not the excluded one";
    EXPECT_EQ(SelectedOfType(OBJ_LINE), 0);

    // Before this the two plain walls are selected and the line is not. The expected wall count of
    // 0 also covers the excluded wall: had it been flipped too, the count would be 1.
    window->OnWindowCommand(CDrawWnd::ID_INVERT_SELECTION);
    EXPECT_EQ(SelectedOfType(OBJ_WALL), 0);
    EXPECT_EQ(SelectedOfType(OBJ_LINE), 1) << "the inverse flips every kind";

    window->OnWindowCommand(CDrawWnd::ID_SELECT_NONE);
    EXPECT_EQ(SelectedOfType(OBJ_LINE), 1) << "none deselects only the command's kind";
    // With the wall command gone, select none is no longer limited to one kind and reaches the
    // line as well.
    window->CancelCommands();
    window->OnWindowCommand(CDrawWnd::ID_SELECT_NONE);
    EXPECT_EQ(SelectedOfType(OBJ_LINE), 0);

    // A locked layer keeps its objects out.
    window->GetLayerTable().GetLayer(0)->SetLocked(true);
    // All objects go onto the one locked layer, so a single lock must be enough to make select all
    // find nothing.
    for (CDrawObject* object : window->GetObjects())
        object->SetLayerId(window->GetLayerTable().GetLayer(0)->GetId());
    window->OnWindowCommand(CDrawWnd::ID_SELECT_ALL);
    EXPECT_EQ(SelectedOfType(OBJ_WALL) + SelectedOfType(OBJ_LINE), 0);

    // A command on joints selects every joint.
    window->GetLayerTable().GetLayer(0)->SetLocked(false);
    // The checks below loop over the joints and would pass without testing anything if there were
    // none, so a line is added first.
    AddLine(10, 10, 12, 10);
    StartKind(1);
    window->OnWindowCommand(CDrawWnd::ID_SELECT_ALL);
    for (CNode* joint : window->GetNodes())
        EXPECT_TRUE(joint->IsSelected());
    window->OnWindowCommand(CDrawWnd::ID_SELECT_NONE);
    for (CNode* joint : window->GetNodes())
        EXPECT_FALSE(joint->IsSelected());
}

TEST_F(WindowCommandsTest, MenuEntryStatesFollowTheWindowsState)
{
    // The conversions are offered only with a conversion of the kinds installed.
    const ArcConversion previous = SetArcConversion(&CountingConversion);
    // A row that names only the first fields leaves the rest at these defaults, so {} means a
    // story plan with nothing selected, no sketch mode, mode 0, no command and no undo step.
    struct State {
        bool plain = false;
        bool sketch = false;
        // Given straight to SetSelectedCount; no object is really selected for these rows.
        int32_t selected = 0;
        // As the rows use it, 0 is the architectural mode and 1 the formwork plan.
        int32_t mode = 0;
        int32_t commandKind = 0;
        bool undo = false;
    };
    struct Case {
        const char* what;
        State state;
        int32_t id;
        // False means the window passes the entry on. Such rows still expect enabled to be true,
        // and may expect a tick.
        bool handled;
        bool enabled;
        bool checked;
    };
    // The rows for one id mostly change a single condition at a time. For 11490 the first row is
    // enabled; dropping the selection, changing the mode to 1 or making the drawing plain each
    // turns it off.
    const Case cases[] = {
        {"to wall: plan, selection, architectural", {false, false, 1, 0}, 11490, true, true, false},
        {"to wall: nothing selected", {false, false, 0, 0}, 11490, true, false, false},
        {"to wall: formwork plan", {false, false, 1, 1}, 11490, true, false, false},
        {"to wall: plain drawing", {true, false, 1, 0}, 11490, true, false, false},
        {"to beam: formwork plan", {false, false, 1, 1}, 11500, true, true, false},
        {"to panel: architectural", {false, false, 1, 0}, 11510, true, false, false},
        {"to beam: sketch mode", {false, true, 1, 1}, 11500, true, false, false},
        {"column sizes: plan", {}, 11640, true, true, false},
        {"column sizes: plain", {true}, 11640, true, false, false},
        {"animation: sketch mode", {false, true}, 11460, true, false, false},
        {"layer box: any kind", {false, false, 0, 0, 0}, 17031, true, false, false},
        {"layer box: joints", {false, false, 0, 0, 1}, 17031, true, false, false},
        {"layer box: walls", {false, false, 0, 0, 2}, 17031, true, true, false},
        {"local undo offered", {false, false, 0, 0, 2}, 11540, true, true, false},
        {"local undo of the idle command", {}, 11540, true, false, false},
        {"undo: nothing done", {}, 13600, true, false, false},
        {"undo: a step done", {false, false, 0, 0, 0, true}, 13600, true, true, false},
        {"redo: nothing undone", {false, false, 0, 0, 0, true}, 13610, true, false, false},
        {"sketch: wall command off", {false, true}, 14100, true, false, false},
        {"sketch: line command on", {false, true}, 12560, false, true, false},
        {"sketch: window list passed on", {false, true}, 3001, false, true, false},
        {"sketch: sketch entry ticked", {false, true}, 14340, false, true, true},
        {"cancel entry", {}, 40020, true, true, false},
        {"ortho passed on unticked", {}, 11160, false, true, false},
        {"metres ticked", {}, 11560, false, true, true},
        {"running command ticked", {false, false, 0, 0, 2}, 14100, false, true, true},
        {"status bar passed on", {}, 59393, false, true, false},
    };
    for (const Case& c : cases) {
        // Ends the command a previous row started; otherwise its kind would still count in rows
        // whose commandKind is 0.
        window->CancelCommands();
        window->SetWindowKind(c.state.plain ? CDrawWnd::KIND_PLAIN_2D : CDrawWnd::KIND_STORY_PLAN);
        window->SetSketchMode(c.state.sketch);
        window->SetSelectedCount(c.state.selected);
        project.SetWorkingMode(c.state.mode);
        window->ClearUndo();
        // One numbered record makes one undoable step. Nothing has been undone, so undo becomes
        // available while redo stays off.
        if (c.state.undo) {
            window->PushUndo(std::make_unique<CRedrawUndoRecord>());
            window->NumberUndoGroup(1);
        }
        if (c.state.commandKind != 0)
            StartKind(c.state.commandKind);
        const CDrawWnd::COMMAND_STATE state = window->GetCommandState(c.id);
        EXPECT_EQ(state.handled, c.handled) << c.what;
        // Entries passed on are not disabled here: the main frame's handlers decide.
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        EXPECT_EQ(state.checked, c.checked) << c.what;
    }
    window->SetSketchMode(false);
    // The conversion is set by a free function and not through the window, so it has to be put
    // back for later tests. The returned pointer also shows that the counting routine was still
    // installed.
    EXPECT_EQ(SetArcConversion(previous), &CountingConversion) << "installing gives back the conversion it replaces";
}

TEST_F(WindowCommandsTest, SketchModeEnteredAndLeftRestoresLayersAndZoom)
{
    AddLine(0, 0, 40, 30);
    window->UpdateExtents();
    CLayerTable& layers = window->GetLayerTable();
    ASSERT_GE(layers.GetCount(), 3);
    // One layer locked beforehand makes the states differ, so leaving sketch mode cannot pass by
    // simply unlocking every layer.
    layers.GetLayer(1)->SetLocked(true);
    const int32_t sketchId = layers.GetSketchLayer();
    std::vector<bool> lockedBefore;
    for (int i = 0; i < layers.GetCount(); ++i)
        lockedBefore.push_back(layers.GetLayer(i)->IsLocked());
    const size_t zoomBefore = window->GetZoomHistory().size();
    // A value other than 0, so that the 0 expected later proves that entering sketch mode cleared
    // it.
    window->SetLastRepeatableCommand(12930);
    StartTwoPoint();

    // The same command id enters and leaves sketch mode, so sending it a second time below takes
    // the way out.
    window->OnWindowCommand(CDrawWnd::ID_SKETCH_MODE);
    ASSERT_TRUE(window->IsSketchMode());
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle()) << "the running command was ended";
    EXPECT_EQ(window->GetLastRepeatableCommand(), 0);
    EXPECT_GT(window->GetZoomHistory().size(), zoomBefore) << "zoomed to the drawing";
    // While sketching, only the sketch layer is unlocked; every other layer is locked and marked.
    // The sketch layer is recognised by its id, not by its position.
    for (int i = 0; i < window->GetLayerTable().GetCount(); ++i) {
        const CLayer* layer = window->GetLayerTable().GetLayer(i);
        const bool sketch = layer->GetId() == sketchId;
        EXPECT_EQ(layer->IsLocked(), !sketch) << i;
        EXPECT_EQ(layer->GetMark(), !sketch) << i;
    }
    EXPECT_EQ(window->GetCommandState(14100).enabled, false);

    window->OnWindowCommand(CDrawWnd::ID_SKETCH_MODE);
    EXPECT_FALSE(window->IsSketchMode());
    EXPECT_EQ(window->GetSketchState(), nullptr);
    EXPECT_EQ(window->GetZoomHistory().size(), zoomBefore);
    for (int i = 0; i < window->GetLayerTable().GetCount(); ++i) {
        const CLayer* layer = window->GetLayerTable().GetLayer(i);
        EXPECT_FALSE(layer->GetMark()) << i;
        // The sketch layer is not put back to its recorded state: it ends locked and switched off.
        // The other layers get back the locks they had.
        if (layer->GetId() == sketchId) {
            EXPECT_TRUE(layer->IsLocked());
            EXPECT_FALSE(layer->IsOn());
        } else {
            // The recorded locks are looked up by position, so this relies on the layers keeping
            // their order while sketch mode is on.
            EXPECT_EQ(layer->IsLocked(), lockedBefore[size_t(i)]) << i;
        }
    }
}

TEST_F(WindowCommandsTest, ConversionsNumberExactlyTheRecordsTheyPushed)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    const ArcConversion previous = SetArcConversion(&CountingConversion);
    CProbeObject* arc = Add(OBJ_ARC, {{0, 0}, {1, 1}});
    CProbeObject* circle = Add(OBJ_CIRCLE, {{5, 5}, {6, 6}});
    // A selected line is neither arc nor circle. It must not reach the conversion, which is why
    // the counts below stay at 2.
    Add(OBJ_LINE, {{0, 9}, {1, 9}})->Select();
    struct Case {
        const char* answer;
        bool ok;
        int converted;
        int pieces;
    };
    // Two objects in 3 pieces each is the normal case. One piece converts nothing, a cancelled
    // input box converts nothing whatever its text, and 1000 is limited to 360 pieces.
    const Case cases[] = {
        {"3", true, 2, 3}, {"1", true, 0, 0}, {"3", false, 0, 0}, {"1000", true, 2, 360},
    };
    for (const Case& c : cases) {
        window->ClearUndo();
        g_converted = 0;
        g_lastPieces = 0;
        // Both are selected again for each row, since a successful conversion leaves the arc
        // deselected.
        arc->Select();
        circle->Select();
        // The answer must be waiting before the command runs, because the command asks for the
        // number of pieces while it is being handled.
        driver.AnswerInput(c.ok, c.answer);
        EXPECT_TRUE(window->OnWindowCommand(CDrawWnd::ID_CONVERT_TO_WALL));
        EXPECT_EQ(g_converted, c.converted) << c.answer;
        EXPECT_EQ(g_lastPieces, c.pieces) << c.answer;
        // The command itself adds 4 records to those of the routine: 3 pieces give 4 + 2 * 3 = 10,
        // and 360 give 4 + 2 * 360 = 724. When nothing is converted not even the 4 are recorded.
        const int32_t records = c.converted ? 4 + c.converted * c.pieces : 0;
        // Stops the test on a wrong count, since the loop below reads records by index up to that
        // number.
        ASSERT_EQ(window->GetUndoTop(), records) << c.answer;
        if (records) {
            EXPECT_FALSE(arc->IsSelected());
            // Indexes running from 0 without a gap mean that all the records form one group, so a
            // single undo takes back the whole conversion.
            for (int32_t i = 0; i < records; ++i)
                EXPECT_EQ(window->GetUndoRecord(i)->GetGroupIndex(), i);
        }
    }
    // Without a conversion routine the entries are off, and reached all the same they record
    // nothing and leave the project unchanged: nothing was converted.
    SetArcConversion(nullptr);
    window->ClearUndo();
    // Cleared here so that a change flag found set afterwards can only come from the commands in
    // the loop.
    SetProjectChanged(false);
    arc->Select();
    window->RebuildSelection();
    for (int32_t id : {CDrawWnd::ID_CONVERT_TO_WALL, CDrawWnd::ID_CONVERT_TO_BEAM, CDrawWnd::ID_CONVERT_TO_PANEL}) {
        EXPECT_FALSE(window->GetCommandState(id).enabled) << id;
        // A valid number, so that the command cannot be stopping merely because of a bad or
        // cancelled input.
        driver.AnswerInput(true, "5");
        window->OnWindowCommand(id);
        EXPECT_EQ(window->GetUndoTop(), 0) << id;
        EXPECT_FALSE(IsProjectChanged()) << id;
    }
    SetArcConversion(previous);
}

TEST_F(WindowCommandsTest, ClosingATransferredDrawingAsksWhetherItStays)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    struct Case {
        int answer;
        bool closes;
        bool deletes;
    };
    // Cancel keeps the drawing open and the question pending. No closes it and marks it for
    // deletion, while yes closes it and keeps it.
    for (const Case& c : {Case{IDCANCEL, false, false}, Case{IDNO, true, true},
                          Case{IDYES, true, false}}) {
        window->SetWindowKind(CDrawWnd::KIND_PLAIN_2D);
        // An answer that closes the drawing also switches the question off, so it is switched on
        // again for each row. The deletion mark is reset too, or the one set by no would still be
        // there for yes.
        window->SetAskOnClose(true);
        window->SetDeleteOnDestroy(false);
        driver.AnswerBox(c.answer);
        EXPECT_EQ(window->OnCloseRequest(), c.closes);
        EXPECT_EQ(window->DeletesOnDestroy(), c.deletes);
        EXPECT_EQ(window->AsksOnClose(), !c.closes);
    }
    // One box per answer. The check has to stop the test on failure because the first box is read
    // next.
    ASSERT_EQ(driver.Boxes().size(), 3u);
    EXPECT_EQ(driver.Boxes()[0].text, "Bu çizimi projede saklamak istiyor musunuz ?");
    // Once answered it does not ask again; a story plan never asks.
    EXPECT_TRUE(window->OnCloseRequest());
    window->SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
    // Asking is switched on deliberately, so that only the window kind can be what keeps the box
    // away.
    window->SetAskOnClose(true);
    EXPECT_TRUE(window->OnCloseRequest());
    // Still three boxes, so neither of the last two close requests showed one.
    EXPECT_EQ(driver.Boxes().size(), 3u);
}
