// The step points of a flight whose line of travel and sides are splines of 40 nodes sampled
// 2,000 times, at 100 and 500 steps: ComputeStepPoints, which takes each chain's geometry once,
// next to the same points asked riser by riser (each question builds and samples the splines
// again), in the same run. The first should grow with the steps far more slowly.

#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairLot.h"
#include "stair/UstairFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A flight winding along a sine: nodes of the left side, the walking line and the right side.
std::string SplineFlight(int steps)
{
    constexpr int kNodes = 40;
    std::string text = "TREADWRIGHT\n1\n";
    const char* names[] = {"A", "B", "C"};
    for (int side = 0; side < 3; ++side)
        for (int i = 0; i < kNodes; ++i) {
            const double y = i * 0.5;
            const double x = std::sin(i * 0.3) + side * 0.5;
            const std::string name = names[side] + std::to_string(i);
            if (side == 1)
                text += "@SECONDARY_NODE\nNAME=" + name + "\nMETHOD=FREE|" + std::to_string(x) + "|" +
                        std::to_string(y) + "\nDX=0\nDY=0\n";
            else
                text += "@PRIMARY_NODE\nNAME=" + name + "\nX=" + std::to_string(x) + "\nY=" +
                        std::to_string(y) + "\n";
        }
    const auto list = [&](const char* prefix) {
        std::string nodes;
        for (int i = 0; i < kNodes; ++i)
            nodes += (i ? "," : "") + std::string(prefix) + std::to_string(i);
        return nodes + " | NURBS | 3 | 2000\n";
    };
    text += "@CONTOUR\nNAME=LEFT\nDRAW=1\nBREAK=2\nINSIDE=1\nLINECOUNT=1\nLINE=" + list("A");
    text += "@CONTOUR\nNAME=RIGHT\nDRAW=1\nBREAK=2\nINSIDE=1\nLINECOUNT=1\nLINE=" + list("C");
    text += "@LOT\nNAME=WALK\nLINECOUNT=1\nLINE=" + list("B") + "BEGIN=1|0.1\nEND=1|0.1\n";
    text += "@AREA\nNAME=FLIGHT\nTYPE=STAIR_AREA\nCONTOURS=LEFT,RIGHT\nLOTS=WALK\nHASBREAK=0\n"
            "BREAK_RATIO=0\nBREAK_ANGLE=0\nBREAK_DELTA=0\nBREAK_EXTENSION=0\nBREAK_DRAW_ARROW=0\n"
            "TOPTREAD=0|1\nFIRST_RISER_OPT=0|1\nLAST_RISER_OPT=0|1\nDRAW_FIRST_RISER=1\n"
            "DRAW_LAST_RISER=1\nTOTALRISE=3\nELEVATION=0\nRISERCOUNT=" + std::to_string(steps) +
            "\nRISE=0\nTREAD=0\nSKEWBEGIN=0\nSKEWEND=0\nSKEWMETHOD=CONSTANT\nMINTREAD=0\nRAILINGS=\n"
            "PREV=\nNEXT=\nRT_ANGLE=LOCAL|0\nRT_OFFSET=0|0\nRT_LOC=LOT\nRT_FONT=\"Arial\"|0.1|0|0|0|0\n"
            "THICKNESS=0.2\n";
    return text;
}

std::unique_ptr<CStairDefinition> Flight(int steps)
{
    auto definition = std::make_unique<CStairDefinition>();
    USTAIR_FILE reader(SplineFlight(steps));
    definition->ReadText(reader);
    if (definition->HasReadError())
        std::abort();
    return definition;
}

void StepPoints(benchmark::State& state)
{
    const int steps = int(state.range(0));
    auto definition = Flight(steps);
    CStairArea& area = *definition->FindAreaByName("FLIGHT");
    std::vector<POINT2D> inner, lot;
    std::vector<double> ratios;
    for (auto _ : state) {
        area.ComputeStepPoints(inner, lot, ratios);
        benchmark::DoNotOptimize(lot.data());
    }
    state.SetItemsProcessed(state.iterations() * (steps + 1));
}
BENCHMARK(StepPoints)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// Reference: the line-of-travel points alone, one question per riser.
void PointsRiserByRiser(benchmark::State& state)
{
    const int steps = int(state.range(0));
    auto definition = Flight(steps);
    const CStairLot& lot = *definition->FindLotByName("WALK");
    POINT2D p;
    for (auto _ : state) {
        for (int i = 0; i <= steps; ++i)
            lot.PointAtRatio(double(i) / steps, p);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations() * (steps + 1));
}
BENCHMARK(PointsRiserByRiser)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
