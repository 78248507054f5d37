// The window's side of the input: the right and middle buttons, the keys it handles itself,
// scrolling, the drawing aids that constrain a point, and the two hit tests.

#include "model/DrawWnd.h"

#include "model/CommandTestSupport.h"
#include "model/LayerTable.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

TEST_F(CommandTest, RightAndMiddleButtonMapping)
{
    struct Case {
        bool option;
        bool middle;
        bool ctrl;
        bool context;   // else the repeat action
    };
    const Case cases[] = {
        {true, false, false, true},  {true, false, true, false},
        {true, true, false, false},  {true, true, true, true},
        {false, false, false, false}, {false, false, true, true},
        {false, true, false, true},  {false, true, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.option) + std::to_string(test.middle) + std::to_string(test.ctrl));
        TheGeneralOptions().SetByte(GENERAL_OPTIONS::RightButtonMenu, test.option ? 1 : 0);
        window->SetLastRepeatableCommand(12930);
        frame.keys.clear();
        if (test.ctrl)
            frame.keys.insert(CMainFrameServices::KEY_CONTROL);
        host.menus.clear();
        frame.commands.clear();
        window->OnRightButtonDown(test.middle, 100, 100);
        EXPECT_EQ(host.menus.size(), test.context ? 1u : 0u);
        EXPECT_EQ(frame.commands, test.context ? std::vector<int32_t>{} : std::vector<int32_t>{12930});
    }
}

TEST_F(CommandTest, TheRepeatButtonEndsARunningCommand)
{
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::RightButtonMenu, 0);
    auto command = std::make_unique<CTwoPointCommand>(window.get());
    window->StartCommand(std::move(command));
    window->OnRightButtonDown(false, 100, 100);
    EXPECT_EQ(window->GetCurrentCommand(), window->GetIdleCommand());
    EXPECT_EQ(CTwoPointCommand::s_live, 0);
    // With no remembered command the idle command does nothing.
    window->SetLastRepeatableCommand(0);
    window->OnRightButtonDown(false, 100, 100);
    EXPECT_TRUE(frame.commands.empty());
}

TEST_F(CommandTest, NumpadZoomRectangles)
{
    window->SetClientSize(405, 300);
    struct Case {
        int key;
        int32_t left, top, right, bottom;
    };
    // Plus shrinks the client area by a tenth on each side, minus grows it by an eighth.
    const Case cases[] = {{107, 40, 30, 365, 270}, {109, -50, -37, 455, 337}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        double x1, y1, x2, y2;
        window->ClientToWorld(test.left, test.bottom, &x1, &y1);
        window->ClientToWorld(test.right, test.top, &x2, &y2);
        const size_t before = window->GetZoomHistory().size();
        window->OnKeyDown(test.key, 1, 0);
        ASSERT_EQ(window->GetZoomHistory().size(), before + 1);
        const ZOOM_RECORD& zoom = window->GetZoomHistory().back();
        EXPECT_DOUBLE_EQ(zoom.x1, x1);
        EXPECT_DOUBLE_EQ(zoom.y1, y1);
        EXPECT_DOUBLE_EQ(zoom.x2, x2);
        EXPECT_DOUBLE_EQ(zoom.y2, y2);
    }
}

TEST_F(CommandTest, HomeArrowsAndScrollBars)
{
    window->SetScrollPosition(false, 70);
    window->SetScrollPosition(true, 20);
    const size_t zooms = window->GetZoomHistory().size();
    window->SetFrameExists(true);
    const int invalidations = host.invalidations;
    window->OnKeyDown(36, 1, 0);
    EXPECT_EQ(window->GetScrollPosition(false), 50);
    EXPECT_EQ(window->GetScrollPosition(true), 50);
    EXPECT_EQ(host.invalidations, invalidations + 1);
    EXPECT_EQ(window->GetZoomHistory().size(), zooms);

    // The arrows move the view one scroll unit (up moves the vertical bar back).
    struct Step {
        int key;
        int32_t horizontal, vertical;
    };
    const Step steps[] = {{37, 49, 50}, {38, 49, 49}, {39, 50, 49}, {40, 50, 50}};
    for (const Step& step : steps) {
        window->OnKeyDown(step.key, 1, 0);
        EXPECT_EQ(window->GetScrollPosition(false), step.horizontal) << step.key;
        EXPECT_EQ(window->GetScrollPosition(true), step.vertical) << step.key;
    }

    // One line down: half a world unit over the magnification, in pixels, the other way.
    window->OnVScroll(CDrawWnd::SB_LINEDOWN, 0);
    EXPECT_EQ(window->GetScrollPosition(true), 51);
    EXPECT_TRUE(window->IsScrolling(true));
    ASSERT_EQ(host.scrolls.size(), 1u);
    EXPECT_EQ(host.scrolls[0].x, 0);
    EXPECT_EQ(host.scrolls[0].y, -window->WorldLengthToPixels(0.5 / window->GetMagnification()));
    window->OnHScroll(CDrawWnd::SB_THUMBTRACK, 60);
    EXPECT_EQ(window->GetScrollPosition(false), 60);
    window->OnHScroll(CDrawWnd::SB_THUMBTRACK, 60);
    EXPECT_EQ(host.scrolls.size(), 2u);
    window->OnVScroll(CDrawWnd::SB_ENDSCROLL, 0);
    EXPECT_FALSE(window->IsScrolling(true));
}

