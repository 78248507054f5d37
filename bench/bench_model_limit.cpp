// What the model-limit guard adds to a step: the look over the kept boxes for anything beyond
// the limit, on plans of loose lines, beside a whole LINE step (placed and taken back) on the
// same plan, which includes that look.
#include "BenchSupport.h"

#include "drafting/LineCommand.h"
#include "model/ModelLimitGuard.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct LinePlan : BENCH_PROJECT {
    LinePlan(int n, bool)
    {
        const int side = int(std::sqrt(double(n))) + 1;
        for (int i = 0; i < n; ++i)
            AddLooseLine(window, (i % side) * 2.0, (i / side) * 2.0);
        window->Regenerate();
    }
};

void BM_LimitLook(benchmark::State& state)
{
    LinePlan& plan = CachedPlan<LinePlan>(int(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(CModelLimitGuard::ObjectsBeyond(*plan.window));
}

void BM_LineStepWithLook(benchmark::State& state)
{
    LinePlan& plan = CachedPlan<LinePlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    for (auto _ : state) {
        {
            // The step closes with the guard, which then looks over the plan.
            CModelLimitGuard guard(window);
            window.StartCommand(std::make_unique<CLineCommand>(&window, "LINE SINGLE"));
            CCommand* command = window.GetCommand();
            command->SetCursorPoint({-5, -5});
            command->FirstPoint();
            command->SetCursorPoint({-3, -4});
            command->Update();
            command->NextPoint();
            window.CancelCommands();
        }
        state.PauseTiming();
        window.Undo();
        window.ClearUndo();
        state.ResumeTiming();
    }
}

// What the guard adds per object a step made or changed: its record written and read back.
void BM_RecordReadBack(benchmark::State& state)
{
    LinePlan& plan = CachedPlan<LinePlan>(10000, false);
    std::vector<const CDrawObject*> lines;
    for (const CDrawObject* object : plan.window->GetObjects())
        if (lines.size() < 1000)
            lines.push_back(object);
    for (auto _ : state)
        for (const CDrawObject* line : lines)
            benchmark::DoNotOptimize(CModelLimitGuard::RecordReadsBack(*line));
    state.counters["per_object"] = benchmark::Counter(double(lines.size()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RecordReadBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimitLook)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineStepWithLook)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
