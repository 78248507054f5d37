// The project dialogs run end to end through the scripted driver: project information,
// general settings, the story table and the project drawings list.

#include "widgets/ActionListCtrl.h"
#include "widgets/ColorButton.h"
#include "widgets/GridListCtrl.h"
#include "app/PreferencesDlg.h"
#include "app/ProjectDrawingsDlg.h"
#include "app/ProjectInfoDlg.h"
#include "app/StoryTableDlg.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "support/TestEnvironment.h"
#include "support/DialogTestSupport.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// A host whose frames are a flag on the window; it counts what was closed.
struct FRAME_HOST : CPlainProjectHost {
    // Both lists hold bare window addresses in call order. The tests read the size of the closed
    // list and compare the activated entries by address, because a recorded window may have been
    // deleted since.
    std::vector<CDrawWnd*> closed;
    std::vector<CDrawWnd*> activated;
    // The frame is nothing more than the window's own flag, so a test can ask FrameExists()
    // without a real frame. The second argument makes no difference here.
    void CreateFrame(CDrawWnd& window, bool) override { window.SetFrameExists(true); }
    void ActivateFrame(CDrawWnd& window) override { activated.push_back(&window); }
    void CloseFrame(CDrawWnd& window) override
    {
        // A call is recorded whether or not the window had a frame, so the list counts requests to
        // close, not changes of the flag.
        closed.push_back(&window);
        window.SetFrameExists(false);
    }
};

// The order of the members matters. Each scope takes a reference to the object declared before it,
// and members are destroyed in reverse, so the project goes first while the host and the driver
// are still in place, and each scope ends before the object it refers to.
struct ProjectDialogs : ::testing::Test {
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
    FRAME_HOST host;
    CProjectHostScope hostScope{host};
    std::unique_ptr<CProject> project;

    void SetUp() override
    {
        // A new project already has one story with its window, the base story. The derived
        // fixtures insert their stories around it.
        project = std::make_unique<CProject>("DENEME");
        SetCurrentProject(project.get());
    }
    // The current project is a bare pointer to what the fixture owns. It is cleared here, before
    // the member is destroyed, so that it does not outlive the project.
    void TearDown() override { SetCurrentProject(nullptr); }

    // Runs the dialog with a step that gets it once it is shown.
    template <class Dialog>
    int Run(Dialog& dialog, std::function<int(Dialog&)> step)
    {
        // The answer has to be queued before DoModal, which does not return until the dialog has
        // ended. The step is copied into the driver's callback. The cast is unchecked, so the next
        // dialog the driver meets must be the one passed in; another dialog opening first would be
        // treated as the wrong type.
        driver.AnswerDialog([step](QDialog& d) { return step(static_cast<Dialog&>(d)); });
        return dialog.DoModal();
    }
};

// Names come in index order, which runs from the top story down, so a whole list can be compared
// in one expectation.
std::vector<std::string> StoryNames(const CProject& p)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < p.GetStoryCount(); ++i)
        names.push_back(p.GetStory(i)->GetName());
    return names;
}

// ---- project information ----------------------------------------------------------------

TEST_F(ProjectDialogs, ProjectInformationStoresCutTextsAndNumbersAndMarksTheProject)
{
    // Sixty letters are more than the field keeps; the stored text is expected to be the first 49
    // of them.
    const std::string province(60, 'A');
    CProjectInfoDlg dialog(*project);
    driver.AnswerDialog(CScriptedModalDriver::Press(
        IDOK, {{CProjectInfoDlg::IDC_PROVINCE, province},
               {CProjectInfoDlg::IDC_DISTRICT, "Çankaya"},
               {CProjectInfoDlg::IDC_MAP_SHEET, "J29"},
               {CProjectInfoDlg::IDC_BUILDING_TYPE, "Konut"},
               {CProjectInfoDlg::IDC_CONSTRUCTION_AREA, ""},
               {CProjectInfoDlg::IDC_FOOTPRINT_AREA, "120.5"},
               {CProjectInfoDlg::IDC_FLOOR_AREA, " 12 "},
               {CProjectInfoDlg::IDC_TOTAL_STORIES, "5"},
               {CProjectInfoDlg::IDC_STORIES_ABOVE_GROUND, "4"}}));
    // The old value must not be zero, or the check that an empty field gives 0 would pass even if
    // nothing had been stored.
    project->constructionArea = 7.0;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(project->infoTexts[0], std::string(49, 'A'));
    EXPECT_EQ(project->infoTexts[1], "Çankaya");
    EXPECT_EQ(project->infoTexts[2], "J29");
    EXPECT_EQ(project->infoTexts[6], "Konut");
    EXPECT_EQ(project->constructionArea, 0.0); // an empty field is 0
    EXPECT_EQ(project->footprintArea, 120.5);
    // The text typed was " 12 ", so the spaces around a number do not spoil it.
    EXPECT_EQ(project->totalFloorArea, 12.0);
    EXPECT_EQ(project->totalStories, 5);
    EXPECT_EQ(project->storiesAboveGround, 4);
    EXPECT_TRUE(project->IsModified());
}

