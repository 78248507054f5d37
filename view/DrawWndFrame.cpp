/*
 * Wraps one drawing window in an MDI child: a grid with the view and two scroll bars, whose
 * actions are turned into the window's scroll messages. m_window is the state that everything
 * hangs on; it becomes null in Detach or when the view reports the window destroyed, so code that
 * can run later tests it first. Closing has a fixed order: the window may refuse, then commands
 * and sketch mode end, the placement is stored, listeners are told, and the frame detaches. A
 * drawing that is not kept leaves the project only after that.
 */
#include "view/DrawWndFrame.h"

#include "model/Project.h"

#include "model/DrawWnd.h"
#include "model/SketchState.h"
#include "view/DrawWndView.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QScrollBar>

#include <cstring>

namespace {

// Stores the value low byte first, whatever the machine's own order: 44 becomes 2C 00 00 00 and -1
// becomes four FF bytes. The vector must already reach offset + 4.
void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    const auto u = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(u >> (8 * i));
}

// Reverses PutInt and checks no bounds, so the caller tests the size first, as ReadPlacement does
// with its 44 bytes.
int32_t GetInt(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t(bytes[offset + size_t(i)]) << (8 * i);
    return int32_t(u);
}

} // namespace

CDrawWndFrame::CDrawWndFrame(CDrawWnd& window, QWidget* parent)
    : CMDIChildBase(parent), m_window(&window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    SetKind(window.GetWindowKind());
    setWindowTitle(QString::fromStdString(window.GetTitle()));

    auto* client = new QWidget;
    auto* layout = new QGridLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new CDrawWndView(window, client);
    m_horizontal = new QScrollBar(Qt::Horizontal, client);
    m_vertical = new QScrollBar(Qt::Vertical, client);
    // The range comes before ShowScrollPositions: a bar clamps its value to the range it has, and
    // Qt's default ends at 99.
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->setRange(0, 100);
        bar->setPageStep(10);
    }
    layout->addWidget(m_view, 0, 0);
    layout->addWidget(m_vertical, 0, 1);
    layout->addWidget(m_horizontal, 1, 0);
    setWidget(client);
    ShowScrollPositions();

    connect(m_view, &CDrawWndView::titleChanged, this, &QWidget::setWindowTitle);
    // Listeners are told while Window() still answers. Detach is not used here, as it would call
    // into a window that is going away, and the view has already dropped its own pointer. The
    // deletion is deferred because the signal comes from a child that is still running.
    connect(m_view, &CDrawWndView::windowDestroyed, this, [this] {
        emit drawingWindowClosing(this);
        m_window = nullptr;
        LeaveOpenList();
        hide();
        deleteLater();
    });
    connect(m_view, &CDrawWndView::scrollPositionsChanged, this,
            [this] { ShowScrollPositions(); });
    // The bars' steps and the dragged thumb go to the window, which shifts the picture as it
    // goes; once the thumb is let go the plan is drawn again.
    for (bool vertical : {false, true}) {
        QScrollBar* bar = ScrollBar(vertical);
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, vertical](int action) { ScrollBarAction(vertical, action); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, vertical] {
            if (m_window)
                Scroll(*m_window, vertical, CDrawWnd::SB_ENDSCROLL, 0);
        });
    }
    // Paired with SetFrameExists(false) in Detach.
    window.SetFrameExists(true);
    m_view->setFocus();
}

CDrawWndFrame::~CDrawWndFrame()
{
    // Covers a frame destroyed without a close, for example by its parent. After a normal close
    // m_window is null and this does nothing. It has to run before the child view is destroyed,
    // whose destructor would otherwise still use the window.
    Detach();
}

void CDrawWndFrame::Detach()
{
    if (!m_window)
        return;
    CDrawWnd* window = m_window;
    // Cleared before the calls below, so that anything they lead back to finds the frame without a
    // window.
    m_window = nullptr;
    window->SetFrameExists(false);
    // Another view may have become the host meanwhile; that one stays.
    if (window->GetHost() == m_view)
        window->SetHost(nullptr);
    m_view->ForgetWindow();
}

void CDrawWndFrame::ShowScrollPositions()
{
    if (!m_window)
        return;
    // While the flag is set ScrollBarAction returns at once, so a position that came from the
    // window is not sent back to it.
    m_settingScrollBars = true;
    m_horizontal->setValue(m_window->GetScrollPosition(false));
    m_vertical->setValue(m_window->GetScrollPosition(true));
    m_settingScrollBars = false;
}

void CDrawWndFrame::Scroll(CDrawWnd& window, bool vertical, int code, int position)
{
    if (vertical)
        window.OnVScroll(code, position);
    else
        window.OnHScroll(code, position);
}

