// A free dimension made with the mouse in a story window of the main frame: DIMENSION FREE
// started by its id, three points, the right button, two clicks for the line; the dimension
// painted, then undone. With TESSARO_SCREENSHOTS set to a folder the window is saved there.

#include "app/MainFrame.h"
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
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/WindowDevice.h"

#include "ViewTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace {

std::vector<CDimension*> Dimensions(const CDrawWnd& plan)
{
    std::vector<CDimension*> out;
    for (CDrawObject* o : plan.GetObjects())
        if (o->GetType() == OBJ_FREE_DIMENSION)
            out.push_back(static_cast<CDimension*>(o));
    return out;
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
