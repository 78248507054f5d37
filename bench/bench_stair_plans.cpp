// Stair plans: regenerating the plans of 50 and 500 definitions (the shipped templates in
// turn) next to copying the same plan lists, and the plan of a long stair (three flights of
// 300 steps) next to adding the same number of plain lines, each pair in the same run. Time
// per stair should stay flat from 50 to 500, and per step flat as flights grow.

#include "platform/ScriptedModalDriver.h"
#include "stair/StairDefinition.h"
#include "stair/StairPlanElements.h"
#include "stair/UstairFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string SourceDir()
{
    if (const char* dir = std::getenv("TESSARO_SOURCE_DIR"))
        return dir;
    return TESSARO_SOURCE_DIR_DEFAULT;
}

std::vector<std::unique_ptr<CStairDefinition>> ShippedStairs(int count)
{
    static const char* const names[] = {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR",
                                        "EGRI.TWR"};
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    std::vector<std::unique_ptr<CStairDefinition>> stairs;
    for (int i = 0; i < count; ++i) {
        auto d = std::make_unique<CStairDefinition>();
        d->ReadText(SourceDir() + "/data/STAIR/" + names[i % 5]);
        if (d->HasReadError())
            std::abort();
        d->SetPlacement(15.0 * i, 0.1 * i, -0.2 * i);
        stairs.push_back(std::move(d));
    }
    return stairs;
}

