// The shell as a user meets it, on an X server with a window manager (ctest starts openbox
// first): the system's own mouse and keys (xdotool) find the coordinate bar, type a coordinate
// and cancel with Esc, pick a layer in the box and draw on it, close a window in the middle of
// a line, drag a scroll thumb and close a menu over the frame after the door/window sheet's 3D
// preview. What is checked is what the user sees: the widget that holds
// the keyboard, the picture, the objects the plan holds.

#include "app/CoordBar.h"
#include "app/MainFrame.h"
#include "app/MainStatusBar.h"
#include "app/PictureWnd.h"
#include "app/QtModalDriver.h"
#include "app/toolbars/ZelToolBar.h"
#include "architecture/dialogs/GLPreviewButton.h"
#include "drafting/LineCommand.h"
#include "architecture/WallCommand.h"
#include "editing/CopyCommand.h"
#include "editing/MoveCommand.h"
#include "model/Command.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/Profile.h"
#include "platform/ScriptedModalDriver.h"
#include "render/LightSource.h"
#include "render/dialogs/RenderSettingsSheet.h"
#include "support/FrameTestSupport.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/ViewTestSupport.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionTitleBar>
#include <QScreen>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr unsigned kSketchModeId = 14340;

// Runs the event loop until the condition holds (at most the time); whether it held.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A window as the X server has it: its place on the screen, its size, and its parent (the
// frame a window manager made for it, or the root window). Read from the server because Qt keeps
// the frame margins it first computed for a window, which can be from a moment when the
// manager's frame was not yet sized.
struct SERVER_WINDOW {
    bool read = false;
    bool viewable = false;
    bool parentIsRoot = false;
    std::string parent;
    QRect rect;
};

SERVER_WINDOW ReadServerWindow(const std::string& id)
{
    SERVER_WINDOW result;
    const std::string command = "xwininfo -children -stats -id " + id + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        const std::string text(line);
        const size_t parent = text.find("Parent window id: ");
        if (parent != std::string::npos) {
            result.parentIsRoot = text.find("(the root window)") != std::string::npos;
            result.parent = text.substr(parent + 18, text.find(' ', parent + 18) - parent - 18);
        }
        result.viewable = result.viewable || text.find("Map State: IsViewable") != std::string::npos;
        std::sscanf(line, " Absolute upper-left X: %d", &x);
        std::sscanf(line, " Absolute upper-left Y: %d", &y);
        std::sscanf(line, " Width: %d", &width);
        result.read = std::sscanf(line, " Height: %d", &height) == 1 || result.read;
    }
    pclose(pipe);
    result.rect = QRect(x, y, width, height);
    return result;
}

// Whether the window manager shows the window without decoration: the window is on screen and
// stands alone or fills its frame exactly.
bool ShownUndecorated(WId window, QRect* frameOut)
{
    const SERVER_WINDOW bar = ReadServerWindow(std::to_string(window));
    if (!bar.read || !bar.viewable)
        return false;
    QRect frame = bar.rect;
    if (!bar.parentIsRoot) {
        const SERVER_WINDOW parent = ReadServerWindow(bar.parent);
        if (!parent.read)
            return false;
        frame = parent.rect;
    }
    *frameOut = frame;
    return frame == bar.rect;
}

void Xdo(const std::string& arguments)
{
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    ProcessEventsFor(150);
}

// The system's pointer onto the widget's point, then the button.
void ClickWidget(QWidget* widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    // Off the point first: a synchronous move onto where the pointer already is never ends.
    Xdo("mousemove " + std::to_string(global.x() + 5) + " " + std::to_string(global.y() + 5));
    Xdo("mousemove --sync " + std::to_string(global.x()) + " " + std::to_string(global.y()));
    Xdo("click 1");
}

class ShellUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (ctest runs it under xvfb with a window manager)";
        if (std::system("xdotool version > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs xdotool";
        SetProfileFilePath(dir.File("profile.ini"));
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
        // As the program starts: maximised, the bars made before the frame is shown.
        frame->showMaximized();
        project = std::make_unique<CProject>("proje");
        SetCurrentProject(project.get());
        project->GetStory(0)->OpenWindow(true);
        plan = project->GetStory(0)->GetWindow();
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(frame->FrameOf(*plan), nullptr);
        view = frame->FrameOf(*plan)->View();
        ASSERT_TRUE(WaitFor([&] { return frame->isActiveWindow() && plan->IsPainted(); }, 5000));
        ProcessEventsFor(300);
    }
    void TearDown() override
    {
        frame.reset();
        if (project) {
            SetCurrentProject(nullptr);
            project.reset();
        }
        SetProfileFilePath({});
    }
    void ClickWorld(double x, double y)
    {
        double px = 0.0, py = 0.0;
        plan->WorldToClient(x, y, &px, &py);
        ClickWidget(view, QPoint(int(px), int(py)));
    }
    void StartFromMenu(unsigned id)
    {
        QAction* action = FrameMenuAction(*frame, id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        ProcessEventsFor(100);
    }
    bool Idle() const { return plan->GetCommand() == plan->GetIdleCommand(); }
    QWidget* Focus() const { return QApplication::focusWidget(); }

    CTempDir dir;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CProject> project;
    CDrawWnd* plan = nullptr;
    CDrawWndView* view = nullptr;
};

} // namespace

TEST_F(ShellUnderWindowManager, TheCoordinateBarLiesInFrontAfterStartAndTakesAClick)
{
    CCoordBar* bar = frame->CoordBar();
    ASSERT_TRUE(bar->isVisible());
    // A bar behind the maximised frame would let the frame take this click.
    CCoordEdit* x = bar->Field(COORDINATE_INPUT::X);
    ClickWidget(x, x->rect().center());
    EXPECT_TRUE(WaitFor([&] { return Focus() == x; })) << (Focus() ? Focus()->metaObject()->className() : "none");
}

TEST_F(ShellUnderWindowManager, ATypedCoordinateThenEnterGivesTheKeysBackAndEscCancels)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    const std::string prompt = frame->MessageText();
    EXPECT_FALSE(prompt.empty());
    ClickWorld(2.0, 2.0);
    // The mouse rests: the object under it is described in the first pane, the prompt stays.
    ProcessEventsFor(600);
    EXPECT_EQ(frame->MainStatusBar()->PaneText(0), "BOŞ");
    EXPECT_FALSE(frame->MessageText().empty());
    EXPECT_NE(frame->MessageText(), "BOŞ");

    CCoordBar* bar = frame->CoordBar();
    Xdo("key x");
    ASSERT_TRUE(WaitFor([&] { return Focus() == bar->Field(COORDINATE_INPUT::X); }))
        << "the X box did not get the keyboard";
    // Shift held while the box has the keyboard still gives temporary ortho in the plan.
    Xdo("keydown shift");
    EXPECT_TRUE(WaitFor([&] { return plan->GetCoordinateInput().temporaryOrtho != 0; }));
    Xdo("keyup shift");
    EXPECT_TRUE(WaitFor([&] { return plan->GetCoordinateInput().temporaryOrtho == 0; }));
    Xdo("type 5");
    Xdo("key Return");
    EXPECT_TRUE(WaitFor([&] { return Focus() == view; })) << "the keyboard stayed in the bar";
    EXPECT_EQ(plan->GetCoordinateInput().locks[COORDINATE_INPUT::X], 1);
    EXPECT_DOUBLE_EQ(plan->GetCoordinateInput().values[COORDINATE_INPUT::X], 5.0);
    ASSERT_FALSE(Idle());
    Xdo("key Escape");
    EXPECT_TRUE(WaitFor([&] { return Idle(); })) << "Esc did not cancel the line";
    EXPECT_TRUE(plan->GetObjectsOfType(OBJ_LINE).empty());
}

TEST_F(ShellUnderWindowManager, AClickIntoThePlanWhileABoxHasTheKeyboardOnlyTakesItBack)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    ClickWorld(2.0, 2.0);
    Xdo("key l");
    ASSERT_TRUE(WaitFor([&] { return Focus() == frame->CoordBar()->Field(COORDINATE_INPUT::LENGTH); }));
    ClickWorld(6.0, 2.0);
    EXPECT_TRUE(WaitFor([&] { return Focus() == view; }));
    EXPECT_TRUE(plan->GetObjectsOfType(OBJ_LINE).empty()) << "the click placed the second point";
    ClickWorld(6.0, 2.0);
    EXPECT_EQ(plan->GetObjectsOfType(OBJ_LINE).size(), 1u);
}

