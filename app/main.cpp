// The program: the application object, the real modal driver and the main frame.

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "app/QtModalDriver.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Opens the project file and shows its windows: those that were open when it was saved, or
// else the plan of its first story. Null when the file cannot be read (the user was told).
std::unique_ptr<CProject> OpenProjectForStart(const std::string& path)
{
    auto project = std::make_unique<CProject>(true, path);
    if (project->GetStoryCount() == 0)
        return nullptr;
    SetCurrentProject(project.get());
    project->RedrawAllWindows(true);
    project->ShowWindows();
    bool shown = false;
    for (int32_t i = 0; i < project->GetWindowCount(); ++i)
        if (CDrawWnd* window = project->GetWindow(i); window && window->FrameExists())
            shown = true;
    if (!shown)
        project->GetStory(0)->OpenWindow(true);
    return project;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Qt takes the user's locale at start-up; numbers are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    // The shipped data folders (HATCH, DIO, ...) lie beside the program.
    SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());

    CDesignerApp designerApp;
    CQtModalDriver driver;
    CModalDriverScope driverScope(driver);

    // The project named on the command line (declared before the frame goes, so that the
    // frame and its windows are destroyed first).
    std::unique_ptr<CProject> project;
    // Paths on the command line are taken from the folder the program was started in, before
    // start-up makes the last working folder current.
    std::error_code error;
    const std::filesystem::path launchFolder = std::filesystem::current_path(error);
    if (!designerApp.InitInstance(1))
        return 1;
    CMainFrame& frame = *designerApp.MainFrame();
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

    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        if (path.rfind("--", 0) == 0)
            continue;
        // One leading and one trailing double quote are removed.
        if (!path.empty() && path.back() == '"')
            path.pop_back();
        if (!path.empty() && path.front() == '"')
            path.erase(path.begin());
        std::filesystem::path full(path);
        if (full.is_relative() && !launchFolder.empty())
            full = launchFolder / full;
        project = OpenProjectForStart(full.string());
        break;
    }

    // Start-up check for scripts and CI: quit as soon as the main loop runs.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit-after-start") == 0)
            QTimer::singleShot(0, &application, &QApplication::quit);

    frame.UpdateTitle();
    const int result = application.exec();
    designerApp.ExitInstance();
    SetCurrentProject(nullptr);
    return result;
}
