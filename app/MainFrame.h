#pragma once
// The main window of the program.

#include "model/MainFrameServices.h"
#include "platform/StatusBar.h"

#include <QMainWindow>
#include <QPointer>

#include <string>

class CMainFrame : public QMainWindow, public CStatusSink, public CMainFrameServices {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The widget of the drawing window activated last; null while none is open. Dialogs
    // give it the keyboard back when they close (RunModal).
    QWidget* ActiveDrawingWidget() const { return m_pActiveDrawingWidget; }
    void SetActiveDrawingWidget(QWidget* widget) { m_pActiveDrawingWidget = widget; }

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

private:
    QPointer<QWidget> m_pActiveDrawingWidget;
    CStatusSink* m_previousSink = nullptr;
    CMainFrameServices* m_previousServices = nullptr;
    bool m_bRefreshPictureWindows = false;
};
