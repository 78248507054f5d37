// TEXT and IMPORTTEXT driven through a drawing window's input, and the reading of text files.

#include "DraftingTestSupport.h"
#include "model/CommandTestSupport.h"

#include "drafting/Text.h"
#include "drafting/TextCommands.h"
#include "model/CommandFactory.h"
#include "model/TypeCodes.h"
#include "model/UndoRecord.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "support/FixedTextMeasurer.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <variant>

namespace {

// One step of a script: a click, a move, or keys typed.
struct ClickAt {
    double x, y;
};
struct MoveTo {
    double x, y;
};
// A string types its bytes (code page 1254 characters); a number is one character code.
using Step = std::variant<ClickAt, MoveTo, std::string, uint32_t>;

// The fixture for the TEXT and IMPORTTEXT tests. It copies the drafting defaults byte for byte
// before a test and puts them back after it, because the settings dialog stores new defaults that
// later tests would otherwise start from.
class TextCommandTest : public CommandTest {
protected:
    TextCommandTest() : m_driverScope(driver)
    {
        const CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
        m_saved.assign(record.Data(), record.Data() + record.Size());
    }
    ~TextCommandTest() override
    {
        // The record gives access to the settings' own bytes, so copying into Data() is what
        // restores them; no separate store call follows.
        CRawRecord record = TheSettings().Record(DRAFTING_DEFAULTS);
        std::copy(m_saved.begin(), m_saved.end(), record.Data());
    }

    // The raw pointer is taken before ownership moves to the window. Use it only while the command
    // is still running there.
    CCommand* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        CCommand* started = command.get();
        window->StartCommand(std::move(command));
        return started;
    }
    // Plays the steps in order. The bytes of a string go through unsigned char, so a code such as
    // 0xDE reaches Key as 222 and not as a negative number where char is signed.
    void Run(const std::vector<Step>& script)
    {
        for (const Step& step : script) {
            if (const ClickAt* c = std::get_if<ClickAt>(&step))
                CommandTest::Click(c->x, c->y);
            else if (const MoveTo* m = std::get_if<MoveTo>(&step))
                Move(m->x, m->y);
            else if (const uint32_t* code = std::get_if<uint32_t>(&step))
                Key(*code);
            else
                for (unsigned char ch : std::get<std::string>(step))
                    Key(ch);
        }
    }
    // The window's list holds untyped pointers of several kinds of object, so the type code is
    // checked before the cast to CText. The result is a separate vector of pointers the caller
    // does not own; look the texts up again after an undo or a delete.
    std::vector<CText*> Texts() const
    {
        std::vector<CText*> texts;
        for (void* item : window->GetObjects())
            if (auto* object = static_cast<CDrawObject*>(item); object->GetType() == OBJ_TEXT)
                texts.push_back(static_cast<CText*>(object));
        return texts;
    }

    CFixedTextMeasurer measurer;
    CScriptedModalDriver driver;

private:
    // Declared after driver, so the driver exists when the scope takes it and is destroyed only
    // after the scope has ended.
    CModalDriverScope m_driverScope;
    std::vector<uint8_t> m_saved;
};

// Builds a string step from character codes, for control keys and code page 1254 bytes that are
// awkward in a literal: 0xDE, 0xFD, 'k' type the text that is read back as "Şık".
std::string Keys(std::initializer_list<int> codes)
{
    std::string keys;
    for (int c : codes)
        keys += char(c);
    return keys;
}

}  // namespace

