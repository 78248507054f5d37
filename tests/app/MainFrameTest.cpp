// The main frame as the user meets it: the menu tree with a text and a picture for every
// command, the bars, the entries that follow the enabling rules, and a menu command that
// reaches the active drawing window. The on-screen cases run on an X server as well.

#include "app/CoordBar.h"
#include "app/MainFrame.h"
#include "app/MainMenu.h"
#include "view/DrawWndFrame.h"
#include "view/MDIChildBase.h"
#include "platform/ScriptedModalDriver.h"
#include "app/WindowListDlg.h"
#include "app/MainStatusBar.h"
#include "app/toolbars/MnemonicTable.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ToolbarSet.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolBar.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "model/Command.h"
#include "model/CommandFactory.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/ObjectClipboard.h"
#include "model/TypeCodes.h"
#include "app/PictureWnd.h"
#include "drafting/Line.h"
#include "model/Project.h"
#include "model/Story.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/FrameTestSupport.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

class CProbeCommand : public CCommand {
public:
    CProbeCommand(CDrawWnd* window, const std::string& name) : CCommand(window, name) {}
    void Start() override { ++s_started; }
    void OnBarCommand(int32_t id, int32_t /*code*/) override { s_barIds.push_back(id); }
    static inline int s_started = 0;
    static inline std::vector<int32_t> s_barIds;
};

// A command drawing lines, whose kind the layer box sets the layer of.
class CLineKindProbe : public CCommand {
public:
    explicit CLineKindProbe(CDrawWnd* window) : CCommand(window, "LINE SINGLE") { m_objectKind = OBJ_LINE; }
};

constexpr int32_t kProbeId = 12560;
constexpr int32_t kUnbuiltId = 12950;

// The frame with its bars, a profile of its own and a project with its first story open.
class MainFrameTest : public ::testing::Test {
protected:
    MainFrameTest()
    {
        SetProfileFilePath(dir.File("profile.ini"));
        for (int32_t id : {kProbeId, kUnbuiltId})
            if (const COMMAND_REGISTRATION* r = FindCommand(id))
                saved.push_back(*r);
        UnregisterCommand(kUnbuiltId);
        RegisterCommandClass<CProbeCommand>("CProbeCommand", {{kProbeId, "LINE SINGLE"}});
        CProbeCommand::s_started = 0;
        CProbeCommand::s_barIds.clear();
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
    }
    ~MainFrameTest() override
    {
        frame.reset();
        if (project) {
            SetCurrentProject(nullptr);
            project.reset();
        }
        UnregisterCommand(kProbeId);
        for (const COMMAND_REGISTRATION& r : saved)
            RegisterCommand(r);
        SetProfileFilePath({});
    }
    CDrawWnd* OpenProject()
    {
        project = std::make_unique<CProject>("proje");
        SetCurrentProject(project.get());
        project->GetStory(0)->OpenWindow(true);
        QApplication::processEvents();
        return project->GetStory(0)->GetWindow();
    }
    // The action of a command in the menu tree (the popups filled as when they open).
    QAction* MenuAction(unsigned id) { return FrameMenuAction(*frame, id); }

    CTempDir dir;
    std::vector<COMMAND_REGISTRATION> saved;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CProject> project;
};

} // namespace

TEST_F(MainFrameTest, EveryMenuCommandHasAStatusTextAndAPicture)
{
    std::vector<std::string> titles;
    for (CZelToolbarMenuButton* button : frame->MenuBarOfFrame()->Buttons())
        titles.push_back(button->m_strText);
    const std::vector<std::string> expected = {"&Proje", "&Bildirim", "&Destek", "&Oluştur", "&Çiz", "D&eğiştir",
                                               "&Ayarlar", "&Görüntü", "&3 Boyut", "Pen&cere", "&Yardım"};
    EXPECT_EQ(titles, expected);
    const std::vector<unsigned> ids = MenuCommandIds();
    EXPECT_GT(ids.size(), 200u);
    for (unsigned id : ids) {
        EXPECT_FALSE(CommandPromptText(id).empty()) << id;
        EXPECT_FALSE(CommandTipText(id).empty()) << id;
        EXPECT_GE(CommandImage(id), 0) << id;
        EXPECT_FALSE(ToolbarImage(CommandImage(id)).isNull()) << id;
    }
    // Every drawing command the menus offer is one the frame routes.
    for (unsigned id : ids) {
        if (id >= 12480 && id <= 14364 && id % 10 == 0 && id != 12470 && id != 14270 && id != 14280 &&
            id != 14310 && id != 14320 && id != 14340) {
            EXPECT_TRUE(IsDrawingCommandId(id)) << id;
        }
    }
}

