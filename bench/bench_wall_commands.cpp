// The wall commands on large plans.
//
// TRIMINT on n horizontal and n vertical walls, each running across the whole plan, so that
// every pair crosses (100 x 100 gives 10,000 crossings and 20,000 pieces), next to a full
// regeneration of the same plan already in pieces (which TRIMINT ends with anyway). The time
// per crossing should stay flat from 50 x 50 to 100 x 100.
//
// Undoing TRIMINT, one step of two records a split, next to the same regeneration.
//
// Placing one wall with the wall command (the window's mouse input, snaps off) into a plan of
// an n x n grid of rooms (2 n (n + 1) walls), next to placing it into an empty plan; the wall
// is taken back (untimed) after each placement.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "architecture/WallCommand.h"
#include "architecture/WallTrimCommand.h"
#include "model/DrawTables.h"
#include "model/TypeCodes.h"
#include "tests/support/AddedWall.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// n long walls each way across an n x n square; with pieces, each one already cut at the
// crossings.
struct CrossingPlan : BENCH_PROJECT {
    CrossingPlan(int n, bool pieces)
    {
        for (int i = 0; i < n; ++i) {
            const double c = i + 0.5;
            if (!pieces) {
                AddWallToWindow(window, {0, c}, {double(n), c});
                AddWallToWindow(window, {c, 0}, {c, double(n)});
                continue;
            }
            for (int j = 0; j <= n; ++j) {
                const double from = j == 0 ? 0.0 : j - 0.5, to = j == n ? n : j + 0.5;
                AddWallToWindow(window, {from, c}, {to, c});
                AddWallToWindow(window, {c, from}, {c, to});
            }
        }
        window->Regenerate();
    }
};

void BM_RegenerateCrossingPieces(benchmark::State& state)
{
    CrossingPlan& plan = CachedPlan<CrossingPlan>(int(state.range(0)), true);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["walls"] = double(plan.window->GetObjects().GetCount());
}

void BM_TrimintCrossingWalls(benchmark::State& state)
{
    const int n = int(state.range(0));
    double pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<CrossingPlan>(n, false);
        state.ResumeTiming();
        SplitCrossingWalls(*plan->window, 0.0);
        state.PauseTiming();
        pieces = double(plan->window->GetObjects().GetCount());
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["walls"] = pieces;
    state.counters["crossings"] = double(n) * n;
}

// Taking TRIMINT back: one undo step of two records a split.
void BM_UndoTrimintCrossingWalls(benchmark::State& state)
{
    const int n = int(state.range(0));
    double records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<CrossingPlan>(n, false);
        SplitCrossingWalls(*plan->window, 0.0);
        records = double(plan->window->GetUndoTop());
        state.ResumeTiming();
        plan->window->Undo();
        state.PauseTiming();
        plan.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = records;
}

struct RoomPlan : BENCH_PROJECT {
    RoomPlan(int n, bool empty)
    {
        window->SetClientSize(1000, 800);
        window->SetTransform(10.0, 10.0, 0.0, 0.0);
        window->SetPickTolerance(0.1);
        window->SetNodeLocked(false);
        window->SetAdvancedSnap(false);
        window->GetDrawTables().GetDrawingSettings().gridLock = 0;
        window->GetDrawTables().GetDrawingSettings().ortho = 0;
        if (empty)
            return;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                AddWallToWindow(window, {i * 4.0, j * 4.0}, {(i + 1) * 4.0, j * 4.0});
                AddWallToWindow(window, {j * 4.0, i * 4.0}, {j * 4.0, (i + 1) * 4.0});
            }
        window->Regenerate();
    }
};

void PlaceWalls(benchmark::State& state, bool empty)
{
    RoomPlan& plan = CachedPlan<RoomPlan>(int(state.range(0)), empty);
    CDrawWnd* w = plan.window;
    int32_t px = 0, py = 0;
    auto click = [&](double x, double y) {
        double cx = 0, cy = 0;
        w->WorldToClient(x, y, &cx, &cy);
        px = int32_t(cx);
        py = int32_t(cy);
        w->OnMouseMove(0, px, py);
        w->OnLButtonDown(0, px, py);
        w->OnLButtonUp(0, px, py);
    };
    for (auto _ : state) {
        w->StartCommand(std::make_unique<CWallCommand>(w, "WALL SINGLE"));
        click(1.0, 1.0);
        click(3.0, 2.0);
        state.PauseTiming();
        w->Undo();
        w->RemoveFreeNodes();
        state.ResumeTiming();
    }
    state.counters["walls"] = double(w->GetObjects().GetCount());
}

void BM_PlaceWallIntoEmptyPlan(benchmark::State& state) { PlaceWalls(state, true); }
void BM_PlaceWallIntoGridOfRooms(benchmark::State& state) { PlaceWalls(state, false); }

BENCHMARK(BM_RegenerateCrossingPieces)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrimintCrossingWalls)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UndoTrimintCrossingWalls)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlaceWallIntoEmptyPlan)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_PlaceWallIntoGridOfRooms)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
