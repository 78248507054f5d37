// The drawing window as a real window: the MDI child base (open list, activation, fixed
// size), the frame in the main frame, and a project file with lines, arcs and circles shown
// on an X server and read back from the screen.

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Line.h"
#include "geometry/ColorPalette.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "support/TestEnvironment.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/MDIChildBase.h"
#include "view/WindowDevice.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A child with a plain client widget, in the area.
CMDIChildBase* AddChild(QMdiArea& area, int32_t kind)
{
    auto* child = new CMDIChildBase;
    // Qt deletes the child by itself after close(), so nobody frees the returned pointer. Once a
    // test has closed the child it may compare the pointer but must not follow it.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWidget(new QWidget);
    child->SetKind(kind);
    area.addSubWindow(child);
    child->OnCreate();
    child->show();
    return child;
}

} // namespace

TEST(MDIChildBase, FixedSizeChildCannotGrowPastItsClientSize)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    CMDIChildBase* child = AddChild(area, CMDIChildBase::KIND_PICTURE);
    child->resize(300, 200);
    QApplication::processEvents();
    // The limit is for the client widget, not for the child with its border. The area of 1200 x
    // 900 has room for the 1000 x 800 asked for next, so a client still within 400 x 300 was held
    // back by the limit and not by the area.
    child->SetFixedClientSize(400, 300);
    child->resize(1000, 800);
    QApplication::processEvents();
    EXPECT_LE(child->widget()->width(), 400);
    EXPECT_LE(child->widget()->height(), 300);
    // Maximizing sizes a sub-window to its area without going through the test's own resize(), so
    // the limit is checked on this way too.
    child->showMaximized();
    QApplication::processEvents();
    EXPECT_LE(child->widget()->width(), 400);
    EXPECT_LE(child->widget()->height(), 300);

    child->ClearFixedSize();
    // The child is still maximized from the step above and has to be normal again before the
    // resize. The border takes a part of the 700, hence a check for more than the old 400 instead
    // of an exact width.
    child->showNormal();
    child->resize(700, 600);
    QApplication::processEvents();
    EXPECT_GT(child->widget()->width(), 400);
}

TEST(MDIChildBase, OpenListAndActiveChild)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    CMDIChildBase* a = AddChild(area, CMDIChildBase::KIND_PLAIN_2D);
    CMDIChildBase* b = AddChild(area, CMDIChildBase::KIND_PICTURE);
    // The list belongs to the class, not to this area, and may hold children from elsewhere, so
    // the two newest are looked up from its back. As a reference it also shows the change after b
    // is closed.
    const auto& open = CMDIChildBase::OpenChildren();
    ASSERT_GE(open.size(), 2u);
    EXPECT_EQ(open[open.size() - 2], a);
    EXPECT_EQ(open.back(), b);
    area.setActiveSubWindow(a);
    EXPECT_EQ(CMDIChildBase::ActiveChild(), a);
    area.setActiveSubWindow(b);
    EXPECT_EQ(CMDIChildBase::ActiveChild(), b);
    b->close();
    QApplication::processEvents();
    EXPECT_EQ(std::count(open.begin(), open.end(), b), 0);
    EXPECT_NE(CMDIChildBase::ActiveChild(), b);
}