TEST_F(ProjectDialogs, ProjectInformationUnchangedOrCancelledLeavesTheProjectAsItWas)
{
    project->infoTexts[3] = "101";
    project->footprintArea = 2.5;
    // The first round presses OK with nothing typed, the second types a new block and cancels.
    // Both must leave the modified flag clear, so OK alone is not enough to mark the project; a
    // value has to differ.
    for (int button : {IDOK, IDCANCEL}) {
        CProjectInfoDlg dialog(*project);
        driver.AnswerDialog(CScriptedModalDriver::Press(
            button, button == IDOK ? std::map<int, std::string>{}
                                   : std::map<int, std::string>{{CProjectInfoDlg::IDC_BLOCK, "999"}}));
        dialog.DoModal();
        EXPECT_EQ(project->infoTexts[3], "101") << button;
        EXPECT_EQ(project->footprintArea, 2.5) << button;
        EXPECT_FALSE(project->IsModified()) << button;
    }
}

// ---- general settings -------------------------------------------------------------------

struct PreferencesFixture : ProjectDialogs {
    // The settings and the options are global and outlive a test. These copies are made when the
    // fixture is constructed, before any test body runs, and TearDown puts them back, so a test
    // may change both freely.
    CSettings savedSettings = TheSettings();
    GENERAL_OPTIONS savedOptions = TheGeneralOptions();
    void TearDown() override
    {
        TheSettings() = savedSettings;
        TheGeneralOptions() = savedOptions;
        ProjectDialogs::TearDown();
    }
};

