// MIRROR and SCALE on a plan of 100k drafting objects, lines and texts in turn.
//
// The copies of k objects made and committed (MIRROR keeps the sources, SCALE removes them),
// then the step's undo and redo, taken back untimed; next to one Regenerate of the same plan.
// The time per object should stay flat from 1k to 10k.
//
// One mouse move of the preview of 100 objects, in a plan of 1k and of 100k objects: it should
// not depend on the objects left alone.
#include "BenchSupport.h"

#include "drafting/Text.h"
#include "editing/MirrorCommand.h"
#include "editing/ScaleCommand.h"

#include <benchmark/benchmark.h>

namespace {

struct DraftingPlan : BENCH_PROJECT {
    DraftingPlan(int total, bool /*unused*/)
    {
        for (int i = 0; i < total; ++i) {
            const double x = (i % 400) * 1.0, y = (i / 400) * 1.0;
            if (i % 2 == 0) {
                AddLooseLine(window, x, y);
                continue;
            }
            auto* text = new CText(window);
            text->SetText("A1");
            text->SetLetterHeight(0.3);
            text->SetVertexXY(0, x, y);
            text->AssignNewId();
            window->GetObjects().Add(text);
        }
        window->Regenerate();
        window->ClearUndo();
        CMirrorCommand::SetDeletesSources(false);
    }
    // k objects of the set selected in the window, half of them lines and half texts, so
    // that plans of any size compare like with like.
    void Select(int k)
    {
        int lines = 0, texts = 0;
        for (CDrawObject* object : window->GetObjects()) {
            int& count = object->GetType() == 8 ? lines : texts;
            if (count < k / 2) {
                object->Select();
                ++count;
            }
            if (lines + texts == k)
                break;
        }
        window->RebuildSelection();
    }
    // The command takes the window's selection (the right button) and gets its first point.
    template <class T>
    void Begin(T& command)
    {
        command.Start();
        command.OnRightClick(false);
        command.SetCursorPoint({0, 0});
        command.FirstPoint();
    }
    static void Finish(CCommand& command, const POINT2D& second)
    {
        command.SetCursorPoint(second);
        command.Update();
        command.NextPoint();
    }
};

void BM_RegeneratePlan(benchmark::State& state)
{
    DraftingPlan& plan = CachedPlan<DraftingPlan>(100000, false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
}

template <class T>
void TransformUndoRedo(benchmark::State& state, const char* name, const POINT2D& second)
{
    DraftingPlan& plan = CachedPlan<DraftingPlan>(100000, false);
    const int k = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        plan.Select(k);
        state.ResumeTiming();
        {
            T command(plan.window, name);
            plan.Begin(command);
            DraftingPlan::Finish(command, second);
        }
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

void BM_MirrorUndoRedo(benchmark::State& state)
{
    TransformUndoRedo<CMirrorCommand>(state, "MIRROR", {0, 10});
}

void BM_ScaleUndoRedo(benchmark::State& state)
{
    TransformUndoRedo<CScaleCommand>(state, "SCALE DISTANCE", {2, 0});
}

void BM_MirrorPreviewMove(benchmark::State& state)
{
    DraftingPlan& plan = CachedPlan<DraftingPlan>(int(state.range(0)), false);
    plan.Select(100);
    CMirrorCommand mirror(plan.window, "MIRROR");
    plan.Begin(mirror);
    double y = 1.0;
    for (auto _ : state) {
        y = y > 20.0 ? 1.0 : y + 0.01;
        mirror.SetCursorPoint({1.0, y});
        mirror.Update();
    }
    mirror.Cancel();
}

}  // namespace

BENCHMARK(BM_RegeneratePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirrorUndoRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScaleUndoRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MirrorPreviewMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
