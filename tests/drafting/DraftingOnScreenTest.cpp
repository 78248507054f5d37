// Under a real X server (ctest runs this through xvfb-run): a line and an arc drawn into a
// story window on screen with the system's own mouse (xdotool), taken back and brought back
// again, saved, and found in the project read back; the screen shows the line in its colour.

#include "app/MainFrame.h"
#include "drafting/Arc.h"
#include "drafting/Line.h"
#include "geometry/ColorPalette.h"
#include "model/CommandFactory.h"
#include "model/Command.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Story.h"
#include "support/TestEnvironment.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/WindowDevice.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The window system's pointer moves to the world point of the view and clicks there.
void ClickAt(CDrawWndView& view, CDrawWnd& plan, double x, double y)
{
    // The world point becomes a pixel of the view and then of the screen, where xdotool works.
    // Cutting to whole pixels moves the point by up to a pixel, which the tolerances in the test
    // allow for.
    double px = 0.0, py = 0.0;
    plan.WorldToClient(x, y, &px, &py);
    const QPoint at = view.mapToGlobal(QPoint(int(px), int(py)));
    const std::string move = "xdotool mousemove --sync " + std::to_string(at.x()) + " " +
                             std::to_string(at.y());
    ASSERT_EQ(std::system(move.c_str()), 0);
    // The click comes from another process, so the window sees it when Qt's event loop runs.
    // Without these waits the next step would look at the plan before the event had arrived.
    ProcessEventsFor(150);
    ASSERT_EQ(std::system("xdotool click 1"), 0);
    ProcessEventsFor(250);
}

// The cast is unchecked: T must be the class that belongs to the type code. Gives the first match
// in the plan's order, or null, and the plan keeps ownership.
template <class T>
const T* FindFirst(const CDrawWnd& plan, int32_t type)
{
    for (const CDrawObject* object : plan.GetObjects())
        if (object->GetType() == type)
            return static_cast<const T*>(object);
    return nullptr;
}

} // namespace