TEST(DrawWndFrame, ActivationClosingAndAPictureWindowThatLeavesTheDrawingActive)
{
    // Declared before the main frame, so the frame is destroyed first and the project's drawings
    // still exist while their child windows go.
    CProject project("proje");
    SetCurrentProject(&project);
    CMainFrame frame;
    frame.show();
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    ASSERT_NE(plan, nullptr);
    project.GetStory(0)->OpenWindow(false);
    ASSERT_TRUE(plan->FrameExists());
    CDrawWndFrame* drawFrame = frame.FrameOf(*plan);
    ASSERT_NE(drawFrame, nullptr);
    EXPECT_EQ(drawFrame->GetKind(), CMDIChildBase::KIND_STORY_PLAN);
    EXPECT_EQ(frame.ActiveDrawWnd(), plan);
    EXPECT_EQ(ProjectHost().GetActiveDrawWnd(), plan);
    EXPECT_EQ(frame.ActiveDrawingWidget(), drawFrame->View());

    // A picture child is no drawing: activating it moves ActiveChild() to it, while
    // ActiveDrawWnd() stays on the plan.
    CMDIChildBase* picture = AddChild(*frame.MdiArea(), CMDIChildBase::KIND_PICTURE);
    frame.MdiArea()->setActiveSubWindow(picture);
    EXPECT_EQ(CMDIChildBase::ActiveChild(), picture);
    EXPECT_EQ(frame.ActiveDrawWnd(), plan);

    // Title changes reach the frame; closing keeps the drawing and its placement.
    plan->SetName("BİRİNCİ KAT");
    EXPECT_EQ(drawFrame->windowTitle().toStdString(), "BİRİNCİ KAT");
    // The drawing belongs to the project and outlives its frame, so plan can still be asked below.
    // drawFrame must not be followed from here on.
    ProjectHost().CloseFrame(*plan);
    QApplication::processEvents();
    EXPECT_FALSE(plan->FrameExists());
    EXPECT_EQ(plan->GetHost(), nullptr);
    EXPECT_EQ(frame.ActiveDrawWnd(), nullptr);
    EXPECT_EQ(plan->GetWindowPlacement().size(), 44u);
    picture->close();
    SetCurrentProject(nullptr);
}

TEST(DrawWndView, RepaintRequestDrawsThePlanIntoTheImageOnce)
{
    CProject project("proje");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    auto* line = new CLine(plan);
    line->AssignNewId();
    // A level line from x = 2 to x = 8 at y = 5: the world point (5, 5) read back below is its
    // middle, well away from the ends.
    line->SetVertexXY(0, 2.0, 5.0);
    line->SetVertexXY(1, 8.0, 5.0);
    plan->GetObjects().Add(line);
    plan->Regenerate();
    {
        CDrawWndView view(*plan);
        view.resize(400, 300);
        view.show();
        // No CDrawWndFrame is made here, so the test sets the flag by hand and takes it back
        // before the view goes.
        plan->SetFrameExists(true);
        EXPECT_TRUE(view.IsFullRepaintDue());
        view.FullRepaintIfDue();
        EXPECT_FALSE(view.IsFullRepaintDue());
        EXPECT_TRUE(plan->IsPainted());
        int32_t w = 0, h = 0;
        plan->GetClientSize(&w, &h);
        EXPECT_EQ(w, 400);
        EXPECT_EQ(h, 300);
        double px = 0.0, py = 0.0;
        plan->WorldToClient(5.0, 5.0, &px, &py);
        // The pixel comes from the device's image, not from the screen, so no X server is needed
        // as in the OnScreen tests.
        EXPECT_EQ(view.Device()->Image().pixelColor(int(px), int(py)),
                  ColorRefToQColor(ProjectHost().GetColorRef(line->GetColour())));
        plan->Invalidate();
        EXPECT_TRUE(view.IsFullRepaintDue());
        plan->SetFrameExists(false);
    }
    // The view is destroyed at the end of the block above while the plan lives on; the plan must
    // not keep a pointer to it as its host.
    EXPECT_EQ(plan->GetHost(), nullptr);
    SetCurrentProject(nullptr);
}

