// A column placed with the mouse in a story window of the main frame: the centred rectangular
// column command started by its id, two clicks on one place, Enter from the keyboard, the
// column painted, then undone. With TESSARO_SCREENSHOTS set to a folder the window is saved
// there after each step.

#include "app/MainFrame.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "structure/Column.h"
#include "structure/ColumnCommand.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <memory>

TEST(ColumnOnScreen, ColumnPlacedWithTheMouseNamedAndUndone)
{
    const CSettingsRecordGuard kept{COLUMN_DEFAULTS, DRAFTING_DEFAULTS};
    CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    // Not the fast drawing mode: the name is typed between the second click and Enter.
    drafting.SetByte(DraftingField::FastDrawing, 0);
    CRawRecord defaults = TheSettings().Record(COLUMN_DEFAULTS);
    defaults.SetDouble(ColumnField::XLength, 3.0);
    defaults.SetDouble(ColumnField::YLength, 2.0);
    CProject project("kolon");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(plan->IsPainted());
        const QImage empty = view->grab().toImage();

        std::unique_ptr<CCommand> command(CreateCommand(CColumnCommand::ID_COLUMN_CENTER, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "COLUMN RECT CENTER");
        auto* placing = static_cast<CColumnCommand*>(command.get());
        plan->StartCommand(std::move(command));
        const QPoint at(view->width() / 2, view->height() / 2);
        LeftClickAt(view, at);
        ASSERT_NE(placing->GetColumn(), nullptr);
        LeftClickAt(view, at);
        ASSERT_EQ(plan->GetCommand(), placing);
        EXPECT_EQ(placing->GetPointCount(), 2);
        PressKey(view, Qt::Key_A, "A");
        PressKey(view, Qt::Key_Return, "\r");
        ProcessEventsFor(300);
        ASSERT_EQ(CountObjectsOfType(*plan, OBJ_COLUMN), 1);
        CColumn* column = nullptr;
        for (CDrawObject* o : plan->GetObjects())
            column = static_cast<CColumn*>(o);
        EXPECT_EQ(column->GetName(), "S1A");
        EXPECT_DOUBLE_EQ(column->GetXLength(), 3.0);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "column-placed.png");
        const QImage placed = view->grab().toImage();
        EXPECT_GT(ChangedAround(empty, placed, at, 40), 50);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_COLUMN), 0);
        SaveScreenshot(view, "column-undone.png");
        EXPECT_EQ(ChangedAround(empty, view->grab().toImage(), at, 40), 0);
    }
    SetCurrentProject(nullptr);
}
