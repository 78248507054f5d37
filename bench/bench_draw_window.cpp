// The drawing window over drawings of 10k, 100k and 1M drafting lines, each on its two joints
// as the drawing command leaves it: the model extents, a pick at a point (the window's hit
// test), a window selection (the command's two clicks: a pick at the first corner, then every
// object inside the rectangle or crossing it toggled), a full regeneration, and one joint
// look-up by position; and what the commands do under the cursor: the timer's pick by
// priority, the nearest and intersection snaps of a click and snap tracking over joints and
// object points. Each should grow linearly with the drawing; the per-item rate is reported.
// The regeneration's references walk the same drawing (BM_WalkLines, BM_WalkLinesAndJoints).
//
// BM_RegenerateMixedPlan regenerates a plan of rooms as a building has them: plastered walls
// and beams on every room edge, sharing the joints, a column at every other crossing and a
// loose drafting line in each room. Its reference is a plain walk of the same set in the
// same run (BM_WalkMixedPlan).
//
// BM_HeapPerLine reports what a line costs in heap blocks and bytes, alone and with its
// joints and set entries.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "drafting/Line.h"
#include "geometry/ObjectPool.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "model/Command.h"
#include "model/Node.h"
#include "model/UndoRecords.h"
#include "model/Project.h"
#include "model/DrawWnd.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>

// Heap blocks asked for through operator new, counted for BM_HeapPerLine. Every form that
// plain delete may free is replaced, the no-throw one too (the standard library's temporary
// buffers take it): left to the runtime, a block it gives would reach free() here.
static size_t g_heapBlocks = 0;
void* operator new(size_t size)
{
    ++g_heapBlocks;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    ++g_heapBlocks;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

// A story window of n lines laid out on a grid, each with its own two joints.
struct Drawing {
    CProject project;
    std::unique_ptr<CDrawWnd> window;

    explicit Drawing(int n)
    {
        SetCurrentProject(&project);
        static int storyTag = 0;
        window = std::make_unique<CDrawWnd>(reinterpret_cast<CStory*>(&storyTag), 1002, "KAT");
        const int columns = 316;
        for (int i = 0; i < n; ++i) {
            const double x = (i % columns) * 1.0;
            const double y = (i / columns) * 1.0;
            auto line = std::make_unique<CLine>(window.get());
            line->AssignNewId();
            line->SetVertexXY(0, x, y);
            line->SetVertexXY(1, x + 0.6, y + 0.3 * ((i % 3) - 1));
            CLine* added = line.get();
            window->GetObjects().Add(line.release());
            added->ConnectNew();
            added->UpdateExtents();
        }
        window->UpdateExtents();
        window->SetPickTolerance(0.05);
        // A first pick, as a user's first click makes one: the rows measure the picks after
        // it (bench_object_set measures that first one).
        const POINT2D first{0.3, 0.0};
        benchmark::DoNotOptimize(window->HitTest(&first));
    }
    ~Drawing()
    {
        window.reset();
        SetCurrentProject(nullptr);
    }
};

// Each size is made once and kept (the benchmarks take turns over the sizes).
Drawing& DrawingOf(int n)
{
    static std::map<int, std::unique_ptr<Drawing>> drawings;
    std::unique_ptr<Drawing>& drawing = drawings[n];
    if (!drawing)
        drawing = std::make_unique<Drawing>(n);
    SetCurrentProject(&drawing->project);
    return *drawing;
}

// A 52-bit digest of what a regeneration leaves: every object's box, vertices and outlines,
// and every joint's member lists, so that runs of two builds show the same results.
double RegenerationDigest(CDrawWnd& window)
{
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    };
    auto mixSegment = [&mix](const SEGMENT2D& s) {
        const double values[] = {s.start.x, s.start.y, s.end.x, s.end.y};
        mix(values, sizeof values);
    };
    for (CDrawObject* object : window.GetObjects()) {
        const BOX2D& box = object->GetBox();
        const double sides[] = {box.xmin, box.ymin, box.xmax, box.ymax};
        mix(sides, sizeof sides);
        for (int i = 0; i < object->GetVertexCount(); ++i) {
            const double point[] = {object->X(i), object->Y(i)};
            mix(point, sizeof point);
        }
        for (int which = 0; which < 2; ++which)
            if (const OUTLINE_LIST* outline = GetOutlineList(*object, which))
                for (const OUTLINE_SEGMENT& piece : *outline) {
                    mixSegment(piece.segment);
                    mix(&piece.edge, sizeof piece.edge);
                    const uint8_t visible = uint8_t(piece.visible);
                    mix(&visible, sizeof visible);
                }
    }
    for (const CNode* node : window.GetNodes())
        for (int list = 0; list < NODE_LIST_COUNT; ++list)
            for (int32_t id : node->GetList(list))
                mix(&id, sizeof id);
    return double(hash >> 12);
}

