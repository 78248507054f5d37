// Walls of an n x n grid of rooms (2 n (n + 1) plastered, hatched walls; 100 x 100 rooms give
// about 20k walls) with a column at a tenth of the joints: a full regeneration of the plan
// (outlines, plaster, joins at every joint, column cuts, hatch polygons). The reference is the
// same grid drawn as drafting lines, regenerated in the same run. The time per wall should stay
// flat as the grid grows.
#include "architecture/Wall.h"
#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "structure/Column.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

constexpr double kRoom = 4.0;

struct Plan {
    std::unique_ptr<CProject> project;
    CDrawWnd* window = nullptr;
    int walls = 0;

    Plan(int n, bool lines)
    {
        project = std::make_unique<CProject>("bench");
        SetCurrentProject(project.get());
        window = project->GetStory(0)->GetWindow();
        auto add = [&](double x0, double y0, double x1, double y1) {
            ++walls;
            if (lines) {
                auto* line = new CLine(window);
                line->AssignNewId();
                line->SetVertexXY(0, x0, y0);
                line->SetVertexXY(1, x1, y1);
                window->GetObjects().Add(line);
                for (int end = 0; end < 2; ++end) {
                    CNode* node = window->FindOrCreateNode(line->X(end), line->Y(end));
                    line->SetNodeId(end, node->GetId());
                    node->Attach(*line);
                }
                return;
            }
            auto* wall = new CWall(window, OBJ_WALL);
            wall->AssignNewId();
            wall->SetVertexXY(0, x0, y0);
            wall->SetVertexXY(1, x1, y1);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            wall->SetFlags2(OBJF2_PLASTER, true);
            wall->SetPlasterThickness(0.02);
            wall->SetHatch(25035, 3, 7);
            wall->NormalizeDirection();
            wall->AddToDrawing(window, false);
        };
        if (!lines)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i)
                    if ((i + j) % 10 == 0) {
                        auto* column = new CColumn(window);
                        column->AssignNewId();
                        column->SetOrigin({i * kRoom, j * kRoom});
                        window->GetObjects().Add(column);
                        column->ConnectNew();
                        column->SetRectangle(0.3, 0.3, 0.15, 0.15);
                    }
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                add(i * kRoom, j * kRoom, (i + 1) * kRoom, j * kRoom);
                add(j * kRoom, i * kRoom, j * kRoom, (i + 1) * kRoom);
            }
        window->Regenerate();
    }
    ~Plan()
    {
        project.reset();
        SetCurrentProject(nullptr);
    }
};

Plan& PlanOf(int n, bool lines)
{
    static std::unique_ptr<Plan> plan;
    static int planSize = -1;
    static bool planLines = false;
    if (!plan || planSize != n || planLines != lines) {
        plan.reset();
        plan = std::make_unique<Plan>(n, lines);
        planSize = n;
        planLines = lines;
    }
    return *plan;
}

void BM_RegenerateGridAsLines(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)), true);
    for (auto _ : state)
        plan.window->Regenerate();
    state.SetItemsProcessed(state.iterations() * plan.walls);
}

void BM_RegenerateGridOfWalls(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.SetItemsProcessed(state.iterations() * plan.walls);
}

BENCHMARK(BM_RegenerateGridAsLines)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateGridOfWalls)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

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
