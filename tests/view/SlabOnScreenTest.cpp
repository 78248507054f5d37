// A slab clicked into a bay with the mouse in a story window of the main frame: "SLAB" started
// by its id, a click inside four beams, a click for the label, Enter, the slab painted, then
// undone. With TESSARO_SCREENSHOTS set to a folder the window is saved there after each step.

#include "app/MainFrame.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "structure/Beam.h"
#include "structure/Slab.h"
#include "structure/SlabCommand.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

TEST(SlabOnScreen, SlabClickedIntoBayLabelledAndUndone)
{
    CProject project("dosemeler");
    SetCurrentProject(&project);
    project.SetWorkingMode(CProject::MODE_FORMWORK);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    const POINT2D corners[] = {{0, 0}, {8, 0}, {8, 6}, {0, 6}};
    for (int i = 0; i < 4; ++i) {
        auto* beam = new CBeam(plan, OBJ_BEAM, 5);
        beam->AssignNewId();
        beam->SetVertexXY(0, corners[i].x, corners[i].y);
        beam->SetVertexXY(1, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
        plan->GetObjects().Add(beam);
        beam->ConnectRestored();
    }
    plan->Regenerate();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->ZoomToRect(-1, -1, 9, 7);
        ProcessEventsFor(300);
        const QImage before = view->grab().toImage();

        std::unique_ptr<CCommand> command(CreateCommand(CSlabCommand::ID_SLAB, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "SLAB");
        plan->StartCommand(std::move(command));
        auto pixel = [&](double x, double y) { return ClientPixel(*plan, x, y); };
        LeftClickAt(view, pixel(1.0, 3.0));
        ProcessEventsFor(100);
        LeftClickAt(view, pixel(3.0, 2.5));
        ProcessEventsFor(100);
        PressKey(view, Qt::Key_Return, "\r");
        ProcessEventsFor(300);
        ASSERT_EQ(CountObjectsOfType(*plan, OBJ_SLAB), 1);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "slab-placed.png");
        EXPECT_NE(view->grab().toImage(), before);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_SLAB), 0);
        SaveScreenshot(view, "slab-undone.png");
    }
    SetCurrentProject(nullptr);
}
