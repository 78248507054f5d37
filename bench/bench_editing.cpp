// The editing commands on a plan of 100k objects: a grid of rooms of walls on joints (about
// 20k walls) and 80k loose lines.
//
// MOVE of k objects (the commit, then its undo and redo, taken back untimed), and ERASE of k
// objects with its undo, next to one Regenerate of the same plan. The time per moved object
// should stay flat from 1k to 50k.
//
// One mouse move of a drag of 100 objects, in a plan of 1k and of 100k objects: it should not
// depend on the objects left alone.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "editing/EraseCommand.h"
#include "editing/MoveCommand.h"
#include "model/TypeCodes.h"

#include <benchmark/benchmark.h>

namespace {

// rooms x rooms rooms of 4 m walls on shared joints, then loose lines up to total objects.
struct EditingPlan : BENCH_PROJECT {
    EditingPlan(int total, bool /*unused*/)
    {
        const int rooms = total >= 100000 ? 100 : 10;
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
        for (int i = int(window->GetObjects().GetCount()); i < total; ++i)
            AddLooseLine(window, (i % 400) * 1.0, 500.0 + (i / 400) * 1.0);
        window->Regenerate();
        window->ClearUndo();
    }
    // The first k objects of the set selected in the window.
    void Select(int k)
    {
        int n = 0;
        for (CDrawObject* object : window->GetObjects()) {
            if (n++ == k)
                break;
            object->Select();
        }
        window->RebuildSelection();
    }
    void Move(double dx)
    {
        CMoveCommand move(window, "MOVE");
        move.Start();
        move.SetCursorPoint({0, 0});
        move.FirstPoint();
        move.SetCursorPoint({dx, 0.5});
        move.Update();
        move.NextPoint();
    }
};

void BM_RegeneratePlan(benchmark::State& state)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
}

void BM_MoveUndoRedo(benchmark::State& state)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(100000, false);
    const int k = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        plan.Select(k);
        state.ResumeTiming();
        plan.Move(0.25);
        plan.window->Undo();
        plan.window->Redo();
        state.PauseTiming();
        plan.window->Undo();
        plan.window->ClearUndo();
        state.ResumeTiming();
    }
    state.counters["per_object"] =
        benchmark::Counter(double(k) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}

void BM_EraseUndo(benchmark::State& state)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(100000, false);
    const int k = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        plan.Select(k);
        state.ResumeTiming();
        CEraseCommand erase(plan.window, "ERASE");
        erase.Start();
        plan.window->Undo();
        state.PauseTiming();
        plan.window->ClearUndo();
        state.ResumeTiming();
    }
}

void BM_DragMouseMove(benchmark::State& state)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(int(state.range(0)), false);
    plan.Select(100);
    CMoveCommand move(plan.window, "MOVE");
    move.Start();
    move.SetCursorPoint({0, 0});
    move.FirstPoint();
    double x = 0.0;
    for (auto _ : state) {
        x = x > 1.0 ? 0.0 : x + 0.01;
        move.SetCursorPoint({x, 0.0});
        move.Update();
    }
    move.Cancel();
}

}  // namespace

BENCHMARK(BM_RegeneratePlan)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveUndoRedo)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EraseUndo)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DragMouseMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
