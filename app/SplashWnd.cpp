/*
 * Shows the start-up picture and then opens the project to start with. Start shows the window,
 * takes the mouse and starts the timer; the ticks, or a click that moves the count to its end,
 * lead to the last part of OnTimer, which runs once, opens the project and deletes the window. The
 * object therefore has to be created with new, and the main frame has to outlive it.
 */
#include "app/SplashWnd.h"

#include "app/MainFrame.h"
#include "app/RecentFiles.h"
#include "model/Settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

std::string CommandLinePath(const std::string& commandLine)
{
    std::string path = commandLine;
    // The quotes are removed independently of each other, so one without its partner goes too.
    // Emptiness is tested again for the front, since a text of a single quote is already empty by
    // then.
    if (!path.empty() && path.back() == '"')
        path.pop_back();
    if (!path.empty() && path.front() == '"')
        path.erase(path.begin());
    return path;
}

void OpenStartupProject(CMainFrame& frame, const std::string& commandLine)
{
    // The option governs both ways: with it off, a path on the command line is not opened either.
    if (!TheGeneralOptions().GetByte(GENERAL_OPTIONS::OpenLastProject))
        return;
    if (!commandLine.empty())
        frame.OpenProject(CommandLinePath(commandLine), true);
    else
        frame.OpenRecentFile(ID_RECENT_FILE_FIRST, false);
}

QImage CSplashWnd::Picture()
{
    // A plan and an elevation of a small house over a dark blue ground, with the program's name.
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 300);
    ground.setColorAt(0.0, QColor(18, 40, 82));
    ground.setColorAt(1.0, QColor(6, 14, 34));
    painter.fillRect(image.rect(), ground);
    painter.setPen(QPen(QColor(90, 130, 190), 1));
    for (int x = 20; x < 480; x += 20)
        painter.drawLine(x, 0, x, 300);
    for (int y = 20; y < 300; y += 20)
        painter.drawLine(0, y, 480, y);
    painter.setPen(QPen(QColor(250, 250, 250), 3));
    painter.drawRect(60, 120, 150, 110);
    painter.drawRect(110, 180, 30, 50);
    painter.drawRect(160, 150, 30, 25);
    QPainterPath roof;
    roof.moveTo(50, 120);
    roof.lineTo(135, 60);
    roof.lineTo(220, 120);
    painter.drawPath(roof);
    painter.setPen(QPen(QColor(255, 200, 60), 2));
    painter.drawRect(270, 90, 160, 120);
    painter.drawLine(350, 90, 350, 210);
    painter.drawLine(270, 150, 350, 150);
    painter.setPen(QColor(255, 255, 255));
    QFont title = painter.font();
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 238, 480, 36), Qt::AlignCenter, QStringLiteral("Tessaro KPX 99"));
    QFont small = title;
    small.setPixelSize(13);
    small.setBold(false);
    painter.setFont(small);
    painter.drawText(QRect(0, 272, 480, 20), Qt::AlignCenter, QStringLiteral("Bina Tasarım Programı"));
    return image;
}

CSplashWnd::CSplashWnd(CMainFrame& frame, const std::string& commandLine)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_frame(frame), m_commandLine(commandLine), m_picture(Picture())
{
    setObjectName(QStringLiteral("splash"));
    // The object must survive a close: the next tick still has to open the project, and OnTimer
    // deletes the window itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The program ends with its main frame, whether the picture still shows or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The window has exactly the picture's size, so paintEvent draws it without scaling.
    setFixedSize(m_picture.size());
    m_timer = new QTimer(this);
    m_timer->setInterval(TIMER_PERIOD_MS);
    connect(m_timer, &QTimer::timeout, this, &CSplashWnd::OnTimer);
}

CSplashWnd::~CSplashWnd() = default;

void CSplashWnd::Start()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // On a 1920 x 1080 screen at 0,0 the 480 x 300 picture goes to 720,390. The area's own origin
    // is added for a screen that does not start at 0,0.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    // Must come before the mouse is grabbed, as Qt lets only a visible widget grab it.
    show();
    raise();
    // A click anywhere, also outside the picture, ends it.
    grabMouse();
    m_timer->start();
}

void CSplashWnd::OnTimer()
{
    if (m_done)
        return;
    // The first 80 ticks only count; the one after them ends the picture.
    if (m_tickCount != LAST_TICK) {
        ++m_tickCount;
        return;
    }
    // Set first, because opening a project may show a message that runs its own event loop, and
    // this part must not be entered again from there.
    m_done = true;
    // Mouse and screen are given back before the project opens; otherwise the topmost picture
    // would cover a message and take its clicks.
    releaseMouse();
    m_timer->stop();
    hide();
    OpenStartupProject(m_frame, m_commandLine);
    // Deleted from the event loop, since this runs inside a signal of the timer that the window
    // owns.
    deleteLater();
}

bool CSplashWnd::AcceptsClose(bool fromWindowSystem) const
{
    return !fromWindowSystem || m_done || m_tickCount >= LAST_TICK;
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, m_picture);
}

void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    // A click anywhere ends the picture at the next tick.
    m_tickCount = LAST_TICK;
    event->accept();
}

void CSplashWnd::closeEvent(QCloseEvent* event)
{
    // Qt reports an event as spontaneous when it comes from the window system and not from the
    // program.
    if (!AcceptsClose(event->spontaneous())) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
