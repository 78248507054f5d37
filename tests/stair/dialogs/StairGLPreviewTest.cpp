// The stair editor's 3D preview: its camera as plain functions (polar 0 shown as -1, the up
// vector turning at 179.9999819, r never below 1, Ctrl panning), off-screen pictures of every
// shipped template, and the 3D page driven with the mouse: a baluster dragged, a click too far
// from any, a stringer hidden, and the two buttons that put everything back asked Yes and No.

#include "stair/StairPreviewDrawing.h"
#include "stair/dialogs/Stair3DPage.h"
#include "stair/dialogs/StairGLPreview.h"

#include "architecture/OffscreenGL.h"
#include "stair/StairArea.h"
#include "stair/StairRailing.h"
#include "stair/StairRailingLine.h"
#include "stair/StairTestSupport.h"
#include "stair/dialogs/StairEditSheet.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

namespace {

std::unique_ptr<CStairDefinition> Shipped(const char* name, int32_t method = -1)
{
    CScriptedModalDriver quiet;
    CModalDriverScope scope(quiet);
    auto d = std::make_unique<CStairDefinition>();
    d->ReadText(SourceDir() + "/data/STAIR/" + name);
    if (method >= 0)
        d->SetConstructionMethod(method);
    // A square handrail and a plain bar: railings with balusters to pick.
    d->SetProfilePoints(std::vector<POINT2D>{{-0.02, 0}, {0.02, 0}, {0.02, -0.04}, {-0.02, -0.04}},
                        std::vector<POINT2D>{{0, 0}, {0.01, 0}, {0.01, 1}, {0, 1}});
    d->Regenerate2D(true);
    d->Regenerate3D(true);
    return d;
}

TEST(StairPreviewCameraTest, PolarAngleUpVectorDistanceAndPan)
{
    const BOX3D box = StairFacesBox(nullptr);
    EXPECT_EQ(box.xmin, -1.0);
    EXPECT_EQ(box.zmax, 1.0);
    const POINT3D noPan;
    struct CASE {
        double polar;
        double stored;   // after the view: normalised
        double upZ;
    };
    const CASE cases[] = {
        {0.0, 359.0, -1.0},          // shown as -1 degree, stored as 359
        {5e-8, 359.0, -1.0},
        {70.0, 70.0, 1.0},
        {179.9999818, 179.9999818, 1.0},
        {179.9999819, 179.9999819, -1.0},   // past the top: the picture's up turns
        {-90.0, 270.0, -1.0},
    };
    for (const CASE& c : cases) {
        PREVIEW_CAMERA camera{10.0, -90.0, c.polar};
        const PREVIEW_VIEW view = ComputeStairPreviewView(camera, noPan, box, 400, 300);
        EXPECT_NEAR(camera.polar, c.stored, 1e-9) << c.polar;
        EXPECT_EQ(view.up.z, c.upZ) << c.polar;
        EXPECT_DOUBLE_EQ(view.fieldOfView, 40.0);
        EXPECT_DOUBLE_EQ(view.nearPlane, 0.3);
        EXPECT_DOUBLE_EQ(view.farPlane, 50.0);
    }
    PREVIEW_CAMERA far{40.0, 0.0, 70.0};
    EXPECT_DOUBLE_EQ(ComputeStairPreviewView(far, noPan, box, 400, 300).farPlane, 80.0);
    // The eye of polar 0 is the one of -1 degree: off the z axis.
    PREVIEW_CAMERA top{10.0, -90.0, 0.0};
    const PREVIEW_VIEW topView = ComputeStairPreviewView(top, noPan, box, 400, 300);
    EXPECT_NEAR(topView.eye.y, 10.0 * std::sin(-1.0 * M_PI / 180.0) * std::sin(-M_PI / 2), 1e-9);

    PREVIEW_CAMERA near{1.5, -90.0, 70.0};
    DragPreviewDistance(near, -300);   // dragged far upwards
    EXPECT_EQ(near.distance, 1.0);
    DragPreviewDistance(near, 60);
    EXPECT_DOUBLE_EQ(near.distance, 3.0);

    struct PAN {
        double azimuth;
        int dx, dy;
        POINT3D expected;
    };
    const PAN pans[] = {
        {-90.0, 10, 0, {-0.25, 0.0, 0.0}},   // looking along +y: right drags move x
        {-90.0, 0, 10, {0.0, 0.25, 0.0}},
        {0.0, 10, 0, {0.0, -0.25, 0.0}},     // looking along -x: the drag turned a quarter
    };
    for (const PAN& p : pans) {
        POINT3D pan;
        PanStairPreview(pan, p.azimuth, p.dx, p.dy);
        EXPECT_NEAR(pan.x, p.expected.x, 1e-12) << p.azimuth << " " << p.dx << " " << p.dy;
        EXPECT_NEAR(pan.y, p.expected.y, 1e-12) << p.azimuth << " " << p.dx << " " << p.dy;
    }
    POINT3D pan;
    PanStairPreviewHeight(pan, -20);
    EXPECT_DOUBLE_EQ(pan.z, -0.5);
    // The pan moves the eye and the look-at point alike.
    PREVIEW_CAMERA camera{10.0, -90.0, 70.0};
    const PREVIEW_VIEW moved = ComputeStairPreviewView(camera, POINT3D{1, 2, 3}, box, 400, 300);
    EXPECT_DOUBLE_EQ(moved.centre.x, 1.0);
    EXPECT_DOUBLE_EQ(moved.centre.z, 3.0);
}

TEST(StairPreviewDrawingTest, EveryShippedTemplateDrawsGreyFacesAndGreenEdgesInsideItsBox)
{
    constexpr int w = 320, h = 240;
    for (const char* name : {"DUZ.TWR", "L_SAHANLIKLI.TWR", "U_SAHANLIKLI.TWR", "BALANSLI.TWR", "EGRI.TWR"}) {
        auto d = Shipped(name);
        ASSERT_FALSE(d->Faces().empty()) << name;
        COffscreenGL gl(w, h);
        ASSERT_TRUE(gl.IsReady());
        SetUpStairPreviewContext(w, h);
        PREVIEW_CAMERA camera = StairPreviewCamera();
        STAIR_GL_LIST list;
        const float face[3] = {0.9f, 0.9f, 0.9f};
        DrawStairPreview(d.get(), camera, POINT3D{}, w, h, face, list);
        glFinish();
        EXPECT_FALSE(list.stale);
        // The box's corners in pixels.
        const BOX3D box = StairFacesBox(d.get());
        const PREVIEW_VIEW view = ComputeStairPreviewView(camera, POINT3D{}, box, w, h);
        double left = w, right = 0, bottom = h, top = 0;
        for (int k = 0; k < 8; ++k) {
            POINT2D p;
            ASSERT_TRUE(ProjectStairPreviewPoint(
                view, w, h, POINT3D{k & 1 ? box.xmax : box.xmin, k & 2 ? box.ymax : box.ymin, k & 4 ? box.zmax : box.zmin},
                p));
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        int grey = 0, green = 0, greyOutside = 0;
        for (int y = 3; y < h - 3; ++y)
            for (int x = 3; x < w - 3; ++x) {
                const auto c = gl.Pixel(x, y);
                const bool inside = x >= left - 1 && x <= right + 1 && y >= bottom - 1 && y <= top + 1;
                if (c.r == 178 && c.g == 178 && c.b == 178) {
                    ++grey;
                    greyOutside += inside ? 0 : 1;
                }
                if (c.r == 0 && c.g == 102 && c.b == 0 && inside)
                    ++green;
            }
        EXPECT_GT(grey, 500) << name;
        EXPECT_EQ(greyOutside, 0) << name;
        EXPECT_GT(green, 50) << name;
        // White ground at a corner far from the stair, the black frame at the edge.
        const auto corner = gl.Pixel(4, 4);
        EXPECT_TRUE(corner.r > 200 && corner.g > 200 && corner.b > 200) << name;
        const auto frame = gl.Pixel(0, h / 2);
        EXPECT_EQ(frame.r + frame.g + frame.b, 0) << name;
        // A second frame calls the list: the same picture, but for a few pixels where the edges
        // and faces meet in depth.
        const QImage first = gl.Image();
        DrawStairPreview(d.get(), camera, POINT3D{}, w, h, face, list);
        glFinish();
        const QImage second = gl.Image();
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differ += second.pixel(x, y) != first.pixel(x, y) ? 1 : 0;
        EXPECT_LT(differ, w * h / 50) << name;
        FreeStairPreviewList(list);
    }
}

// The 3D page of an open sheet, its preview sized as on screen.
class Stair3DPageTest : public ::testing::Test {
protected:
    Stair3DPageTest() : scope(driver)
    {
        sheet.PrepareModal();
        preview().resize(420, 320);
    }
    CStair3DPage& page() { return *sheet.View3DPage(); }
    CStairGLPreview& preview() { return *page().Preview(); }
    // Where a point shows in the preview, in widget pixels (y down).
    QPoint At(const POINT3D& p)
    {
        POINT2D out;
        EXPECT_TRUE(ProjectStairPreviewPoint(preview().CurrentView(), preview().width(), preview().height(), p, out));
        return QPoint(int(std::lround(out.x)), preview().height() - int(std::lround(out.y)));
    }
    // The shifts of the balusters that are not at their computed place.
    std::vector<double> Shifted() const
    {
        std::vector<double> shifts;
        for (const auto& railing : definition->Railings())
            for (const auto& line : railing->Lines())
                for (double offset : line->GetBalusterOffsets())
                    if (offset != 0.0)
                        shifts.push_back(std::round(offset * 1e9) / 1e9);
        return shifts;
    }
    CScriptedModalDriver driver;
    CModalDriverScope scope;
    std::unique_ptr<CStairDefinition> definition = Shipped("DUZ.TWR", 2);
    CStairEditSheet sheet{nullptr, definition.get()};
};

TEST_F(Stair3DPageTest, ABalusterPickedNearItsSegmentMovesWithTheMouse)
{
    ASSERT_FALSE(definition->PickSegments().empty());
    // A click far from every baluster leaves the mode and changes nothing.
    ClickItem(sheet, CStair3DPage::IDC_MOVE_BALUSTER);
    EXPECT_EQ(preview().GetMode(), CStairGLPreview::PICK_BALUSTER);
    SendMouse(&preview(), QEvent::MouseButtonPress, QPoint(2, 2));
    SendMouse(&preview(), QEvent::MouseButtonRelease, QPoint(2, 2));
    EXPECT_EQ(preview().GetMode(), CStairGLPreview::NAVIGATE);

    const STAIR_PICK_SEGMENT segment = definition->PickSegments()[3];
    const POINT3D middle{(segment.lower.x + segment.upper.x) / 2, (segment.lower.y + segment.upper.y) / 2,
                         (segment.lower.z + segment.upper.z) / 2};
    const QPoint at = At(middle) + QPoint(1, 0);
    ClickItem(sheet, CStair3DPage::IDC_MOVE_BALUSTER);
    SendMouse(&preview(), QEvent::MouseButtonPress, at);
    ASSERT_EQ(preview().GetMode(), CStairGLPreview::DRAG_BALUSTER);
    SendMouse(&preview(), QEvent::MouseMove, at + QPoint(0, 20));
    SendMouse(&preview(), QEvent::MouseMove, at + QPoint(0, 25));
    // Balusters one behind the other may share the pixel: one of them, and only it, moved.
    EXPECT_EQ(Shifted(), (std::vector<double>{0.25}));
    EXPECT_EQ(page().GetDlgItemText(CStair3DPage::IDC_SHIFT), "0.25");
    EXPECT_TRUE(preview().IsListStale());
    SendMouse(&preview(), QEvent::MouseButtonRelease, at + QPoint(0, 25));
    EXPECT_EQ(preview().GetMode(), CStairGLPreview::NAVIGATE);

    // "Put the balusters back": No keeps the shift, Yes clears every one.
    driver.AnswerBox(IDNO);
    ClickItem(sheet, CStair3DPage::IDC_RESET_BALUSTERS);
    EXPECT_EQ(Shifted(), (std::vector<double>{0.25}));
    driver.AnswerBox(IDYES);
    ClickItem(sheet, CStair3DPage::IDC_RESET_BALUSTERS);
    EXPECT_TRUE(Shifted().empty());
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[0].text, "Bütün korkuluklar orijinal yerlerine getirilsin mi?");
}

TEST_F(Stair3DPageTest, AStringerPickClearsItsSwitchAndShowAllBringsItBack)
{
    ASSERT_FALSE(definition->PickFaces().empty());
    const STAIR_PICK_FACE pick = definition->PickFaces().front();
    const STAIR_FACE& face = definition->Faces()[pick.face];
    const POINT3D a = face.vertices[0], b = face.vertices[1];
    const QPoint at = At(POINT3D{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    const size_t faces = definition->Faces().size();
    CStairArea* area = definition->FindAreaByIndex(pick.area);
    ASSERT_TRUE(area->GetStringerSwitches()[size_t(pick.contour)]);
    ClickItem(sheet, CStair3DPage::IDC_HIDE_STRINGER);
    EXPECT_EQ(preview().GetMode(), CStairGLPreview::PICK_STRINGER);
    SendMouse(&preview(), QEvent::MouseButtonPress, at);
    EXPECT_EQ(preview().GetMode(), CStairGLPreview::NAVIGATE);
    EXPECT_FALSE(area->GetStringerSwitches()[size_t(pick.contour)]);
    EXPECT_LT(definition->Faces().size(), faces);

    driver.AnswerBox(IDNO);
    ClickItem(sheet, CStair3DPage::IDC_SHOW_STRINGERS);
    EXPECT_FALSE(area->GetStringerSwitches()[size_t(pick.contour)]);
    driver.AnswerBox(IDYES);
    ClickItem(sheet, CStair3DPage::IDC_SHOW_STRINGERS);
    EXPECT_TRUE(area->GetStringerSwitches()[size_t(pick.contour)]);
    EXPECT_EQ(definition->Faces().size(), faces);
}

TEST_F(Stair3DPageTest, DraggingTurnsZoomsAndWithCtrlPans)
{
    const PREVIEW_CAMERA start = preview().Camera();
    SendMouse(&preview(), QEvent::MouseButtonPress, QPoint(100, 100));
    SendMouse(&preview(), QEvent::MouseMove, QPoint(110, 95));
    SendMouse(&preview(), QEvent::MouseButtonRelease, QPoint(110, 95));
    EXPECT_DOUBLE_EQ(preview().Camera().polar, start.polar + 5);
    EXPECT_DOUBLE_EQ(preview().Camera().azimuth, start.azimuth - 10);
    SendMouse(&preview(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::NoModifier, Qt::RightButton);
    SendMouse(&preview(), QEvent::MouseMove, QPoint(100, 130), Qt::NoModifier, Qt::RightButton);
    SendMouse(&preview(), QEvent::MouseButtonRelease, QPoint(100, 130), Qt::NoModifier, Qt::RightButton);
    EXPECT_DOUBLE_EQ(preview().Camera().distance, start.distance + 1.0);
    SendMouse(&preview(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::ControlModifier);
    SendMouse(&preview(), QEvent::MouseMove, QPoint(100, 120), Qt::ControlModifier);
    SendMouse(&preview(), QEvent::MouseButtonRelease, QPoint(100, 120), Qt::ControlModifier);
    EXPECT_NE(preview().Pan().x, 0.0);
    EXPECT_DOUBLE_EQ(preview().Camera().distance, start.distance + 1.0);
}

// The control starts from the camera it is given and gives it back when it goes.
TEST(StairGLPreviewTest, TheCameraGoesBackToItsOwner)
{
    PREVIEW_CAMERA kept{12.0, -45.0, 60.0};
    {
        CStairGLPreview preview(&kept);
        preview.resize(200, 150);
        EXPECT_EQ(preview.Camera().distance, 12.0);
        SendMouse(&preview, QEvent::MouseButtonPress, QPoint(50, 50));
        SendMouse(&preview, QEvent::MouseMove, QPoint(50, 40));
        SendMouse(&preview, QEvent::MouseButtonRelease, QPoint(50, 40));
        EXPECT_EQ(kept.polar, 60.0);
    }
    EXPECT_DOUBLE_EQ(kept.polar, 70.0);
    CStairGLPreview alone(nullptr);
    EXPECT_EQ(alone.Camera().distance, 10.0);
}

} // namespace
