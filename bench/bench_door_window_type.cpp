// Building a door/window type at many sizes, next to copying what one build produces (the
// least any build must do), in the same run. Time per build should not grow with the count.

#include "architecture/DoorWindowType.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CDoorWindowType> LoadDoubleDoor()
{
    const char* source = std::getenv("TESSARO_SOURCE_DIR");
    const std::string root = source ? source : TESSARO_SOURCE_DIR_DEFAULT;
    auto type = CDoorWindowType::Load(root + "/data/DIO/KAPI/CIFTKANAT.DIO");
    if (type->IsLoadFailed())
        std::abort();
    return type;
}

void BuildDoubleDoorAtSizes(benchmark::State& state)
{
    auto type = LoadDoubleDoor();
    const int sizes = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < sizes; ++i) {
            const double f = 0.5 + i * (1.5 / sizes);
            type->SetRegenerate();
            type->Build(1.6 * f, 2.1 + 0.1 * f, 0.2);
        }
        benchmark::DoNotOptimize(type->GetFaces().data());
    }
    state.SetItemsProcessed(state.iterations() * sizes);
    state.counters["faces"] = double(type->GetFaces().size());
}
BENCHMARK(BuildDoubleDoorAtSizes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: copying one build's faces and lines as many times.
void CopyDoubleDoorOutput(benchmark::State& state)
{
    auto type = LoadDoubleDoor();
    type->Build(1.6, 2.1, 0.2);
    const int copies = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < copies; ++i) {
            std::vector<std::unique_ptr<CVertexGroup>> faces;
            faces.reserve(type->GetFaces().size());
            for (const auto& face : type->GetFaces())
                faces.push_back(face->Clone());
            std::vector<DIO_LINE3D> lines = type->GetLines3D();
            std::vector<TAGGED_SEGMENT2D> plan = type->GetPlanLines();
            benchmark::DoNotOptimize(faces.data());
            benchmark::DoNotOptimize(lines.data());
            benchmark::DoNotOptimize(plan.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(CopyDoubleDoorOutput)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
