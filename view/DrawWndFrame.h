#pragma once
// CDrawWndFrame: the MDI child window that shows one drawing window (CDrawWnd): the client
// view with both scroll bars (range 0..100, position 50 = not scrolled). Closing it keeps the
// drawing: its story or the project still owns the window, which remembers the placement so
// that the frame opens where it was.

#include "view/MDIChildBase.h"

#include <QPointer>

class CDrawWnd;
class CDrawWndView;
class QScrollBar;

class CDrawWndFrame : public CMDIChildBase {
    Q_OBJECT
public:
    explicit CDrawWndFrame(CDrawWnd& window, QWidget* parent = nullptr);
    ~CDrawWndFrame() override;

    CDrawWnd* Window() const { return m_window; }
    CDrawWndView* View() const { return m_view; }
    QScrollBar* ScrollBar(bool vertical) const { return vertical ? m_vertical : m_horizontal; }

    // The drawing window becomes the main frame's active one.
    void OnActivateWindow() override;

    // The placement as the project file keeps it (44 bytes), and back.
    std::vector<uint8_t> SavePlacement() const;
    // The normal rectangle and show state of a stored placement; false when it holds none.
    static bool ReadPlacement(const std::vector<uint8_t>& bytes, QRect* normal, int* showState);

    // Closes the frame and keeps the drawing, with no questions asked.
    void CloseForGood();

signals:
    // The drawing window was activated.
    void drawingWindowActivated(CDrawWndFrame* frame);
    // The frame is about to close; the drawing window no longer has it.
    void drawingWindowClosing(CDrawWndFrame* frame);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window's placement follows every move, resize and maximise, so that a project saved
    // with the frame open reopens it as it was.
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowScrollPositions();
    // A scroll bar's action (step, page, thumb moved) as the window's scroll message.
    void ScrollBarAction(bool vertical, int action);
    static void Scroll(CDrawWnd& window, bool vertical, int code, int position);
    void Detach();
    void KeepPlacement();

    CDrawWnd* m_window;
    CDrawWndView* m_view = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    bool m_settingScrollBars = false;
};
