// The program: the application object, the real modal driver and the main frame.

#include "app/CameraViewRenderer.h"
#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "app/QtModalDriver.h"
#include "app/QtTranslations.h"
#include "app/SplashWnd.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>


int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Qt takes the user's locale at start-up; numbers are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    // The shipped data folders (HATCH, DIO, ...) lie beside the program.
    SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    InstallQtTurkishTranslations(application);

    CDesignerApp designerApp;
    CQtModalDriver driver;
    CModalDriverScope driverScope(driver);

    // Paths on the command line are taken from the folder the program was started in, before
    // start-up makes the last working folder current.
    std::error_code error;
    const std::filesystem::path launchFolder = std::filesystem::current_path(error);
    if (!designerApp.InitInstance(1))
        return 1;
    CMainFrame& frame = *designerApp.MainFrame();
    CCameraViewRenderer::Install();
    // A settings file of another version or a damaged one: the defaults are in force.
    if (designerApp.StartupSettingsResult() == SettingsReadResult::WrongHeader ||
        designerApp.StartupSettingsResult() == SettingsReadResult::Damaged) {
        const std::string path = designerApp.GetProgramFolder() + "/" + kSettingsFileName;
        QTimer::singleShot(0, &frame, [path] {
            std::string text;
            FormatResString(text, 22522, path.c_str());
            MessageBoxText(text, MB_ICONINFORMATION);
        });
    }

    // The command line is one path (options of the program itself aside); a relative one is
    // taken from the folder the program was started in.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0)
            continue;
        std::filesystem::path full(CommandLinePath(argv[i]));
        if (full.is_relative() && !launchFolder.empty())
            full = launchFolder / full;
        commandLine = full.string();
        break;
    }
    // The start-up picture; when it goes, the start-up project opens.
    QPointer<CSplashWnd> splash = new CSplashWnd(frame, commandLine);
    splash->Start();

    // Start-up check for scripts and CI: quit as soon as the main loop runs.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit-after-start") == 0)
            QTimer::singleShot(0, &application, &QApplication::quit);

    frame.UpdateTitle();
    const int result = application.exec();
    delete splash.data();
    designerApp.ExitInstance();
    SetCurrentProject(nullptr);
    return result;
}
