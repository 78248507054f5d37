// Walls of an n x n grid of rooms (2 n (n + 1) plastered, hatched walls; 100 x 100 rooms give
// about 20k walls) with a column at a tenth of the joints: a full regeneration of the plan
// (outlines, plaster, joins at every joint, column cuts, hatch polygons). The reference is the
// same grid drawn as drafting lines, regenerated in the same run. The time per wall should stay
// flat as the grid grows.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "structure/Column.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

constexpr double kRoom = 4.0;

struct Plan : BENCH_PROJECT {
    int walls = 0;

    Plan(int n, bool lines)
    {
        auto add = [&](double x0, double y0, double x1, double y1) {
            ++walls;
            if (lines) {
                AddOnJoints(window, new CLine(window), {x0, y0}, {x1, y1});
                return;
            }
            auto* wall = new CWall(window, OBJ_WALL);
            wall->AssignNewId();
            wall->SetVertexXY(0, x0, y0);
            wall->SetVertexXY(1, x1, y1);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            wall->SetFlags2(OBJF2_PLASTER, true);
            wall->SetPlasterThickness(0.02);
            wall->SetHatch(25035, 3, 7);
            wall->NormalizeDirection();
            wall->AddToDrawing(window, false);
        };
        if (!lines)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i)
                    if ((i + j) % 10 == 0) {
                        AddColumnAt(window, {i * kRoom, j * kRoom}, 0.3, 0.3);
                    }
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                add(i * kRoom, j * kRoom, (i + 1) * kRoom, j * kRoom);
                add(j * kRoom, i * kRoom, j * kRoom, (i + 1) * kRoom);
            }
        window->Regenerate();
    }
};


void BM_RegenerateGridAsLines(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), true);
    for (auto _ : state)
        plan.window->Regenerate();
    state.SetItemsProcessed(state.iterations() * plan.walls);
}

void BM_RegenerateGridOfWalls(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.SetItemsProcessed(state.iterations() * plan.walls);
}

BENCHMARK(BM_RegenerateGridAsLines)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateGridOfWalls)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
