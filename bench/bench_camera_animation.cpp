// A camera animation frame next to one ray-traced picture of the same view in the same run:
// a frame is the animation dialog's own run (the frame's camera set into the render settings,
// the scene built, the picture traced, its BMP written and the settings put back), the
// picture the render command's (the scene built and traced), every frame of the same view as
// the picture. Both on a plan of 10 x 10 rooms of walls at 160 x 120 pixels; the aim is a frame
// within 1.2 times a picture.
#include "BenchSupport.h"

#include "model/Settings.h"
#include "platform/Dib.h"
#include "render/CameraPath.h"
#include "render/CameraView.h"
#include "render/Renderer.h"
#include "render/dialogs/CameraAnimDlg.h"
#include <filesystem>

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <string>

namespace {

constexpr int kRooms = 10;
constexpr int kFramesAsked = 4;   // two keys: five frames

// Traces in memory (no window) and writes the picture as the picture window does.
class CBenchView : public CCameraView {
public:
    void ForgetCamera() override {}
    void DropRenderer() override {}
    void SetCamera(CLightSource*) override {}
    void FollowCamera() override {}
    void SetViewTitle(const std::string&) override {}
    bool RayTraceInto(CRenderer& renderer) override
    {
        // No window: the picture is made in memory, as in the reference.
        renderer.SetPictureSink(nullptr);
        const bool finished = renderer.RayTrace();
        const std::vector<uint8_t>& rgb = renderer.GetPicture();
        m_picture = QImage(renderer.GetImageWidth(), renderer.GetImageHeight(), QImage::Format_RGB32);
        for (int y = 0; y < m_picture.height(); ++y)
            for (int x = 0; x < m_picture.width(); ++x) {
                const uint8_t* p = rgb.data() + (size_t(y) * m_picture.width() + x) * 3;
                m_picture.setPixel(x, y, qRgb(p[0], p[1], p[2]));
            }
        return finished;
    }
    bool SavePicture(const std::string& path) override
    {
        const std::vector<uint8_t> bytes = CDib::EncodeBmp24(m_picture);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }
    void CloseView() override {}

private:
    QImage m_picture;
};

CBenchView g_view;

CCameraView* OpenBenchView(int32_t, const std::string&, int, int)
{
    return &g_view;
}

struct ANIMATED_PLAN {
    BENCH_PROJECT plan;
    CCameraPath* path = nullptr;

    ANIMATED_PLAN(int, bool)
    {
        AddWallGrid(plan.window, kRooms);
        plan.window->Regenerate();
        auto made = std::make_unique<CCameraPath>(plan.window);
        // Both keys at one place: every frame shows the picture's view.
        made->AddKey(-5.0, -8.0, 1.7, 0.0, 60.0, 0.0);
        made->AddKey(-5.0, -8.0, 1.7, 0.0, 60.0, 0.0);
        made->AssignNewId();
        path = made.get();
        plan.window->GetObjects().Add(made.release());
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        record.SetInt(RenderField::ResolutionX, 160);
        record.SetInt(RenderField::ResolutionY, 120);
        record.SetInt(RenderField::AnimationFrames, kFramesAsked);
        record.SetInt(RenderField::AnimationStart, 1);
        record.SetByte(RenderField::SkyBitmap, 0);
        record.SetText(RenderField::GroundTexture, RenderField::GroundTextureSize, "");
        // The picture's view: the path's first frame.
        record.SetDouble(RenderField::EyeX, -5.0);
        record.SetDouble(RenderField::EyeY, -8.0);
        record.SetDouble(RenderField::EyeZ, 1.7);
        record.SetDouble(RenderField::AngleX, 0.0);
        record.SetDouble(RenderField::AngleY, 0.0);
        record.SetDouble(RenderField::AngleZ, -30.0);
    }
};

void BM_AnimationFrame(benchmark::State& state)
{
    ANIMATED_PLAN& plan = CachedPlan<ANIMATED_PLAN>(kRooms, false);
    const CameraViewOpener previous = SetCameraViewOpener(&OpenBenchView);
    const std::string folder = std::filesystem::temp_directory_path().string();
    int64_t frames = 0;
    CCameraAnimDlg dialog(*plan.plan.window, *plan.path, nullptr);
    for (auto _ : state) {
        dialog.RenderFrames(folder + "/BENCH.BMP");
        frames += kFramesAsked + 1;
    }
    SetCameraViewOpener(previous);
    state.SetItemsProcessed(frames);
    state.SetLabel("frames");
}

void BM_RayTracedPicture(benchmark::State& state)
{
    ANIMATED_PLAN& plan = CachedPlan<ANIMATED_PLAN>(kRooms, false);
    int64_t pictures = 0;
    for (auto _ : state) {
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "RENDER");
        renderer.BuildScene(*plan.plan.project);
        renderer.SetPictureSink(nullptr);
        benchmark::DoNotOptimize(renderer.RayTrace());
        ++pictures;
    }
    state.SetItemsProcessed(pictures);
    state.SetLabel("pictures");
}

// Wall time: the tracer runs on every core.
BENCHMARK(BM_RayTracedPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}
