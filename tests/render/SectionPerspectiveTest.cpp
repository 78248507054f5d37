#include "render/SectionJob.h"

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "render/LightSource.h"
#include "render/RayTraceSink.h"
#include "render/Renderer.h"
#include "render/SectionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace section_test;

// Captures the rendered bitmap and the renderer's eye and title instead of opening a window.
struct CCaptureSink : CRayTraceSink {
    void ShowRows(int /*first*/, int last) override
    {
        picture = renderer->GetPicture();
        rowsShown = last + 1;
    }
    bool PollStop() override { return false; }
    void EndPicture() override { ended = true; }

    const CRenderer* renderer = nullptr;
    POINT3D eye{0.0, 0.0, 0.0};
    std::string title = "unset";
    std::vector<uint8_t> picture;
    int rowsShown = 0;
    bool ended = false;
    int windows = 0;
};

CCaptureSink* g_capture = nullptr;

CRayTraceSink* CaptureWindow(CRenderer& renderer)
{
    g_capture->renderer = &renderer;
    g_capture->eye = renderer.GetEye();
    g_capture->title = renderer.GetTitle();
    ++g_capture->windows;
    return g_capture;
}

// Scene: a 3 m box on one story, a camera at (2, -8) with its eye 1.5 m up, looking level
// along +y. The section line runs along y = 0 and keeps what lies at +y. The "turned" variant
// rotates box, camera and line by 90 degrees about the origin.
class SectionPerspectiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        m_saved.assign(record.Data(), record.Data() + record.Size());
        CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
        settings.SetDouble(RenderField::EyeX, 7.0);
        settings.SetDouble(RenderField::EyeY, 8.0);
        settings.SetDouble(RenderField::EyeZ, 9.0);
        for (size_t field : {RenderField::AngleX, RenderField::AngleY, RenderField::AngleZ, RenderField::GroundLevel})
            settings.SetDouble(field, 0.0);
        for (size_t field : {RenderField::Shadows, RenderField::AntiAlias, RenderField::Fog, RenderField::Night,
                             RenderField::SkyBitmap, RenderField::SelectedOnly})
            settings.SetByte(field, 0);
        settings.SetDouble(RenderField::SunElevation, 90.0);
        settings.SetInt(RenderField::ResolutionX, 64);
        settings.SetInt(RenderField::ResolutionY, 48);
        m_previousMaker = SetRayTraceWindowMaker(&CaptureWindow);
        g_capture = &capture;
        NewProject();
    }
    void TearDown() override
    {
        SetCurrentProject(nullptr);
        g_capture = nullptr;
        SetRayTraceWindowMaker(m_previousMaker);
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        std::copy(m_saved.begin(), m_saved.end(), record.Data());
    }

    // A fresh project and capture for every table row.
    void NewProject()
    {
        SetCurrentProject(nullptr);
        project = std::make_unique<CProject>();
        SetCurrentProject(project.get());
        capture = CCaptureSink();
    }

    // One story holding the box, the camera standing in its drawing, then the perspective cut.
    void Run(BOX2D plan, int32_t kind, bool turned = false, double elevation = 0.0)
    {
        CStory* story = project->InsertStory(0, true);
        story->SetElevation(elevation);
        CDrawWnd* window = story->GetWindow();
        POINT2D cameraAt{2.0, -8.0};
        std::vector<POINT2D> points{{-1.0, 0.0}, {6.0, 0.0}};
        if (turned) {
            plan = {-plan.ymax, plan.xmin, -plan.ymin, plan.xmax};
            cameraAt = {-cameraAt.y, cameraAt.x};
            for (POINT2D& p : points)
                p = {-p.y, p.x};
        }
        auto* box = new CBoxTestObject(window, plan, 3.0);
        box->SetId(1);
        window->GetObjects().Add(box);
        CLightSource camera(window, CLightSource::KIND_CAMERA);
        camera.SetVertex(0, cameraAt.x, cameraAt.y, 1.5);
        SECTION_LINE line = MakeLine(points, turned ? 90.0 : 0.0);
        CSectionJob job(&line, window, CSectionJob::MODE_SECTION);
        job.CutSectionPerspective(&camera, kind);
    }

    // RGB at column x, row y (row 0 at the top).
    const uint8_t* Pixel(int x, int y) const { return capture.picture.data() + (size_t(y) * 64 + size_t(x)) * 3; }

    std::unique_ptr<CProject> project;
    CCaptureSink capture;

private:
    std::vector<uint8_t> m_saved;
    RayTraceWindowMaker m_previousMaker = nullptr;
};

// A pixel above the horizon line that a 3 m tall box 10 m ahead covers.
constexpr int kProbeX = 32, kProbeY = 18;

