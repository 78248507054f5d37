// The inquiry commands on large plans: FIND of a name among 10k and 100k objects (a grid of
// rooms of walls on joints, loose lines, a few named columns), next to one Regenerate of the
// same plan. A find walks the set once, so its time per object should stay flat. GCHECK over
// a story of 5k and 20k members (a grid of columns with beams and walls between them, some
// beams doubled and some walls short), next to a Regenerate of that story.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "editing/FindObjectSearch.h"
#include "editing/GeometryCheck.h"
#include "structure/Beam.h"

#include <array>
#include <string>
#include "model/TypeCodes.h"
#include "structure/Column.h"

#include <benchmark/benchmark.h>

namespace {

struct InquiryPlan : BENCH_PROJECT {
    InquiryPlan(int total, bool /*unused*/)
    {
        const int rooms = total >= 100000 ? 100 : 30;
        AddWallGrid(window, rooms);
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

// Columns on a grid of 5 m, beams between them, walls 1 m beside the beams; every 50th beam
// doubled and every 100th wall short.
struct CheckPlan : BENCH_PROJECT {
    CheckPlan(int members, bool /*unused*/)
    {
        int g = 2;
        while (g * g + 4 * g * (g - 1) < members)
            ++g;
        int k = 0;
        for (int i = 0; i < g; ++i)
            for (int j = 0; j < g; ++j)
                AddColumnAt(window, {5.0 * i, 5.0 * j}, 0.4, 0.4)->SetName("S" + std::to_string(++k));
        auto beam = [this, &k](POINT2D a, POINT2D b) {
            auto* member = new CBeam(window, OBJ_BEAM, 5);
            member->SetThickness(0.25);
            member->SetDelta(0.125);
            member->SetHeight(0.5);
            AddOnJoints(window, member, a, b);
            member->SetName("K" + std::to_string(++k));
        };
        auto wall = [this](POINT2D a, POINT2D b) {
            auto* w = new CWall(window, OBJ_WALL);
            w->SetThickness(0.2);
            w->SetDelta(0.1);
            w->SetHeight(2.8);
            AddOnJoints(window, w, a, b);
        };
        int n = 0;
        for (int i = 0; i < g; ++i)
            for (int j = 0; j + 1 < g; ++j)
                for (int turn = 0; turn < 2; ++turn) {
                    const POINT2D a = turn ? POINT2D{5.0 * i, 5.0 * j} : POINT2D{5.0 * j, 5.0 * i};
                    const POINT2D b = turn ? POINT2D{5.0 * i, 5.0 * j + 5.0}
                                           : POINT2D{5.0 * j + 5.0, 5.0 * i};
                    beam(a, b);
                    if (++n % 50 == 0)
                        beam(a, b);
                    const POINT2D side = turn ? POINT2D{1.0, 0.0} : POINT2D{0.0, 1.0};
                    const double end = n % 100 == 0 ? 0.02 : 1.0;   // 0.1 m
                    wall({a.x + side.x, a.y + side.y},
                         {a.x + side.x + (b.x - a.x) * end, a.y + side.y + (b.y - a.y) * end});
                }
        window->Regenerate();
        window->ClearUndo();
    }
};

void BM_RegenerateCheckPlan(benchmark::State& state)
{
    CheckPlan& plan = CachedPlan<CheckPlan>(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
}

void BM_GeometryCheck(benchmark::State& state)
{
    CheckPlan& plan = CachedPlan<CheckPlan>(int(state.range(0)), false);
    CGeometryCheck check(*plan.window);
    std::array<int, CGeometryCheck::kCheckCount> counts{};
    for (auto _ : state)
        counts = check.Run({});
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
    state.counters["doubled"] = double(counts[CGeometryCheck::OVERLAPPING_BEAMS]);
    state.counters["short"] = double(counts[CGeometryCheck::SHORT_WALLS]);
    int others = 0;
    for (int count : counts)
        others += count;
    state.counters["others"] = double(others - counts[CGeometryCheck::OVERLAPPING_BEAMS] -
                                      counts[CGeometryCheck::SHORT_WALLS]);
}

}  // namespace

BENCHMARK(BM_RegenerateCheckPlan)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeometryCheck)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegeneratePlan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNext)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }
