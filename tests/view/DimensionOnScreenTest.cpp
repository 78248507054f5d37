// Dimensions made with the mouse in a story window of the main frame. A free one: DIMENSION
// FREE started by its id, three points, the right button, two clicks for the line; painted,
// then undone. An outside one over two walls: started from the menu, the walls picked, the
// right button, two clicks for the line; its chains measured from the wall faces; a second one
// over the same walls at once; both undone with the toolbar's undo button. With
// TESSARO_SCREENSHOTS set to a folder the window is saved there.

#include "app/MainFrame.h"
#include "app/toolbars/ZelToolBar.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "architecture/Wall.h"
#include "drafting/Dimension.h"
#include "drafting/DimensionCommand.h"
#include "geometry/ColorPalette.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/Profile.h"
#include "view/DialogCommand.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/WindowDevice.h"

#include "ViewTestSupport.h"
#include "support/FrameTestSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

namespace {

std::vector<CDimension*> Dimensions(const CDrawWnd& plan, int32_t type = OBJ_FREE_DIMENSION)
{
    std::vector<CDimension*> out;
    for (CDrawObject* o : plan.GetObjects())
        if (o->GetType() == type)
            out.push_back(static_cast<CDimension*>(o));
    return out;
}

// The shown button of the command on one of the frame's toolbars (null when none shows it).
QToolButton* ToolbarButtonOf(unsigned command)
{
    for (CZelToolBar* bar : CZelToolBar::AllBars()) {
        const int index = bar->CommandToIndex(command);
        if (index < 0 || !bar->isVisible())
            continue;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(bar->ActionOf(bar->GetButton(index))));
        if (button && button->isVisible())
            return button;
    }
    return nullptr;
}

// A press of the toolbar button with the mouse; false when no toolbar shows the command.
bool ClickToolbarButton(unsigned command)
{
    QToolButton* button = ToolbarButtonOf(command);
    if (!button || !button->isEnabled())
        return false;
    LeftClickAt(button, button->rect().center());
    ProcessEventsFor(100);
    return true;
}

} // namespace

TEST(DimensionOnScreen, FreeDimensionMadeWithTheMouseThenUndone)
{
    const CRawRecord record = TheSettings().Record(DIMENSION_DEFAULTS);
    const std::vector<uint8_t> saved(record.Data(), record.Data() + record.Size());
    TheSettings().InitRecord(DIMENSION_DEFAULTS);
    CRawRecord defaults = TheSettings().Record(DIMENSION_DEFAULTS);
    defaults.SetInt(DimensionField::LineColour, 1);
    defaults.SetInt(DimensionField::TextColour, 1);
    defaults.SetDouble(DimensionField::TextHeight, 0.5);
    CProject project("olcu");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);

        std::unique_ptr<CCommand> command(CreateCommand(CDimensionCommand::ID_DIMENSION_FREE, plan));
        ASSERT_NE(command, nullptr);
        plan->StartCommand(std::move(command));
        const int w = view->width(), h = view->height();
        const int y = h * 2 / 3;
        for (const int x : {w / 5, w / 2, w * 4 / 5})
            LeftClickAt(view, QPoint(x, y));
        RightClickAt(view, QPoint(w / 2, y));
        // The line above the points, given from right to left.
        LeftClickAt(view, QPoint(w * 3 / 4, h / 3));
        SendLeftMouse(view, QEvent::MouseMove, QPoint(w / 2, h / 3));
        ProcessEventsFor(100);
        SaveScreenshot(view, "dimension-line.png");
        LeftClickAt(view, QPoint(w / 3, h / 3));
        ProcessEventsFor(300);
        ASSERT_EQ(Dimensions(*plan).size(), 1u);
        const CDimension& made = *Dimensions(*plan)[0];
        EXPECT_EQ(made.DetailPoints().size(), 3u);
        EXPECT_NEAR(made.GetPlanAngle(), 0.0, 1e-9);
        EXPECT_TRUE(plan->GetCommand()->IsIdle());
        SaveScreenshot(view, "dimension-made.png");

        // The line and the texts are painted in colour 1 along y = h / 3.
        const QColor ink = ColorRefToQColor(ProjectHost().GetColorRef(1));
        const QRect band(w / 5, h / 3 - plan->WorldLengthToPixels(1.0), w * 3 / 5,
                         plan->WorldLengthToPixels(1.0) + 3);
        EXPECT_GT(CountColour(view->grab().toImage(), band, ink), w / 3);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_TRUE(Dimensions(*plan).empty());
        SaveScreenshot(view, "dimension-undone.png");
        EXPECT_EQ(CountColour(view->grab().toImage(), band, ink), 0);
    }
    SetCurrentProject(nullptr);
    std::copy(saved.begin(), saved.end(), defaults.Data());
}

TEST(DimensionOnScreen, OutsideDimensionOverTwoWallsMadeWithTheMouseThenUndone)
{
    CSettingsRecordGuard savedDimension{DIMENSION_DEFAULTS};
    TheSettings().InitRecord(DIMENSION_DEFAULTS);
    CRawRecord defaults = TheSettings().Record(DIMENSION_DEFAULTS);
    defaults.SetInt(DimensionField::LineColour, 1);
    defaults.SetInt(DimensionField::TextColour, 1);
    defaults.SetByte(DimensionField::DetailOn, 1);
    defaults.SetByte(DimensionField::AxisOn, 0);
    defaults.SetByte(DimensionField::WallTotalOn, 0);
    defaults.SetByte(DimensionField::TotalOn, 1);
    defaults.SetByte(DimensionField::OffsetPlacement, 0);
    CProject project("cephe");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    // Two walls of 4 m in a line on a shared joint, 0.2 thick, their axis on y = 0.
    for (const double x : {0.0, 4.0}) {
        auto* wall = new CWall(plan, OBJ_WALL);
        wall->AssignNewId();
        wall->SetVertexXY(0, x, 0);
        wall->SetVertexXY(1, x + 4, 0);
        wall->SetThickness(0.2);
        wall->SetDelta(0.1);
        ASSERT_EQ(wall->AddToDrawing(plan, false), wall);
    }
    plan->Regenerate();
    // The frame with its bars, their layout kept in a profile of the test's own.
    CTempDir dir;
    SetProfileFilePath(dir.File("profile.ini"));
    {
        CMainFrame frame;
        frame.OnCreate();
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->ZoomToRect(-1, -4, 9, 2);
        plan->Invalidate();
        ProcessEventsFor(300);
        auto at = [&](double x, double y) { return ClientPixel(*plan, x, y); };
        const int32_t undoBefore = plan->GetUndoCurrent();

        // The bars follow the enabling rules on a timer.
        ProcessEventsFor(400);
        QAction* outside = FrameMenuAction(frame, CDimensionCommand::ID_DIMENSION_OUTSIDE);
        ASSERT_NE(outside, nullptr);
        ASSERT_TRUE(outside->isEnabled());
        outside->trigger();
        ProcessEventsFor(100);
        ASSERT_EQ(plan->GetCommand()->GetCommandId(), int32_t(CDimensionCommand::ID_DIMENSION_OUTSIDE));
        LeftClickAt(view, at(2, 0));
        LeftClickAt(view, at(6, 0));
        RightClickAt(view, at(6, 0));
        ProcessEventsFor(100);
        // The line below the walls, given from right to left.
        LeftClickAt(view, at(8, -2));
        SendLeftMouse(view, QEvent::MouseMove, at(4, -2));
        ProcessEventsFor(100);
        SaveScreenshot(view, "outside-dimension-line.png");
        LeftClickAt(view, at(0, -2));
        ProcessEventsFor(300);

        const auto made = Dimensions(*plan, OBJ_OUTSIDE_DIMENSION);
        ASSERT_EQ(made.size(), 1u);
        const CDimension& d = *made[0];
        EXPECT_EQ(d.GetParentCount(), 2);
        // The outer face ends of the two walls, no point at their shared joint.
        ASSERT_EQ(d.DetailPoints().size(), 2u);
        EXPECT_NEAR(d.DetailPoints()[0].x, 0.0, 1e-9);
        EXPECT_NEAR(d.DetailPoints()[0].y, -0.1, 1e-9);
        EXPECT_NEAR(d.DetailPoints()[1].x, 8.0, 1e-9);
        EXPECT_NEAR(d.DetailPoints()[1].y, -0.1, 1e-9);
        EXPECT_NEAR(d.TotalPoints()[0].x, 0.0, 1e-9);
        EXPECT_NEAR(d.TotalPoints()[1].x, 8.0, 1e-9);
        // The line where it was clicked (to a pixel), level as given.
        const double pixel = 1.0 / plan->WorldLengthToPixels(1.0);
        EXPECT_NEAR(d.Y(0), -2.0, 2 * pixel);
        EXPECT_NEAR(d.Y(1), d.Y(0), 1e-9);
        EXPECT_EQ(plan->GetUndoCurrent(), undoBefore + 1);
        EXPECT_TRUE(plan->GetCommand()->IsIdle());
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "outside-dimension-made.png");

        // The chain line is painted in colour 1 along y = -2 between the walls' ends.
        const QColor ink = ColorRefToQColor(ProjectHost().GetColorRef(1));
        const QPoint left = at(0, -2), right = at(8, -2);
        const int band = plan->WorldLengthToPixels(0.3);
        const QRect strip(left.x(), left.y() - band, right.x() - left.x(), 2 * band);
        EXPECT_GT(CountColour(view->grab().toImage(), strip, ink), (right.x() - left.x()) / 2);

        // A second one over the same walls right after: the walls were let go, so picking
        // them again selects them and the second line makes a second dimension.
        outside->trigger();
        ProcessEventsFor(100);
        LeftClickAt(view, at(2, 0));
        LeftClickAt(view, at(6, 0));
        RightClickAt(view, at(6, 0));
        ProcessEventsFor(100);
        LeftClickAt(view, at(8, -3));
        LeftClickAt(view, at(0, -3));
        ProcessEventsFor(300);
        ASSERT_EQ(Dimensions(*plan, OBJ_OUTSIDE_DIMENSION).size(), 2u);
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_WALL), 2);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "outside-dimension-twice.png");
        ProcessEventsFor(400);
        ASSERT_TRUE(ClickToolbarButton(CDialogCommand::ID_UNDO))
            << "no undo button on the frame's toolbars";
        ProcessEventsFor(300);
        ASSERT_EQ(Dimensions(*plan, OBJ_OUTSIDE_DIMENSION).size(), 1u);

        // Undone from the toolbar: the dimension goes, the walls stay.
        ProcessEventsFor(400);
        ASSERT_TRUE(ClickToolbarButton(CDialogCommand::ID_UNDO))
            << "no undo button on the frame's toolbars";
        ProcessEventsFor(300);
        EXPECT_TRUE(Dimensions(*plan, OBJ_OUTSIDE_DIMENSION).empty());
        EXPECT_EQ(CountObjectsOfType(*plan, OBJ_WALL), 2);
        EXPECT_EQ(plan->GetUndoCurrent(), undoBefore);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "outside-dimension-undone.png");
        EXPECT_EQ(CountColour(view->grab().toImage(), strip, ink), 0);
    }
    SetProfileFilePath({});
    SetCurrentProject(nullptr);
}
