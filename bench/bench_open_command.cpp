// Opening a project of 100k lines through the Open command's path (the main frame's
// OpenProject: progress dialog, reading, regenerating and showing the story windows, title,
// recent files) next to the library's own read of the same file (CProject from the file), in
// the same run.
#include "BenchSupport.h"

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "drafting/Line.h"
#include "platform/Profile.h"

#include <QApplication>

#include <filesystem>
#include <random>

namespace {

constexpr int kLines = 100000;

const std::string& Folder()
{
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-open-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return dir;
}

// Two stories, 100k lines on the first, each on the joints at its ends.
const std::string& ProjectFile()
{
    static const std::string path = [] {
        CProject project("Bench");
        SetCurrentProject(&project);
        project.InsertStory(0, true);
        CDrawWnd* window = project.GetStory(0)->GetWindow();
        std::mt19937 rng(7);
        for (int i = 0; i < kLines; ++i)
            AddRandomLine(window, rng, [](CLine&) {});
        project.activeWindowIndex = 0;
        const std::string p = Folder() + "/open.prj";
        if (!project.Save(p))
            std::abort();
        SetCurrentProject(nullptr);
        return p;
    }();
    return path;
}

// Reference: the library reads the file into a project.
void BM_LibraryOpen(benchmark::State& state)
{
    const std::string& path = ProjectFile();
    for (auto _ : state) {
        auto project = std::make_unique<CProject>(true, path);
        benchmark::DoNotOptimize(project->GetStoryCount());
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibraryOpen)->Unit(benchmark::kMillisecond);

// The Open command after its file dialog: progress, read, regenerate and show the windows;
// with the argument 1 the events that follow are handled too (the first paint of the plan).
void BM_OpenCommand(benchmark::State& state)
{
    const bool paint = state.range(0) != 0;
    const std::string& path = ProjectFile();
    SetProfileFilePath(Folder() + "/profile.ini");
    CMainFrame frame;
    frame.show();
    for (auto _ : state) {
        if (!frame.OpenProject(path, true))
            state.SkipWithError("open failed");
        if (paint)
            QApplication::processEvents();
        state.PauseTiming();
        frame.CloseAllWindows();
        frame.DeleteProject();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CDesignerApp designerApp;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
