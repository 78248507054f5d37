#pragma once
// The main window of the program.

#include <QMainWindow>
#include <QPointer>

class CMainFrame : public QMainWindow {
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

private:
    QPointer<QWidget> m_pActiveDrawingWidget;
    bool m_bRefreshPictureWindows = false;
};
