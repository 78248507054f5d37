// The program: the application object, the real modal driver and the main frame.

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "app/QtModalDriver.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Qt takes the user's locale at start-up; numbers are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");

    CDesignerApp designerApp;
    CQtModalDriver driver;
    CModalDriverScope driverScope(driver);

    CMainFrame frame;
    frame.show();

    // Start-up check for scripts and CI: quit as soon as the main loop runs.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit-after-start") == 0)
            QTimer::singleShot(0, &application, &QApplication::quit);

    return application.exec();
}
