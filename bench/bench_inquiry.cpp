// The inquiry commands on large plans: FIND of a name among 10k and 100k objects (a grid of
// rooms of walls on joints, loose lines, a few named columns), next to one Regenerate of the
// same plan. A find walks the set once, so its time per object should stay flat.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "editing/FindObjectSearch.h"
#include "model/TypeCodes.h"
#include "structure/Column.h"

#include <benchmark/benchmark.h>

namespace {

struct InquiryPlan : BENCH_PROJECT {
    InquiryPlan(int total, bool /*unused*/)
    {
        const int rooms = total >= 100000 ? 100 : 30;
        auto wall = [this](POINT2D a, POINT2D b) {
            auto* w = new CWall(window, OBJ_WALL);
            w->SetThickness(0.2);
            w->SetDelta(0.1);
            AddOnJoints(window, w, a, b);
        };
        for (int i = 0; i <= rooms; ++i)
            for (int j = 0; j < rooms; ++j) {
                wall({4.0 * j, 4.0 * i}, {4.0 * (j + 1), 4.0 * i});
                wall({4.0 * i, 4.0 * j}, {4.0 * i, 4.0 * (j + 1)});
            }
        // Ten columns named alike, spread over the set.
        for (int k = 0; k < 10; ++k)
            AddColumnAt(window, {4.0 * k + 2.0, 2.0}, 0.3, 0.3)->SetName("S101");
        for (int i = int(window->GetObjects().GetCount()); i < total; ++i)
            AddLooseLine(window, (i % 400) * 1.0, 500.0 + (i / 400) * 1.0);
        window->Regenerate();
        window->ClearUndo();
    }
};

void BM_RegeneratePlan(benchmark::State& state)
{
    InquiryPlan& plan = CachedPlan<InquiryPlan>(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
}

void BM_FindNext(benchmark::State& state)
{
    InquiryPlan& plan = CachedPlan<InquiryPlan>(int(state.range(0)), false);
    CFindObjectSearch search(*plan.window);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.FindNext("s101"));
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
    state.counters["ns_per_object"] = benchmark::Counter(
        double(plan.window->GetObjects().GetCount()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RegeneratePlan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNext)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }
