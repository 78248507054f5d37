// The render scene of generated buildings: 1 and 20 stories of columns (about 48k polygons at
// the largest) collected from the objects by CRenderer::BuildScene, next to copying the same
// polygons into a renderer in the same run (the floor of any scene build). The time per
// polygon should stay flat as the building grows (one story of 1k, 10k and 100k columns) and
// within twice the copy's.
#include "BenchSupport.h"

#include "model/Project.h"
#include "model/Story.h"
#include "render/Renderer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kBay = 4.0;
constexpr double kStoryHeight = 3.0;

// stories x columns a story, on a square grid.
struct Building : BENCH_PROJECT {
    std::vector<std::vector<POINT3D>> polygons;   // every polygon of the scene, for the copy

    Building(int code, bool)
    {
        const int stories = code / 1000000;
        const int columns = code % 1000000;
        int side = 1;
        while (side * side < columns)
            ++side;
        for (int s = 0; s < stories; ++s) {
            CStory* story = s == 0 ? project->GetStory(0) : project->InsertStory(0, true);
            story->SetElevation(s * kStoryHeight);
            story->SetHeight(kStoryHeight);
            CDrawWnd* plan = story->GetWindow();
            for (int i = 0; i < columns; ++i)
                AddColumnAt(plan, {(i % side) * kBay, (i / side) * kBay}, 0.3, 0.5);
            plan->Regenerate();
        }
        CRenderer scene(CRenderer::KIND_OPENGL, "bench");
        scene.BuildScene(*project);
        for (const auto& story : scene.Stories())
            for (const auto& group : story->groups)
                for (const auto& polygon : group->polygons)
                    polygons.emplace_back(polygon->vertices.begin(), polygon->vertices.end());
    }
};

Building& BuildingOf(const benchmark::State& state)
{
    return CachedPlan<Building>(int(state.range(0) * 1000000 + state.range(1)), false);
}

void BM_BuildScene(benchmark::State& state)
{
    Building& building = BuildingOf(state);
    for (auto _ : state) {
        CRenderer scene(CRenderer::KIND_OPENGL, "bench");
        scene.BuildScene(*building.project);
        benchmark::DoNotOptimize(scene.GetNextPolygonId());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(building.polygons.size()));
    state.counters["polygons"] = double(building.polygons.size());
}

// The reference: the same polygons made and added one by one, one group per six.
void BM_CopyScenePolygons(benchmark::State& state)
{
    Building& building = BuildingOf(state);
    for (auto _ : state) {
        CRenderer scene(CRenderer::KIND_OPENGL, "bench");
        size_t n = 0;
        for (const auto& vertices : building.polygons) {
            if (n++ % 6 == 0)
                scene.BeginGroup();
            auto polygon = NewRenderPolygon(int(vertices.size()));
            std::copy(vertices.begin(), vertices.end(), polygon->vertices.begin());
            polygon->SetColourIndex(1);
            scene.AddPolygon(std::move(polygon), "", false);
        }
        benchmark::DoNotOptimize(scene.GetNextPolygonId());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(building.polygons.size()));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1, 400})->Args({1, 8000})->Args({20, 20})->Args({20, 400})
        ->Args({1, 1000})->Args({1, 10000})->Args({1, 100000})
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CopyScenePolygons)->Apply(Sizes);
BENCHMARK(BM_BuildScene)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
