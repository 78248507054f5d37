// Beams on an n x n grid with a column on every crossing and every bay edge drawn as two
// beams split at its middle (50 x 50: 2.5k columns, 9.8k beams): a full regeneration (joint
// lists, mitres, column trims, labels). References in the same run: the same grid with drafting
// lines in place of the beams, and the 25 x 25 grid. Time per member should stay flat.
#include "drafting/Line.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Story.h"
#include "structure/Beam.h"
#include "structure/Column.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

constexpr double kBay = 5.0;

struct Grid {
    std::unique_ptr<CProject> project;
    CDrawWnd* window = nullptr;
    int members = 0;

    Grid(int n, bool lines)
    {
        project = std::make_unique<CProject>("bench");
        SetCurrentProject(project.get());
        window = project->GetStory(0)->GetWindow();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                auto* column = new CColumn(window);
                column->AssignNewId();
                column->SetOrigin({i * kBay, j * kBay});
                window->GetObjects().Add(column);
                column->ConnectNew();
                column->SetRectangle(0.4, 0.4, 0.2, 0.2);
            }
        auto addMember = [&](POINT2D a, POINT2D b) {
            CDrawObject* member = nullptr;
            if (lines) {
                member = new CLine(window);
            } else {
                member = new CBeam(window, OBJ_BEAM, 5);
                member->SetThickness(0.25);
                member->SetDelta(0.125);
            }
            member->AssignNewId();
            member->SetVertexXY(0, a.x, a.y);
            member->SetVertexXY(1, b.x, b.y);
            window->GetObjects().Add(member);
            for (int end = 0; end < 2; ++end) {
                CNode* node = window->FindOrCreateNode(member->X(end), member->Y(end));
                member->SetNodeId(end, node->GetId());
                node->Attach(*member);
            }
            ++members;
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                // A horizontal and a vertical bay edge, each in two halves.
                const POINT2D h0{j * kBay, i * kBay}, hm{(j + 0.5) * kBay, i * kBay},
                    h1{(j + 1) * kBay, i * kBay};
                const POINT2D v0{i * kBay, j * kBay}, vm{i * kBay, (j + 0.5) * kBay},
                    v1{i * kBay, (j + 1) * kBay};
                addMember(h0, hm);
                addMember(hm, h1);
                addMember(v0, vm);
                addMember(vm, v1);
            }
        window->Regenerate();
    }
    ~Grid()
    {
        project.reset();
        SetCurrentProject(nullptr);
    }
};

Grid& GridOf(int n, bool lines)
{
    static std::unique_ptr<Grid> grid;
    static int gridSize = -1;
    static bool gridLines = false;
    if (!grid || gridSize != n || gridLines != lines) {
        grid.reset();
        grid = std::make_unique<Grid>(n, lines);
        gridSize = n;
        gridLines = lines;
    }
    return *grid;
}

void Regenerate(benchmark::State& state, bool lines)
{
    Grid& grid = GridOf(int(state.range(0)), lines);
    for (auto _ : state)
        grid.window->Regenerate();
    state.counters["members"] = grid.members;
    state.SetItemsProcessed(state.iterations() * grid.members);
}

void BM_RegenerateGridWithLines(benchmark::State& state)
{
    Regenerate(state, true);
}

void BM_RegenerateGridWithBeams(benchmark::State& state)
{
    Regenerate(state, false);
}

BENCHMARK(BM_RegenerateGridWithLines)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateGridWithBeams)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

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
