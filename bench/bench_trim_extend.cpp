// TRIM and EXTEND among lines that are all selected as cutters or boundaries: a mesh of short
// vertical lines, each crossed by one horizontal line, 1k or 100k lines in all.
//
// One TRIM pick on a line crossing three cutters and one EXTEND pick on a short line, among 1k
// and among 100k cutters: a trim should take the same time with either (the crossings come from
// the box index); an extension asks every boundary (line boundaries count as infinite lines).
// A fence across 1,000 lines, with the undo and redo of the run. Next to them, in the same run,
// one pick at a point over the same lines.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "editing/ExtendCommand.h"
#include "editing/TrimCommand.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kColumns = 1000;   // vertical lines per row, 1 apart
constexpr double kRowHeight = 2.0;

// Rows of kColumns verticals (x = i + 0.5, y from 2k to 2k + 2) crossed at y = 2k + 1 by
// horizontals two units long, up to total lines.
struct MeshPlan : BENCH_PROJECT {
    MeshPlan(int total, bool /*unused*/)
    {
        int count = 0;
        for (int k = 0; count < total; ++k) {
            const double y = k * kRowHeight;
            for (int i = 0; i < kColumns && count < total; ++i, ++count)
                CreateLineObject(window, 1, "CONTINUOUS", {i + 0.5, y}, {i + 0.5, y + kRowHeight});
            for (int m = 0; m < kColumns / 2 && count < total; ++m, ++count)
                CreateLineObject(window, 1, "CONTINUOUS", {2.0 * m, y + 1.0}, {2.0 * m + 2.0, y + 1.0});
            rows = k + 1;
        }
        window->ClearUndo();
    }
    int rows = 0;
};

// A command of the kind with every line of the plan selected as its cutters or boundaries.
template <class T>
std::unique_ptr<T> StartWithAllSelected(MeshPlan& plan, const char* name)
{
    for (CDrawObject* object : plan.window->GetObjects())
        object->Select();
    plan.window->RebuildSelection();
    auto command = std::make_unique<T>(plan.window, name);
    command->Start();
    command->ObjectsSelected();
    return command;
}

void BM_TrimPick(benchmark::State& state)
{
    MeshPlan& plan = CachedPlan<MeshPlan>(int(state.range(0)), false);
    auto trim = StartWithAllSelected<CTrimCommand>(plan, "TRIM");
    int at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int row = at % plan.rows, column = 10 + (at / plan.rows) % (kColumns - 20);
        ++at;
        const double y = row * kRowHeight + 0.5;
        CLine* target = CreateLineObject(plan.window, 1, "CONTINUOUS", {column + 0.2, y}, {column + 2.8, y});
        state.ResumeTiming();
        if (!trim->TrimLine(target, column + 1.0, y))
            state.SkipWithError("nothing trimmed");
    }
    // Back to the plan as it was (after the timed loop).
    trim->Cancel();
    plan.window->Undo();
    plan.window->ClearUndo();
}

void BM_ExtendPick(benchmark::State& state)
{
    MeshPlan& plan = CachedPlan<MeshPlan>(int(state.range(0)), false);
    auto extend = StartWithAllSelected<CExtendCommand>(plan, "EXTEND");
    int at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int row = at % plan.rows, column = 10 + (at / plan.rows) % (kColumns - 20);
        ++at;
        const double y = row * kRowHeight + 0.5;
        CLine* target = CreateLineObject(plan.window, 1, "CONTINUOUS", {column + 0.6, y}, {column + 0.9, y});
        state.ResumeTiming();
        if (!extend->ExtendLine(target))
            state.SkipWithError("nothing extended");
    }
    extend->Cancel();
    plan.window->Undo();
    plan.window->ClearUndo();
}

// A fence across the 1,000 verticals of one row below its horizontal, then the run's undo and
// redo; the cutters' selection and its end are not timed.
void BM_TrimFenceUndoRedo(benchmark::State& state)
{
    MeshPlan& plan = CachedPlan<MeshPlan>(100000, false);
    int at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto trim = StartWithAllSelected<CTrimCommand>(plan, "TRIM");
        const double y = (at++ % plan.rows) * kRowHeight + 0.5;
        trim->SetCursorPoint({0.0, y});
        trim->FirstPoint();
        trim->SetCursorPoint({double(kColumns), y});
        state.ResumeTiming();
        trim->NextPoint();
        state.PauseTiming();
        trim->Cancel();
        state.ResumeTiming();
        plan.window->Undo();
        plan.window->Redo();
        state.PauseTiming();
        plan.window->Undo();
        plan.window->ClearUndo();
        state.ResumeTiming();
    }
}

// The reference: the object under a point, among the same lines.
void BM_PickAtPoint(benchmark::State& state)
{
    MeshPlan& plan = CachedPlan<MeshPlan>(int(state.range(0)), false);
    int at = 0;
    for (auto _ : state) {
        const POINT2D p{10.5 + (at % 900), (at % plan.rows) * kRowHeight + 0.7};
        ++at;
        benchmark::DoNotOptimize(plan.window->HitTestTypes(&p, {8, 10, 9}));
    }
}

}  // namespace

BENCHMARK(BM_PickAtPoint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrimPick)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_ExtendPick)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_TrimFenceUndoRedo)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
