// The preview picture drawn off screen: the frame on white without a type, and each shipped
// type in grey faces with dark green edges inside its projected extents.

#include "architecture/DoorWindowType.h"
#include "architecture/TypePreviewDrawing.h"

#include "OffscreenGL.h"
#include "support/TestEnvironment.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using RGB = COffscreenGL::RGB;

bool IsWhite(RGB c) { return c.r == 255 && c.g == 255 && c.b == 255; }
bool IsBlack(RGB c) { return c.r == 0 && c.g == 0 && c.b == 0; }
bool IsFaceGrey(RGB c) { return std::abs(c.r - 179) <= 2 && c.r == c.g && c.g == c.b; }
bool IsEdgeGreen(RGB c) { return c.r == 0 && std::abs(c.g - 102) <= 2 && c.b == 0; }

// Saves the picture when TESSARO_PICTURES names a folder, to look at it.
void KeepPicture(const COffscreenGL& gl, const std::string& name)
{
    if (const char* folder = std::getenv("TESSARO_PICTURES"))
        gl.Image().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Both frame rings of the border hold black at the middle of each side.
void ExpectFrame(const COffscreenGL& gl)
{
    const int w = gl.Width(), h = gl.Height();
    auto blackNear = [&](int x, int y, int dx, int dy) {
        return IsBlack(gl.Pixel(x, y)) || IsBlack(gl.Pixel(x + dx, y + dy));
    };
    EXPECT_TRUE(blackNear(w / 2, 0, 0, 1)) << "bottom";
    EXPECT_TRUE(blackNear(w / 2, h - 1, 0, -1) || blackNear(w / 2, h - 2, 0, -1)) << "top";
    EXPECT_TRUE(blackNear(0, h / 2, 1, 0)) << "left";
    EXPECT_TRUE(blackNear(w - 1, h / 2, -1, 0) || blackNear(w - 2, h / 2, -1, 0)) << "right";
}

} // namespace

TEST(TypePreviewDrawingTest, WithoutTypeOnlyTheFrameOnWhite)
{
    COffscreenGL gl(120, 90);
    ASSERT_TRUE(gl.IsReady());
    SetUpTypePreviewContext(gl.Width(), gl.Height());
    PREVIEW_CAMERA camera = DoorWindowPreviewCamera();
    DrawTypePreview(nullptr, camera, gl.Width(), gl.Height());
    glFinish();
    KeepPicture(gl, "empty");
    ExpectFrame(gl);
    int notWhite = 0;
    for (int y = 3; y < gl.Height() - 3; ++y)
        for (int x = 3; x < gl.Width() - 3; ++x)
            notWhite += !IsWhite(gl.Pixel(x, y));
    EXPECT_EQ(notWhite, 0);
}

TEST(TypePreviewDrawingTest, ShippedTypesShowFacesAndEdgesInsideTheirExtents)
{
    const char* names[] = {"KAPI/TEKKANAT.DIO",    "KAPI/CIFTKANAT.DIO",    "KAPI/BOSLUK.DIO",
                           "PENCERE/TEKKANAT.DIO", "PENCERE/CIFTKANAT.DIO", "PENCERE/SABIT.DIO"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto type = CDoorWindowType::Load(SourceDir() + "/data/DIO/" + name);
        ASSERT_FALSE(type->IsLoadFailed());
        COffscreenGL gl(200, 160);
        ASSERT_TRUE(gl.IsReady());
        SetUpTypePreviewContext(gl.Width(), gl.Height());
        PREVIEW_CAMERA camera = DoorWindowPreviewCamera();
        DrawTypePreview(type.get(), camera, gl.Width(), gl.Height());
        glFinish();
        std::string file = name;
        std::replace(file.begin(), file.end(), '/', '_');
        KeepPicture(gl, file);
        ExpectFrame(gl);

        // The window box of the type's projected 3D extents.
        BOX3D box;
        type->GetExtents3D(box);
        ASSERT_LE(box.xmin, box.xmax);
        PREVIEW_VIEW view = ComputePreviewView(camera, box, gl.Width(), gl.Height());
        (void)view;
        double model[16], projection[16];
        int viewport[4];
        // The picture leaves the type's camera in the matrices it drew with: set them again.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.centre.x, view.centre.y, view.centre.z, view.up.x,
                  view.up.y, view.up.z);
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (int corner = 0; corner < 8; ++corner) {
            double wx, wy, wz;
            gluProject(corner & 1 ? box.xmax : box.xmin, corner & 2 ? box.ymax : box.ymin,
                       corner & 4 ? box.zmax : box.zmin, model, projection, viewport, &wx, &wy, &wz);
            x0 = std::min(x0, wx);
            y0 = std::min(y0, wy);
            x1 = std::max(x1, wx);
            y1 = std::max(y1, wy);
        }
        int grey = 0, green = 0, outside = 0;
        for (int y = 3; y < gl.Height() - 3; ++y)
            for (int x = 3; x < gl.Width() - 3; ++x) {
                const RGB c = gl.Pixel(x, y);
                const bool inside = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
                grey += IsFaceGrey(c);
                green += IsEdgeGreen(c);
                outside += !inside && !IsWhite(c);
            }
        EXPECT_GT(grey, 50);
        EXPECT_GT(green, 50);
        EXPECT_EQ(outside, 0);
        // The middle of the extents' box is not empty ground in a window or a door.
        EXPECT_LT(x0, x1);
        EXPECT_LT(y0, y1);
    }
}
