// Regenerating a plan of free dimensions of five points each (every dimension lays its four
// value texts out again, measuring them in the real fonts), next to measuring the same value
// texts alone: the layout's cost beyond the measuring, and that it grows with the number of
// dimensions, not faster.
#include "BenchSupport.h"

#include "drafting/Dimension.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 5;
constexpr int kColumns = 100;

struct DimensionPlan : BENCH_PROJECT {
    explicit DimensionPlan(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto d = std::make_unique<CDimension>(window, OBJ_FREE_DIMENSION);
            d->AssignNewId();
            const double x = (i % kColumns) * 12.0;
            const double y = (i / kColumns) * 3.0;
            // Intervals of differing lengths, so that the texts differ.
            double at = x;
            for (int k = 0; k < kPoints; ++k) {
                d->AddDetailPoint(at, y);
                at += 1.0 + 0.37 * ((i + k) % 7);
            }
            d->SetVertexXY(0, x, y + 1.0);
            d->SetVertexXY(1, at, y + 1.0);
            d->OrientForReading();
            d->SetChainEnds(CDimension::CHAIN_DETAIL);
            dimensions.push_back(d.get());
            window->GetObjects().Add(d.release());
        }
    }
    std::vector<CDimension*> dimensions;
};

DimensionPlan& Plan(int n)
{
    static std::unique_ptr<DimensionPlan> plan;
    if (!plan || int(plan->dimensions.size()) != n) {
        plan.reset();
        plan = std::make_unique<DimensionPlan>(n);
    }
    SetCurrentProject(plan->project.get());
    return *plan;
}

// The window's regeneration: every dimension lays out its texts again.
void BM_RegenerateFreeDimensions(benchmark::State& state)
{
    DimensionPlan& plan = Plan(int(state.range(0)));
    for (auto _ : state)
        plan.window->Regenerate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegenerateFreeDimensions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Reference: only the value texts of the same intervals, formatted and measured.
void BM_MeasureSameValueTexts(benchmark::State& state)
{
    DimensionPlan& plan = Plan(int(state.range(0)));
    for (auto _ : state) {
        double total = 0.0;
        for (const CDimension* d : plan.dimensions) {
            const std::vector<POINT2D>& p = d->DetailPoints();
            for (size_t k = 0; k + 1 < p.size(); ++k) {
                const std::string text = d->ValueText(p[k + 1].x - p[k].x);
                total += MeasureTextWidth(text.c_str(), -1, d->GetFont(), d->GetTextHeight(),
                                          d->GetPlanAngle());
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeasureSameValueTexts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
