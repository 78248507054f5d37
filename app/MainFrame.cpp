#include "app/MainFrame.h"

#include "app/CommandPictograms.h"
#include "app/CoordBar.h"
#include "app/DesignerApp.h"
#include "app/LayerDialog.h"
#include "app/MainStatusBar.h"
#include "app/PictureWnd.h"
#include "app/WindowListDlg.h"
#include "app/ProgressDlg.h"
#include "app/RecentFiles.h"
#include "app/MainMenu.h"
#include "widgets/ZelFileDlg.h"
#include "app/toolbars/ShortcutManager.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ToolbarSet.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolBar.h"
#include "app/toolbars/ZelToolbarCustomize.h"
#include "architecture/LibraryFile.h"
#include "editing/MirrorCommand.h"
#include "model/Command.h"
#include "model/CommandFactory.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/ModelLimitGuard.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/UndoRecords.h"
#include "platform/Cp1254.h"
#include "render/Renderer.h"
#include "render/dialogs/SectionViewDlg.h"
#include "platform/MessagePump.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"
#include "view/DialogCommand.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/MDIChildBase.h"

#include <QApplication>
#include <QWindow>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The program's name in the title bar, before the project's file and name.
constexpr const char* kApplicationName = "Tessaro KPX 99";

// A changed layer table is one undoable step of its window, and the window's active-layer box
// shows the running command's layer again.
void InstallLayerDialogHooks()
{
    CLayerDialog::SetUndoRecorder([](CDrawWnd& window, std::unique_ptr<CLayerTable> previous) {
        window.PushUndo(std::make_unique<CLayerChangeUndoRecord>(std::move(previous)));
        window.NumberUndoGroup(1);
    });
    CLayerDialog::SetLayerBoxRefresher([](CDrawWnd& window) {
        window.FillLayerCombo();
        if (CCommand* command = window.GetCommand())
            command->ShowActiveLayer();
    });
}

CMainFrame::WindowCommandHandler& WindowHandler()
{
    static CMainFrame::WindowCommandHandler handler;
    return handler;
}

CMainFrame::WindowCommandUpdater& WindowUpdater()
{
    static CMainFrame::WindowCommandUpdater updater;
    return updater;
}

// The ids the frame itself handles (besides the drawing commands).
bool IsFrameCommand(unsigned id)
{
    if ((id >= 3000 && id <= 3500) || (id >= 4000 && id <= 4500) || (id >= 4501 && id <= 4510) ||
        (id >= ID_RECENT_FILE_FIRST && id <= ID_RECENT_FILE_LAST))
        return true;
    switch (id) {
    case 11290: case 11300: case 11310: case 11320: case 11330: case 11380: case 11430: case 11440: case 11450:
    case 11630: case 11650: case 11660: case 11680:
    case 11400: case 11670:
    case 11030: case 11160: case 11170: case 11180: case 11340: case 11350: case 11360: case 11370:
    case 11150: case 11240: case 11410: case 11420: case 11470: case 11480: case 11520: case 11530: case 11700: case 12470: case 14270:
    case 14280: case 14310: case 14320: case 15000: case 15001: case 15002: case 15003:
    case 11390:
    case 11570: case 11580:
    case ID_VIEW_STATUS_BAR: case ID_WINDOW_ARRANGE: case ID_WINDOW_CASCADE: case ID_WINDOW_TILE:
    case ID_APP_EXIT: case CMainStatusBar::ID_MORE_WINDOWS:
        return true;
    default:
        return false;
    }
}

// Status texts of the drawing-aid toggles, on and off.
struct TOGGLE_TEXT {
    unsigned id;
    const char* on;
    const char* off;
};
const TOGGLE_TEXT kToggleTexts[] = {
    {11160, "Ortho modu aktif.", "Ortho modu inaktif."},
    {11170, "Izgaraya kilitlenme aktif.", "Izgaraya kilitlenme inaktif."},
    {11340, "Düğüm noktalarına kilitlenme aktif.", "Düğüm noktalarına kilitlenme inaktif."},
    {11350, "Gelişmiş yakalama aktif.", "Gelişmiş yakalama inaktif."},
    {11410, "Hızlı çizim modu açık.", "Hızlı çizim modu kapalı."},
};

CRawRecord Drafting()
{
    return TheSettings().Record(DRAFTING_DEFAULTS);
}

} // namespace

void CMainFrame::SetWindowCommandHandler(WindowCommandHandler handler, WindowCommandUpdater updater)
{
    WindowHandler() = std::move(handler);
    WindowUpdater() = std::move(updater);
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8(kApplicationName));
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    InstallKeyStateTracker();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    m_clock.start();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Enter in a box gives the keyboard back on purpose; a click into the drawing
            // takes it by activating the frame first.
            const bool fromBox = old && m_pCoordBar && m_pCoordBar->isAncestorOf(old);
            const qint64 at = m_clock.elapsed();
            const bool givenBack = m_focusGivenBackAt >= 0 && at - m_focusGivenBackAt < 1000;
            m_keyboardFromBoxAt = fromBox && now && now == m_pActiveDrawingWidget && !givenBack ? at : -1;
        });
    m_pStatusBar = new CMainStatusBar(this);
    setStatusBar(m_pStatusBar);
    connect(m_pStatusBar, &CMainStatusBar::windowChosen, this, [this](unsigned command) {
        if (command >= CMainStatusBar::ID_WINDOW_FIRST && command < CMainStatusBar::ID_MORE_WINDOWS)
            OnSelectProjectWindow(int(command) - CMainStatusBar::ID_WINDOW_FIRST);
        else if (command == CMainStatusBar::ID_MORE_WINDOWS)
            OnMoreWindows();
    });
    // A project file dropped on the frame opens.
    setAcceptDrops(true);
    resize(1024, 768);
    m_previousSink = SetStatusSink(this);
    m_previousServices = SetMainFrameServices(this);
    InstallLayerDialogHooks();
    m_imageMenuItems.Reset();
    if (HasApp())
        TheApp().SetMainFrame(this);
}

