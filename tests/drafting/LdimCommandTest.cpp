// LDIM driven through a story window's input: one click makes a mark on a joint with the
// story's level, one undo step; LDIM SETTINGS runs the dialog hook and goes on as LDIM.

#include "drafting/LdimCommand.h"
#include "drafting/LevelMark.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Node.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/StringTable.h"
#include "support/FixedTextMeasurer.h"

namespace {

// Drives the LDIM command through a window that stands on a story at elevation 3.0. Start creates
// a command by id and hands it to the window, Click feeds it a point, and Marks collects what it
// left among the window's objects. The settings dialog is reached through a global hook, which the
// fixture replaces with a counting function and puts back at the end.
class LdimCommandTest : public CommandTest {
protected:
    LdimCommandTest() : story("ZEMİN KAT", &project, false)
    {
        story.PutElevation(3.0);
        story.SetHeight(2.8);
        window->SetStory(&story);
        // The setter returns the hook it replaces, kept so that the destructor can restore it.
        m_previousDialog = SetLevelSettingsDialog(&CountingDialog);
        // The counter is static because the hook is a plain function without a fixture, so it has
        // to be reset for each test.
        s_dialogs = 0;
    }
    ~LdimCommandTest() override
    {
        SetLevelSettingsDialog(m_previousDialog);
        // The story is a member of this class and is destroyed before the base's window, which
        // must not keep a pointer to it.
        window->SetStory(nullptr);
    }
    static bool CountingDialog(CDrawWnd*)
    {
        ++s_dialogs;
        return true;
    }
    CCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr);
        // Taken before the move, since the window owns the command from then on.
        CCommand* started = command.get();
        window->StartCommand(std::move(command));
        return started;
    }
    std::vector<CLevelMark*> Marks() const
    {
        std::vector<CLevelMark*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_LEVEL_MARK)
                out.push_back(static_cast<CLevelMark*>(object));
        return out;
    }

    CFixedTextMeasurer measurer;
    CStory story;
    static inline int s_dialogs = 0;

private:
    LevelSettingsDialog m_previousDialog = nullptr;
};

}  // namespace

TEST_F(LdimCommandTest, OneClickMakesAMarkOnAJointWithOneUndoStep)
{
    for (const auto& [id, name] : {std::pair{12760, "LDIM"}, {12790, "LDIM SETTINGS"}}) {
        const COMMAND_REGISTRATION* registration = FindCommand(id);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->name, name);
        EXPECT_STREQ(registration->className, "CLdimCommand");
    }
    CCommand* command = Start(CLdimCommand::ID_LDIM);
    EXPECT_EQ(command->GetCursorId(), 24360);
    EXPECT_EQ(command->GetContextToolbarId(), 15124);
    EXPECT_EQ(command->GetObjectKind(), OBJ_LEVEL_MARK);
    EXPECT_EQ(status.Last(), ResText(CLdimCommand::IDS_POINT));
    Click(12, 8);
    // Compares addresses only: after the click the window has moved on from this command, and the
    // pointer must not be followed.
    EXPECT_NE(window->GetCommand(), command);
    const auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    const CLevelMark& mark = *marks[0];
    EXPECT_DOUBLE_EQ(mark.X(0), 12);
    EXPECT_EQ(mark.GetText(), "+3.00");
    ASSERT_NE(mark.GetNode(0), nullptr);
    EXPECT_DOUBLE_EQ(mark.GetNode(0)->GetX(), 12);
    EXPECT_EQ(mark.GetWorkingMode(), 0);
    EXPECT_EQ(mark.GetExcludedMode(), 1);
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    window->Undo();
    // The list is collected afresh, as the earlier mark reference may no longer be good after
    // Undo.
    EXPECT_TRUE(Marks().empty());
    window->Redo();
    EXPECT_EQ(Marks().size(), 1u);

    CCommand* settings = Start(CLdimCommand::ID_LDIM_SETTINGS);
    // Still one in total, so the plain LDIM run above opened no dialog.
    EXPECT_EQ(s_dialogs, 1);
    EXPECT_EQ(settings->GetCommandId(), CLdimCommand::ID_LDIM);
    // Repeating the command places another mark instead of opening the settings again.
    EXPECT_EQ(window->GetLastRepeatableCommand(), CLdimCommand::ID_LDIM);
}
