// The editing commands in the program's main frame (offscreen, or on an X server): objects
// of the every-kind plan selected with a window drawn by the mouse, moved with the mouse
// through the frame's MOVE command, undone and redone through the frame's commands; a distance
// measured with the mouse through the frame's INQ DISTANCE, its box answered; a text and a line
// mirrored with the mouse in a plain 2D window and undone.

#include "app/MainFrame.h"
#include "drafting/ObjectCreation.h"
#include "drafting/Text.h"
#include "editing/InqCommand.h"
#include "editing/MirrorCommand.h"
#include "editing/MoveCommand.h"
#include "editing/StrnodeCommand.h"
#include "model/Node.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "support/EditingPlan.h"
#include "view/DialogCommand.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

namespace {

void ClickAt(CDrawWndView& view, const CDrawWnd& plan, double x, double y)
{
    const QPoint at = ClientPixel(plan, x, y);
    SendLeftMouse(&view, QEvent::MouseMove, at);
    SendLeftMouse(&view, QEvent::MouseButtonPress, at);
    SendLeftMouse(&view, QEvent::MouseButtonRelease, at);
    ProcessEventsFor(30);
}

void RightClickAt(CDrawWndView& view, const CDrawWnd& plan, double x, double y)
{
    const QPoint at = ClientPixel(plan, x, y);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::RightButton) : Qt::NoButton;
        QMouseEvent e(type, QPointF(at), QPointF(view.mapToGlobal(at)), Qt::RightButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    ProcessEventsFor(30);
}

}  // namespace

TEST(EditingInFrame, WindowSelectedObjectsMoveWithTheMouseAndComeBackWithUndo)
{
    CProject project("editing");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    ASSERT_NE(plan, nullptr);
    const EVERY_KIND_PLAN ids = BuildEveryKindPlan(*plan);
    {
        CMainFrame frame;
        frame.move(0, 0);
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->SetNodeLocked(false);
        plan->SetAdvancedSnap(false);
        plan->ZoomExtents(false, false);
        ProcessEventsFor(100);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*plan);

        // A window round the two lines, drawn with two clicks in the idle command.
        ClickAt(*view, *plan, 1.5, 1.5);
        ClickAt(*view, *plan, 4.5, 4.5);
        ASSERT_EQ(plan->CountSelected(), 2);

        frame.OnCommand(CMoveCommand::ID_MOVE);
        ProcessEventsFor(30);
        ASSERT_NE(dynamic_cast<CMoveCommand*>(plan->GetCommand()), nullptr);
        ClickAt(*view, *plan, 4.0, 2.0);
        ClickAt(*view, *plan, 7.0, 3.0);
        ProcessEventsFor(100);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());
        const CDrawObject* line = plan->FindObjectById(ids.lines[1]);
        // A click lands on a pixel: the shared end went to the target within a pixel.
        const double pixel = plan->PixelsToWorldLength(1) * 1.5;
        EXPECT_NEAR(line->X(0), 7.0, pixel);
        EXPECT_NEAR(line->Y(0), 3.0, pixel);
        EXPECT_EQ(CheckPlanConsistency(*plan, true), "");
        if (const char* keep = std::getenv("TESSARO_SCREENSHOT"))
            view->grab().save(QString::fromLocal8Bit(keep));

        const PLAN_SNAPSHOT after = TakePlanSnapshot(*plan);
        frame.OnCommand(CDialogCommand::ID_UNDO);
        ProcessEventsFor(50);
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*plan)), "");
        frame.OnCommand(CDialogCommand::ID_REDO);
        ProcessEventsFor(50);
        EXPECT_EQ(ComparePlans(after, TakePlanSnapshot(*plan)), "");
        ProjectHost().CloseFrame(*plan);
        ProcessEventsFor(50);
    }
    SetCurrentProject(nullptr);
}

TEST(EditingInFrame, DistanceMeasuredWithTheMouseShowsItsBoxAndChangesNothing)
{
    CScriptedModalDriver driver;
    CModalDriverScope driverScope(driver);
    CProject project("inquiry");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    ASSERT_NE(plan, nullptr);
    BuildEveryKindPlan(*plan);
    {
        CMainFrame frame;
        frame.move(0, 0);
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->SetNodeLocked(false);
        plan->SetAdvancedSnap(false);
        plan->ZoomExtents(false, false);
        ProcessEventsFor(100);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*plan);

        frame.OnCommand(CInqCommand::ID_INQ_DISTANCE);
        ProcessEventsFor(30);
        ASSERT_NE(dynamic_cast<CInqCommand*>(plan->GetCommand()), nullptr);
        ClickAt(*view, *plan, 3.0, 7.0);
        ClickAt(*view, *plan, 6.0, 11.0);
        ProcessEventsFor(50);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());
        const auto boxes = driver.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        // Clicks land on pixels: the length is 5 within a few pixels.
        const std::string prefix = "Uzunluk = ";
        ASSERT_EQ(boxes[0].text.rfind(prefix, 0), 0u) << boxes[0].text;
        EXPECT_NEAR(std::atof(boxes[0].text.c_str() + prefix.size()), 5.0, plan->PixelsToWorldLength(1) * 3.0);
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*plan)), "");
        EXPECT_EQ(CheckPlanConsistency(*plan, true), "");
        ProjectHost().CloseFrame(*plan);
        ProcessEventsFor(50);
    }
    SetCurrentProject(nullptr);
}