CMainFrame::~CMainFrame()
{
    // The widgets' own teardown moves the focus and passes events on after this body, when
    // the frame's members are gone.
    disconnect(m_focusConnection);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    if (m_pTimer)
        m_pTimer->stop();
    if (m_pUiTimer)
        m_pUiTimer->stop();
    delete ActiveCustomizeSheet();
    // The frames go first, while the drawing windows they show still exist.
    for (QMdiSubWindow* child : m_pMdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CDrawWndFrame*>(child))
            frame->disconnect(this);
        delete child;
    }
    m_shortcuts.reset();
    delete m_pProgress;
    m_pProgress = nullptr;
    if (m_project && CurrentProject() == m_project.get())
        SetCurrentProject(nullptr);
    m_project.reset();
    if (ToolbarFrameHost() == this)
        SetToolbarFrameHost(nullptr);
    if (&StatusSink() == this)
        SetStatusSink(m_previousSink);
    if (&MainFrameServices() == this)
        SetMainFrameServices(m_previousServices);
    if (HasApp() && m_created)
        TheApp().PrintView().SetAfterPreview({});
    if (HasApp() && TheApp().MainFrame() == this)
        TheApp().SetMainFrame(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Creation of the bars

void CMainFrame::OnCreate()
{
    if (m_created)
        return;
    m_created = true;
    RegisterShellResources();
    SetToolbarFrameHost(this);

    m_toolbarSet = std::make_unique<CToolbarSet>(this);
    m_pMenuBar = new CZelMenuBar(this);
    m_pMenuBar->setObjectName(QStringLiteral("59412"));
    m_pMenuBar->setWindowTitle(QString::fromStdString(ResText(10)));
    m_toolbarSet->SetMenuBar(m_pMenuBar, IDR_MAINFRAME_MENU);
    statusBar()->setObjectName(QString::number(ID_VIEW_STATUS_BAR));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    m_pCoordBar = new CCoordBar(this);
    addDockWidget(Qt::TopDockWidgetArea, m_pCoordBar);
    m_pCoordBar->setFloating(true);
    m_pCoordBar->move(250, 250);
    m_pCoordBar->SetFocusBack([this] {
        // The bar floats in a window of its own: the frame is activated again as well, or
        // the keys would still go to the bar.
        if (m_pActiveDrawingWidget) {
            m_focusGivenBackAt = m_clock.elapsed();
            m_pActiveDrawingWidget->activateWindow();
            m_pActiveDrawingWidget->setFocus(Qt::OtherFocusReason);
        }
    });

    // The pictures of every command, shared by all bars and menus.
    LoadCommandPictograms();
    CZelToolBar::SetResourceLoadedHook([](CZelToolBar* bar, int resourceId) { AddToolbarCombos(bar, resourceId); });

    CreateDockedToolbar(ID_TOOLBAR_GENERAL);
    CreateDockedToolbar(ID_TOOLBAR_DRAWING);
    if (CZelToolBar* support = CreateDockedToolbar(ID_TOOLBAR_SUPPORT)) {
        removeToolBar(support);
        addToolBar(Qt::LeftToolBarArea, support);
        support->show();
    }
    for (int id : ObjectToolbarIds())
        CreateFloatingToolbar(id);
    LoadToolbarLayout();
    UpdateRecentFiles({});
    // Closing the print preview brings the plotter settings back; started once the preview's
    // caller (the settings dialog) has returned, never inside it.
    if (HasApp())
        TheApp().PrintView().SetAfterPreview([this] {
            QTimer::singleShot(0, this, [this] {
                if (m_pActiveDrawWnd)
                    StartCommand(*m_pActiveDrawWnd, CDialogCommand::ID_PLOT);
            });
        });

    m_tickCount = 0;
    m_lastAutosaveTick = 0;
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(TIMER_PERIOD_MS);
    connect(m_pTimer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    m_pTimer->start();
    // The buttons follow the enabling rules the way the menus do when they open.
    m_pUiTimer = new QTimer(this);
    m_pUiTimer->setInterval(250);
    connect(m_pUiTimer, &QTimer::timeout, this, &CMainFrame::UpdateToolbarStates);
    m_pUiTimer->start();
    UpdateTitle();
    UpdateToolbarStates();
}

void CMainFrame::CreateShortcutManager()
{
    m_shortcuts = std::make_unique<CShortcutManager>();
    m_shortcuts->SetFrame(this, m_pMenuBar);
    m_shortcuts->LoadFromProfile();
}

CZelToolBar* CMainFrame::CreateDockedToolbar(int id)
{
    auto* bar = new CZelToolBar(id, this);
    if (!bar->LoadFromResource(id)) {
        delete bar;
        return nullptr;
    }
    bar->SetTitle(ResText(id));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolbars[id] = bar;
    return bar;
}

CZelToolBar* CMainFrame::CreateFloatingToolbar(int id)
{
    auto* bar = new CZelToolBar(id, this);
    if (!bar->LoadFromResource(id)) {
        delete bar;
        return nullptr;
    }
    bar->SetTitle(ResText(id));
    // Only floating: a context toolbar is a small palette beside the drawing.
    bar->setAllowedAreas(Qt::NoToolBarArea);
    bar->setFloatable(true);
    // Undecorated and never activated: a bar that took the activation would keep the keyboard,
    // and the plan's next click would only take it back instead of giving a point. It stays a
    // managed window over the frame, so a dialog opened later lies above it.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    bar->setAttribute(Qt::WA_ShowWithoutActivating);
    bar->move(200, 200);
    bar->hide();
    m_toolbars[id] = bar;
    return bar;
}

CZelToolBar* CMainFrame::Toolbar(int id) const
{
    auto it = m_toolbars.find(id);
    return it == m_toolbars.end() ? nullptr : it->second;
}

void CMainFrame::HideObjectToolbars()
{
    for (int id : ObjectToolbarIds())
        if (CZelToolBar* bar = Toolbar(id))
            bar->hide();
}

void CMainFrame::LoadToolbarLayout()
{
    if (!m_toolbarSet)
        return;
    const std::string key = "Custom Toolbars";
    m_toolbarSet->SetProfile(key, ID_USER_TOOLBAR_FIRST, ID_USER_TOOLBAR_LAST);
    for (auto& [id, bar] : m_toolbars) {
        const bool object = std::find(ObjectToolbarIds().begin(), ObjectToolbarIds().end(), id) != ObjectToolbarIds().end();
        bar->LoadState(key);
        if (object)
            bar->hide();
    }
    m_toolbarSet->LoadUserToolbars();
    m_toolbarSet->LoadDockState();
    HideObjectToolbars();
}

void CMainFrame::SaveToolbarLayout()
{
    if (!m_toolbarSet)
        return;
    HideObjectToolbars();
    m_toolbarSet->SaveDockState();
    const std::string key = "Custom Toolbars";
    for (auto& [id, bar] : m_toolbars)
        bar->SaveState(key);
    m_toolbarSet->SaveUserToolbars();
}

void CMainFrame::ShowToolbarsMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    auto add = [&](unsigned id, const QString& text, bool checked) {
        QAction* action = menu.addAction(text);
        action->setCheckable(true);
        action->setChecked(checked);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    add(ID_VIEW_STATUS_BAR, QStringLiteral("Durum Çubuğu"), statusBar()->isVisible());
    add(ID_COORD_BAR, QStringLiteral("Koordinat Kutusu"), m_pCoordBar && m_pCoordBar->isVisible());
    for (int id : MainToolbarIds())
        if (CZelToolBar* bar = Toolbar(id))
            add(unsigned(id), QString::fromStdString(ResText(id)), bar->isVisible());
    if (m_toolbarSet)
        for (int i = 0; i < m_toolbarSet->ToolbarCount() && i < 10; ++i)
            if (CZelToolBar* bar = m_toolbarSet->GetToolbar(i))
                add(unsigned(4501 + i), QString::fromStdString(bar->Title()), bar->isVisible());
    menu.addSeparator();
    QAction* customize = menu.addAction(QStringLiteral("&Özelleştir"));
    connect(customize, &QAction::triggered, this, [this] { OnCommand(11700); });
    menu.exec(globalPos);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on a bar or an empty docking area.
    QWidget* child = childAt(event->pos());
    if (child && (qobject_cast<QToolBar*>(child) || qobject_cast<QMenuBar*>(child) || child == this)) {
        ShowToolbarsMenu(event->globalPos());
        return;
    }
    QMainWindow::contextMenuEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Status bar

void CMainFrame::ShowMessage(const std::string& text)
{
    // Undo and redo texts carry their two halves on two lines; the pane shows one.
    QString line = QString::fromStdString(Utf8Truncate(text, CMainStatusBar::kMaxMessage)).simplified();
    m_pStatusBar->SetPaneText(1, line.toStdString());
}

std::string CMainFrame::MessageText() const
{
    return m_pStatusBar->PaneText(1);
}

void CMainFrame::SetStatusText(const std::string& text)
{
    m_pStatusBar->SetPaneText(0, Utf8Truncate(text, CMainStatusBar::kMaxMessage));
}

CProgressDlg* CMainFrame::BeginProgress(int lineCount)
{
    if (m_progressNesting == 0) {
        // An operation started from a modal dialog (ARRAY's OK) would otherwise have its
        // progress blocked by that dialog: drawn under it and deaf to the Esc that stops it.
        // Owned by the modal dialog it is over, it stays on top and takes the keyboard.
        QWidget* modal = QApplication::activeModalWidget();
        m_pProgress = new CProgressDlg(lineCount, modal ? modal : this);
        m_pProgress->CreateModeless();
        m_pProgress->raise();
        m_pProgress->activateWindow();
    }
    ++m_progressNesting;
    return m_pProgress;
}

CProgressDlg* CMainFrame::ProgressDialog() const
{
    return m_pProgress;
}

void CMainFrame::EndProgress()
{
    // Never below none (the close sequence ends a level that may not be open).
    if (m_progressNesting == 0)
        return;
    if (--m_progressNesting == 0 && m_pProgress) {
        m_pProgress->EndDialog(IDOK);
        delete m_pProgress;
        m_pProgress = nullptr;
    }
}

void CMainFrame::ShowMessageId(int id)
{
    ShowMessage(ResText(id));
}

void CMainFrame::ShowCommandPrompt(unsigned command)
{
    ShowMessage(command == 0 ? std::string() : CommandPromptText(command));
}

bool CMainFrame::IsKeyDown(int key)
{
    return ::IsKeyDown(key) != 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing windows

CDrawWndFrame* CMainFrame::CreateDrawFrame(CDrawWnd& window, bool maximise)
{
    if (CDrawWndFrame* existing = FrameOf(window))
        return existing;
    const QMdiSubWindow* active = m_pMdiArea->activeSubWindow();
    const bool maximised = maximise || (active && active->isMaximized());
    auto* frame = new CDrawWndFrame(window);
    connect(frame, &CDrawWndFrame::drawingWindowActivated, this,
            &CMainFrame::OnDrawingWindowActivated);
    connect(frame, &CDrawWndFrame::drawingWindowClosing, this,
            &CMainFrame::OnDrawingWindowClosing);
    m_pMdiArea->addSubWindow(frame);
    frame->OnCreate();
    CDrawWnd* shown = &window;
    connect(frame->View(), &CDrawWndView::layerTableChanged, this, [this, shown] {
        if (shown == m_pActiveDrawWnd)
            FillLayerCombo(*shown);
    });
    QRect normal;
    int showState = 1;
    if (CDrawWndFrame::ReadPlacement(window.GetWindowPlacement(), &normal, &showState))
        frame->setGeometry(normal);
    else
        frame->resize(m_pMdiArea->size() * 3 / 4);
    if (maximised || showState == 3)
        frame->showMaximized();
    else if (showState == 2)
        frame->showMinimized();
    else
        frame->show();
    m_pActiveDrawWnd = &window;
    m_pMdiArea->setActiveSubWindow(frame);
    OnDrawingWindowActivated(frame);
    return frame;
}

CDrawWndFrame* CMainFrame::FrameOf(const CDrawWnd& window) const
{
    for (QMdiSubWindow* child : m_pMdiArea->subWindowList())
        if (auto* frame = qobject_cast<CDrawWndFrame*>(child); frame && frame->Window() == &window)
            return frame;
    return nullptr;
}

void CMainFrame::ActivateDrawFrame(CDrawWnd& window)
{
    if (CDrawWndFrame* frame = FrameOf(window)) {
        m_pMdiArea->setActiveSubWindow(frame);
        OnDrawingWindowActivated(frame);
    }
}

void CMainFrame::CloseDrawFrame(CDrawWnd& window)
{
    if (CDrawWndFrame* frame = FrameOf(window))
        frame->CloseForGood();
}

void CMainFrame::OnDrawingWindowActivated(CDrawWndFrame* frame)
{
    const bool changed = m_pActiveDrawWnd != frame->Window();
    m_pActiveDrawWnd = frame->Window();
    SetActiveDrawingWidget(frame->View());
    if (m_pCoordBar && m_pActiveDrawWnd)
        m_pCoordBar->Attach(&m_pActiveDrawWnd->GetCoordinateInput());
    if (changed && m_pActiveDrawWnd) {
        FillLayerCombo(*m_pActiveDrawWnd);
        // The context toolbar of the window's own command comes back.
        HideObjectToolbars();
        if (CCommand* command = m_pActiveDrawWnd->GetCommand())
            command->ShowControlBar();
    }
}

void CMainFrame::FillLayerCombo(CDrawWnd& window)
{
    // The layer box lists the window's layers and shows the running command's layer.
    ClearComboButtons(ID_LAYER_COMBO);
    const CLayerTable& table = window.GetLayerTable();
    for (int i = 0; i < table.GetCount(); ++i)
        SetComboButtonItem(ID_LAYER_COMBO, table.GetLayer(i)->GetName());
    if (CCommand* command = window.GetCommand())
        command->ShowActiveLayer();
}

void CMainFrame::OnDrawingWindowClosing(CDrawWndFrame* frame)
{
    if (m_pActiveDrawWnd == frame->Window()) {
        m_pActiveDrawWnd = nullptr;
        if (m_pCoordBar)
            m_pCoordBar->Attach(nullptr);
    }
    if (m_pActiveDrawingWidget == frame->View())
        m_pActiveDrawingWidget = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Command routing

bool CMainFrame::StartCommand(CDrawWnd& window, int32_t id)
{
    return StartWindowCommand(window, id);
}

bool CMainFrame::OnDrawingCommand(int32_t id)
{
    if (!m_pActiveDrawWnd)
        return false;
    // An id that makes no command of its own is a button of the running command's bar (the
    // primitive settings button of every drafting command, for one): the command takes it.
    if (!StartCommand(*m_pActiveDrawWnd, id))
        PassCommand(unsigned(id), std::string());
    if (m_pActiveDrawingWidget)
        m_pActiveDrawingWidget->setFocus(Qt::OtherFocusReason);
    return true;
}

void CMainFrame::OnDrawingCommand(CDrawWnd& window, int32_t commandId)
{
    // Commands asked for by a window (repeat, context menu) start in that window.
    if (IsDrawingCommandId(unsigned(commandId)) || FindCommand(commandId)) {
        StartCommand(window, commandId);
        return;
    }
    if (&window == m_pActiveDrawWnd)
        OnCommand(unsigned(commandId));
}

void CMainFrame::PassCommand(unsigned command, const std::string& text)
{
    CDrawWnd* window = m_pActiveDrawWnd;
    if (!window)
        return;
    // The active-layer box belongs to the window: the chosen layer is the one the running
    // command's kind draws on. Other boxes' commands read the box's text themselves.
    if (command == ID_LAYER_COMBO) {
        window->OnLayerComboSelect(text);
        return;
    }
    CCommand* running = window->GetCommand();
    if (!running)
        return;
    CModelLimitGuard guard(*window);
    window->BeginDeviceDraw();
    running->OnBarCommand(int32_t(command), 0);
    if (running == window->GetCommand() && running->IsDone())
        window->EndCommand();
    window->EndDeviceDraw();
}

void CMainFrame::OnCommand(unsigned id)
{
    if (!CommandUI(id).enabled)
        return;
    if (HandleFrameCommand(id))
        return;
    if (IsDrawingCommandId(id) || FindCommand(int32_t(id))) {
        OnDrawingCommand(int32_t(id));
        return;
    }
    if (m_pActiveDrawWnd && WindowHandler())
        WindowHandler()(*m_pActiveDrawWnd, id);
}

bool CMainFrame::HandleFrameCommand(unsigned id)
{
    if (id >= 3000 && id <= 3500) {
        OnSelectWindow(id);
        return true;
    }
    if (id >= unsigned(CMainStatusBar::ID_WINDOW_FIRST) && id <= 4500) {
        OnSelectProjectWindow(int(id) - CMainStatusBar::ID_WINDOW_FIRST);
        return true;
    }
    if (OnRecentFile(id))
        return true;
    if (id >= 4501 && id <= 4510) {
        if (m_toolbarSet)
            if (CZelToolBar* bar = m_toolbarSet->GetToolbar(int(id) - 4501))
                bar->setVisible(bar->isHidden());
        return true;
    }
    switch (id) {
    case 11030: OnShowPageFigures(); return true;
    case 11290: OnNewProject(); return true;
    case 11300: OnOpenProject(); return true;
    case 11310: OnCloseProject(); return true;
    case 11320: OnSaveProject(); return true;
    case 11330: SaveProjectAs(); return true;
    case 11380: OnFormworkMode(); return true;
    case 11430: OnOpenAllStories(); return true;
    case 11450: OnLoadBitmap(); return true;
    case 11400: OnCameraView(CPictureWnd::MODE_PERSPECTIVE); return true;
    case 11670: OnCameraView(CPictureWnd::MODE_OPENGL); return true;
    case 11390: OnRenderPicture(); return true;
    case 11570: RunSectionViewDlg(CRenderer::KIND_RAY_TRACE); return true;
    case 11580: RunSectionViewDlg(CRenderer::KIND_PERSPECTIVE); return true;
    case CPictureWnd::ID_SAVE_BMP:
        if (auto* picture = dynamic_cast<CPictureWnd*>(CMDIChildBase::ActiveChild()); picture && picture->CanSaveBmp())
            picture->OnSaveBmp();
        return true;
    case 11630: OnNew2DWindow(); return true;
    case 11650: OnLoadGpd(); return true;
    case 11660: OnSaveGpd(); return true;
    case 11680: OnImportEarlier(); return true;
    case 11160: case 11170: case 11180: case 11340: case 11350: case 11360: case 11370: case 11410:
        OnToggle(id);
        return true;
    case 11150: OnProjectDrawings(); return true;
    case 11240: OnStoryTable(); return true;
    case 11420: OnProjectInfo(); return true;
    case 11470: OnLoadSettings(); return true;
    case 11480: OnSaveSettings(); return true;
    case 11520: case 11530: OnLocalCoordinate(id); return true;
    case 11700: OnCustomize(); return true;
    case 12470: CloseAllWindows(); return true;
    case 14270: OnHelp(); return true;
    case 14280: if (HasApp()) TheApp().OnAbout(); return true;
    case 14310: OnNextWindow(true); return true;
    case CMainStatusBar::ID_MORE_WINDOWS: OnMoreWindows(); return true;
    case 14320: OnNextWindow(false); return true;
    case 15000: case 15001: case 15002: case 15003: case ID_VIEW_STATUS_BAR: OnToggleBar(id); return true;
    case ID_WINDOW_CASCADE: m_pMdiArea->cascadeSubWindows(); return true;
    case ID_WINDOW_TILE: m_pMdiArea->tileSubWindows(); return true;
    case ID_WINDOW_ARRANGE: return true;
    case ID_APP_EXIT: close(); return true;
    default: return false;
    }
}

FRAME_UI_STATE CMainFrame::UiState() const
{
    FRAME_UI_STATE s;
    const CProject* project = CurrentProject();
    s.projectOpen = project != nullptr;
    s.workingMode = project ? project->GetWorkingMode() : 0;
    const CMDIChildBase* active = CMDIChildBase::ActiveChild();
    s.hasActiveChild = active != nullptr;
    s.activeChildKind = active ? active->GetKind() : 0;
    s.clipboardHasObjects = !ObjectClipboard().IsEmpty();
    s.selectedCount = m_pActiveDrawWnd ? m_pActiveDrawWnd->GetSelectedCount() : 0;
    s.childCount = int32_t(CMDIChildBase::OpenChildren().size());
    return s;
}

COMMAND_UI CMainFrame::CommandUI(unsigned id)
{
    COMMAND_UI ui;
    const EnableRule rule = EnableRuleOf(id);
    // Is there anything that carries the command out?
    // The primitive settings button belongs to every running command (the base command opens it).
    bool handled = IsFrameCommand(id) || FindCommand(int32_t(id)) != nullptr ||
                   (id == CCommand::ID_PRIMITIVE_SETTINGS && m_pActiveDrawWnd != nullptr);
    WINDOW_COMMAND_UI window;
    if (m_pActiveDrawWnd && WindowUpdater())
        window = WindowUpdater()(*m_pActiveDrawWnd, id);
    if (!handled && !window.carried) {
        ui.enabled = false;
        return ui;
    }
    // The active drawing window is asked first while it is the active child (a picture window
    // in front leaves every entry to the frame's rules): its sketch mode, selection and
    // running command decide what they cover; the tick it gives stands either way, so that
    // the running command's button shows pressed.
    const CDrawWndFrame* activeFrame = m_pActiveDrawWnd ? FrameOf(*m_pActiveDrawWnd) : nullptr;
    const bool windowInFront = activeFrame && CMDIChildBase::ActiveChild() == activeFrame;
    if (windowInFront && window.decides) {
        ui.enabled = window.enabled;
        ui.checked = window.checked;
        return ui;
    }
    if (rule != EnableRule::None)
        ui = ApplyEnableRule(rule, UiState());
    if (window.carried) {
        ui.enabled = ui.enabled && window.enabled;
        ui.checked = window.checked;
    } else if (windowInFront) {
        ui.checked = ui.checked || window.checked;
    }
    // The frame's own ticks.
    switch (id) {
    case 15000: ui.checked = m_pCoordBar && !m_pCoordBar->isHidden(); break;
    case 15001: case 15002: case 15003:
        ui.enabled = Toolbar(int(id)) != nullptr;
        ui.checked = ui.enabled && !Toolbar(int(id))->isHidden();
        break;
    case ID_VIEW_STATUS_BAR: ui.checked = !statusBar()->isHidden(); break;
    case CPictureWnd::ID_SAVE_BMP: {
        // Only a picture window in front with a picture to save.
        const auto* picture = dynamic_cast<const CPictureWnd*>(CMDIChildBase::ActiveChild());
        ui.enabled = picture && picture->CanSaveBmp();
        break;
    }
    case 11160: ui.checked = m_pActiveDrawWnd && m_pActiveDrawWnd->GetDrawTables().GetDrawingSettings().ortho; break;
    case 11170: ui.checked = m_pActiveDrawWnd && m_pActiveDrawWnd->GetDrawTables().GetDrawingSettings().gridLock; break;
    case 11180: ui.checked = m_pActiveDrawWnd && m_pActiveDrawWnd->IsGridShown(); break;
    case 11340: ui.checked = m_pActiveDrawWnd && m_pActiveDrawWnd->IsNodeLocked(); break;
    case 11350: ui.checked = m_pActiveDrawWnd && m_pActiveDrawWnd->IsAdvancedSnap(); break;
    case 11360: ui.checked = Drafting().GetByte(DraftingField::PasteTakesCoordinates) != 0; break;
    case 11370: ui.checked = m_pActiveDrawWnd && m_pActiveDrawWnd->AreNodesShown(); break;
    case 11410: ui.checked = Drafting().GetByte(DraftingField::FastDrawing) != 0; break;
    case CMirrorCommand::ID_DELETE_SOURCES: ui.checked = CMirrorCommand::DeletesSources(); break;
    default: break;
    }
    if (id >= 4501 && id <= 4510) {
        CZelToolBar* bar = m_toolbarSet ? m_toolbarSet->GetToolbar(int(id) - 4501) : nullptr;
        ui.enabled = bar != nullptr;
        ui.checked = bar && !bar->isHidden();
    }
    return ui;
}

void CMainFrame::UpdateCommandUI(unsigned command, bool& enabled, bool& checked)
{
    const COMMAND_UI ui = CommandUI(command);
    enabled = ui.enabled;
    checked = ui.checked;
}

void CMainFrame::UpdateToolbarStates()
{
    if (IsCustomizing())
        return;
    for (auto& [id, bar] : m_toolbars) {
        if (!bar->isVisible())
            continue;
        for (QAction* action : bar->actions()) {
            bool ok = false;
            const unsigned command = action->data().toUInt(&ok);
            if (!ok || command == 0 || command == ID_POPUP_COMMAND)
                continue;
            const COMMAND_UI ui = CommandUI(command);
            action->setEnabled(ui.enabled);
            if (ui.checked || action->isCheckable()) {
                action->setCheckable(true);
                action->setChecked(ui.checked);
            }
        }
    }
}


// ---------------------------------------------------------------------------------------------
// The frame's own commands

void CMainFrame::UpdateTitle()
{
    setWindowTitle(QString::fromStdString(FrameTitle(kApplicationName, CurrentProject())));
}

bool CMainFrame::CloseAllWindows()
{
    // Each window is asked once, from the list as it stands now (the active one first), so the
    // loop ends whatever a window does when closed. A window whose own close question was
    // answered with Cancel stays, and stops the loop. A window may take others along when it
    // closes: those are skipped.
    QList<QMdiSubWindow*> order = m_pMdiArea->subWindowList();
    if (QMdiSubWindow* active = m_pMdiArea->activeSubWindow(); active && order.removeOne(active))
        order.prepend(active);
    std::vector<QPointer<QMdiSubWindow>> windows(order.begin(), order.end());
    for (const QPointer<QMdiSubWindow>& window : windows) {
        if (window && !window->close())
            return false;
    }
    return true;
}

void CMainFrame::OnToggle(unsigned id)
{
    if (id < 11160 || id > 11410)
        return;
    CDrawWnd* window = m_pActiveDrawWnd;
    if (!window || (!window->GetCurrentCommand() && !window->GetTransparentCommand()))
        return;
    CRawRecord drafting = Drafting();
    bool on = false;
    switch (id) {
    case 11160: {
        int32_t& ortho = window->GetDrawTables().GetDrawingSettings().ortho;
        ortho = ortho ? 0 : 1;
        on = ortho != 0;
        drafting.SetByte(DraftingField::Ortho, on ? 1 : 0);
        break;
    }
    case 11170: {
        int32_t& lock = window->GetDrawTables().GetDrawingSettings().gridLock;
        lock = lock ? 0 : 1;
        on = lock != 0;
        drafting.SetByte(DraftingField::GridLock, on ? 1 : 0);
        break;
    }
    case 11180:
        window->SetGridShown(!window->IsGridShown());
        on = window->IsGridShown();
        drafting.SetByte(DraftingField::GridShown, on ? 1 : 0);
        window->Invalidate();
        break;
    case 11340:
        window->SetNodeLocked(!window->IsNodeLocked());
        on = window->IsNodeLocked();
        break;
    case 11350:
        window->SetAdvancedSnap(!window->IsAdvancedSnap());
        on = window->IsAdvancedSnap();
        break;
    case 11360:
        on = drafting.GetByte(DraftingField::PasteTakesCoordinates) == 0;
        drafting.SetByte(DraftingField::PasteTakesCoordinates, on ? 1 : 0);
        break;
    case 11370:
        window->SetNodesShown(!window->AreNodesShown());
        on = window->AreNodesShown();
        drafting.SetByte(DraftingField::JointsShown, on ? 1 : 0);
        window->Invalidate();
        break;
    case 11410:
        on = drafting.GetByte(DraftingField::FastDrawing) == 0;
        drafting.SetByte(DraftingField::FastDrawing, on ? 1 : 0);
        break;
    default:
        return;
    }
    for (const TOGGLE_TEXT& text : kToggleTexts)
        if (text.id == id)
            ShowMessage(on ? text.on : text.off);
}

void CMainFrame::OnToggleBar(unsigned id)
{
    QWidget* bar = nullptr;
    if (id == ID_COORD_BAR)
        bar = m_pCoordBar;
    else if (id == ID_VIEW_STATUS_BAR)
        bar = statusBar();
    else
        bar = Toolbar(int(id));
    if (bar)
        bar->setVisible(bar->isHidden());
}

void CMainFrame::OnLocalCoordinate(unsigned id)
{
    if (m_pCoordBar && m_pActiveDrawWnd) {
        m_pCoordBar->ToggleLocal(id == 11530);
        m_pCoordBar->GiveFocusBack();
    }
}

void CMainFrame::OnSelectWindow(unsigned id)
{
    if (!CurrentProject())
        return;
    const auto& children = CMDIChildBase::OpenChildren();
    const size_t index = id - 3000;
    if (index >= children.size())
        return;
    m_pMdiArea->setActiveSubWindow(children[index]);
}

void CMainFrame::OnMoreWindows()
{
    const auto& children = CMDIChildBase::OpenChildren();
    std::vector<std::string> titles;
    int active = -1;
    for (size_t i = 0; i < children.size(); ++i) {
        titles.push_back(children[i]->windowTitle().toStdString());
        if (children[i] == m_pMdiArea->activeSubWindow())
            active = int(i);
    }
    CWindowListDlg dialog(this, std::move(titles), active);
    if (RunModal(dialog) != IDOK || dialog.Chosen() < 0)
        return;
    // The list may have changed while the dialog was open.
    const auto& now = CMDIChildBase::OpenChildren();
    if (size_t(dialog.Chosen()) < now.size())
        m_pMdiArea->setActiveSubWindow(now[size_t(dialog.Chosen())]);
}

void CMainFrame::OnNextWindow(bool forward)
{
    if (!CurrentProject())
        return;
    const auto& children = CMDIChildBase::OpenChildren();
    const auto it = std::find(children.begin(), children.end(), CMDIChildBase::ActiveChild());
    const int active = it == children.end() ? -1 : int(it - children.begin());
    const int next = CycleWindowIndex(int(children.size()), active, forward);
    if (next >= 0)
        m_pMdiArea->setActiveSubWindow(children[size_t(next)]);
}

void CMainFrame::OnHelp()
{
    // There is no help file: the running command's status text says what it does.
    if (m_pActiveDrawWnd)
        if (CCommand* command = m_pActiveDrawWnd->GetCommand())
            if (command != m_pActiveDrawWnd->GetIdleCommand() && command->GetCommandId() != 0) {
                const std::string text = CommandPromptText(unsigned(command->GetCommandId()));
                if (!text.empty()) {
                    MessageBoxText(text, MB_ICONINFORMATION);
                    return;
                }
            }
    if (HasApp())
        TheApp().OnHelpContents();
}

void CMainFrame::OnShowPageFigures()
{
    std::string text;
    // Left, bottom, right, top, paper width, paper height.
    FormatResString(text, 24210, m_pageFigures[0], m_pageFigures[3], m_pageFigures[1], m_pageFigures[2],
                    m_pageFigures[4], m_pageFigures[5]);
    MessageBoxText(text, MB_ICONINFORMATION);
}

void CMainFrame::OnCustomize()
{
    if (ActiveCustomizeSheet())
        return;
    if (!m_shortcuts)
        CreateShortcutManager();
    auto* sheet = new CZelToolbarCustomize(*this, *m_shortcuts);
    for (int id : CategoryToolbarIds()) {
        const auto* commands = FindToolbarResource(id);
        if (commands && !commands->empty())
            sheet->AddToolBar(ResText(id), id);
    }
    sheet->EnableUserToolbars(true);
    sheet->Open();
}

void CMainFrame::OnLoadSettings()
{
    CZelFileDlg dialog(true, "SET", "", 0, ResText(21570), this);
    dialog.SetTitle(ResText(21580));
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    if (HasApp() && TheApp().ReadSettingsFile(path, false, true) == SettingsReadResult::Read) {
        std::string text;
        FormatResString(text, 22520, path.c_str());
        MessageBoxText(text, MB_ICONINFORMATION);
    }
}

void CMainFrame::OnSaveSettings()
{
    // A save dialog: a new name is accepted, an existing file is replaced after a question.
    CZelFileDlg dialog(false, "SET", "", 0, ResText(21570), this);
    dialog.SetTitle(ResText(21590));
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    if (HasApp() && !TheApp().WriteSettingsFile(path, false)) {
        std::string text;
        FormatResString(text, 22521, path.c_str());
        MessageBoxText(text, MB_ICONINFORMATION);
    }
}

CHILD_WINDOW_LIST CMainFrame::ChildWindows()
{
    CHILD_WINDOW_LIST list;
    const auto& children = CMDIChildBase::OpenChildren();
    const CMDIChildBase* active = CMDIChildBase::ActiveChild();
    for (size_t i = 0; i < children.size(); ++i) {
        list.titles.push_back(children[i]->windowTitle().toStdString());
        if (children[i] == active)
            list.active = int(i);
    }
    list.hasActive = active != nullptr;
    if (active)
        list.activeTitle = active->windowTitle().toStdString();
    return list;
}

// ---------------------------------------------------------------------------------------------
// What the drawing windows ask of the frame

void CMainFrame::RefreshCoordinateBoxes()
{
    if (m_pCoordBar)
        m_pCoordBar->Refresh();
}

void CMainFrame::ClearCoordinateBox(int box)
{
    if (m_pCoordBar && box >= 0 && box < 4)
        m_pCoordBar->Field(box)->clear();
}

void CMainFrame::FocusCoordinateBox(int box)
{
    if (m_pCoordBar && box >= 0 && box < 4)
        m_pCoordBar->FocusField(box);
}

bool CMainFrame::CoordinateBoxHasFocus()
{
    return m_pCoordBar && m_pCoordBar->AnyFieldHasFocus();
}

bool CMainFrame::ClickTookKeyboardFromBox()
{
    // Only the click that came with the activation, not one long after it.
    const bool tookIt = m_keyboardFromBoxAt >= 0 && m_clock.elapsed() - m_keyboardFromBoxAt < 500;
    m_keyboardFromBoxAt = -1;
    return tookIt;
}

bool CMainFrame::ClipboardHasObjects()
{
    return !ObjectClipboard().IsEmpty();
}

bool CMainFrame::HasControlBar(int32_t barId)
{
    return Toolbar(barId) != nullptr || (barId == ID_COORD_BAR && m_pCoordBar);
}

void CMainFrame::ShowControlBar(int32_t barId, bool show)
{
    if (barId == ID_COORD_BAR && m_pCoordBar) {
        m_pCoordBar->setVisible(show);
        return;
    }
    if (CZelToolBar* bar = Toolbar(barId))
        bar->setVisible(show);
}

void CMainFrame::SelectActiveLayerName(const std::string& name)
{
    SelectComboButtonItem(ID_LAYER_COMBO, name);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Once a 3D preview has been shown, Qt answers an expose of this window by flushing
    // nothing, so the X server keeps what covered it (a menu, a dialog): the exposed window
    // is painted again instead.
    if (type == QEvent::Expose && watched == windowHandle() && isVisible())
        update();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && m_pActiveDrawWnd &&
        watched->isWidgetType() && watched == QApplication::focusWidget() &&
        watched != m_pActiveDrawingWidget) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key() == Qt::Key_Shift     ? int(CMainFrameServices::KEY_SHIFT)
                         : key->key() == Qt::Key_Control ? int(CMainFrameServices::KEY_CONTROL)
                                                         : 0;
        const CDrawWndFrame* frame = FrameOf(*m_pActiveDrawWnd);
        if (code != 0 && !key->isAutoRepeat() && frame && CMDIChildBase::ActiveChild() == frame) {
            // Forwarded, and still handled where it arrived.
            if (type == QEvent::KeyPress)
                m_pActiveDrawWnd->OnKeyDown(code, 1, 0);
            else
                m_pActiveDrawWnd->OnKeyUp(code, 1, 0);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_coordBarRaised && m_pCoordBar) {
        m_coordBarRaised = true;
        RemapFloatingBars();
    }
    // The frame's native window was made anew (the first OpenGL view does that): the floating
    // bars still name the old one as the window they belong to, and the window manager would
    // let the frame cover them.
    // Not when the frame goes: a bar shown again then would keep the program from ending.
    if (event->type() == QEvent::WinIdChange && !m_closing && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (!m_closing && isVisible() && internalWinId())
                RemapFloatingBars();
        });
    return QMainWindow::event(event);
}

void CMainFrame::RemapFloatingBars()
{
    // Shown again, a bar is mapped after the frame, as a window of the frame's present native
    // window, and so lies above it.
    std::vector<QWidget*> bars;
    if (m_pCoordBar && m_pCoordBar->isFloating())
        bars.push_back(m_pCoordBar);
    for (const auto& [id, bar] : m_toolbars)
        if (bar && bar->isWindow())
            bars.push_back(bar);
    for (QWidget* bar : bars) {
        if (!bar->isVisible())
            continue;
        bar->hide();
        // The bar's window may still belong to the frame's former native window.
        if (QWindow* window = bar->windowHandle(); window && windowHandle())
            window->setTransientParent(windowHandle());
        bar->show();
    }
}

// ---------------------------------------------------------------------------------------------
// Closing

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (HasApp() && TheApp().PrintView().IsPreview()) {
        event->ignore();
        return;
    }
    if (!AskToSaveProject() || !CloseAllWindows()) {
        event->ignore();
        return;
    }
    m_closing = true;
    if (m_pTimer)
        m_pTimer->stop();
    EndProgress();
    delete ActiveCustomizeSheet();
    // The shortcut manager writes the shortcuts as it goes.
    m_shortcuts.reset();
    SaveToolbarLayout();
    if (HasApp() && !TheApp().WriteSettingsFile(kSettingsFileName, true)) {
        // Reported; the program still closes and the previous file stays as it was.
        std::string text;
        FormatResString(text, 22521, kSettingsFileName);
        MessageBoxText(text, MB_ICONINFORMATION);
    }
    if (m_created)
        WriteImageMenuItems(m_imageMenuItems);
    // Library meshes are read once per run; they go with the window, as does the clipboard.
    ClearLibraryCache();
    ObjectClipboard().Clear();
    event->accept();
}