void CDrawWndFrame::ScrollBarAction(bool vertical, int action)
{
    // Qt reports an action after moving the slider position but before changing the value, hence
    // sliderPosition() below: a page step from 50 already reads 60 there while value() is still
    // 50. A move without a held thumb, such as the wheel's, gets its end message at once. The
    // window is tested again after the first message, since handling it may take the window away.
    if (m_settingScrollBars || !m_window)
        return;
    int code = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = CDrawWnd::SB_LINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: code = CDrawWnd::SB_LINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = CDrawWnd::SB_PAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = CDrawWnd::SB_PAGEDOWN; break;
    case QAbstractSlider::SliderMove: code = CDrawWnd::SB_THUMBTRACK; break;
    default: return;
    }
    Scroll(*m_window, vertical, code, ScrollBar(vertical)->sliderPosition());
    // A step is over at once; a dragged thumb ends when it is let go.
    if (code != CDrawWnd::SB_THUMBTRACK || !ScrollBar(vertical)->isSliderDown())
        if (m_window)
            Scroll(*m_window, vertical, CDrawWnd::SB_ENDSCROLL, 0);
}

void CDrawWndFrame::OnActivateWindow()
{
    if (m_window)
        m_window->FillLayerCombo();
    emit drawingWindowActivated(this);
}

std::vector<uint8_t> CDrawWndFrame::SavePlacement() const
{
    std::vector<uint8_t> bytes(44, 0);
    PutInt(bytes, 0, 44);
    PutInt(bytes, 4, 0);
    // Show state: 2 minimised, 3 maximised, 1 normal.
    PutInt(bytes, 8, isMinimized() ? 2 : isMaximized() ? 3 : 1);
    PutInt(bytes, 12, -1);
    PutInt(bytes, 16, -1);
    PutInt(bytes, 20, -1);
    PutInt(bytes, 24, -1);
    // A minimised or maximised frame stores the rectangle it would return to; if Qt has none yet,
    // the current one serves.
    const QRect normal = (isMinimized() || isMaximized()) && !normalGeometry().isEmpty()
                             ? normalGeometry()
                             : geometry();
    PutInt(bytes, 28, normal.left());
    PutInt(bytes, 32, normal.top());
    // The right and bottom edges are exclusive, unlike QRect::right(): left 10 and width 300 store
    // 310, and ReadPlacement gets 310 - 10 = 300 back.
    PutInt(bytes, 36, normal.left() + normal.width());
    PutInt(bytes, 40, normal.top() + normal.height());
    return bytes;
}

bool CDrawWndFrame::ReadPlacement(const std::vector<uint8_t>& bytes, QRect* normal,
                                  int* showState)
{
    // The size test protects the fixed offsets read below; a zero length field marks a record that
    // was never filled.
    if (bytes.size() < 44 || GetInt(bytes, 0) == 0)
        return false;
    *showState = GetInt(bytes, 8);
    const int left = GetInt(bytes, 28);
    const int top = GetInt(bytes, 32);
    const int right = GetInt(bytes, 36);
    const int bottom = GetInt(bytes, 40);
    // An empty or inverted rectangle counts as no placement. The show state has been written by
    // then, so callers must go by the result.
    if (right <= left || bottom <= top)
        return false;
    *normal = QRect(left, top, right - left, bottom - top);
    return true;
}

void CDrawWndFrame::KeepPlacement()
{
    // Moves and resizes before the frame is shown are only its setup and must not overwrite the
    // stored placement.
    if (m_window && isVisible())
        m_window->SetWindowPlacement(SavePlacement());
}

void CDrawWndFrame::changeEvent(QEvent* event)
{
    CMDIChildBase::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        KeepPlacement();
}

void CDrawWndFrame::moveEvent(QMoveEvent* event)
{
    CMDIChildBase::moveEvent(event);
    KeepPlacement();
}

void CDrawWndFrame::resizeEvent(QResizeEvent* event)
{
    CMDIChildBase::resizeEvent(event);
    KeepPlacement();
}

void CDrawWndFrame::CloseForGood()
{
    close();
}

void CDrawWndFrame::closeEvent(QCloseEvent* event)
{
    // A plain drawing made by a transfer asks whether it stays in the project.
    if (m_window && !m_window->OnCloseRequest()) {
        // Nothing has been changed yet, so a refused close leaves the frame working as before.
        event->ignore();
        return;
    }
    // Read now, because Detach clears m_window.
    CDrawWnd* dropped = m_window && m_window->DeletesOnDestroy() ? m_window : nullptr;
    if (m_window) {
        // The running command goes with the frame (its context toolbar too): a window opened
        // again starts idle, not in the middle of a half-drawn object.
        if (!m_window->IsHandlingInput())
            m_window->CancelCommands();
        // Sketch mode ends without zooming back; the placement is kept for the next frame.
        if (m_window->GetSketchState()) {
            m_window->GetSketchState()->End(false);
            m_window->SetSketchState(nullptr);
        }
        // Needs both the window pointer and the frame's geometry, so it comes before Detach and
        // the base class's close.
        m_window->SetWindowPlacement(SavePlacement());
        emit drawingWindowClosing(this);
        Detach();
    }
    CMDIChildBase::closeEvent(event);
    // Not kept: out of the project (and deleted) once the frame has let go of it.
    if (dropped)
        if (CProject* project = CurrentProject())
            project->CloseWindow(dropped);
}