TEST_F(TextCommandTest, KeyScripts)
{
    struct Case {
        const char* name;
        std::vector<Step> script;
        const char* text;          // the text made, or nullptr when none is left
        // Counts the line breaks, not the lines: "AB\rC" gives 1 and a text of one line gives 0.
        int32_t lines;
        bool done;                 // the command has finished
        int32_t undoRecords;
        double height;
        int beeps;
    };
    // In "two lines" the last two Enters finish the command and leave no trailing break, so
    // "AB\rC\r\r" ends as "AB\rC". In "height drag" the mouse goes from y = 1 to y = 3, which
    // fixes the height at 2.0; the later move to (8, 8) no longer changes it. In "refused
    // characters" the six codes after the A give one beep each.
    const Case cases[] = {
        {"two lines", {ClickAt{1, 1}, ClickAt{5, 1}, std::string("AB\rC\r\r")}, "AB\rC", 1, true, 1,
         0.5, 0},
        // The line break goes with the character before it.
        {"backspace over a line break", {ClickAt{1, 1}, ClickAt{5, 1}, std::string("AB\r\b")}, "A", 0,
         false, 0, 0.5, 0},
        {"enter and backspace on an empty text", {ClickAt{1, 1}, ClickAt{5, 1}, std::string("\r\b")},
         "", 0, false, 0, 0.5, 0},
        {"escape leaves nothing", {ClickAt{1, 1}, ClickAt{5, 1}, std::string("AB\r"), Keys({27})},
         nullptr, 0, true, 0, 0, 0},
        {"ctrl+c before the direction", {ClickAt{1, 1}, MoveTo{3, 3}, Keys({3})}, nullptr, 0, true,
         0, 0, 0},
        // A click on the empty text lets the height follow the mouse, a second one fixes it.
        {"height drag",
         {ClickAt{1, 1}, ClickAt{5, 1}, ClickAt{1, 1}, MoveTo{1, 3}, ClickAt{1, 3}, MoveTo{8, 8},
          std::string("A\r\r")},
         "A", 0, true, 1, 2.0, 0},
        // Controls, byte 5 and characters the code page cannot hold are refused.
        {"refused characters",
         {ClickAt{1, 1}, ClickAt{5, 1}, std::string("A"), 5u, 9u, 1u, 127u, 0x81u,
          kUnholdableCharacter, std::string("\r\r")},
         "A", 0, true, 1, 0.5, 6},
        {"turkish characters", {ClickAt{1, 1}, ClickAt{1, 5}, Keys({0xDE, 0xFD, 'k', '\r', '\r'})},
         "Şık", 0, true, 1, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Texts() returns its own vector, so removing from the window's list does not disturb this
        // loop. Remove only takes the object off the list, hence the delete.
        for (CText* text : Texts()) {
            window->GetObjects().Remove(text);
            delete text;
        }
        // The undo and beep counts below are absolute, so both start from nothing in each case.
        window->ClearUndo();
        driver.Clear();
        Start(CTextCommand::ID_TEXT);
        Run(c.script);
        const std::vector<CText*> texts = Texts();
        if (!c.text) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0]->GetText(), c.text);
            EXPECT_EQ(texts[0]->GetLineCount(), c.lines);
            EXPECT_DOUBLE_EQ(texts[0]->GetLetterHeight(), c.height);
            EXPECT_EQ(texts[0]->IsTyping(), !c.done);
        }
        EXPECT_EQ(window->GetCommand()->IsIdle(), c.done);
        EXPECT_EQ(window->GetUndoTop(), c.undoRecords);
        EXPECT_EQ(driver.BeepCount(), c.beeps);
        // The backspace cases end with the command still typing. It has to be stopped before the
        // next round deletes the text it works on.
        window->CancelCommands();
    }
}

TEST_F(TextCommandTest, PlacedTextFollowsTheClicksAndUndoes)
{
    Start(CTextCommand::ID_TEXT);
    EXPECT_EQ(status.Last(), ResText(CTextCommand::IDS_PLACE));
    Click(2, 2);
    EXPECT_EQ(status.Last(), ResText(CTextCommand::IDS_DIRECTION));
    // Straight up from (2, 2), which makes the plan angle 90 degrees.
    Click(2, 6);
    EXPECT_EQ(status.Last(), ResText(CTextCommand::IDS_TYPE));
    Run({std::string("Kat\rPlan\r\r")});
    ASSERT_EQ(Texts().size(), 1u);
    CText* text = Texts()[0];
    EXPECT_NEAR_POINT(text->Vertex(0), 2, 2);
    EXPECT_DOUBLE_EQ(text->GetPlanAngle(), 90.0);
    EXPECT_NE(text->GetBox().xmax, 0.0);
    // The text was drawn in full at the end.
    const auto drawn = device.CallsOf("DrawText");
    // The device also recorded the drawing done while typing, so only the last two calls belong to
    // the final full drawing. The size check keeps size() - 2 from wrapping below zero.
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[drawn.size() - 2].text, "Kat");
    EXPECT_EQ(drawn.back().text, "Plan");

    window->Undo();
    EXPECT_TRUE(Texts().empty());
    window->Redo();
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->GetText(), "Kat\rPlan");
}