TEST_F(PreferencesFixture, OkWritesEveryControlToItsField)
{
    CPreferencesDlg dialog;
    // The colours are set on the buttons themselves, the other controls through their text. The
    // colour and size values all differ, 11 to 17 and 6 and 9, so two controls stored in each
    // other's field would be noticed.
    const int result = Run<CPreferencesDlg>(dialog, [](CPreferencesDlg& d) {
        d.Item<CColorButton>(CPreferencesDlg::IDC_BACKGROUND)->SetColor(11);
        d.Item<CColorButton>(CPreferencesDlg::IDC_GRID)->SetColor(12);
        d.Item<CColorButton>(CPreferencesDlg::IDC_SELECTED)->SetColor(13);
        d.Item<CColorButton>(CPreferencesDlg::IDC_AXIS_BOUNDARY)->SetColor(14);
        d.Item<CColorButton>(CPreferencesDlg::IDC_AXIS_COLOUR)->SetColor(15);
        d.Item<CColorButton>(CPreferencesDlg::IDC_JOINT_COLOUR)->SetColor(16);
        d.Item<CColorButton>(CPreferencesDlg::IDC_PLAIN_COLOUR)->SetColor(17);
        for (const auto& [id, value] : std::map<int, std::string>{
                 {CPreferencesDlg::IDC_JOINT_RADIUS, "6"}, {CPreferencesDlg::IDC_PICK_DISTANCE, "9"},
                 {CPreferencesDlg::IDC_JOINT_SKIP_FACTOR, "0.5"}, {CPreferencesDlg::IDC_AUTOSAVE, "1"},
                 {CPreferencesDlg::IDC_AUTOSAVE_MINUTES, "7"}, {CPreferencesDlg::IDC_DRAW_COLUMN_AXES, "0"},
                 {CPreferencesDlg::IDC_FAST_DRAWING, "1"}, {CPreferencesDlg::IDC_CONVERT_TEXT, "1"},
                 {CPreferencesDlg::IDC_PASTE_COORDINATES, "0"}, {CPreferencesDlg::IDC_BACKUP, "0"},
                 {CPreferencesDlg::IDC_OPEN_LAST_PROJECT, "0"}, {CPreferencesDlg::IDC_REMEMBER_PAGE, "0"},
                 {CPreferencesDlg::IDC_RIGHT_BUTTON_MENU, "0"}, {CPreferencesDlg::IDC_PLAIN_LINE_TYPE, "DASHED"}})
            CScriptedModalDriver::SetItem(d, id, value);
        // accept() ends the dialog with IDOK and stores the values; result() then hands that code
        // to the driver as the outcome of the step.
        d.accept();
        return d.result();
    });
    ASSERT_EQ(result, IDOK);
    // The fields by their offsets in the settings block.
    const CSettings& s = TheSettings();
    // Plain offsets are used here instead of the field names of the other tests. A field that
    // moved together with its named constant would still be caught; the background colour, for
    // example, must be found as 11 at offset 11188.
    const struct {
        size_t offset;
        int32_t value;
    } ints[] = {{11188, 11}, {11204, 12}, {11196, 13}, {11212, 14}, {11180, 15},
                {11148, 16}, {11228, 17}, {11140, 6},  {11220, 9}};
    for (const auto& f : ints)
        EXPECT_EQ(s.GetInt(f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(s.GetDouble(11160), 0.5);
    EXPECT_EQ(s.GetText(11232, DraftingField::DraftLineTypeSize), "DASHED");
    const struct {
        size_t offset;
        uint8_t value;
    } bytes[] = {{11175, 0}, {11279, 1}, {11287, 1}, {11135, 0}};
    for (const auto& f : bytes)
        EXPECT_EQ(s.GetByte(f.offset), f.value) << "offset " << f.offset;
    // Of the switches kept in the options, autosave is the one turned on, which is the 1 at byte
    // 4. Its interval of 7 minutes is the integer at offset 8.
    const GENERAL_OPTIONS& o = TheGeneralOptions();
    EXPECT_EQ(o.GetByte(0), 0);
    EXPECT_EQ(o.GetByte(1), 0);
    EXPECT_EQ(o.GetByte(3), 0);
    EXPECT_EQ(o.GetByte(4), 1);
    EXPECT_EQ(o.GetInt(8), 7);
    EXPECT_EQ(o.GetByte(12), 0);
}

// The joint radius and the pick distance are pixels: whatever is typed is kept to a screen's
// worth, so the settings file written next reopens.
TEST_F(PreferencesFixture, TypedPixelSizesAreHeldToTheirRange)
{
    // The range is 0 to 10000 with both ends allowed: 10000 stays as typed, 10001 comes back as
    // 10000, and a negative distance such as -4 becomes 0. Values out of range do not stop OK;
    // they are stored at the nearer limit.
    const struct {
        const char* radius;
        const char* pick;
        int32_t radiusKept, pickKept;
    } cases[] = {{"1000000000", "-4", 10000, 0}, {"10000", "0", 10000, 0}, {"10001", "-1000000000", 10000, 0}};
    for (const auto& c : cases) {
        CPreferencesDlg dialog;
        driver.AnswerDialog(CScriptedModalDriver::Press(
            IDOK, {{CPreferencesDlg::IDC_JOINT_RADIUS, c.radius}, {CPreferencesDlg::IDC_PICK_DISTANCE, c.pick}}));
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // The record is fetched again in each round, after the dialog has stored its values.
        const CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
        EXPECT_EQ(drafting.GetInt(DraftingField::JointRadius), c.radiusKept) << c.radius;
        EXPECT_EQ(drafting.GetInt(DraftingField::PickDistance), c.pickKept) << c.pick;
        EXPECT_TRUE(TheSettings().SizesInRange());
    }
}

TEST_F(PreferencesFixture, AutosaveIntervalBelowOneSwitchesItOffAndCancelStoresNothing)
{
    // Autosave has to be on beforehand. The cancelled dialog has 0 minutes typed, which on OK
    // would switch it off, so the byte still being 1 shows that nothing was stored.
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 1);
    CPreferencesDlg cancelled;
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CPreferencesDlg::IDC_AUTOSAVE_MINUTES, "0"},
                                                               {CPreferencesDlg::IDC_JOINT_RADIUS, "99"}}));
    cancelled.DoModal();
    EXPECT_EQ(TheGeneralOptions().GetByte(GENERAL_OPTIONS::Autosave), 1);
    // 4 is the interval that was in force before the dialog; the 0 that was typed must not reach
    // it.
    EXPECT_EQ(TheGeneralOptions().GetInt(GENERAL_OPTIONS::AutosaveMinutes), 4);
    EXPECT_NE(TheSettings().Record(DRAFTING_DEFAULTS).GetInt(DraftingField::JointRadius), 99);

    CPreferencesDlg dialog;
    // The box is ticked but the interval is 0, and the interval wins: the switch is stored as 0
    // although it was asked for as 1, and the minutes are stored as 0 too.
    driver.AnswerDialog(CScriptedModalDriver::Press(
        IDOK, {{CPreferencesDlg::IDC_AUTOSAVE, "1"}, {CPreferencesDlg::IDC_AUTOSAVE_MINUTES, "0"}}));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(TheGeneralOptions().GetByte(GENERAL_OPTIONS::Autosave), 0);
    EXPECT_EQ(TheGeneralOptions().GetInt(GENERAL_OPTIONS::AutosaveMinutes), 0);
}