// Under a real X server (ctest runs this one through xvfb-run as well): a project file with
// lines, arcs and circles, opened through the library, its story window shown and read back
// from the screen.
TEST(OnScreen, StoryWindowShowsTheLinesArcsAndCirclesOfAProjectFile)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";

    CTempDir dir;
    const std::string path = dir.File("plan.prj");
    {
        // The project that writes the file is gone at the end of this block, so what is shown
        // later can come from the file alone.
        CProject made("plan");
        SetCurrentProject(&made);
        CDrawWnd* plan = made.GetStory(0)->GetWindow();
        auto* line = new CLine(plan);
        line->AssignNewId();
        line->SetVertexXY(0, 3.0, 5.0);
        line->SetVertexXY(1, 9.0, 5.0);
        plan->GetObjects().Add(line);
        auto* circle = new CCircle(plan);
        circle->AssignNewId();
        circle->SetVertexXY(0, 15.0, 5.0);
        // The second vertex lies on the circle: (15, 7) is 2 above the centre (15, 5), in
        // agreement with the radius set next.
        circle->SetVertexXY(1, 15.0, 7.0);
        circle->SetRadius(2.0);
        plan->GetObjects().Add(circle);
        auto* arc = new CArc(plan);
        arc->AssignNewId();
        // Start, end and a point between them. All three are 2 away from (5, 11), so the fit gives
        // the upper half of a circle of radius 2 whose top is (5, 13).
        arc->SetVertexXY(0, 7.0, 11.0);
        arc->SetVertexXY(1, 3.0, 11.0);
        arc->SetVertexXY(2, 5.0, 13.0);
        arc->FitThroughPoints();
        plan->GetObjects().Add(arc);
        plan->Regenerate();
        ASSERT_TRUE(made.Save(path));
        SetCurrentProject(nullptr);
    }

    auto project = std::make_unique<CProject>(false, path);
    ASSERT_EQ(project->GetStoryCount(), 1);
    SetCurrentProject(project.get());
    project->RedrawAllWindows(true);
    CDrawWnd* plan = project->GetStory(0)->GetWindow();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetObjects().GetCount(), 3);

    {
        CMainFrame frame;
        frame.resize(900, 700);
        frame.show();
        project->GetStory(0)->OpenWindow(true);
        CDrawWndFrame* drawFrame = frame.FrameOf(*plan);
        ASSERT_NE(drawFrame, nullptr);
        ASSERT_TRUE(frame.windowHandle());
        // Showing a window on an X server is not finished when show() returns. Events run for a
        // while so that the frame is mapped and painted before the screen is grabbed.
        ProcessEventsFor(1500);
        ASSERT_TRUE(plan->IsPainted());

        CDrawWndView* view = drawFrame->View();
        // The grab is cut to the view's rectangle inside the main frame, so pixel (0, 0) of the
        // shot is the view's corner and the results of WorldToClient index the shot directly. The
        // size check below guards this.
        const QPoint origin = view->mapTo(&frame, QPoint(0, 0));
        const QImage shot = frame.screen()
                                ->grabWindow(frame.winId(), origin.x(), origin.y(), view->width(),
                                             view->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), view->size());

        // Found by its type, because the set need not keep the order in which objects were added.
        // The circle and the arc were given no colour of their own, so the line's colour serves
        // for them too.
        const CDrawObject* line = nullptr;
        for (CDrawObject* object : plan->GetObjects())
            if (object->GetType() == OBJ_LINE)
                line = object;
        ASSERT_NE(line, nullptr);
        const QColor lineColour = ColorRefToQColor(ProjectHost().GetColorRef(line->GetColour()));
        uint8_t r = 0, g = 0, b = 0;
        ColorIndexToRGB(plan->GetBackgroundColour(), r, g, b);
        const QColor background(r, g, b);
        auto pixel = [&](double x, double y) {
            double px = 0.0, py = 0.0;
            plan->WorldToClient(x, y, &px, &py);
            return shot.pixelColor(int(px), int(py));
        };
        // Somewhere within a pixel of the point (ellipses round a little differently).
        auto near = [&](double x, double y, const QColor& colour) {
            double px = 0.0, py = 0.0;
            plan->WorldToClient(x, y, &px, &py);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (shot.pixelColor(int(px) + dx, int(py) + dy) == colour)
                        return true;
            return false;
        };
        // Points inside the line's span from x = 3 to x = 9, read at the exact pixel since a level
        // line needs no rounding allowance.
        for (const double x : {4.3, 5.5, 7.1, 8.7})
            EXPECT_EQ(pixel(x, 5.0), lineColour) << x;
        EXPECT_TRUE(near(17.0, 5.0, lineColour));   // the circle's rightmost point
        EXPECT_TRUE(near(15.0, 3.0, lineColour));   // its lowest
        EXPECT_TRUE(near(5.0, 13.0, lineColour));   // the arc's top
        // Places that must stay empty: between line and arc, the circle's centre, open space, and
        // inside the arc at 0.7 from its centre. A filled circle or arc would fail here.
        for (const auto& p : {std::pair{5.5, 7.1}, std::pair{15.0, 5.0}, std::pair{12.3, 9.3},
                              std::pair{5.1, 11.7}})
            EXPECT_EQ(pixel(p.first, p.second), background) << p.first << "," << p.second;
    }
    SetCurrentProject(nullptr);
}

