// Copying on a plan of 100k objects: rooms of walls on shared joints (about 20k walls, kinds
// that check duplicates) and loose lines.
//
// COPY and PASTE of 10k objects with the undo and redo of the paste; ARRAY of 500 objects 100
// times; FASTCOPY of a story of 10k objects into five stories; each next to one Regenerate of
// the plan they went into. A block file of 10k objects written and read next to plain buffered
// writes and reads of the same bytes.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "editing/ArrayDuplication.h"
#include "editing/CopyCommand.h"
#include "editing/FastCopy.h"
#include "editing/PasteCommand.h"
#include "model/BlockFile.h"
#include "model/ObjectClipboard.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// rooms x rooms rooms of 4 m walls on shared joints, then loose lines up to total objects.
struct CopyPlan : BENCH_PROJECT {
    CopyPlan(int total, bool /*unused*/)
    {
        const int rooms = total >= 100000 ? 100 : 10;
        AddWallGrid(window, rooms);
        for (int i = int(window->GetObjects().GetCount()); i < total; ++i)
            AddLooseLine(window, (i % 400) * 1.0, 500.0 + (i / 400) * 1.0);
        window->Regenerate();
        window->ClearUndo();
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::PasteTakesCoordinates, 1);
    }
    // The first k objects of the set selected in the window (walls first, then lines).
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
    void Copy(int k)
    {
        Select(k);
        CCopyCommand copy(window, "COPY");
        copy.Start();
        copy.SetCursorPoint({0, 0});
        copy.FirstPoint();
    }
    void Paste(double dx)
    {
        CPasteCommand paste(window, "PASTE");
        paste.Start();
        paste.SetCursorPoint({0, 0});
        paste.FirstPoint();
        paste.SetCursorPoint({dx, 2000.0});
        paste.Update();
        paste.NextPoint();
    }
};

