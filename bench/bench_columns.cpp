// Columns in a story plan of 10k and 100k columns: a full regeneration (outline, labels and
// plaster outline of every column), their render mesh and section faces, and the column sizes
// edit over every column at once. The reference is the regeneration of as many drafting
// lines, measured in the same run. Each should grow linearly; the per-item rate is reported.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Story.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"
#include "structure/Column.h"
#include "structure/ColumnSizes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRow = 316;

// A project of one story whose plan holds n columns (or n lines) on a grid.
struct Plan : BENCH_PROJECT {
    Plan(int n, bool lines)
    {
        for (int i = 0; i < n; ++i) {
            const double x = (i % kRow) * 2.0;
            const double y = (i / kRow) * 2.0;
            if (lines) {
                AddLooseLine(window, x, y);
            } else {
                AddColumnAt(window, {x, y}, 0.5, 0.3);
            }
        }
        window->Regenerate();
    }
};


void BM_RegenerateLines(benchmark::State& state)
{
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), true).window;
    for (auto _ : state)
        window.Regenerate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RegenerateColumns(benchmark::State& state)
{
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), false).window;
    for (auto _ : state)
        window.Regenerate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ColumnRenderMesh(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    for (auto _ : state) {
        CRenderer scene(CRenderer::KIND_OPENGL, "bench");
        scene.BuildScene(*plan.project);
        benchmark::DoNotOptimize(scene.Stories().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ColumnSectionFaces(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    for (auto _ : state) {
        CFaceModel model;
        for (CDrawObject* object : plan.window->GetObjects())
            object->AddSectionFaces(&model);
        benchmark::DoNotOptimize(model.GroupCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

bool GrowByOneCentimetre(CDrawWnd*, COLUMN_SIZE_INPUT* input)
{
    input->longSide = "+1";
    return true;
}

void BM_EditColumnSizes(benchmark::State& state)
{
    const ColumnSizeDialog previous = SetColumnSizeDialog(&GrowByOneCentimetre);
    CDrawWnd& window = *CachedPlan<Plan>(int(state.range(0)), false).window;
    for (auto _ : state) {
        state.PauseTiming();
        for (CDrawObject* object : window.GetObjects())
            object->SetFlags(OBJF_SELECTED, true);
        state.ResumeTiming();
        EditColumnSizes(&window);
    }
    window.ClearUndo();
    SetColumnSizeDialog(previous);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RegenerateLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateColumns)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnRenderMesh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnSectionFaces)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditColumnSizes)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
