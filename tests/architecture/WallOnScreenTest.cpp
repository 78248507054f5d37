// Under a real X server (ctest runs this one through xvfb-run): a project file with an L, a
// tee and a crossing of plastered, hatched walls, opened through the library, its story
// window shown in the main frame and read back from the screen. With TESSARO_SCREENSHOT set
// the picture is also saved there.

#include "WallTestSupport.h"

#include "app/MainFrame.h"
#include "geometry/ColorPalette.h"
#include "model/ProjectHost.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/WindowDevice.h"
#include "view/ViewTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

namespace {

TEST_F(WallTest, OnScreenJoinedPlasteredHatchedWallsOfAProjectFile)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";

    CTempDir dir;
    const std::string path = dir.File("walls.prj");
    {
        CProject made("duvarlar");
        SetCurrentProject(&made);
        CDrawWnd* plan = made.GetStory(0)->GetWindow();
        const double t = 0.4;
        const double p = 0.05;
        const std::vector<WALL_LAYOUT> layouts = {
            {{2, 3}, {8, 3}, t, t / 2, p, 25035},   {{2, 3}, {2, 9}, t, t / 2, p, 25035},
            {{10, 3}, {13, 3}, t, t / 2, p, 25035}, {{13, 3}, {16, 3}, t, t / 2, p, 25035},
            {{13, 3}, {13, 9}, t, t / 2, p, 25035}, {{4, 12}, {8, 12}, t, t / 2, p, 25035},
            {{8, 12}, {12, 12}, t, t / 2, p, 25035}, {{8, 12}, {8, 15}, t, t / 2, p, 25035},
            {{8, 9.5}, {8, 12}, t, t / 2, p, 25035}};
        for (const WALL_LAYOUT& layout : layouts)
            AddWall(layout, OBJ_WALL, plan);
        plan->Regenerate();
        ASSERT_TRUE(made.Save(path));
        if (const char* out = std::getenv("TESSARO_SCREENSHOT"))
            made.Save(std::string(out) + ".prj");
        SetCurrentProject(&project);
    }

    auto opened = std::make_unique<CProject>(false, path);
    ASSERT_EQ(opened->GetStoryCount(), 1);
    SetCurrentProject(opened.get());
    opened->RedrawAllWindows(true);
    CDrawWnd* plan = opened->GetStory(0)->GetWindow();
    ASSERT_EQ(plan->GetObjects().GetCount(), 9);
    {
        CMainFrame frame;
        frame.resize(1000, 800);
        frame.show();
        opened->GetStory(0)->OpenWindow(true);
        CDrawWndFrame* drawFrame = frame.FrameOf(*plan);
        ASSERT_NE(drawFrame, nullptr);
        drawFrame->showMaximized();
        plan->Regenerate();
        ProcessEventsFor(1500);
        ASSERT_TRUE(plan->IsPainted());

        CDrawWndView* view = drawFrame->View();
        auto grab = [&](const char* suffix) {
            const QPoint origin = view->mapTo(&frame, QPoint(0, 0));
            const QImage shot = frame.screen()
                                    ->grabWindow(frame.winId(), origin.x(), origin.y(),
                                                 view->width(), view->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            if (const char* out = std::getenv("TESSARO_SCREENSHOT"))
                shot.save(QString::fromUtf8(out) + QString::fromUtf8(suffix) + ".png");
            return shot;
        };
        auto colourOf = [](int32_t index) {
            return ColorRefToQColor(ProjectHost().GetColorRef(index));
        };
        // The colour is within a pixel of the point.
        auto near = [&](const QImage& shot, double x, double y, const QColor& colour) {
            double px = 0.0, py = 0.0;
            plan->WorldToClient(x, y, &px, &py);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (shot.pixelColor(int(px) + dx, int(py) + dy) == colour)
                        return true;
            return false;
        };
        // Inside a body: only the two colours of the hatch within a few pixels.
        auto hatched = [&](const QImage& shot, double x, double y) {
            double px = 0.0, py = 0.0;
            plan->WorldToClient(x, y, &px, &py);
            bool ink = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QColor c = shot.pixelColor(int(px) + dx, int(py) + dy);
                    if (c != colourOf(3) && c != colourOf(7))
                        return false;
                    ink = ink || c == colourOf(3);
                }
            return ink;
        };

        const QImage whole = grab("");
        EXPECT_TRUE(hatched(whole, 5, 3));       // the L's arms
        EXPECT_TRUE(hatched(whole, 2, 6));
        EXPECT_TRUE(hatched(whole, 13, 6));      // the tee's stem
        uint8_t r = 0, g = 0, b = 0;
        ColorIndexToRGB(plan->GetBackgroundColour(), r, g, b);
        double px = 0.0, py = 0.0;
        plan->WorldToClient(5.3, 6.7, &px, &py);
        EXPECT_EQ(whole.pixelColor(int(px), int(py)), QColor(r, g, b));   // inside the room

        // Close up on the crossing: the bodies filled up to the joint, faces mitred, plaster
        // outside the faces in its own colour.
        plan->ZoomToRect(6.5, 10.5, 9.5, 13.5);
        ProcessEventsFor(1000);
        const QImage crossing = grab("-crossing");
        EXPECT_TRUE(hatched(crossing, 7.9, 12.1));
        EXPECT_TRUE(hatched(crossing, 8.1, 11.9));
        EXPECT_TRUE(near(crossing, 8.25, 13.2, colourOf(230)));   // plaster of the north arm
        EXPECT_TRUE(near(crossing, 8.2, 13.2, colourOf(235)));    // its right face
        EXPECT_TRUE(near(crossing, 8.25, 12.4, colourOf(230)));   // mitred into the corner
        plan->WorldToClient(8.4, 12.4, &px, &py);
        EXPECT_EQ(crossing.pixelColor(int(px), int(py)), QColor(r, g, b));

        // Close up on the L's corner: filled round the corner, outer faces meeting.
        plan->ZoomToRect(1.0, 2.0, 4.0, 5.0);
        ProcessEventsFor(1000);
        const QImage corner = grab("-corner");
        EXPECT_TRUE(hatched(corner, 2.1, 3.1));
        EXPECT_TRUE(hatched(corner, 1.9, 2.9));
        EXPECT_TRUE(near(corner, 1.8, 2.8, colourOf(235)));    // the outer corner
        EXPECT_TRUE(near(corner, 1.75, 2.75, colourOf(230)));   // and its plaster
    }
    SetCurrentProject(&project);
}

} // namespace
