// TRIM and EXTEND among lines that are all selected as cutters or boundaries: a mesh of short
// vertical lines, each crossed by one horizontal line, 1k or 100k lines in all.
//
// One TRIM pick on a line crossing three cutters and one EXTEND pick on a short line, among 1k
// and among 100k cutters: a trim should take the same time with either (the crossings come from
// the box index); an extension asks every boundary (line boundaries count as infinite lines).
// The extension picks follow a pick at a point and a few untimed extensions, as in a session.
// A fence across 1,000 lines, with the undo and redo of the run. Next to them, in the same run,
// one pick at a point over the same lines, and the two halves of an extension on their own:
// the search for the boundaries the short line can reach first (no object changed), and the
// replacement of the short line by its extension (taken out, the new line made and joined,
// both with their undo records) with the ends given.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "editing/ExtendCommand.h"
#include "editing/ExtendSearch.h"
#include "editing/ReplacementStep.h"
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

// Where the n-th extension pick of a run goes: down the rows first, then on to the next column
// but one. The extensions of two picks (each from the vertical left of its column to the one
// right of it) never meet, so every pick makes its line and both its joints afresh in a plan of
// one row (1k lines) as in a plan of many: picks in neighbouring columns would share a joint and
// let the small plan's picks do less.
POINT2D ExtensionPickPlace(const MeshPlan& plan, int at)
{
    const int row = at % plan.rows, column = 10 + 2 * ((at / plan.rows) % ((kColumns - 20) / 2));
    return {double(column), row * kRowHeight + 0.5};
}

void BM_ExtendPick(benchmark::State& state)
{
    MeshPlan& plan = CachedPlan<MeshPlan>(int(state.range(0)), false);
    auto extend = StartWithAllSelected<CExtendCommand>(plan, "EXTEND");
    // As in a session, the user has picked in the plan (a hit test lays its grid out) and
    // extended a few lines before the picks timed here: what a pick costs among those that
    // follow, not the first ones after selecting every line of a large plan emptied the caches
    // (the first pick after a pass over the whole plan has rows of its own among the
    // interactive steps).
    const POINT2D picked{10.5, 0.7};
    benchmark::DoNotOptimize(plan.window->HitTestTypes(&picked, {8, 10, 9}));
    int at = 0;
    for (constexpr int kPicksBefore = 3; at < kPicksBefore; ++at) {
        const auto [column, y] = ExtensionPickPlace(plan, at);
        CLine* target = CreateLineObject(plan.window, 1, "CONTINUOUS", {column + 0.6, y}, {column + 0.9, y});
        if (!extend->ExtendLine(target))
            state.SkipWithError("nothing extended");
    }
    for (auto _ : state) {
        state.PauseTiming();
        const auto [column, y] = ExtensionPickPlace(plan, at++);
        CLine* target = CreateLineObject(plan.window, 1, "CONTINUOUS", {column + 0.6, y}, {column + 0.9, y});
        state.ResumeTiming();
        if (!extend->ExtendLine(target))
            state.SkipWithError("nothing extended");
    }
    extend->Cancel();
    plan.window->Undo();
    plan.window->ClearUndo();
}

// The search half of an extension pick: the boundaries the short line of ExtendPick can reach
// first, among every line of the plan.
void BM_ExtendSearch(benchmark::State& state)
{
    MeshPlan& plan = CachedPlan<MeshPlan>(int(state.range(0)), false);
    std::vector<CDrawObject*> boundaries;
    for (CDrawObject* object : plan.window->GetObjects())
        boundaries.push_back(object);
    const CExtendSearch search(boundaries);
    std::vector<int32_t> found;
    int at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto [column, y] = ExtensionPickPlace(plan, at++);
        CLine* target = CreateLineObject(plan.window, 1, "CONTINUOUS", {column + 0.6, y}, {column + 0.9, y});
        state.ResumeTiming();
        search.Candidates(boundaries, *target, found);
        state.PauseTiming();
        if (found.empty())
            state.SkipWithError("no boundary found");
        plan.window->GetObjects().Remove(target);
        target->Disconnect();
        delete target;
        state.ResumeTiming();
    }
    plan.window->RemoveFreeNodes();
}

// The replacement half: the same short line taken out and its extension to the verticals
// beside it made in its place, in one step for the whole run as EXTEND makes it.
void BM_ReplaceLine(benchmark::State& state)
{
    MeshPlan& plan = CachedPlan<MeshPlan>(int(state.range(0)), false);
    CReplacementStep step(*plan.window, CExtendCommand::CAPTION_EXTEND);
    step.Open();
    int at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto [column, y] = ExtensionPickPlace(plan, at++);
        CLine* target = CreateLineObject(plan.window, 1, "CONTINUOUS", {column + 0.6, y}, {column + 0.9, y});
        state.ResumeTiming();
        const int32_t colour = target->GetColour();
        const std::string lineType = CReplacementStep::LineTypeOf(*target);
        step.Remove(target);
        step.AddLine(colour, lineType, {column + 0.5, y}, {column + 1.5, y});
    }
    step.Finish();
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
BENCHMARK(BM_ExtendSearch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_ReplaceLine)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_TrimFenceUndoRedo)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
