// The 3D faces of stairs as renders and sections ask for them: every shipped template with its
// handrail and baluster profiles, 50 and 500 stairs regenerated, next to copying the same faces
// in the same run (the least any request costs); the time per stair should stay flat. Then a
// 30-step winder with 20 balusters on each railing line, whose regeneration runs on every tick
// of the stair editor and should take milliseconds.

#include "stair/Profile2D.h"
#include "stair/StairDefinition.h"
#include "stair/UstairFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kTemplates[] = {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR", "EGRI.TWR"};

std::string StairFolder()
{
    const char* source = std::getenv("TESSARO_SOURCE_DIR");
    return std::string(source ? source : TESSARO_SOURCE_DIR_DEFAULT) + "/data/STAIR/";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<CStairDefinition> Definition(const std::string& text)
{
    auto definition = std::make_unique<CStairDefinition>();
    USTAIR_FILE reader(text);
    definition->ReadText(reader);
    if (definition->HasReadError())
        std::abort();
    definition->SetProfilePoints(PROFILE2D::ReadHandrail(StairFolder() + "BORU.HNR").points,
                                 PROFILE2D::ReadBaluster(StairFolder() + "TORNA.BAL").points);
    return definition;
}

std::vector<std::unique_ptr<CStairDefinition>> Stairs(int n)
{
    std::vector<std::unique_ptr<CStairDefinition>> stairs;
    for (int i = 0; i < n; ++i)
        stairs.push_back(Definition(ReadFile(StairFolder() + kTemplates[i % 5])));
    return stairs;
}

void Regenerate(benchmark::State& state)
{
    auto stairs = Stairs(int(state.range(0)));
    // Once before timing, so that the first touch of the faces' memory is not counted.
    for (auto& stair : stairs)
        stair->Regenerate3D(true);
    size_t faces = 0;
    for (auto _ : state) {
        faces = 0;
        for (auto& stair : stairs) {
            stair->Regenerate3D(true);
            faces += stair->Faces().size();
        }
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = double(faces);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reference: the same faces copied out of each definition, as a request hands them on.
void CopyFaces(benchmark::State& state)
{
    auto stairs = Stairs(int(state.range(0)));
    for (auto& stair : stairs)
        stair->Regenerate3D(true);
    std::vector<STAIR_FACE> out;
    for (auto _ : state) {
        for (auto& stair : stairs) {
            out = stair->Faces();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::unique_ptr<CStairDefinition> Winder()
{
    std::string text = ReadFile(StairFolder() + "BALANSLI.TWR");
    const auto replace = [&text](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replace("RISERCOUNT=15", "RISERCOUNT=30");
    replace("| LINEAR | 10", "| LINEAR | 20");
    replace("| LINEAR | 6", "| LINEAR | 20");
    return Definition(text);
}

void WinderRegenerate(benchmark::State& state)
{
    auto stair = Winder();
    for (auto _ : state) {
        stair->Regenerate3D(true);
        benchmark::DoNotOptimize(stair->Faces().data());
    }
    state.counters["faces"] = double(stair->Faces().size());
}

void WinderCopyFaces(benchmark::State& state)
{
    auto stair = Winder();
    stair->Regenerate3D(true);
    std::vector<STAIR_FACE> out;
    for (auto _ : state) {
        out = stair->Faces();
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(Regenerate)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyFaces)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(WinderRegenerate)->Unit(benchmark::kMillisecond);
BENCHMARK(WinderCopyFaces)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
