// The project commands of the main frame as the user meets them: the save question and its
// branches, save as, open, recent files, dropped files, autosave, the progress dialog, the
// status bar's window list, new 2D drawings, the working-mode switch, the start-up project,
// thumbnails and the preview dialog.

#include "app/FileThumbnails.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "app/PictureWnd.h"
#include "app/PreviewFileDlg.h"
#include "widgets/PreviewStatic.h"
#include "app/ProgressDlg.h"
#include "app/RecentFiles.h"
#include "app/SplashWnd.h"
#include "app/ToolbarManager.h"
#include "widgets/ZelFileDlg.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "drafting/Line.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/DrawingWindows.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/Dib.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "view/MDIChildBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <set>

namespace {

// Adds n lines to the window, each on the joints at its ends.
void AddLines(CDrawWnd* window, int n)
{
    // Line i runs from (i, 0) to (i + 0.5, 4), so no two lines have an end in common: three lines
    // start at x = 0, 1 and 2.
    for (int i = 0; i < n; ++i) {
        auto* line = new CLine(window);
        line->SetVertex(0, i * 1.0, 0.0, 0.0);
        line->SetVertex(1, i * 1.0 + 0.5, 4.0, 0.0);
        line->AssignNewId();
        // The line is created with new and not deleted here; it is handed to the window's object
        // list. ConnectNew comes last, when the vertices, the id and the place in the list are all
        // settled.
        window->GetObjects().Add(line);
        line->ConnectNew();
    }
}

// The general options as they were, back after the test.
class COptionsScope {
public:
    // The whole options object is copied by value and written back by the destructor. A test can
    // therefore change any option, and the old values return even when an ASSERT leaves the test
    // early.
    COptionsScope() : m_saved(TheGeneralOptions()) {}
    ~COptionsScope() { TheGeneralOptions() = m_saved; }

private:
    GENERAL_OPTIONS m_saved;
};

// Runs a real main frame against a private folder, with message boxes and dialogs answered by a
// script instead of a user. A test queues its answers before it calls the command, because the
// command shows its boxes while it is still running, and afterwards it reads from the driver what
// was shown.
class ProjectCommandsTest : public ::testing::Test {
protected:
    ProjectCommandsTest() : driverScope(driver)
    {
        // The profile file and the program folder are redirected before the frame exists, so
        // whatever the frame reads while it is created comes from the test's own folder.
        SetProfileFilePath(dir.File("profile.ini"));
        previousFolder = GetProgramFolder();
        SetProgramFolder(dir.Path());
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
    }
    ~ProjectCommandsTest() override
    {
        // The frame goes first, while the profile and the program folder still point into the
        // test's folder. The current project is then cleared, and only after that does the program
        // folder get its former value back.
        frame.reset();
        SetCurrentProject(nullptr);
        SetProgramFolder(previousFolder);
        SetProfileFilePath({});
    }
    // A new project of two stories owned by the frame, its first story's window open.
    CProject* NewProject(bool modified)
    {
        // Tests call this repeatedly, some of them in a loop, so the windows and the project of
        // the previous round are removed before the new project is built.
        frame->CloseAllWindows();
        frame->DeleteProject();
        auto project = std::make_unique<CProject>("EV");
        // A project starts with one story, and this insertion makes it two. Tests that expect a
        // story count of 2, or use story 1, depend on it.
        project->InsertStory(0, true);
        project->RenumberStories();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The frame owns the project from then on, so the pointer returned to the test is valid
        // only until the frame replaces or closes it.
        CProject* p = project.get();
        frame->SetProject(std::move(project));
        p->GetStory(0)->OpenWindow(true);
        AddLines(p->GetStory(0)->GetWindow(), 3);
        // Set after the lines are added, so the caller's value stands whatever the drawing steps
        // did to the flag.
        p->SetModified(modified);
        // Lets the events queued by opening the window run now, rather than in the middle of the
        // test's own steps.
        QApplication::processEvents();
        return p;
    }
    // A project file of two stories and a few lines on disk.
    std::string SavedProjectFile(const std::string& name)
    {
        // This project lives on the stack. It is the current one only while it is built and saved,
        // and the previous one is put back before the return, so the global pointer does not
        // outlast the object and an open project stays open.
        CProject project("KAYITLI");
        CProject* previous = CurrentProject();
        SetCurrentProject(&project);
        project.InsertStory(0, true);
        project.RenumberStories();
        // All five lines go into story 1, whose window is also made the active one below. The open
        // test counts them there, and the thumbnail test needs them in the active window to find
        // more than one colour.
        AddLines(project.GetStory(1)->GetWindow(), 5);
        project.activeWindowIndex = 1;
        const std::string path = dir.File(name);
        // EXPECT is needed here: a fatal ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(project.Save(path));
        SetCurrentProject(previous);
        return path;
    }
    // Returns the texts in the order the boxes appeared. Comparing the result with a one-element
    // vector checks the wording and also that no second box came up.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : driver.Boxes())
            texts.push_back(shown.text);
        return texts;
    }
    // Builds the scripted answer for a file dialog: the path is put into the file name field and
    // OK is pressed. A file dialog that finds no such answer counts as cancelled, which several
    // tests use on purpose.
    static CScriptedModalDriver::DialogStep ChooseFile(const std::string& path)
    {
        return CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, path}});
    }

    // The order of these members matters. The driver must exist before driverScope receives it,
    // and destruction runs backwards, so the scope ends before the driver does and the folder
    // object is the last to go.
    CTempDir dir;
    CScriptedModalDriver driver;
    CModalDriverScope driverScope;
    std::string previousFolder;
    COptionsScope options;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

// ---- recent files ---------------------------------------------------------------------------