void BM_UpdateExtents(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    for (auto _ : state) {
        window.UpdateExtents();
        benchmark::DoNotOptimize(window.GetExtentsMax().x);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The nearest object within the pick tolerance of a point in the middle of the drawing.
void BM_PickAtPoint(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    const POINT2D at{100.3, (n / 316) / 2.0};
    for (auto _ : state)
        benchmark::DoNotOptimize(window.HitTest(&at));
    state.SetItemsProcessed(state.iterations() * n);
}

// A command in selection mode.
class CSelectCommand : public CCommand {
public:
    explicit CSelectCommand(CDrawWnd* window) : CCommand(window, "SELECT") { BeginSelection(); }
};

// A quarter of the drawing in the rectangle, its first corner clear of every line: the objects
// inside it (or crossing it) are selected, and by the next iteration deselected again.
void BM_WindowSelection(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    CSelectCommand command(&window);
    const double rows = n / 316.0;
    const POINT2D first{50.8, std::floor(rows * 0.25) + 0.5};
    const POINT2D second{208.8, std::floor(rows * 0.75) + 0.5};
    size_t selected = 0;
    for (auto _ : state) {
        command.SetCursorPoint(first);
        command.WindowSelect();
        command.SetCursorPoint(second);
        command.WindowSelect();
        selected = command.GetSelectedObjects().size();
        benchmark::DoNotOptimize(selected);
    }
    // The drawing is left unselected for the benchmarks after.
    const std::vector<CDrawObject*> left = command.GetSelectedObjects();
    for (CDrawObject* object : left)
        command.ToggleSelect(object, false);
    state.counters["selected"] = double(selected);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Regenerate(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    for (auto _ : state) {
        window.Regenerate();
        benchmark::DoNotOptimize(window.GetExtentsMax().x);
    }
    state.counters["digest"] = RegenerationDigest(window);
    state.SetItemsProcessed(state.iterations() * n);
}

// The references of BM_Regenerate in the same run: one pass over the same drawing reading
// each line's box, and one also reading where its two joints are (the least the line pass
// touches per line), each looked up as the line finds it.
void WalkLines(benchmark::State& state, bool joints)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    for (auto _ : state) {
        double sum = 0.0;
        for (const CDrawObject* object : window.GetObjects()) {
            sum += object->GetBox().xmax;
            if (joints)
                for (int i = 0; i < 2; ++i)
                    if (const CNode* node = object->GetNode(i))
                        sum += node->GetX();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
void BM_WalkLines(benchmark::State& state) { WalkLines(state, false); }
void BM_WalkLinesAndJoints(benchmark::State& state) { WalkLines(state, true); }

// About n objects in rooms x rooms rooms of 4 m: per room two walls, two beams over them, a
// line and half a column.
struct MixedPlan : BENCH_PROJECT {
    int objects = 0;

    MixedPlan(int n, bool)
    {
        const int rooms = int(std::lround(std::sqrt(n / 5.5)));
        auto edge = [this](POINT2D a, POINT2D b) {
            auto* wall = new CWall(window, OBJ_WALL);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            wall->SetFlags2(OBJF2_PLASTER, true);
            wall->SetPlasterThickness(0.02);
            AddOnJoints(window, wall, a, b);
            auto* beam = new CBeam(window, OBJ_BEAM, 5);
            beam->SetThickness(0.25);
            beam->SetDelta(0.125);
            AddOnJoints(window, beam, a, b);
            objects += 2;
        };
        for (int i = 0; i <= rooms; ++i)
            for (int j = 0; j <= rooms; ++j) {
                const double x = 4.0 * j, y = 4.0 * i;
                if ((i + j) % 2 == 0) {
                    AddColumnAt(window, {x, y}, 0.3, 0.3);
                    ++objects;
                }
                if (j < rooms)
                    edge({x, y}, {x + 4.0, y});
                if (i < rooms)
                    edge({x, y}, {x, y + 4.0});
                if (i < rooms && j < rooms) {
                    AddLooseLine(window, x + 1.0, y + 1.5);
                    ++objects;
                }
            }
        window->Regenerate();
    }
};

void BM_RegenerateMixedPlan(benchmark::State& state)
{
    MixedPlan& plan = CachedPlan<MixedPlan>(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["digest"] = RegenerationDigest(*plan.window);
    state.counters["objects"] = plan.objects;
    state.SetItemsProcessed(state.iterations() * plan.objects);
}

// The reference: one pass over the same set reading each object's box.
void BM_WalkMixedPlan(benchmark::State& state)
{
    MixedPlan& plan = CachedPlan<MixedPlan>(int(state.range(0)), false);
    for (auto _ : state) {
        double sum = 0.0;
        for (const CDrawObject* object : plan.window->GetObjects())
            sum += object->GetBox().xmax;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["objects"] = plan.objects;
    state.SetItemsProcessed(state.iterations() * plan.objects);
}

// One look-up of a joint by position (a click on a point, an end joining its joint).
void BM_FindNodeAt(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    const double y = (n / 316) - 1.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(window.FindNodeAt(315.0, y));
    state.SetItemsProcessed(state.iterations());
}

// Undo and redo of a move of k lines of the 100k drawing: every line joins the joints at its
// new ends again, then the window regenerates.
void BM_MoveUndoRedo(benchmark::State& state)
{
    const int k = int(state.range(0));
    CDrawWnd& window = *DrawingOf(100000).window;
    CIdArray ids;
    ids.Init();
    int taken = 0;
    for (CDrawObject* object : window.GetObjects())
        if (taken++ < k)
            ids.Add(object->GetId());
    window.ClearUndo();
    window.PushUndo(std::make_unique<CMoveUndoRecord>(0.25, 0.25, std::move(ids)));
    for (auto _ : state) {
        window.Undo();
        window.Redo();
    }
    window.ClearUndo();
    state.SetItemsProcessed(state.iterations() * k);
}

// A command that takes the window's object snaps and tracks joints.
class CSnapCommand : public CCommand {
public:
    explicit CSnapCommand(CDrawWnd* window) : CCommand(window, "SNAP")
    {
        m_objectSnapsAllowed = true;
        m_jointTrackingAllowed = true;
    }
};

// The pick of the window's 100 ms timer once the mouse rested over a line.
void BM_TimerPick(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    window.GetIdleCommand()->SetCursorPoint({100.3, (n / 316) / 2.0});
    for (auto _ : state) {
        window.SetMovesSincePick(1);
        window.SetLastMoveTick(window.GetTimerTicks() - 5);
        window.OnTimer(CDrawWnd::TIMER_ID);
        benchmark::DoNotOptimize(window.GetIdleCommand()->GetPickedObject());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A click with one object snap on: the pick and the snap (nearest), or the widened hit test
// and the crossings with every object whose box meets the line's (intersection).
void ClickWithSnap(benchmark::State& state, CDrawWnd::SnapKind snap)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    CSnapCommand command(&window);
    window.SetSnap(snap, true);
    const POINT2D at{100.3, (n / 316) / 2.0};
    for (auto _ : state) {
        POINT2D p = at;
        command.OnPointGiven(&p);
        benchmark::DoNotOptimize(p);
    }
    window.SetSnap(snap, false);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SnapNearest(benchmark::State& state)
{
    ClickWithSnap(state, CDrawWnd::SNAP_NEAREST);
}

void BM_SnapIntersection(benchmark::State& state)
{
    ClickWithSnap(state, CDrawWnd::SNAP_INTERSECTION);
}

// Snap tracking of one mouse move with joint lock and advanced snap: every joint, then every
// object's snap points.
void BM_TrackSnap(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    CSnapCommand command(&window);
    window.SetNodeLocked(true);
    window.SetAdvancedSnap(true);
    for (auto _ : state) {
        command.SetCursorPoint({100.35, (n / 316) / 2.0 + 0.02});
        command.TrackSnap(false);
        benchmark::DoNotOptimize(command.GetCursorPoint());
    }
    window.SetNodeLocked(false);
    window.SetAdvancedSnap(false);
    state.SetItemsProcessed(state.iterations() * n);
}

// Blocks and bytes of 100k lines made as the command makes them: the line alone (made and
// added to the set) and with its joints (ConnectNew). Pool bytes count what the blocks take
// of the object pool, heap bytes what the ordinary heap grew by (the set's arrays and index,
// heap blocks of the objects).
void BM_HeapPerLine(benchmark::State& state)
{
    const int n = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        CProject project;
        SetCurrentProject(&project);
        static int storyTag = 0;
        auto window = std::make_unique<CDrawWnd>(reinterpret_cast<CStory*>(&storyTag), 1002, "KAT");
        window->GetObjects().Reserve(n);
        window->GetNodes().Reserve(2 * n);
        std::vector<CLine*> lines;
        lines.reserve(n);
        const size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
        const size_t poolBefore = ObjectPool::LiveBytes();
        const size_t blocksBefore = g_heapBlocks;
        for (int i = 0; i < n; ++i) {
            auto* line = new CLine(window.get());
            line->AssignNewId();
            line->SetVertexXY(0, (i % 316) * 1.0, (i / 316) * 1.0);
            line->SetVertexXY(1, (i % 316) * 1.0 + 0.6, (i / 316) * 1.0);
            window->GetObjects().Add(line);
            lines.push_back(line);
        }
        const size_t lineBlocks = g_heapBlocks - blocksBefore;
        const size_t linePool = ObjectPool::LiveBytes() - poolBefore;
        const size_t lineHeap = mallinfo2().uordblks + mallinfo2().hblkhd - heapBefore;
        for (CLine* line : lines)
            line->ConnectNew();
        const size_t allBlocks = g_heapBlocks - blocksBefore;
        const size_t allPool = ObjectPool::LiveBytes() - poolBefore;
        const size_t allHeap = mallinfo2().uordblks + mallinfo2().hblkhd - heapBefore;
        state.counters["line_heap_blocks"] = double(lineBlocks) / n;
        state.counters["line_pool_bytes"] = double(linePool) / n;
        state.counters["line_heap_bytes"] = double(lineHeap) / n;
        state.counters["with_joints_heap_blocks"] = double(allBlocks) / n;
        state.counters["with_joints_pool_bytes"] = double(allPool) / n;
        state.counters["with_joints_heap_bytes"] = double(allHeap) / n;
        window.reset();
        SetCurrentProject(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeapPerLine)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_UpdateExtents)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickAtPoint)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSelection)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regenerate)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkLinesAndJoints)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// Size by size, so that each mixed plan is built once.
BENCHMARK(BM_WalkMixedPlan)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateMixedPlan)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkMixedPlan)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateMixedPlan)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkMixedPlan)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateMixedPlan)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNodeAt)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TimerPick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapNearest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapIntersection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackSnap)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveUndoRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