TEST_F(CommandTest, ShiftSwitchesOrthoAndCrossingForItsDuration)
{
    DRAWING_SETTINGS& settings = window->GetDrawTables().GetDrawingSettings();
    settings.ortho = 1;   // switched on by its menu command before
    CTwoPointCommand* command = nullptr;
    {
        auto owned = std::make_unique<CTwoPointCommand>(window.get());
        command = owned.get();
        window->StartCommand(std::move(owned));
    }
    window->GetCoordinateInput().lastPoint = {10, 10};
    command->SetPointCount(1);
    window->OnKeyDown(16, 1, 0);
    EXPECT_TRUE(window->IsCrossingSelection());
    EXPECT_EQ(window->GetCoordinateInput().temporaryOrtho, 1);
    // The first move decides the direction, which then holds.
    POINT2D p{15, 11};
    window->ApplyDrawingAids(&p);
    EXPECT_EQ(p.y, 10.0);
    EXPECT_EQ(p.x, 15.0);
    p = {11, 18};
    window->ApplyDrawingAids(&p);
    EXPECT_EQ(p.y, 10.0);
    EXPECT_EQ(p.x, 11.0);
    window->OnKeyUp(16, 1, 0);
    EXPECT_EQ(settings.ortho, 0);
    EXPECT_FALSE(window->IsCrossingSelection());
    EXPECT_TRUE(command->OrthoMayFixX());
    EXPECT_TRUE(command->OrthoMayFixY());
    p = {11, 18};
    window->ApplyDrawingAids(&p);
    EXPECT_EQ(p.x, 11.0);
    EXPECT_EQ(p.y, 18.0);
    // Ctrl is the advanced snap while held.
    window->OnKeyDown(17, 1, 0);
    EXPECT_TRUE(window->IsAdvancedSnap());
    window->OnKeyUp(17, 1, 0);
    EXPECT_FALSE(window->IsAdvancedSnap());
}

TEST_F(CommandTest, DrawingAidsConstrainThePoint)
{
    COORDINATE_INPUT& input = window->GetCoordinateInput();
    DRAWING_SETTINGS& settings = window->GetDrawTables().GetDrawingSettings();
    struct Case {
        const char* name;
        POINT2D mouse;
        bool gridLock;
        bool centimetres;
        std::array<uint8_t, 4> locks;
        std::array<double, 4> values;
        bool localX;
        POINT2D expected;
    };
    const double r = 5.0 / std::sqrt(2.0);
    // The last point is (10, 10).
    const Case cases[] = {
        {"grid: halfway goes up", {2.5, 7.3}, true, false, {}, {}, false, {3, 7}},
        {"grid: below halfway goes down", {2.49, 7.6}, true, false, {}, {}, false, {2, 8}},
        {"no aids", {2.49, 7.6}, false, false, {}, {}, false, {2.49, 7.6}},
        {"length 5: on the ray towards the mouse", {13, 14}, false, false, {0, 0, 1, 0}, {0, 0, 5, 0},
         false, {13, 14}},
        {"length 5 from farther out", {16, 18}, false, false, {0, 0, 1, 0}, {0, 0, 5, 0}, false, {13, 14}},
        {"angle 45: the foot on the angle line", {14, 10}, false, false, {0, 0, 0, 1}, {0, 0, 0, 45},
         false, {12, 12}},
        {"angle 45 and length 5", {14, 10}, false, false, {0, 0, 1, 1}, {0, 0, 5, 45}, false,
         {10 + r, 10 + r}},
        {"X 13 and angle 45", {0, 0}, false, false, {1, 0, 0, 1}, {13, 0, 0, 45}, false, {13, 13}},
        {"centimetres: 250 is 2.5", {7, 7}, false, true, {1, 0, 0, 0}, {250, 0, 0, 0}, false, {2.5, 7}},
        {"local X: relative to the last point", {7, 7}, false, false, {1, 0, 0, 0}, {3, 0, 0, 0}, true,
         {13, 7}},
        {"X 13 and length 5: the crossing nearer the mouse", {20, 7}, false, false, {1, 0, 1, 0},
         {13, 0, 5, 0}, false, {13, 6}},
        {"X 4 and length 5 do not meet: the point stays", {20, 1}, false, false, {1, 0, 1, 0},
         {4, 0, 5, 0}, false, {4, 1}},
    };
    CTwoPointCommand* command = nullptr;
    {
        auto owned = std::make_unique<CTwoPointCommand>(window.get());
        command = owned.get();
        window->StartCommand(std::move(owned));
    }
    window->SetGridSpacing(1.0, 1.0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        command->SetPointCount(1);
        input.lastPoint = {10, 10};
        input.locks = test.locks;
        input.values = test.values;
        input.localX = test.localX ? 1 : 0;
        settings.gridLock = test.gridLock ? 1 : 0;
        window->SetCentimetreUnits(test.centimetres);
        POINT2D p = test.mouse;
        window->ApplyDrawingAids(&p);
        EXPECT_NEAR(p.x, test.expected.x, 1e-9);
        EXPECT_NEAR(p.y, test.expected.y, 1e-9);
        // The command was handed the point.
        EXPECT_EQ(command->GetCursorPoint().x, p.x);
    }
    settings.gridLock = 0;
    window->SetCentimetreUnits(false);
}

