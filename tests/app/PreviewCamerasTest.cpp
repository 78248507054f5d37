// The application keeps one camera per kind of 3D preview, so that a preview reopens where the
// user left it: the door/window preview starts 3 units out, the stair editor's 10.
#include "app/DesignerApp.h"
#include "widgets/DialogKitHost.h"

#include <gtest/gtest.h>

TEST(PreviewCamerasTest, EachKindHasItsOwnStartingCamera)
{
    TheApp();
    struct CASE {
        int kind;
        double distance;
    };
    const CASE cases[] = {{PREVIEW_DOOR_WINDOW, 3.0}, {PREVIEW_STAIR, 10.0}};
    for (const CASE& c : cases) {
        const PREVIEW_CAMERA* camera = ApplicationPreviewCamera(c.kind);
        ASSERT_NE(camera, nullptr) << c.kind;
        EXPECT_EQ(camera, TheApp().PreviewCamera(c.kind));
        EXPECT_EQ(camera->distance, c.distance) << c.kind;
        EXPECT_EQ(camera->azimuth, -90.0) << c.kind;
        EXPECT_EQ(camera->polar, 70.0) << c.kind;
    }
    EXPECT_NE(ApplicationPreviewCamera(PREVIEW_DOOR_WINDOW), ApplicationPreviewCamera(PREVIEW_STAIR));
    EXPECT_EQ(ApplicationPreviewCamera(kPreviewKinds), nullptr);
}
