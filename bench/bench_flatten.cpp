// Flattening a drawing of 10k and 100k drafting lines into plain objects of another window
// (the transfer to 2D: every line rendered into the flatten device, one new line with its
// joints per piece, the new window regenerated), next to the reference of making the same
// lines directly with CreateLineObject into an empty window. The transfer should cost about
// the reference plus a rendering pass and a regeneration, growing linearly.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "drafting/TransferTo2D.h"
#include "model/DrawWnd.h"
#include "model/Project.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

POINT2D Start(int i)
{
    return {(i % 316) * 1.0, (i / 316) * 1.0};
}
POINT2D End(int i)
{
    const POINT2D s = Start(i);
    return {s.x + 0.6, s.y + 0.3 * ((i % 3) - 1)};
}

void BM_CreateLines(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CProject project;
        SetCurrentProject(&project);
        auto window = std::make_unique<CDrawWnd>(nullptr, 1004, "plan");
        state.ResumeTiming();
        for (int i = 0; i < n; ++i)
            CreateLineObject(window.get(), 1, "CONTINUOUS", Start(i), End(i));
        state.PauseTiming();
        window.reset();
        SetCurrentProject(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_TransferTo2D(benchmark::State& state)
{
    const int n = int(state.range(0));
    CProject project;
    SetCurrentProject(&project);
    CDrawWnd source(nullptr, 1004, "plan");
    for (int i = 0; i < n; ++i)
        CreateLineObject(&source, 1, "DASHED", Start(i), End(i));
    for (auto _ : state) {
        CDrawWnd* made = TransferTo2D(source);
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        project.CloseWindow(made);
        state.ResumeTiming();
    }
    SetCurrentProject(nullptr);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_CreateLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferTo2D)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