TEST(RecentFiles, ThePathGoesFirstAndTheOthersMoveDown)
{
    // Each case starts from this same list, since the function returns a new one. Entries match
    // regardless of letter case and the spelling just given wins: "/P/C.prj" finds the third entry
    // and moves to the front, a and b each move down one place, and d stays fourth.
    const RECENT_FILES four = {"/p/a.prj", "/p/b.prj", "/p/c.prj", "/p/d.prj"};
    struct CASE {
        const char* path;
        RECENT_FILES expected;
    } cases[] = {
        {"/p/A.PRJ", {"/p/A.PRJ", "/p/b.prj", "/p/c.prj", "/p/d.prj"}},   // entry 1: new spelling
        {"/p/b.prj", {"/p/b.prj", "/p/a.prj", "/p/c.prj", "/p/d.prj"}},   // entry 2: swapped
        {"/P/C.prj", {"/P/C.prj", "/p/a.prj", "/p/b.prj", "/p/d.prj"}},   // entry 3: the fourth stays
        {"/p/d.prj", {"/p/d.prj", "/p/a.prj", "/p/b.prj", "/p/c.prj"}},   // entry 4
        {"/p/e.prj", {"/p/e.prj", "/p/a.prj", "/p/b.prj", "/p/c.prj"}},   // new: the oldest drops out
        {"", four},                                                        // nothing changes
    };
    for (const CASE& c : cases)
        EXPECT_EQ(PutFirstInRecentFiles(four, c.path), c.expected) << c.path;
    // A short list fills up from the front.
    EXPECT_EQ(PutFirstInRecentFiles({"/p/a.prj", "", "", ""}, "/p/b.prj"),
              (RECENT_FILES{"/p/b.prj", "/p/a.prj", "", ""}));
}

TEST_F(ProjectCommandsTest, RecentFilesStandBeforeTheExitOfTheProjectMenu)
{
    // The gaps are deliberate. Putting n first shifts {a, empty, c, empty} to {n, a, empty, c}:
    // the last slot drops out, while the empty slot in the middle is kept and not closed up.
    WriteRecentFiles({dir.File("a.prj"), "", dir.File("c.prj"), ""});
    frame->UpdateRecentFiles(dir.File("n.prj"));
    EXPECT_EQ(ReadRecentFiles(), (RECENT_FILES{dir.File("n.prj"), dir.File("a.prj"), "", dir.File("c.prj")}));
    CZelToolbarMenuButton* menu = nullptr;
    // The menu is looked up by its caption, so the test does not depend on its position in the
    // menu bar.
    for (CZelToolbarMenuButton* button : frame->MenuBarOfFrame()->Buttons())
        if (button->m_strText == "&Proje")
            menu = button;
    ASSERT_NE(menu, nullptr);
    const auto& items = menu->SubItems();
    ASSERT_GE(items.size(), 5u);
    // The items are counted from the end: exit, separator, then the three recent files at n - 5 to
    // n - 3. The check for at least five items keeps these indices from running below zero.
    const size_t n = items.size();
    EXPECT_EQ(items[n - 1]->m_nID, 57665u);
    EXPECT_TRUE(items[n - 2]->IsSeparator());
    EXPECT_EQ(items[n - 5]->m_nID, 4611u);
    EXPECT_EQ(items[n - 5]->m_strText, "&1  " + dir.File("n.prj"));
    EXPECT_EQ(items[n - 4]->m_nID, 4612u);
    // Command and number follow the slot in the list, not the place in the menu. Slots 1, 2 and 4
    // are filled, giving 4611, 4612 and 4614; the empty third slot gets no item and its 4613 is
    // left out.
    EXPECT_EQ(items[n - 3]->m_nID, 4614u);
    EXPECT_EQ(items[n - 3]->m_strText, "&4  " + dir.File("c.prj"));
    // Rebuilding never doubles the entries.
    frame->UpdateRecentFiles({});
    // An empty path leaves the stored list as it is and only builds the menu anew, so the item
    // count must be the same as before.
    EXPECT_EQ(menu->SubItems().size(), n);
}