TEST(OnScreen, AClickIntoTheViewWhileAFloatingBarHoldsTheFocusOnlyBringsTheFocusBack)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run through xvfb-run)";
    CMainFrame frame;
    frame.resize(700, 500);
    frame.show();
    CProject project("proje");
    SetCurrentProject(&project);
    project.GetStory(0)->OpenWindow(true);
    CDrawWndFrame* drawFrame = frame.FrameOf(*project.GetStory(0)->GetWindow());
    ASSERT_NE(drawFrame, nullptr);

    // A floating bar's combo box edit, typed into last: it is the active window's focus.
    QWidget bar(&frame, Qt::Tool);
    // The bar is a child of the frame but lives on the stack. Declared after the frame, it is
    // destroyed first and leaves the frame's list of children, so the frame does not delete it.
    auto* edit = new QLineEdit(&bar);
    bar.show();
    bar.activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
    QElapsedTimer wait;
    wait.start();
    // Focus is granted by the X server some time after it is asked for, hence the polling for up
    // to three seconds. If it does not come the test is skipped, as the view's behaviour could not
    // be judged.
    while (QApplication::focusWidget() != edit && wait.elapsed() < 3000)
        ProcessEventsFor(20);
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the X server did not hand the focus to the bar";

    // The first click gives no point; it brings the keyboard back, and the next one counts.
    EXPECT_FALSE(drawFrame->View()->TakeFocus());
    // TakeFocus() returned false but asked for the focus, which again arrives later. With the
    // focus in the view the second call returns true.
    wait.restart();
    while (QApplication::focusWidget() != drawFrame->View() && wait.elapsed() < 3000)
        ProcessEventsFor(20);
    EXPECT_EQ(QApplication::focusWidget(), drawFrame->View());
    EXPECT_TRUE(drawFrame->View()->TakeFocus());
    SetCurrentProject(nullptr);
}

TEST(DrawWndFrame, AProjectClosedWithItsFramesOpenTakesTheFramesAlong)
{
    CMainFrame frame;
    frame.show();
    // A QPointer turns null when its object is destroyed, so the frame's end can be checked
    // without following a dead pointer.
    QPointer<CDrawWndFrame> drawFrame;
    {
        CProject project("proje");
        SetCurrentProject(&project);
        project.GetStory(0)->OpenWindow(false);
        drawFrame = frame.FrameOf(*project.GetStory(0)->GetWindow());
        ASSERT_FALSE(drawFrame.isNull());
        EXPECT_NE(frame.ActiveDrawWnd(), nullptr);
        SetCurrentProject(nullptr);
    }
    // Checked before the deferred deletes run: the main frame has to forget the drawing as soon as
    // the project goes, even if the child window still waits for its deletion.
    EXPECT_EQ(frame.ActiveDrawWnd(), nullptr);
    // No event loop runs in a test, and deletions asked for with deleteLater() are not carried out
    // by processing events alone, so they are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(drawFrame.isNull());
}
