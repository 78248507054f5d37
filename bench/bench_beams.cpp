// Beams on an n x n grid with a column on every crossing and every bay edge drawn as two
// beams split at its middle (50 x 50: 2.5k columns, 9.8k beams): a full regeneration (joint
// lists, mitres, column trims, labels). References in the same run: the same grid with drafting
// lines in place of the beams, and the 25 x 25 grid. Time per member should stay flat. The
// same grid with strip foundations in place of the beams is measured beside them.
#include "BenchSupport.h"

#include "drafting/Line.h"
#include "structure/Beam.h"
#include "structure/StripFoundation.h"

namespace {

constexpr double kBay = 5.0;

struct Grid : BENCH_PROJECT {
    int members = 0;

    Grid(int n, bool lines, bool strips = false)
    {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                AddColumnAt(window, {i * kBay, j * kBay}, 0.4, 0.4);
            }
        auto addMember = [&](POINT2D a, POINT2D b) {
            CDrawObject* member = nullptr;
            if (lines) {
                member = new CLine(window);
            } else if (strips) {
                member = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
            } else {
                member = new CBeam(window, OBJ_BEAM, 5);
                member->SetThickness(0.25);
                member->SetDelta(0.125);
            }
            AddOnJoints(window, member, a, b);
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
};

struct StripGrid : Grid {
    StripGrid(int n, bool) : Grid(n, false, true) {}
};

template <class T>
void Regenerate(benchmark::State& state, bool lines)
{
    T& grid = CachedPlan<T>(int(state.range(0)), lines);
    for (auto _ : state)
        grid.window->Regenerate();
    state.counters["members"] = grid.members;
    state.SetItemsProcessed(state.iterations() * grid.members);
}

void BM_RegenerateGridWithLines(benchmark::State& state)
{
    Regenerate<Grid>(state, true);
}

void BM_RegenerateGridWithBeams(benchmark::State& state)
{
    Regenerate<Grid>(state, false);
}

void BM_RegenerateGridWithStripFoundations(benchmark::State& state)
{
    Regenerate<StripGrid>(state, false);
}

BENCHMARK(BM_RegenerateGridWithLines)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateGridWithBeams)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateGridWithStripFoundations)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