// ---- the save question ---------------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveQuestionBranchesOfNewProject)
{
    struct CASE {
        const char* name;
        int answer;             // IDYES, IDNO, IDCANCEL
        bool named;             // the project has a path
        bool writable;          // the path's folder takes the file
        bool replaced;          // a new project follows
    } cases[] = {
        {"cancel", IDCANCEL, true, true, false},
        {"no", IDNO, true, true, true},
        {"yes, saved", IDYES, true, true, true},
        {"yes, the save fails", IDYES, true, false, false},
        {"yes, unnamed, save-as cancelled", IDYES, false, true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Clear();
        CProject* project = NewProject(true);
        // The folder "yok" is never created, so writing there fails without any change to access
        // rights.
        const std::string path = c.writable ? dir.File("ev.prj") : dir.File("yok/ev.prj");
        if (c.named)
            project->SetPath(path);
        // Only the question gets an answer. In the unnamed case the yes leads on to the save-as
        // dialog, which finds no answer and so is cancelled; the new project must then not go
        // ahead.
        driver.AnswerBox(c.answer);
        frame->OnNewProject();
        if (c.replaced) {
            // (The new project may take the old one's place in memory: compare by name.)
            ASSERT_NE(CurrentProject(), nullptr);
            EXPECT_EQ(CurrentProject()->GetName(), "İSİMSİZ PROJE");
            EXPECT_EQ(CurrentProject()->GetStoryCount(), 1);
            EXPECT_TRUE(CurrentProject()->GetStory(0)->GetWindow()->FrameExists());
        } else {
            // The project stays with its changes.
            EXPECT_EQ(CurrentProject(), project);
            EXPECT_EQ(project->GetName(), "EV");
            EXPECT_TRUE(project->IsModified());
            EXPECT_TRUE(project->GetStory(0)->GetWindow()->FrameExists());
        }
        // Of the five cases only "yes, saved" must leave a file. The answer alone is not enough:
        // the project also needs a path, and that path must be writable.
        if (c.answer == IDYES && c.writable && c.named) {
            EXPECT_TRUE(FileExists(path));
        }
        if (!c.writable) {
            EXPECT_FALSE(FileExists(path));
        }
        // Only the first box is compared, since a failed save may show a message of its own after
        // the question.
        ASSERT_FALSE(driver.Boxes().empty());
        EXPECT_EQ(driver.Boxes().front().text, "Proje değişti, kaydedilsin mi ?");
        // Clears the file so that the next case cannot find one left by this case. Removing a file
        // that does not exist only returns false and does not throw.
        std::filesystem::remove(path);
    }
}

TEST_F(ProjectCommandsTest, SaveAsChangesPathTitleAndRecentFilesOnlyOnSuccess)
{
    CProject* project = NewProject(true);
    // A folder that does not exist: the file cannot be written.
    driver.AnswerDialog(ChooseFile(dir.File("yok/ev.prj")));
    // After the failed write the path is still empty, the change flag still set and the first
    // recent entry still empty. These three may change only once the file is written; otherwise
    // the project would carry the name of a file that does not exist.
    EXPECT_FALSE(frame->SaveProjectAs());
    EXPECT_EQ(project->GetPath(), "");
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(ReadRecentFiles()[0], "");

    driver.AnswerDialog(ChooseFile(dir.File("ev.prj")));
    EXPECT_TRUE(frame->SaveProjectAs());
    EXPECT_EQ(project->GetPath(), dir.File("ev.prj"));
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(ReadRecentFiles()[0], dir.File("ev.prj"));
    EXPECT_NE(frame->windowTitle().toStdString().find("ev.prj"), std::string::npos);

    // A plain save keeps the recent files as they are.
    WriteRecentFiles({});
    // The flag is set again so that the plain save has something to clear. The recent list was
    // emptied just before, so an entry found there afterwards could only come from this save.
    project->SetModified(true);
    EXPECT_TRUE(frame->SaveProject());
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(ReadRecentFiles()[0], "");
}

// ---- open, close, recent file, drop ----------------------------------------------------------

TEST_F(ProjectCommandsTest, OpenProjectReadsTheStoriesAndPutsThePathFirst)
{
    // The file is made before NewProject, so an open project stands in the way and OpenProject has
    // to replace it.
    const std::string path = SavedProjectFile("iki kat.prj");
    NewProject(false);
    EXPECT_TRUE(frame->OpenProject(path, true));
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_EQ(CurrentProject()->GetStoryCount(), 2);
    EXPECT_EQ(CurrentProject()->GetStory(1)->GetWindow()->GetObjects().GetCount(), 5);
    EXPECT_EQ(CurrentProject()->GetPath(), path);
    EXPECT_EQ(ReadRecentFiles()[0], path);
    // Progress shown and closed again.
    EXPECT_EQ(frame->ProgressNesting(), 0);

    // A missing file is reported with its path; nothing else changes.
    driver.Clear();
    // Kept to show that the missing file is noticed before the open project is closed. The second
    // argument of OpenProject decides whether a missing file is reported: true gives one box,
    // false gives none.
    CProject* open = CurrentProject();
    EXPECT_FALSE(frame->OpenProject(dir.File("yok.prj"), true));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{dir.File("yok.prj") + " Bulunamadı."});
    EXPECT_EQ(CurrentProject(), open);
    driver.Clear();
    EXPECT_FALSE(frame->OpenProject(dir.File("yok.prj"), false));
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(ProjectCommandsTest, OpenCommandCancelledInTheQuestionShowsNoFileDialog)
{
    CProject* project = NewProject(true);
    driver.AnswerBox(IDCANCEL);
    frame->OnOpenProject();
    EXPECT_EQ(CurrentProject(), project);
    // ShownItems holds boxes and dialogs alike, so a file dialog would be found here even though
    // no answer was queued for it.
    for (const auto& shown : driver.ShownItems())
        EXPECT_NE(shown.kind, CScriptedModalDriver::Kind::Dialog);

    // SavedProjectFile puts the changed project back as the current one, so the second open
    // command asks again. This time No lets it go on to the file dialog.
    const std::string path = SavedProjectFile("b.prj");
    driver.Clear();
    driver.AnswerBox(IDNO);
    driver.AnswerDialog(ChooseFile(path));
    frame->OnOpenProject();
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_EQ(CurrentProject()->GetPath(), path);
    EXPECT_EQ(frame->MessageText(), "");
}

TEST_F(ProjectCommandsTest, ProjectStoredInFormworkModeOpensInFormworkMode)
{
    CProject project("KALIP");
    SetCurrentProject(&project);
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    ASSERT_TRUE(project.Save(dir.File("kalip.prj")));
    // The saved project is a local object that the frame does not own, so the current pointer is
    // cleared before the frame is asked to open the file.
    SetCurrentProject(nullptr);
    ASSERT_TRUE(frame->OpenProject(dir.File("kalip.prj"), true));
    EXPECT_EQ(CurrentProject()->GetWorkingMode(), CProject::MODE_FORMWORK);
    // The menu state must follow the mode read from the file; command 11380 is the one that
    // switches the formwork mode.
    EXPECT_TRUE(frame->CommandUI(11380).checked);
}

TEST_F(ProjectCommandsTest, RecentFileAndCloseProject)
{
    const std::string path = SavedProjectFile("son.prj");
    // Command 4612 stands for the second slot. The empty first slot shows that the command picks
    // by slot and not by counting the filled entries. Opening the file then moves its path to slot
    // 1.
    WriteRecentFiles({"", path, "", ""});
    NewProject(false);
    frame->OnCommand(4612);
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_EQ(CurrentProject()->GetPath(), path);
    EXPECT_EQ(ReadRecentFiles()[0], path);
    frame->OnCloseProject();
    EXPECT_EQ(CurrentProject(), nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Tessaro KPX 99");
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(ProjectCommandsTest, OnlyADroppedPrjFileOpens)
{
    const std::string path = SavedProjectFile("ev.prj");
    std::filesystem::copy_file(path, dir.File("ev.PRJ"));
    CProject* project = NewProject(false);
    // "ev.PRJ" is a valid project on disk, so only the case of its extension can be the reason for
    // refusing it. The other two names have no file behind them, yet they get the format message:
    // the extension is judged before the file is looked for. The dot in "a.b/ev" belongs to the
    // folder and does not count as an extension.
    for (const std::string& refused : {dir.File("ev.PRJ"), dir.File("ev"), dir.File("a.b/ev")}) {
        driver.Clear();
        frame->OnDropFiles({refused});
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Dosya formatı tanınamadı."}) << refused;
        EXPECT_EQ(CurrentProject(), project);
    }
    driver.Clear();
    // Of several dropped files the first is the one opened. The second name has no file behind it.
    frame->OnDropFiles({path, dir.File("ikinci.prj")});
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_EQ(CurrentProject()->GetPath(), path);
}

TEST_F(ProjectCommandsTest, AFileThatIsNoProjectLeavesNoTraceOfTheClosedOne)
{
    const std::string path = SavedProjectFile("ev.prj");
    // The temporary stream is destroyed at the end of the statement, so the text is on disk before
    // the program reads it. The name ends in ".prj" so that it passes the extension check and
    // fails only when the contents are read.
    std::ofstream(dir.File("bozuk.prj")) << "bu bir proje değil";
    ASSERT_TRUE(frame->OpenProject(path, true));
    ASSERT_NE(frame->windowTitle().toStdString().find("ev.prj"), std::string::npos);
    const auto combos = CZelToolbarComboBoxButton::ButtonsOfCommand(CMainFrame::ID_LAYER_COMBO);
    ASSERT_EQ(combos.size(), 1u);
    // Makes sure the layer box has entries while the project is open; without that, the count of 0
    // after the failed open would prove nothing.
    ASSERT_GT(combos[0]->GetCount(), 0);

    // The open closes the project first and then fails on the file: title and layer box
    // follow the close.
    driver.Clear();
    frame->OnDropFiles({dir.File("bozuk.prj")});
    EXPECT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(CurrentProject(), nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Tessaro KPX 99");
    EXPECT_EQ(combos[0]->GetCount(), 0);
    // Preset to a text other than the expected one, so an empty result must have been written by
    // the call.
    std::string text = "-";
    GetComboButtonText(CMainFrame::ID_LAYER_COMBO, text);
    EXPECT_EQ(text, "");
}

TEST_F(ProjectCommandsTest, AProjectSavedWithItsWindowMaximisedReopensItMaximised)
{
    frame->show();
    frame->OnNewProject();
    QApplication::processEvents();
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    ASSERT_TRUE(frame->MdiArea()->subWindowList().front()->isMaximized());
    const std::string path = dir.File("buyuk.prj");
    ASSERT_TRUE(CurrentProject()->Save(path));
    // With the flag cleared, closing the project asks no question, and this test has queued no
    // answer for one.
    CurrentProject()->SetModified(false);

    frame->OnCloseProject();
    ASSERT_TRUE(frame->OpenProject(path, true));
    QApplication::processEvents();
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(frame->MdiArea()->subWindowList().front()->isMaximized());
}

// ---- autosave --------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, AutosaveEveryIntervalKeepsPathAndChanges)
{
    // Autosave counts timer ticks, 600 to the minute, so the four minutes set here come to 2400
    // ticks.
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 1);
    TheGeneralOptions().SetInt(GENERAL_OPTIONS::AutosaveMinutes, 4);
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::MakeBackup, 0);
    CProject* project = NewProject(true);
    // This folder does not exist in the test. Autosave takes only the file name "ev.prj" from the
    // path and writes under AUTOSAVE in the program folder, leaving the project's path and change
    // flag alone: the user's own file is still out of date.
    project->SetPath("/baska/yer/ev.prj");
    frame->SetTickCount(0);
    const std::string saved = dir.File("AUTOSAVE/ev.prj");
    for (int i = 0; i < 2399; ++i)
        frame->OnTimer();
    EXPECT_FALSE(FileExists(saved));
    frame->OnTimer();   // tick 2400
    EXPECT_TRUE(FileExists(saved));
    EXPECT_EQ(frame->LastAutosaveTick(), 2400);
    EXPECT_EQ(project->GetPath(), "/baska/yer/ev.prj");
    EXPECT_TRUE(project->IsModified());
    // "Otomatik kayıt !" is shown while it saves; the save then names the file it wrote.
    EXPECT_NE(frame->MessageText().find("AUTOSAVE/ev.prj"), std::string::npos) << frame->MessageText();
    CProject read(false, saved);
    EXPECT_EQ(read.GetStoryCount(), 2);

    // The next one a full interval after the last.
    std::filesystem::remove(saved);
    // The last save was at tick 2400, so these ticks reach 4799 and must still write nothing. The
    // one after them, 4800, is due. The file was removed first so that its return shows a second
    // save.
    for (int i = 0; i < 2399; ++i)
        frame->OnTimer();
    EXPECT_FALSE(FileExists(saved));
    frame->OnTimer();
    EXPECT_TRUE(FileExists(saved));

    // A project never saved goes under "isimsiz.prj" and stays unnamed.
    project->SetPath("");
    for (int i = 0; i < 2400; ++i)
        frame->OnTimer();
    EXPECT_TRUE(FileExists(dir.File("AUTOSAVE/isimsiz.prj")));
    EXPECT_EQ(project->GetPath(), "");
}

TEST_F(ProjectCommandsTest, AutosaveOffRestartsAndBusyWaits)
{
    TheGeneralOptions().SetInt(GENERAL_OPTIONS::AutosaveMinutes, 4);
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 0);
    NewProject(true);
    frame->SetTickCount(0);
    // With autosave off, 3000 ticks pass the interval once. The restart point is set at 2400 and
    // stays there until the next interval is complete.
    for (int i = 0; i < 3000; ++i)
        frame->OnTimer();
    // Off: the restart point follows the tick count at each interval.
    EXPECT_EQ(frame->LastAutosaveTick(), 2400);
    // 3000 + 1800 = 4800 ticks, exactly the second interval, so the restart point moves on to
    // 4800.
    for (int i = 0; i < 1800; ++i)
        frame->OnTimer();
    EXPECT_EQ(frame->LastAutosaveTick(), 4800);
    // Switched on now, the save waits a whole interval.
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 1);
    // Counted from the restart point 4800 the save is due at 7200, and these ticks end at 7199. If
    // the restart point had stayed at 0 while autosave was off, the save would come on the first
    // tick after switching it on.
    for (int i = 0; i < 2399; ++i)
        frame->OnTimer();
    EXPECT_FALSE(FileExists(dir.File("AUTOSAVE/isimsiz.prj")));

    // While a progress loop runs the save waits, and comes at the first tick after it.
    frame->BeginProgress(1);
    // These are ticks 7200 and 7201: the save is due but held back by the open progress dialog. It
    // is not dropped for a whole interval, because tick 7202, after EndProgress, writes the file.
    frame->OnTimer();
    frame->OnTimer();
    EXPECT_FALSE(FileExists(dir.File("AUTOSAVE/isimsiz.prj")));
    frame->EndProgress();
    frame->OnTimer();
    EXPECT_TRUE(FileExists(dir.File("AUTOSAVE/isimsiz.prj")));

    // Without a project nothing happens.
    driver.AnswerBox(IDNO);
    frame->OnCloseProject();
    ASSERT_EQ(CurrentProject(), nullptr);
    driver.Clear();
    // 5000 ticks cover two whole intervals of 2400, with autosave still on, so a save would have
    // come due twice if there were a project.
    for (int i = 0; i < 5000; ++i)
        frame->OnTimer();
    EXPECT_TRUE(driver.ShownItems().empty());
}