TEST_F(PreferencesFixture, OpenWindowsTakeTheDisplayValuesOnlyWhenAsked)
{
    CDrawWnd* window = project->GetStory(0)->GetWindow();
    // These start values differ from what the dialog will store, so a window that was left alone
    // can be told from one that was updated.
    window->SetBackgroundColour(3);
    window->SetPickPixels(4);
    // The round without the option must come first. Both rounds store the settings, but after the
    // second one the window already carries the new values and could no longer show that it had
    // been left alone.
    for (const char* apply : {"0", "1"}) {
        CPreferencesDlg dialog;
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CPreferencesDlg::IDC_APPLY_TO_WINDOWS, apply},
                                                               {CPreferencesDlg::IDC_PICK_DISTANCE, "12"},
                                                               {CPreferencesDlg::IDC_JOINT_RADIUS, "5"},
                                                               {CPreferencesDlg::IDC_JOINT_SKIP_FACTOR, "2.5"},
                                                               {CPreferencesDlg::IDC_DRAW_COLUMN_AXES, "1"}}));
        ASSERT_EQ(dialog.DoModal(), IDOK);
        const CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
        if (*apply == '0') {
            EXPECT_EQ(window->GetPickPixels(), 4);
            EXPECT_EQ(window->GetBackgroundColour(), 3);
        } else {
            EXPECT_EQ(window->GetPickPixels(), 12);
            EXPECT_EQ(window->GetMarkerSize(), 5);
            EXPECT_EQ(window->GetTrackingAperture(), 2.5);
            EXPECT_TRUE(window->AreColumnAxesShown());
            // No colour was chosen in the dialog, so the window is compared with what the settings
            // hold instead of with a fixed number.
            EXPECT_EQ(window->GetBackgroundColour(), drafting.GetInt(DraftingField::BackgroundColour));
        }
    }
    // A window made afterwards starts from the new values.
    CDrawWnd later(nullptr, 0, "later");
    EXPECT_EQ(later.GetPickPixels(), 12);
}

// ---- story table ------------------------------------------------------------------------

TEST(StoryTableNames, NumbersGiveTheStoryNames)
{
    // The sign chooses the word and the absolute value gives the number: 12 becomes "12. KAT", -3
    // becomes "3. BODRUM", and 0 has a name of its own without a number.
    const struct {
        int32_t number;
        const char* name;
    } cases[] = {{0, "ZEMİN KAT"}, {1, "1. KAT"}, {12, "12. KAT"}, {-1, "1. BODRUM"}, {-3, "3. BODRUM"}};
    for (const auto& c : cases)
        EXPECT_EQ(CStoryTableDlg::StoryNameOf(c.number), c.name) << c.number;
}

struct StoryTable : ProjectDialogs {
    // Three stories: 1. KAT (index 0), ZEMİN KAT (base, index 1), 1. BODRUM (index 2).
    void SetUp() override
    {
        ProjectDialogs::SetUp();
        // Inserting at index 0 pushes the base story to index 1, so the next insertion at index 2
        // lands below it. Swapping the two lines would make index 2 lie past the end of a list of
        // one.
        project->InsertStory(0, true)->SetName("1. KAT");
        project->InsertStory(2, true)->SetName("1. BODRUM");
        // Elevations build on the heights of the stories below, so they are worked out once all
        // the stories are in place. With the height of 2.8 the floor of 1. KAT lies at 2.8.
        project->UpdateElevations();
        // Every story starts with an open window, so a test can tell which windows an action
        // closed.
        for (int32_t i = 0; i < project->GetStoryCount(); ++i)
            host.CreateFrame(*project->GetStory(i)->GetWindow(), false);
    }
    // The empty text carries no value; giving a button to SetItem is how the script clicks it.
    static void Press(CStoryTableDlg& d, int id) { CScriptedModalDriver::SetItem(d, id, ""); }
    static void Select(CStoryTableDlg& d, int row) { d.Grid()->SelectCell(row, CStoryTableDlg::COL_NAME); }
    // Edits a cell as a user would: selects it, opens its editor, replaces the text and confirms
    // with Return. The row stays a side effect on the selection, so callers select again before
    // pressing a button. The ASSERT leaves this helper only, so a missing editor fails the test
    // but does not stop it.
    static void Type(CStoryTableDlg& d, int row, int column, const std::string& text)
    {
        d.Grid()->SelectCell(row, column);
        QLineEdit* editor = d.Grid()->EditCellText(row, column, false);
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromStdString(text));
        SendKey(editor, Qt::Key_Return);
    }
};

