// The orbiting preview camera: where it looks from, when its up turns over, its far plane,
// and what drags do to it.

#include "render/PreviewCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

BOX3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    BOX3D b;
    b.SetRanges(x0, x1, y0, y1, z0, z1);
    return b;
}

} // namespace

TEST(PreviewCameraTest, LooksAtTheBoxCentreFromItsSphericalPosition)
{
    PREVIEW_CAMERA camera = DoorWindowPreviewCamera();
    EXPECT_EQ(camera.distance, 3.0);
    EXPECT_EQ(camera.azimuth, -90.0);
    EXPECT_EQ(camera.polar, 70.0);
    const PREVIEW_VIEW view = ComputePreviewView(camera, Box(0, -0.1, 0, 0.9, 0.1, 2.1), 200, 100);
    EXPECT_NEAR(view.centre.x, 0.45, 1e-9);
    EXPECT_NEAR(view.centre.z, 1.05, 1e-9);
    const double s = std::sin(70.0 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(view.eye.x, 0.45, 1e-9);
    EXPECT_NEAR(view.eye.y, -3.0 * s, 1e-9);   // in front of the wall
    EXPECT_NEAR(view.eye.z, 1.05 + 3.0 * std::cos(70.0 * 3.14159265358979323846 / 180), 1e-9);
    EXPECT_EQ(view.up.z, 1.0);
    EXPECT_EQ(view.fieldOfView, 45.0);
    EXPECT_EQ(view.aspect, 2.0);
    EXPECT_EQ(view.nearPlane, 0.2);
    EXPECT_NEAR(view.farPlane, 2.1 + 3.0, 1e-12);   // the largest size plus the distance
}

TEST(PreviewCameraTest, PolarAngleAndUpVector)
{
    struct CASE {
        double polar;
        double stored;
        double up;
    } cases[] = {
        {70, 70, 1},
        {0, 359, -1},              // never exactly along z: 0 becomes -1, then 359
        {5e-8, 359, -1},
        {179.999982, 179.999982, -1},
        {179.9999818, 179.9999818, 1},
        {-10, 350, -1},            // dragged past the top
        {370, 10, 1},
    };
    for (const CASE& c : cases) {
        PREVIEW_CAMERA camera{3, -90, c.polar};
        const PREVIEW_VIEW view = ComputePreviewView(camera, Box(-1, -1, -1, 1, 1, 1), 10, 10);
        EXPECT_NEAR(camera.polar, c.stored, 1e-9) << c.polar;
        EXPECT_EQ(view.up.z, c.up) << c.polar;
    }
}

TEST(PreviewCameraTest, NothingToShowLooksAtTheUnitBox)
{
    PREVIEW_CAMERA camera{4, 0, 90};
    BOX3D inverted;
    inverted.SetRanges(1.7e200, -1.7e200, 1.7e200, -1.7e200, 1.7e200, -1.7e200);
    const PREVIEW_VIEW view = ComputePreviewView(camera, inverted, 10, 0);
    EXPECT_EQ(view.centre.x, 0.0);
    EXPECT_EQ(view.farPlane, 6.0);
    EXPECT_EQ(view.aspect, 1.0);
    EXPECT_NEAR(view.eye.x, 4.0, 1e-9);
}

TEST(PreviewCameraTest, DragsTurnAndMoveTheCamera)
{
    PREVIEW_CAMERA camera = DoorWindowPreviewCamera();
    DragPreviewOrbit(camera, 10, 20);
    EXPECT_EQ(camera.polar, 50.0);
    EXPECT_EQ(camera.azimuth, -100.0);
    // Past the top: the picture turns over and the azimuth follows the pointer the other way.
    DragPreviewOrbit(camera, 0, 60);
    EXPECT_EQ(camera.polar, -10.0);
    ComputePreviewView(camera, Box(-1, -1, -1, 1, 1, 1), 10, 10);
    EXPECT_EQ(camera.polar, 350.0);
    DragPreviewOrbit(camera, 10, 0);
    EXPECT_EQ(camera.azimuth, -90.0);

    DragPreviewDistance(camera, 30);
    EXPECT_EQ(camera.distance, 4.0);
    DragPreviewDistance(camera, -15);
    EXPECT_EQ(camera.distance, 3.5);
    DragPreviewDistance(camera, -300);
    EXPECT_EQ(camera.distance, 1.0);
}