TEST_F(ShellUnderWindowManager, TheLayerPickedInTheBoxIsTheLayerOfTheNextLine)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    QComboBox* box = nullptr;
    for (QComboBox* combo : frame->Toolbar(CMainFrame::ID_TOOLBAR_DRAWING)->findChildren<QComboBox*>())
        if (combo->isVisible())
            box = combo;
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitFor([&] { return box->isEnabled(); }));
    ASSERT_GE(box->count(), 2);
    const int next = box->currentIndex() + 1 < box->count() ? box->currentIndex() + 1 : 0;
    const std::string chosen = box->itemText(next).toStdString();
    ClickWidget(box, box->rect().center());
    ASSERT_TRUE(WaitFor([&] { return box->view()->isVisible(); })) << "the list did not open";
    Xdo(next > box->currentIndex() ? "key Down" : "key Home");
    Xdo("key Return");
    ASSERT_EQ(box->currentText().toStdString(), chosen);
    // The keyboard is the plan's again: a typed coordinate goes to the coordinate bar.
    EXPECT_TRUE(WaitFor([&] { return Focus() == view; })) << "the layer box kept the keyboard";
    ClickWorld(2.0, 2.0);
    ClickWorld(7.0, 3.0);
    const auto& lines = plan->GetObjectsOfType(OBJ_LINE);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(lines.front()->GetLayer(), nullptr);
    EXPECT_EQ(lines.front()->GetLayer()->GetName(), chosen);
}

TEST_F(ShellUnderWindowManager, SketchModeLeavesOnlyItsCommandsAndTheRunningOneShowsPressed)
{
    StartFromMenu(CWallCommand::ID_MULTI);
    EXPECT_EQ(plan->GetCommand()->GetCommandId(), CWallCommand::ID_MULTI);
    Xdo("key Escape");
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    StartFromMenu(kSketchModeId);
    ASSERT_TRUE(plan->IsSketchMode());
    QAction* wall = FrameMenuAction(*frame, CWallCommand::ID_MULTI);
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->isEnabled());
    frame->OnCommand(CWallCommand::ID_MULTI);
    EXPECT_TRUE(Idle()) << "the wall started in sketch mode";
    StartFromMenu(CLineCommand::ID_SINGLE);
    EXPECT_EQ(plan->GetCommand()->GetCommandId(), CLineCommand::ID_SINGLE);
    // The line's button on the drawing toolbars shows pressed while the line runs.
    QAction* button = nullptr;
    for (int id : {CMainFrame::ID_TOOLBAR_GENERAL, CMainFrame::ID_TOOLBAR_DRAWING, CMainFrame::ID_TOOLBAR_SUPPORT})
        for (QAction* action : frame->Toolbar(id)->actions())
            if (action->data().toUInt() == unsigned(CLineCommand::ID_SINGLE))
                button = action;
    ASSERT_NE(button, nullptr) << "the line command's button is on none of the three bars";
    EXPECT_TRUE(WaitFor([&] { return button->isChecked(); }));
    EXPECT_TRUE(frame->CommandUI(CLineCommand::ID_SINGLE).checked);
    Xdo("key Escape");
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_FALSE(frame->CommandUI(CLineCommand::ID_SINGLE).checked);
}

TEST_F(ShellUnderWindowManager, AWindowClosedDuringALineTakesTheLineAndItsToolbarAlong)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    ClickWorld(2.0, 2.0);
    CZelToolBar* lineBar = frame->Toolbar(CLineCommand::TOOLBAR_LINE);
    ASSERT_NE(lineBar, nullptr);
    EXPECT_TRUE(WaitFor([&] { return lineBar->isVisible(); }));
    // Pencere > Hepsini Kapat.
    StartFromMenu(12470);
    ASSERT_TRUE(WaitFor([&] { return frame->FrameOf(*plan) == nullptr; })) << "the window did not close";
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(lineBar->isVisible());
    project->GetStory(0)->OpenWindow(true);
    ProcessEventsFor(300);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(lineBar->isVisible());
}