TEST_F(SectionPerspectiveTest, ACutSeenFromACameraIsRayTracedAndTheSettingsEyeIsLeftAlone)
{
    struct Case {
        const char* name;
        BOX2D plan;
        bool seen;   // the box is on the kept side of the line
    };
    const Case cases[] = {
        {"beyond the line", {1.0, 2.0, 3.0, 2.4}, true},
        // On the camera's side of the line: cut away, so sky shows where it would stand.
        {"in front of the line", {1.0, -3.0, 3.0, -2.6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Run(c.plan, CRenderer::KIND_RAY_TRACE);
        ASSERT_EQ(capture.windows, 1);
        EXPECT_TRUE(capture.ended);
        EXPECT_EQ(capture.title, "");
        EXPECT_EQ(capture.rowsShown, 48);
        ASSERT_EQ(capture.picture.size(), 64u * 48u * 3u);
        const uint8_t* probe = Pixel(kProbeX, kProbeY);
        if (c.seen) {
            // The box's faces render black.
            EXPECT_EQ(probe[0] + probe[1] + probe[2], 0);
        } else {
            EXPECT_GT(probe[2], 100) << "sky expected";
        }
        // The top row shows sky whatever the case.
        EXPECT_GT(Pixel(0, 0)[2], 100);
        const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
        EXPECT_EQ(settings.GetDouble(RenderField::EyeX), 7.0);
        EXPECT_EQ(settings.GetDouble(RenderField::EyeY), 8.0);
        EXPECT_EQ(settings.GetDouble(RenderField::EyeZ), 9.0);
    }
}

TEST_F(SectionPerspectiveTest, TheCameraIsPlacedInSectionCoordinatesAtItsHeightAboveItsStory)
{
    struct Case {
        const char* name;
        bool turned;
        double elevation;
    };
    const Case cases[] = {
        {"plain", false, 0.0},
        // Everything turned together: in section coordinates nothing changes.
        {"turned a quarter", true, 0.0},
        // The story's elevation lifts its faces; unless the eye rises with them the camera
        // ends up below the floor.
        {"on a story at 3 m", false, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Run({1.0, 2.0, 3.0, 2.4}, CRenderer::KIND_RAY_TRACE, c.turned, c.elevation);
        ASSERT_EQ(capture.windows, 1);
        // Section coordinates start at the lowest x and y of the cut faces, here (1, 2).
        EXPECT_NEAR(capture.eye.x, 1.0, 1e-9);
        EXPECT_NEAR(capture.eye.y, -10.0, 1e-9);
        EXPECT_NEAR(capture.eye.z, 1.5 + c.elevation, 1e-9);
        if (c.elevation == 0.0) {
            EXPECT_EQ(Pixel(kProbeX, kProbeY)[2], 0);
        }
    }
}

TEST_F(SectionPerspectiveTest, TheLineDrawingShowsTheKeptFacesWhiteOnBlack)
{
    struct Case {
        const char* name;
        BOX2D plan;
        bool seen;
    };
    const Case cases[] = {
        {"beyond the line", {1.0, 2.0, 3.0, 2.4}, true},
        {"in front of the line", {1.0, -3.0, 3.0, -2.6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        Run(c.plan, CRenderer::KIND_PERSPECTIVE);
        ASSERT_EQ(capture.windows, 1);
        EXPECT_TRUE(capture.ended);
        ASSERT_EQ(capture.picture.size(), 64u * 48u * 3u);
        const auto white = std::count(capture.picture.begin(), capture.picture.end(), uint8_t(255));
        const auto black = std::count(capture.picture.begin(), capture.picture.end(), uint8_t(0));
        EXPECT_EQ(white + black, std::ptrdiff_t(capture.picture.size()));
        if (c.seen)
            EXPECT_GT(white, 0);
        else
            EXPECT_EQ(white, 0);
        EXPECT_EQ(TheSettings().Record(RENDER_DEFAULTS).GetDouble(RenderField::EyeY), 8.0);
    }
}

// A box wider than the view, its top edge above the eye: the drawing reaches from the left
// border of the picture to the right one.
TEST_F(SectionPerspectiveTest, TheLineDrawingCoversItsWholePicture)
{
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "along x");
        NewProject();
        Run({-30.0, 2.0, 34.0, 2.4}, CRenderer::KIND_PERSPECTIVE, turned);
        ASSERT_EQ(capture.picture.size(), 64u * 48u * 3u);
        int left = 0, right = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (Pixel(x, y)[0] == 255)
                    (x < 32 ? left : right) += 1;
        // The top edge crosses the picture from border to border.
        EXPECT_GE(left, 30);
        EXPECT_GE(right, 30);
    }
}

TEST_F(SectionPerspectiveTest, NothingCollectedOrNoCameraMakesNoPicture)
{
    project->InsertStory(0, true);
    SECTION_LINE line = MakeLine({{-1.0, 0.0}, {6.0, 0.0}});
    CLightSource camera(project->GetStory(0)->GetWindow(), CLightSource::KIND_CAMERA);
    CSectionJob empty(&line, nullptr, CSectionJob::MODE_SECTION);
    empty.CutSectionPerspective(&camera, CRenderer::KIND_RAY_TRACE);
    CSectionJob noCamera(&line, nullptr, CSectionJob::MODE_SECTION);
    noCamera.CutSectionPerspective(nullptr, CRenderer::KIND_RAY_TRACE);
    EXPECT_EQ(capture.windows, 0);
}

} // namespace
