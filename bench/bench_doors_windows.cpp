// Doors and windows in the walls of an n x n grid of rooms (2 n (n + 1) plastered walls; 100 x
// 100 rooms give about 20k walls), one opening in every fourth wall (about 5k doors and
// windows, each with its own copy of a shipped type): a full regeneration of the plan, each
// opening cutting its wall's outline and plaster. The reference is the same grid of walls
// without openings, regenerated in the same run. The time per opening should stay flat as the
// grid grows.
//
// Placing one door with the door command (a click on a wall, one slide, a click) into the
// grid of walls without openings, at about 1k, 10k and 100k walls; the placement's undo is not
// timed. The reference is the same placement into a plan of one room, in the same run.
#include "BenchSupport.h"

#include "architecture/DioCommand.h"
#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "model/CommandFactory.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "utilities/FileRoutines.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr double kRoom = 4.0;

const CDoorWindowType& SharedType(bool window)
{
    static std::unique_ptr<CDoorWindowType> types[2];
    std::unique_ptr<CDoorWindowType>& type = types[window ? 1 : 0];
    if (!type) {
        const char* source = std::getenv("TESSARO_SOURCE_DIR");
        const std::string root = source ? source : TESSARO_SOURCE_DIR_DEFAULT;
        type = CDoorWindowType::Load(root + (window ? "/data/DIO/PENCERE/CIFTKANAT.DIO"
                                                    : "/data/DIO/KAPI/TEKKANAT.DIO"));
    }
    return *type;
}

struct Plan : BENCH_PROJECT {
    int walls = 0;
    int openings = 0;

    Plan(int n, bool withOpenings)
    {
        auto add = [&](double x0, double y0, double x1, double y1) {
            auto* wall = new CWall(window, OBJ_WALL);
            wall->AssignNewId();
            wall->SetVertexXY(0, x0, y0);
            wall->SetVertexXY(1, x1, y1);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            wall->SetFlags2(OBJF2_PLASTER, true);
            wall->SetPlasterThickness(0.02);
            wall->NormalizeDirection();
            wall->AddToDrawing(window, false);
            if (withOpenings && walls % 4 == 0) {
                auto* door = new CDoorWindow(window);
                door->AssignNewId();
                door->SetReference(CDoorWindow::REFERENCE_AXIS);
                door->SetMeasuredFrom(CDoorWindow::FROM_MIDDLE);
                door->SetDistance(0.0);
                door->SetWidth(1.0);
                door->SetHeight(openings % 2 ? 1.2 : 2.1);
                door->SetDoorType(SharedType(openings % 2 != 0).Copy());
                window->GetObjects().Add(door);
                door->AddParent(*wall, true);
                ++openings;
            }
            ++walls;
        };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                add(i * kRoom, j * kRoom, (i + 1) * kRoom, j * kRoom);
                add(j * kRoom, i * kRoom, j * kRoom, (i + 1) * kRoom);
            }
        window->Regenerate();
    }
};

void BM_RegenerateWallsAlone(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.SetItemsProcessed(state.iterations() * plan.walls);
}

void BM_RegenerateWallsWithOpenings(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), true);
    for (auto _ : state)
        plan.window->Regenerate();
    state.SetItemsProcessed(state.iterations() * plan.walls);
    state.counters["openings"] = plan.openings;
}

// One door placed with the command's mouse steps in the middle of the first wall.
void BM_PlaceDoor(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    CDrawWnd* window = plan.window;
    window->SetClientSize(1000, 800);
    window->SetTransform(10.0, 10.0, 0.0, 0.0);
    window->SetPickTolerance(0.1);
    window->SetPainted(true);
    window->SetAdvancedSnap(false);
    window->GetDrawTables().GetDrawingSettings().gridLock = 0;
    window->GetDrawTables().GetDrawingSettings().ortho = 0;
    const char* source = std::getenv("TESSARO_SOURCE_DIR");
    SetProgramFolder(std::string(source ? source : TESSARO_SOURCE_DIR_DEFAULT) + "/data");
    TheSettings().Record(DIO_DEFAULTS).SetText(DioField::TypePath, DioField::TypePathSize,
                                               "KAPI\\TEKKANAT.DIO");
    TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Width, 1.0);
    auto mouse = [window](double x, double y, bool click) {
        double cx = 0, cy = 0;
        window->WorldToClient(x, y, &cx, &cy);
        const int32_t px = int32_t(cx), py = int32_t(cy);
        window->OnMouseMove(0, px, py);
        if (click) {
            window->OnLButtonDown(0, px, py);
            window->OnLButtonUp(0, px, py);
        }
    };
    const int objects = window->GetObjects().GetCount();
    int placed = 0;
    for (auto _ : state) {
        window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(CDioCommand::ID_DIO, window)));
        mouse(2.0, 0.0, true);
        mouse(1.5, 0.05, false);
        mouse(1.5, 0.05, true);
        state.PauseTiming();
        placed += window->GetObjects().GetCount() - objects;
        window->CancelCommands();
        window->Undo();
        window->ClearUndo();
        state.ResumeTiming();
    }
    if (placed != int(state.iterations()))
        state.SkipWithError("the door was not placed");
    state.counters["walls"] = plan.walls;
}

BENCHMARK(BM_PlaceDoor)->Arg(1)->Arg(22)->Arg(70)->Arg(223)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegenerateWallsAlone)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateWallsWithOpenings)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
