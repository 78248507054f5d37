// Hip-roof generation on a rectilinear comb of 50, 500 and 5000 teeth (many reflex corners and
// events at one height), on a random star polygon and on a regular polygon (every face reaches
// the centre) of 50 and 500 corners, next to the eave preparation of the same outline as a
// reference. Splitting the generated roof into roof planes (one undo step) is measured beside
// its generation; the "planes" counter says whether the split was made.
#include "architecture/Roof.h"
#include "architecture/RoofSkeleton.h"
#include "model/DrawWnd.h"
#include "model/Project.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Teeth 4 wide, 6 high and 4 apart on a body 6 deep, counter-clockwise; n = 4 * teeth, or
// 4 * teeth + 2 with the two corner points where the outer teeth meet the body kept.
std::vector<POINT2D> Comb(int n)
{
    const int teeth = n / 4;
    const bool corners = n % 4 == 2;
    const double length = 8.0 * teeth - 4.0;
    std::vector<POINT2D> outline = {{0, -6}, {length, -6}};
    if (corners)
        outline.push_back({length, 0});
    for (int k = teeth - 1; k >= 0; --k) {
        const double right = 8.0 * k + 4.0;
        const double left = 8.0 * k;
        if (k != teeth - 1)
            outline.push_back({right, 0});
        outline.push_back({right, 6});
        outline.push_back({left, 6});
        if (k != 0 || corners)
            outline.push_back({left, 0});
    }
    return outline;
}

std::vector<POINT2D> Teeth(int teeth)
{
    return Comb(4 * teeth);
}

// A star-shaped polygon: the corners at even angles, each at its own distance (fixed seed).
std::vector<POINT2D> RandomPolygon(int n)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> radius(30.0, 100.0);
    std::vector<POINT2D> outline;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        const double r = radius(random);
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return outline;
}

std::vector<POINT2D> RegularPolygon(int n)
{
    std::vector<POINT2D> outline;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / n;
        outline.push_back({10.0 * std::cos(a), 10.0 * std::sin(a)});
    }
    return outline;
}

struct Fixture {
    CProject project;
    CDrawWnd window{nullptr, 0, "plan"};
    std::unique_ptr<CRoof> roof;

    explicit Fixture(const std::vector<POINT2D>& outline)
    {
        SetCurrentProject(&project);
        roof = std::make_unique<CRoof>(&window);
        roof->SetEaveOffset(0.3);
        for (size_t i = 0; i < outline.size(); ++i) {
            const POINT2D& a = outline[i];
            const POINT2D& b = outline[(i + 1) % outline.size()];
            roof->AddEdge(a.x, a.y, b.x, b.y, 30.0);
        }
    }
    ~Fixture() { SetCurrentProject(nullptr); }
};

template <std::vector<POINT2D> (*Outline)(int)>
void BM_Generate(benchmark::State& state)
{
    Fixture f(Outline(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        f.roof->Recalculate();
        benchmark::DoNotOptimize(f.roof->GetEdge(0).faceLines.size());
    }
    state.counters["vertices"] = double(f.roof->GetEdgeCount());
    state.counters["us_per_vertex"] =
        benchmark::Counter(1e-6 * double(f.roof->GetEdgeCount()), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

template <std::vector<POINT2D> (*Outline)(int)>
void BM_PrepareEdges(benchmark::State& state)
{
    Fixture f(Outline(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        f.roof->PrepareEdges();
        benchmark::DoNotOptimize(f.roof->GetEdge(0).workingLine.start.x);
    }
    state.counters["vertices"] = double(f.roof->GetEdgeCount());
    state.counters["us_per_vertex"] =
        benchmark::Counter(1e-6 * double(f.roof->GetEdgeCount()), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

// The skeleton alone on the outline as given, without the eave offset: mitred outwards, the
// thin spikes of a random star reach far out and cross, and the outline is no longer simple.
template <std::vector<POINT2D> (*Outline)(int)>
void BM_Skeleton(benchmark::State& state)
{
    const std::vector<POINT2D> outline = Outline(static_cast<int>(state.range(0)));
    std::vector<SEGMENT2D> eaves(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        const POINT2D& b = outline[(i + 1) % outline.size()];
        eaves[i].Set(outline[i].x, outline[i].y, b.x, b.y);
    }
    const std::vector<double> slopes(outline.size(), 30.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(CRoofSkeleton::Build(eaves, slopes));
    state.counters["vertices"] = double(outline.size());
    state.counters["us_per_vertex"] = benchmark::Counter(
        1e-6 * double(outline.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The generated roof in a fresh window of its own each time (set up outside the timing), then
// split into its planes.
template <std::vector<POINT2D> (*Outline)(int)>
void BM_Split(benchmark::State& state)
{
    const std::vector<POINT2D> outline = Outline(static_cast<int>(state.range(0)));
    size_t planes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<CDrawWnd>(nullptr, 0, "plan");
        Fixture f(outline);
        auto roof = std::make_unique<CRoof>(window.get());
        for (int i = 0; i < f.roof->GetEdgeCount(); ++i) {
            const SEGMENT2D& l = f.roof->GetEdge(i).enteredLine;
            roof->AddEdge(l.start.x, l.start.y, l.end.x, l.end.y, 30.0);
        }
        roof->SetEaveOffset(0.3);
        roof->AssignNewId();
        CRoof* added = roof.release();
        window->GetObjects().Add(added);
        added->Rejoin();
        added->Recalculate();
        state.ResumeTiming();
        benchmark::DoNotOptimize(added->SplitIntoPlanes());
        state.PauseTiming();
        planes = size_t(window->GetObjects().GetCount());
        // The roof alone left: refused.
        planes = planes == 1 ? 0 : planes;
        window.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = double(outline.size());
    state.counters["planes"] = double(planes);
}

BENCHMARK(BM_Split<Teeth>)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Split<RegularPolygon>)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Generate<Teeth>)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareEdges<Teeth>)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
// Growth with the number of corners: the "us_per_vertex" counter should stay level (or grow
// as log n) from 50 to 5,000 corners.
BENCHMARK(BM_Generate<Comb>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareEdges<Comb>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Generate<RandomPolygon>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareEdges<RandomPolygon>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Generate<RegularPolygon>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skeleton<Comb>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skeleton<RandomPolygon>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skeleton<RegularPolygon>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareEdges<RegularPolygon>)->Arg(50)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