// MIRROR is a command of plain 2D drawing windows: the frame's new 2D window gets a line and a
// text, a window drawn by the mouse selects both, the right button ends the selection, two
// clicks give the mirror line, and the frame's UNDO takes the copies away.
TEST(EditingInFrame, ATextAndALineMirroredWithTheMouseComeBackWithUndo)
{
    CProject project("mirror");
    SetCurrentProject(&project);
    {
        CMainFrame frame;
        frame.move(0, 0);
        frame.resize(900, 700);
        frame.show();
        frame.OnCommand(11630);
        ProcessEventsFor(100);
        ASSERT_EQ(project.GetFurtherWindows().size(), 1u);
        CDrawWnd* plan = project.GetFurtherWindows()[0].get();
        ASSERT_EQ(plan->GetWindowKind(), CDrawWnd::KIND_PLAIN_2D);
        CDrawWndFrame* drawFrame = frame.FrameOf(*plan);
        ASSERT_NE(drawFrame, nullptr);
        CDrawWndView* view = drawFrame->View();
        plan->SetNodeLocked(false);
        plan->SetAdvancedSnap(false);
        CreateLineObject(plan, 1, "CONTINUOUS", {2, 2}, {6, 2});
        TEXT_ITEM item;
        item.text = "AB";
        item.x = 3.0;
        item.y = 3.0;
        item.height = 0.5;
        item.colour = 1;
        ASSERT_NE(CreateTextObject(plan, item), nullptr);
        plan->ZoomToRect(0.0, 0.0, 16.0, 10.0);
        plan->Regenerate();
        view->update();
        ProcessEventsFor(100);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*plan);

        ClickAt(*view, *plan, 1.0, 1.0);
        ClickAt(*view, *plan, 7.0, 5.0);
        ASSERT_EQ(plan->CountSelected(), 2);
        frame.OnCommand(CMirrorCommand::ID_MIRROR);
        ProcessEventsFor(30);
        ASSERT_NE(dynamic_cast<CMirrorCommand*>(plan->GetCommand()), nullptr);
        RightClickAt(view, ClientPixel(*plan, 9.0, 8.0));
        ProcessEventsFor(30);
        // A vertical mirror line at x = 8.
        ClickAt(*view, *plan, 8.0, 1.0);
        ClickAt(*view, *plan, 8.0, 6.0);
        ProcessEventsFor(100);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());
        ASSERT_EQ(plan->GetObjects().GetCount(), 4);
        const double pixel = plan->PixelsToWorldLength(1) * 1.5;
        bool mirroredLine = false;
        int texts = 0;
        for (CDrawObject* o : plan->GetObjects()) {
            texts += o->GetType() == 3 ? 1 : 0;
            if (o->GetType() == 8 && std::fabs(std::min(o->X(0), o->X(1)) - 10.0) < 3 * pixel)
                mirroredLine = std::fabs(std::max(o->X(0), o->X(1)) - 14.0) < 3 * pixel;
        }
        EXPECT_TRUE(mirroredLine);
        EXPECT_EQ(texts, 2);
        if (const char* keep = std::getenv("TESSARO_SCREENSHOT"))
            view->grab().save(QString::fromLocal8Bit(keep));

        frame.OnCommand(CDialogCommand::ID_UNDO);
        ProcessEventsFor(50);
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*plan)), "");
    }
    SetCurrentProject(nullptr);
}

// STRNODE in the frame: the lines' shared joint stretched with the mouse, then undone.
TEST(EditingInFrame, JointStretchedWithTheMouseComesBackWithUndo)
{
    CProject project("joints");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    ASSERT_NE(plan, nullptr);
    const EVERY_KIND_PLAN ids = BuildEveryKindPlan(*plan);
    {
        CMainFrame frame;
        frame.move(0, 0);
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->SetNodeLocked(false);
        plan->SetAdvancedSnap(false);
        plan->ZoomExtents(false, false);
        ProcessEventsFor(100);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*plan);

        // The lines' shared joint: picked in the joint selection, which the right button ends.
        frame.OnCommand(CStrnodeCommand::ID_STRNODE);
        ProcessEventsFor(30);
        ASSERT_NE(plan->GetTransparentCommand(), nullptr);
        ClickAt(*view, *plan, 4.0, 2.0);
        RightClickAt(*view, *plan, 6.0, 5.0);
        ASSERT_EQ(plan->GetTransparentCommand(), nullptr);
        ASSERT_NE(dynamic_cast<CStrnodeCommand*>(plan->GetCommand()), nullptr);
        ClickAt(*view, *plan, 4.0, 2.0);
        ClickAt(*view, *plan, 5.0, 1.0);
        ProcessEventsFor(100);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());
        const CDrawObject* first = plan->FindObjectById(ids.lines[0]);
        const CDrawObject* second = plan->FindObjectById(ids.lines[1]);
        const double pixel = plan->PixelsToWorldLength(1) * 1.5;
        // Both lines' ends at the joint followed it; their far ends stayed.
        EXPECT_NEAR(first->X(1), 5.0, pixel);
        EXPECT_NEAR(first->Y(1), 1.0, pixel);
        EXPECT_NEAR(second->X(0), 5.0, pixel);
        EXPECT_NEAR(first->X(0), 2.0, 1e-12);
        EXPECT_NEAR(second->Y(1), 4.0, 1e-12);
        EXPECT_EQ(CheckPlanConsistency(*plan, true), "");
        if (const char* keep = std::getenv("TESSARO_SCREENSHOT"))
            view->grab().save(QString::fromLocal8Bit(keep));

        frame.OnCommand(CDialogCommand::ID_UNDO);
        ProcessEventsFor(50);
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*plan)), "");
        ProjectHost().CloseFrame(*plan);
        ProcessEventsFor(50);
    }
    SetCurrentProject(nullptr);
}
