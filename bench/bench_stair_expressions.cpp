// Evaluating generated stair templates of 500 and 5,000 variables, primary and secondary
// nodes, next to summing the same values from an array, in the same run. Every expression
// names variables and the node before it, so look-ups and the node chain are exercised; the
// time per expression should stay flat as the template grows.

#include "stair/StairDefinition.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "stair/UstairFile.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string GeneratedTemplate(int n)
{
    std::string text = "TREADWRIGHT\n1\n";
    for (int i = 0; i < n; ++i)
        text += "@VARIABLE\nNAME=V" + std::to_string(i) + "\nDEFINITION=value " + std::to_string(i) +
                "\nDEFAULT=" + std::to_string(0.01 * i) + "\n";
    for (int i = 0; i < n; ++i) {
        const std::string v = "V" + std::to_string(i);
        const std::string previous = i == 0 ? "0" : "XOFP" + std::to_string(i - 1);
        text += "@PRIMARY_NODE\nNAME=P" + std::to_string(i) + "\nX=" + v + "*2+" + previous +
                "/4\nY=SIN(" + v + ")+(" + v + "-1)*3\n";
    }
    for (int i = 0; i + 1 < n; ++i)
        text += "@SECONDARY_NODE\nNAME=S" + std::to_string(i) + "\nMETHOD=RATIO|0.5\nREFNODES=P" +
                std::to_string(i) + ",P" + std::to_string(i + 1) + "\nDX=0\nDY=0\n";
    return text;
}

std::unique_ptr<CStairDefinition> GeneratedDefinition(int n)
{
    auto definition = std::make_unique<CStairDefinition>();
    USTAIR_FILE reader(GeneratedTemplate(n));
    definition->ReadText(reader);
    if (definition->HasReadError())
        std::abort();
    return definition;
}

// Every expression of the definition from empty caches: 2n primary and n - 1 secondary ones.
void EvaluateTemplate(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto definition = GeneratedDefinition(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(definition->EvaluateAll());
    state.SetItemsProcessed(state.iterations() * (3 * n - 1));
}
BENCHMARK(EvaluateTemplate)->Arg(500)->Arg(5000);

// Reading the generated template text (records, indexes and the evaluation pass).
void ReadTemplate(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::string text = GeneratedTemplate(n);
    for (auto _ : state) {
        CStairDefinition definition;
        USTAIR_FILE reader(text);
        definition.ReadText(reader);
        benchmark::DoNotOptimize(definition.HasReadError());
    }
    state.SetItemsProcessed(state.iterations() * (3 * n - 1));
}
BENCHMARK(ReadTemplate)->Arg(500)->Arg(5000);

// The reference: the same count of values summed from an array.
void SumArray(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<double> values(size_t(3 * n - 1));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.01 * double(i);
    for (auto _ : state) {
        double sum = 0.0;
        for (const double v : values)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (3 * n - 1));
}
BENCHMARK(SumArray)->Arg(500)->Arg(5000);

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
