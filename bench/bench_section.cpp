// Sections of generated buildings of 1, 5 and 20 stories, each story a 12 x 12 grid of
// columns on 4 m bays with a beam on every bay edge, a slab in every bay and a wall under every
// beam (about 430 columns and walls a story, 8.6k at 20 stories), cut by a straight line
// through the middle and by a stepped line. Next to it, in the same run, collecting the same
// faces (the floor of any section). Counters: the time per face of each phase, the faces,
// the lines a section draws and the pieces left out before splitting as covered by one face.
// The time per face should stay within 1.5x from 1 to 20 stories. A single story of 13, 41
// and 129 columns a side (about 1k, 10k and 100k objects) shows how the time per face grows
// with the plan.
#include "BenchSupport.h"

#include "architecture/Wall.h"
#include "model/Project.h"
#include "model/Story.h"
#include "render/HiddenLines.h"
#include "render/SectionJob.h"
#include "structure/Beam.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr double kBay = 4.0;
constexpr double kStoryHeight = 3.0;
constexpr int kGrid = 12;

// A building's code: stories x 1000 + columns a side.
constexpr int kCodeGrid = 1000;

SECTION_LINE LineOf(bool stepped, int grid)
{
    SECTION_LINE line;
    line.settings.fill(1);
    line.settings[SectionSwitch::OnlySelected] = 0;
    CRawRecord r(line.settings.data(), line.settings.size());
    r.SetInt(SectionField::DirectionFlag, 1);
    r.SetDouble(SectionField::SectionAngle, 0.0);
    r.SetDouble(SectionField::FarDistance, 10.0);
    const double y = (grid / 2 - 0.5) * kBay;
    if (stepped)
        line.points = {{-5.0, y - kBay}, {grid * kBay / 2, y - kBay}, {grid * kBay / 2, y},
                       {grid * kBay + 5.0, y}};
    else
        line.points = {{-5.0, y}, {grid * kBay + 5.0, y}};
    return line;
}

struct Building : BENCH_PROJECT {
    int faces = 0;
    int grid = kGrid;

    Building(int code, bool)
    {
        const int stories = code / kCodeGrid;
        grid = code % kCodeGrid;
        for (int s = 0; s < stories; ++s) {
            CStory* story = s == 0 ? project->GetStory(0) : project->InsertStory(0, true);
            story->SetHeight(kStoryHeight);
            AddStoryPlan(story->GetWindow(), grid);
        }
        // Each story on the one below it: the ground story stays at 0.
        project->UpdateElevations();
        CSectionJob job(nullptr, window, CSectionJob::MODE_SECTION);
        job.CollectStories();
        for (const auto& group : job.Groups())
            faces += group->FaceCount();
    }

    static void AddStoryPlan(CDrawWnd* plan, int grid)
    {
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j < grid; ++j)
                AddColumnAt(plan, {i * kBay, j * kBay}, 0.4, 0.4);
        std::vector<CDrawObject*> bottom(size_t(grid * grid), nullptr);
        auto beam = [&](POINT2D a, POINT2D b) {
            auto* member = new CBeam(plan, OBJ_BEAM, 5);
            member->SetThickness(0.25);
            member->SetDelta(0.125);
            AddOnJoints(plan, member, a, b);
            return member;
        };
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j + 1 < grid; ++j) {
                bottom[size_t(i * grid + j)] = beam({j * kBay, i * kBay}, {(j + 1) * kBay, i * kBay});
                beam({i * kBay, j * kBay}, {i * kBay, (j + 1) * kBay});
            }
        AddWallGrid(plan, grid - 1);
        plan->Regenerate();
        for (int i = 0; i + 1 < grid; ++i)
            for (int j = 0; j + 1 < grid; ++j) {
                auto* slab = new CSlab(plan, CSlab::KIND_SLAB);
                std::vector<CDrawObject*> chain;
                if (!CSlabCommand::WalkBoundary(*bottom[size_t(i * grid + j)], *slab,
                                                CSlab::SIDE_LEFT, &chain)) {
                    delete slab;
                    continue;
                }
                slab->AssignNewId();
                for (CDrawObject* member : chain)
                    slab->AddParent(*member, true);
                plan->GetObjects().Add(slab);
            }
        plan->Regenerate();
    }
};

Building& BuildingOf(const benchmark::State& state)
{
    const int grid = state.range(2) > 0 ? int(state.range(2)) : kGrid;
    return CachedPlan<Building>(int(state.range(0)) * kCodeGrid + grid, false);
}

// The reference: the faces collected, nothing cut.
void BM_CollectFaces(benchmark::State& state)
{
    Building& building = BuildingOf(state);
    SECTION_LINE line = LineOf(false, building.grid);
    for (auto _ : state) {
        CSectionJob job(&line, building.window, CSectionJob::MODE_SECTION);
        job.CollectStories();
        benchmark::DoNotOptimize(job.GroupCount());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(building.faces));
    state.counters["faces"] = double(building.faces);
}

void BM_CutSection(benchmark::State& state)
{
    Building& building = BuildingOf(state);
    SECTION_LINE line = LineOf(state.range(1) != 0, building.grid);
    using Clock = std::chrono::steady_clock;
    double phase[9] = {};
    int64_t lines = 0, polygons = 0, culled = 0;
    for (auto _ : state) {
        CSectionJob job(&line, building.window, CSectionJob::MODE_SECTION);
        auto t = Clock::now();
        const auto lap = [&](int k) {
            const auto now = Clock::now();
            phase[k] += std::chrono::duration<double, std::nano>(now - t).count();
            t = now;
        };
        job.CollectStories();
        lap(0);
        job.ToSectionCoordinates();
        job.PrepareFaces();
        job.CutFacesPhase();
        lap(1);
        ProjectFacesPhase(job);
        ProjectExtraLines(job);
        lap(2);
        culled = CullCoveredEdges(job);
        lap(3);
        GridEdges(job);
        ComputeGroupBoxes(job);
        lap(4);
        job.BuildSectionPolygons();
        MakeCutEdges(job);
        lap(5);
        FindCrossingsPhase(job);
        lap(6);
        HideLinesPhase(job);
        lap(7);
        SuppressInsideSections(job);
        lap(8);
        lines = 0;
        for (const SECTION_EDGE* edge : job.Edges().Live())
            lines += edge->visible;
        polygons = int64_t(job.SectionPolygons().size());
    }
    const double perFace = double(state.iterations()) * building.faces;
    const char* names[9] = {"collect", "cut",   "project", "cull",  "grid",
                            "polygons", "cross", "hide",    "inside"};
    for (int k = 0; k < 9; ++k)
        state.counters[std::string(names[k]) + "_ns_face"] = phase[k] / perFace;
    state.SetItemsProcessed(state.iterations() * int64_t(building.faces));
    state.counters["faces"] = double(building.faces);
    state.counters["lines"] = double(lines);
    state.counters["culled"] = double(culled);
    state.counters["hatches"] = double(polygons);
}

BENCHMARK(BM_CollectFaces)
    ->ArgsProduct({{1, 5, 20}, {0}, {0}})
    ->ArgsProduct({{1}, {0}, {13, 41, 129}})
    ->ArgNames({"stories", "stepped", "grid"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutSection)
    ->ArgsProduct({{1, 5, 20}, {0, 1}, {0}})
    ->ArgsProduct({{1}, {0}, {13, 41, 129}})
    ->ArgNames({"stories", "stepped", "grid"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
