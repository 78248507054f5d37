// DIMENSION FREE and DIMENSION SETTINGS driven through a drawing window's input: points, the
// right button, the line, local undo, cancelling, the settings hook and the repeat.

#include "drafting/Dimension.h"
#include "drafting/DimensionCommand.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/StringTable.h"
#include "support/FixedTextMeasurer.h"
#include "support/SettingsRecordGuard.h"

#include <variant>

namespace {

using namespace script;

class DimensionCommandTest : public CommandTest {
protected:
    DimensionCommandTest()
    {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        m_previousDialog = SetDimensionSettingsDialog(&CountingDialog);
        s_dialogs = 0;
        // The free dimension is made in a plain drawing.
        window->SetStory(nullptr);
    }
    ~DimensionCommandTest() override
    {
        SetDimensionSettingsDialog(m_previousDialog);
    }
    static bool CountingDialog(CDrawWnd*)
    {
        ++s_dialogs;
        return false;
    }

    CDimensionCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr) << id;
        auto* started = static_cast<CDimensionCommand*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    void Run(const std::vector<Step>& steps) { RunScript(steps); }
    std::vector<CDimension*> Dimensions() const
    {
        std::vector<CDimension*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_FREE_DIMENSION)
                out.push_back(static_cast<CDimension*>(object));
        return out;
    }
    bool Running(const CCommand* command) const { return window->GetCommand() == command; }
    // The point crosses drawn (MoveTo/LineTo pairs), as client points of their centres.
    int Crosses() const { return device.Count("MoveTo") / 2; }

    CFixedTextMeasurer measurer;
    static inline int s_dialogs = 0;

private:
    CSettingsRecordGuard m_saved{DIMENSION_DEFAULTS};
    DimensionSettingsDialog m_previousDialog = nullptr;
};

}  // namespace

TEST_F(DimensionCommandTest, IdsNamesAndSwitches)
{
    const struct {
        int32_t id;
        const char* name;
    } made[] = {{13270, "DIMENSION INSIDE"},
                {13290, "DIMENSION OUTSIDE"},
                {13300, "DIMENSION FREE"},
                {13280, "DIMENSION SETTINGS"}};
    for (const auto& c : made) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CDimensionCommand");
    }
    CDimensionCommand* command = Start(13300);
    EXPECT_EQ(command->GetCursorId(), 24330);
    EXPECT_EQ(command->GetContextToolbarId(), 15124);
    EXPECT_TRUE(command->HasLocalUndo());
    EXPECT_EQ(command->GetObjectKind(), OBJ_FREE_DIMENSION);
    // Points are given without the drawing aids, the line with them.
    EXPECT_FALSE(command->OrthoApplies());
    EXPECT_FALSE(command->CoordinateLocksApply());
    EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_GIVE_POINTS));
}

// Three points, the right button, two clicks: a free dimension of three points whose line
// runs through the clicks, turned upright and fitted to the points; one undo step.
TEST_F(DimensionCommandTest, FreeDimensionFromPointsAndLine)
{
    CDimensionCommand* command = Start(13300);
    Run({ClickAt{30, 5}, ClickAt{10, 5}, ClickAt{20, 8}});
    EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_RIGHT_BUTTON));
    EXPECT_EQ(Crosses(), 3);
    Run({RightButton{}});
    EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_GIVE_LINE));
    EXPECT_TRUE(host.menus.empty());
    Run({ClickAt{25, 12}});
    EXPECT_TRUE(command->OrthoApplies());
    // Given right to left: turned to read from the left.
    Run({MoveTo{12, 12}, ClickAt{5, 12}});
    EXPECT_FALSE(Running(command));
    const auto made = Dimensions();
    ASSERT_EQ(made.size(), 1u);
    const CDimension& d = *made[0];
    ASSERT_EQ(d.DetailPoints().size(), 3u);
    // Sorted along the line.
    EXPECT_DOUBLE_EQ(d.DetailPoints()[0].x, 10);
    EXPECT_DOUBLE_EQ(d.DetailPoints()[1].x, 20);
    EXPECT_DOUBLE_EQ(d.DetailPoints()[2].x, 30);
    EXPECT_DOUBLE_EQ(d.GetPlanAngle(), 0.0);
    EXPECT_DOUBLE_EQ(d.X(0), 10 - 0.1);
    EXPECT_DOUBLE_EQ(d.X(1), 30 + 0.1);
    EXPECT_DOUBLE_EQ(d.Y(0), 12);
    EXPECT_EQ(d.TextPoints(CDimension::CHAIN_DETAIL).size(), 2u);
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    // The crosses are wiped in the background colour.
    int wiped = 0;
    for (const RECORDED_CALL& c : device.CallsOf("MoveTo"))
        wiped += c.penColour == window->GetBackgroundColour() ? 1 : 0;
    EXPECT_EQ(wiped, 2 * 3);
    window->Undo();
    EXPECT_TRUE(Dimensions().empty());
    window->Redo();
    EXPECT_EQ(Dimensions().size(), 1u);
}