TEST_F(ProjectCommandsTest, FailedAutosaveGoesToTheStatusBarOnly)
{
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::Autosave, 1);
    TheGeneralOptions().SetInt(GENERAL_OPTIONS::AutosaveMinutes, 1);
    // "AUTOSAVE" is a file here, so the folder cannot be made and nothing can be written.
    std::ofstream(dir.File("AUTOSAVE")) << "x";
    CProject* project = NewProject(true);
    frame->SetTickCount(0);
    driver.Clear();
    // One minute is 600 ticks, so the attempt falls on the last pass of this loop.
    for (int i = 0; i < 600; ++i)
        frame->OnTimer();
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_NE(frame->MessageText().find("yazılamadı"), std::string::npos) << frame->MessageText();
    EXPECT_TRUE(project->IsModified());
    // The restart point moves on even though the write failed. The next attempt therefore waits a
    // full interval instead of repeating the failure at every tick.
    EXPECT_EQ(frame->LastAutosaveTick(), 600);
}

// ---- progress dialog and status bar -----------------------------------------------------------

TEST_F(ProjectCommandsTest, ProgressBarMovesAfterMoreThanTwoPointsAndNests)
{
    CProgressDlg* dialog = frame->BeginProgress(3);
    ASSERT_NE(dialog, nullptr);
    // A nested call returns the dialog that is already open and only raises the nesting count. The
    // dialog keeps its three lines although this call asks for one.
    EXPECT_EQ(frame->BeginProgress(1), dialog);
    EXPECT_EQ(dialog->LineCount(), 3);
    EXPECT_EQ(dialog->height(), CProgressDlg::HeightForLines(3));
    dialog->SetRange(100);
    std::vector<int> moves;
    // With a total of 100 each step is one point. The bar waits until it lags by more than two
    // points: steps 1 and 2 leave it at 0, step 3 moves it to 3, and the next moves come at 6, 9
    // and 12. Step returns the true position throughout.
    for (int i = 1; i <= 12; ++i) {
        const int before = dialog->BarMoves();
        EXPECT_EQ(dialog->Step(1), i);
        if (dialog->BarMoves() != before)
            moves.push_back(dialog->BarPosition());
    }
    EXPECT_EQ(moves, (std::vector<int>{3, 6, 9, 12}));
    // The same total again: the position goes back, the range is not sent again.
    const int rangeSets = dialog->BarRangeSets();
    dialog->SetRange(100);
    EXPECT_EQ(dialog->Position(), 0.0);
    EXPECT_EQ(dialog->BarRangeSets(), rangeSets);
    // A total of 0 is taken as 1: no division by zero.
    dialog->SetRange(0);
    EXPECT_EQ(dialog->Step(1), 1);
    // Lines: 0 clears 1 and 2, 2 leaves 0 and 1.
    dialog->SetLine("a", 0);
    dialog->SetLine("b", 1);
    dialog->SetLine("c", 2);
    dialog->SetLine("d", 2);
    EXPECT_EQ(dialog->LineText(0) + dialog->LineText(1) + dialog->LineText(2), "abd");
    dialog->SetLine("e", 0);
    EXPECT_EQ(dialog->LineText(0) + dialog->LineText(1) + dialog->LineText(2), "e");
    dialog->SetLine("x", 3);
    EXPECT_EQ(dialog->LineText(0), "e");

    // There were two begins, so the first end only lowers the count and the dialog stays. The
    // second end closes it, and from then on the pointer in this test must not be used.
    frame->EndProgress();
    EXPECT_EQ(frame->ProgressDialog(), dialog);
    frame->EndProgress();
    EXPECT_EQ(frame->ProgressDialog(), nullptr);
    // One end too many (as the close sequence may do) stays at none.
    frame->EndProgress();
    EXPECT_EQ(frame->ProgressNesting(), 0);
    {
        // The scope object begins a progress on the main frame, although no frame is passed to it,
        // and ends it in its destructor, so the count returns to 0 on every way out of the block.
        CProgressScope scope(2);
        EXPECT_EQ(frame->ProgressNesting(), 1);
    }
    EXPECT_EQ(frame->ProgressNesting(), 0);
}