void RegeneratePlans(benchmark::State& state)
{
    auto stairs = ShippedStairs(int(state.range(0)));
    for (auto _ : state)
        for (auto& d : stairs) {
            d->Regenerate2D(true);
            benchmark::DoNotOptimize(d->PlanLines().data());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: what a plan weighs as data, copied list by list.
void CopyPlanLists(benchmark::State& state)
{
    auto stairs = ShippedStairs(int(state.range(0)));
    for (auto& d : stairs)
        d->Regenerate2D(true);
    for (auto _ : state)
        for (auto& d : stairs) {
            std::vector<STAIR_PLAN_LINE> lines = d->PlanLines();
            std::vector<STAIR_PLAN_ARC> arcs = d->PlanArcs();
            std::vector<STAIR_PLAN_CIRCLE> circles = d->PlanCircles();
            std::vector<STAIR_PLAN_TEXT> texts = d->PlanTexts();
            benchmark::DoNotOptimize(lines.data());
            benchmark::DoNotOptimize(arcs.data());
            benchmark::DoNotOptimize(circles.data());
            benchmark::DoNotOptimize(texts.data());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Straight flights of the given steps stacked one after the other, the first with a break.
std::unique_ptr<CStairDefinition> LongStair(int flights, int steps)
{
    std::string t = "TREADWRIGHT\n1\n";
    const double length = 0.3 * steps;
    for (int k = 0; k < flights; ++k) {
        const std::string id = std::to_string(k + 1);
        const std::string y0 = std::to_string(length * k), y1 = std::to_string(length * (k + 1));
        t += "@PRIMARY_NODE\nNAME=L" + id + "A\nX=0\nY=" + y0 + "\n@PRIMARY_NODE\nNAME=L" + id + "B\nX=0\nY=" + y1 +
             "\n@PRIMARY_NODE\nNAME=R" + id + "A\nX=1\nY=" + y0 + "\n@PRIMARY_NODE\nNAME=R" + id + "B\nX=1\nY=" + y1 +
             "\n@SECONDARY_NODE\nNAME=S" + id + "A\nMETHOD=FREE | 0.5 | " + y0 + "\nDX=0\nDY=0\n@SECONDARY_NODE\nNAME=S" +
             id + "B\nMETHOD=FREE | 0.5 | " + y1 + "\nDX=0\nDY=0\n";
    }
    for (int k = 0; k < flights; ++k) {
        const std::string id = std::to_string(k + 1);
        t += "@CONTOUR\nNAME=LEFT" + id + "\nDRAW=1\nBREAK=2\nINSIDE=1\nLINECOUNT=1\nLINE=L" + id + "A,L" + id +
             "B | LINEAR\n@CONTOUR\nNAME=RIGHT" + id + "\nDRAW=1\nBREAK=2\nINSIDE=1\nLINECOUNT=1\nLINE=R" + id + "A,R" +
             id + "B | LINEAR\n@LOT\nNAME=WALK" + id + "\nLINECOUNT=1\nLINE=S" + id + "A,S" + id +
             "B | LINEAR\nBEGIN=1 | 0.1\nEND=1 | 0.15\n";
    }
    for (int k = 0; k < flights; ++k) {
        const std::string id = std::to_string(k + 1);
        t += "@AREA\nNAME=F" + id + "\nTYPE=STAIR_AREA\nCONTOURS=LEFT" + id + ",RIGHT" + id + "\nLOTS=WALK" + id +
             "\nHASBREAK=" + (k == 0 ? "1" : "0") +
             "\nBREAK_RATIO=0.5\nBREAK_ANGLE=30\nBREAK_DELTA=0.1\nBREAK_EXTENSION=0.2\nBREAK_DRAW_ARROW=1\n"
             "TOPTREAD=0 | 1\nFIRST_RISER_OPT=0 | 1\nLAST_RISER_OPT=0 | 1\nDRAW_FIRST_RISER=1\nDRAW_LAST_RISER=1\n"
             "TOTALRISE=3\nELEVATION=0\nRISERCOUNT=" + std::to_string(steps) +
             "\nRISE=0\nTREAD=0\nSKEWBEGIN=0\nSKEWEND=0\nSKEWMETHOD=LINEAR\nMINTREAD=0\nRAILINGS=\nPREV=" +
             (k ? "F" + std::to_string(k) : std::string()) + "\nNEXT=" +
             (k + 1 < flights ? "F" + std::to_string(k + 2) : std::string()) +
             "\nRT_ANGLE=LOCAL | 0\nRT_OFFSET=0|0\nRT_LOC=LOT\nRT_FONT=\"Arial\" | 0.2 | 0 | 0 | 0 | 0\nTHICKNESS=0.15\n";
    }
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    auto d = std::make_unique<CStairDefinition>();
    USTAIR_FILE reader(t);
    d->ReadText(reader);
    if (d->HasReadError())
        std::abort();
    return d;
}

void LongStairPlan(benchmark::State& state)
{
    auto d = LongStair(3, int(state.range(0)));
    for (auto _ : state) {
        d->Regenerate2D(true);
        benchmark::DoNotOptimize(d->PlanLines().data());
    }
    state.counters["lines"] = double(d->PlanLines().size());
    state.SetItemsProcessed(state.iterations() * 3 * state.range(0));
}

// The reference: the same number of plain lines added to a plan.
void LongStairPlainLines(benchmark::State& state)
{
    auto d = LongStair(3, int(state.range(0)));
    d->Regenerate2D(true);
    const size_t count = d->PlanLines().size();
    for (auto _ : state) {
        d->FreePlan();
        for (size_t i = 0; i < count; ++i)
            d->AddPlanLineDirect(0.0, 0.3 * double(i), 1.0, 0.3 * double(i), 1, "CONTINUOUS");
        benchmark::DoNotOptimize(d->PlanLines().data());
    }
    state.counters["lines"] = double(count);
    state.SetItemsProcessed(state.iterations() * 3 * state.range(0));
}

// The straight template with its width at a value far beyond any building, read and its plan
// built as a placed stair builds it (dashes, lines hidden under the railings). Beyond the model
// limit the read refuses it; within, the plan is drawn. Arg 0, the template as shipped, is the
// reference of the same run: every other arg should stay within a few times its figure.
const char* const kWidths[] = {"1.0", "1e8", "1e20", "1e200", "-1e300", "1e400"};

void ExtremeWidthPlan(benchmark::State& state)
{
    std::ifstream in(SourceDir() + "/data/STAIR/DUZ.TWR", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string width = kWidths[state.range(0)];
    const size_t at = text.find("DEFAULT=1.0\n");
    if (at == std::string::npos)
        std::abort();
    text.replace(at, 12, "DEFAULT=" + width + "\n");
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    size_t lines = 0;
    for (auto _ : state) {
        CStairDefinition d;
        USTAIR_FILE reader(text);
        d.ReadText(reader);
        d.Regenerate2D(true);
        lines = d.PlanLines().size();
        benchmark::DoNotOptimize(d.PlanLines().data());
    }
    state.counters["lines"] = double(lines);
    state.SetLabel("W = " + width);
}

} // namespace

BENCHMARK(ExtremeWidthPlan)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(RegeneratePlans)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyPlanLists)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(LongStairPlan)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(LongStairPlainLines)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
