#pragma once
// What the benchmark programs share: main under an offscreen Qt platform, a project whose
// first story's plan a benchmark fills, and a cache that keeps the last plan built between
// the runs of one size.

#include "architecture/Wall.h"
#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Story.h"
#include "drafting/Line.h"
#include "structure/Column.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <random>
#include <type_traits>

// Runs the benchmarks named on the command line with an application object of the kind
// (QGuiApplication, or QApplication for widgets) on the offscreen platform unless one is set,
// numbers in the C locale.
template <class Application = QGuiApplication>
int RunBenchmarksOffscreen(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A new project, current while it lives; window is its first story's plan.
struct BENCH_PROJECT {
    std::unique_ptr<CProject> project;
    CDrawWnd* window = nullptr;

    BENCH_PROJECT()
        : project(std::make_unique<CProject>("bench"))
    {
        SetCurrentProject(project.get());
        window = project->GetStory(0)->GetWindow();
    }
    ~BENCH_PROJECT()
    {
        project.reset();
        SetCurrentProject(nullptr);
    }
    BENCH_PROJECT(const BENCH_PROJECT&) = delete;
    BENCH_PROJECT& operator=(const BENCH_PROJECT&) = delete;
};

// The plan T(n, lines) last asked for, built again only when the size or the kind changes
// (the old one is gone first, so two large plans never live together). A project plan handed
// out is made the current project again: another kind of plan built since made its own
// project current, and new objects take their ids from the current project, so the steps of
// a run would number their objects in the other project's count, past the ids the run takes
// out again afterwards.
template <class T>
T& CachedPlan(int n, bool lines)
{
    static std::unique_ptr<T> plan;
    static int planSize = -1;
    static bool planLines = false;
    if (!plan || planSize != n || planLines != lines) {
        plan.reset();
        plan = std::make_unique<T>(n, lines);
        planSize = n;
        planLines = lines;
    }
    if constexpr (std::is_base_of_v<BENCH_PROJECT, T>)
        SetCurrentProject(plan->project.get());
    return *plan;
}

// Puts the new object into the plan from a to b and onto the joints at its ends (found or
// made), as a drawing command leaves a member it placed.
// Adds a line between two random points of the 100 m square to the plan, joined to the joints
// at its ends as a new line is (ConnectNew); set is called before the line goes in.
template <class Setup>
CLine* AddRandomLine(CDrawWnd* window, std::mt19937& rng, Setup set)
{
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    auto* line = new CLine(window);
    line->SetVertex(0, coord(rng), coord(rng), 0.0);
    line->SetVertex(1, coord(rng), coord(rng), 0.0);
    line->AssignNewId();
    set(*line);
    window->GetObjects().Add(line);
    line->ConnectNew();
    return line;
}

inline void AddOnJoints(CDrawWnd* window, CDrawObject* object, POINT2D a, POINT2D b)
{
    object->AssignNewId();
    object->SetVertexXY(0, a.x, a.y);
    object->SetVertexXY(1, b.x, b.y);
    window->GetObjects().Add(object);
    for (int end = 0; end < 2; ++end) {
        CNode* node = window->FindOrCreateNode(object->X(end), object->Y(end));
        object->SetNodeId(end, node->GetId());
        node->Attach(*object);
    }
}

// A rectangular column of the size centred on its joint at the point.
inline CColumn* AddColumnAt(CDrawWnd* window, POINT2D at, double width, double depth)
{
    auto* column = new CColumn(window);
    column->AssignNewId();
    column->SetOrigin(at);
    window->GetObjects().Add(column);
    column->ConnectNew();
    column->SetRectangle(width, depth, width / 2, depth / 2);
    return column;
}

// A short drafting line from the point, on two joints of its own: the filler of the plans.
inline CLine* AddLooseLine(CDrawWnd* window, double x, double y)
{
    auto* line = new CLine(window);
    line->AssignNewId();
    line->SetVertexXY(0, x, y);
    line->SetVertexXY(1, x + 0.6, y + 0.3);
    window->GetObjects().Add(line);
    for (int end = 0; end < 2; ++end) {
        CNode* node = window->CreateNode(line->X(end), line->Y(end));
        line->SetNodeId(end, node->GetId());
        node->Attach(*line);
    }
    return line;
}

// rooms x rooms rooms of 4 m walls (0.2 m thick) on shared joints, from the origin.
inline void AddWallGrid(CDrawWnd* window, int rooms)
{
    auto wall = [window](POINT2D a, POINT2D b) {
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
}
