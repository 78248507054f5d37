// Axes in a story plan of 10k and 100k drafting lines: a full regeneration with a 50 x 50 axis
// grid (2.5k crossing joints, a column on each) and the commit of one more axis as the axis
// command makes it (duplicate test, the joints of every axis, an undo record). The references
// are the same plan without axes, measured in the same run. Crossings are sought among the
// axes only, so the grid adds the same work whatever the number of other objects.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "structure/Axis.h"
#include "structure/Column.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRow = 316;
constexpr int kGrid = 50;
constexpr double kSpacing = 5.0;

struct Plan : BENCH_PROJECT {
    Plan(int n, bool axes)
    {
        // The lines lie beside the grid.
        for (int i = 0; i < n; ++i) {
            const double x = 300.0 + (i % kRow) * 2.0;
            const double y = (i / kRow) * 2.0;
            AddLooseLine(window, x, y);
        }
        const double length = (kGrid - 1) * kSpacing;
        window->SetContour({{0, 0}, {length, 0}, {length, length}, {0, length}});
        if (axes) {
            for (int i = 0; i < kGrid; ++i) {
                AddAxis({0, i * kSpacing}, {length, i * kSpacing});
                AddAxis({i * kSpacing, 0}, {i * kSpacing, length});
            }
            for (CDrawObject* axis : window->GetObjectsOfType(OBJ_AXIS))
                axis->FollowNodes();
            for (int i = 0; i < kGrid; ++i)
                for (int j = 0; j < kGrid; ++j)
                    AddColumnAt(window, {i * kSpacing, j * kSpacing}, 0.5, 0.3);
        }
        window->Regenerate();
    }
    void AddAxis(POINT2D a, POINT2D b)
    {
        auto* axis = new CAxis(window);
        axis->AssignNewId();
        axis->SetVertexXY(0, a.x, a.y);
        axis->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(axis);
        axis->Regenerate();
    }
};

void Regenerate(benchmark::State& state, bool axes)
{
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), axes).window;
    for (auto _ : state)
        window.Regenerate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RegenerateWithoutAxes(benchmark::State& state) { Regenerate(state, false); }
void BM_RegenerateAxisGrid(benchmark::State& state) { Regenerate(state, true); }

// One horizontal axis between two grid rows, committed as the axis command commits it, then
// undone (the undo is not timed).
void CommitAxis(benchmark::State& state, bool axes)
{
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), axes).window;
    for (auto _ : state) {
        auto* axis = new CAxis(&window);
        axis->AssignNewId();
        axis->SetVertexXY(0, 0, 2.5);
        axis->SetVertexXY(1, 10, 2.5);
        axis->Regenerate();
        axis->UpdateExtents();
        if (AddObjectUnlessDuplicate(axis, window)) {
            state.SkipWithError("duplicate axis");
            delete axis;
            break;
        }
        const std::vector<CDrawObject*> all = window.GetObjectsOfType(OBJ_AXIS);
        for (CDrawObject* other : all)
            other->FollowNodes();
        window.DiscardRedo();
        window.PushUndo(std::make_unique<CCreateUndoRecord>(axis, true));
        window.NumberUndoGroup(1);
        state.PauseTiming();
        window.Undo();
        window.DiscardRedo();
        window.RemoveFreeNodes();
        state.ResumeTiming();
    }
}

void BM_CommitAxisWithoutAxes(benchmark::State& state) { CommitAxis(state, false); }
void BM_CommitAxisIntoGrid(benchmark::State& state) { CommitAxis(state, true); }

} // namespace

BENCHMARK(BM_RegenerateWithoutAxes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateAxisGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitAxisWithoutAxes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitAxisIntoGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
