// Stair edits on a large plan: the railing pick of STREDT RAILING and BALC (the nearest stair
// among all, then its nearest railing line) on 100k loose lines with 10 and 100 stairs, next
// to the window's hit test for a stair at the same point (how the other modes pick); and one
// step of a node drag (the stair's plan rebuilt for the rubber band) next to regenerating the
// same stair's plan. The pick should grow with the stairs, not with the lines.

#include "BenchSupport.h"

#include "model/CommandFactory.h"
#include "model/TypeCodes.h"
#include "platform/ScriptedModalDriver.h"
#include "stair/Stair.h"
#include "stair/StairDefinition.h"
#include "stair/StairTemplates.h"
#include "stair/StredtCommand.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string SourceDir()
{
    if (const char* dir = std::getenv("TESSARO_SOURCE_DIR"))
        return dir;
    return TESSARO_SOURCE_DIR_DEFAULT;
}

struct StairPlan : BENCH_PROJECT {
    StairPlan(int stairs, bool /*unused*/)
    {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        for (int i = 0; i < 100000; ++i)
            AddLooseLine(window, (i % 400) * 1.0, 500.0 + (i / 400) * 1.0);
        for (int i = 0; i < stairs; ++i) {
            std::unique_ptr<CStairDefinition> definition =
                LoadStairTemplate(SourceDir() + "/data/STAIR/L_SAHANLIKLI.TWR");
            if (!definition)
                std::abort();
            definition->SetRegenerating(false);
            auto* stair = new CStair(window, std::move(definition));
            stair->AssignNewId();
            stair->SetVertexXY(0, 10.0 * (i % 20), 10.0 * (i / 20));
            window->GetObjects().Add(stair);
            stair->Regenerate();
            stair->UpdateExtents();
            first = first ? first : stair;
        }
        window->ClearUndo();
    }
    CStair* first = nullptr;
};

// A point between the stairs, beside every railing by more than the pick reach: the pick
// walks everything and changes nothing.
constexpr POINT2D kBetween{5.0, 5.0};

void BM_RailingPick(benchmark::State& state)
{
    StairPlan& plan = CachedPlan<StairPlan>(int(state.range(0)), false);
    std::unique_ptr<CCommand> command(CreateCommand(CStredtCommand::ID_RAILING, plan.window));
    command->Start();
    for (auto _ : state) {
        command->SetCursorPoint(kBetween);
        command->FirstPoint();
    }
    if (plan.window->GetUndoTop() != 0)
        std::abort();
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
}

// The reference: the hit test for a stair at the same point.
void BM_StairHitTest(benchmark::State& state)
{
    StairPlan& plan = CachedPlan<StairPlan>(int(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.window->HitTestTypes(&kBetween, {OBJ_STAIR}));
}

// One mouse move of DEFORM: the node follows and the plan is rebuilt for the rubber band.
void BM_DeformDragStep(benchmark::State& state)
{
    StairPlan& plan = CachedPlan<StairPlan>(10, false);
    std::unique_ptr<CCommand> command(CreateCommand(CStredtCommand::ID_DEFORM, plan.window));
    command->Start();
    double x = 0.0, y = 0.0;
    plan.first->LocalToWorld(x, y);
    command->SetCursorPoint({x, y});
    command->FirstPoint();
    if (command->GetPointCount() != 1)
        std::abort();
    int step = 0;
    for (auto _ : state) {
        command->OnMouseMove(x + 0.01 * (step % 10), y);
        ++step;
    }
    command->Cancel();
}

// The reference: the same stair's plan regenerated.
void BM_RegenerateStairPlan(benchmark::State& state)
{
    StairPlan& plan = CachedPlan<StairPlan>(10, false);
    for (auto _ : state)
        plan.first->GetDefinition()->Regenerate2D(true);
}

BENCHMARK(BM_RailingPick)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StairHitTest)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeformDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegenerateStairPlan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
