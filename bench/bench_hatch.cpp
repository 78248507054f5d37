// Hatching a slab-like polygon of 2,000 vertices with 500 openings, at two sizes (the second
// four times as wide: sixteen times the cells and lines, four times the crossings), with a
// pattern of four segments a cell and with two families of lines. The reference is placing
// the same pattern segments over the same grid without cutting them, measured in the same run.
// Cutting goes through the edge indexes, so each case should stay a small multiple of its
// reference at both sizes (a walk over every edge per segment would grow with the edges).
#include "drafting/Hatch.h"
#include "model/DrawWnd.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <random>

namespace {

// The star polygon of 2,000 vertices and radius about 45 x size, with 500 square openings of
// side 0.6 on rings inside it.
void MakeRegion(CHatch& hatch, double size)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> radius(40.0, 45.0);
    for (int i = 0; i < 2000; ++i) {
        const double a = 2.0 * M_PI * i / 2000;
        const double r = radius(random) * size;
        hatch.AppendVertex(r * std::cos(a), r * std::sin(a), 0.0);
    }
    std::vector<HATCH_POLYGON> holes;
    for (int k = 0; k < 500; ++k) {
        const double a = 2.0 * M_PI * k / 500;
        const double r = (5.0 + 30.0 * (k % 9) / 9.0) * size;
        const double cx = r * std::cos(a), cy = r * std::sin(a);
        holes.push_back(HATCH_POLYGON{{{cx - 0.3, cy - 0.3}, {cx + 0.3, cy - 0.3}, {cx + 0.3, cy + 0.3}, {cx - 0.3, cy + 0.3}}});
    }
    hatch.SetStoredHoles(std::move(holes));
}

HATCH_PATTERN Pattern()
{
    HATCH_PATTERN pattern;
    pattern.name = "Bench";
    pattern.fileName = "BENCH.STY";
    pattern.defaultScale = 1.0;
    pattern.segments = {{{0, 0}, {1, 0}}, {{0, 0}, {0, 0.5}}, {{0.5, 0.5}, {0.5, 1}}, {{0, 0.5}, {1, 0.5}}};
    return pattern;
}

void BM_HatchPattern(benchmark::State& state)
{
    CDrawWnd window(nullptr, 0, "bench");
    CHatch hatch(&window);
    MakeRegion(hatch, double(state.range(0)));
    hatch.SetKind(CHatch::KIND_PATTERN);
    hatch.SetBasePattern(Pattern());
    hatch.SetAngleAndScale(30.0, 1.0);
    for (auto _ : state) {
        hatch.SetOffset(0.0);   // marks the lines for a rebuild
        hatch.FinishGeometry();
        benchmark::DoNotOptimize(hatch.GetSegments().data());
    }
    state.counters["segments"] = double(hatch.GetSegments().size());
}

void BM_HatchLines(benchmark::State& state)
{
    CDrawWnd window(nullptr, 0, "bench");
    CHatch hatch(&window);
    MakeRegion(hatch, double(state.range(0)));
    hatch.SetKind(CHatch::KIND_PARAMETRIC);
    hatch.SetParametric(90.0, 0.25, 0.25);
    hatch.SetAngleAndScale(30.0, 1.0);
    for (auto _ : state) {
        hatch.SetOffset(0.0);
        hatch.FinishGeometry();
        benchmark::DoNotOptimize(hatch.GetSegments().data());
    }
    state.counters["segments"] = double(hatch.GetSegments().size());
}

// Reference: the pattern's segments placed over every cell of the region's box, kept whole.
void BM_UnclippedSegments(benchmark::State& state)
{
    const double size = double(state.range(0));
    const double half = 45.0 * size;
    const HATCH_PATTERN pattern = Pattern();
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    std::vector<SEGMENT2D> out;
    for (auto _ : state) {
        out.clear();
        for (double i = -half; i < half; i += 1.0)
            for (double j = -half; j < half; j += 1.0)
                for (const SEGMENT2D& p : pattern.segments) {
                    const double qx = i * c - j * s, qy = i * s + j * c;
                    SEGMENT2D placed;
                    placed.Set(p.start.x + qx, p.start.y + qy, p.end.x + qx, p.end.y + qy);
                    out.push_back(placed);
                }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["segments"] = double(out.size());
}

}  // namespace

BENCHMARK(BM_UnclippedSegments)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchPattern)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