// The cross-dimension settings sit in the menu beside the other dimension settings, not on
// their toolbar button alone.
TEST(MainMenu, CrossDimensionSettingsBesideTheDimensionSettings)
{
    std::function<const MENU_TEMPLATE*(const MENU_TEMPLATE&)> holding =
        [&](const MENU_TEMPLATE& menu) -> const MENU_TEMPLATE* {
        for (const MENU_TEMPLATE& item : menu.items) {
            if (item.id == 13280)
                return &menu;
            if (const MENU_TEMPLATE* found = holding(item))
                return found;
        }
        return nullptr;
    };
    const MENU_TEMPLATE tree = MainMenuTemplate();
    const MENU_TEMPLATE* settings = holding(tree);
    ASSERT_NE(settings, nullptr);
    std::vector<unsigned> ids;
    for (const MENU_TEMPLATE& item : settings->items)
        ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<unsigned>{13280, 13320, 12790, 13390, 12810}));
    EXPECT_EQ(MenuCommandString(13320), "Kesişim ölçülendirme ayarları.\nKesişim Ölçülendirme Ayarları");
}

// A letter that two items of one menu share only cycles between them and starts neither: every
// menu and sub-menu gives each of its items a letter of its own, but for two pairs that the
// menu's fixed texts leave no way around.
TEST(MainMenu, NoTwoItemsOfAMenuShareAMnemonic)
{
    const std::set<std::pair<std::string, std::string>> shared = {
        // Both texts are fixed with this letter.
        {"Kiri&ş/Temel Yönü Belirt", "Kiri&şe Dönüştür"},
        // Every other letter of "Bitmap" marks an item whose text is fixed (Bağ Kirişi, Merdiven,
        // Aks, Panel) or one that has no other letter left.
        {"K&iriş", "B&itmap"},
    };
    int clashes = 0;
    std::function<void(const MENU_TEMPLATE&, const std::string&)> check = [&](const MENU_TEMPLATE& menu,
                                                                            const std::string& path) {
        std::map<char32_t, std::string> taken;
        for (const MENU_TEMPLATE& item : menu.items) {
            if (const char32_t letter = CMnemonicTable::MnemonicOf(item.text)) {
                const auto [at, fresh] = taken.emplace(letter, item.text);
                if (!fresh && shared.count({at->second, item.text}))
                    ++clashes;
                else
                    EXPECT_TRUE(fresh) << path << ": \"" << at->second << "\" and \"" << item.text << "\"";
            }
            check(item, path + " > " + item.text);
        }
    };
    check(MainMenuTemplate(), "the menu bar");
    // The pairs let through are still there; once one is gone, its row goes too.
    EXPECT_EQ(clashes, int(shared.size()));
}

TEST_F(MainFrameTest, TheBarsAreThereWithPicturesAndTheObjectToolbarsHidden)
{
    for (int id : MainToolbarIds()) {
        CZelToolBar* bar = frame->Toolbar(id);
        ASSERT_NE(bar, nullptr) << id;
        EXPECT_FALSE(bar->isHidden()) << id;
        EXPECT_EQ(bar->windowTitle().toStdString(), ResText(id)) << id;
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator() && action->data().toUInt() != 0) {
                EXPECT_FALSE(action->icon().isNull()) << id << " " << action->data().toUInt();
            }
        }
    }
    ASSERT_EQ(ObjectToolbarIds().size(), 28u);
    for (int id : ObjectToolbarIds()) {
        ASSERT_NE(frame->Toolbar(id), nullptr) << id;
        EXPECT_TRUE(frame->Toolbar(id)->isHidden()) << id;
    }
    // The layer box sits in the drawing toolbar in place of its button.
    EXPECT_EQ(CZelToolbarComboBoxButton::ButtonsOfCommand(17031).size(), 1u);
    ASSERT_NE(frame->CoordBar(), nullptr);
    EXPECT_TRUE(frame->CoordBar()->isFloating());
    // A command shows its context toolbar; the frame hides it again.
    frame->ShowControlBar(15100, true);
    EXPECT_FALSE(frame->Toolbar(15100)->isHidden());
    frame->HideObjectToolbars();
    EXPECT_TRUE(frame->Toolbar(15100)->isHidden());
}

