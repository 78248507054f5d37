// QREPORT over one story of an n x n grid of rooms (each room a floor slab with its four walls,
// a door in its bottom wall), the report command file written to a temporary cache folder and
// the report program not started. The reference writes the same bytes with plain buffered writes
// in the same run. The time per room should stay flat as the grid grows.
#include "BenchSupport.h"

#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "editing/QreportCommand.h"
#include "editing/ReportFile.h"
#include "model/CommandFactory.h"
#include "model/TypeCodes.h"
#include "platform/CacheFolder.h"
#include "structure/Slab.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Grid spacing, measured between wall axes. Walls are 0.2 thick, so a room's floor is 3.8 wide
// between wall faces.
constexpr double kRoom = 4.0;

struct Plan : BENCH_PROJECT {
    int rooms = 0;

    Plan(int n, bool)
    {
        // Both maps are keyed by the grid column and row of the wall's lower-left end, so a room
        // finds its walls by index. For n = 10 there are 2 * 10 * 11 = 220 walls.
        std::map<std::pair<int, int>, CWall*> horizontal, vertical;
        auto wall = [&](double x0, double y0, double x1, double y1) {
            auto* w = new CWall(window, OBJ_WALL);
            w->AssignNewId();
            w->SetVertexXY(0, x0, y0);
            w->SetVertexXY(1, x1, y1);
            w->SetThickness(0.2);
            w->SetDelta(0.1);
            w->SetHatch(CWall::kNoHatch, 3, 7);
            w->NormalizeDirection();
            w->AddToDrawing(window, false);
            return w;
        };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                horizontal[{i, j}] = wall(i * kRoom, j * kRoom, (i + 1) * kRoom, j * kRoom);
                vertical[{j, i}] = wall(j * kRoom, i * kRoom, j * kRoom, (i + 1) * kRoom);
            }
        // Runs when all the walls stand, before any slab or door takes them as parents.
        window->Regenerate();
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                auto* room = new CSlab(window, CSlab::KIND_ROOM);
                room->AssignNewId();
                room->SetName("Oda " + std::to_string(++rooms));
                // Drops whatever vertices the new slab starts with, so the outline holds just the
                // four corners appended below.
                room->RemoveVertices(room->GetVertexCount());
                // Insets the floor by half a wall on each side: room 0 runs from 0.1 to 3.9.
                const double x = i * kRoom + 0.1, y = j * kRoom + 0.1, s = kRoom - 0.2;
                for (const auto& p : {std::pair{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}})
                    room->AppendVertex(p.first, p.second, 0.0);
                // Bottom, right, top, left: the same order as the outline's edges. A wall between
                // two rooms becomes a parent of both slabs.
                for (CWall* w : {horizontal[{i, j}], vertical[{i + 1, j}], horizontal[{i, j + 1}], vertical[{i, j}]})
                    room->AddParent(*w, true);
                window->GetObjects().Add(room);
                auto* door = new CDoorWindow(window);
                door->AssignNewId();
                door->SetWidth(0.9);
                door->SetHeight(2.1);
                window->GetObjects().Add(door);
                door->AddParent(*horizontal[{i, j}], true);
            }
    }
};

// Redirects the cache folder and the launcher for one benchmark run. Members initialise in
// declaration order, so path must stay ahead of previous, whose initialiser uses it.
struct CacheFolder {
    std::string path = std::filesystem::temp_directory_path().string() + "/bench_qreport";
    std::string previous = SetUserCacheFolder(path);
    ReportLauncher launcher =
        SetReportLauncher([](const std::string&, const std::vector<std::string>&, const std::string&) { return true; });
    ~CacheFolder()
    {
        // Both settings are put back before the folder is deleted, with the report and plain.tmp
        // in it.
        SetReportLauncher(launcher);
        SetUserCacheFolder(previous);
        std::filesystem::remove_all(path);
    }
};

void BM_Qreport(benchmark::State& state)
{
    CacheFolder cache;
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    for (auto _ : state) {
        // Creating and destroying the command is part of the measured time; building the plan is
        // not.
        std::unique_ptr<CCommand> command(CreateCommand(CQreportCommand::ID_QREPORT, plan.window));
        command->Start();
    }
    state.SetItemsProcessed(state.iterations() * plan.rooms);
    // Must be read while cache is alive, since its destructor deletes the report.
    state.counters["bytes"] = double(std::filesystem::file_size(CReportFile::FilePath()));
}

// The same bytes written by plain buffered writes, line by line.
void BM_PlainWritesOfTheSameBytes(benchmark::State& state)
{
    CacheFolder cache;
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    // The temporary command is destroyed at the end of this statement, before the report is opened
    // for reading.
    std::unique_ptr<CCommand>(CreateCommand(CQreportCommand::ID_QREPORT, plan.window))->Start();
    std::ifstream in(CReportFile::FilePath(), std::ios::binary);
    std::vector<std::string> lines;
    // getline strips the newline, so it is put back; binary mode leaves any carriage return in the
    // line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    const std::string path = cache.path + "/plain.tmp";
    for (auto _ : state) {
        // Opening and closing are timed too, so the final flush of the buffer counts.
        FILE* file = std::fopen(path.c_str(), "wb");
        for (const std::string& line : lines)
            std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }
    state.SetItemsProcessed(state.iterations() * plan.rooms);
}

// The arguments are grid sides: 100, 400 and 1600 rooms.
BENCHMARK(BM_PlainWritesOfTheSameBytes)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qreport)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
