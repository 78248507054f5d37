#pragma once
// The start-up picture: a topmost borderless window in the middle of the screen for four
// seconds (80 ticks of 50 ms) after the main frame appeared; a click ends it at the next
// tick, a close request before then is ignored. When it goes it opens the project to start
// with: the path of the command line, or else the newest recent file, provided the
// open-last-project option is on.

#include <QImage>
#include <QWidget>

#include <string>

class CMainFrame;
class QTimer;

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    enum : int { TIMER_PERIOD_MS = 50, LAST_TICK = 80 };

    // commandLine: the path the program was started with (may be empty).
    CSplashWnd(CMainFrame& frame, const std::string& commandLine);
    ~CSplashWnd() override;

    // Centres the window on the screen, shows it on top and starts the timer.
    void Start();
    // One tick of the timer: counts up to the last tick, then closes the window, opens the
    // start-up project and deletes the window.
    void OnTimer();
    int TickCount() const { return m_tickCount; }
    // A close from the window system (the user) waits for the four seconds; the program's own
    // quit goes through at once.
    bool AcceptsClose(bool fromWindowSystem) const;

    // The start-up picture (drawn by the program itself).
    static QImage Picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CMainFrame& m_frame;
    std::string m_commandLine;
    QImage m_picture;
    QTimer* m_timer = nullptr;
    int m_tickCount = 0;
    bool m_done = false;
};

// The path of a command line: one leading and one trailing double quote removed.
std::string CommandLinePath(const std::string& commandLine);
// Opens the start-up project: with the open-last-project option on, the command line's path
// (a missing file is reported), or with an empty command line the newest recent file
// (silently, nothing when the list is empty).
void OpenStartupProject(CMainFrame& frame, const std::string& commandLine);