TEST_F(TextCommandTest, SettingsThenEnterRunsText)
{
    // The answer is queued first because the dialog runs inside Start, which returns only after it
    // has closed.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{10030, "0.75"}, {10020, "0.1"}}));
    CCommand* command = Start(CTextCommand::ID_TEXT_SETTINGS);
    EXPECT_TRUE(driver.AllAnswersUsed());
    EXPECT_EQ(GetTextDefaults().height, 0.75);
    EXPECT_EQ(GetTextDefaults().lineSpacing, 0.1);
    // The same command object goes on as TEXT after OK: it was started with the settings id and
    // now reports the other one.
    EXPECT_EQ(command->GetCommandId(), CTextCommand::ID_TEXT);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CTextCommand::ID_TEXT);
    Key(27);
    ASSERT_TRUE(window->GetCommand()->IsIdle());
    // With no command active, Enter asks the frame for the last repeatable command. That is TEXT,
    // so the settings dialog does not come up again.
    Key(13);
    EXPECT_EQ(frame.commands, std::vector<int32_t>{CTextCommand::ID_TEXT});
}

// ---- IMPORTTEXT ----

namespace {

// The chooser is a plain function without a context argument, so the tests hand it its answers
// through these globals.
std::string g_chosenPath;
bool g_choose = true;
bool TestChooser(std::string& path)
{
    path = g_chosenPath;
    return g_choose;
}

}  // namespace

