// Strip foundations placed with the mouse in a story window of the main frame: the chaining
// command started by its id, a foundation from one column to the next, a second one chained on
// to a third column, Enter committing each, Esc ending the chain; both undone. With
// TESSARO_SCREENSHOTS set to a folder the window is saved there after each step.

#include "app/MainFrame.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "structure/Column.h"
#include "structure/FoundationCommand.h"
#include "structure/StripFoundation.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

// Drives one command from creation to undo and checks the result both in the plan's object list
// and in grabbed images. The test adds three columns and grabs a reference picture, then feeds
// clicks and keys to the view and compares later grabs with that reference. The helper lists the
// strips afresh from the plan at each check, in object order, which the test relies on when it
// indexes them. The returned pointers are borrowed from the plan, so a list must not be used once
// an undo has taken its strips out.
std::vector<CStripFoundation*> Strips(const CDrawWnd& plan)
{
    std::vector<CStripFoundation*> out;
    for (CDrawObject* o : plan.GetObjects())
        if (o->GetType() == OBJ_STRIP_FOUNDATION)
            out.push_back(static_cast<CStripFoundation*>(o));
    return out;
}

} // namespace

TEST(FoundationOnScreen, FoundationsChainedBetweenColumnsWithTheMouseAndUndone)
{
    // Constructed ahead of the first write to either record, since the lines below change settings
    // reached through the global TheSettings().
    const CSettingsRecordGuard kept{STRIP_FOUNDATION_DEFAULTS, DRAFTING_DEFAULTS};
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
    CRawRecord strip = TheSettings().Record(STRIP_FOUNDATION_DEFAULTS);
    strip.SetDouble(StripFoundationField::Width, 0.6);
    strip.SetDouble(StripFoundationField::Delta, 0.3);
    CProject project("temel");
    SetCurrentProject(&project);
    // Foundations show in the architectural plan.
    project.SetWorkingMode(0);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        // The inner block destroys the frame while the project it shows still exists and is still
        // current.
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(plan->IsPainted());
        // The third point lies 80 pixels lower, so the second strip runs at a slant. A 1000 by 600
        // view gives (200, 300), (500, 300) and (800, 380).
        const QPoint pixels[3] = {QPoint(view->width() / 5, view->height() / 2),
                                  QPoint(view->width() / 2, view->height() / 2),
                                  QPoint(view->width() * 4 / 5, view->height() / 2 + 80)};
        CColumn* columns[3] = {};
        for (int i = 0; i < 3; ++i)
            columns[i] = AddColumnAtPixel(plan, pixels[i], 0.5);
        // The columns must be painted before the reference grab, otherwise they would count as
        // changes in the comparisons below.
        plan->Invalidate();
        ProcessEventsFor(300);
        const QImage bare = view->grab().toImage();

        std::unique_ptr<CCommand> command(CreateCommand(CFoundationCommand::ID_FOUNDATION_MULTI, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "FOUNDATION MULTI");
        // Taken before the move empties the unique_ptr; the command is watched through this raw
        // pointer while the plan runs it.
        auto* placing = static_cast<CFoundationCommand*>(command.get());
        plan->StartCommand(std::move(command));
        LeftClickAt(view, pixels[0]);
        ASSERT_NE(placing->GetFoundation(), nullptr);
        LeftClickAt(view, pixels[1]);
        ASSERT_EQ(placing->GetPointCount(), 2);
        PressKey(view, Qt::Key_Return, "\r");
        ASSERT_EQ(Strips(*plan).size(), 1u);
        // A single click is enough here, because the chain already starts from the second column.
        LeftClickAt(view, pixels[2]);
        PressKey(view, Qt::Key_Return, "\r");
        PressKey(view, Qt::Key_Escape, "\x1b");
        EXPECT_TRUE(plan->GetCommand()->IsIdle());
        const std::vector<CStripFoundation*> strips = Strips(*plan);
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_EQ(strips[0]->GetName(), "TK1");
        EXPECT_EQ(strips[1]->GetName(), "TK2");
        // Comparing node ids proves the strips are joined to the columns' own nodes, not merely
        // drawn at the same place; both strips share the middle column's node.
        EXPECT_EQ(strips[0]->GetNodeId(0), columns[0]->GetNodeId(0));
        EXPECT_EQ(strips[0]->GetNodeId(1), columns[1]->GetNodeId(0));
        EXPECT_EQ(strips[1]->GetNodeId(0), columns[1]->GetNodeId(0));
        EXPECT_EQ(strips[1]->GetNodeId(1), columns[2]->GetNodeId(0));
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "foundations-placed.png");
        const QImage placed = view->grab().toImage();
        EXPECT_GT(ChangedAlong(bare, placed, pixels[0], pixels[1]), 100);
        EXPECT_GT(ChangedAlong(bare, placed, pixels[1], pixels[2]), 100);

        // One undo for each strip, as each was committed by its own Enter.
        plan->Undo();
        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_TRUE(Strips(*plan).empty());
        SaveScreenshot(view, "foundations-undone.png");
        const QImage undone = view->grab().toImage();
        // Zero tolerance: the columns must still be there and no trace of a strip may remain.
        EXPECT_EQ(ChangedAlong(bare, undone, pixels[0], pixels[1]), 0);
        EXPECT_EQ(ChangedAlong(bare, undone, pixels[1], pixels[2]), 0);
    }
    // Cleared before the local project goes out of scope, so the global pointer does not dangle.
    SetCurrentProject(nullptr);
}
