// A hatch made with the mouse in a story window of the main frame: the line hatch command
// started by its id, four clicks that close a triangle, the hatch painted, then undone.
// With TESSARO_SCREENSHOTS set to a folder the window is saved there before and after.

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "drafting/Hatch.h"
#include "drafting/HatchCommand.h"
#include "geometry/ColorPalette.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/WindowDevice.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <cstdlib>
#include <memory>

namespace {

int HatchCount(const CDrawWnd& plan)
{
    int n = 0;
    for (CDrawObject* o : plan.GetObjects())
        n += o->GetType() == OBJ_HATCH ? 1 : 0;
    return n;
}

} // namespace

TEST(HatchOnScreen, PolygonHatchMadeWithTheMouseAndUndone)
{
    const CSettingsRecordGuard kept{HATCH_DEFAULTS};
    CRawRecord defaults = TheSettings().Record(HATCH_DEFAULTS);
    defaults.SetDouble(HatchField::Angle, 45.0);
    defaults.SetInt(HatchField::Colour, 1);
    CProject project("tarama");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(plan->IsPainted());

        std::unique_ptr<CCommand> command(CreateCommand(CHatchCommand::ID_HATCH, plan));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), "HATCH");
        plan->StartCommand(std::move(command));
        const int w = view->width(), h = view->height();
        const QPoint corners[] = {{w / 5, h * 4 / 5}, {w * 4 / 5, h * 4 / 5}, {w / 2, h / 5}};
        for (const QPoint& p : corners)
            LeftClickAt(view, p);
        // Close on the first corner, a pixel off.
        LeftClickAt(view, corners[0] + QPoint(1, -1));
        ProcessEventsFor(300);
        ASSERT_EQ(HatchCount(*plan), 1);
        SaveScreenshot(view, "hatch-made.png");
        // Inside the triangle the hatch lines are painted; count the pixels in the hatch
        // colour in the middle of it.
        const QImage image = view->grab().toImage();
        const QColor lines = ColorRefToQColor(ProjectHost().GetColorRef(1));
        int painted = 0;
        for (int y = h / 2; y < h / 2 + 40; ++y)
            for (int x = w / 2 - 20; x < w / 2 + 20; ++x)
                painted += image.pixelColor(x, y) == lines ? 1 : 0;
        EXPECT_GT(painted, 20);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(HatchCount(*plan), 0);
        SaveScreenshot(view, "hatch-undone.png");
        const QImage after = view->grab().toImage();
        int left = 0;
        for (int y = h / 2; y < h / 2 + 40; ++y)
            for (int x = w / 2 - 20; x < w / 2 + 20; ++x)
                left += after.pixelColor(x, y) == lines ? 1 : 0;
        EXPECT_EQ(left, 0);
    }
    SetCurrentProject(nullptr);
}
