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

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cstdlib>

namespace {

void ProcessEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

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
        const std::vector<WALL_SPEC> specs = {
            {{2, 3}, {8, 3}, t, t / 2, p, 25035},   {{2, 3}, {2, 9}, t, t / 2, p, 25035},
            {{10, 3}, {13, 3}, t, t / 2, p, 25035}, {{13, 3}, {16, 3}, t, t / 2, p, 25035},
            {{13, 3}, {13, 9}, t, t / 2, p, 25035}, {{4, 12}, {8, 12}, t, t / 2, p, 25035},
            {{8, 12}, {12, 12}, t, t / 2, p, 25035}, {{8, 12}, {8, 15}, t, t / 2, p, 25035},
            {{8, 9.5}, {8, 12}, t, t / 2, p, 25035}};
        for (const WALL_SPEC& spec : specs)
            AddWall(spec, OBJ_WALL, plan);
        plan->Regenerate();
        ASSERT_TRUE(made.Save(path));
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
        const QPoint origin = view->mapTo(&frame, QPoint(0, 0));
        const QImage shot = frame.screen()
                                ->grabWindow(frame.winId(), origin.x(), origin.y(), view->width(),
                                             view->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        if (const char* out = std::getenv("TESSARO_SCREENSHOT"))
            shot.save(QString::fromUtf8(out));

        auto colourOf = [](int32_t index) {
            return ColorRefToQColor(ProjectHost().GetColorRef(index));
        };
        auto at = [&](double x, double y) {
            double px = 0.0, py = 0.0;
            plan->WorldToClient(x, y, &px, &py);
            return shot.pixelColor(int(px), int(py));
        };
        // Inside a body: only the two colours of the hatch within a few pixels.
        auto hatched = [&](double x, double y) {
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
        EXPECT_TRUE(hatched(5, 3));       // the L's arms
        EXPECT_TRUE(hatched(2, 6));
        EXPECT_TRUE(hatched(13, 6));      // the tee's stem
        EXPECT_TRUE(hatched(8, 12));      // the crossing's middle: filled up to the joint
        EXPECT_TRUE(hatched(2.1, 3.1));   // the L's corner
        uint8_t r = 0, g = 0, b = 0;
        ColorIndexToRGB(plan->GetBackgroundColour(), r, g, b);
        EXPECT_EQ(at(5, 6), QColor(r, g, b));   // inside the room
    }
    SetCurrentProject(&project);
}

} // namespace