TEST_F(CommandTest, CoordinateBoxesFollowUnlessTyping)
{
    COORDINATE_INPUT& input = window->GetCoordinateInput();
    input.lastPoint = {1, 1};
    input.localX = 1;
    POINT2D p{4, 5};
    window->ApplyDrawingAids(&p);
    EXPECT_DOUBLE_EQ(input.values[COORDINATE_INPUT::X], 3.0);
    EXPECT_DOUBLE_EQ(input.values[COORDINATE_INPUT::Y], 5.0);
    EXPECT_DOUBLE_EQ(input.values[COORDINATE_INPUT::LENGTH], 5.0);
    EXPECT_NEAR(input.values[COORDINATE_INPUT::ANGLE], std::atan2(4.0, 3.0) * 180.0 / M_PI, 1e-9);
    // Measured from the local angle.
    window->SetLocalAngle(30.0);
    window->ApplyDrawingAids(&p);
    EXPECT_NEAR(input.values[COORDINATE_INPUT::ANGLE], std::atan2(4.0, 3.0) * 180.0 / M_PI - 30.0, 1e-9);
    window->SetLocalAngle(0.0);
    // In centimetres.
    window->SetCentimetreUnits(true);
    window->ApplyDrawingAids(&p);
    EXPECT_DOUBLE_EQ(input.values[COORDINATE_INPUT::LENGTH], 500.0);
    window->SetCentimetreUnits(false);
    // While the user types into a box, moving the mouse does not overwrite it.
    frame.boxHasFocus = true;
    input.values = {7, 7, 7, 7};
    p = {9, 9};
    window->ApplyDrawingAids(&p);
    EXPECT_EQ(input.values, (std::array<double, 4>{7, 7, 7, 7}));
}

TEST_F(CommandTest, AClickMovesTheCursorOnlyWithAnAid)
{
    AddLine(2, 2, 12, 2);
    auto owned = std::make_unique<CTwoPointCommand>(window.get());
    CTwoPointCommand* command = owned.get();
    window->StartCommand(std::move(owned));
    window->OnMouseMove(0, 45, 277);
    window->OnLButtonDown(0, 45, 277);
    EXPECT_EQ(host.cursorX, -1);
    EXPECT_TRUE(host.captured);
    window->OnLButtonUp(0, 45, 277);
    EXPECT_FALSE(host.captured);
    // A coordinate box kept the focus: the point is not given.
    host.focusTaken = false;
    window->OnLButtonDown(0, 60, 200);
    EXPECT_EQ(command->points.size(), 1u);
    host.focusTaken = true;
    // With grid lock the cursor goes onto the grid point.
    window->SetGridSpacing(1.0, 1.0);
    window->GetDrawTables().GetDrawingSettings().gridLock = 1;
    window->OnLButtonDown(0, 63, 196);
    EXPECT_EQ(host.cursorX, 60);
    EXPECT_EQ(host.cursorY, 200);
    window->GetDrawTables().GetDrawingSettings().gridLock = 0;
}

