// A pan and a zoom window done with the mouse on a real X server: the story window of a
// project in the main frame, the command started as the main frame starts it, xdotool moving
// and clicking the pointer, and the drawing read back from the screen.

#include "app/MainFrame.h"
#include "drafting/Line.h"
#include "geometry/ColorPalette.h"
#include "model/Command.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Story.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/WindowDevice.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The pointer to the view's client pixel, then optionally a click; xdotool is the user.
void Pointer(const CDrawWndView& view, QPoint client, bool click)
{
    const QPoint global = view.mapToGlobal(client);
    std::string command = "xdotool mousemove " + std::to_string(global.x()) + " " +
                          std::to_string(global.y());
    if (click)
        command += " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ProcessEventsFor(400);
}

QImage Shot(const CMainFrame& frame, const CDrawWndView& view, const char* name)
{
    const QPoint origin = view.mapTo(&frame, QPoint(0, 0));
    QImage shot = frame.screen()
                      ->grabWindow(frame.winId(), origin.x(), origin.y(), view.width(), view.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    // Kept for a look when asked for.
    if (const char* folder = std::getenv("TESSARO_SHOT_DIR"))
        shot.save(QString::fromUtf8(folder) + "/" + name + ".png");
    return shot;
}

} // namespace

TEST(OnScreen, PanAndZoomWindowWithTheMouseMoveTheDrawing)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    if (std::system("xdotool version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs xdotool";

    CProject project("plan");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    for (double y : {4.0, 6.0, 8.0}) {
        auto* line = new CLine(plan);
        line->AssignNewId();
        line->SetVertexXY(0, 2.0, y);
        line->SetVertexXY(1, 12.0, y);
        plan->GetObjects().Add(line);
        line->ConnectNew();
    }
    plan->Regenerate();
    {
        CMainFrame frame;
        CDrawWndView* opened = OpenStoryOnScreen(frame, *project.GetStory(0), 1500);
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(plan->IsPainted());
        CDrawWndView& view = *opened;
        const QColor lineColour = ColorRefToQColor(ProjectHost().GetColorRef(1));
        auto client = [&](double x, double y) { return ClientPixel(*plan, x, y); };
        auto lineAt = [&](const QImage& shot, QPoint p) {
            for (int dy = -1; dy <= 1; ++dy)
                if (shot.pixelColor(p.x(), p.y() + dy) == lineColour)
                    return true;
            return false;
        };
        const QImage before = Shot(frame, view, "pan-before");
        const QPoint mid = client(7.0, 6.0);
        ASSERT_TRUE(lineAt(before, mid));

        // "@PAN": press at the middle line, release 60 pixels to the right and 30 down.
        plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(13080, plan)));
        ASSERT_NE(plan->GetTransparentCommand(), nullptr);
        Pointer(view, mid, true);
        Pointer(view, mid + QPoint(30, 15), false);
        Pointer(view, mid + QPoint(60, 30), true);
        ProcessEventsFor(800);
        EXPECT_EQ(plan->GetTransparentCommand(), nullptr);
        EXPECT_EQ(plan->GetUndoTop(), 3);
        const QImage after = Shot(frame, view, "pan-after");
        EXPECT_TRUE(lineAt(after, mid + QPoint(60, 30))) << "the line followed the drag";
        EXPECT_FALSE(lineAt(after, mid)) << "and left its old place";

        // "@ZOOM WINDOW" around the middle of the lines: they come out longer.
        const QPoint a = client(5.0, 3.0), b = client(9.0, 9.0);
        plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(13020, plan)));
        Pointer(view, a, true);
        Pointer(view, b, true);
        ProcessEventsFor(800);
        EXPECT_EQ(plan->GetTransparentCommand(), nullptr);
        const QImage zoomed = Shot(frame, view, "zoom-window");
        const QPoint left = client(5.2, 6.0), right = client(8.8, 6.0);
        EXPECT_GT(right.x() - left.x(), b.x() - a.x()) << "magnified";
        EXPECT_TRUE(lineAt(zoomed, left));
        EXPECT_TRUE(lineAt(zoomed, right));
    }
    SetCurrentProject(nullptr);
}
