// Importing the earlier program's export of a generated building (S stories, an n x n axis
// grid at 5 m, a column on every crossing, beams between all neighbouring columns) next to
// building the same axes, columns and beams directly through the library and regenerating
// them, in the same run. Time per object should stay flat from the 15 x 15 to the 30 x 30
// grid: every line of every pass finds its axes, columns and beams without walking the plan.
#include "BenchSupport.h"

#include "structure/Axis.h"
#include "structure/AxisCommand.h"
#include "structure/Beam.h"
#include "structure/EarlierImport.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr double kBay = 5.0;

std::string AxisName(bool vertical, int i)
{
    return (vertical ? "X" : "Y") + std::to_string(i + 1);
}

std::string ColumnName(int i, int j)
{
    return "S" + std::to_string(i) + "_" + std::to_string(j);
}

void WriteFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// The five files of the building in a folder of their own (made once per size).
std::string ExportFolder(int stories, int n)
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("tessaro-import-" + std::to_string(stories) + "-" +
                                                   std::to_string(n)))
            .string();
    std::filesystem::create_directories(folder);
    std::string kot, aks, kolon, kiris;
    for (int s = 1; s <= stories; ++s)
        kot += std::to_string(3.0 * s) + "\r\n";
    for (int i = 0; i < n; ++i) {
        aks += AxisName(true, i) + ",,0,2,0," + std::to_string(i * kBay) + ",0,0,0\r\n";
        aks += AxisName(false, i) + ",,0,1,0,0," + std::to_string(i * kBay) + ",0,0\r\n";
    }
    const std::string tail64 = std::string(55, ',');
    for (int s = 1; s <= stories; ++s)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                kolon += ColumnName(i, j) + ",40,40,," + std::to_string(s) + ",,,,0,300,," +
                         AxisName(false, j) + "," + AxisName(true, i) + ",20,20\r\n";
                // The beam to the right and the one above, between column faces.
                if (i + 1 < n)
                    kiris += "K" + std::to_string(i) + "_" + std::to_string(j) + "h," + AxisName(false, j) +
                             ",0,25,50," + ColumnName(i, j) + "," + ColumnName(i + 1, j) + ",300,,300" + tail64 +
                             std::to_string(s) + "\r\n";
                if (j + 1 < n)
                    kiris += "K" + std::to_string(i) + "_" + std::to_string(j) + "v," + AxisName(true, i) +
                             ",0,25,50," + ColumnName(i, j) + "," + ColumnName(i, j + 1) + ",300,,300" + tail64 +
                             std::to_string(s) + "\r\n";
            }
    WriteFile(folder + "/_kot.txt", kot);
    WriteFile(folder + "/_aks.txt", aks);
    WriteFile(folder + "/_kolon.txt", kolon);
    WriteFile(folder + "/_pol.txt", "");
    WriteFile(folder + "/_kiris.txt", kiris);
    return folder;
}

int64_t ObjectCount(int stories, int n)
{
    return int64_t(stories) * (2 * n + n * n + 2 * n * (n - 1));
}

void BM_ImportEarlierProject(benchmark::State& state)
{
    const int stories = int(state.range(0)), n = int(state.range(1));
    const std::string folder = ExportFolder(stories, n);
    for (auto _ : state) {
        CProject project("bench");
        SetCurrentProject(&project);
        CEarlierImport importer(project);
        importer.ImportFolder(folder);
        size_t beams = 0;
        for (int i = 0; i < project.GetStoryCount(); ++i)
            beams += project.GetStory(i)->GetWindow()->GetObjectsOfType(OBJ_BEAM).size();
        if (project.GetStoryCount() != stories || beams != size_t(stories) * 2 * n * (n - 1))
            state.SkipWithError("the import did not make the whole building");
        state.PauseTiming();
        SetCurrentProject(nullptr);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(ObjectCount(stories, n));
    state.SetItemsProcessed(state.iterations() * ObjectCount(stories, n));
}

// The same building put together through the library: axes, columns on their joints, beams
// between the column faces on the column joints, then the stories regenerated and their
// contours computed as the import's end does.
void BM_BuildSameBuildingDirectly(benchmark::State& state)
{
    const int stories = int(state.range(0)), n = int(state.range(1));
    for (auto _ : state) {
        CProject project("bench");
        SetCurrentProject(&project);
        while (project.GetStoryCount() < stories)
            project.InsertStory(0, true);
        for (int s = 0; s < stories; ++s) {
            CDrawWnd* window = project.GetStory(s)->GetWindow();
            for (int i = 0; i < n; ++i) {
                CreateImportedAxis(*window, AxisName(true, i), {i * kBay, 0.0}, {i * kBay, 10.0});
                CreateImportedAxis(*window, AxisName(false, i), {0.0, i * kBay}, {10.0, i * kBay});
            }
            window->Regenerate();
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    AddColumnAt(window, {i * kBay, j * kBay}, 0.4, 0.4);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const POINT2D at{i * kBay, j * kBay};
                    for (int side = 0; side < 2; ++side) {
                        if ((side == 0 ? i : j) + 1 >= n)
                            continue;
                        const POINT2D to = side == 0 ? POINT2D{at.x + kBay, at.y} : POINT2D{at.x, at.y + kBay};
                        auto* beam = new CBeam(window, OBJ_BEAM, 5);
                        beam->SetThickness(0.25);
                        beam->SetDelta(0.125);
                        beam->SetHeight(0.5);
                        AddOnJoints(window, beam, at, to);
                        const double dx = side == 0 ? 0.2 : 0.0, dy = side == 0 ? 0.0 : 0.2;
                        beam->SetVertexDelta(0, dx, dy);
                        beam->SetVertexDelta(1, -dx, -dy);
                        beam->SetVertexXY(0, at.x + dx, at.y + dy);
                        beam->SetVertexXY(1, to.x - dx, to.y - dy);
                        beam->Rejoin();
                    }
                }
        }
        project.RedrawAllWindows(false);
        for (int s = 0; s < stories; ++s)
            CalculateContours(*project.GetStory(s)->GetWindow());
        state.PauseTiming();
        SetCurrentProject(nullptr);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(ObjectCount(stories, n));
    state.SetItemsProcessed(state.iterations() * ObjectCount(stories, n));
}

BENCHMARK(BM_ImportEarlierProject)->Args({20, 15})->Args({20, 30})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuildSameBuildingDirectly)->Args({20, 15})->Args({20, 30})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