TEST_F(MainFrameTest, AMenuCommandReachesTheActiveDrawingWindow)
{
    // Without a project and a window the drawing entries are disabled.
    QAction* line = MenuAction(kProbeId);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isEnabled());
    EXPECT_FALSE(frame->OnDrawingCommand(kProbeId));

    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(frame->ActiveDrawWnd(), plan);
    line = MenuAction(kProbeId);
    ASSERT_TRUE(line->isEnabled());
    line->trigger();
    EXPECT_EQ(CProbeCommand::s_started, 1);
    EXPECT_EQ(plan->GetCurrentCommand()->GetName(), "LINE SINGLE");
    EXPECT_EQ(plan->GetCurrentCommand()->GetCommandId(), kProbeId);

    // An entry whose command is not built is shown disabled and does nothing.
    QAction* circle = MenuAction(kUnbuiltId);
    ASSERT_NE(circle, nullptr);
    EXPECT_FALSE(circle->isEnabled());
    frame->OnCommand(kUnbuiltId);
    EXPECT_EQ(plan->GetCurrentCommand()->GetName(), "LINE SINGLE");
    plan->CancelCommands();
}

TEST_F(MainFrameTest, ABarButtonWithoutACommandOfItsOwnGoesToTheRunningCommand)
{
    EXPECT_FALSE(frame->CommandUI(CCommand::ID_PRIMITIVE_SETTINGS).enabled);
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    frame->OnCommand(unsigned(kProbeId));
    ASSERT_EQ(CProbeCommand::s_started, 1);
    // The started command is told its own id once.
    EXPECT_EQ(CProbeCommand::s_barIds, std::vector<int32_t>{kProbeId});
    CCommand* running = plan->GetCurrentCommand();

    EXPECT_TRUE(frame->CommandUI(CCommand::ID_PRIMITIVE_SETTINGS).enabled);
    frame->OnCommand(CCommand::ID_PRIMITIVE_SETTINGS);
    EXPECT_EQ(plan->GetCurrentCommand(), running);
    EXPECT_EQ(CProbeCommand::s_barIds, (std::vector<int32_t>{kProbeId, CCommand::ID_PRIMITIVE_SETTINGS}));
    plan->CancelCommands();
}

TEST_F(MainFrameTest, TheFullWindowListBringsTheChosenWindowForward)
{
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    project->InsertStory(1, true)->OpenWindow(false);
    QApplication::processEvents();
    const auto& children = CMDIChildBase::OpenChildren();
    ASSERT_EQ(children.size(), 2u);
    ASSERT_EQ(frame->ActiveDrawWnd(), project->GetStory(1)->GetWindow());
    EXPECT_TRUE(frame->CommandUI(CMainStatusBar::ID_MORE_WINDOWS).enabled);

    struct Case {
        const char* name;
        int row;      // the row chosen, -1 none
        int button;
        CDrawWnd* expected;
    };
    const Case cases[] = {
        {"Cancel keeps the active window", 0, IDCANCEL, project->GetStory(1)->GetWindow()},
        {"OK with the first window", 0, IDOK, plan},
        {"OK with nothing chosen", -1, IDOK, plan},
    };
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> listed;
        driver.AnswerDialog([&](QDialog& d) {
            auto* list = static_cast<CWindowListDlg&>(d).Item<QListWidget>(CWindowListDlg::IDC_LIST);
            for (int i = 0; list && i < list->count(); ++i)
                listed.push_back(list->item(i)->text().toStdString());
            if (list)
                c.row < 0 ? list->clearSelection() : list->setCurrentRow(c.row);
            return CScriptedModalDriver::Press(c.button)(d);
        });
        frame->OnCommand(CMainStatusBar::ID_MORE_WINDOWS);
        QApplication::processEvents();
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0], children[0]->windowTitle().toStdString());
        EXPECT_EQ(frame->ActiveDrawWnd(), c.expected);
    }
}

