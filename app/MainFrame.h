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

private:
    QPointer<QWidget> m_pActiveDrawingWidget;
};