TEST_F(StoryTable, AddingAboveTheTopNamesOnlyTheNewStoryElsewhereRenamesAll)
{
    CStoryTableDlg dialog(*project);
    Run<CStoryTableDlg>(dialog, [](CStoryTableDlg& d) {
        d.show();
        QApplication::processEvents();
        // The base story gets a name that does not follow from its number. Whether it survives
        // shows if the other stories were renamed.
        Type(d, 1, CStoryTableDlg::COL_NAME, "GİRİŞ");
        Select(d, 0);
        Press(d, CStoryTableDlg::IDC_ADD_ABOVE);
        EXPECT_EQ(StoryNames(*d.WorkingCopy()),
                  (std::vector<std::string>{"2. KAT", "1. KAT", "GİRİŞ", "1. BODRUM"}));
        // The star marks the base story, whose number is 0. The padding is part of the cell text
        // and must match exactly.
        EXPECT_EQ(d.Grid()->GetCellText(2, CStoryTableDlg::COL_NUMBER), "* 0   ");
        EXPECT_EQ(d.Grid()->GetCellText(0, CStoryTableDlg::COL_NUMBER), "  2   ");
        // The selection follows the story, not the row: 1. KAT was selected at row 0 and is now at
        // row 1.
        EXPECT_EQ(d.Grid()->GetFirstSelectedRow(), 1);
        // The new top story stands on two stories of 2.8, the base and 1. KAT, so its floor is at
        // 5.6.
        EXPECT_EQ(d.Grid()->GetCellText(0, CStoryTableDlg::COL_ELEVATION), "5.6");
        // Above any other story: every story named from its number again.
        Select(d, 3);
        // The new story takes number -1 and the former 1. BODRUM moves down to -2. The typed name
        // of the base story is lost, since all names are made again from the numbers.
        Press(d, CStoryTableDlg::IDC_ADD_ABOVE);
        EXPECT_EQ(StoryNames(*d.WorkingCopy()),
                  (std::vector<std::string>{"2. KAT", "1. KAT", "ZEMİN KAT", "1. BODRUM", "2. BODRUM"}));
        // Below the last row: only the new one.
        Select(d, 4);
        Type(d, 4, CStoryTableDlg::COL_NAME, "SIĞINAK");
        Select(d, 4);
        Press(d, CStoryTableDlg::IDC_ADD_BELOW);
        EXPECT_EQ(d.WorkingCopy()->GetStory(4)->GetName(), "SIĞINAK");
        EXPECT_EQ(d.WorkingCopy()->GetStory(5)->GetName(), "3. BODRUM");
        // The new row came in below, so the selected story has not moved and keeps row 4.
        EXPECT_EQ(d.Grid()->GetFirstSelectedRow(), 4);
        d.accept();
        return d.result();
    });
    // Three stories and three additions give six. The base is at index 2 because only two of the
    // additions and old stories lie above it: 2. KAT and 1. KAT.
    EXPECT_EQ(project->GetStoryCount(), 6);
    EXPECT_EQ(project->GetStory(5)->GetName(), "3. BODRUM");
    EXPECT_EQ(project->GetBaseStoryIndex(), 2);
    EXPECT_TRUE(project->IsModified());
    // Every window points at its story of the open project and shows its name.
    for (int32_t i = 0; i < project->GetStoryCount(); ++i) {
        CStory* story = project->GetStory(i);
        ASSERT_NE(story->GetWindow(), nullptr);
        // The dialog worked on a copy, so the links are checked in both directions: from the
        // window back to this very story, and from the story to the open project.
        EXPECT_EQ(story->GetWindow()->GetStory(), story);
        EXPECT_EQ(story->GetProject(), project.get());
        EXPECT_EQ(story->GetWindow()->GetTitle(), story->GetName());
    }
}

TEST_F(StoryTable, DeleteKeepsTheBaseAndTheLastStoryAndAsksFirst)
{
    CStoryTableDlg dialog(*project);
    Run<CStoryTableDlg>(dialog, [this](CStoryTableDlg& d) {
        const CProject& copy = *d.WorkingCopy();
        // Each answer is queued before the click, because the question box opens and closes within
        // the click itself. The base story is asked about like any other, and stays even after
        // Yes.
        driver.AnswerBox(IDYES);
        Select(d, 1); // the base story
        Press(d, CStoryTableDlg::IDC_DELETE);
        EXPECT_EQ(copy.GetStoryCount(), 3);
        driver.AnswerBox(IDNO);
        Select(d, 0);
        Press(d, CStoryTableDlg::IDC_DELETE);
        EXPECT_EQ(copy.GetStoryCount(), 3);
        driver.AnswerBox(IDYES);
        Press(d, CStoryTableDlg::IDC_DELETE);
        driver.AnswerBox(IDYES);
        // With 1. KAT gone the base has moved up to row 0, so row 1 is now 1. BODRUM.
        Select(d, 1);
        Press(d, CStoryTableDlg::IDC_DELETE);
        EXPECT_EQ(StoryNames(copy), (std::vector<std::string>{"ZEMİN KAT"}));
        driver.AnswerBox(IDYES);
        Press(d, CStoryTableDlg::IDC_DELETE); // the last story stays
        EXPECT_EQ(copy.GetStoryCount(), 1);
        // The open project has not lost a window yet.
        EXPECT_TRUE(host.closed.empty());
        d.accept();
        return d.result();
    });
    const auto boxes = driver.Boxes();
    // One box for each press of Delete: the base, the refused deletion, the two that went through,
    // and the last story.
    ASSERT_EQ(boxes.size(), 5u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "Bu işlemi geri alamazsınız.\nDevam etmek istiyor musunuz?");
        EXPECT_EQ(box.flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(box.owner, &dialog);
    }
    EXPECT_EQ(StoryNames(*project), (std::vector<std::string>{"ZEMİN KAT"}));
    EXPECT_EQ(host.closed.size(), 2u); // the two deleted stories' windows, on OK
    EXPECT_TRUE(project->GetStory(0)->GetWindow()->FrameExists());
}

