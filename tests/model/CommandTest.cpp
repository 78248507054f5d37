// The command base driven through its window by scripted mouse moves, clicks and keys over a
// drawing of lines: selection, object snaps, snap tracking, the context menu, the keys, the
// end of a command and the status texts.

#include "model/Command.h"

#include "drafting/Curve.h"
#include "geometry/ObjectSetGrid.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/CommandTestSupport.h"
#include "support/ClearedPlan.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

class CommandRoad : public CommandTest {
protected:
    CommandRoad()
    {
        a = AddLine(2, 2, 12, 2);
        b = AddLine(6, 0, 6, 10);
        c = AddLine(20, 20, 25, 25);
        d = AddLine(30, 5, 35, 5);
    }
    CCommand& Idle() { return *window->GetIdleCommand(); }
    CLine* a;
    CLine* b;
    CLine* c;
    CLine* d;
};

TEST_F(CommandRoad, IdleCommandTogglesByClickAndSelectsByWindow)
{
    Click(4, 2);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(Idle().GetSelectedObjects(), std::vector<CDrawObject*>{a});
    Click(4, 2);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(Idle().GetSelectedObjects().empty());

    struct Case {
        const char* name;
        POINT2D first, second;
        bool selectsC;
    };
    const Case cases[] = {
        {"lower left to upper right", {18, 18}, {27, 27}, true},
        {"lower right to upper left gives the same rectangle", {27, 18}, {18, 27}, true},
        {"upper right to lower left", {27, 27}, {18, 18}, true},
        // Only a box strictly inside counts.
        {"left edge touching the box", {20, 18}, {27, 27}, false},
        {"top edge touching the box", {18, 18}, {27, 25}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        c->Deselect(false);
        device.Clear();
        Click(test.first.x, test.first.y);
        EXPECT_EQ(Idle().GetWindowSelectionState(), 1);
        Move(test.second.x, test.second.y);
        // The rubber rectangle is drawn inverted.
        EXPECT_EQ(device.Count("SetROP2"), 2);
        EXPECT_EQ(device.Count("DrawSolidLine"), 4);
        Click(test.second.x, test.second.y);
        EXPECT_EQ(Idle().GetWindowSelectionState(), 0);
        EXPECT_EQ(c->IsSelected(), test.selectsC);
        EXPECT_FALSE(a->IsSelected());
        EXPECT_FALSE(d->IsSelected());
    }
    EXPECT_EQ(window->GetCurrentCommand(), &Idle());
    EXPECT_FALSE(Idle().IsDone());
}

TEST_F(CommandRoad, EscInTheIdleCommandOnlyAbandonsTheRectangle)
{
    Click(15, 15);
    Move(17, 17);
    device.Clear();
    Key(27);
    // The rectangle on the screen is inverted back.
    EXPECT_EQ(device.Count("DrawSolidLine"), 4);
    EXPECT_EQ(Idle().GetWindowSelectionState(), 0);
    EXPECT_EQ(window->GetCurrentCommand(), &Idle());
    EXPECT_FALSE(Idle().IsDone());
    EXPECT_TRUE(Idle().IsSelectionMode());
    // Enter with no remembered command does nothing.
    Key(13);
    EXPECT_TRUE(frame.commands.empty());
}

TEST_F(CommandRoad, CtrlKeepsAnAlreadySelectedObject)
{
    Click(4, 2);
    frame.keys.insert(CMainFrameServices::KEY_CONTROL);
    Click(4, 2);
    EXPECT_TRUE(a->IsSelected());
    frame.keys.clear();
    Click(4, 2);
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(CommandRoad, CrossingSelectionTakesObjectsCrossingTheSides)
{
    window->SetCrossingSelection(true);
    Click(1, 1);
    Move(7, 5);
    // The crossing rectangle is a focus rectangle in pixels.
    EXPECT_EQ(device.Count("DrawFocusRect"), 1);
    Click(7, 5);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
}

TEST_F(CommandRoad, ObjectSnapsOnAClick)
{
    struct Case {
        const char* name;
        CDrawWnd::SnapKind snap;
        POINT2D click;
        POINT2D expected;
        const char* prompt;
    };
    const Case cases[] = {
        // The pick tests the object's own box without tolerance: on a sloping line.
        {"midpoint", CDrawWnd::SNAP_MIDPOINT, {21, 21.2}, {22.5, 22.5}, ""},
        {"nearest", CDrawWnd::SNAP_NEAREST, {22, 22.2}, {22.1, 22.1}, ""},
        {"endpoint", CDrawWnd::SNAP_ENDPOINT, {21, 21.2}, {20, 20}, ""},
        {"endpoint on a level line", CDrawWnd::SNAP_ENDPOINT, {3, 2}, {2, 2}, ""},
        {"intersection of two lines", CDrawWnd::SNAP_INTERSECTION, {6.4, 2.3}, {6, 2}, ""},
        {"midpoint without an object", CDrawWnd::SNAP_MIDPOINT, {15, 15}, {15, 15},
         "Orta nokta bulunamadı."},
        {"nearest without an object", CDrawWnd::SNAP_NEAREST, {15, 15}, {15, 15},
         "Yakın nokta bulunamadı."},
        {"endpoint without an object", CDrawWnd::SNAP_ENDPOINT, {15, 15}, {15, 15},
         "Uç nokta bulunamadı."},
        {"intersection on a line that crosses nothing", CDrawWnd::SNAP_INTERSECTION, {32, 5.2},
         {32, 5.2}, "Kesişim bulunamadı."},
        {"intersection farther than five tolerances", CDrawWnd::SNAP_INTERSECTION, {9, 2.2}, {9, 2.2},
         "Kesişim bulunamadı."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        status.messages.clear();
        window->SetSnap(test.snap, true);
        CTwoPointCommand* command = StartTwoPoint();
        host.cursorX = host.cursorY = -1;
        Click(test.click.x, test.click.y);
        ASSERT_EQ(command->points.size(), 1u);
        EXPECT_NEAR(command->points[0].x, test.expected.x, 1e-9);
        EXPECT_NEAR(command->points[0].y, test.expected.y, 1e-9);
        // The system cursor follows the snapped point.
        EXPECT_EQ(host.cursorX, int32_t(std::floor(test.expected.x * 10.0 + 0.1)));
        EXPECT_EQ(status.Last(), test.prompt);
        // The window's last point is the snapped point.
        EXPECT_NEAR(window->GetCoordinateInput().lastPoint.x, test.expected.x, 1e-9);
        Key(27);
        EXPECT_EQ(window->GetCurrentCommand(), &Idle());
        window->SetSnap(test.snap, false);
    }
}

TEST_F(CommandRoad, ASnappedObjectIsRememberedOnce)
{
    window->SetSnap(CDrawWnd::SNAP_MIDPOINT, true);
    CTwoPointCommand* command = StartTwoPoint();
    command->keepGoing = true;
    Click(4, 2);
    Click(5, 2);
    ASSERT_EQ(command->GetSnappedObjects(), std::vector<CDrawObject*>{a});
    ASSERT_EQ(command->GetSnapJoints().size(), 1u);
    EXPECT_EQ(command->GetSnapJoints()[0], window->FindNodeAt(7, 2));
    ASSERT_EQ(command->points.size(), 2u);
    EXPECT_EQ(command->points[1].x, 7.0);
}

TEST_F(CommandRoad, ACommandEndsAfterItsLastPointAndEnterRepeatsIt)
{
    CTwoPointCommand* command = StartTwoPoint(12930);
    EXPECT_EQ(window->GetCurrentCommand(), command);
    EXPECT_FALSE(command->IsSelectionMode());
    Click(15, 15);
    EXPECT_EQ(command->GetPointCount(), 1);
    EXPECT_EQ(window->GetCoordinateInput().lastPoint.x, 15.0);
    Click(18, 16);
    EXPECT_EQ(window->GetCurrentCommand(), &Idle());
    EXPECT_EQ(CTwoPointCommand::s_live, 0);
    EXPECT_EQ(window->GetLastRepeatableCommand(), 12930);

    Key(13);
    EXPECT_EQ(frame.commands, std::vector<int32_t>{12930});
    // Not while a transparent command runs.
    auto transparent = std::make_unique<CCommand>(window.get(), "@REF PERP");
    window->StartCommand(std::move(transparent));
    ASSERT_NE(window->GetTransparentCommand(), nullptr);
    window->GetIdleCommand()->OnChar(13);
    EXPECT_EQ(frame.commands.size(), 1u);
    // Esc ends the transparent command; the idle command stays.
    Key(27);
    EXPECT_EQ(window->GetTransparentCommand(), nullptr);
    EXPECT_EQ(window->GetCurrentCommand(), &Idle());
}

TEST_F(CommandRoad, ACommandEndedInsideItsHandlerIsDeletedAfterIt)
{
    CTwoPointCommand* command = StartTwoPoint();
    command->endInHandler = true;
    Click(15, 15);
    Click(16, 15);
    EXPECT_EQ(CTwoPointCommand::s_aliveAfterEnd, 1);
    EXPECT_EQ(window->GetCurrentCommand(), &Idle());
    EXPECT_EQ(CTwoPointCommand::s_live, 0);
}

TEST_F(CommandRoad, ACommandStartedOverAnotherReplacesIt)
{
    CTwoPointCommand* first = StartTwoPoint(12930);
    Click(15, 15);
    CTwoPointCommand* second = StartTwoPoint(12950);
    EXPECT_EQ(window->GetCurrentCommand(), second);
    EXPECT_EQ(CTwoPointCommand::s_live, 1);
    EXPECT_EQ(window->GetLastRepeatableCommand(), 12950);
    (void)first;
    window->CancelCommands();
    EXPECT_EQ(window->GetCurrentCommand(), &Idle());
    EXPECT_EQ(CTwoPointCommand::s_live, 0);
}

TEST_F(CommandRoad, RightClickClosesTheSelectionOfACommand)
{
    Click(22, 22);   // c, selected in the idle command
    Click(4, 2);     // a
    CTwoPointCommand* command = StartTwoPoint();
    command->BeginSelection({OBJ_LINE});
    EXPECT_TRUE(command->IsSelectionMode());
    EXPECT_EQ(command->GetCursorId(), CCommand::CURSOR_SELECTION);
    EXPECT_EQ(command->GetSelectedObjects().size(), 2u);
    Click(32, 5);    // d
    EXPECT_TRUE(d->IsSelected());
    window->OnRightButtonDown(false, Px(40), Py(15));
    EXPECT_FALSE(command->IsSelectionMode());
    EXPECT_EQ(command->objectsSelected, 1);
    EXPECT_EQ(command->GetAcceptedTypeCount(), 0);
    EXPECT_EQ(command->GetCursorId(), CCommand::CURSOR_DEFAULT);
    // The list mirrors the window's selection in the window's order.
    std::vector<CDrawObject*> expected;
    window->RebuildSelection();
    for (int32_t id : window->GetSelectedObjectIds())
        expected.push_back(window->FindObjectById(id));
    EXPECT_EQ(command->GetSelectedObjects(), expected);
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_TRUE(host.menus.empty());

    // In the idle command the right button keeps selection mode and shows the menu.
    window->CancelCommands();
    window->OnRightButtonDown(false, Px(40), Py(15));
    EXPECT_TRUE(Idle().IsSelectionMode());
    EXPECT_EQ(host.menus.size(), 1u);
}

TEST_F(CommandRoad, SelectionAcceptsOnlyTheListedTypes)
{
    CTwoPointCommand* command = StartTwoPoint();
    command->BeginSelection({OBJ_ARC});
    Click(4, 2);
    EXPECT_FALSE(a->IsSelected());
    // Nothing acceptable there: the click started a rectangle instead.
    EXPECT_EQ(command->GetWindowSelectionState(), 1);
    Click(40, 40);
    EXPECT_FALSE(c->IsSelected());
    EXPECT_TRUE(command->GetSelectedObjects().empty());
}

// The selection list against the plain list it stands for (a toggle on drops the object and
// appends it, a toggle off drops it), read at some steps only, so that dropped and repeated
// entries pile up between two reads.
TEST_F(CommandRoad, SelectionListKeepsSelectionOrderThroughTogglesAndRepeats)
{
    CCommand& idle = Idle();
    CDrawObject* objects[] = {a, b, c, d};
    std::vector<CDrawObject*> model;
    uint32_t seed = 12345;
    for (int step = 0; step < 400; ++step) {
        seed = seed * 1103515245u + 12345u;
        CDrawObject* object = objects[(seed >> 16) % 4];
        const bool wasSelected = object->IsSelected();
        ASSERT_TRUE(idle.ToggleSelect(object, false));
        model.erase(std::remove(model.begin(), model.end(), object), model.end());
        if (!wasSelected)
            model.push_back(object);
        if ((seed >> 8) % 5 == 0) {
            ASSERT_EQ(idle.GetSelectedObjects(), model) << "step " << step;
        }
    }
    EXPECT_EQ(idle.GetSelectedObjects(), model);
    // Repeats of the same toggle sequence give one entry per object, in the last order.
    for (CDrawObject* object : {a, b, a, c, a}) {
        if (object->IsSelected())
            idle.ToggleSelect(object, false);
        idle.ToggleSelect(object, false);
    }
    std::vector<CDrawObject*> expected;
    for (CDrawObject* object : model)
        if (object != a && object != b && object != c)
            expected.push_back(object);
    expected.insert(expected.end(), {b, c, a});
    EXPECT_EQ(idle.GetSelectedObjects(), expected);
}

TEST_F(CommandRoad, ContextMenuEntriesByState)
{
    const int32_t general[] = {13020, 13040, 13030, 11170, 11210, 11220, 13600, 13610, 11340,
                               11250, 11280, 11260, 11270, 13450, 13460};
    const int32_t objectItems[] = {13190, 13260, 14360, 13070, 14290, 12490, 12610, 12930, 13470};
    struct Case {
        const char* name;
        std::function<void()> setUp;
        POINT2D mouse;
        int32_t head;        // first item, 0 for a general item first
        bool general;
        bool object;
        std::vector<int32_t> present, absent;
    };
    const Case cases[] = {
        {"idle, empty place", [] {}, {15, 15}, 13020, true, false, {13130}, {40020, 40030, 12540, 11540}},
        {"idle after a repeatable command", [&] { window->SetLastRepeatableCommand(12930); },
         {15, 15}, 40030, true, false, {13130}, {40020}},
        {"a running command", [&] { StartTwoPoint(); }, {15, 15}, 40020, true, false, {}, {13130, 40030}},
        {"a command with local undo",
         [&] { StartTwoPoint()->SetLocalUndo(true); }, {15, 15}, 40020, true, false, {11540}, {}},
        {"objects on the clipboard", [&] { frame.clipboard = true; }, {15, 15}, 13020, true, false,
         {12540}, {}},
        {"over a line", [] {}, {4, 2}, 13190, false, true, {}, {13130}},
        {"over a hidden line", [&] { a->SetFlags(OBJF_HIDDEN, true); }, {4, 2}, 13020, true, false,
         {}, {13190}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        window->CancelCommands();
        window->SetLastRepeatableCommand(0);
        frame.clipboard = false;
        a->SetFlags(OBJF_HIDDEN, false);
        host.menus.clear();
        test.setUp();
        Move(test.mouse.x, test.mouse.y);
        window->OnRightButtonDown(false, Px(test.mouse.x), Py(test.mouse.y));
        ASSERT_EQ(host.menus.size(), 1u);
        const std::vector<int32_t> ids = MenuIds();
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.front(), test.head);
        for (int32_t id : general)
            EXPECT_EQ(Contains(ids, id), test.general) << id;
        for (int32_t id : objectItems)
            EXPECT_EQ(Contains(ids, id), test.object) << id;
        for (int32_t id : test.present)
            EXPECT_TRUE(Contains(ids, id)) << id;
        for (int32_t id : test.absent)
            EXPECT_FALSE(Contains(ids, id)) << id;
        // No separator opens the menu or follows another.
        const auto& items = host.menus.back().items;
        EXPECT_NE(items.front().kind, CONTEXT_MENU_ITEM::SEPARATOR);
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_FALSE(items[i].kind == CONTEXT_MENU_ITEM::SEPARATOR &&
                         items[i - 1].kind == CONTEXT_MENU_ITEM::SEPARATOR);
    }
    // The object under the menu is selected.
    EXPECT_EQ(host.menus.back().items.front().label, "Zoom Pencere");
}

TEST_F(CommandRoad, AChosenMenuItemRunsAfterTheHandler)
{
    Move(15, 15);
    host.menuChoice = 13020;
    window->OnRightButtonDown(false, Px(15), Py(15));
    EXPECT_EQ(frame.commands, std::vector<int32_t>{13020});
    EXPECT_EQ(host.menuX, Px(15));

    // "Son Komutu Tekrarla" repeats the last command; "İptal" cancels the running one.
    frame.commands.clear();
    window->SetLastRepeatableCommand(12930);
    host.menuChoice = CCommand::ID_REPEAT_LAST;
    window->OnRightButtonDown(false, Px(15), Py(15));
    EXPECT_EQ(frame.commands, std::vector<int32_t>{12930});
    StartTwoPoint();
    host.menuChoice = CCommand::ID_CANCEL;
    window->OnRightButtonDown(false, Px(15), Py(15));
    EXPECT_EQ(window->GetCurrentCommand(), &Idle());
    EXPECT_EQ(CTwoPointCommand::s_live, 0);
}

TEST_F(CommandRoad, DrawItemOfTheObjectKind)
{
    struct Case {
        int32_t type;
        int32_t kind;
        std::vector<int32_t> items;   // after the separator; empty: nothing at all
        bool separator;
    };
    const Case cases[] = {
        {OBJ_COLUMN, 0, {11640, 14260, 12820}, true},
        {OBJ_WALL, 0, {14100}, true},
        {OBJ_TIE_BEAM, 0, {14170}, true},
        {OBJ_RAFT_SLAB_EDGE, 0, {14350}, true},
        {OBJ_LIGHT, 3, {13500}, true},
        {OBJ_LIGHT, 7, {}, true},         // another kind: only the separator
        {OBJ_RAFT_SLAB, 0, {}, false},
        {OBJ_LOAD, 0, {}, false},
        {46, 0, {}, false},
    };
    SetMenuKindReader(OBJ_LIGHT, [](const CDrawObject& o) { return static_cast<const CProbeObject&>(o).tag; });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        CProbeObject probe(window.get(), test.type);
        probe.tag = test.kind;
        window->NewPopupMenu();
        window->AppendMenuItem(1, 57752);
        Idle().AddDrawItemForObject(probe);
        const auto& items = window->GetContextMenu().items;
        std::vector<int32_t> ids = window->GetContextMenu().CommandIds();
        ids.erase(ids.begin());
        EXPECT_EQ(ids, test.items);
        EXPECT_EQ(items.size() > 1 && items[1].kind == CONTEXT_MENU_ITEM::SEPARATOR, test.separator);
    }
    SetMenuKindReader(OBJ_LIGHT, nullptr);
    // A curve offers another curve of its own kind.
    CCurve curve(window.get(), CURVE_BEZIER + 1);
    window->NewPopupMenu();
    Idle().AddDrawItemForObject(curve);
    EXPECT_EQ(window->GetContextMenu().CommandIds(), std::vector<int32_t>{14000});
}

TEST_F(CommandRoad, CoordinateBarKeys)
{
    COORDINATE_INPUT& input = window->GetCoordinateInput();
    struct Case {
        uint32_t ch;
        int lockedBox;           // -1 none
        int32_t angleLockState;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {'x', -1, 0, {"clear 0", "focus 0"}},
        {'Y', -1, 0, {"clear 1", "focus 1"}},
        {'l', -1, 0, {"clear 2", "focus 2"}},
        {'a', -1, 0, {"clear 3", "focus 3"}},
        // A locked length or angle keeps its value.
        {'L', 2, 0, {"focus 2"}},
        {'A', 3, 0, {"focus 3"}},
        {'X', 0, 0, {"clear 0", "focus 0"}},
        // While a reference holds the angle, only locked boxes are entered.
        {'x', -1, 2, {}},
        {'a', 3, 2, {"focus 3"}},
        {'q', -1, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(1, char(test.ch)));
        input.locks = {};
        if (test.lockedBox >= 0)
            input.locks[size_t(test.lockedBox)] = 1;
        input.angleLockState = test.angleLockState;
        frame.boxCalls.clear();
        Key(test.ch);
        EXPECT_EQ(frame.boxCalls, test.calls);
    }
    // G toggles local X and copies it into local Y.
    input.localX = 0;
    input.localY = 1;
    Key('g');
    EXPECT_EQ(input.localX, 1);
    EXPECT_EQ(input.localY, 1);
    Key('G');
    EXPECT_EQ(input.localX, 0);
    EXPECT_EQ(input.localY, 0);
}

TEST_F(CommandRoad, SnapTrackingPriorities)
{
    window->SetNodeLocked(true);
    window->SetTrackingAperture(1.0);   // 0.5 world units
    // Two joints 0.5 away on either side of the cursor.
    AddLine(8, 14, 8, 18);
    AddLine(9, 14, 9, 18);
    CNode* later = nullptr;
    for (CNode* node : window->GetNodes())
        if ((node->GetX() == 8 || node->GetX() == 9) && node->GetY() == 14)
            later = node;
    ASSERT_NE(later, nullptr);
    AddLine(0.6, 0, 0.6, -5);
    AddLine(15, 10, 15, 12);
    CProbeObject* column = Add(OBJ_COLUMN, {{15.4, 10.0}});

    CTwoPointCommand* command = StartTwoPoint();
    struct Case {
        const char* name;
        POINT2D mouse;
        bool advanced;
        POINT2D expected;
        bool onObjectPoint;
    };
    const Case cases[] = {
        {"equal joints: the later in set order", {8.5, 14}, false, {later->GetX(), 14}, false},
        {"the origin wins over a joint", {0.2, 0.1}, false, {0, 0}, false},
        {"a joint", {15.1, 10}, false, {15, 10}, false},
        {"an object point replaces a nearer joint", {15.1, 10}, true, {15.4, 10}, true},
        {"nothing within the aperture", {40, 25}, true, {40, 25}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        window->SetAdvancedSnap(test.advanced);
        host.cursors.clear();
        Move(test.mouse.x, test.mouse.y);
        EXPECT_NEAR(command->GetCursorPoint().x, test.expected.x, 1e-9);
        EXPECT_NEAR(command->GetCursorPoint().y, test.expected.y, 1e-9);
        EXPECT_EQ(command->IsOnTrackedObjectPoint(), test.onObjectPoint);
        const bool snapped = test.expected.x != test.mouse.x || test.expected.y != test.mouse.y;
        EXPECT_EQ(window->GetCursorId(), snapped ? CCommand::CURSOR_SNAP_MARKER : CCommand::CURSOR_DEFAULT);
    }
    // The command's own points are targets too, without joint lock nothing is tracked.
    Click(30, 30);
    Move(30.2, 30.1);
    EXPECT_EQ(command->GetCursorPoint().x, 30.0);
    window->SetNodeLocked(false);
    Move(30.2, 30.1);
    EXPECT_NEAR(command->GetCursorPoint().x, 30.2, 1e-9);
    (void)column;
}

TEST_F(CommandRoad, TheTimerPicksAnObjectOnlyAfterTheMouseRested)
{
    CTwoPointCommand* command = StartTwoPoint();
    Move(4, 2);
    window->OnTimer(CDrawWnd::TIMER_ID);
    EXPECT_EQ(command->GetPickedObject(), nullptr);
    window->OnTimer(CDrawWnd::TIMER_ID);
    EXPECT_EQ(command->GetPickedObject(), a);
    ASSERT_FALSE(status.descriptions.empty());
    EXPECT_EQ(status.descriptions.back(), "Çizgi");
    EXPECT_EQ(window->GetMovesSincePick(), 0);
    // No move since: no second pick.
    status.descriptions.clear();
    window->OnTimer(CDrawWnd::TIMER_ID);
    window->OnTimer(CDrawWnd::TIMER_ID);
    EXPECT_TRUE(status.descriptions.empty());
    // Another window is active: no pick.
    frame.active = false;
    Move(22, 22);
    window->OnTimer(CDrawWnd::TIMER_ID);
    window->OnTimer(CDrawWnd::TIMER_ID);
    EXPECT_EQ(command->GetPickedObject(), a);
    frame.active = true;
    window->OnTimer(CDrawWnd::TIMER_ID);
    EXPECT_EQ(command->GetPickedObject(), c);
    // Eleven moves without a pause clear the pick and the status text.
    for (int i = 0; i < 11; ++i)
        Move(22 + 0.1 * i, 22);
    EXPECT_EQ(command->GetPickedObject(), nullptr);
    ASSERT_FALSE(status.descriptions.empty());
    EXPECT_EQ(status.descriptions.back(), "BOŞ");
}

namespace {

// A command that, on a key, runs a nested loop that delivers timer ticks, as a message box
// inside a handler does.
class CNestedLoopCommand : public CCommand {
public:
    using CCommand::CCommand;
    void OnKey(uint32_t /*ch*/) override
    {
        for (int i = 0; i < 5; ++i)
            m_window->OnTimer(CDrawWnd::TIMER_ID);
        pickedDuringLoop = m_pickedObject;
        ++picksDuringLoop;
    }
    void PickObject() override
    {
        CCommand::PickObject();
        ++picks;
    }
    CDrawObject* pickedDuringLoop = nullptr;
    int picks = 0;
    int picksDuringLoop = 0;
};

} // namespace

TEST_F(CommandRoad, TheTimerPickWaitsWhileAHandlerRuns)
{
    auto owned = std::make_unique<CNestedLoopCommand>(window.get(), "WAIT");
    CNestedLoopCommand* command = owned.get();
    window->StartCommand(std::move(owned));
    Move(4, 2);
    Key('k');
    EXPECT_EQ(command->picks, 0);
    EXPECT_EQ(command->pickedDuringLoop, nullptr);
    // The ticks were counted; the next one after the handler picks.
    EXPECT_EQ(window->GetTimerTicks(), 5);
    window->OnTimer(CDrawWnd::TIMER_ID);
    EXPECT_EQ(command->picks, 1);
    EXPECT_EQ(command->GetPickedObject(), a);
}

TEST_F(CommandRoad, PickByPriorityIgnoresDistance)
{
    // A column farther away than the line still wins; of equal priorities the first.
    CProbeObject* column = Add(OBJ_COLUMN, {{3, 2.5}, {5, 1.9}});
    CProbeObject* second = Add(OBJ_COLUMN, {{3, 1.5}, {5, 2.2}});
    CTwoPointCommand* command = StartTwoPoint();
    command->SetCursorPoint({4.0, 2.05});
    command->PickObject();
    EXPECT_EQ(command->GetPickedObject(), column);
    column->SetFlags(OBJF_HIDDEN, true);
    command->PickObject();
    EXPECT_EQ(command->GetPickedObject(), second);
}

TEST_F(CommandRoad, StatusTextNamesTheObjectAndItsSizes)
{
    CProbeObject* wall = Add(OBJ_WALL, {{0, 40}, {5, 40}});
    SetSizeValuesReader(OBJ_WALL, [](const CDrawObject& o, OBJECT_SIZE_VALUES& v) {
        v.thickness = 0.2;
        v.height = 3.0;
        if (static_cast<const CProbeObject&>(o).tag == 1) {
            v.leftElevation1 = 0.2;
            v.leftElevation2 = 3.0;
            v.rightElevation1 = 0.0;
            v.rightElevation2 = 3.0;
        }
        if (static_cast<const CProbeObject&>(o).tag == 2) {
            v.thickness = 3e7;
            v.height = -1e9;
        }
        return true;
    });
    struct Case {
        CDrawObject* object;
        std::string name;
        int tag;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "", 0, "BOŞ"},
        {a, "", 0, "Çizgi"},
        {a, "K-12", 0, "K-12"},
        {wall, "", 0, "Duvar 20/300"},
        {wall, "P1", 1, "P1 20/280 - 300"},
        // Centimetres beyond the int range stop at its ends; they wrapped to other numbers.
        {wall, "", 2, "Duvar 2147483647/-2147483648"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected);
        if (test.object)
            test.object->SetName(test.name);
        wall->tag = test.tag;
        status.messages.assign(1, "prompt");
        Idle().ShowStatusText(test.object);
        ASSERT_FALSE(status.descriptions.empty());
        EXPECT_EQ(status.descriptions.back(), test.expected);
        // The prompt of the running command stays in its pane.
        EXPECT_EQ(status.messages, std::vector<std::string>{"prompt"});
    }
    SetSizeValuesReader(OBJ_WALL, nullptr);
}

TEST(CommandWords, OptionWordsAndSegmentEnds)
{
    CCommand command(nullptr, "LINE SINGLE");
    struct Case {
        int n;
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {0, nullptr, "LINE"},
        {1, nullptr, "SINGLE"},
        {2, nullptr, ""},
        {3, nullptr, ""},
        {1, "ZOOM SELECTION", "SELECTION"},
        {0, "@REF PERP", "@REF"},
        {-1, nullptr, ""},
        {1, "", ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(command.GetOptionWord(test.n, test.text), test.expected) << test.n;
    // Two words in a row: each call returns its own text.
    const std::string first = command.GetOptionWord(0);
    const std::string second = command.GetOptionWord(1);
    EXPECT_EQ(first + "/" + second, "LINE/SINGLE");
    EXPECT_FALSE(command.IsTransparent());
    EXPECT_TRUE(CCommand(nullptr, "@REF").IsTransparent());
    EXPECT_EQ(CCommand(nullptr, std::string(40, 'A')).GetName().size(), 31u);

    OUTLINE_LIST list;
    POINT2D out{-1, -1};
    EXPECT_EQ(NearestSegmentEnd({0, 0}, &out, list), 1.7e200);
    EXPECT_EQ(out.x, -1);
    list.push_back({{{3, 4}, {1, 0}}, 0, 1});
    list.push_back({{{0, 1}, {-1, 0}}, 1, 1});
    // Of the two ends at distance 1 the first found stays.
    EXPECT_EQ(NearestSegmentEnd({0, 0}, &out, list), 1.0);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 0.0);
}

TEST_F(CommandTest, ClickingABeamTakesItsStraightRun)
{
    CProbeRegistration registration({OBJ_BEAM, OBJ_STRIP_FOUNDATION});
    auto member = [&](int32_t code, POINT2D p, POINT2D q) {
        CProbeObject* object = Add(code, {p, q}, true);
        object->SetName("K1");
        object->SetThickness(0.25);
        object->height = 0.5;
        return object;
    };
    CProbeObject* first = member(OBJ_BEAM, {2, 5}, {6, 5});
    CProbeObject* middle = member(OBJ_BEAM, {6, 5}, {10, 5});
    CProbeObject* last = member(OBJ_BEAM, {10, 5}, {14, 5});
    CProbeObject* footing1 = member(OBJ_STRIP_FOUNDATION, {2, 15}, {6, 15});
    CProbeObject* footing2 = member(OBJ_STRIP_FOUNDATION, {6, 15}, {10, 15});
    CCommand& idle = *window->GetIdleCommand();

    Click(8, 5);
    EXPECT_TRUE(first->IsSelected() && middle->IsSelected() && last->IsSelected());
    EXPECT_EQ(idle.GetSelectedObjects().size(), 3u);
    EXPECT_EQ(idle.GetSelectedObjects().front(), middle);
    // Clicking it again deselects the run.
    Click(8, 5);
    EXPECT_FALSE(first->IsSelected() || middle->IsSelected() || last->IsSelected());
    EXPECT_TRUE(idle.GetSelectedObjects().empty());
    // With Ctrl only the piece.
    frame.keys.insert(CMainFrameServices::KEY_CONTROL);
    Click(8, 5);
    frame.keys.clear();
    EXPECT_TRUE(middle->IsSelected());
    EXPECT_FALSE(first->IsSelected() || last->IsSelected());
    // Strip foundations likewise.
    Click(4, 15);
    EXPECT_TRUE(footing1->IsSelected() && footing2->IsSelected());
}

namespace {

// The pick, the timer's pick and the window selection as walks over every object in set
// order, testing each object's own box (the drawing below holds only lines, on editable
// layers, none excluded: one priority).
CDrawObject* PickByWalkingAll(CDrawWnd& window, const POINT2D& p)
{
    const double t = window.GetPickTolerance();
    const double reach = t + (std::fabs(t) + 1.0) * 1e-7;
    auto above = [](double v, double bound) { return v > bound + (std::fabs(bound) + 1.0) * 1e-7; };
    CDrawObject* best = nullptr;
    double bestDistance = 1.7e200;
    for (CDrawObject* object : window.GetObjects()) {
        const BOX2D& b = object->GetBox();
        if (!(above(p.x, b.xmin - t) && above(p.y, b.ymin - t) && above(-p.x, -(b.xmax + t)) &&
              above(-p.y, -(b.ymax + t))))
            continue;
        const double d = object->DistanceTo(p.x, p.y, false);
        if (d <= reach && d <= bestDistance + (std::fabs(bestDistance) + 1.0) * 1e-7) {
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

CDrawObject* TimerPickByWalkingAll(CDrawWnd& window, const POINT2D& p)
{
    for (CDrawObject* object : window.GetObjects()) {
        const BOX2D& b = object->GetBox();
        if (p.x >= b.xmin && p.x <= b.xmax && p.y >= b.ymin && p.y <= b.ymax &&
            object->HitTestPoint(p.x, p.y))
            return object;
    }
    return nullptr;
}

class CWindowSelectCommand : public CCommand {
public:
    explicit CWindowSelectCommand(CDrawWnd* window) : CCommand(window, "SELECT") { BeginSelection(); }
};

// Each point picked by the grid (a click and the timer's pick) against the walks over every
// object; `types` also asks the pick restricted to lines. Gives how many points hit something.
int PicksMatchingTheWalk(CDrawWnd& window, const std::vector<POINT2D>& points, bool types)
{
    CCommand& idle = *window.GetIdleCommand();
    int picked = 0;
    for (const POINT2D& p : points) {
        CDrawObject* expected = PickByWalkingAll(window, p);
        picked += expected != nullptr;
        EXPECT_EQ(window.HitTest(&p), expected) << p.x << ", " << p.y;
        if (types)
            EXPECT_EQ(window.HitTestTypes(&p, {OBJ_LINE}), expected) << p.x << ", " << p.y;
        idle.SetCursorPoint(p);
        idle.PickObject();
        EXPECT_EQ(idle.GetPickedObject(), TimerPickByWalkingAll(window, p)) << p.x << ", " << p.y;
        if (::testing::Test::HasFailure())
            break;
    }
    return picked;
}

} // namespace

TEST_F(CommandTest, PickAndWindowSelectionMatchAWalkOverEveryObject)
{
    // Lines near the origin and near 1e7 (floats a unit apart there), overlapping; after they
    // were added one is moved and measured again, one is handed a box that no longer covers
    // its drawing, one is moved onto another.
    std::vector<CLine*> lines;
    for (double base : {0.0, 1e7})
        for (int i = 0; i < 6; ++i)
            lines.push_back(AddLine(base + i * 0.7, base + 0.1 * i, base + i * 0.7 + 0.9, base + 0.1 * i + 0.4));
    lines[1]->SetVertexXY(0, 3.0, 5.0);
    lines[1]->SetVertexXY(1, 4.0, 6.0);
    lines[1]->UpdateExtents();
    BOX2D stale;
    stale.Set(20.0, 20.0, 21.0, 21.0);
    lines[2]->SetBox(stale);
    lines[8]->SetVertexXY(0, lines[7]->X(0), lines[7]->Y(0));
    lines[8]->SetVertexXY(1, lines[7]->X(1), lines[7]->Y(1));
    lines[8]->UpdateExtents();

    // Points at and around every box widened by the tolerance, on both sides of the
    // tolerance rule's margin, and at each box's middle.
    const double t = window->GetPickTolerance();
    std::vector<POINT2D> points;
    auto around = [t](double low, double high) {
        std::vector<double> values{(low + high) / 2};
        for (double k : {-1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5}) {
            values.push_back(low - t + k * (std::fabs(low - t) + 1.0) * 1e-7);
            values.push_back(high + t + k * (std::fabs(high + t) + 1.0) * 1e-7);
        }
        return values;
    };
    for (const CLine* line : lines) {
        const BOX2D& b = line->GetBox();
        for (double x : around(b.xmin, b.xmax))
            for (double y : around(b.ymin, b.ymax))
                points.push_back({x, y});
    }
    const int picked = PicksMatchingTheWalk(*window, points, true);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(picked, 100);   // the table reaches the objects, not only the space between

    // Rectangles whose sides lie on a box's sides or the next double outside them: only the
    // latter take the object (strictly inside), also where both round to one float.
    window->SetPickTolerance(1e-12);
    CWindowSelectCommand command(window.get());
    int selections = 0;
    for (const CLine* line : lines) {
        const BOX2D& b = line->GetBox();
        for (int variant = 0; variant < 16; ++variant) {
            auto side = [&](double v, double away, int bit) {
                return (variant >> bit) & 1 ? std::nextafter(v, away) : v;
            };
            const POINT2D low{side(b.xmin, -1e300, 0), side(b.ymin, -1e300, 1)};
            const POINT2D high{side(b.xmax, 1e300, 2), side(b.ymax, 1e300, 3)};
            std::vector<CDrawObject*> expected;
            for (CDrawObject* object : window->GetObjects()) {
                const BOX2D& o = object->GetBox();
                if (o.xmin > low.x && o.ymin > low.y && o.xmax < high.x && o.ymax < high.y)
                    expected.push_back(object);
            }
            command.SetCursorPoint({low.x, high.y});
            command.WindowSelect();
            ASSERT_EQ(command.GetWindowSelectionState(), 1) << "the first corner picked an object";
            command.SetCursorPoint({high.x, low.y});
            command.WindowSelect();
            const std::vector<CDrawObject*> selected = command.GetSelectedObjects();
            ASSERT_EQ(selected, expected) << "box of line " << line->GetId() << ", variant " << variant;
            selections += !selected.empty();
            for (CDrawObject* object : selected)
                command.ToggleSelect(object, false);
        }
    }
    EXPECT_GE(selections, int(lines.size()));
}

TEST_F(CommandTest, PickThroughTheGridMatchesAWalkOverEveryObject)
{
    // Enough overlapping lines for the set's grid to answer the pick (seeded). After the grid
    // is laid out by a first pick some lines move, some go and some come, so that cells hold
    // places outside their laid-out order; lines laid exactly over others make ties, which
    // the later object in set order wins.
    std::mt19937 random(101);
    std::uniform_real_distribution<double> at(0.0, 20.0), step(-2.0, 2.0);
    std::vector<CLine*> lines;
    for (int i = 0; i < 300; ++i) {
        const double x = at(random), y = at(random);
        lines.push_back(AddLine(x, y, x + step(random), y + step(random)));
    }
    for (int i = 0; i < 300; i += 25)
        lines.push_back(AddLine(lines[size_t(i)]->X(0), lines[size_t(i)]->Y(0), lines[size_t(i)]->X(1),
                                lines[size_t(i)]->Y(1)));
    const POINT2D first{10.0, 10.0};
    window->HitTest(&first);
    ASSERT_TRUE(HasObjectSetGrid(window->GetObjects()));
    for (size_t i = 0; i < 40; ++i) {
        CLine* line = lines[i * 7];
        const double x = at(random), y = at(random);
        line->SetVertexXY(0, x, y);
        line->SetVertexXY(1, x + step(random), y + step(random));
        line->UpdateExtents();
    }
    for (size_t i = 3; i < 300; i += 31) {
        lines[i]->Disconnect();
        window->GetObjects().Remove(lines[i]);
        delete lines[i];
        lines[i] = nullptr;
    }
    for (int i = 0; i < 20; ++i) {
        const double x = at(random), y = at(random);
        AddLine(x, y, x + step(random), y + step(random));
    }
    ASSERT_TRUE(HasObjectSetGrid(window->GetObjects()));

    std::vector<POINT2D> points;
    for (int i = 0; i < 1500; ++i)
        points.push_back({at(random), at(random)});
    for (const CDrawObject* object : window->GetObjects())
        points.push_back({object->X(0), object->Y(0)});
    const int picked = PicksMatchingTheWalk(*window, points, false);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(picked, 500);
}

TEST_F(CommandTest, PickThroughTheGridMatchesTheWalkAcrossScalesAndTolerances)
{
    // The pick reads the objects of the grid cells near the point and tests their exact boxes
    // itself: a table of plans (seeded) where kept boxes and cells lie far from the exact
    // boxes (coordinates where floats are coarse, tolerances wider than the lines, none at
    // all, lines across many cells), each with points at random and just inside and outside
    // every box widened by the tolerance. Every pick must be the walk's over every object.
    struct Case {
        const char* name;
        unsigned seed;
        double origin;
        double area;
        double length;
        double tolerance;
    };
    const Case cases[] = {
        {"near the origin", 7, 0.0, 20.0, 2.0, 0.1},
        {"far out, where floats are a few hundredths apart", 8, 1e6, 20.0, 2.0, 0.1},
        {"below the origin", 9, -5e3, 20.0, 2.0, 0.1},
        {"tolerance wider than the lines", 10, 0.0, 20.0, 0.3, 0.8},
        {"no tolerance", 11, 0.0, 20.0, 2.0, 0.0},
        {"long lines over many cells", 12, 0.0, 40.0, 30.0, 0.1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        window->SetPickTolerance(test.tolerance);
        std::mt19937 random(test.seed);
        std::uniform_real_distribution<double> at(0.0, test.area), step(-test.length, test.length);
        for (int i = 0; i < 200; ++i) {
            const double x = test.origin + at(random), y = test.origin + at(random);
            AddLine(x, y, x + step(random), y + step(random));
        }
        const POINT2D middle{test.origin + test.area / 2, test.origin + test.area / 2};
        window->HitTest(&middle);
        ASSERT_TRUE(HasObjectSetGrid(window->GetObjects()));

        const double t = test.tolerance;
        std::vector<POINT2D> points;
        for (int i = 0; i < 300; ++i)
            points.push_back({test.origin + at(random), test.origin + at(random)});
        std::uniform_int_distribution<int> side(0, 3);
        for (const CDrawObject* object : window->GetObjects()) {
            const BOX2D& b = object->GetBox();
            for (double k : {-1.5, 1.5}) {
                const double xlow = b.xmin - t + k * (std::fabs(b.xmin - t) + 1.0) * 1e-7;
                const double xhigh = b.xmax + t - k * (std::fabs(b.xmax + t) + 1.0) * 1e-7;
                const double ylow = b.ymin - t + k * (std::fabs(b.ymin - t) + 1.0) * 1e-7;
                const double yhigh = b.ymax + t - k * (std::fabs(b.ymax + t) + 1.0) * 1e-7;
                const int s = side(random);
                points.push_back({s & 1 ? xhigh : xlow, s & 2 ? yhigh : ylow});
            }
            // On the line, strictly inside its box: a hit even with no tolerance.
            points.push_back({(object->X(0) + object->X(1)) / 2, (object->Y(0) + object->Y(1)) / 2});
        }
        const int picked = PicksMatchingTheWalk(*window, points, false);
        ASSERT_FALSE(HasFailure());
        EXPECT_GT(picked, 150);
        RemoveEveryObject(*window);
    }
}

TEST_F(CommandTest, WindowSelectionTogglesInWalkOrderOverManyObjects)
{
    // A row of 60 short lines, one per unit pair: a rectangle from the left takes the first
    // `inside` of them. Counts around the length of the toggling queue, none and all, with
    // some objects already selected (in an order of their own, some outside the rectangle)
    // and with Ctrl held, which keeps selected objects selected where they stand.
    std::vector<CDrawObject*> row;
    for (int i = 0; i < 60; ++i)
        row.push_back(AddLine(2.0 * i, 0.0, 2.0 * i + 1.0, 1.0));
    std::vector<CDrawObject*> walkOrder;
    for (CDrawObject* object : window->GetObjects())
        walkOrder.push_back(object);

    struct Case {
        const char* name;
        int inside;      // the rectangle holds row[0 .. inside)
        int preStride;   // every preStride-th object of the row is selected before (0: none)
        bool ctrl;
    };
    const Case cases[] = {
        {"nothing inside", 0, 3, false},
        {"a few", 5, 0, false},
        {"one queue's length and either side of it", 15, 0, false},
        {"", 16, 0, false},
        {"", 17, 0, false},
        {"several queue lengths and a remainder", 41, 0, false},
        {"the whole row", 60, 0, false},
        {"some selected before: they go, the others come", 41, 3, false},
        {"all selected before: the selection empties", 60, 1, false},
        {"Ctrl keeps those selected before", 41, 3, true},
        {"Ctrl over fewer than a queue", 7, 2, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name) + " inside " + std::to_string(test.inside));
        CWindowSelectCommand command(window.get());
        // Selected before, from the right end backwards so the list order is not the walk's.
        std::vector<CDrawObject*> expected;
        if (test.preStride > 0)
            for (int i = 59; i >= 0; --i)
                if (i % test.preStride == 0) {
                    ASSERT_TRUE(command.ToggleSelect(row[size_t(i)], false));
                    expected.push_back(row[size_t(i)]);
                }
        std::vector<bool> wasSelected;
        for (CDrawObject* object : row)
            wasSelected.push_back(object->IsSelected());
        auto isInside = [&](const CDrawObject* object) {
            const auto at = std::find(row.begin(), row.end(), object);
            return at - row.begin() < test.inside;
        };
        // What toggling each object inside, one by one in walk order, gives.
        for (CDrawObject* object : walkOrder) {
            if (!isInside(object))
                continue;
            const auto at = std::find(expected.begin(), expected.end(), object);
            if (at == expected.end())
                expected.push_back(object);
            else if (!test.ctrl)
                expected.erase(at);
        }

        if (test.ctrl)
            frame.keys.insert(CMainFrameServices::KEY_CONTROL);
        command.SetCursorPoint({-0.5, 1.5});
        command.WindowSelect();
        ASSERT_EQ(command.GetWindowSelectionState(), 1) << "the first corner picked an object";
        command.SetCursorPoint({2.0 * test.inside - 0.5, -0.5});
        command.WindowSelect();
        frame.keys.clear();

        EXPECT_EQ(command.GetSelectedObjects(), expected);
        for (size_t i = 0; i < row.size(); ++i) {
            const bool flips = isInside(row[i]) && !(test.ctrl && wasSelected[i]);
            EXPECT_EQ(row[i]->IsSelected(), wasSelected[i] != flips) << "line " << i;
        }
        EXPECT_EQ(window->GetSelectedCount(), int(expected.size()));
        const std::vector<CDrawObject*> selected = command.GetSelectedObjects();
        for (CDrawObject* object : selected)
            command.ToggleSelect(object, false);
        for (CDrawObject* object : row)
            ASSERT_FALSE(object->IsSelected());
    }
}