void BM_RegeneratePlan(benchmark::State& state)
{
    CopyPlan& plan = CachedPlan<CopyPlan>(100000, false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
}

void BM_CopyPasteUndoRedo(benchmark::State& state)
{
    CopyPlan& plan = CachedPlan<CopyPlan>(100000, false);
    const int k = int(state.range(0));
    for (auto _ : state) {
        plan.Copy(k);
        plan.Paste(0.5);
        plan.window->Undo();
        plan.window->Redo();
        state.PauseTiming();
        plan.window->Undo();
        plan.window->ClearUndo();
        state.ResumeTiming();
    }
    ObjectClipboard().Clear();
    state.counters["per_object"] =
        benchmark::Counter(double(k) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}

void BM_Array(benchmark::State& state)
{
    CopyPlan& plan = CachedPlan<CopyPlan>(100000, false);
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        plan.Select(500);
        state.ResumeTiming();
        CArrayDuplication::Run(*plan.window, count, 0.0, 2000.0, CArrayDuplication::TYPE_BETWEEN);
        state.PauseTiming();
        plan.window->Undo();
        plan.window->ClearUndo();
        state.ResumeTiming();
    }
}

// A story of 10k objects (a fifth of the rooms and lines) and five empty stories above it.
struct FastCopyPlan : BENCH_PROJECT {
    FastCopyPlan(int total, bool)
    {
        auto wall = [this](POINT2D a, POINT2D b) {
            auto* w = new CWall(window, OBJ_WALL);
            w->SetThickness(0.2);
            w->SetDelta(0.1);
            AddOnJoints(window, w, a, b);
        };
        for (int i = 0; i <= 30; ++i)
            for (int j = 0; j < 30; ++j) {
                wall({4.0 * j, 4.0 * i}, {4.0 * (j + 1), 4.0 * i});
                wall({4.0 * i, 4.0 * j}, {4.0 * i, 4.0 * (j + 1)});
            }
        for (int i = int(window->GetObjects().GetCount()); i < total; ++i)
            AddLooseLine(window, (i % 400) * 1.0, 500.0 + (i / 400) * 1.0);
        window->Regenerate();
        for (int s = 1; s <= 5; ++s)
            targets.push_back(project->InsertStory(s, true)->GetWindow());
    }
    std::vector<CDrawWnd*> targets;
};

// Takes each copy back with its undo and forgets it, as no run should find the last run's
// copies (the delete option would take them out within the timed copy) nor its history (each
// run's records, holding the copies taken out, would pile up).
void TakeBackCopies(FastCopyPlan& plan)
{
    for (CDrawWnd* target : plan.targets) {
        target->Undo();
        target->ClearUndo();
    }
}

bool TargetsEmpty(const FastCopyPlan& plan)
{
    for (const CDrawWnd* target : plan.targets)
        if (target->GetObjects().GetCount() != 0 || target->GetUndoCurrent() != 0)
            return false;
    return true;
}

// Each run copies into five empty stories with no history, as the first FASTCOPY of a project.
void BM_FastCopyIntoFiveStories(benchmark::State& state)
{
    FastCopyPlan& plan = CachedPlan<FastCopyPlan>(10000, false);
    if (!TargetsEmpty(plan))
        state.SkipWithError("the stories copied into are not empty");
    for (auto _ : state) {
        CFastCopy copy(*plan.window, FASTCOPY_OPTIONS{true, false, true, false});
        for (CDrawWnd* target : plan.targets)
            copy.CopyInto(*target);
        state.PauseTiming();
        TakeBackCopies(plan);
        const bool empty = TargetsEmpty(plan);
        state.ResumeTiming();
        if (!empty) {
            state.SkipWithError("the copies were not taken back");
            break;
        }
    }
}

void BM_RegenerateFiveStories(benchmark::State& state)
{
    FastCopyPlan& plan = CachedPlan<FastCopyPlan>(10000, false);
    {
        CFastCopy copy(*plan.window, FASTCOPY_OPTIONS{true, false, true, false});
        for (CDrawWnd* target : plan.targets)
            copy.CopyInto(*target);
    }
    for (auto _ : state)
        for (CDrawWnd* target : plan.targets)
            target->Regenerate();
    TakeBackCopies(plan);
}

std::string BenchFile(const char* name)
{
    return std::string("/tmp/tessaro-bench-") + std::to_string(::getpid()) + name;
}

void BM_BlockFileWriteRead(benchmark::State& state)
{
    CopyPlan& plan = CachedPlan<CopyPlan>(100000, false);
    plan.Copy(10000);
    const std::string path = BenchFile(".blk");
    for (auto _ : state) {
        CBlockFile::Write(path, ObjectClipboard());
        CObjectClipboard read;
        ZEL_FILE file(path, ZEL_FILE::MODE_READ, CBlockFile::kHeader, false);
        if (!CBlockFile::ReadEntries(file, plan.window, read))
            state.SkipWithError("unreadable");
    }
    std::remove(path.c_str());
    ObjectClipboard().Clear();
}

void BM_PlainBytesWriteRead(benchmark::State& state)
{
    CopyPlan& plan = CachedPlan<CopyPlan>(100000, false);
    plan.Copy(10000);
    const std::string path = BenchFile(".blk");
    CBlockFile::Write(path, ObjectClipboard());
    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string copy = BenchFile(".raw");
    for (auto _ : state) {
        FILE* out = std::fopen(copy.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        std::vector<char> back(bytes.size());
        FILE* in = std::fopen(copy.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), in));
        std::fclose(in);
    }
    state.counters["bytes"] = double(bytes.size());
    std::remove(path.c_str());
    std::remove(copy.c_str());
    ObjectClipboard().Clear();
}

}  // namespace

BENCHMARK(BM_RegeneratePlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyPasteUndoRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Array)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BlockFileWriteRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainBytesWriteRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RegenerateFiveStories)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FastCopyIntoFiveStories)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