TEST_F(StoryTable, RefusedHeightsAndElevationsShowTheirOldValues)
{
    CStoryTableDlg dialog(*project);
    Run<CStoryTableDlg>(dialog, [](CStoryTableDlg& d) {
        const CProject& copy = *d.WorkingCopy();
        // A refused value must leave the copy alone and also be replaced in the cell, or the table
        // would show a height that the story does not have.
        Type(d, 0, CStoryTableDlg::COL_HEIGHT, "-1");
        EXPECT_EQ(copy.GetStory(0)->GetHeight(), 2.8);
        EXPECT_EQ(d.Grid()->GetCellText(0, CStoryTableDlg::COL_HEIGHT), "2.8");
        // Row 1 is the base story. Making it 3.2 high lifts the floor of the story above from 2.8
        // to 3.2, and the cell of that other row must be refreshed too.
        Type(d, 1, CStoryTableDlg::COL_HEIGHT, "3.2");
        EXPECT_EQ(copy.GetStory(0)->GetElevation(), 3.2);
        EXPECT_EQ(d.Grid()->GetCellText(0, CStoryTableDlg::COL_ELEVATION), "3.2");
        // The floor of the top story above its own top.
        Type(d, 0, CStoryTableDlg::COL_ELEVATION, "10");
        // The top of this story is at 3.2 + 2.8 = 6.0, so a floor at 10 is refused and the
        // elevation stays at 3.2.
        EXPECT_EQ(copy.GetStory(0)->GetElevation(), 3.2);
        EXPECT_EQ(d.Grid()->GetCellText(0, CStoryTableDlg::COL_ELEVATION), "3.2");
        d.reject();
        return IDCANCEL;
    });
    // The working copy had 3.2 for this story; after Cancel the open project still has 2.8.
    EXPECT_EQ(project->GetStory(1)->GetHeight(), 2.8);
}

TEST_F(StoryTable, CancelAfterAddsAndDeletesLeavesTheProjectAndItsWindows)
{
    // The addresses are kept so that the end of the test can ask for the same objects, not just
    // for stories with equal names.
    std::vector<CStory*> stories;
    std::vector<CDrawWnd*> windows;
    for (int32_t i = 0; i < project->GetStoryCount(); ++i) {
        stories.push_back(project->GetStory(i));
        windows.push_back(project->GetStory(i)->GetWindow());
    }
    CStoryTableDlg dialog(*project);
    Run<CStoryTableDlg>(dialog, [this](CStoryTableDlg& d) {
        // The first addition moves the selected 1. KAT to row 1, and the second puts a new story
        // at row 2. The base is then at row 3 and the basement at row 4, which is the row deleted
        // below.
        Select(d, 0);
        Press(d, CStoryTableDlg::IDC_ADD_ABOVE);
        Press(d, CStoryTableDlg::IDC_ADD_BELOW);
        driver.AnswerBox(IDYES);
        Select(d, 4); // 1. BODRUM, a story with an open window
        Press(d, CStoryTableDlg::IDC_DELETE);
        CScriptedModalDriver::SetItem(d, CStoryTableDlg::IDC_PROJECT_NAME, "YENİ");
        d.reject();
        return IDCANCEL;
    });
    ASSERT_EQ(project->GetStoryCount(), 3);
    EXPECT_EQ(project->GetName(), "DENEME");
    EXPECT_EQ(StoryNames(*project), (std::vector<std::string>{"1. KAT", "ZEMİN KAT", "1. BODRUM"}));
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(project->GetStory(i), stories[size_t(i)]);
        EXPECT_EQ(project->GetStory(i)->GetWindow(), windows[size_t(i)]);
        EXPECT_EQ(windows[size_t(i)]->GetStory(), stories[size_t(i)]);
        EXPECT_TRUE(windows[size_t(i)]->FrameExists());
    }
    EXPECT_TRUE(host.closed.empty());
    EXPECT_FALSE(project->IsModified());
}

TEST_F(StoryTable, OpenAndOpenAllConfirmAndOpenTheWindows)
{
    // The fixture opened every window, so they are closed first; otherwise the button would have
    // nothing to show.
    for (int32_t i = 0; i < project->GetStoryCount(); ++i)
        host.CloseFrame(*project->GetStory(i)->GetWindow());
    CStoryTableDlg dialog(*project);
    Run<CStoryTableDlg>(dialog, [](CStoryTableDlg& d) {
        CScriptedModalDriver::SetItem(d, CStoryTableDlg::IDC_PROJECT_NAME, "OKUL");
        Select(d, 2);
        // The step does not call accept(). The button itself has to store the edits, such as the
        // new project name, and end the dialog.
        Press(d, CStoryTableDlg::IDC_OPEN);
        return d.result();
    });
    EXPECT_EQ(project->GetName(), "OKUL");
    EXPECT_TRUE(project->IsModified());
    EXPECT_FALSE(project->GetStory(0)->GetWindow()->FrameExists());
    EXPECT_TRUE(project->GetStory(2)->GetWindow()->FrameExists());

    // The window of story 2 is still open from the first dialog, so this also covers opening all
    // when some are open already.
    CStoryTableDlg all(*project);
    Run<CStoryTableDlg>(all, [](CStoryTableDlg& d) {
        Press(d, CStoryTableDlg::IDC_OPEN_ALL);
        return d.result();
    });
    for (int32_t i = 0; i < project->GetStoryCount(); ++i)
        EXPECT_TRUE(project->GetStory(i)->GetWindow()->FrameExists()) << i;
}