TEST(ReadTextFile, Contents)
{
    CTempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool convert;
        std::string text;
    };
    // Each line break becomes one '\r' and a single final one is dropped, so "A\n\n" keeps one.
    // Bytes that are valid UTF-8 are taken as such even when DOS conversion is asked for. Without
    // conversion 0x8D stays that character, which is C2 8D in UTF-8, and the tab is kept.
    const Case cases[] = {
        {"LF", "A\nB\n", true, "A\rB"},
        {"no last line feed", "A\nB", true, "A\rB"},
        {"CR LF", "A\r\nB\r\n", true, "A\rB"},
        {"lone CR", "A\rB\r", true, "A\rB"},
        {"empty lines kept", "A\n\nB\n", true, "A\r\rB"},
        {"only the last line break goes", "A\n\n", true, "A\r"},
        {"DOS characters converted", "k\x8Dz\tx", true, "kız x"},
        {"DOS characters kept", "k\x8Dz\tx", false, "k\xC2\x8Dz\tx"},
        {"empty", "", true, ""},
        {"NUL dropped", std::string("A\0B", 3), true, "AB"},
        {"UTF-8", "Çatı\nKat\n", true, "Çatı\rKat"},
        {"UTF-8 outside the code page", "Ω=5\n", true, "?=5"},
        {"code page 1254 bytes", "\xC7" "at\xFD", false, "Çatı"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".txt");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read. Binary mode keeps the line breaks exactly as given.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string text = "untouched";
        EXPECT_TRUE(ReadTextFile(path, c.convert, text)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    std::string text = "untouched";
    EXPECT_FALSE(ReadTextFile(dir.File("missing.txt"), true, text));
    const std::string big = dir.File("big.txt");
    std::ofstream(big, std::ios::binary) << std::string(kMaxImportTextBytes + 1, 'a');
    // One byte over the limit is refused. As with the missing file, the caller's string must stay
    // as it was.
    EXPECT_FALSE(ReadTextFile(big, true, text));
    EXPECT_EQ(text, "untouched");
}

TEST(ReadTextFile, TurkishDosTable)
{
    // In the last four pairs the tab becomes a space and the other three bytes come back
    // unchanged.
    const std::pair<int, int> table[] = {{0x80, 0xC7}, {0x81, 0xFC}, {0x87, 0xE7}, {0x8D, 0xFD},
                                         {0x94, 0xF6}, {0x98, 0xDD}, {0x99, 0xD6}, {0x9A, 0xDC},
                                         {0x9E, 0xDE}, {0x9F, 0xFE}, {0xA6, 0xD0}, {0xA7, 0xF0},
                                         {0x09, 0x20}, {0x41, 0x41}, {0x82, 0x82}, {0xFF, 0xFF}};
    for (const auto& [from, to] : table)
        EXPECT_EQ(ConvertTurkishDosByte(uint8_t(from)), to) << std::hex << from;
}

TEST_F(TextCommandTest, ImportPlacesAndTurnsTheText)
{
    CTempDir dir;
    g_chosenPath = dir.File("plan.txt");
    std::ofstream(g_chosenPath, std::ios::binary) << "Kat\nPlan\n";
    g_choose = true;
    const TextFileChooser previous = SetTextFileChooser(&TestChooser);

    // Placed and turned by two clicks; one undo step.
    CCommand* command = Start(CImportTextCommand::ID_IMPORT_TEXT);
    // The cast and the pointer hold only until the second click, which finishes the command; after
    // that the text is reached through the window.
    auto* import = static_cast<CImportTextCommand*>(command);
    ASSERT_NE(import->GetText(), nullptr);
    EXPECT_EQ(import->GetPointCount(), 1);
    Move(3, 4);
    // The mouse holds the top left corner of the first line. Its baseline starts one letter height
    // lower: 4 - 0.5 = 3.5.
    EXPECT_NEAR_POINT(import->GetText()->Vertex(0), 3, 3.5);
    Click(3, 4);
    Move(3, 9);
    Click(3, 9);
    ASSERT_EQ(Texts().size(), 1u);
    CText* text = Texts()[0];
    EXPECT_EQ(text->GetText(), "Kat\rPlan");
    EXPECT_EQ(text->GetLineCount(), 1);
    EXPECT_NEAR_POINT(text->Vertex(0), 3, 3.5);
    EXPECT_DOUBLE_EQ(text->GetPlanAngle(), 90.0);
    EXPECT_EQ(window->GetUndoTop(), 1);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    window->Undo();
    EXPECT_TRUE(Texts().empty());

    // A file that cannot be read: the message, then nothing to place until cancelled.
    g_chosenPath = dir.File("missing.txt");
    driver.Clear();
    Start(CImportTextCommand::ID_IMPORT_TEXT);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, ResText(CImportTextCommand::IDS_BAD_FILE));
    EXPECT_EQ(driver.Boxes()[0].flags, unsigned(MB_ICONINFORMATION));
    Click(1, 1);
    Click(2, 2);
    EXPECT_TRUE(Texts().empty());
    // Clicks with no text loaded neither place anything nor end the command; only Esc does.
    EXPECT_FALSE(window->GetCommand()->IsIdle());
    Key(27);
    EXPECT_TRUE(window->GetCommand()->IsIdle());

    // A cancelled file dialog ends the command.
    g_choose = false;
    Start(CImportTextCommand::ID_IMPORT_TEXT);
    // The chooser is asked inside Start, so the command is already over when Start returns.
    EXPECT_TRUE(window->GetCommand()->IsIdle());

    // Esc while placing leaves nothing.
    g_choose = true;
    g_chosenPath = dir.File("plan.txt");
    Start(CImportTextCommand::ID_IMPORT_TEXT);
    Click(1, 1);
    Key(27);
    EXPECT_TRUE(Texts().empty());
    // The same value as after the first import: the undo and the runs that placed nothing leave it
    // at 1.
    EXPECT_EQ(window->GetUndoTop(), 1);
    // The chooser outlives this test, so the previous one is put back.
    SetTextFileChooser(previous);
}
