// A footing placed with the mouse under a column in a story window of the main frame: the
// column placed first with its own command, then the centred footing command picks it with a
// click, a second click places the footing and Enter keeps its name; undo takes it away and
// leaves the column. With TESSARO_SCREENSHOTS set to a folder the window is saved there after
// each step.

#include "app/MainFrame.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "structure/Column.h"
#include "structure/ColumnCommand.h"
#include "structure/SbsmnCommand.h"
#include "structure/SingleFooting.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

TEST(FootingOnScreen, FootingPlacedUnderAColumnWithTheMouseAndUndone)
{
    CSettingsRecordGuard kept{COLUMN_DEFAULTS, FOOTING_DEFAULTS, DRAFTING_DEFAULTS};
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
    CRawRecord columns = TheSettings().Record(COLUMN_DEFAULTS);
    columns.SetDouble(ColumnField::XLength, 0.6);
    columns.SetDouble(ColumnField::YLength, 0.6);
    CRawRecord footings = TheSettings().Record(FOOTING_DEFAULTS);
    footings.SetDouble(FootingField::Width, 3.0);
    footings.SetDouble(FootingField::Height, 3.0);
    CProject project("temel");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        const QPoint at(view->width() / 2, view->height() / 2);

        plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(CColumnCommand::ID_COLUMN_CENTER, plan)));
        LeftClickAt(view, at);
        LeftClickAt(view, at);
        PressKey(view, Qt::Key_Return, "\r");
        ProcessEventsFor(300);
        ASSERT_EQ(CountObjectsOfType(*plan, OBJ_COLUMN), 1);
        plan->Invalidate();
        ProcessEventsFor(300);
        const QImage withColumn = view->grab().toImage();

        std::unique_ptr<CCommand> command(CreateCommand(CSbsmnCommand::ID_FOOTING_CENTER, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "SBSMN CENTER");
        auto* placing = static_cast<CSbsmnCommand*>(command.get());
        plan->StartCommand(std::move(command));
        // Empty ground away from the column starts nothing.
        LeftClickAt(view, at + QPoint(200, 150));
        EXPECT_EQ(placing->GetPointCount(), CSbsmnCommand::STATE_PICK_COLUMN);
        LeftClickAt(view, at);
        ASSERT_NE(placing->GetFooting(), nullptr);
        EXPECT_EQ(placing->GetPointCount(), CSbsmnCommand::STATE_PLACING);
        LeftClickAt(view, at);
        EXPECT_EQ(placing->GetPointCount(), CSbsmnCommand::STATE_NAMING);
        PressKey(view, Qt::Key_Return, "\r");
        ProcessEventsFor(300);
        ASSERT_EQ(CountObjectsOfType(*plan, OBJ_SINGLE_FOOTING), 1);
        CSingleFooting* footing = nullptr;
        for (CDrawObject* o : plan->GetObjects())
            if (o->GetType() == OBJ_SINGLE_FOOTING)
                footing = static_cast<CSingleFooting*>(o);
        EXPECT_EQ(footing->GetName(), "T1");
        EXPECT_DOUBLE_EQ(footing->GetWidth(), 3.0);
        ASSERT_NE(footing->GetColumn(), nullptr);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "footing-placed.png");
        EXPECT_GT(ChangedAround(withColumn, view->grab().toImage(), at, 60), 50);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_SINGLE_FOOTING), 0);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_COLUMN), 1);
        SaveScreenshot(view, "footing-undone.png");
        EXPECT_EQ(ChangedAround(withColumn, view->grab().toImage(), at, 60), 0);
    }
    SetCurrentProject(nullptr);
}