TEST_F(ShellUnderWindowManager, TheLineBarFloatsUndecoratedAndLeavesTheKeyboardToThePlan)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    CZelToolBar* lineBar = frame->Toolbar(CLineCommand::TOOLBAR_LINE);
    ASSERT_NE(lineBar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return lineBar->isVisible(); }));
    ProcessEventsFor(300);
    // A bar the window manager decorates gets a title bar and the activation; the plan's click
    // then only takes the keyboard back and gives no point. An undecorated bar fills its frame
    // exactly once the manager has sized the frame (a decorated one never does); on a loaded
    // machine the mapping has taken more than three seconds.
    QRect barFrame;
    EXPECT_TRUE(WaitFor([&] { return ShownUndecorated(lineBar->winId(), &barFrame); }, 10000))
        << "the window manager framed the bar: frame " << barFrame.width() << "x" << barFrame.height()
        << ", bar " << lineBar->geometry().width() << "x" << lineBar->geometry().height();
    EXPECT_TRUE(frame->isActiveWindow());
    ClickWorld(2.0, 2.0);
    ClickWorld(6.0, 3.0);
    EXPECT_TRUE(WaitFor([&] { return plan->GetObjectsOfType(OBJ_LINE).size() == 1u; }))
        << "two clicks made no line";
}

// A dialog opened while a command's bar floats lies above the bar: a click where both are
// goes to the dialog (a bar kept above every window covered the stair editor's fields).
TEST_F(ShellUnderWindowManager, ADialogOpenedOverTheFloatingBarTakesTheClick)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    CZelToolBar* lineBar = frame->Toolbar(CLineCommand::TOOLBAR_LINE);
    ASSERT_NE(lineBar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return lineBar->isVisible(); }));
    ProcessEventsFor(300);
    const QPoint barCentre = lineBar->geometry().center();

    QDialog dialog(frame.get());
    auto* button = new QPushButton("Tamam", &dialog);
    button->setGeometry(0, 0, 400, 300);
    dialog.setFixedSize(400, 300);
    bool dialogClicked = false;
    QObject::connect(button, &QPushButton::clicked, [&] {
        dialogClicked = true;
        dialog.accept();
    });
    QTimer::singleShot(0, [&] {
        dialog.move(barCentre - QPoint(200, 150));
        ASSERT_TRUE(WaitFor([&] { return dialog.isActiveWindow(); }));
        ProcessEventsFor(300);
        Xdo("mousemove --sync " + std::to_string(barCentre.x()) + " " + std::to_string(barCentre.y() + 40));
        Xdo("mousemove --sync " + std::to_string(barCentre.x()) + " " + std::to_string(barCentre.y()));
        Xdo("click 1");
        QTimer::singleShot(1500, &dialog, &QDialog::reject);
    });
    dialog.exec();
    EXPECT_TRUE(dialogClicked) << "the floating bar lay above the dialog";
}

TEST_F(ShellUnderWindowManager, ADraggedScrollThumbMovesThePlanBeforeItIsLetGo)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    ClickWorld(2.0, 2.0);
    ClickWorld(7.0, 3.0);
    ASSERT_EQ(plan->GetObjectsOfType(OBJ_LINE).size(), 1u);
    ProcessEventsFor(300);
    const QImage before = view->grab().toImage();
    const int position = plan->GetScrollPosition(true);
    QScrollBar* bar = frame->FrameOf(*plan)->ScrollBar(true);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QPoint grip = bar->mapToGlobal(thumb.center());
    Xdo("mousemove " + std::to_string(grip.x() + 5) + " " + std::to_string(grip.y() + 5));
    Xdo("mousemove --sync " + std::to_string(grip.x()) + " " + std::to_string(grip.y()));
    Xdo("mousedown 1");
    Xdo("mousemove --sync " + std::to_string(grip.x()) + " " + std::to_string(grip.y() + 60));
    ProcessEventsFor(300);
    // Still held: the plan has moved already.
    const int dragged = plan->GetScrollPosition(true);
    const QImage during = view->grab().toImage();
    Xdo("mouseup 1");
    EXPECT_GT(dragged, position);
    EXPECT_NE(during, before) << "the picture stood still while the thumb was dragged";
    ProcessEventsFor(300);
    EXPECT_EQ(plan->GetScrollPosition(true), dragged);
}

