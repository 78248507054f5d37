// Chained beam placing as a user does it: "BEAM MULTI" started, then for each of ten members
// ten mouse moves and a click through the window's input handlers and Enter to commit (the
// name step), Esc at the end. The plan is an n x n grid of columns with beams on every bay
// edge (25 x 25: 1.8k objects; 75 x 75: 16.7k objects); the chain runs above it. Reference in the
// same run: the same moves and clicks with "LINE MULTI" into the same plan. Each placement
// looks through the plan once or twice (duplicate member, column under an end); the time
// per member should grow with the plan no faster than the line reference's.
#include "BenchSupport.h"

#include "model/Command.h"
#include "model/CommandFactory.h"
#include "structure/Beam.h"

namespace {

constexpr double kBay = 5.0;
constexpr int kMembers = 10;
constexpr int kMovesPerMember = 10;

struct Grid : BENCH_PROJECT {
    int objects = 0;

    Grid(int n, bool /*unused*/)
    {
        project->SetWorkingMode(1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                AddColumnAt(window, {i * kBay, j * kBay}, 0.4, 0.4);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                for (auto [a, b] : {std::pair<POINT2D, POINT2D>{{j * kBay, i * kBay}, {(j + 1) * kBay, i * kBay}},
                                    std::pair<POINT2D, POINT2D>{{i * kBay, j * kBay}, {i * kBay, (j + 1) * kBay}}}) {
                    auto* beam = new CBeam(window, OBJ_BEAM, 5);
                    beam->SetThickness(0.25);
                    AddOnJoints(window, beam, a, b);
                }
            }
        window->Regenerate();
        objects = window->GetObjects().GetCount();
        // A view of the lower left bays, 20 pixels a unit.
        window->SetClientSize(1000, 800);
        window->SetTransform(20.0, 20.0, -5.0, -5.0);
        window->SetPainted(true);
        window->SetNodeLocked(false);
        window->SetAdvancedSnap(false);
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
        TheSettings().Record(BEAM_DEFAULTS).SetDouble(BeamField::Elevation, 0.0);
    }

    // The chain along a row above the grid's first row, a member per bay.
    void PlaceChain(int32_t commandId, bool nameStep)
    {
        window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(commandId, window)));
        const int y = 800 - int((kBay / 2.0 + 5.0) * 20.0);
        auto click = [&](int px) {
            window->OnMouseMove(0, px, y);
            window->OnLButtonDown(0, px, y);
            window->OnLButtonUp(0, px, y);
        };
        int x = 100;
        click(x);
        for (int m = 0; m < kMembers; ++m) {
            for (int k = 1; k <= kMovesPerMember; ++k)
                window->OnMouseMove(0, x + k * 8, y + (k % 3));
            x += 80;
            click(x);
            if (nameStep)
                window->OnChar(13);
        }
        window->OnChar(27);
    }
    // Takes the chain's objects out again, outside the timing (the window's undo would
    // regenerate the whole plan).
    void Remove(int32_t firstId)
    {
        for (int32_t id = firstId; id < project->GetNextObjectId(); ++id) {
            if (CDrawObject* object = window->FindObjectById(id)) {
                object->Disconnect();
                window->GetObjects().Remove(object);
                delete object;
            }
        }
        window->ClearUndo();
        window->RemoveFreeNodes();
    }
};

void Chain(benchmark::State& state, int32_t commandId, bool nameStep)
{
    Grid& grid = CachedPlan<Grid>(int(state.range(0)), false);
    for (auto _ : state) {
        const int32_t firstId = grid.project->GetNextObjectId();
        grid.PlaceChain(commandId, nameStep);
        state.PauseTiming();
        grid.Remove(firstId);
        state.ResumeTiming();
    }
    state.counters["objects"] = grid.objects;
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void BM_ChainLines(benchmark::State& state) { Chain(state, 12930, false); }
void BM_ChainBeams(benchmark::State& state) { Chain(state, 12910, true); }

BENCHMARK(BM_ChainLines)->Arg(25)->Arg(75)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainBeams)->Arg(25)->Arg(75)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
