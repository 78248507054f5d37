#pragma once
// The main window of the program.

#include "model/MainFrameServices.h"
#include "platform/StatusBar.h"

#include <QMainWindow>
#include <QPointer>

#include <string>

class CDrawWnd;
class CDrawWndFrame;
class CMDIChildBase;
class QMdiArea;

class CMainFrame : public QMainWindow, public CStatusSink, public CMainFrameServices {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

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

    // Set when the picture windows are to be regenerated at the next idle time.
    bool PictureWindowsNeedRefresh() const { return m_bRefreshPictureWindows; }
    void SetPictureWindowsNeedRefresh(bool on) { m_bRefreshPictureWindows = on; }

    // The status bar's message pane (at most 256 characters, on one line). The frame is the
    // program's status sink while it exists.
    void ShowMessage(const std::string& text) override;
    void ShowMessageId(int id);

    // What the drawing windows and their commands ask of the frame.
    bool IsKeyDown(int key) override;
    bool IsMinimised() override { return isMinimized(); }
    bool IsActiveDrawingWindow(const CDrawWnd& window) override
    {
        return m_pActiveDrawWnd == &window;
    }

private:
    void OnDrawingWindowActivated(CDrawWndFrame* frame);
    void OnDrawingWindowClosing(CDrawWndFrame* frame);

    QMdiArea* m_pMdiArea = nullptr;
    CDrawWnd* m_pActiveDrawWnd = nullptr;
    QPointer<QWidget> m_pActiveDrawingWidget;
    CStatusSink* m_previousSink = nullptr;
    CMainFrameServices* m_previousServices = nullptr;
    bool m_bRefreshPictureWindows = false;
};
