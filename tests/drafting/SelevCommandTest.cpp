// SELEV driven through a drawing window's input: the point, the space bar and "S" between
// the clicks, the undo step, cancelling and the settings hook.

#include "drafting/SectionLevelMark.h"
#include "drafting/SelevCommand.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"
#include "platform/StringTable.h"
#include "support/FixedTextMeasurer.h"

namespace {

// The settings dialog is replaced by a counter for the length of each test, so no test waits for a
// user.
class SelevCommandTest : public CommandTest {
protected:
    SelevCommandTest()
    {
        // The hook outlives the fixture, so the earlier dialog is kept and the destructor puts it
        // back. The counter is static and would otherwise carry over from the test before.
        m_previousDialog = SetSelevSettingsDialog(&CountingDialog);
        s_dialogs = 0;
    }
    ~SelevCommandTest() override { SetSelevSettingsDialog(m_previousDialog); }
    static bool CountingDialog(CDrawWnd*)
    {
        ++s_dialogs;
        return true;
    }
    // The returned pointer is only borrowed, as the window takes over the command. Once the
    // command has ended the pointer may be compared but not followed.
    CSelevCommand* Start(int32_t id = CSelevCommand::ID_SELEV)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr);
        auto* started = static_cast<CSelevCommand*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    // The cast relies on the type code alone. The pointers belong to the window, so the list is
    // fetched again after an undo.
    std::vector<CSectionLevelMark*> Marks() const
    {
        std::vector<CSectionLevelMark*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_SECTION_LEVEL_MARK)
                out.push_back(static_cast<CSectionLevelMark*>(object));
        return out;
    }

    CFixedTextMeasurer measurer;
    static inline int s_dialogs = 0;

private:
    SelevSettingsDialog m_previousDialog = nullptr;
};

}  // namespace

TEST_F(SelevCommandTest, IdsNamesAndSwitches)
{
    const struct {
        int32_t id;
        const char* name;
    } made[] = {{13380, "SELEV"}, {13390, "SELEV SETTINGS"}};
    for (const auto& c : made) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CSelevCommand");
    }
    CSelevCommand* command = Start();
    EXPECT_EQ(command->GetCursorId(), 24340);
    EXPECT_EQ(command->GetContextToolbarId(), 15124);
    EXPECT_EQ(command->GetObjectKind(), OBJ_SECTION_LEVEL_MARK);
    EXPECT_EQ(status.Last(), ResText(CSelevCommand::IDS_POINT));
    EXPECT_EQ(s_dialogs, 0);

    // The settings id shows the dialog once and then carries on as plain SELEV, which is also what
    // gets repeated. Repeating therefore places another mark without opening the dialog.
    CSelevCommand* settings = Start(CSelevCommand::ID_SELEV_SETTINGS);
    EXPECT_EQ(s_dialogs, 1);
    EXPECT_EQ(settings->GetCommandId(), CSelevCommand::ID_SELEV);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CSelevCommand::ID_SELEV);
}

TEST_F(SelevCommandTest, KeysBetweenTheClicksAndOneUndoStep)
{
    struct Case {
        const char* keys;
        int32_t tip;
        double length;
    };
    // Each space moves the tip on, and three bring it back to 0. S works in either case and
    // reverses the line, so "s S " reverses it twice, back to 2.0, and leaves the tip at 2.
    const Case cases[] = {
        {"", 0, 2.0}, {" ", 1, 2.0}, {"   ", 0, 2.0}, {"S", 0, -2.0}, {"s S ", 2, 2.0},
    };
    size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CSelevCommand* command = Start();
        Click(10, 15);
        EXPECT_EQ(status.Last(), ResText(CSelevCommand::IDS_FINISH));
        for (const char* k = c.keys; *k; ++k)
            Key(uint32_t(*k));
        // The mark stays where it was put while the mouse moves.
        Move(20, 5);
        EXPECT_DOUBLE_EQ(command->GetMark()->X(0), 10);
        // The second click only finishes: the height checked below is 15 from the first click, not
        // 5.
        Click(20, 5);
        // Only the address is compared, since the command may already be gone.
        EXPECT_NE(window->GetCommand(), command);
        const auto marks = Marks();
        ASSERT_EQ(marks.size(), ++made);
        // The newest mark is found by its highest id, so the test does not depend on the order of
        // the window's list.
        const CSectionLevelMark* mark = marks.back();
        for (const CSectionLevelMark* m : marks)
            if (m->GetId() > mark->GetId())
                mark = m;
        EXPECT_EQ(mark->GetTipPosition(), c.tip);
        EXPECT_DOUBLE_EQ(mark->GetLineLength(), c.length);
        EXPECT_DOUBLE_EQ(mark->Y(0), 15);
        EXPECT_EQ(mark->GetText(), "15.00");
        // Two clicks and the keys between them make one undo step per mark.
        EXPECT_EQ(window->GetUndoCurrent(), int(made));
    }
    // One undo takes back one whole mark, leaving four of the five.
    window->Undo();
    EXPECT_EQ(Marks().size(), made - 1);
}

TEST_F(SelevCommandTest, EscapeLeavesNothing)
{
    // 27 is the escape character; 3 must cancel in the same way.
    for (const uint32_t key : {27u, 3u}) {
        CSelevCommand* command = Start();
        Click(3, 3);
        // The mark is changed before cancelling, so a mark already being edited has to vanish as
        // well.
        Key(' ');
        Key(key);
        EXPECT_NE(window->GetCommand(), command);
        EXPECT_TRUE(Marks().empty());
        EXPECT_EQ(window->GetUndoCurrent(), 0);
    }
}
