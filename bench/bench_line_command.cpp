// Placing a line with "LINE SINGLE" on a window on screen, from the first click to the window
// repainted: the command started, two clicks through the window's input handlers (the commit
// draws the line into the window's image), the command ended and the widget painted. Once into
// an empty plan and once into a plan of 100k joined lines: the second must cost about what the
// first does, since nothing of it walks the plan.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "model/CommandFactory.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "view/DrawWndView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kColumns = 400;

// A story window of n lines, each on two joints of its own, shown in a view that has done its
// first full repaint.
struct Plan {
    CProject project;
    std::unique_ptr<CDrawWnd> window;
    std::unique_ptr<CDrawWndView> view;

    explicit Plan(int n)
    {
        SetCurrentProject(&project);
        window = std::make_unique<CDrawWnd>(nullptr, 0, "plan");
        for (int i = 0; i < n; ++i) {
            const double x = (i % kColumns) * 0.5;
            const double y = (i / kColumns) * 0.5;
            auto line = std::make_unique<CLine>(window.get());
            line->AssignNewId();
            line->SetVertexXY(0, x, y);
            line->SetVertexXY(1, x + 0.4, y + 0.2);
            CLine* added = line.get();
            window->GetObjects().Add(line.release());
            added->ConnectToNodes();
            added->UpdateExtents();
        }
        window->UpdateExtents();
        window->SetViewRect(-1.0, -1.0, kColumns * 0.5 + 1.0, 130.0);
        view = std::make_unique<CDrawWndView>(*window);
        view->resize(kWidth, kHeight);
        view->show();
        QApplication::processEvents();
        view->repaint();
        // No aid moves the clicks.
        window->SetNodeLocked(false);
        window->SetAdvancedSnap(false);
    }
    ~Plan()
    {
        view.reset();
        window.reset();
        SetCurrentProject(nullptr);
    }

    // One line placed as a user places it; returns it.
    CDrawObject* PlaceLine(int px0, int py0, int px1, int py1)
    {
        window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(12560, window.get())));
        window->OnMouseMove(0, px0, py0);
        window->OnLButtonDown(0, px0, py0);
        window->OnLButtonUp(0, px0, py0);
        window->OnMouseMove(0, px1, py1);
        window->OnLButtonDown(0, px1, py1);
        window->OnLButtonUp(0, px1, py1);
        view->repaint();
        return window->FindObjectById(project.GetNextObjectId() - 1);
    }
    // Takes the line out again, outside the timing, so that every round places into the same plan.
    void Remove(CDrawObject* line)
    {
        if (!line)
            return;
        line->Disconnect();
        window->GetObjects().Remove(line);
        delete line;
        window->ClearUndo();
        window->RemoveFreeNodes();
    }
};

void PlaceOneLine(benchmark::State& state, int n)
{
    Plan plan(n);
    int i = 0;
    for (auto _ : state) {
        const int shift = (i++ % 50) * 3;
        CDrawObject* line = plan.PlaceLine(100 + shift, 700, 300 + shift, 650);
        state.PauseTiming();
        plan.Remove(line);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(plan.window->GetObjects().GetCount());
}

void BM_PlaceFirstLine(benchmark::State& state) { PlaceOneLine(state, 0); }
BENCHMARK(BM_PlaceFirstLine)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_PlaceLineInto100kLines(benchmark::State& state) { PlaceOneLine(state, 100000); }
BENCHMARK(BM_PlaceLineInto100kLines)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}