TEST_F(ProjectCommandsTest, StatusBarPanesAndTheWindowList)
{
    frame->ShowMessage("mesaj");
    frame->SetStatusText("nesne");
    EXPECT_EQ(frame->MainStatusBar()->PaneText(1), "mesaj");
    EXPECT_EQ(frame->MainStatusBar()->PaneText(0), "nesne");
    frame->ShowMessage(std::string(400, 'x'));
    // A message is cut to 256 characters; the 400 given here are more than it can hold.
    EXPECT_EQ(frame->MessageText().size(), 256u);

    std::vector<std::string> titles;
    for (int i = 0; i < 35; ++i)
        titles.push_back("P" + std::to_string(i));
    const auto entries = CMainStatusBar::WindowPopupEntries(titles, 2);
    // 35 windows are more than the list shows. It takes the first 30, the last of them with
    // command 4029, and adds one entry that stands for the others, which makes 31.
    ASSERT_EQ(entries.size(), 31u);
    EXPECT_EQ(entries[29].command, 4029u);
    EXPECT_EQ(entries[30].command, 65289u);
    EXPECT_EQ(entries[30].text, "Diğer Pencereler");
    EXPECT_TRUE(entries[2].checked);
    EXPECT_FALSE(entries[1].checked);

    // Without a project a click shows nothing; with one it lists the windows.
    EXPECT_EQ(frame->MainStatusBar()->BuildWindowPopup(), nullptr);
    CProject* project = NewProject(false);
    QMenu* popup = frame->MainStatusBar()->BuildWindowPopup();
    ASSERT_NE(popup, nullptr);
    // The list has one action for each window of the project, open or closed. That is why the
    // second story, whose window has no frame yet, can be picked from it.
    EXPECT_EQ(popup->actions().size(), project->GetWindowCount());
    // Choosing the closed second story's window opens it.
    EXPECT_FALSE(project->GetStory(1)->GetWindow()->FrameExists());
    popup->actions()[1]->trigger();
    EXPECT_TRUE(project->GetStory(1)->GetWindow()->FrameExists());
}

