// A story of an n x n grid of rooms (2 n (n + 1) walls; n = 31 gives about 2k walls) with
// inside dimensions across every room both ways and four outside dimensions over every wall
// (about 10k dimensions): a full regeneration, in which every dimension rebuilds its chains
// from its parents. The reference is the same walls without dimensions, regenerated in the
// same run; the difference is the dimensions' share, which should grow with their number only.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "drafting/Dimension.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "model/TypeCodes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kRoom = 4.0;

struct Plan : BENCH_PROJECT {
    int walls = 0;
    int dimensions = 0;

    Plan(int n, bool withDimensions)
    {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        std::vector<CWall*> across;   // [j * n + i]: along x at row j
        std::vector<CWall*> up;       // [j * n + i]: along y at column j
        auto add = [&](double x0, double y0, double x1, double y1) {
            ++walls;
            auto* wall = new CWall(window, OBJ_WALL);
            wall->AssignNewId();
            wall->SetVertexXY(0, x0, y0);
            wall->SetVertexXY(1, x1, y1);
            wall->SetThickness(0.2);
            wall->SetDelta(0.1);
            wall->SetFlags2(OBJF2_PLASTER, true);
            wall->SetPlasterThickness(0.02);
            wall->NormalizeDirection();
            wall->AddToDrawing(window, false);
            return wall;
        };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                across.push_back(add(i * kRoom, j * kRoom, (i + 1) * kRoom, j * kRoom));
                up.push_back(add(j * kRoom, i * kRoom, j * kRoom, (i + 1) * kRoom));
            }
        window->Regenerate();
        if (!withDimensions)
            return;
        auto dimension = [&](int32_t type, POINT2D a, POINT2D b,
                             std::initializer_list<CDrawObject*> parents, int variant) {
            auto* d = new CDimension(window, type);
            d->AssignNewId();
            d->SetVertexXY(0, a.x, a.y);
            d->SetVertexXY(1, b.x, b.y);
            d->OrientForReading();
            d->SetOffsetPlacement(variant == 3);
            d->SetChainOn(CDimension::CHAIN_AXIS, variant == 1);
            d->SetChainOn(CDimension::CHAIN_WALL_TOTAL, variant == 2);
            d->SetChainOn(CDimension::CHAIN_TOTAL, variant >= 1);
            d->SetConsiderPlasters(variant == 0);
            window->GetObjects().Add(d);
            for (CDrawObject* p : parents)
                d->AddParent(*p, true);
            if (variant == 3)
                d->SetReferenceWall((*parents.begin())->GetId());
            ++dimensions;
        };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = i * kRoom, y = j * kRoom;
                dimension(OBJ_INSIDE_DIMENSION, {x - 0.5, y + 1}, {x + kRoom + 0.5, y + 1},
                          {up[size_t(i * n + j)], up[size_t((i + 1) * n + j)]}, 0);
                dimension(OBJ_INSIDE_DIMENSION, {x + 1, y - 0.5}, {x + 1, y + kRoom + 0.5},
                          {across[size_t(j * n + i)], across[size_t((j + 1) * n + i)]}, 0);
            }
        for (CWall* w : across) {
            const double x = w->X(0), y = w->Y(0);
            for (int v = 0; v < 4; ++v)
                dimension(OBJ_OUTSIDE_DIMENSION, {x, y - 1 - v * 0.5}, {x + kRoom, y - 1 - v * 0.5},
                          {w}, v);
        }
        for (CWall* w : up) {
            const double x = w->X(0), y = w->Y(0);
            for (int v = 0; v < 4; ++v)
                dimension(OBJ_OUTSIDE_DIMENSION, {x - 1 - v * 0.5, y}, {x - 1 - v * 0.5, y + kRoom},
                          {w}, v);
        }
        window->Regenerate();
    }
};

void BM_RegenerateWallsWithoutDimensions(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), false);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["walls"] = plan.walls;
}

void BM_RegenerateWallsWithDimensions(benchmark::State& state)
{
    Plan& plan = CachedPlan<Plan>(int(state.range(0)), true);
    for (auto _ : state)
        plan.window->Regenerate();
    state.counters["walls"] = plan.walls;
    state.counters["dimensions"] = plan.dimensions;
}

BENCHMARK(BM_RegenerateWallsWithoutDimensions)->Arg(16)->Arg(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateWallsWithDimensions)->Arg(16)->Arg(31)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