TEST_F(MainFrameTest, WindowListEntriesShowNoTextOfAnotherCommand)
{
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    project->InsertStory(1, true)->OpenWindow(false);
    QApplication::processEvents();
    CDrawWnd* upper = project->GetStory(1)->GetWindow();
    ASSERT_EQ(CMDIChildBase::OpenChildren().size(), 2u);
    // Every id the list can give an entry (the last ones share numbers with undo texts).
    for (unsigned id = ID_WINDOW_ACTIVE_UNLISTED; id < ID_WINDOW_LIST_FIRST + unsigned(kMaxWindowListEntries); ++id) {
        EXPECT_EQ(CommandPromptText(id), "") << id;
        EXPECT_EQ(CommandTipText(id), "") << id;
    }
    const struct {
        unsigned id;
        CDrawWnd* window;
    } entries[] = {{ID_WINDOW_LIST_FIRST, plan}, {ID_WINDOW_LIST_FIRST + 1, upper}, {ID_WINDOW_LIST_FIRST, plan}};
    for (const auto& e : entries) {
        QAction* entry = MenuAction(e.id);
        ASSERT_NE(entry, nullptr) << e.id;
        // No tip of its own: the menu shows the entry's title, if anything.
        const QString tip = entry->toolTip();
        EXPECT_TRUE(tip.isEmpty() || tip == QString(entry->text()).remove('&')) << e.id << " " << tip.toStdString();
        frame->ShowMessage("Çizginin ikinci noktasını belirleyin.");
        entry->hover();
        EXPECT_EQ(frame->MessageText(), "") << "hovering entry " << e.id;
        frame->ShowMessage("Çizginin ikinci noktasını belirleyin.");
        entry->trigger();
        QApplication::processEvents();
        EXPECT_EQ(frame->MessageText(), "") << "after choosing entry " << e.id;
        EXPECT_EQ(frame->ActiveDrawWnd(), e.window) << e.id;
    }
}

TEST_F(MainFrameTest, TogglesTicksTitleAndCoordinateBarFollowTheActiveWindow)
{
    EXPECT_FALSE(frame->CommandUI(11320).enabled);   // no project
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    frame->UpdateTitle();
    EXPECT_EQ(frame->windowTitle().toStdString(), "Tessaro KPX 99 - proje");

    const int32_t ortho = plan->GetDrawTables().GetDrawingSettings().ortho;
    frame->OnCommand(11160);
    EXPECT_NE(plan->GetDrawTables().GetDrawingSettings().ortho, ortho);
    EXPECT_EQ(frame->CommandUI(11160).checked, plan->GetDrawTables().GetDrawingSettings().ortho != 0);
    EXPECT_EQ(frame->MessageText(),
              ortho ? "Ortho modu inaktif." : "Ortho modu aktif.");
    frame->OnCommand(11160);
    EXPECT_EQ(plan->GetDrawTables().GetDrawingSettings().ortho, ortho);

    // The layer box lists the window's layers.
    const auto combos = CZelToolbarComboBoxButton::ButtonsOfCommand(CMainFrame::ID_LAYER_COMBO);
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0]->GetCount(), plan->GetLayerTable().GetCount());
    EXPECT_GE(combos[0]->GetCurSel(), 0);

    // The coordinate bar edits the active window's own state.
    EXPECT_EQ(frame->CoordBar()->Input(), &plan->GetCoordinateInput());
    frame->OnCommand(11530);
    EXPECT_EQ(plan->GetCoordinateInput().localX, 1);
    frame->OnCommand(11530);
    EXPECT_EQ(plan->GetCoordinateInput().localX, 0);

    // Bars toggle and tick.
    EXPECT_TRUE(frame->CommandUI(15001).checked);
    frame->OnCommand(15001);
    EXPECT_FALSE(frame->CommandUI(15001).checked);
}