// ---- 2D windows, pictures, working mode ---------------------------------------------------------

TEST_F(ProjectCommandsTest, NewDrawingWindowsAndTheReplaceOffer)
{
    CProject* project = NewProject(false);
    frame->OnNew2DWindow();
    frame->OnNew2DWindow();
    EXPECT_TRUE(driver.Boxes().empty());
    ASSERT_EQ(project->GetFurtherWindows().size(), 2u);
    // Plain pointer into a window the project owns. It is invalid once the replace offer below is
    // answered with Yes, because this window is among those deleted.
    CDrawWnd* first = project->GetFurtherWindows()[0].get();
    EXPECT_EQ(first->GetWindowKind(), CDrawWnd::KIND_PLAIN_2D);
    EXPECT_TRUE(first->AsksOnClose());
    EXPECT_TRUE(first->FrameExists());
    CreateDrawingWindow("Kesit", false, true);

    // No to the offer keeps the existing drawings and still creates the new one, so the three
    // windows become four.
    driver.AnswerBox(IDNO);
    CreateDrawingWindow("2D", true, false);
    EXPECT_EQ(project->GetFurtherWindows().size(), 4u);
    driver.Clear();
    driver.AnswerBox(IDYES);
    CDrawWnd* made = CreateDrawingWindow("2D", true, true);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Projede ismi 2D olan çizim(ler) var.\nBu çizimleri silmek ister misiniz ?");
    // Yes removes the three windows named "2D", two from the menu command and one from the call
    // before, then adds the new one: 4 - 3 + 1 = 2. "Kesit" has another name and survives, and
    // moves up to index 0.
    ASSERT_EQ(project->GetFurtherWindows().size(), 2u);
    EXPECT_EQ(project->GetFurtherWindows()[0]->GetTitle(), "Kesit");
    EXPECT_EQ(project->GetFurtherWindows()[1].get(), made);
    EXPECT_FALSE(made->AreNodesShown());
}

TEST_F(ProjectCommandsTest, BitmapOpensInAPictureWindowWithoutAProject)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.File("resim.bmp")), "BMP"));
    driver.AnswerDialog(ChooseFile(dir.File("resim.bmp")));
    frame->OnLoadBitmap();
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    // qobject_cast gives null for any other kind of child window, so the check below also confirms
    // the type.
    auto* picture = qobject_cast<CPictureWnd*>(frame->MdiArea()->subWindowList().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetKind(), CMDIChildBase::KIND_PICTURE);
    EXPECT_EQ(picture->Picture().width(), 20);
    EXPECT_EQ(picture->windowTitle().toStdString(), dir.File("resim.bmp"));
}

