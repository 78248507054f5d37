#pragma once
// The main window of the program: the MDI area with the drawing and picture windows, the
// menu bar, the status bar, the coordinate bar and the toolbars. Every menu, toolbar and
// shortcut command arrives here (OnCommand): the frame's own commands are handled here,
// drawing commands become command objects of the active drawing window (StartCommand), and
// the rest goes to the active drawing window's own command handler.

#include "app/CommandRouting.h"
#include "app/ToolbarManager.h"
#include "app/toolbars/ToolbarFrameHost.h"
#include "model/MainFrameServices.h"
#include "platform/StatusBar.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCoordBar;
class CDrawWnd;
class CMainStatusBar;
class CProgressDlg;
class CProject;
class CDrawWndFrame;
class CMDIChildBase;
class CShortcutManager;
class CToolbarSet;
class CZelMenuBar;
class CZelToolBar;
class QMdiArea;
class QTimer;

class CMainFrame : public QMainWindow,
                   public CStatusSink,
                   public CMainFrameServices,
                   public CToolbarFrameHost {
    Q_OBJECT
public:
    enum : int {
        ID_COORD_BAR = 15000,
        ID_TOOLBAR_GENERAL = 15001,
        ID_TOOLBAR_DRAWING = 15002,
        ID_TOOLBAR_SUPPORT = 15003,
        ID_USER_TOOLBAR_FIRST = 59432,
        ID_USER_TOOLBAR_LAST = 59441,
        ID_LAYER_COMBO = 17031,
        TIMER_PERIOD_MS = 100,
    };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the bars: menu bar, status bar, coordinate bar, the pictures of the commands,
    // the three main toolbars, the object toolbars, then the stored layout; starts the timer.
    void OnCreate();
    // Makes the shortcut manager and reads the shortcuts from the profile.
    void CreateShortcutManager();
    CImageMenuItems& ImageMenuItems() { return m_imageMenuItems; }

    // The widget of the drawing window activated last; null while none is open. Dialogs
    // give it the keyboard back when they close (RunModal).
    QWidget* ActiveDrawingWidget() const { return m_pActiveDrawingWidget; }
    void SetActiveDrawingWidget(QWidget* widget) { m_pActiveDrawingWidget = widget; }

    // The MDI area that holds the child windows.
    QMdiArea* MdiArea() const { return m_pMdiArea; }

    // The drawing window activated last (null while none is, and once its frame closed).
    CDrawWnd* ActiveDrawWnd() const { return m_pActiveDrawWnd; }
    // Creates the window's frame in the MDI area: at its kept placement when it has one,
    // maximised when asked or when the active child is; the window becomes the active one.
    CDrawWndFrame* CreateDrawFrame(CDrawWnd& window, bool maximise);
    // The frame of a drawing window, or null.
    CDrawWndFrame* FrameOf(const CDrawWnd& window) const;
    // Brings the window's frame to the front and activates it.
    void ActivateDrawFrame(CDrawWnd& window);
    // Closes the window's frame (the drawing stays with its story or project).
    void CloseDrawFrame(CDrawWnd& window);

    // Repaints the project's open drawing windows once the event loop is idle again (several
    // requests before then give one repaint).
    void RequestIdleRefresh();
    // Set when the picture windows are to be regenerated at the next idle time.
    bool PictureWindowsNeedRefresh() const { return m_bRefreshPictureWindows; }
    // On: every open view of the building is drawn again at the next idle time.
    void SetPictureWindowsNeedRefresh(bool on);

    // The status bar's message pane (at most 256 characters, on one line). The frame is the
    // program's status sink while it exists.
    void ShowMessage(const std::string& text) override;
    void ShowDescription(const std::string& text) override { SetStatusText(text); }
    void ShowMessageId(int id);
    // Pane 0: the description of what lies under the cursor.
    void SetStatusText(const std::string& text);
    CMainStatusBar* MainStatusBar() const { return m_pStatusBar; }
    // The text of the message pane.
    std::string MessageText() const;

    // ---- the progress dialog of long operations ----
    // Opens the dialog for the outermost call (with its line count) and counts the nesting;
    // inner calls share it.
    CProgressDlg* BeginProgress(int lineCount);
    // Leaves one nesting level (never below none); the last closes the dialog.
    void EndProgress();
    CProgressDlg* ProgressDialog() const;
    int ProgressNesting() const { return m_progressNesting; }

    // ---- the open project ----
    // The frame owns the project it opened or made; it becomes the current project.
    void SetProject(std::unique_ptr<CProject> project);
    // Deletes the current project (when the frame owns it) and leaves none current.
    void DeleteProject();

    // The first step of every command that replaces or closes the project: asks whether a
    // changed project is to be saved. False when the command is to stop (Cancel, or a save
    // that was cancelled or failed).
    bool AskToSaveProject();
    void OnNewProject();
    void OnOpenProject();
    void OnCloseProject();
    void OnSaveProject() { SaveProject(); }
    // Saves under the project's path, or asks for one; true when the file was written.
    bool SaveProject();
    bool SaveProjectAs();
    void OnOpenAllStories();
    // Opens a project file as the current project; false when it is missing (reported with
    // the flag) or unreadable.
    bool OpenProject(const std::string& path, bool showMissing);
    // Puts the path first in the recent files (empty: only rebuilds the menu entries).
    void UpdateRecentFiles(const std::string& path);
    bool OnRecentFile(unsigned id);
    void OpenRecentFile(unsigned id, bool showMissing);
    // A file dropped on the frame: a project file replaces the open project.
    void OnDropFiles(const std::vector<std::string>& paths);
    // Brings the project's window of the index (story windows first) to the front.
    void OnSelectProjectWindow(int index);

    // ---- model files, pictures and 2D drawings ----
    void OnSaveGpd();
    void OnLoadGpd();
    // A new project from the earlier program's export files in the program folder.
    void OnImportEarlier();
    void OnLoadBitmap();
    // Opens a picture window of the mode (perspective lines or OpenGL) seen from the render
    // settings' eye, at their picture size.
    void OnCameraView(int32_t mode);
    // Command 11390: the render settings sheet, then a ray-traced picture from its camera.
    void OnRenderPicture();
    void OnNew2DWindow();
    // ---- working mode ----
    void OnFormworkMode();

    // ---- autosave ----
    // One timer tick (every 100 ms): counts and, when due, saves the project into the
    // "AUTOSAVE" folder.
    void OnTimer();
    int32_t LastAutosaveTick() const { return m_lastAutosaveTick; }
    void SetTickCount(int32_t ticks) { m_tickCount = ticks; }
    // Something the user is in the middle of: a modal dialog, a progress loop, a command
    // with points given. Autosave waits then.
    bool IsBusyForAutosave() const;

    // ---- command routing ----
    // A menu entry, button or shortcut chose the command.
    void OnCommand(unsigned id);
    // Makes and starts the command of the id in the window; false when no command exists.
    bool StartCommand(CDrawWnd& window, int32_t id);
    // Starts the drawing command in the active drawing window and gives it the keyboard;
    // false when there is no active drawing window.
    bool OnDrawingCommand(int32_t id);
    // Commands handled by the active drawing window itself (selection, snaps, ...). The
    // window's dispatcher is installed by the code that owns those commands.
    using WindowCommandHandler = std::function<bool(CDrawWnd& window, unsigned id)>;
    // How the active drawing window sees an id: whether it carries the command out itself,
    // whether its state decides the entry (otherwise the frame's rules do), and the state.
    struct WINDOW_COMMAND_UI {
        bool carried = false;
        bool decides = false;
        bool enabled = true;
        bool checked = false;
    };
    using WindowCommandUpdater = std::function<WINDOW_COMMAND_UI(CDrawWnd& window, unsigned id)>;
    static void SetWindowCommandHandler(WindowCommandHandler handler, WindowCommandUpdater updater);

    // The state of an entry (enabled, ticked) as the frame's rules and the windows decide.
    COMMAND_UI CommandUI(unsigned id);
    FRAME_UI_STATE UiState() const;

    // ---- the frame's own commands ----
    void UpdateTitle();
    // Closes every child window; false when one of them refused (the user cancelled).
    bool CloseAllWindows();
    void OnToggle(unsigned id);
    void OnToggleBar(unsigned id);
    void OnLocalCoordinate(unsigned id);
    void OnSelectWindow(unsigned id);
    // "Diğer Pencereler": the list of every open child window; the chosen one comes forward.
    void OnMoreWindows();
    void OnNextWindow(bool forward);
    void OnShowPageFigures();
    // Help: the running command's status text, or the note that there is no help file.
    void OnHelp();
    void OnCustomize();
    void OnLoadSettings();
    void OnSaveSettings();
    // The project dialogs: information, story table, drawings list.
    void OnProjectInfo();
    void OnStoryTable();
    void OnProjectDrawings();
    // The six page figures the print view writes: margins left, right, top, bottom, paper
    // width and height (millimetres).
    std::array<int32_t, 6>& PageFigures() { return m_pageFigures; }

    // ---- bars ----
    CCoordBar* CoordBar() const { return m_pCoordBar; }
    CZelMenuBar* MenuBarOfFrame() const { return m_pMenuBar; }
    CZelToolBar* Toolbar(int id) const;
    void HideObjectToolbars();
    void LoadToolbarLayout();
    void SaveToolbarLayout();
    // The toolbars context menu at a screen point.
    void ShowToolbarsMenu(const QPoint& globalPos);
    // The timer ticks since the frame was created (autosave counts them).
    int32_t TickCount() const { return m_tickCount; }
    // The next autosave comes one full interval from now.
    void RestartAutosaveInterval() { m_lastAutosaveTick = m_tickCount; }

    // ---- CToolbarFrameHost ----
    QMainWindow* FrameWindow() override { return this; }
    CToolbarSet* ToolbarSet() override { return m_toolbarSet.get(); }
    CShortcutManager* ShortcutManager() override { return m_shortcuts.get(); }
    void OnKitCommand(unsigned command) override { OnCommand(command); }
    void PassCommand(unsigned command, const std::string& text) override;
    void ShowCommandPrompt(unsigned command) override;
    CHILD_WINDOW_LIST ChildWindows() override;
    void UpdateCommandUI(unsigned command, bool& enabled, bool& checked) override;
    bool IsImageMenuItem(unsigned command) override { return m_imageMenuItems.Contains(int32_t(command)); }
    void OnMenuReset() override {}

    // ---- CMainFrameServices ----
    bool IsKeyDown(int key) override;
    bool IsMinimised() override { return isMinimized(); }
    bool IsActiveDrawingWindow(const CDrawWnd& window) override { return m_pActiveDrawWnd == &window; }
    bool ClipboardHasObjects() override;
    void OnDrawingCommand(CDrawWnd& window, int32_t commandId) override;
    void RefreshCoordinateBoxes() override;
    void ClearCoordinateBox(int box) override;
    void FocusCoordinateBox(int box) override;
    bool CoordinateBoxHasFocus() override;
    bool ClickTookKeyboardFromBox() override;
    bool HasControlBar(int32_t barId) override;
    void ShowControlBar(int32_t barId, bool show) override;
    void SelectActiveLayerName(const std::string& name) override;
    void RefreshPictureWindows() override { SetPictureWindowsNeedRefresh(true); }

protected:
    // Shift and Ctrl pressed or released while another control has the keyboard (a
    // coordinate box, a toolbar's box) reach the active drawing window too: temporary ortho
    // and advanced snap follow the key wherever the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The first activation: the floating coordinate bar is brought in front of the frame,
    // which a window manager maps above the bar created before it.
    bool event(QEvent* event) override;
    // Maps the shown floating bars (the coordinate box, floating toolbars) again above the frame.
    void RemapFloatingBars();
    // The close request: asks to save a changed project, closes the windows, saves the
    // shortcuts, the toolbar layout, the settings file and the image-menu list.
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnDrawingWindowActivated(CDrawWndFrame* frame);
    void OnDrawingWindowClosing(CDrawWndFrame* frame);
    void FillLayerCombo(CDrawWnd& window);
    CZelToolBar* CreateDockedToolbar(int id);
    CZelToolBar* CreateFloatingToolbar(int id);
    bool HandleFrameCommand(unsigned id);
    void UpdateToolbarStates();
    // Closes the windows and deletes the project for a command that replaces it; false
    // when a window refused to close (the command stops, the project stays).
    bool ReleaseProject();
    // The save question, then the open project closed and a new empty one (its windows not
    // opened) in its place; false when the open project stays.
    bool ReplaceWithEmptyProject();
    void Autosave();

    QMdiArea* m_pMdiArea = nullptr;
    CDrawWnd* m_pActiveDrawWnd = nullptr;
    QPointer<QWidget> m_pActiveDrawingWidget;
    CStatusSink* m_previousSink = nullptr;
    CMainFrameServices* m_previousServices = nullptr;
    bool m_bRefreshPictureWindows = false;

    std::unique_ptr<CToolbarSet> m_toolbarSet;
    CZelMenuBar* m_pMenuBar = nullptr;
    std::map<int, CZelToolBar*> m_toolbars;
    CCoordBar* m_pCoordBar = nullptr;
    std::unique_ptr<CShortcutManager> m_shortcuts;
    CImageMenuItems m_imageMenuItems;
    QTimer* m_pTimer = nullptr;
    QTimer* m_pUiTimer = nullptr;
    int32_t m_tickCount = 0;
    int32_t m_lastAutosaveTick = 0;
    bool m_autosaving = false;
    bool m_idleRefreshPending = false;
    CMainStatusBar* m_pStatusBar = nullptr;
    // Guarded: it may belong to a modal dialog that goes before the operation ends.
    QPointer<CProgressDlg> m_pProgress;
    int m_progressNesting = 0;
    std::unique_ptr<CProject> m_project;
    std::array<int32_t, 6> m_pageFigures{};
    bool m_created = false;
    bool m_closing = false;
    bool m_coordBarRaised = false;
    // When the bar last gave the keyboard back itself (the window system confirms it later).
    qint64 m_focusGivenBackAt = -1;
    // When the keyboard last went from a coordinate box to the drawing by the window system's
    // activation (a click), in milliseconds of the frame's clock; -1 once a click used it.
    qint64 m_keyboardFromBoxAt = -1;
    QElapsedTimer m_clock;
    // Cut first on teardown: the bases' destructors still move the focus.
    QMetaObject::Connection m_focusConnection;
};