TEST_F(CommandTest, InputWaitsForTheFirstPaint)
{
    window->SetPainted(false);
    window->OnMouseMove(0, 45, 277);
    EXPECT_EQ(window->GetMovesSincePick(), 0);
    window->SetPainted(true);
    window->OnMouseMove(0, 45, 277);
    EXPECT_EQ(window->GetMovesSincePick(), 1);
}

TEST_F(CommandTest, HitTestByPriorityThenDistance)
{
    // Walls and a column, pick priorities 6 and 7; the tolerance is 0.5.
    CProbeObject* wall1 = Add(OBJ_WALL, {{0, 1.0}, {10, 1.0}});
    CProbeObject* wall2 = Add(OBJ_WALL, {{0, 1.5}, {10, 1.5}});
    CProbeObject* column = Add(OBJ_COLUMN, {{5.0, 1.6}});
    // Set order is by id: the helper puts an object at a new place in it.
    auto placeAt = [&](CProbeObject* object, int32_t id) {
        window->GetObjects().RemoveByKey(object->GetId());
        object->SetId(id);
        window->GetObjects().Add(object);
    };
    struct Case {
        const char* name;
        POINT2D at;
        CDrawObject* expected;
    };
    const Case cases[] = {
        {"the column wins although the walls are nearer", {5.0, 1.25}, column},
        {"out of the column's reach: equally near walls, the later", {2.0, 1.25}, wall2},
        {"the nearer wall", {2.0, 1.1}, wall1},
        {"beyond the tolerance", {2.0, 3.0}, nullptr},
        {"exactly on the widened box edge", {10.5, 1.0}, nullptr},
    };
    for (const Case& test : cases)
        EXPECT_EQ(window->HitTest(&test.at), test.expected) << test.name;

    // Never on a locked layer, nor in the excluded working mode.
    const POINT2D nearFirst{2.0, 1.1};
    wall1->SetExcludedMode(project.GetWorkingMode());
    CLayer* layer = wall2->GetLayer();
    ASSERT_NE(layer, nullptr);
    layer->SetLocked(true);
    EXPECT_EQ(window->HitTest(&nearFirst), nullptr);
    layer->SetLocked(false);
    wall1->SetExcludedMode(2);

    // The typed hit test: a nearer object of equal or higher priority wins, so the order of
    // the set decides between a near wall and a farther column.
    const POINT2D typed{5.0, 1.45};
    EXPECT_EQ(window->HitTestTypes(&typed, {OBJ_WALL, OBJ_COLUMN}), wall2);
    EXPECT_EQ(window->HitTestTypes(&typed, {OBJ_COLUMN}), column);
    EXPECT_EQ(window->HitTestTypes(&typed, {OBJ_LINE}), nullptr);
    placeAt(column, 900);
    placeAt(wall2, 901);
    EXPECT_EQ(window->HitTestTypes(&typed, {OBJ_WALL, OBJ_COLUMN}), column);
}

namespace {

// A command that asks its question when it starts and again when it resumes; its cancel may
// report something, and it may be done at once (a command that asks nothing).
class CAskingCommand : public CCommand {
public:
    CAskingCommand(CDrawWnd* window, const std::string& name, std::string question, std::string report = {})
        : CCommand(window, name), m_question(std::move(question)), m_report(std::move(report))
    {
    }
    void Start() override
    {
        if (m_question.empty())
            m_done = true;
        else
            ShowStatusMessage(m_question);
    }
    void Resume() override
    {
        CCommand::Resume();
        ShowStatusMessage(m_question);
    }
    void Cancel() override
    {
        CCommand::Cancel();
        if (!m_report.empty())
            ShowStatusMessage(m_report);
    }

private:
    std::string m_question;
    std::string m_report;
};

}  // namespace

