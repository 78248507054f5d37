#include "view/DrawWndView.h"

#include "geometry/ColorPalette.h"
#include "model/Project.h"
#include "platform/MessagePump.h"
#include "view/WindowDevice.h"

#include <QCursor>
#include <QGuiApplication>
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

Qt::CursorShape CursorShapeOf(int32_t cursorId)
{
    switch (cursorId) {
    case 24020: return Qt::CrossCursor;
    case 24030: return Qt::ArrowCursor;
    case 24260: return Qt::SizeAllCursor;
    case 24390: return Qt::PointingHandCursor;
    case 24450: return Qt::UpArrowCursor;
    case 24460: return Qt::IBeamCursor;
    case 24500: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}
