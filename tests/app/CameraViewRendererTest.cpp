// The picture windows' view renderer: the perspective line view drawn at the window's size
// from the kept scene.

#include "app/CameraViewRenderer.h"

#include "app/PictureWnd.h"
#include "model/Settings.h"
#include "render/Renderer.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

TEST(CameraViewRenderer, PerspectiveViewIsDrawnAtTheWindowSizeFromTheKeptScene)
{
    CDefaultSettingsScope defaults{RENDER_DEFAULTS};
    CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    settings.SetDouble(RenderField::EyeX, 0.0);
    settings.SetDouble(RenderField::EyeY, -5.0);
    settings.SetDouble(RenderField::EyeZ, 0.0);
    CRenderer renderer(CRenderer::KIND_PERSPECTIVE, "p");
    auto quad = NewRenderPolygon(0);
    quad->vertices = {{-1.0, 0.0, -1.0}, {1.0, 0.0, -1.0}, {1.0, 0.0, 1.0}, {-1.0, 0.0, 1.0}};
    renderer.AddPolygon(std::move(quad), "", false);
    CCameraViewRenderer drawer;
    struct CASE {
        const char* name;
        int width, height;
        int bottomRow, topRow;   // of the quad's edges at depth 5, truncated
    };
    // The image plane is at least 0.4 wide and 0.3 high: 0.004 a pixel on the square picture,
    // 0.003 on the wide one.
    const CASE cases[] = {{"square", 100, 100, 70, 30}, {"wide: the height rules the scale", 160, 100, 76, 23}};
    for (const CASE& c : cases) {
        const QImage image = drawer.Draw(renderer, CPictureWnd::MODE_PERSPECTIVE, c.width, c.height, 0xFFFFFF);
        ASSERT_EQ(image.size(), QSize(c.width, c.height)) << c.name;
        EXPECT_EQ(image.pixel(c.width / 2, 50), qRgb(255, 255, 255)) << c.name;
        EXPECT_EQ(image.pixel(c.width / 2, c.bottomRow), qRgb(0, 0, 0)) << c.name << ": the black quad's bottom edge";
        EXPECT_EQ(image.pixel(c.width / 2, c.topRow), qRgb(0, 0, 0)) << c.name << ": its top edge";
    }
}
