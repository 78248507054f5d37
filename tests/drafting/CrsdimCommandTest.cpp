// CRSDIM and CRSDIM SETTINGS: points, the right button and the cutting line driven through a
// drawing window's input; the block it leaves (lines, circles, value texts), the crossings of
// selected lines, the upright rule, local undo, cancelling and the one undo step.

#include "drafting/Block.h"
#include "drafting/CrsdimCommand.h"
#include "drafting/Line.h"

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

// Fixes the dimension settings that the expected coordinates are worked out from, and replaces the
// settings dialog with a counter. m_saved is a member, so it is constructed before the constructor
// body changes the record and destroyed after the destructor body has put the previous dialog
// back.
class CrsdimCommandTest : public CommandTest {
protected:
    CrsdimCommandTest()
    {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        // d is a view of the stored record, not a copy: values set through it are what the command
        // later reads.
        CRawRecord d = TheSettings().Record(DIMENSION_DEFAULTS);
        d.SetByte(DimensionField::DetailOn, 1);
        d.SetByte(DimensionField::TotalOn, 1);
        d.SetByte(DimensionField::InCentimetres, 0);
        d.SetInt(DimensionField::Digits, 2);
        d.SetDouble(DimensionField::ChainSpacing, 0.4);
        d.SetDouble(DimensionField::LineOvershoot, 0.1);
        d.SetDouble(DimensionField::TickSize, 0.1);
        d.SetDouble(DimensionField::TextOffset, 0.05);
        d.SetDouble(DimensionField::TextHeight, 0.2);
        d.SetInt(DimensionField::LineColour, 3);
        d.SetInt(DimensionField::MarkColour, 4);
        d.SetInt(DimensionField::TextColour, 5);
        m_previousDialog = SetCrsdimSettingsDialog(&CountingDialog);
        // The counter is static and outlives a single test, so it has to start again from zero
        // here.
        s_dialogs = 0;
    }
    ~CrsdimCommandTest() override { SetCrsdimSettingsDialog(m_previousDialog); }
    // Static, because it is installed as a callback without a fixture to refer to. Returning true
    // lets the command carry on to collecting points.
    static bool CountingDialog(CDrawWnd*)
    {
        ++s_dialogs;
        return true;
    }
    // The raw pointer is taken before the window receives ownership and can be used while the
    // window keeps the command. The cast relies on the id being registered for CCrsdimCommand, as
    // 13310 and 13320 are.
    CCrsdimCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr) << id;
        auto* started = static_cast<CCrsdimCommand*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    void Run(const std::vector<Step>& steps) { RunScript(steps); }
    // The type code is checked before the cast, which is what makes the cast valid. The blocks
    // still belong to the window.
    std::vector<CBlock*> Blocks() const
    {
        std::vector<CBlock*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_BLOCK)
                out.push_back(static_cast<CBlock*>(object));
        return out;
    }
    // Keeps the block's own order, which the tests rely on: the total comes first, then the
    // intervals along the line.
    static std::vector<std::string> TextsOf(const CBlock& block)
    {
        std::vector<std::string> out;
        for (const BLOCK_TEXT& t : block.Texts())
            out.push_back(t.text);
        return out;
    }
    // Generate on its own, from collected points and a cutting line.
    CBlock* GenerateFrom(std::vector<POINT2D> points, POINT2D first, POINT2D second)
    {
        // This command is a local that is not started in the window, so no clicks or prompts take
        // part. The block it returns outlives it, because Generate enters the block in the
        // window's objects.
        CCrsdimCommand command(window.get(), "CRSDIM");
        for (const POINT2D& p : points)
            command.AddCollectedPoint(p);
        command.SetCuttingLine(first, second);
        return command.Generate();
    }

    CFixedTextMeasurer measurer;
    static inline int s_dialogs = 0;

private:
    CSettingsRecordGuard m_saved{DIMENSION_DEFAULTS};
    CrsdimSettingsDialog m_previousDialog = nullptr;
};

}  // namespace

