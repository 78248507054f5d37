// TRIM and FILLET in the program's main frame (offscreen, or on an X server): the cutter picked
// with the mouse, the selection closed with the right button, a line trimmed with a click and
// the command ended with Esc; two lines filleted with two clicks; both steps undone through the
// frame's command.

#include "app/MainFrame.h"
#include "drafting/Line.h"
#include "drafting/ObjectCreation.h"
#include "editing/FilletCommand.h"
#include "editing/TrimCommand.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "support/EditingPlan.h"
#include "support/SettingsRecordGuard.h"
#include "view/DialogCommand.h"
#include "view/DrawWndView.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The pixel is worked out from the plan's present zoom, so the zoom must be settled before the
// first call. The move goes ahead of the press so that the view meets the cursor at that point
// first, and the events are run before returning so that the caller can check the result at once.
void ClickAt(CDrawWndView& view, const CDrawWnd& plan, double x, double y)
{
    const QPoint at = ClientPixel(plan, x, y);
    SendLeftMouse(&view, QEvent::MouseMove, at);
    SendLeftMouse(&view, QEvent::MouseButtonPress, at);
    SendLeftMouse(&view, QEvent::MouseButtonRelease, at);
    ProcessEventsFor(30);
}

int CountLines(const CDrawWnd& plan)
{
    return CountObjectsOfType(plan, OBJ_LINE);
}

}  // namespace

// TRIM runs first and FILLET second, with a snapshot before, between and after the pair of undos
// to compare. The lines of the two steps lie apart, so neither step touches the other's objects.
TEST(CutJoinInFrame, LineTrimmedAndLinesFilletedWithTheMouseComeBackWithUndo)
{
    CSettingsRecordGuard guard({DRAFTING_DEFAULTS});
    // A radius above zero is what makes FILLET add an arc; the arc count checked further down
    // depends on it. The guard is set up before the record is changed.
    TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius, 0.5);
    CProject project("cutjoin");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    ASSERT_NE(plan, nullptr);
    BuildEveryKindPlan(*plan);
    // The cutter stands at x = 14 and crosses the line at y = 3 in (14, 3), leaving 2 units of it
    // on the left and 3 on the right.
    const int32_t cutter = CreateLineObject(plan, 1, "CONTINUOUS", {14, 0}, {14, 6})->GetId();
    const int32_t cut = CreateLineObject(plan, 1, "CONTINUOUS", {12, 3}, {17, 3})->GetId();
    // These two cross at (16, 8) and each runs 1 past the crossing. With radius 0.5, an arc
    // between the left and upper arms touches them at (15.5, 8) and (16, 8.5).
    const int32_t a = CreateLineObject(plan, 3, "CONTINUOUS", {12, 8}, {17, 8})->GetId();
    const int32_t b = CreateLineObject(plan, 3, "CONTINUOUS", {16, 7}, {16, 11})->GetId();
    {
        // The inner block destroys the frame while the project and its plan still exist.
        CMainFrame frame;
        frame.move(0, 0);
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->SetNodeLocked(false);
        plan->SetAdvancedSnap(false);
        plan->ZoomExtents(false, false);
        ProcessEventsFor(100);
        // Taken once the window is open and zoomed but before anything is picked, so the last undo
        // is compared with an untouched plan.
        const PLAN_SNAPSHOT first = TakePlanSnapshot(*plan);
        const int lines = CountLines(*plan);

        // The cutter picked in the idle command, TRIM started, the selection closed.
        ClickAt(*view, *plan, 14, 5);
        // The pick at (14, 5) is on the cutter, 2 above the crossing, so only one line can be hit.
        ASSERT_EQ(plan->CountSelected(), 1);
        frame.OnCommand(CTrimCommand::ID_TRIM);
        ProcessEventsFor(30);
        ASSERT_NE(dynamic_cast<CTrimCommand*>(plan->GetCommand()), nullptr);
        RightClickAt(view, ClientPixel(*plan, 30, 5));
        ProcessEventsFor(30);
        // At (16, 3) the click is right of the cutter, on the piece from x = 14 to 17.
        ClickAt(*view, *plan, 16, 3);
        PressKey(view, Qt::Key_Escape, QString(QChar(27)));
        ProcessEventsFor(50);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());
        // The trimmed line comes back as a new object: its old id is gone while the number of
        // lines stays the same.
        EXPECT_EQ(plan->FindObjectById(cut), nullptr);
        EXPECT_NE(plan->FindObjectById(cutter), nullptr);
        EXPECT_EQ(CountLines(*plan), lines);
        EXPECT_EQ(CheckPlanConsistency(*plan, true), "");
        const PLAN_SNAPSHOT trimmed = TakePlanSnapshot(*plan);

        frame.OnCommand(CFilletCommand::ID_FILLET);
        ProcessEventsFor(30);
        ClickAt(*view, *plan, 13, 8);
        ClickAt(*view, *plan, 16, 10);
        ProcessEventsFor(50);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());
        EXPECT_EQ(plan->FindObjectById(a), nullptr);
        EXPECT_EQ(plan->FindObjectById(b), nullptr);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_ARC), 1);
        EXPECT_EQ(CheckPlanConsistency(*plan, true), "");
        if (const char* keep = std::getenv("TESSARO_SCREENSHOT"))
            view->grab().save(QString::fromLocal8Bit(keep));

        // Undo runs backwards: the first takes the fillet away and must give the trimmed plan, the
        // second must give the plan before TRIM.
        frame.OnCommand(CDialogCommand::ID_UNDO);
        ProcessEventsFor(50);
        EXPECT_EQ(ComparePlans(trimmed, TakePlanSnapshot(*plan)), "");
        frame.OnCommand(CDialogCommand::ID_UNDO);
        ProcessEventsFor(50);
        EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*plan)), "");
        ProjectHost().CloseFrame(*plan);
        ProcessEventsFor(50);
    }
    // The project is a local object, so it must stop being the current one before it is destroyed
    // here.
    SetCurrentProject(nullptr);
}