// Once a 3D preview has been on screen, a menu closed over the frame must leave the frame's
// own picture behind it, not the menu: what the X server shows there is compared with a fresh
// paint of the frame.
TEST_F(ShellUnderWindowManager, AMenuClosedOverTheFrameAfterA3DPreviewLeavesNoGhost)
{
    // The door/window settings as the user opens them, run by Qt: a type picked, its 3D
    // preview drawn, then Cancel.
    CQtModalDriver qtDriver;
    CModalDriverScope modal(qtDriver);
    const std::string previousFolder = GetProgramFolder();
    SetProgramFolder(SourceDir() + "/data");
    bool previewShown = false;
    QTimer::singleShot(500, [&] {
        QWidget* sheet = QApplication::activeModalWidget();
        ASSERT_NE(sheet, nullptr);
        auto* tree = sheet->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        // The folders fill when they open.
        QTreeWidgetItem* type = nullptr;
        for (int depth = 0; depth < 3 && !type; ++depth) {
            std::vector<QTreeWidgetItem*> folders;
            for (QTreeWidgetItemIterator it(tree); *it && !type; ++it) {
                if ((*it)->text(0).endsWith(".DIO", Qt::CaseInsensitive))
                    type = *it;
                else
                    folders.push_back(*it);
            }
            for (QTreeWidgetItem* folder : folders)
                tree->expandItem(folder);
        }
        ASSERT_NE(type, nullptr);
        tree->setCurrentItem(type);
        auto* preview = sheet->findChild<CGLPreviewButton*>();
        ASSERT_NE(preview, nullptr);
        previewShown = WaitFor([&] { return preview->isValid(); }, 5000);
        ProcessEventsFor(300);
        static_cast<QDialog*>(sheet)->reject();
    });
    StartFromMenu(12800);
    SetProgramFolder(previousFolder);
    ASSERT_TRUE(previewShown);
    ProcessEventsFor(300);
    // The top bars: the menu bar and the tool bar under it, where nothing else lies.
    const QRect bars(frame->mapToGlobal(QPoint(0, 0)), QSize(500, 60));
    QMenu menu;
    for (int i = 0; i < 12; ++i)
        menu.addAction(QString("Satır %1").arg(i));
    menu.popup(bars.topLeft() + QPoint(20, 5));
    ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }));
    ProcessEventsFor(300);
    menu.hide();
    ProcessEventsFor(500);
    const QImage onScreen = QGuiApplication::primaryScreen()
                                ->grabWindow(0, bars.x(), bars.y(), bars.width(), bars.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage painted = frame->grab(QRect(frame->mapFromGlobal(bars.topLeft()), bars.size()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(onScreen.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differing += onScreen.pixel(x, y) != painted.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "of " << painted.width() * painted.height() << " pixels";
}

namespace {

// Ends the test program when a step of the main thread has not come back in time: a loop that
// never ends would otherwise hold the test until ctest kills it, without saying where.
class CWatchdog {
public:
    CWatchdog(int seconds, std::string what) : m_what(std::move(what))
    {
        m_thread = std::thread([this, seconds] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                std::fprintf(stderr, "HUNG: %s did not end within %d s\n", m_what.c_str(), seconds);
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~CWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// The close button of an MDI window's own title bar, in the window's coordinates.
QPoint TitleBarCloseButton(QMdiSubWindow* window)
{
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window->windowFlags();
    option.titleBarState = int(window->windowState());
    option.state |= QStyle::State_Active;
    option.text = window->windowTitle();
    const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    option.rect = QRect(0, 0, window->width(), height);
    return window->style()
        ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, window)
        .center();
}

// A camera for the 3D views to look through, in the plan.
void AddCamera(CDrawWnd* plan)
{
    auto camera = std::make_unique<CLightSource>(plan, CLightSource::KIND_CAMERA);
    camera->SetVertex(0, 1.0, -6.0, 1.6);
    camera->SetNumber(1);
    camera->SetPlanAngle(90.0);
    plan->GetObjects().Add(camera.release());
}

// The render settings sheet, left with "&Render" when it comes.
void AnswerRenderSheet(CScriptedModalDriver& driver)
{
    driver.AnswerDialog([](QDialog& sheet) {
        CScriptedModalDriver::SetItem(sheet, CRenderSettingsSheet::ID_RENDER, "");
        return sheet.result();
    });
}

} // namespace

// An OpenGL view and a perspective view are opened from the menu, one is closed with its own
// close button, then Proje > Projeyi Kapat and Proje > Yeni: each ends in bounded time and
// leaves the frame with the new project's plan only.
TEST_F(ShellUnderWindowManager, ClosingTheProjectAfter3DViewsEndsAndANewProjectOpens)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    // The views look through a camera, and a wall gives them something to draw.
    AddCamera(plan);
    StartFromMenu(CWallCommand::ID_MULTI);
    ClickWorld(0.0, 0.0);
    ClickWorld(4.0, 0.0);
    Xdo("key Escape");
    Xdo("key Escape");
    QMdiArea* area = frame->MdiArea();
    const auto pictures = [&] {
        int count = 0;
        for (QMdiSubWindow* window : area->subWindowList())
            count += qobject_cast<CPictureWnd*>(window) && window->isVisible() ? 1 : 0;
        return count;
    };
    {
        CWatchdog watchdog(60, "opening the two 3D views");
        for (unsigned id : {11670u, 11400u}) {
            AnswerRenderSheet(driver);
            StartFromMenu(id);
        }
        ASSERT_TRUE(WaitFor([&] { return pictures() == 2; }, 10000))
            << pictures() << " views shown";
    }
    ProcessEventsFor(300);
    // The OpenGL view goes by the button of its own title bar.
    QMdiSubWindow* openGL = nullptr;
    for (QMdiSubWindow* window : area->subWindowList())
        if (auto* picture = qobject_cast<CPictureWnd*>(window); picture && picture->GetMode() == CPictureWnd::MODE_OPENGL)
            openGL = picture;
    ASSERT_NE(openGL, nullptr);
    area->setActiveSubWindow(openGL);
    ProcessEventsFor(300);
    // A maximised window has its buttons at the right end of the menu bar, the close button
    // last; a window in its own frame has them in its title bar.
    QWidget* corner = frame->menuBar()->cornerWidget(Qt::TopRightCorner);
    if (openGL->isMaximized() && corner && corner->isVisible())
        ClickWidget(corner, QPoint(corner->width() - 8, corner->height() / 2));
    else
        ClickWidget(openGL, TitleBarCloseButton(openGL));
    ASSERT_TRUE(WaitFor([&] { return pictures() == 1; })) << "the close button did not close the view";

    {
        CWatchdog watchdog(30, "Proje > Projeyi Kapat");
        // The render settings count as a change of the project: it is not saved.
        if (project->IsModified())
            driver.AnswerBox(IDNO);
        StartFromMenu(11310);
        EXPECT_EQ(CurrentProject(), nullptr);
        EXPECT_TRUE(WaitFor([&] { return area->subWindowList().isEmpty(); }))
            << area->subWindowList().size() << " windows stayed in the frame";
    }
    {
        CWatchdog watchdog(30, "Proje > Yeni");
        StartFromMenu(11290);
        ASSERT_NE(CurrentProject(), nullptr);
        CDrawWnd* fresh = CurrentProject()->GetStory(0)->GetWindow();
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(WaitFor([&] { return fresh->IsPainted(); }, 5000));
        EXPECT_EQ(area->subWindowList().size(), 1);
        EXPECT_TRUE(frame->windowTitle().contains(QString::fromStdString(CurrentProject()->GetName())))
            << frame->windowTitle().toStdString();
    }
}

// After a command ends, by its last input or by Esc, its question leaves the prompt line: what
// the line shows then is never a question asked before.
TEST_F(ShellUnderWindowManager, ThePromptLineIsEmptyAfterEachCommandEnds)
{
    // A line to work on, selected by a click.
    StartFromMenu(CLineCommand::ID_SINGLE);
    ClickWorld(2.0, 2.0);
    ClickWorld(6.0, 2.0);
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_EQ(frame->MessageText(), "") << "after LINE";
    struct STEP {
        unsigned command;
        double lineY;   // where the line to select lies (it moves with MOVE)
        std::vector<std::pair<double, double>> clicks;
        int escapes;
    } steps[] = {
        {CLineCommand::ID_SINGLE, 2.0, {{1.0, 5.0}}, 2},
        {CLineCommand::ID_SINGLE, 2.0, {}, 1},
        {CMoveCommand::ID_MOVE, 2.0, {{2.0, 2.0}, {2.0, 3.0}}, 0},
        {CCopyCommand::ID_COPY, 3.0, {{2.0, 3.0}, {2.0, 4.0}}, 0},
        {CMoveCommand::ID_MOVE, 3.0, {{2.0, 3.0}}, 2},
    };
    for (const STEP& step : steps) {
        // The line selected first, as the commands that work on a selection take it.
        ClickWorld(4.0, step.lineY);
        StartFromMenu(step.command);
        for (const auto& [x, y] : step.clicks)
            ClickWorld(x, y);
        for (int i = 0; i < step.escapes; ++i)
            Xdo("key Escape");
        EXPECT_TRUE(WaitFor([&] { return Idle(); })) << step.command;
        ProcessEventsFor(200);
        EXPECT_EQ(frame->MessageText(), "") << "after command " << step.command;
        Xdo("key Escape");
    }
}

// Press, drag and release draws a selection rectangle and selects on release; a click and a
// second click still do the same.
TEST_F(ShellUnderWindowManager, ADraggedRectangleSelectsWhenTheButtonIsLetGo)
{
    StartFromMenu(CLineCommand::ID_SINGLE);
    ClickWorld(2.0, 2.0);
    ClickWorld(6.0, 2.0);
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    const auto pixel = [&](double x, double y) {
        double px = 0.0, py = 0.0;
        plan->WorldToClient(x, y, &px, &py);
        return view->mapToGlobal(QPoint(int(px), int(py)));
    };
    const auto move = [&](QPoint at) {
        Xdo("mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()));
    };
    move(pixel(1.0, 1.0) + QPoint(5, 5));
    move(pixel(1.0, 1.0));
    Xdo("mousedown 1");
    move(pixel(4.0, 2.5));
    move(pixel(8.0, 3.0));
    Xdo("mouseup 1");
    EXPECT_TRUE(WaitFor([&] { return plan->CountSelected() == 1; })) << "nothing selected on release";
    EXPECT_EQ(plan->GetCommand()->GetWindowSelectionState(), 0) << "the rectangle still follows the mouse";
    // Two clicks: the rectangle from the first to the second, here around nothing but the
    // selected line's left end, which leaves the selection as it was.
    Xdo("key Escape");
    ClickWorld(1.0, 1.0);
    EXPECT_EQ(plan->GetCommand()->GetWindowSelectionState(), 1);
    ClickWorld(8.0, 3.0);
    EXPECT_EQ(plan->GetCommand()->GetWindowSelectionState(), 0);
}

// An OpenGL view makes the frame's native window anew; the coordinate box must still lie above
// the frame when the user is back in the plan: a click on its field reaches the field.
TEST_F(ShellUnderWindowManager, TheCoordinateBoxStaysInFrontAfterAnOpenGLView)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    AddCamera(plan);
    AnswerRenderSheet(driver);
    const WId before = frame->winId();
    StartFromMenu(11670);
    CPictureWnd* openGL = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QMdiSubWindow* window : frame->MdiArea()->subWindowList())
            if (auto* picture = qobject_cast<CPictureWnd*>(window); picture && picture->isVisible())
                openGL = picture;
        return openGL != nullptr;
    }, 10000));
    ProcessEventsFor(500);
    // Back to the plan: the user clicks into it.
    frame->MdiArea()->setActiveSubWindow(frame->FrameOf(*plan));
    ProcessEventsFor(300);
    ClickWorld(3.0, 3.0);
    ProcessEventsFor(300);
    CCoordBar* bar = frame->CoordBar();
    ASSERT_TRUE(bar->isVisible());
    CCoordEdit* x = bar->Field(COORDINATE_INPUT::X);
    EXPECT_NE(frame->winId(), before) << "the OpenGL view no longer makes the frame anew: the test shows nothing";
    ClickWidget(x, x->rect().center());
    EXPECT_TRUE(WaitFor([&] { return Focus() == x; })) << "the coordinate box lies under the frame";
    // A click into the plan raises the frame; the box stays above it.
    ClickWorld(3.0, 3.0);
    ProcessEventsFor(300);
    ClickWidget(x, x->rect().center());
    EXPECT_TRUE(WaitFor([&] { return Focus() == x; })) << "the frame covered the box once clicked";
}