TEST_F(CrsdimCommandTest, IdsNamesAndSwitches)
{
    // Two ids and two names share one class; the id decides whether the settings dialog comes
    // first.
    const struct {
        int32_t id;
        const char* name;
    } made[] = {{13310, "CRSDIM"}, {13320, "CRSDIM SETTINGS"}};
    for (const auto& c : made) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CCrsdimCommand");
    }
    CCrsdimCommand* command = Start(13310);
    EXPECT_EQ(command->GetCursorId(), 24100);
    EXPECT_EQ(command->GetContextToolbarId(), 15124);
    EXPECT_EQ(command->GetObjectKind(), OBJ_FREE_DIMENSION);
    EXPECT_EQ(command->GetState(), CCrsdimCommand::STATE_POINTS);
    EXPECT_EQ(status.Last(), ResText(20050));
    EXPECT_EQ(s_dialogs, 0);

    // The settings first, then the command goes on and Enter repeats the plain one.
    command = Start(13320);
    EXPECT_EQ(s_dialogs, 1);
    EXPECT_EQ(command->GetCommandId(), 13310);
    EXPECT_EQ(window->GetLastRepeatableCommand(), 13310);
    EXPECT_EQ(command->GetState(), CCrsdimCommand::STATE_POINTS);
}

// Two points 3.5 apart measured on a horizontal line above them: the block's records.
TEST_F(CrsdimCommandTest, TwoPointsMakeDetailAndTotalChainsInOneUndoStep)
{
    CCrsdimCommand* command = Start(13310);
    // The right button ends the collecting of points. It has to be used up by the command, which
    // is why no context menu may appear below.
    Run({ClickAt{2, 5}, ClickAt{5.5, 5}, RightButton{}});
    EXPECT_EQ(status.Last(), ResText(21720));
    EXPECT_EQ(command->GetCursorId(), 24330);
    EXPECT_TRUE(host.menus.empty());
    Run({ClickAt{1, 8}});
    EXPECT_EQ(status.Last(), ResText(21730));
    // The cutting line runs from (1, 8) to (7, 8). The moves in between only shift its loose end
    // and must not leave blocks of their own.
    Run({MoveTo{4, 8}, MoveTo{6, 8}, ClickAt{7, 8}});
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    const auto blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    const CBlock& b = *blocks[0];
    // With two points there is a single interval, so the total and the detail value are the same
    // 5.5 - 2 = 3.5. Two digits are set, but the trailing zero is dropped.
    EXPECT_EQ(TextsOf(b), (std::vector<std::string>{"3.5", "3.5"}));
    // Detail line on the cutting line, overshooting by 0.1; total line 0.4 below it.
    ASSERT_EQ(b.Lines().size(), 2u);
    // The points at x = 2 and 5.5 are carried onto y = 8, and the overshoot gives 2 - 0.1 = 1.9
    // and 5.5 + 0.1 = 5.6. The total line lies one chain spacing lower, at 8 - 0.4 = 7.6.
    const BLOCK_LINE& detail = b.Lines()[0];
    EXPECT_NEAR(detail.x1, 1.9, 1e-9);
    EXPECT_NEAR(detail.y1, 8, 1e-9);
    EXPECT_NEAR(detail.x2, 5.6, 1e-9);
    EXPECT_EQ(detail.colour, 3);
    const BLOCK_LINE& total = b.Lines()[1];
    EXPECT_NEAR(total.y1, 7.6, 1e-9);
    EXPECT_NEAR(total.y2, 7.6, 1e-9);
    // Two circles at the total line's ends, two at the points; radius half the tick size.
    ASSERT_EQ(b.Circles().size(), 4u);
    EXPECT_NEAR(b.Circles()[0].y, 7.6, 1e-9);
    EXPECT_NEAR(b.Circles()[2].x, 2, 1e-9);
    EXPECT_NEAR(b.Circles()[2].y, 8, 1e-9);
    EXPECT_DOUBLE_EQ(b.Circles()[0].radius, 0.05);
    EXPECT_EQ(b.Circles()[0].colour, 4);
    // Texts centred on their baselines, lifted by the text offset.
    const BLOCK_TEXT& totalText = b.Texts()[0];
    EXPECT_NEAR(totalText.x, 3.75, 1e-9);
    EXPECT_NEAR(totalText.y, 7.65, 1e-9);
    EXPECT_NEAR(b.Texts()[1].y, 8.05, 1e-9);
    EXPECT_EQ(totalText.hAlign, 6);
    EXPECT_EQ(totalText.vAlign, 24);
    EXPECT_EQ(totalText.colour, 5);
    EXPECT_DOUBLE_EQ(totalText.height, 0.2);

    // One step: caption, creation, caption.
    EXPECT_EQ(window->GetUndoCurrent(), 3);
    // A single Undo has to go back over all three entries, otherwise the user would need several
    // to get rid of one dimension.
    window->Undo();
    EXPECT_TRUE(Blocks().empty());
    window->Redo();
    EXPECT_EQ(Blocks().size(), 1u);
}