TEST_F(MainFrameTest, TheWindowDecidesInSketchModeAndTicksTheRunningCommand)
{
    constexpr unsigned kWallId = 14100, kSketchId = 14340;
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    if (CMDIChildBase::ActiveChild() != frame->FrameOf(*plan))
        GTEST_SKIP() << "the platform did not activate the plan's frame";
    ASSERT_TRUE(frame->CommandUI(kWallId).enabled);
    frame->OnCommand(kProbeId);
    EXPECT_TRUE(frame->CommandUI(kProbeId).checked) << "the running command's button looks pressed";
    EXPECT_FALSE(frame->CommandUI(kWallId).checked);
    plan->CancelCommands();
    EXPECT_FALSE(frame->CommandUI(kProbeId).checked);

    frame->OnCommand(kSketchId);
    ASSERT_TRUE(plan->IsSketchMode());
    EXPECT_TRUE(frame->CommandUI(kSketchId).checked);
    EXPECT_FALSE(frame->CommandUI(kWallId).enabled);
    frame->OnCommand(kWallId);
    EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand()) << "the wall started in sketch mode";
    EXPECT_TRUE(frame->CommandUI(kProbeId).enabled);
    // The window lists stay the frame's.
    EXPECT_TRUE(frame->CommandUI(4000).enabled);
    frame->OnCommand(kSketchId);
    EXPECT_FALSE(plan->IsSketchMode());
    EXPECT_TRUE(frame->CommandUI(kWallId).enabled);
}

TEST_F(MainFrameTest, TheLayerChosenInTheBoxIsTheRunningCommandsLayer)
{
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    CLayerTable& table = plan->GetLayerTable();
    ASSERT_GE(table.GetCount(), 2);
    auto owned = std::make_unique<CLineKindProbe>(plan);
    CCommand* line = owned.get();
    plan->StartCommand(std::move(owned));
    const std::string before = table.GetDefaultLayerName(false, OBJ_LINE);
    std::string other;
    for (int i = 0; i < table.GetCount() && other.empty(); ++i)
        if (table.GetLayer(i)->GetName() != before)
            other = table.GetLayer(i)->GetName();
    // The box hands its choice over as the toolbar kit does.
    frame->PassCommand(CMainFrame::ID_LAYER_COMBO, other);
    EXPECT_EQ(plan->GetCommand(), line);
    EXPECT_EQ(plan->GetLayerTable().GetDefaultLayerName(false, OBJ_LINE), other);
    plan->CancelCommands();
}

TEST_F(MainFrameTest, TheClipboardOffersPasteAndTheBmpEntryWaitsForAPicture)
{
    EXPECT_FALSE(frame->ClipboardHasObjects());
    EXPECT_FALSE(frame->UiState().clipboardHasObjects);
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    auto copied = std::make_unique<CLine>(plan);
    ObjectClipboard().Add(std::move(copied), "0");
    EXPECT_TRUE(frame->ClipboardHasObjects());
    EXPECT_TRUE(frame->UiState().clipboardHasObjects);
    ObjectClipboard().Clear();
    EXPECT_FALSE(frame->UiState().clipboardHasObjects);

    QAction* saveBmp = MenuAction(CPictureWnd::ID_SAVE_BMP);
    ASSERT_NE(saveBmp, nullptr) << "the entry is in the menu";
    EXPECT_FALSE(saveBmp->isEnabled()) << "a drawing window is in front";
}

TEST_F(MainFrameTest, UserToolbarsTakeTheLowestFreeIdAndTheEleventhIsRefused)
{
    CToolbarSet* set = frame->ToolbarSet();
    std::vector<CZelToolBar*> bars;
    for (int i = 0; i < 10; ++i) {
        bars.push_back(set->CreateUserToolbar("Benim " + std::to_string(i)));
        ASSERT_NE(bars.back(), nullptr);
        EXPECT_EQ(bars.back()->GetID(), CMainFrame::ID_USER_TOOLBAR_FIRST + i);
    }
    EXPECT_EQ(set->CreateUserToolbar("fazla"), nullptr);
    ASSERT_TRUE(set->DeleteUserToolbar(bars.front()));
    CZelToolBar* again = set->CreateUserToolbar("yeniden");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetID(), CMainFrame::ID_USER_TOOLBAR_FIRST);
    // The toolbars menu entries 4501.. follow the list's order.
    EXPECT_TRUE(frame->CommandUI(4501).enabled);
}

