#pragma once
// CDrawWndView: the client area of a drawing window on screen. It is the window's host
// (CDrawWndHost): a repaint request makes its next paint event run a full draw of the plan
// into the backing image (through a screen device), and every paint event then copies that
// image to the screen. Drawing outside repaints goes through the window's own device straight
// into the same image, which asks this widget to update.

#include "model/DrawWnd.h"

#include <QTimer>
#include <QWidget>

class CWindowDevice;

class CDrawWndView : public QWidget, public CDrawWndHost {
    Q_OBJECT
public:
    CDrawWndView(CDrawWnd& window, QWidget* parent = nullptr);
    ~CDrawWndView() override;

    // The drawing window; null once it was destroyed.
    CDrawWnd* Window() const { return m_window; }
    // The window's own device, which draws into this widget's image.
    CWindowDevice* Device() const;
    // Runs the full draw now when one is due (the paint event does it too).
    void FullRepaintIfDue();
    bool IsFullRepaintDue() const { return m_fullRepaintDue; }

    // ---- CDrawWndHost ----
    void Invalidate() override;
    void RepaintNow() override;
    void TitleChanged(const std::string& title) override;
    void MoveCursor(int32_t px, int32_t py) override;
    void CursorChanged(int32_t cursorId) override;
    void LayerTableChanged() override;
    void ScrollPositionsChanged() override;
    int32_t ShowContextMenu(const CONTEXT_MENU& menu, int32_t px, int32_t py) override;
    bool TakeFocus() override;
    void ScrollContent(int32_t dx, int32_t dy) override;
    void WindowDestroyed() override;
    // The frame let go of the window (closed): the view no longer refers to it, so that it
    // can be destroyed after the window is gone (frames close with a deferred delete).
    void ForgetWindow();

signals:
    void titleChanged(const QString& title);
    void scrollPositionsChanged();
    void layerTableChanged();
    // The drawing window is gone; the frame closes.
    void windowDestroyed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Input goes to the window, which hands it to the running command.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FullRepaint();

    CDrawWnd* m_window;
    int m_repeatedKey = 0;
    int m_keyRepeat = 0;
    bool m_fullRepaintDue = true;
    QTimer m_timer;
};

// The mouse cursor of a cursor id (the drawing window's and the commands' cursors).
Qt::CursorShape CursorShapeOf(int32_t cursorId);
