// LABEL driven through a drawing window's input: three clicks and the text, cancelling at
// each step, the prompts and the undo step.

#include "drafting/Label.h"
#include "drafting/LabelCommand.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/FixedTextMeasurer.h"

namespace {

// The fixture runs the label command inside a real drawing window: Start hands the command over,
// the inherited Click, Move and Key feed it input, and the scripted driver answers the text prompt
// in place of a dialog. Results are then read from the window's objects, its undo position and the
// last status prompt. A test scripts the driver's answer before the click that brings up the
// prompt.
class LabelCommandTest : public CommandTest {
protected:
    LabelCommandTest() : m_scope(driver) {}

    // The raw pointer is taken before ownership moves to the window, so it may be dereferenced
    // only while the command is running; once it has ended, tests just compare the address.
    CLabelCommand* Start()
    {
        std::unique_ptr<CCommand> command(CreateCommand(CLabelCommand::ID_LABEL, window.get()));
        EXPECT_NE(command, nullptr);
        auto* started = static_cast<CLabelCommand*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    // Filtering by type code is what makes the downcast valid. The window keeps the objects, so
    // the list is collected anew after each undo or redo.
    std::vector<CLabel*> Labels() const
    {
        std::vector<CLabel*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_LABEL)
                out.push_back(static_cast<CLabel*>(object));
        return out;
    }

    CFixedTextMeasurer measurer;
    CScriptedModalDriver driver;

private:
    // Declared after the driver it refers to, so it is built after it and destroyed before it.
    CModalDriverScope m_scope;
};

}  // namespace

TEST_F(LabelCommandTest, IdsNamesAndSwitches)
{
    const struct {
        int32_t id;
        const char* name;
    } made[] = {{12780, "LABEL"}, {12810, "LABEL SETTINGS"}};
    for (const auto& c : made) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CLabelCommand");
    }
    CLabelCommand* command = Start();
    EXPECT_EQ(command->GetCursorId(), 24440);
    EXPECT_EQ(command->GetContextToolbarId(), 15124);
    EXPECT_EQ(command->GetObjectKind(), OBJ_LABEL);
    EXPECT_TRUE(command->CoordinateLocksApply());
    EXPECT_TRUE(command->ObjectSnapsAllowed());
    EXPECT_EQ(status.Last(), ResText(CLabelCommand::IDS_TIP));
}

TEST_F(LabelCommandTest, ThreeClicksAndTheTextMakeOneUndoStep)
{
    // 63 characters, so the 39-character name checked below is a real cut, ending inside
    // "karakterden".
    const std::string text = "Bu etiketin metni otuz dokuz karakterden daha uzun bir metindir";
    driver.AnswerInput(true, text);
    CLabelCommand* command = Start();
    Click(5, 5);
    EXPECT_EQ(status.Last(), ResText(CLabelCommand::IDS_ELBOW));
    // Moving without clicking already drags the pending vertex; the click then fixes it.
    Move(8, 9);
    EXPECT_DOUBLE_EQ(command->GetLabel()->X(1), 8);
    Click(8, 9);
    EXPECT_EQ(status.Last(), ResText(CLabelCommand::IDS_END));
    Move(12, 9);
    EXPECT_DOUBLE_EQ(command->GetLabel()->X(2), 12);
    Click(12, 9);
    EXPECT_NE(window->GetCommand(), command);
    ASSERT_EQ(driver.ShownItems().size(), 1u);
    EXPECT_EQ(driver.ShownItems()[0].id, CLabelCommand::IDS_TEXT);
    EXPECT_EQ(driver.ShownItems()[0].initial, "");

    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    const CLabel& label = *labels[0];
    EXPECT_EQ(label.GetText(), text);
    EXPECT_EQ(label.GetName(), text.substr(0, 39));
    EXPECT_DOUBLE_EQ(label.X(0), 5);
    EXPECT_DOUBLE_EQ(label.Y(1), 9);
    EXPECT_DOUBLE_EQ(label.X(2), 12);
    // Direction from tip (5,5) to elbow (8,9) in degrees: atan(4/3) = 53.13. The last leg is
    // horizontal and would give 0.
    EXPECT_NEAR(label.GetPlanAngle(), 53.130102354, 1e-6);
    EXPECT_GT(label.GetTextWidth(), 0.0);
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    window->Undo();
    EXPECT_TRUE(Labels().empty());
    window->Redo();
    EXPECT_EQ(Labels().size(), 1u);
}

TEST_F(LabelCommandTest, CancelLeavesNothing)
{
    const struct {
        const char* name;
        int clicks;
        bool escape;
    } cases[] = {
        {"Cancel in the text input", 3, false},
        {"Esc after the tip", 1, true},
        {"Esc after the elbow", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.AnswerInput(false);
        CLabelCommand* command = Start();
        for (int i = 0; i < c.clicks; ++i)
            Click(2 + 3 * i, 4 + i);
        // Without Esc, the refused text input after the third click must end the command by
        // itself.
        if (c.escape)
            Key(27);
        EXPECT_NE(window->GetCommand(), command);
        EXPECT_TRUE(Labels().empty());
        // The window is shared by the cases, so a step left by one would also show up in the next.
        EXPECT_EQ(window->GetUndoCurrent(), 0);
        driver.Clear();
    }
}
