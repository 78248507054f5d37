#include "view/DrawWndView.h"

#include "geometry/ColorPalette.h"
#include "model/Command.h"
#include "model/Project.h"
#include "platform/Cp1254.h"
#include "platform/MessagePump.h"
#include "view/WindowDevice.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

CDrawWndView::CDrawWndView(CDrawWnd& window, QWidget* parent) : QWidget(parent), m_window(&window)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (!dynamic_cast<CWindowDevice*>(m_window->GetOwnDevice()))
        m_window->SetOwnDevice(std::make_unique<CWindowDevice>(m_window));
    if (CWindowDevice* device = Device())
        device->SetSurface(this);
    m_window->SetHost(this);
    // The window's cursor, and the 100 ms timer of the window.
    m_window->SetCursorId(CDrawWnd::CURSOR_DEFAULT);
    setCursor(CursorShapeOf(m_window->GetCursorId()));
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_window->OnTimer(CDrawWnd::TIMER_ID); });
    m_timer.start();
}

CDrawWndView::~CDrawWndView()
{
    if (!m_window)
        return;
    if (m_window->GetHost() == this)
        m_window->SetHost(nullptr);
    if (CWindowDevice* device = Device())
        device->SetSurface(nullptr);
}

CWindowDevice* CDrawWndView::Device() const
{
    return m_window ? dynamic_cast<CWindowDevice*>(m_window->GetOwnDevice()) : nullptr;
}

void CDrawWndView::WindowDestroyed()
{
    m_timer.stop();
    m_window = nullptr;
    emit windowDestroyed();
}

void CDrawWndView::ForgetWindow()
{
    m_timer.stop();
    if (m_window) {
        if (CWindowDevice* device = Device())
            device->SetSurface(nullptr);
    }
    m_window = nullptr;
}

void CDrawWndView::Invalidate()
{
    m_fullRepaintDue = true;
    update();
}

void CDrawWndView::TitleChanged(const std::string& title)
{
    emit titleChanged(QString::fromStdString(title));
}

void CDrawWndView::MoveCursor(int32_t px, int32_t py)
{
    // Pointer warping exists only where the platform lets a program move the pointer.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland") || platform == QLatin1String("offscreen") ||
        platform == QLatin1String("minimal"))
        return;
    QCursor::setPos(mapToGlobal(QPoint(px, py)));
}

void CDrawWndView::CursorChanged(int32_t cursorId)
{
    setCursor(CursorShapeOf(cursorId));
}

void CDrawWndView::LayerTableChanged()
{
    emit layerTableChanged();
}

void CDrawWndView::ScrollPositionsChanged()
{
    emit scrollPositionsChanged();
}

bool CDrawWndView::event(QEvent* event)
{
    // Long work that pumps events must not be re-entered by the running command.
    if (IsPumpingMessages()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void CDrawWndView::FullRepaintIfDue()
{
    if (m_fullRepaintDue)
        FullRepaint();
}

void CDrawWndView::FullRepaint()
{
    CWindowDevice* device = Device();
    if (!device)
        return;
    // No full draw while a project is closed, or while a scroll bar is dragged (the picture
    // stays as it is until scrolling ends), or while drawing outside a repaint is under way.
    if (!m_window || !CurrentProject() || m_window->IsScrolling(false) || m_window->IsScrolling(true) ||
        device->NestingCount() > 0)
        return;
    m_fullRepaintDue = false;
    if (!device->EnsureImage())
        return;
    QImage& image = device->Image();
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(m_window->GetBackgroundColour(), r, g, b);
    image.fill(QColor(r, g, b));
    QPainter painter(&image);
    CScreenDevice screen(m_window, &painter);
    m_window->OnPaint(screen);
}

void CDrawWndView::RepaintNow()
{
    CWindowDevice* device = Device();
    if (!device || !m_window || !CurrentProject() || !device->EnsureImage())
        return;
    if (device->NestingCount() == 0) {
        FullRepaint();
        repaint();
        return;
    }
    // A drawing pass holds the picture: the plan goes into an image of its own and then
    // over the picture through the pass's painter.
    QImage image(device->Image().size(), QImage::Format_RGB32);
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(m_window->GetBackgroundColour(), r, g, b);
    image.fill(QColor(r, g, b));
    {
        QPainter painter(&image);
        CScreenDevice screen(m_window, &painter);
        m_window->OnPaint(screen);
    }
    device->PutImage(image);
    repaint();
}

void CDrawWndView::paintEvent(QPaintEvent* event)
{
    FullRepaintIfDue();
    QPainter painter(this);
    const CWindowDevice* device = Device();
    if (device && !device->Image().isNull())
        painter.drawImage(event->rect(), device->Image(), event->rect());
    else
        painter.fillRect(event->rect(), Qt::white);
}

void CDrawWndView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_window)
        return;
    m_window->SetClientSize(width(), height());
    if (CWindowDevice* device = Device(); device && device->NestingCount() == 0)
        device->EnsureImage();
    Invalidate();
}

