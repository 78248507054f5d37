// The stair editor's tick and its 3D preview frame on the shipped U-shaped stair with railing
// profiles. A tick applies the open pages and regenerates the plan and the faces once; it sits
// next to the bare regeneration in the same run, which is the least a tick can cost. A preview
// frame that calls its display list sits next to one that compiles the faces again, as after
// every change.

#include "BenchSupport.h"
#include "OffscreenGLContext.h"
#include "platform/ModalDriver.h"
#include "stair/Profile2D.h"
#include "stair/StairDefinition.h"
#include "stair/StairPreviewDrawing.h"
#include "stair/dialogs/StairEditSheet.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string StairFolder()
{
    const char* source = std::getenv("TESSARO_SOURCE_DIR");
    return std::string(source ? source : TESSARO_SOURCE_DIR_DEFAULT) + "/data/STAIR/";
}

std::unique_ptr<CStairDefinition> Stair()
{
    auto definition = std::make_unique<CStairDefinition>();
    definition->ReadText(StairFolder() + "U_SAHANLIKLI.TWR");
    if (definition->HasReadError())
        std::abort();
    definition->SetProfilePoints(PROFILE2D::ReadHandrail(StairFolder() + "BORU.HNR").points,
                                 PROFILE2D::ReadBaluster(StairFolder() + "TORNA.BAL").points);
    return definition;
}

void Tick(benchmark::State& state)
{
    auto stair = Stair();
    CStairEditSheet sheet(nullptr, stair.get());
    sheet.PrepareModal();
    for (auto _ : state) {
        sheet.SetChanged();
        sheet.OnTimer();
    }
    state.counters["faces"] = double(stair->Faces().size());
}

// Reference: the regeneration alone.
void Regenerate(benchmark::State& state)
{
    auto stair = Stair();
    for (auto _ : state) {
        stair->SetRegenerating(true);
        stair->Regenerate2D(true);
        stair->Regenerate3D(false);
        stair->SetRegenerating(false);
    }
    state.counters["faces"] = double(stair->Faces().size());
}

void PreviewFrame(benchmark::State& state)
{
    constexpr int w = 420, h = 320;
    BENCH_GL_CONTEXT gl(w, h);
    if (!gl.current) {
        state.SkipWithError("no off-screen context");
        return;
    }
    auto stair = Stair();
    stair->Regenerate3D(true);
    SetUpStairPreviewContext(w, h);
    PREVIEW_CAMERA camera = StairPreviewCamera();
    const float face[3] = {0.9f, 0.9f, 0.9f};
    STAIR_GL_LIST list;
    const bool recompile = state.range(0) != 0;
    for (auto _ : state) {
        if (recompile)
            list.stale = true;
        DrawStairPreview(stair.get(), camera, POINT3D{}, w, h, face, list);
        glFinish();
    }
    FreeStairPreviewList(list);
    state.SetLabel(recompile ? "faces compiled again" : "display list called");
}

} // namespace

BENCHMARK(Tick)->Unit(benchmark::kMillisecond);
BENCHMARK(Regenerate)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}