TEST_F(CrsdimCommandTest, ValuesDirectionsAndCrossings)
{
    // Values are distances along the cutting line, after sorting. The points 3, 0 and 1 are taken
    // as 0, 1, 3 and give a total of 3 with intervals 1 and 2. In the slanted case (0, 0) and (-1,
    // 1.732) are 2 apart, since 1 + 3 = 4.
    const struct {
        const char* name;
        std::vector<POINT2D> points;
        POINT2D first, second;
        bool centimetres;
        std::vector<std::string> texts;   // total first, then the intervals
        // Text angle in degrees. It follows the cutting line, turned by 180 where the text would
        // be upside down: 120 becomes 300, and the backward line at 180 becomes 0, while 90 is
        // kept.
        double angle;
    } cases[] = {
        {"metres", {{0, 0}, {3.5, 0}}, {0, 1}, {5, 1}, false, {"3.5", "3.5"}, 0},
        {"centimetres", {{0, 0}, {3.5, 0}}, {0, 1}, {5, 1}, true, {"350", "350"}, 0},
        {"three points in any order", {{3, 0}, {0, 0}, {1, 0}}, {-1, 0}, {5, 0}, false,
         {"3", "1", "2"}, 0},
        {"a vertical line reads upwards", {{0, 2}, {0, 6}}, {1, 0}, {1, 9}, false, {"4", "4"}, 90},
        {"120 degrees is turned to 300",
         {{0, 0}, {-1, 1.7320508075688772}}, {0, 0}, {-2, 3.4641016151377544}, false,
         {"2", "2"}, 300},
        {"points on a line given backwards", {{4, 0}, {0, 0}}, {6, 0}, {-2, 0}, false,
         {"4", "4"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case, because the record keeps its value and the centimetre case would
        // otherwise affect the ones after it.
        TheSettings().Record(DIMENSION_DEFAULTS).SetByte(DimensionField::InCentimetres,
                                                        c.centimetres ? 1 : 0);
        CBlock* block = GenerateFrom(c.points, c.first, c.second);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(TextsOf(*block), c.texts);
        EXPECT_NEAR(block->Texts()[0].angle, c.angle, 1e-9);
        // Takes the block away again so that the next case starts without it; the pointer must not
        // be used after this.
        window->Undo();
    }
    // Digits kept to 0..10.
    EXPECT_EQ(CrsdimValueText(1.23456, 99, false), "1.23456");
    EXPECT_EQ(CrsdimValueText(1.5, -4, false), "2");
    EXPECT_EQ(CrsdimValueText(2.0, 2, true), "200");
}

TEST_F(CrsdimCommandTest, SelectedLinesAddTheirCrossingsAndAreDeselected)
{
    // This line meets the cutting line y = 0 at x = 2. The second one ends below y = 0 and lies
    // beyond x = 6, so it adds nothing, and the third would add x = 3 but is not selected. The
    // points are then 0, 2 and 5: total 5, intervals 2 and 3.
    CLine* across = AddLine(2, -1, 2, 1);
    CLine* missing = AddLine(20, -1, 20, -0.5);
    CLine* unselected = AddLine(3, -1, 3, 1);
    across->Select();
    missing->Select();
    CBlock* block = GenerateFrom({{0, 0}, {5, 0}}, {-1, 0}, {6, 0});
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(TextsOf(*block), (std::vector<std::string>{"5", "2", "3"}));
    EXPECT_FALSE(across->IsSelected());
    EXPECT_FALSE(missing->IsSelected());
    EXPECT_FALSE(unselected->IsSelected());

    // Too few points, both chains off, or a cutting line without length: nothing, but the
    // selected lines are deselected all the same.
    const struct {
        const char* name;
        std::vector<POINT2D> points;
        // The cutting line starts at (-1, 0) in every row. In the last row it ends 5e-8 away from
        // there, which counts as no length although it is not exactly zero.
        POINT2D second;
        bool chainsOn;
    } nothing[] = {
        {"one point", {{0, 0}}, {6, 0}, true},
        {"chains off", {{0, 0}, {5, 0}}, {6, 0}, false},
        {"line without length", {{0, 0}, {5, 0}}, {-1, 5e-8}, true},
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.name);
        // Both switches are written in each row, since the row with the chains off would otherwise
        // leave them off for the next.
        CRawRecord d = TheSettings().Record(DIMENSION_DEFAULTS);
        d.SetByte(DimensionField::DetailOn, c.chainsOn);
        d.SetByte(DimensionField::TotalOn, c.chainsOn);
        // This line has no crossing to offer, so it cannot supply the second point that the first
        // row lacks. It is selected just to show that it gets deselected.
        missing->Select();
        const size_t before = Blocks().size();
        // A call that makes no block must not leave an undo entry either.
        const int32_t undo = window->GetUndoCurrent();
        EXPECT_EQ(GenerateFrom(c.points, {-1, 0}, c.second), nullptr);
        EXPECT_EQ(Blocks().size(), before);
        EXPECT_EQ(window->GetUndoCurrent(), undo);
        EXPECT_FALSE(missing->IsSelected());
    }
}

TEST_F(CrsdimCommandTest, LocalUndoAndCancel)
{
    // Crosses y = 0 at x = 2, which supplies the middle point wherever a script cuts along that
    // axis.
    CLine* line = AddLine(2, -1, 2, 1);
    const struct {
        const char* name;
        // In the first script the undo drops x = 9, leaving 0 and 5 plus the crossing at 2. In the
        // second, (0, 5) starts the cutting line; the undo discards that start but keeps the point
        // at 0, so (5, 0) counts as a point again. A bare number is a key, here 27 for Escape.
        std::vector<Step> script;
        std::vector<std::string> texts;   // of the block made; empty for none
        bool running;
        // The line loses its selection when the block is generated, so it stays selected in the
        // rows that do not get that far.
        bool lineSelected;
    } cases[] = {
        {"undo drops the last point",
         {ClickAt{0, 0}, ClickAt{5, 0}, ClickAt{9, 0}, LocalUndo{}, RightButton{}, ClickAt{-1, 0},
          ClickAt{10, 0}},
         {"5", "2", "3"}, false, false},
        {"undo while the line is given goes back to the points",
         {ClickAt{0, 0}, RightButton{}, ClickAt{0, 5}, LocalUndo{}, ClickAt{5, 0}, RightButton{},
          ClickAt{-1, 0}, MoveTo{3, 0}, ClickAt{10, 0}},
         {"5", "2", "3"}, false, false},
        {"escape leaves everything as it was",
         {ClickAt{0, 0}, ClickAt{5, 0}, RightButton{}, ClickAt{-1, 0}, MoveTo{4, 0}, 27u},
         {}, false, true},
        {"undo with no point does nothing", {LocalUndo{}}, {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->Select();
        CCrsdimCommand* command = Start(13310);
        Run(c.script);
        const auto made = Blocks();
        EXPECT_EQ(made.empty() ? std::vector<std::string>{} : TextsOf(*made[0]), c.texts);
        // The pointer is compared but not followed, because the window may already have destroyed
        // a finished command.
        EXPECT_EQ(window->GetCommand() == command, c.running);
        EXPECT_EQ(line->IsSelected(), c.lineSelected);
        // The last row leaves its command waiting for points, so it is ended here.
        window->CancelCommands();
        for (CBlock* b : made) {
            // Taken out of the window's set before it is deleted, or the set would keep a dangling
            // pointer and the next row would find this block again.
            window->GetObjects().Remove(b);
            delete b;
        }
    }
}