// Local undo and cancelling, as scripts; what remains and what the status line says.
TEST_F(DimensionCommandTest, LocalUndoAndCancel)
{
    const struct {
        const char* name;
        std::vector<Step> script;
        size_t points;        // of the dimension made, 0 for none
        bool running;
        int prompt;
    } cases[] = {
        {"undo before the right button drops the last point",
         {ClickAt{0, 0}, ClickAt{10, 0}, ClickAt{20, 0}, LocalUndo{}, RightButton{}, ClickAt{0, 5},
          ClickAt{20, 5}},
         2, false, 0},
        {"undo while the line is given goes back to the points",
         {ClickAt{0, 0}, ClickAt{10, 0}, RightButton{}, ClickAt{0, 5}, LocalUndo{}},
         0, true, CDimensionCommand::IDS_RIGHT_BUTTON},
        {"and the points can then grow",
         {ClickAt{0, 0}, ClickAt{10, 0}, RightButton{}, ClickAt{0, 5}, LocalUndo{}, ClickAt{30, 0},
          RightButton{}, ClickAt{0, 5}, ClickAt{30, 5}},
         3, false, 0},
        {"one point cancels when the line is given",
         {ClickAt{0, 0}, RightButton{}, ClickAt{0, 5}},
         0, false, 0},
        {"the same point twice is one point",
         {ClickAt{4, 4}, ClickAt{4, 4}, RightButton{}, ClickAt{0, 5}},
         0, false, 0},
        {"escape while giving the line", {ClickAt{0, 0}, ClickAt{10, 0}, RightButton{}, ClickAt{0, 5}, MoveTo{9, 5}, 27u},
         0, false, 0},
        {"ctrl+c while giving points", {ClickAt{0, 0}, ClickAt{10, 0}, 3u}, 0, false, 0},
        {"undo with no point does nothing", {LocalUndo{}, LocalUndo{}}, 0, true, CDimensionCommand::IDS_GIVE_POINTS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDimensionCommand* command = Start(13300);
        Run(c.script);
        const auto made = Dimensions();
        EXPECT_EQ(made.empty() ? 0u : made[0]->DetailPoints().size(), c.points);
        EXPECT_EQ(window->GetUndoCurrent(), c.points ? 1 : 0);
        EXPECT_EQ(Running(command), c.running);
        if (c.prompt) {
            EXPECT_EQ(status.Last(), ResText(c.prompt));
        }
        if (Running(command))
            Key(27);
        // No rubber band is left on the screen.
        window->Undo();
        window->ClearUndo();
    }
}

// The settings: the sheet, then a free dimension in a plain drawing (Enter repeats it); a
// story window goes on with the outside dimension, asking for the objects.
TEST_F(DimensionCommandTest, SettingsThenFreeOrEnd)
{
    CDimensionCommand* command = Start(13280);
    EXPECT_EQ(s_dialogs, 1);
    EXPECT_TRUE(Running(command));
    EXPECT_EQ(command->GetCommandId(), 13300);
    EXPECT_EQ(window->GetLastRepeatableCommand(), 13300);
    EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_GIVE_POINTS));
    Key(27);

    window->SetStory(WindowTest::StoryTag());
    command = Start(13280);
    EXPECT_EQ(s_dialogs, 2);
    EXPECT_TRUE(Running(command));
    EXPECT_EQ(command->GetCommandId(), 13290);
    EXPECT_EQ(window->GetLastRepeatableCommand(), 13290);
    EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_SELECT_OBJECTS));
    Key(27);
}
