// A stair placed with the mouse in a story window of the main frame: STAIR from the frame, the
// straight template taken in the chooser, the first click fixing it, the mouse turning it and
// the second click placing it, painted, then undone. With TESSARO_SCREENSHOTS set to a folder
// the window is saved there after each step.

#include "app/MainFrame.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/ScriptedModalDriver.h"
#include "stair/Stair.h"
#include "stair/StairCommand.h"
#include "stair/StairDefinition.h"
#include "stair/StairTemplates.h"
#include "utilities/FileRoutines.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(StairOnScreen, TheStraightStairChosenPlacedTurnedAndUndone)
{
    const CSettingsRecordGuard kept{STAIR_DEFAULTS};
    const std::string previousFolder = GetProgramFolder();
    SetProgramFolder(SourceDir() + "/data");
    SetLastStairTemplate("DUZ.TWR");
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    // The chooser opens on the last template: OK takes it.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK));
    CProject project("merdiven");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        const QImage empty = view->grab().toImage();

        frame.OnCommand(CStairCommand::ID_STAIR);
        auto* placing = dynamic_cast<CStairCommand*>(plan->GetCommand());
        ASSERT_NE(placing, nullptr);
        EXPECT_TRUE(driver.AllAnswersUsed());
        const QPoint at(view->width() / 2, view->height() / 2);
        SendLeftMouse(view, QEvent::MouseMove, at + QPoint(20, 0));
        SendLeftMouse(view, QEvent::MouseMove, at);
        LeftClickAt(view, at);
        EXPECT_EQ(placing->GetState(), 2);
        // Up and to the right: the stair turns to about 45 degrees.
        const QPoint turn = at + QPoint(60, -60);
        SendLeftMouse(view, QEvent::MouseMove, turn);
        EXPECT_NEAR(placing->GetAngle(), 45.0, 1.0);
        LeftClickAt(view, turn);
        ProcessEventsFor(300);
        ASSERT_EQ(CountObjectsOfType(*plan, OBJ_STAIR), 1);
        const CStair* stair = nullptr;
        for (CDrawObject* o : plan->GetObjects())
            if (o->GetType() == OBJ_STAIR)
                stair = static_cast<const CStair*>(o);
        EXPECT_NEAR(stair->GetDefinition()->GetAngle(), 45.0, 1.0);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "stair-placed.png");
        const QImage placed = view->grab().toImage();
        EXPECT_GT(ChangedAround(empty, placed, at, 60), 100);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_STAIR), 0);
        SaveScreenshot(view, "stair-undone.png");
        EXPECT_EQ(ChangedAround(empty, view->grab().toImage(), at, 60), 0);
    }
    SetCurrentProject(nullptr);
    SetProgramFolder(previousFolder);
}
