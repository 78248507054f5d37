// The editing commands on a plan of 100k objects: a grid of rooms of walls on joints (about
// 20k walls) and 80k loose lines.
//
// MOVE of k objects (the commit, then its undo and redo, taken back untimed), and ERASE of k
// objects with its undo, next to one Regenerate of the same plan. The time per moved or erased
// object should stay flat from 1k to 50k.
//
// ERASE of one wall in a plan of 1k and of 100k objects.
//
// One mouse move of a drag of 100 objects, in a plan of 1k and of 100k objects: it should not
// depend on the objects left alone.
//
// STRNODE of k joints (the drag and the commit, then the undo), and OBJEDIT of k walls with
// the thickness changed in a scripted sheet (then the undo), next to the same Regenerate: the
// time per joint and per wall should stay flat from 1k to 10k. STRNODE of one joint and its
// joint check alone in plans of 1k and of 100k objects, the check beside the pass over every
// object of the joint's kinds.
//
// BREAK of one line, FILLET of two lines and WALLTRIM of two walls at a T, beside everything
// else, in plans of 1k, 10k and 100k objects (each step then undone untimed), next to the pick
// at the same point: a step should cost what it cut, joined or added, not the plan. So should
// MIRROR of the line joined at both ends, its source kept (the selection ended, then the
// mirror line's two points).
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "architecture/WallDialogs.h"
#include "architecture/WallTrimCommand.h"
#include "drafting/ObjectCreation.h"
#include "editing/BreakCommand.h"
#include "editing/FilletCommand.h"
#include "editing/MirrorCommand.h"
#include "editing/ObjeditCommand.h"
#include "editing/StrnodeCommand.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/Settings.h"
#include "editing/EraseCommand.h"
#include "editing/MoveCommand.h"
#include "model/TypeCodes.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// rooms x rooms rooms of 4 m walls on shared joints, then loose lines up to total objects.
struct EditingPlan : BENCH_PROJECT {
    EditingPlan(int total, bool /*unused*/)
    {
        const int rooms = total >= 100000 ? 100 : 10;
        AddWallGrid(window, rooms);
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
    state.counters["per_object"] =
        benchmark::Counter(double(k) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}

// ERASE of one wall of the grid, joined at both ends to others, in a plan of 1k and of 100k
// objects, with the undo and redo of it timed or not: each should cost what it took away or
// brought back (the joints it emptied), not the plan.
void EraseOneWall(benchmark::State& state, bool timeUndo)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    const double tolerance = window.GetPickTolerance();
    window.SetPickTolerance(0.3);
    for (auto _ : state) {
        state.PauseTiming();
        POINT2D at{6.0, 4.0};
        CDrawObject* wall = window.HitTestTypes(&at, {OBJ_WALL});
        if (!wall) {
            state.SkipWithError("no wall at the point");
            break;
        }
        wall->Select();
        window.RebuildSelection();
        if (!timeUndo)
            state.ResumeTiming();
        CEraseCommand erase(plan.window, "ERASE");
        erase.Start();
        if (timeUndo) {
            state.ResumeTiming();
            window.Undo();
            window.Redo();
        }
        state.PauseTiming();
        window.Undo();
        window.ClearUndo();
        window.DeselectAllObjects();
        state.ResumeTiming();
    }
    window.SetPickTolerance(tolerance);
    state.counters["objects"] = double(window.GetObjects().GetCount());
    state.counters["joints"] = double(window.GetNodes().GetCount());
}

void BM_EraseOne(benchmark::State& state)
{
    EraseOneWall(state, false);
}

void BM_UndoRedoEraseOne(benchmark::State& state)
{
    EraseOneWall(state, true);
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

// A crossing of four walls of the grid, in every plan.
constexpr POINT2D kFourWalls{8.0, 8.0};

// STRNODE of the first k joints of the set, or of the joint at the crossing (k = 0): the drag,
// the commit and the undo, in a plan of the given size.
void StrnodeJoints(benchmark::State& state, int objects, int k)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(objects, false);
    CDrawWnd& window = *plan.window;
    for (auto _ : state) {
        state.PauseTiming();
        int n = 0;
        for (CNode* node : window.GetNodes()) {
            if (n++ == k)
                break;
            node->Select();
        }
        if (k == 0)
            window.FindNodeAt(kFourWalls.x, kFourWalls.y)->Select();
        window.RebuildSelection();
        window.StartCommand(std::make_unique<CStrnodeCommand>(&window, "STRNODE"));
        window.OnRightButtonUp();   // the joint selection on top hands back
        auto* command = static_cast<CStrnodeCommand*>(window.GetCommand());
        state.ResumeTiming();
        command->SetCursorPoint({0, 0});
        command->FirstPoint();
        command->SetCursorPoint({0.25, 0.125});
        command->Update();
        command->NextPoint();
        window.EndCommand();
        window.Undo();
        state.PauseTiming();
        window.ClearUndo();
        state.ResumeTiming();
    }
    state.counters["per_joint"] =
        benchmark::Counter(double(std::max(k, 1)) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StrnodeUndo(benchmark::State& state)
{
    StrnodeJoints(state, 100000, int(state.range(0)));
}

// STRNODE of one joint (four walls) in a plan of 1k and of 100k objects: it should cost what it
// moved.
void BM_StrnodeOneJoint(benchmark::State& state)
{
    StrnodeJoints(state, int(state.range(0)), 0);
}

// The joint check of that step alone (range 1 = 0), and the same answer from a pass over every
// object of each kind at the joint (range 1 = 1, the reference).
void BM_JointCheck(benchmark::State& state)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(int(state.range(0)), false);
    const std::vector<const CNode*> joint{plan.window->FindNodeAt(kFourWalls.x, kFourWalls.y)};
    const bool walk = state.range(1) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(walk ? CheckNodesWalkingEachKind(joint) : CheckNodes(joint));
}

bool ThickerWalls(CDrawWnd*)
{
    TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Thickness, 0.25);
    return true;
}

void BM_ObjeditWallsUndo(benchmark::State& state)
{
    EditingPlan& plan = CachedPlan<EditingPlan>(100000, false);
    CDrawWnd& window = *plan.window;
    const int k = int(state.range(0));
    const WallSettingsSheetRunner previous = SetWallSettingsSheetRunner(&ThickerWalls);
    for (auto _ : state) {
        state.PauseTiming();
        int n = 0;
        for (CDrawObject* object : window.GetObjects()) {
            if (n == k)
                break;
            if (object->GetType() == OBJ_WALL) {
                object->Select();
                ++n;
            }
        }
        window.RebuildSelection();
        state.ResumeTiming();
        window.StartCommand(std::make_unique<CObjeditCommand>(&window, "OBJEDIT"));
        window.Undo();
        state.PauseTiming();
        window.ClearUndo();
        state.ResumeTiming();
    }
    SetWallSettingsSheetRunner(previous);
    state.counters["per_wall"] =
        benchmark::Counter(double(k) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}

// The editing plan with, in the gap between its rooms and its lines (within the plan's bounds,
// where a step usually is), a line joined at both ends to others, two lines short of their
// corner each joined to another at its far end, and two walls short of a T.
struct CutJoinPlan : EditingPlan {
    CutJoinPlan(int total, bool lines) : EditingPlan(total, lines)
    {
        for (const auto& [a, b] : {std::pair<POINT2D, POINT2D>{{190, 450}, {200, 450}},
                                   {{200, 450}, {210, 450}},
                                   {{210, 450}, {210, 455}},
                                   {{198, 438}, {200, 440}},
                                   {{200, 440}, {205, 440}},
                                   {{206, 441}, {206, 445}},
                                   {{206, 445}, {210, 445}}})
            CreateLineObject(window, 1, "CONTINUOUS", a, b);
        for (const auto& [a, b] : {std::pair<POINT2D, POINT2D>{{200, 420}, {210, 420}}, {{205, 421}, {205, 430}}}) {
            auto* wall = new CWall(window, OBJ_WALL);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            AddOnJoints(window, wall, a, b);
        }
        TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius, 0.0);
        // The commands pick within a reach, as on the screen.
        window->SetPickTolerance(0.3);
        window->Regenerate();
        window->ClearUndo();
    }
};

// Ends the command just timed and takes its step back, untimed; false (the row marked) when it
// made no step.
bool TakeBackStep(benchmark::State& state, CDrawWnd& window)
{
    window.EndCommand();
    if (window.GetUndoCurrent() == 0) {
        state.SkipWithError("the step made nothing");
        return false;
    }
    window.Undo();
    window.ClearUndo();
    return true;
}

// The command's clicks timed, then the step undone untimed.
template <class Command>
void RunCutJoinStep(benchmark::State& state, const char* name, std::initializer_list<POINT2D> clicks)
{
    CutJoinPlan& plan = CachedPlan<CutJoinPlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    for (auto _ : state) {
        window.StartCommand(std::make_unique<Command>(&window, name));
        CCommand* command = window.GetCommand();
        bool first = true;
        for (const POINT2D& click : clicks) {
            command->SetCursorPoint(click);
            if (first)
                command->FirstPoint();
            else
                command->NextPoint();
            first = false;
        }
        state.PauseTiming();
        if (!TakeBackStep(state, window))
            break;
        state.ResumeTiming();
    }
    state.counters["objects"] = double(window.GetObjects().GetCount());
}

void BM_BreakLine(benchmark::State& state)
{
    RunCutJoinStep<CBreakCommand>(state, "BREAK", {{205, 450}, {204, 450}, {206, 450}});
}

void BM_FilletLines(benchmark::State& state)
{
    RunCutJoinStep<CFilletCommand>(state, "FILLET", {{203, 440}, {206, 443}});
}

void BM_WallTrimTee(benchmark::State& state)
{
    RunCutJoinStep<CWallTrimCommand>(state, "WALLTRIM", {{202, 420}, {205, 425}});
}

void BM_MirrorLine(benchmark::State& state)
{
    CutJoinPlan& plan = CachedPlan<CutJoinPlan>(int(state.range(0)), false);
    CDrawWnd& window = *plan.window;
    const bool deletes = CMirrorCommand::DeletesSources();
    CMirrorCommand::SetDeletesSources(false);
    for (auto _ : state) {
        state.PauseTiming();
        POINT2D at{205, 450};
        CDrawObject* line = window.HitTestTypes(&at, {OBJ_LINE});
        if (!line) {
            state.SkipWithError("no line at the point");
            break;
        }
        line->Select();
        window.RebuildSelection();
        state.ResumeTiming();
        window.StartCommand(std::make_unique<CMirrorCommand>(&window, "MIRROR"));
        CCommand* command = window.GetCommand();
        command->OnRightClick(false);
        command->SetCursorPoint({200, 452});
        command->FirstPoint();
        command->SetCursorPoint({210, 452});
        command->NextPoint();
        state.PauseTiming();
        if (!TakeBackStep(state, window))
            break;
        window.DeselectAllObjects();
        state.ResumeTiming();
    }
    CMirrorCommand::SetDeletesSources(deletes);
    state.counters["objects"] = double(window.GetObjects().GetCount());
}

// The reference: the pick those steps make, at the line broken.
void BM_CutJoinPick(benchmark::State& state)
{
    CutJoinPlan& plan = CachedPlan<CutJoinPlan>(int(state.range(0)), false);
    const POINT2D at{205, 450};
    for (auto _ : state) {
        POINT2D point = at;
        if (!plan.window->HitTestTypes(&point, {OBJ_LINE})) {
            state.SkipWithError("no line at the point");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_StrnodeUndo)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StrnodeOneJoint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JointCheck)->Args({1000, 0})->Args({1000, 1})->Args({100000, 0})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjeditWallsUndo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegeneratePlan)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveUndoRedo)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EraseUndo)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EraseOne)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoEraseOne)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragMouseMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutJoinPick)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreakLine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilletLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WallTrimTee)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MirrorLine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
