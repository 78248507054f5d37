// A roof and a roof plane drawn with the mouse in a story window of the main frame: ROOF
// clicked round a rectangle and closed a pixel off its first corner, RFPLN's reference line
// and triangle; each is painted and then undone, which leaves the picture as it was.
// With TESSARO_SCREENSHOTS set to a folder the window is saved there.

#include "app/MainFrame.h"
#include "architecture/RfplnCommand.h"
#include "architecture/Roof.h"
#include "architecture/RoofCommand.h"
#include "architecture/RoofPlane.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/ToolbarComboSeam.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "support/SettingsRecordGuard.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

namespace {

int CountOfType(const CDrawWnd& plan, int32_t type)
{
    int n = 0;
    for (CDrawObject* o : plan.GetObjects())
        n += o->GetType() == type ? 1 : 0;
    return n;
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

}  // namespace

TEST(RoofOnScreen, RoofAndRoofPlaneDrawnWithTheMouseAndUndone)
{
    CSettingsRecordGuard keep{ROOF_DEFAULTS, ROOF_PLANE_DEFAULTS};
    CProject project("cati");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        // The slope combo answers 60 %.
        TOOLBAR_COMBO_SEAM combos = SetToolbarComboSeam({});
        TOOLBAR_COMBO_SEAM slope = combos;
        slope.text = [](int32_t) { return std::string("60"); };
        SetToolbarComboSeam(slope);
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        const int w = view->width(), h = view->height();
        const QImage empty = view->grab().toImage();

        const struct {
            int32_t command, type;
            std::vector<QPoint> clicks;
            const char* shot;
        } steps[] = {
            // Counter-clockwise on the plan (the screen's y runs down), closed a pixel off.
            {CRoofCommand::ID_ROOF, OBJ_ROOF,
             {{w / 5, h * 4 / 5}, {w * 4 / 5, h * 4 / 5}, {w * 4 / 5, h / 5}, {w / 5, h / 5},
              {w / 5 + 1, h * 4 / 5 - 1}},
             "roof-made.png"},
            // Reference line along the bottom, then a triangle closed on its first vertex.
            {CRfplnCommand::ID_RFPLN, OBJ_ROOF_PLANE,
             {{w / 5, h * 4 / 5}, {w * 4 / 5, h * 4 / 5}, {w / 5, h * 4 / 5}, {w * 4 / 5, h * 4 / 5},
              {w / 2, h / 5}, {w / 5 + 1, h * 4 / 5}},
             "roof-plane-made.png"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.command);
            std::unique_ptr<CCommand> command(CreateCommand(step.command, plan));
            ASSERT_NE(command, nullptr);
            plan->StartCommand(std::move(command));
            for (const QPoint& p : step.clicks)
                LeftClickAt(view, p);
            ProcessEventsFor(300);
            ASSERT_EQ(CountOfType(*plan, step.type), 1);
            SaveScreenshot(view, step.shot);
            EXPECT_GT(DifferentPixels(empty, view->grab().toImage()), 200);

            plan->Undo();
            plan->Invalidate();
            ProcessEventsFor(300);
            EXPECT_EQ(CountOfType(*plan, step.type), 0);
            EXPECT_EQ(DifferentPixels(empty, view->grab().toImage()), 0);
        }
        SetToolbarComboSeam(combos);
    }
    SetCurrentProject(nullptr);
}
