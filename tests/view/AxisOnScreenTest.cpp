// An axis placed with the mouse in a story window of the main frame: the axis command started
// by its id, two clicks, Enter from the keyboard, the axis painted across the axis border,
// then undone. With TESSARO_SCREENSHOTS set to a folder the window is saved after each step.

#include "app/MainFrame.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "structure/Axis.h"
#include "structure/AxisCommand.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace {

int ChangedPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

} // namespace

TEST(AxisOnScreen, AxisPlacedWithTheMouseAndUndone)
{
    CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    const uint8_t fast = drafting.GetByte(DraftingField::FastDrawing);
    drafting.SetByte(DraftingField::FastDrawing, 0);
    CProject project("aks");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->Invalidate();
        ProcessEventsFor(300);
        const QImage empty = view->grab().toImage();

        std::unique_ptr<CCommand> command(CreateCommand(CAxisCommand::ID_AXIS, plan));
        ASSERT_NE(command, nullptr);
        auto* placing = static_cast<CAxisCommand*>(command.get());
        plan->StartCommand(std::move(command));
        const QPoint a(view->width() / 3, view->height() / 2), b(2 * view->width() / 3, view->height() / 2);
        LeftClickAt(view, a);
        ASSERT_NE(placing->GetAxis(), nullptr);
        LeftClickAt(view, b);
        EXPECT_EQ(placing->GetPointCount(), 2);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(view, &press);
        ProcessEventsFor(300);
        ASSERT_EQ(plan->GetObjectsOfType(OBJ_AXIS).size(), 1u);
        const CDrawObject* axis = plan->GetObjectsOfType(OBJ_AXIS)[0];
        EXPECT_EQ(axis->GetName(), "A");
        // Stretched to the axis border of the default contour.
        EXPECT_NEAR(axis->X(0), -4.0, 1e-9);
        EXPECT_NEAR(axis->X(1), 26.0, 1e-9);
        plan->Invalidate();
        ProcessEventsFor(300);
        SaveScreenshot(view, "axis-placed.png");
        EXPECT_GT(ChangedPixels(empty, view->grab().toImage()), 100);

        plan->Undo();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_TRUE(plan->GetObjectsOfType(OBJ_AXIS).empty());
        SaveScreenshot(view, "axis-undone.png");
    }
    SetCurrentProject(nullptr);
    drafting.SetByte(DraftingField::FastDrawing, fast);
}
