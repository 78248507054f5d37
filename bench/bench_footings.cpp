// Single footings under the columns of a story plan of 10k and 100k columns: a full
// regeneration (each footing takes its column's frame, rebuilds and clips its plan lines at
// the column's joint) and their section faces. The reference is the regeneration of the same
// plan without footings, measured in the same run; the footings' share is the difference.
// Each should grow linearly; the per-column rate is reported.
#include "BenchSupport.h"

#include "model/DrawWnd.h"
#include "render/FaceModel.h"
#include "structure/Column.h"
#include "structure/SingleFooting.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRow = 316;

// A project of one story whose plan holds n columns on a 3 m grid, each with a centred
// footing when asked.
struct Plan : BENCH_PROJECT {
    Plan(int n, bool footings)
    {
        for (int i = 0; i < n; ++i) {
            CColumn* column = AddColumnAt(window, {(i % kRow) * 3.0, (i / kRow) * 3.0}, 0.5, 0.3);
            if (!footings)
                continue;
            auto* footing = new CSingleFooting(window);
            footing->AssignNewId();
            footing->SetPlacement(CSingleFooting::PLACE_CENTRED, 0);
            footing->AddParent(*column, true);
            window->GetObjects().Add(footing);
            footing->FinishGeometry();
            footing->UpdateExtents();
        }
        window->Regenerate();
    }
};

void BM_RegenerateColumnsOnly(benchmark::State& state)
{
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), false).window;
    for (auto _ : state)
        window.Regenerate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RegenerateColumnsWithFootings(benchmark::State& state)
{
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), true).window;
    for (auto _ : state)
        window.Regenerate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FootingSectionFaces(benchmark::State& state)
{
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), true).window;
    for (auto _ : state) {
        CFaceModel model;
        for (CDrawObject* object : window.GetObjects())
            if (object->GetType() == OBJ_SINGLE_FOOTING)
                object->AddSectionFaces(&model);
        benchmark::DoNotOptimize(model.GroupCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RegenerateColumnsOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateColumnsWithFootings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FootingSectionFaces)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
