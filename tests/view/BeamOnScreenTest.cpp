// Beams placed with the mouse in a story window of the main frame: the chaining beam command
// started by its id, a beam from one column to the next, a second one chained on to a third
// column, Enter committing each, Esc ending the chain; both undone. With TESSARO_SCREENSHOTS
// set to a folder the window is saved there after each step.

#include "app/MainFrame.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "structure/Beam.h"
#include "structure/BeamCommand.h"
#include "structure/Column.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace {

std::vector<CBeam*> Beams(const CDrawWnd& plan)
{
    std::vector<CBeam*> out;
    for (CDrawObject* o : plan.GetObjects())
        if (o->GetType() == OBJ_BEAM)
            out.push_back(static_cast<CBeam*>(o));
    return out;
}

} // namespace

TEST(BeamOnScreen, BeamsChainedBetweenColumnsWithTheMouseAndUndone)
{
    const CSettingsRecordGuard kept{BEAM_DEFAULTS, DRAFTING_DEFAULTS};
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::FastDrawing, 0);
    CRawRecord beam = TheSettings().Record(BEAM_DEFAULTS);
    beam.SetDouble(BeamField::Width, 0.3);
    beam.SetDouble(BeamField::Offset, 0.15);
    beam.SetDouble(BeamField::Elevation, 0.0);
    CProject project("kiris");
    SetCurrentProject(&project);
    // Beams show in the formwork plan.
    project.SetWorkingMode(1);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(plan->IsPainted());
        // Three columns in a row across the middle of the view.
        const QPoint pixels[3] = {QPoint(view->width() / 5, view->height() / 2),
                                  QPoint(view->width() / 2, view->height() / 2),
                                  QPoint(view->width() * 4 / 5, view->height() / 2 + 80)};
        CColumn* columns[3] = {};
        for (int i = 0; i < 3; ++i)
            columns[i] = AddColumnAtPixel(plan, pixels[i], 0.5);
        plan->Invalidate();
        ProcessEventsFor(300);
        const QImage bare = view->grab().toImage();

        std::unique_ptr<CCommand> command(CreateCommand(CBeamCommand::ID_BEAM_MULTI, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "BEAM MULTI");
        auto* placing = static_cast<CBeamCommand*>(command.get());
        plan->StartCommand(std::move(command));
        LeftClickAt(view, pixels[0]);
        ASSERT_NE(placing->GetMember(), nullptr);
        LeftClickAt(view, pixels[1]);
        ASSERT_EQ(placing->GetPointCount(), 2);
        PressKey(view, Qt::Key_Return, "\r");
        ASSERT_EQ(Beams(*plan).size(), 1u);
        LeftClickAt(view, pixels[2]);
        PressKey(view, Qt::Key_Return, "\r");
        PressKey(view, Qt::Key_Escape, "\x1b");
        EXPECT_TRUE(plan->GetCommand()->IsIdle());
        const std::vector<CBeam*> beams = Beams(*plan);
        ASSERT_EQ(beams.size(), 2u);
        EXPECT_EQ(beams[0]->GetName(), "K1");
        EXPECT_EQ(beams[1]->GetName(), "K2");
        // Each beam runs between the joints of its columns.
        EXPECT_EQ(beams[0]->GetNodeId(0), columns[0]->GetNodeId(0));
        EXPECT_EQ(beams[0]->GetNodeId(1), columns[1]->GetNodeId(0));
        EXPECT_EQ(beams[1]->GetNodeId(0), columns[1]->GetNodeId(0));
        EXPECT_EQ(beams[1]->GetNodeId(1), columns[2]->GetNodeId(0));
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "beams-placed.png");
        const QImage placed = view->grab().toImage();
        EXPECT_GT(ChangedAlong(bare, placed, pixels[0], pixels[1]), 100);
        EXPECT_GT(ChangedAlong(bare, placed, pixels[1], pixels[2]), 100);

        plan->Undo();
        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_TRUE(Beams(*plan).empty());
        SaveScreenshot(view, "beams-undone.png");
        const QImage undone = view->grab().toImage();
        EXPECT_EQ(ChangedAlong(bare, undone, pixels[0], pixels[1]), 0);
        EXPECT_EQ(ChangedAlong(bare, undone, pixels[1], pixels[2]), 0);
    }
    SetCurrentProject(nullptr);
}
