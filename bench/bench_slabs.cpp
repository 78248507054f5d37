// Slabs in every bay of the beam benchmark's grid (a column on every crossing, every bay edge
// two beams; 50 x 50: 2.4k slabs, every third ribbed): a full regeneration, next to the same
// grid without slabs measured in the same run, and the walk round one bay (first member, side,
// chain) that the slab command runs per click. Time per slab should stay flat; a walk reads
// the objects once. And one 6 x 5 m bay laid out as a waffle slab with ribs and gaps of 0.1,
// 0.03, 0.01 and 0.005 m, next to the same bay as a plain slab: the time per piece (rib
// lines and cut outline) should stay flat as the sizes shrink.
#include "BenchSupport.h"

#include "structure/Beam.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"

namespace {

constexpr double kBay = 5.0;

struct Grid : BENCH_PROJECT {
    int members = 0;
    int slabs = 0;

    Grid(int n, bool withSlabs)
    {
        // Beams and structural slabs show in the formwork plan.
        project->SetWorkingMode(CProject::MODE_FORMWORK);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                AddColumnAt(window, {i * kBay, j * kBay}, 0.4, 0.4);
        std::vector<CDrawObject*> bottom(size_t(n * n), nullptr);
        auto addMember = [&](POINT2D a, POINT2D b) {
            auto* member = new CBeam(window, OBJ_BEAM, 5);
            member->SetThickness(0.25);
            member->SetDelta(0.125);
            AddOnJoints(window, member, a, b);
            ++members;
            return member;
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                const POINT2D h0{j * kBay, i * kBay}, hm{(j + 0.5) * kBay, i * kBay},
                    h1{(j + 1) * kBay, i * kBay};
                const POINT2D v0{i * kBay, j * kBay}, vm{i * kBay, (j + 0.5) * kBay},
                    v1{i * kBay, (j + 1) * kBay};
                // The first half of the bottom edge of bay (j, i) starts its walk.
                bottom[size_t(i * n + j)] = addMember(h0, hm);
                addMember(hm, h1);
                addMember(v0, vm);
                addMember(vm, v1);
            }
        window->Regenerate();
        if (!withSlabs)
            return;
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                auto* slab = new CSlab(window, CSlab::KIND_SLAB);
                std::vector<CDrawObject*> chain;
                if (!CSlabCommand::WalkBoundary(*bottom[size_t(i * n + j)], *slab,
                                                CSlab::SIDE_LEFT, &chain)) {
                    delete slab;
                    continue;
                }
                slab->AssignNewId();
                for (CDrawObject* member : chain)
                    slab->AddParent(*member, true);
                if (slabs % 3 == 0) {
                    slab->SetConstruction(CSlab::RIBBED);
                    slab->SetReferenceMember(1, 0);
                }
                window->GetObjects().Add(slab);
                ++slabs;
            }
        window->Regenerate();
    }
};

void BM_RegenerateGridWithoutSlabs(benchmark::State& state)
{
    Grid& grid = CachedPlan<Grid>(int(state.range(0)), false);
    for (auto _ : state)
        grid.window->Regenerate();
    state.counters["members"] = grid.members;
}

void BM_RegenerateGridWithSlabs(benchmark::State& state)
{
    Grid& grid = CachedPlan<Grid>(int(state.range(0)), true);
    for (auto _ : state)
        grid.window->Regenerate();
    state.counters["members"] = grid.members;
    state.counters["slabs"] = grid.slabs;
}

void BM_WalkOneBay(benchmark::State& state)
{
    Grid& grid = CachedPlan<Grid>(int(state.range(0)), false);
    CSlab slab(grid.window, CSlab::KIND_SLAB);
    const double middle = (int(state.range(0)) / 2 + 0.5) * kBay;
    const POINT2D click{middle, middle - kBay * 0.4};
    std::vector<CDrawObject*> chain;
    for (auto _ : state) {
        CDrawObject* first = CSlabCommand::FindFirstMember(grid.window, click, slab, OBJ_BEAM,
                                                           OBJ_STRUCT_SLAB_EDGE);
        if (!first) {
            state.SkipWithError("no member near the click");
            break;
        }
        const int side = CSlabCommand::ChooseSide(*first, click);
        benchmark::DoNotOptimize(CSlabCommand::WalkBoundary(*first, slab, side, &chain));
    }
    state.counters["chain"] = double(chain.size());
}

struct WaffleBay : BENCH_PROJECT {
    CSlab* slab = nullptr;

    // size in micrometres; 0 makes the plain slab. 500 (0.0005 m) is beyond the piece cap, as a
    // file written before the cap may hold: the update lays out no ribs.
    WaffleBay(int size, bool /*unused*/)
    {
        project->SetWorkingMode(CProject::MODE_FORMWORK);
        const POINT2D corners[4] = {{0, 0}, {6, 0}, {6, 5}, {0, 5}};
        slab = new CSlab(window, CSlab::KIND_SLAB);
        std::vector<CBeam*> beams;
        for (int i = 0; i < 4; ++i) {
            auto* beam = new CBeam(window, OBJ_BEAM, 5);
            beam->SetThickness(0.25);
            beam->SetDelta(0.125);
            AddOnJoints(window, beam, corners[i], corners[(i + 1) % 4]);
            beams.push_back(beam);
        }
        window->Regenerate();
        slab->AssignNewId();
        for (CBeam* beam : beams)
            slab->AddParent(*beam, true);
        if (size > 0) {
            const double d = size * 1e-6;
            slab->SetConstruction(CSlab::WAFFLE);
            for (CSlab::RibSize which : {CSlab::CASETTED1A, CSlab::CASETTED1B, CSlab::CASETTED2A,
                                         CSlab::CASETTED2B, CSlab::CASETTEWA, CSlab::CASETTEWB})
                slab->SetRibSize(which, d);
            slab->SetReferenceMember(1, 0);
            slab->SetReferenceMember(2, 1);
        }
        window->GetObjects().Add(slab);
        window->Regenerate();
    }
};

void BM_UpdateWaffleBay(benchmark::State& state)
{
    WaffleBay& bay = CachedPlan<WaffleBay>(int(state.range(0)), false);
    for (auto _ : state)
        bay.slab->FollowParents();
    const double pieces = double(bay.slab->GetDrawnSegments().size() + bay.slab->GetRibLines(1).size() +
                                 bay.slab->GetRibLines(2).size());
    state.counters["pieces"] = pieces;
    if (pieces > 0)
        state.counters["s_per_piece"] =
        benchmark::Counter(pieces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateWaffleBay)->Arg(0)->Arg(100000)->Arg(30000)->Arg(10000)->Arg(5000)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateGridWithoutSlabs)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateGridWithSlabs)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOneBay)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