TEST(OnScreen, LineAndArcDrawnWithTheMouseAreUndoneRedoneSavedAndReadBack)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    if (std::system("xdotool version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs xdotool";

    CTempDir dir;
    const std::string path = dir.File("drawn.prj");
    {
        CProject project("drawn");
        // The current project is set to a local object, so it is cleared again before the block
        // ends.
        SetCurrentProject(&project);
        CDrawWnd* plan = project.GetStory(0)->GetWindow();
        ASSERT_NE(plan, nullptr);
        CMainFrame frame;
        frame.move(0, 0);
        CDrawWndView* opened = OpenStoryOnScreen(frame, *project.GetStory(0), 1500);
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(plan->IsPainted());
        CDrawWndView& view = *opened;
        // Anything that could pull a click away from the asked point is switched off, or the
        // coordinates could not be compared to within a pixel.
        plan->SetNodeLocked(false);
        plan->SetAdvancedSnap(false);
        plan->GetDrawTables().GetDrawingSettings().gridLock = 0;
        plan->GetDrawTables().GetDrawingSettings().ortho = 0;

        // Two points anywhere inside the view, a third off the line for the arc.
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        // Both points share the height 0.3, so the line is horizontal.
        plan->ClientToWorld(view.width() * 0.2, view.height() * 0.3, &x0, &y0);
        plan->ClientToWorld(view.width() * 0.7, view.height() * 0.3, &x1, &y1);
        plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(12560, plan)));
        ClickAt(view, *plan, x0, y0);
        ClickAt(view, *plan, x1, y1);
        const CLine* line = FindFirst<CLine>(*plan, OBJ_LINE);
        ASSERT_NE(line, nullptr) << "the line was placed";
        // The click lands on a pixel: within a pixel of the asked point.
        const double pixel = plan->PixelsToWorldLength(1) * 1.5;
        EXPECT_NEAR(line->X(0), x0, pixel);
        EXPECT_NEAR(line->X(1), x1, pixel);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());

        double cx = 0.0, cy = 0.0, rx = 0.0, ry = 0.0, ex = 0.0, ey = 0.0;
        // The radius point is level with the centre, so the radius is rx - cx and the start angle
        // 0. The end point is straight above, as client y grows downwards, which gives a sweep of
        // 90 degrees.
        plan->ClientToWorld(view.width() * 0.5, view.height() * 0.7, &cx, &cy);
        plan->ClientToWorld(view.width() * 0.65, view.height() * 0.7, &rx, &ry);
        plan->ClientToWorld(view.width() * 0.5, view.height() * 0.5, &ex, &ey);
        auto drawArc = [&] {
            plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(12960, plan)));
            ClickAt(view, *plan, cx, cy);
            ClickAt(view, *plan, rx, ry);
            ClickAt(view, *plan, ex, ey);
        };
        drawArc();
        const CArc* arc = FindFirst<CArc>(*plan, OBJ_ARC);
        ASSERT_NE(arc, nullptr) << "the arc was placed";
        // Centre and rim are separate clicks with a pixel error each, hence twice the tolerance.
        EXPECT_NEAR(arc->GetRadius(), rx - cx, pixel * 2);
        EXPECT_NEAR(arc->GetEndAngle() - arc->GetStartAngle(), 90.0, 1.0);

        // Undo takes a step back, redo brings it again; only the step undone last comes back.
        plan->Undo();
        EXPECT_EQ(FindFirst<CArc>(*plan, OBJ_ARC), nullptr);
        EXPECT_NE(FindFirst<CLine>(*plan, OBJ_LINE), nullptr);
        plan->Redo();
        EXPECT_NE(FindFirst<CArc>(*plan, OBJ_ARC), nullptr);
        // The arc goes first and then the line, so the single redo below returns the line.
        plan->Undo();
        plan->Undo();
        EXPECT_EQ(plan->GetObjects().GetCount(), 0);
        plan->Redo();
        ASSERT_EQ(plan->GetObjects().GetCount(), 1);
        // Looked up afresh, because undo and redo have passed since the earlier pointer was taken.
        line = FindFirst<CLine>(*plan, OBJ_LINE);
        ASSERT_NE(line, nullptr);
        drawArc();
        ASSERT_EQ(plan->GetObjects().GetCount(), 2);
        ProcessEventsFor(800);

        // What the screen shows along the line is the line's colour.
        const QPoint origin = view.mapTo(&frame, QPoint(0, 0));
        const QImage shot = frame.screen()
                                ->grabWindow(frame.winId(), origin.x(), origin.y(), view.width(),
                                             view.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        if (const char* keep = std::getenv("TESSARO_SCREENSHOT"))
            shot.save(QString::fromLocal8Bit(keep));
        const QColor lineColour = ColorRefToQColor(ProjectHost().GetColorRef(line->GetColour()));
        int onColour = 0;
        const int samples = 20;
        // Samples run from t = 0.05 to 0.95 and leave out the ends, which gives 19 points, and
        // each must have the line's colour.
        for (int i = 1; i < samples; ++i) {
            const double t = double(i) / samples;
            double px = 0.0, py = 0.0;
            plan->WorldToClient(line->X(0) + t * (line->X(1) - line->X(0)),
                                line->Y(0) + t * (line->Y(1) - line->Y(0)), &px, &py);
            onColour += shot.pixelColor(int(px), int(py)) == lineColour;
        }
        EXPECT_EQ(onColour, samples - 1);

        ASSERT_TRUE(project.Save(path));
        // The frame on the plan is closed while the project still exists, and pending events are
        // worked off before both go.
        ProjectHost().CloseFrame(*plan);
        ProcessEventsFor(100);
        SetCurrentProject(nullptr);
    }

    // A new project object is read from the file, so what is found below comes from disk and not
    // from the objects drawn above.
    auto reopened = std::make_unique<CProject>(false, path);
    SetCurrentProject(reopened.get());
    CDrawWnd* plan = reopened->GetStory(0)->GetWindow();
    ASSERT_NE(plan, nullptr);
    EXPECT_NE(FindFirst<CLine>(*plan, OBJ_LINE), nullptr);
    EXPECT_NE(FindFirst<CArc>(*plan, OBJ_ARC), nullptr);
    // Exactly two: the arc that was undone and replaced must not have been saved as well.
    EXPECT_EQ(plan->GetObjects().GetCount(), 2);
    SetCurrentProject(nullptr);
}