// A command given up leaves no question behind, on every road a cancel takes; what the cancel
// reports stays, and a command still waiting keeps its own question.
TEST_F(CommandTest, GivingACommandUpClearsItsQuestion)
{
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::RightButtonMenu, 0);
    struct Case {
        const char* name;
        std::string report;   // what the running command's cancel shows
        std::function<void()> giveUp;
        std::string expected;
    };
    auto start = [this](const std::string& name, const std::string& question) {
        window->StartCommand(std::make_unique<CAskingCommand>(window.get(), name, question));
    };
    const Case cases[] = {
        {"Esc", "", [this] { Key(27); }, ""},
        {"Ctrl+C", "", [this] { Key(3); }, ""},
        {"the right button", "", [this] { window->OnRightButtonUp(); }, ""},
        {"İptal", "", [this] { window->PostCommand(CCommand::ID_CANCEL); }, ""},
        {"the window's commands cancelled", "", [this] { window->CancelCommands(); }, ""},
        {"a command that asks nothing", "",
         [&] { start("SILENT", ""); }, ""},
        {"a command that asks its own", "",
         [&] { start("OTHER", "other question"); }, "other question"},
        // A report is not a question: it stays.
        {"Esc, the cancel reports", "nothing was changed", [this] { Key(27); },
         "nothing was changed"},
        {"İptal, the cancel reports", "nothing was changed",
         [this] { window->PostCommand(CCommand::ID_CANCEL); }, "nothing was changed"},
        // The command under a transparent one still waits: its question comes back.
        {"Esc in a transparent command", "",
         [&] {
             start("@ON TOP", "question on top");
             Key(27);
         },
         "question"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->StartCommand(std::make_unique<CAskingCommand>(window.get(), "ASKING", "question", c.report));
        ASSERT_EQ(status.Last(), "question");
        c.giveUp();
        EXPECT_EQ(status.Last(), c.expected);
        window->CancelCommands();
    }
    // Esc in the idle command gives nothing up: the last report stays.
    ShowStatusMessage("undone");
    const size_t shown = status.messages.size();
    Key(27);
    EXPECT_EQ(status.messages.size(), shown);
}

// Ending a command clears every hidden flag a step set, whatever became of the objects after
// they were hidden: the flags left are those a walk over every object would leave (none),
// for objects taken out and deleted, given new ids, copied while hidden, replaced by another
// object of the same id, sharing an id, and for more objects than are noted one by one.
TEST_F(CommandTest, EndingACommandClearsEveryHiddenFlagAStepSet)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<CLine*>&)> step;   // hides some of the lines
    };
    const Case cases[] = {
        {"a few hidden",
         [](std::vector<CLine*>& lines) {
             for (size_t i = 0; i < lines.size(); i += 7)
                 lines[i]->SetFlags(OBJF_HIDDEN, true);
         }},
        {"hidden, then taken out and deleted",
         [this](std::vector<CLine*>& lines) {
             lines[3]->SetFlags(OBJF_HIDDEN, true);
             lines[4]->SetFlags(OBJF_HIDDEN, true);
             window->GetObjects().Remove(lines[3]);
             delete lines[3];
         }},
        {"hidden, then given a new id",
         [this](std::vector<CLine*>& lines) {
             lines[5]->SetFlags(OBJF_HIDDEN, true);
             window->GetObjects().Remove(lines[5]);
             lines[5]->AssignNewId();
             window->GetObjects().Add(lines[5]);
         }},
        {"copied while hidden, the copy put in the original's place",
         [this](std::vector<CLine*>& lines) {
             lines[6]->SetFlags(OBJF_HIDDEN, true);
             std::unique_ptr<CDrawObject> copy = lines[6]->Clone();
             window->GetObjects().Remove(lines[6]);
             delete lines[6];
             window->GetObjects().Add(copy.release());
         }},
        {"hidden while out of the set, put back with its id",
         [this](std::vector<CLine*>& lines) {
             window->GetObjects().Remove(lines[8]);
             lines[8]->SetFlags(OBJF_HIDDEN, true);
             window->GetObjects().Add(lines[8]);
         }},
        {"two objects of one id, both hidden",
         [this](std::vector<CLine*>& lines) {
             auto twin = std::make_unique<CLine>(window.get());
             twin->SetId(lines[9]->GetId());
             twin->SetVertexXY(1, 1.0, 1.0);
             CLine* added = twin.get();
             window->GetObjects().Add(twin.release());
             added->SetFlags(OBJF_HIDDEN, true);
             lines[9]->SetFlags(OBJF_HIDDEN, true);
         }},
        {"more hidden than are noted one by one",
         [](std::vector<CLine*>& lines) {
             for (int round = 0; round < 3; ++round)
                 for (CLine* line : lines)
                     line->SetFlags(OBJF_HIDDEN, true);
         }},
    };
    for (const Case& c : cases) {
        std::vector<CLine*> lines;
        for (int i = 0; i < 2000; ++i)
            lines.push_back(AddLine(i * 0.01, 1.0, i * 0.01, 2.0));
        StartTwoPoint();
        c.step(lines);
        window->CancelCommands();
        std::vector<CDrawObject*> left;
        for (CDrawObject* object : window->GetObjects())
            left.push_back(object);
        int hidden = 0;
        for (CDrawObject* object : left) {
            hidden += object->HasFlags(OBJF_HIDDEN) ? 1 : 0;
            window->GetObjects().Remove(object);
            delete object;
        }
        EXPECT_EQ(hidden, 0) << c.name;
        window->RemoveFreeNodes();
    }
}