// On an X server: the frame shows its menus, toolbars with pictures, the coordinate bar and
// the status bar, and a menu command reaches the drawing window shown in it.
TEST_F(MainFrameTest, OnScreenFrameShowsItsBarsAndRoutesAMenuCommand)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    frame->resize(1200, 900);
    frame->show();
    CDrawWnd* plan = OpenProject();
    ASSERT_NE(plan, nullptr);
    frame->CoordBar()->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(frame->MenuBarOfFrame()->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_TRUE(frame->CoordBar()->isVisible());
    for (int id : MainToolbarIds())
        EXPECT_TRUE(frame->Toolbar(id)->isVisible()) << id;
    // The general toolbar's first button paints a picture, not an empty square.
    const QImage shot = frame->Toolbar(15001)->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < std::min(shot.width(), 60); ++x)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 4u);
    QAction* line = MenuAction(kProbeId);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isEnabled());
    line->trigger();
    EXPECT_EQ(plan->GetCurrentCommand()->GetCommandId(), kProbeId);
    plan->CancelCommands();
}

// On an X server: the import reached through its menu entry builds the stories of the export
// files in the program folder and shows their plans with the grid, columns and beams.
TEST_F(MainFrameTest, OnScreenImportFromTheMenuShowsThePlans)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    const std::string previousFolder = GetProgramFolder();
    SetProgramFolder(dir.Path());
    auto write = [&](const char* name, const std::string& text) {
        FILE* f = std::fopen(dir.File(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    write("_kot.txt", "3\r\n6\r\n");
    write("_aks.txt", "A,,0,2,0,0\r\nB,,0,2,0,5\r\n1,,0,1,0,0,0\r\n2,,0,1,0,0,5\r\n");
    std::string columns, beams;
    for (const char* story : {"1", "2"}) {
        for (const char* at : {"1,A", "1,B", "2,A", "2,B"})
            columns += std::string("S") + at[0] + at[2] + ",40,40,," + story + ",,,,0,300,," + at + ",20,20\r\n";
        for (const char* beam : {"K1,1,0,25,50,S1A,S1B", "K2,2,0,25,50,S2A,S2B", "K3,A,0,25,50,S1A,S2A",
                                 "K4,B,0,25,50,S1B,S2B"})
            beams += std::string(beam) + ",300,,300" + std::string(55, ',') + story + "\r\n";
    }
    write("_kolon.txt", columns);
    write("_kiris.txt", beams);
    frame->resize(1200, 900);
    frame->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QAction* import = MenuAction(11680);
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(import->isEnabled());
    import->trigger();   // the no-undo question is answered Yes
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    CProject* imported = CurrentProject();
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->GetStoryCount(), 2);
    for (int s = 0; s < 2; ++s) {
        CDrawWnd* plan = imported->GetStory(s)->GetWindow();
        EXPECT_TRUE(plan->FrameExists()) << s;
        EXPECT_EQ(plan->GetObjectsOfType(OBJ_AXIS).size(), 4u) << s;
        EXPECT_EQ(plan->GetObjectsOfType(OBJ_COLUMN).size(), 4u) << s;
        EXPECT_EQ(plan->GetObjectsOfType(OBJ_BEAM).size(), 4u) << s;
    }
    // The plan on screen holds more than its background: lines, hatches and labels.
    QMdiSubWindow* shown = frame->MdiArea()->activeSubWindow();
    ASSERT_NE(shown, nullptr);
    const QImage shot = shown->widget()->grab().toImage();
    std::map<QRgb, int> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            ++colours[shot.pixel(x, y)];
    EXPECT_GT(colours.size(), 3u);
    SetProgramFolder(previousFolder);
}

// On an X server: with the plan maximised, every menu of the bar is shown, first to last, and
// none lies under the plan's icon or its minimise, restore and close buttons at the bar's ends.
TEST_F(MainFrameTest, OnScreenMaximisedPlanLeavesEveryMenuInSight)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    frame->resize(1200, 900);
    frame->show();
    ASSERT_NE(OpenProject(), nullptr);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    CZelMenuBar* bar = frame->MenuBarOfFrame();
    std::vector<QRect> corners;
    for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            corners.push_back(w->geometry());
    for (const char* name : {"&Proje", "&Bildirim", "Pen&cere", "&Yardım"}) {
        QAction* menu = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == QString::fromUtf8(name))
                menu = a;
        ASSERT_NE(menu, nullptr) << name;
        const QRect place = bar->actionGeometry(menu);
        EXPECT_FALSE(place.isEmpty()) << name;
        for (const QRect& corner : corners)
            EXPECT_FALSE(place.intersects(corner)) << name;
    }
}