// ---- project drawings -------------------------------------------------------------------

struct ProjectDrawings : ProjectDialogs {
    // A bare pointer to a window that the project keeps. It must not be followed once the drawing
    // has left the project.
    CDrawWnd* plain = nullptr;
    void SetUp() override
    {
        ProjectDialogs::SetUp();
        project->InsertStory(0, true)->SetName("1. KAT");
        project->GetStory(0)->GetWindow()->SetName("1. KAT");
        auto window = std::make_shared<CDrawWnd>(nullptr, CProject::kPlainWindowIconId, "DETAY");
        plain = window.get();
        project->AddFurtherWindow(window);
        // Index 1 is the base story, pushed down by the insertion above. Its window alone is open,
        // which gives the list both states to show.
        host.CreateFrame(*project->GetStory(1)->GetWindow(), false);
    }
    void TearDown() override
    {
        // The menu runner is static and shared by all lists. A test may have installed one that
        // refers to its own local variables, so it is removed before the next test can call it.
        CActionListCtrl::SetMenuRunner({});
        ProjectDialogs::TearDown();
    }
};

TEST_F(ProjectDrawings, ListShowsEveryDrawingWithItsStateAndImage)
{
    CProjectDrawingsDlg dialog(*project);
    Run<CProjectDrawingsDlg>(dialog, [](CProjectDrawingsDlg& d) {
        const CActionListCtrl& list = *d.List();
        EXPECT_EQ(list.GetItemCount(), 3);
        const struct {
            const char* title;
            const char* state;
            int image;
        } rows[] = {{"1. KAT", "Kapalı", 0}, {"ZEMİN KAT", "Açık", 2}, {"DETAY", "Kapalı", 1}};
        // The stories come first, from the top down, and the further windows after them; the tests
        // below rely on this when they use rows 0, 1 and 2.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list.GetItemText(i, 0), rows[i].title) << i;
            EXPECT_EQ(list.GetItemText(i, 1), rows[i].state) << i;
            EXPECT_EQ(list.GetItemImage(i), rows[i].image) << i;
        }
        EXPECT_EQ(list.headerItem()->text(0).toStdString(), "Çizim");
        EXPECT_EQ(list.headerItem()->text(1).toStdString(), "Durum");
        return IDOK;
    });
}

TEST_F(ProjectDrawings, DoubleClickTogglesAndBringToFrontOpens)
{
    CProjectDrawingsDlg dialog(*project);
    Run<CProjectDrawingsDlg>(dialog, [this](CProjectDrawingsDlg& d) {
        d.show();
        QApplication::processEvents();
        CActionListCtrl& list = *d.List();
        list.SetSelected(0, true);
        // The rectangle of an item depends on the layout of the list, so the dialog is shown and
        // its events processed before the click position is taken.
        const QRect r = list.visualItemRect(list.topLevelItem(0));
        SendMouse(list.viewport(), QEvent::MouseButtonDblClick, r.center());
        EXPECT_TRUE(project->GetStory(0)->GetWindow()->FrameExists());
        EXPECT_EQ(list.GetItemText(0, 1), "Açık");
        d.OnCommand(CProjectDrawingsDlg::IDC_LIST, CProjectDrawingsDlg::ID_TOGGLE_OPEN);
        EXPECT_FALSE(project->GetStory(0)->GetWindow()->FrameExists());
        EXPECT_EQ(list.GetItemText(0, 1), "Kapalı");
        // The commands act on the selected rows. Without this, row 0 would still be selected and
        // would be brought to the front as well.
        list.clearSelection();
        list.SetSelected(2, true);
        d.OnCommand(CProjectDrawingsDlg::IDC_LIST, CProjectDrawingsDlg::ID_BRING_TO_FRONT);
        EXPECT_TRUE(plain->FrameExists());
        EXPECT_EQ(list.GetItemText(2, 1), "Açık");
        // The drawing was closed, so the command has to create its frame first and then activate
        // it.
        EXPECT_EQ(host.activated.back(), plain);
        return IDOK;
    });
    // Opening and closing windows is not an edit, so the project must not ask to be saved for it.
    EXPECT_FALSE(project->IsModified());
}

