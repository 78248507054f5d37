// COPY and PASTE in the program's main frame (offscreen, or on an X server): two lines selected
// with a window drawn by the mouse, copied with a base point clicked, pasted into another
// story's window with the mouse, and the paste taken back through the frame's UNDO.

#include "app/MainFrame.h"
#include "editing/CopyCommand.h"
#include "editing/PasteCommand.h"
#include "model/DrawWnd.h"
#include "model/ObjectClipboard.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/ScriptedModalDriver.h"
#include "support/EditingPlan.h"
#include "view/DialogCommand.h"
#include "view/DrawWndView.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Drives both commands along the whole event path: a plan point becomes a client pixel, the pixel
// becomes mouse events on a story's view, and command ids enter through the frame. The test
// depends on state outside its windows, namely the current project, the clipboard and a drafting
// setting, and puts these back at its end. Each step is followed by a spell of event processing,
// since the next check reads what the handled events left in the plan.
void ClickAt(CDrawWndView& view, const CDrawWnd& plan, double x, double y)
{
    const QPoint at = ClientPixel(plan, x, y);
    SendLeftMouse(&view, QEvent::MouseMove, at);
    SendLeftMouse(&view, QEvent::MouseButtonPress, at);
    SendLeftMouse(&view, QEvent::MouseButtonRelease, at);
    ProcessEventsFor(30);
}

int Lines(const CDrawWnd& window)
{
    int n = 0;
    for (const CDrawObject* o : window.GetObjects())
        n += o->GetType() == OBJ_LINE ? 1 : 0;
    return n;
}

}  // namespace

TEST(CopyPasteInFrame, LinesCopiedWithTheMouseArePastedIntoAnotherStoryAndUndone)
{
    CScriptedModalDriver driver;
    CModalDriverScope driverScope(driver);
    CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    const uint8_t takes = drafting.GetByte(DraftingField::PasteTakesCoordinates);
    // With 0 here PASTE would ask a question and end without taking points; 1 makes it wait for
    // the two clicks below.
    drafting.SetByte(DraftingField::PasteTakesCoordinates, 1);
    ObjectClipboard().Clear();
    CProject project("copy");
    SetCurrentProject(&project);
    CDrawWnd* source = project.GetStory(0)->GetWindow();
    ASSERT_NE(source, nullptr);
    BuildEveryKindPlan(*source);
    CStory* above = project.InsertStory(1, true);
    CDrawWnd* target = above->GetWindow();
    {
        CMainFrame frame;
        frame.move(0, 0);
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        // Snapping is off in both windows so that a click keeps the plan point its pixel stands
        // for, such as the corner (1.5, 1.5) of the selection window.
        source->SetNodeLocked(false);
        source->SetAdvancedSnap(false);
        source->ZoomExtents(false, false);
        ProcessEventsFor(100);

        // A window round the two lines, then COPY with the base point at their shared end.
        ClickAt(*view, *source, 1.5, 1.5);
        ClickAt(*view, *source, 4.5, 4.5);
        ASSERT_EQ(source->CountSelected(), 2);
        frame.OnCommand(CCopyCommand::ID_COPY);
        ProcessEventsFor(30);
        ClickAt(*view, *source, 4.0, 2.0);
        EXPECT_EQ(source->GetCommand(), source->GetIdleCommand());
        ASSERT_EQ(ObjectClipboard().Entries().size(), 2u);
        EXPECT_TRUE(frame.ClipboardHasObjects());

        CDrawWndView* upper = OpenStoryOnScreen(frame, *above, 300);
        ASSERT_NE(upper, nullptr);
        target->SetNodeLocked(false);
        target->SetAdvancedSnap(false);
        // Gives the new story the source's scale and origin before ClickAt turns (4, 2) and (7, 5)
        // into pixels.
        target->SetTransform(source->GetScaleX(), source->GetScaleY(), source->GetOriginX(), source->GetOriginY());
        ProcessEventsFor(50);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*target);
        frame.OnCommand(CPasteCommand::ID_PASTE);
        ProcessEventsFor(30);
        ASSERT_NE(dynamic_cast<CPasteCommand*>(target->GetCommand()), nullptr);
        ClickAt(*upper, *target, 4.0, 2.0);
        // From base (4, 2) to (7, 5) the lines move by (3, 3).
        ClickAt(*upper, *target, 7.0, 5.0);
        ProcessEventsFor(100);
        EXPECT_EQ(target->GetCommand(), target->GetIdleCommand());
        EXPECT_EQ(Lines(*target), 2);
        EXPECT_EQ(CheckPlanConsistency(*target, false), "");
        if (const char* keep = std::getenv("TESSARO_SCREENSHOT"))
            upper->grab().save(QString::fromLocal8Bit(keep));

        frame.OnCommand(CDialogCommand::ID_UNDO);
        ProcessEventsFor(50);
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*target)), "");
        // The undo has to act on the target alone, so the source still holds its two lines.
        EXPECT_EQ(Lines(*source), 2);
        // Both story windows are closed while the main frame still lives, and the events are
        // handled before the block destroys it.
        ProjectHost().CloseFrame(*target);
        ProjectHost().CloseFrame(*source);
        ProcessEventsFor(50);
    }
    // The project is a local of this test, so the global pointer to it is dropped before it goes.
    SetCurrentProject(nullptr);
    ObjectClipboard().Clear();
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::PasteTakesCoordinates, takes);
}