namespace {

void AddMenuItems(QMenu& menu, const std::vector<CONTEXT_MENU_ITEM>& items)
{
    for (const CONTEXT_MENU_ITEM& item : items) {
        switch (item.kind) {
        case CONTEXT_MENU_ITEM::ITEM:
            menu.addAction(QString::fromStdString(item.label))->setData(item.commandId);
            break;
        case CONTEXT_MENU_ITEM::SEPARATOR:
            menu.addSeparator();
            break;
        case CONTEXT_MENU_ITEM::SUBMENU:
            AddMenuItems(*menu.addMenu(QString::fromStdString(item.label)), item.items);
            break;
        }
    }
}

// The key codes the window handles itself (0: none of them).
int WindowKeyOf(const QKeyEvent& event)
{
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Plus: return keypad ? 107 : 0;
    case Qt::Key_Minus: return keypad ? 109 : 0;
    default: return 0;
    }
}

// The character a key gives the command (Esc, Enter, Ctrl+C and the typed characters of
// the code page); 0 for none.
uint32_t CommandCharOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    default: break;
    }
    if (event.key() == Qt::Key_C && event.modifiers().testFlag(Qt::ControlModifier))
        return 3;
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    const std::string typed = text.left(1).toStdString();
    const std::string bytes = Utf8ToCp1254(typed);
    if (bytes.size() != 1)
        return 0;
    // A character the code page cannot hold reaches the command as one it can refuse.
    if (bytes[0] == '?' && typed != "?")
        return kUnholdableCharacter;
    return uint32_t(uint8_t(bytes[0]));
}

} // namespace

int32_t CDrawWndView::ShowContextMenu(const CONTEXT_MENU& menu, int32_t px, int32_t py)
{
    QMenu popup(this);
    AddMenuItems(popup, menu.items);
    const QAction* chosen = popup.exec(mapToGlobal(QPoint(px, py)));
    return chosen ? chosen->data().toInt() : 0;
}

bool CDrawWndView::TakeFocus()
{
    // A click into a window whose frame is not active (the focus still in a coordinate box
    // or a floating bar's combo box) activates it and only brings the keyboard back: the
    // point counts once the view really holds the focus, so a click meant to leave a box
    // never places a point by the way.
    if (!isActiveWindow())
        activateWindow();
    setFocus(Qt::MouseFocusReason);
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr || focus == this;
}

void CDrawWndView::ScrollContent(int32_t dx, int32_t dy)
{
    // The picture lives in the backing image, which every paint copies to the screen: the
    // image moves, and the strip it uncovers shows the background until the plan is drawn
    // again (when the scroll ends).
    CWindowDevice* device = Device();
    if (!m_window || !device || device->Image().isNull() || device->NestingCount() > 0 || (dx == 0 && dy == 0)) {
        scroll(dx, dy);
        return;
    }
    QImage& image = device->Image();
    const QImage moved = image.copy();
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(m_window->GetBackgroundColour(), r, g, b);
    image.fill(QColor(r, g, b));
    {
        QPainter painter(&image);
        painter.drawImage(QPoint(dx, dy), moved);
    }
    update();
}

void CDrawWndView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_window)
        return;
    const QPoint p = event->position().toPoint();
    m_window->OnMouseMove(0, p.x(), p.y());
}

void CDrawWndView::mousePressEvent(QMouseEvent* event)
{
    if (!m_window) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton: m_window->OnLButtonDown(0, p.x(), p.y()); break;
    case Qt::RightButton: m_window->OnRightButtonDown(false, p.x(), p.y()); break;
    case Qt::MiddleButton: m_window->OnRightButtonDown(true, p.x(), p.y()); break;
    default: QWidget::mousePressEvent(event); return;
    }
    event->accept();
}

void CDrawWndView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_window) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    m_window->OnLButtonUp(0, p.x(), p.y());
}

void CDrawWndView::keyPressEvent(QKeyEvent* event)
{
    if (!m_window) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = WindowKeyOf(*event);
    // The repeat count grows while a key is held (commands turn faster the longer it is).
    if (key) {
        m_keyRepeat = event->isAutoRepeat() && key == m_repeatedKey ? m_keyRepeat + 1 : 1;
        m_repeatedKey = key;
        m_window->OnKeyDown(key, m_keyRepeat, 0);
    }
    if (const uint32_t ch = CommandCharOf(*event))
        m_window->OnChar(ch);
    if (!key && !CommandCharOf(*event))
        QWidget::keyPressEvent(event);
}

void CDrawWndView::keyReleaseEvent(QKeyEvent* event)
{
    if (const int key = WindowKeyOf(*event); key && m_window)
        m_window->OnKeyUp(key, 1, 0);
    else
        QWidget::keyReleaseEvent(event);
}

void CDrawWndView::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button's press already ran the command's context action.
    event->accept();
}

Qt::CursorShape CursorShapeOf(int32_t cursorId)
{
    switch (cursorId) {
    case 24020: return Qt::CrossCursor;
    case 24030: return Qt::ArrowCursor;
    case 24260: return Qt::SizeAllCursor;
    case 24350: return Qt::CrossCursor;   // hatching
    case 24390: return Qt::PointingHandCursor;
    case 24450: return Qt::UpArrowCursor;
    case 24460: return Qt::IBeamCursor;
    case 24490: return Qt::CrossCursor;          // a stair's point
    case 24520: return Qt::PointingHandCursor;   // a railing line
    case 24500: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}