TEST_F(ProjectDrawings, DeleteKeepsTheBaseStoryAndRemovesTheOthers)
{
    // Kept by address, because the base story moves from index 1 to 0 when the story above it is
    // deleted.
    CDrawWnd* baseWindow = project->GetStory(1)->GetWindow();
    CProjectDrawingsDlg dialog(*project);
    Run<CProjectDrawingsDlg>(dialog, [this](CProjectDrawingsDlg& d) {
        d.show();
        QApplication::processEvents();
        CActionListCtrl& list = *d.List();
        for (int i = 0; i < 3; ++i)
            list.SetSelected(i, true);
        // No: nothing goes.
        driver.AnswerBox(IDNO);
        SendKey(&list, Qt::Key_Delete);
        EXPECT_EQ(project->GetWindowCount(), 3);
        // Yes through the right-button menu's "Sil".
        driver.AnswerBox(IDYES);
        std::vector<std::string> entries;
        // Stands in for showing the menu, which would wait for a user. It notes the entry texts
        // and returns the first action as the one chosen, so the click goes on to the delete
        // question, for which Yes is already queued.
        CActionListCtrl::SetMenuRunner([&entries](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* a : menu.actions())
                entries.push_back(a->text().toStdString());
            return menu.actions().value(0);
        });
        SendMouse(list.viewport(), QEvent::MouseButtonPress, list.visualItemRect(list.topLevelItem(1)).center(),
                  Qt::NoModifier, Qt::RightButton);
        EXPECT_EQ(entries, (std::vector<std::string>{"Sil", "Aç/Kapa", "Pencereyi öne getir"}));
        // All three rows were selected, and the one left is the base story, which is passed over
        // without stopping the deletion of the others.
        EXPECT_EQ(list.GetItemCount(), 1);
        // A right click without a selection shows no menu.
        list.clearSelection();
        entries.clear();
        SendMouse(list.viewport(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::NoModifier, Qt::RightButton);
        EXPECT_TRUE(entries.empty());
        return IDOK;
    });
    const auto boxes = driver.Boxes();
    // Two boxes for two commands: the question is asked once for the whole selection, not once for
    // each of the three drawings.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, boxes[1].text);
    EXPECT_EQ(boxes[0].owner, &dialog);
    ASSERT_EQ(project->GetStoryCount(), 1);
    EXPECT_EQ(project->GetStory(0)->GetWindow(), baseWindow);
    EXPECT_EQ(project->GetWindowCount(), 1);
    EXPECT_TRUE(project->GetFurtherWindows().empty());
    EXPECT_TRUE(project->IsModified());
}

// A host that closes frames as the real frame does: a plain drawing made by a transfer asks
// whether it stays, may refuse (Cancel) or leave the project with its frame (No).
struct ASKING_HOST : FRAME_HOST {
    // Not owned. The test must set it before a window that leaves with its frame is closed, since
    // CloseFrame follows it without a check.
    CProject* project = nullptr;
    void CloseFrame(CDrawWnd& window) override
    {
        // On a refusal nothing is recorded and the frame flag stays set, which is how the caller
        // can find out that the window is still open.
        if (!window.OnCloseRequest())
            return;
        // Whether the window leaves is read after the question, whose answer can decide it, and
        // before the frame goes. CloseWindow comes last because the window may be destroyed there,
        // so the reference must not be used after it.
        CDrawWnd* dropped = window.DeletesOnDestroy() ? &window : nullptr;
        FRAME_HOST::CloseFrame(window);
        if (dropped)
            project->CloseWindow(dropped);
    }
};

TEST_F(ProjectDrawings, ADrawingThatRefusesOrLeavesWithItsFrameIsHandled)
{
    ASKING_HOST asking;
    asking.project = project.get();
    // Takes the place of the fixture's host for this test. It is declared after the host it refers
    // to and so ends before it.
    CProjectHostScope askingScope(asking);
    plain->SetFrameExists(true);
    plain->SetAskOnClose(true);
    CProjectDrawingsDlg dialog(*project);
    Run<CProjectDrawingsDlg>(dialog, [this](CProjectDrawingsDlg& d) {
        CActionListCtrl& list = *d.List();
        list.SetSelected(2, true);
        // Cancel: the drawing stays open and in the project, whatever the user asked.
        driver.AnswerBox(IDCANCEL);
        d.OnCommand(CProjectDrawingsDlg::IDC_LIST, CProjectDrawingsDlg::ID_TOGGLE_OPEN);
        EXPECT_EQ(list.GetItemText(2, 1), "Açık");
        // The answers are used in the order they are queued: Yes goes to the delete question, then
        // Cancel to the question the drawing asks as its frame closes. Cancel there overrules the
        // deletion.
        driver.AnswerBox(IDYES);   // delete it
        driver.AnswerBox(IDCANCEL); // but its keep question is cancelled
        d.OnCommand(CProjectDrawingsDlg::IDC_LIST, CProjectDrawingsDlg::ID_DELETE);
        EXPECT_EQ(project->GetFurtherWindows().size(), 1u);
        EXPECT_TRUE(plain->FrameExists());
        // No: it leaves the project as its frame closes; the list follows.
        driver.AnswerBox(IDNO);
        list.SetSelected(2, true);
        d.OnCommand(CProjectDrawingsDlg::IDC_LIST, CProjectDrawingsDlg::ID_TOGGLE_OPEN);
        // From here on the plain pointer must not be followed, so the result is read from the
        // project and the list, where two of the three rows remain.
        EXPECT_TRUE(project->GetFurtherWindows().empty());
        EXPECT_EQ(list.GetItemCount(), 2);
        return IDOK;
    });
}

} // namespace