TEST_F(ProjectCommandsTest, GpdLoadCancelledChangesNothingAndSaveLoadRoundTrip)
{
    CProject* project = NewProject(true);
    // The file is chosen before the save question is asked, the reverse of the open command.
    // Cancelling the dialog therefore ends the load with no box at all.
    frame->OnLoadGpd();   // the file dialog is cancelled: no question, no change
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(CurrentProject(), project);

    driver.AnswerDialog(ChooseFile(dir.File("model.gpd")));
    frame->OnSaveGpd();
    ASSERT_TRUE(FileExists(dir.File("model.gpd")));
    driver.Clear();
    driver.AnswerDialog(ChooseFile(dir.File("model.gpd")));
    driver.AnswerBox(IDNO);
    frame->OnLoadGpd();
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_EQ(CurrentProject()->GetName(), "EV");
    EXPECT_EQ(CurrentProject()->GetStoryCount(), 2);
    // The one box is the save question. It appears because writing the gpd file does not clear the
    // project's change flag.
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

TEST_F(ProjectCommandsTest, FormworkSwitchCancelsCommandsAndForgetsTheRepeat)
{
    CProject* project = NewProject(false);
    CDrawWnd* window = project->GetStory(0)->GetWindow();
    // A drawing command is started and also stored as the one to repeat, so that the mode switch
    // has both to clear.
    frame->OnDrawingCommand(*window, 12560);   // a line command
    window->SetLastRepeatableCommand(12560);
    frame->OnCommand(11380);
    EXPECT_EQ(project->GetWorkingMode(), CProject::MODE_FORMWORK);
    EXPECT_EQ(window->GetLastRepeatableCommand(), 0);
    // The switch leaves a command object in place, but an idle one, so code that works with the
    // current command still finds one.
    ASSERT_NE(window->GetCurrentCommand(), nullptr);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    EXPECT_TRUE(frame->CommandUI(11380).checked);
    // The same command switches back, so 11380 works as a toggle.
    frame->OnCommand(11380);
    EXPECT_EQ(project->GetWorkingMode(), CProject::MODE_ARCHITECTURAL);
    // The ray-traced picture, the perspective line and OpenGL views and the section views open.
    for (unsigned id : {11390u, 11400u, 11670u, 11570u, 11580u})
        EXPECT_TRUE(frame->CommandUI(id).enabled) << id;
}

// ---- the earlier program's import ----------------------------------------------------------------

TEST_F(ProjectCommandsTest, ImportEarlierAsksThenBuildsAnUnnamedChangedProject)
{
    // The export files lie in the program folder, named in another case than the program asks.
    auto write = [&](const std::string& name, const std::string& text) {
        // Binary mode writes the \r\n line ends exactly as given. An ASSERT in here leaves only
        // the lambda, not the test, so a failed write is reported while the test runs on.
        FILE* f = std::fopen(dir.File(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    write("_KOT.TXT", "3\r\n6\r\n");
    write("_aks.txt", "A,,0,2,0,0\r\nB,,0,2,0,5\r\n1,,0,1,0,0,0\r\n");
    write("_kolon.txt", "S1,40,40,,1,,,,0,300,,1,A,20,20\r\nS2,40,40,,1,,,,0,300,,1,B,20,20\r\n");
    // The beam names the two columns S1 and S2 as its ends, so both must be in the column file.
    // The 55 commas stand for empty fields: ten fields come before them, so the closing 1 becomes
    // field 65.
    write("_kiris.txt", "K1,1,0,25,50,S1,S2,300,,300" + std::string(55, ',') + "1\r\n");

    struct CASE {
        const char* why;
        std::vector<int> answers;  // the no-undo question, then the save question
        bool imported;
    };
    const CASE cases[] = {
        {"No to the question changes nothing", {IDNO}, false},
        {"Cancel at the save question changes nothing", {IDYES, IDCANCEL}, false},
        {"Yes, then No to saving: the import runs", {IDYES, IDNO}, true},
    };
    for (const CASE& c : cases) {
        // Each case begins with a fresh changed project, so the save question is due whenever the
        // first question is answered with Yes.
        CProject* before = NewProject(true);
        driver.Clear();
        for (int answer : c.answers)
            driver.AnswerBox(answer);
        frame->OnCommand(11680);
        // Shows that every question with a queued answer was really asked. In the second case, for
        // example, both the no-undo question and the save question must have come.
        EXPECT_TRUE(driver.AllAnswersUsed()) << c.why;
        ASSERT_FALSE(driver.Boxes().empty()) << c.why;
        EXPECT_EQ(driver.Boxes().front().text,
                  "Zel6'dan oku komutunu geri alamazsınız. \nDevam etmek istiyor musunuz ?") << c.why;
        CProject* project = CurrentProject();
        ASSERT_NE(project, nullptr) << c.why;
        if (!c.imported) {
            EXPECT_EQ(project, before) << c.why;
            continue;
        }
        ASSERT_EQ(project->GetStoryCount(), 2) << c.why;
        EXPECT_EQ(project->GetStory(1)->GetName(), "1. KAT");
        EXPECT_TRUE(project->GetPath().empty());
        EXPECT_TRUE(project->IsModified());
        CDrawWnd* plan = project->GetStory(1)->GetWindow();
        EXPECT_EQ(plan->GetObjectsOfType(OBJ_COLUMN).size(), 2u);
        EXPECT_EQ(plan->GetObjectsOfType(OBJ_BEAM).size(), 1u);
        EXPECT_TRUE(plan->FrameExists());
        // Only the questions: every file was there and every line placed.
        EXPECT_EQ(driver.Boxes().size(), 2u) << BoxTexts().back();
    }
}

// ---- start-up ----------------------------------------------------------------------------------

TEST(StartupProject, CommandLineQuotes)
{
    // A quote is taken off at either end independently of the other, so a lone opening or closing
    // quote goes too. Spaces inside the path stay, and a pair of quotes with nothing between them
    // gives an empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"\"/my projects/house.prj\"", "/my projects/house.prj"},
        {"/my projects/house.prj", "/my projects/house.prj"},
        {"\"/a.prj", "/a.prj"},
        {"/a.prj\"", "/a.prj"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const auto& [line, path] : cases)
        EXPECT_EQ(CommandLinePath(line), path) << line;
}

TEST_F(ProjectCommandsTest, StartupProjectFollowsTheOption)
{
    const std::string path = SavedProjectFile("baslangic.prj");
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::OpenLastProject, 0);
    // With the option off, even a path given on the command line is not opened.
    OpenStartupProject(*frame, path);
    EXPECT_EQ(CurrentProject(), nullptr);

    TheGeneralOptions().SetByte(GENERAL_OPTIONS::OpenLastProject, 1);
    // An empty command line and an empty list: nothing, silently.
    OpenStartupProject(*frame, "");
    // The recent list is empty here because SavedProjectFile calls the project's own Save, which
    // does not enter the path in the list. Only the frame's commands do that.
    EXPECT_EQ(CurrentProject(), nullptr);
    EXPECT_TRUE(driver.Boxes().empty());
    // A missing file is reported.
    OpenStartupProject(*frame, "\"" + dir.File("yok.prj") + "\"");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{dir.File("yok.prj") + " Bulunamadı."});
    OpenStartupProject(*frame, "\"" + path + "\"");
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_EQ(CurrentProject()->GetPath(), path);
    // The newest recent file with an empty command line.
    frame->OnCloseProject();
    // The open a moment ago put the path at the front of the recent list, and the empty command
    // line now makes the program fall back on that entry.
    OpenStartupProject(*frame, "");
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_EQ(CurrentProject()->GetPath(), path);
}

TEST_F(ProjectCommandsTest, SplashEndsAfterEightyTicksOrAClick)
{
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::OpenLastProject, 0);
    // The QPointer becomes null when the window is destroyed. The test does not delete the splash
    // itself; it checks at the end that the window has done so.
    QPointer<CSplashWnd> splash = new CSplashWnd(*frame, "");
    splash->Start();
    // The ticks are given by hand, so the test does not wait for real time. Forty of the eighty
    // leave the splash halfway.
    for (int i = 0; i < 40; ++i)
        splash->OnTimer();
    // The user's close is ignored during the four seconds, the program's quit is not.
    EXPECT_FALSE(splash->AcceptsClose(true));
    EXPECT_TRUE(splash->AcceptsClose(false));
    EXPECT_EQ(splash->TickCount(), 40);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(splash.data(), &click);
    // A click does not close the window at once. It moves the counter to the last tick, and the
    // next OnTimer hides the window by the normal way out.
    EXPECT_EQ(splash->TickCount(), CSplashWnd::LAST_TICK);
    EXPECT_TRUE(splash->AcceptsClose(true));
    splash->OnTimer();
    EXPECT_FALSE(splash->isVisible());
    // An object released with deleteLater goes only when its deferred-delete event is delivered.
    // No event loop is running here, so the test delivers it itself.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

// ---- thumbnails and the preview dialog -------------------------------------------------------

TEST_F(ProjectCommandsTest, ProjectThumbnailIsDrawnWithoutTouchingTheProgram)
{
    const std::string path = SavedProjectFile("onizleme.prj");
    CProject* open = NewProject(false);
    // A copy by value, compared byte for byte after the rendering. Together with the check of the
    // current project it shows that drawing another file leaves the open project's state as it
    // was.
    const CSettings settingsBefore = TheSettings();
    std::vector<uint8_t> packed;
    std::string name;
    ASSERT_TRUE(RenderProjectThumbnail(path, packed, 120, 90, &name));
    EXPECT_EQ(name, "KAYITLI");
    EXPECT_EQ(CurrentProject(), open);
    EXPECT_TRUE(std::memcmp(TheSettings().Data(), settingsBefore.Data(), CSettings::kSize) == 0);
    const QImage image = CDib(packed).CreateBitmap();
    ASSERT_EQ(image.width(), 120);
    ASSERT_EQ(image.height(), 90);
    // The lines are there: more than the background's colour.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 1u);

    // An index that names no window: no picture, the open project stays. The index is written
    // before the two (empty) value tables and the last 19 bytes of the file.
    {
        CProject project("BOS");
        SetCurrentProject(&project);
        ASSERT_TRUE(project.Save(dir.File("bos.prj")));
        SetCurrentProject(open);
        std::fstream file(dir.File("bos.prj"), std::ios::in | std::ios::out | std::ios::binary);
        // Counted back from the end: 19 closing bytes, 4 for each of the two empty tables and 4
        // for the index itself, 19 + 8 + 4 = 31. The offset holds only while the tables are empty
        // and the end of the format keeps this layout.
        file.seekp(-31, std::ios::end);
        // The number 7 as four bytes, lowest first, the way the file stores it. This project has
        // far fewer windows, so the index names none of them.
        const char seven[4] = {7, 0, 0, 0};
        file.write(seven, 4);
    }
    {
        CProject check(false, dir.File("bos.prj"));
        // Reads the index back to prove that the patch hit the right place. Without this, the
        // refusal below could come from a damaged file rather than from the index.
        ASSERT_EQ(check.activeWindowIndex, 7);
        SetCurrentProject(open);
    }
    EXPECT_FALSE(RenderProjectThumbnail(dir.File("bos.prj"), packed, 120, 90));
    EXPECT_EQ(CurrentProject(), open);
    // Not a project: no picture and no message.
    std::ofstream(dir.File("bozuk.prj")) << "bu bir proje değil";
    // Clears the record so that only a box shown by the next call can count.
    driver.Clear();
    EXPECT_FALSE(RenderProjectThumbnail(dir.File("bozuk.prj"), packed, 120, 90));
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_TRUE(DDBToDIB(QImage(4, 4, QImage::Format_RGB32), 3).empty());
}

TEST_F(ProjectCommandsTest, AProjectSavedUnderANameWithoutExtensionIsShownByTheOpenDialog)
{
    NewProject(true);
    CurrentProject()->SetName("KENDİ");
    driver.AnswerDialog(ChooseFile(dir.File("ev3")));
    ASSERT_TRUE(frame->SaveProjectAs());
    // The extension is added in the case the program's own checks know.
    EXPECT_EQ(CurrentProject()->GetPath(), dir.File("ev3.prj"));
    ASSERT_TRUE(std::filesystem::exists(dir.File("ev3.prj")));
    // The option is switched on before the dialog is built, as the pane shows a picture only while
    // the preview is on.
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::OpenPreview, 1);
    CPreviewFileDlg dialog(true, "PRJ", "", OFN_FILEMUSTEXIST, ResText(21210), frame.get());
    // The dialog is not run; the test calls the handler for a changed selection directly, with the
    // path the save-as command gave the project.
    dialog.OnFileNameChange(QString::fromStdString(dir.File("ev3.prj")));
    EXPECT_TRUE(dialog.Preview()->IsShowingPicture());
    EXPECT_EQ(dialog.ProjectName(), "KENDİ");
}

TEST_F(ProjectCommandsTest, PreviewDialogShowsProjectsByTheirExactExtension)
{
    const std::string path = SavedProjectFile("ev.prj");
    // The copy has the same contents, so a difference in the preview can only come from the
    // extension.
    std::filesystem::copy_file(path, dir.File("EV2.PRJ"));
    TheGeneralOptions().SetByte(GENERAL_OPTIONS::OpenPreview, 1);
    CPreviewFileDlg dialog(true, "PRJ", "", OFN_FILEMUSTEXIST, ResText(21210), frame.get());
    dialog.OnFileNameChange(QString::fromStdString(path));
    EXPECT_TRUE(dialog.Preview()->IsShowingPicture());
    EXPECT_EQ(dialog.ProjectName(), "KAYITLI");
    dialog.OnFileNameChange(QString::fromStdString(dir.File("EV2.PRJ")));
    // Moving to a file that is not previewed must also clear what the previous one left in the
    // pane and in the project name.
    EXPECT_FALSE(dialog.Preview()->IsShowingPicture());
    EXPECT_EQ(dialog.ProjectName(), "");
    // Clearing "Önizleme" clears the pane at once and turns the option off.
    dialog.OnFileNameChange(QString::fromStdString(path));
    dialog.OnPreviewToggle();
    EXPECT_FALSE(dialog.Preview()->IsShowingPicture());
    EXPECT_EQ(TheGeneralOptions().GetByte(GENERAL_OPTIONS::OpenPreview), 0);
    dialog.OnFileNameChange(QString::fromStdString(path));
    EXPECT_FALSE(dialog.Preview()->IsShowingPicture());
    // Switching the preview on again shows the selected file at once, without a new selection, so
    // the dialog has to remember the file chosen while the preview was off.
    dialog.OnPreviewToggle();
    EXPECT_TRUE(dialog.Preview()->IsShowingPicture());
}
