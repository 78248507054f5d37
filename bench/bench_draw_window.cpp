// The drawing window over drawings of 10k and 100k drafting lines: the model extents, a pick
// at a point (every object tested against the point as the window's hit test does), a
// window selection (box inside, or crossing by drawing into the hit device), a full
// regeneration, and one joint look-up by position; and what the commands do under the
// cursor: the timer's pick by priority, the nearest and intersection snaps of a click and
// snap tracking over joints and object points. Each should grow linearly with the drawing;
// the per-item rate is reported.
#include "drafting/Line.h"
#include "model/Command.h"
#include "model/Node.h"
#include "model/UndoRecords.h"
#include "model/Project.h"
#include "model/DrawWnd.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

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
            for (int end = 0; end < 2; ++end) {
                CNode* node = window->CreateNode(added->X(end), added->Y(end));
                added->SetNodeId(end, node->GetId());
                node->Attach(*added);
            }
            added->UpdateExtents();
        }
        window->UpdateExtents();
        window->SetPickTolerance(0.05);
    }
    ~Drawing()
    {
        window.reset();
        SetCurrentProject(nullptr);
    }
};

Drawing& DrawingOf(int n)
{
    static std::unique_ptr<Drawing> drawing;
    static int size = 0;
    if (size != n) {
        drawing.reset();
        drawing = std::make_unique<Drawing>(n);
        size = n;
    }
    return *drawing;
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
    const double px = 100.3, py = (n / 316) / 2.0;
    for (auto _ : state) {
        CDrawObject* picked = nullptr;
        double best = 1.7e200;
        for (CDrawObject* object : window.GetObjects()) {
            if (!object->HitTestPoint(px, py))
                continue;
            const double d = object->DistanceTo(px, py, false);
            if (d < best) {
                best = d;
                picked = object;
            }
        }
        benchmark::DoNotOptimize(picked);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A quarter of the drawing in the rectangle: objects whose box lies inside, or (crossing
// selection) whose drawing crosses its sides.
void BM_WindowSelection(benchmark::State& state)
{
    const int n = int(state.range(0));
    CDrawWnd& window = *DrawingOf(n).window;
    const double height = n / 316.0;
    const BOX2D rect{50.2, height * 0.25 + 0.1, 208.2, height * 0.75 + 0.1};
    const SEGMENT2D sides[4] = {{{rect.xmin, rect.ymin}, {rect.xmax, rect.ymin}},
                                {{rect.xmax, rect.ymin}, {rect.xmax, rect.ymax}},
                                {{rect.xmax, rect.ymax}, {rect.xmin, rect.ymax}},
                                {{rect.xmin, rect.ymax}, {rect.xmin, rect.ymin}}};
    for (auto _ : state) {
        int selected = 0;
        for (CDrawObject* object : window.GetObjects()) {
            const BOX2D& box = object->GetBox();
            const bool inside = box.xmin >= rect.xmin && box.xmax <= rect.xmax &&
                                box.ymin >= rect.ymin && box.ymax <= rect.ymax;
            if (inside || (object->BoxMeetsRect(rect) && object->HitsRegion(sides)))
                ++selected;
        }
        benchmark::DoNotOptimize(selected);
    }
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
    state.SetItemsProcessed(state.iterations() * n);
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

BENCHMARK(BM_UpdateExtents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickAtPoint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSelection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regenerate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNodeAt)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TimerPick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapNearest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapIntersection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackSnap)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveUndoRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
