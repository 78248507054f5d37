// Walls drawn with the mouse in a story window of the main frame: a chain of two walls and a
// rectangle, each painted and then undone. With TESSARO_SCREENSHOTS set to a folder the window
// is saved there after each step.

#include "app/MainFrame.h"
#include "architecture/Wall.h"
#include "architecture/WallCommand.h"
#include "model/CommandFactory.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"

#include "ViewTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

namespace {

int WallCount(const CDrawWnd& plan)
{
    int n = 0;
    for (CDrawObject* o : plan.GetObjects())
        n += o->GetType() == OBJ_WALL ? 1 : 0;
    return n;
}

// Compares only the area both images share, so a result of 0 says nothing about a difference in
// size.
int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Both events are delivered synchronously by sendEvent; processEvents then runs whatever they
// posted before the caller goes on.
void PressEsc(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

}  // namespace

TEST(WallCommandOnScreen, ChainAndRectangleDrawnWithTheMouseAndUndone)
{
    // Constructed before the record is edited and, as the first local, destroyed after the project
    // and the frame.
    const CSettingsRecordGuard kept{WALL_DEFAULTS};
    CRawRecord defaults = TheSettings().Record(WALL_DEFAULTS);
    defaults.SetDouble(WallField::Thickness, 0.4);
    defaults.SetDouble(WallField::Delta, 0.2);
    defaults.SetInt(WallField::HatchPattern, 25035);
    CProject project("duvar");
    SetCurrentProject(&project);
    CDrawWnd* plan = project.GetStory(0)->GetWindow();
    {
        // The inner block destroys the frame and its view while the project, whose plan window
        // they show, still exists.
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *project.GetStory(0), 500);
        ASSERT_NE(view, nullptr);
        plan->ZoomToRect(-2, -2, 18, 14);
        plan->Invalidate();
        ProcessEventsFor(300);
        // The reference picture is taken after the zoom, because later ones are compared with it
        // pixel by pixel: the view must stay as it is from here on.
        const QImage empty = view->grab().toImage();
        auto at = [&](double x, double y) { return ClientPixel(*plan, x, y); };

        // Three clicks give two walls, since (6, 0) ends the first and starts the second; Esc then
        // ends the chain.
        plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(CWallCommand::ID_MULTI, plan)));
        LeftClickAt(view, at(0, 0));
        LeftClickAt(view, at(6, 0));
        LeftClickAt(view, at(6, 4));
        PressEsc(view);
        ProcessEventsFor(300);
        EXPECT_EQ(WallCount(*plan), 2);
        SaveScreenshot(view, "wall-chain.png");
        // A floor only: it shows that the walls were painted, not just added to the set.
        EXPECT_GT(Differing(empty, view->grab().toImage()), 500);

        // The first two points lie 5 units apart, the third 6 units above their line. Four walls
        // join the chain's two: 2 + 4 = 6.
        plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(CWallCommand::ID_RECTANGLE, plan)));
        LeftClickAt(view, at(9, 2));
        LeftClickAt(view, at(14, 2));
        LeftClickAt(view, at(12, 8));
        ProcessEventsFor(300);
        EXPECT_EQ(WallCount(*plan), 6);
        SaveScreenshot(view, "wall-rectangle.png");

        // One undo takes back all four walls, while the chain needs the two that follow.
        plan->Undo();   // the rectangle
        EXPECT_EQ(WallCount(*plan), 2);
        plan->Undo();
        plan->Undo();
        // Done before the repaint, as the final comparison tolerates no differing pixel.
        plan->RemoveFreeNodes();
        plan->Invalidate();
        ProcessEventsFor(300);
        EXPECT_EQ(WallCount(*plan), 0);
        SaveScreenshot(view, "wall-undone.png");
        EXPECT_EQ(Differing(empty, view->grab().toImage()), 0);
    }
    // The project is a local, so the global pointer is cleared before it goes out of scope.
    SetCurrentProject(nullptr);
}
