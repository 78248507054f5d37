// In the program's own main frame (the offscreen platform of a plain test run is enough): a
// door and a window put into two walls of a story window with mouse events sent to the view,
// as the window system would send them, then taken back with undo.

#include "DoorWindowTestSupport.h"

#include "app/MainFrame.h"
#include "architecture/DioCommand.h"
#include "model/CommandFactory.h"
#include "model/DrawTables.h"
#include "model/ProjectHost.h"
#include "utilities/FileRoutines.h"
#include "view/DrawWndFrame.h"
#include "view/DrawWndView.h"
#include "view/ViewTestSupport.h"

#include <QApplication>

namespace {

// The result depends on the zoom in force, so it is worked out afresh for each event and only
// after ZoomExtents. Rounding goes to the nearest pixel, which leaves a point at most half a pixel
// off on each axis.
QPoint Client(const CDrawWnd& plan, double x, double y)
{
    double px = 0.0, py = 0.0;
    plan.WorldToClient(x, y, &px, &py);
    return QPoint(int(std::lround(px)), int(std::lround(py)));
}

// Keeps the order of the plan's object list, which the test relies on to tell the door from the
// window. The pointers are borrowed from the plan, so none is used after an undo.
std::vector<const CDoorWindow*> DoorsOf(const CDrawWnd& plan)
{
    std::vector<const CDoorWindow*> out;
    for (const CDrawObject* object : plan.GetObjects())
        if (const auto* door = dynamic_cast<const CDoorWindow*>(object))
            out.push_back(door);
    return out;
}

} // namespace

TEST_F(DoorWindowTest, InTheMainFrameADoorAndAWindowArePlacedWithTheMouseAndUndone)
{
    // The program folder and the current project are global, so both are put back at the end for
    // the tests that follow.
    const std::string previousFolder = GetProgramFolder();
    SetProgramFolder(SourceDir() + "/data");
    CProject made("kapilar");
    SetCurrentProject(&made);
    CDrawWnd* plan = made.GetStory(0)->GetWindow();
    AddWall({{0, 0}, {8, 0}, 0.3, 0.15}, OBJ_WALL, plan);
    AddWall({{8, 0}, {8, 6}, 0.3, 0.15}, OBJ_WALL, plan);
    plan->Regenerate();
    {
        CMainFrame frame;
        CDrawWndView* view = OpenStoryOnScreen(frame, *made.GetStory(0), 600);
        ASSERT_NE(view, nullptr);
        // Locks, snapping and ortho are off so that the mouse points reach the command as given.
        plan->SetNodeLocked(false);
        plan->SetAdvancedSnap(false);
        plan->GetDrawTables().GetDrawingSettings().gridLock = 0;
        plan->GetDrawTables().GetDrawingSettings().ortho = 0;
        plan->ZoomExtents(false, false);
        ProcessEventsFor(100);

        // The click falls 0.05 from a wall's line to pick it; the slide ends 0.5 off it, so only
        // the coordinate along the wall counts: x = 4 on the first, y = 2 on the second.
        struct Placing {
            const char* type;
            POINT2D click, slide;
        } placings[] = {
            {"KAPI\\TEKKANAT.DIO", {3.0, 0.05}, {4.0, 0.5}},
            {"PENCERE\\CIFTKANAT.DIO", {8.05, 3.0}, {8.5, 2.0}},
        };
        for (const Placing& p : placings) {
            // The type is named in the defaults record before the command starts; the fixture's
            // destructor restores that record.
            TheSettings().Record(DIO_DEFAULTS).SetText(DioField::TypePath, DioField::TypePathSize, p.type);
            plan->StartCommand(std::unique_ptr<CCommand>(CreateCommand(CDioCommand::ID_DIO, plan)));
            LeftClickAt(view, Client(*plan, p.click.x, p.click.y));
            SendLeftMouse(view, QEvent::MouseMove, Client(*plan, p.slide.x, p.slide.y));
            ProcessEventsFor(50);
            LeftClickAt(view, Client(*plan, p.slide.x, p.slide.y));
            ProcessEventsFor(50);
        }
        const auto doors = DoorsOf(*plan);
        ASSERT_EQ(doors.size(), 2u);
        // Two pixels in world units, which covers the rounding in Client.
        const double pixel = plan->PixelsToWorldLength(1) * 2.0;
        EXPECT_NEAR((doors[0]->X(0) + doors[0]->X(1)) / 2.0, 4.0, pixel);
        EXPECT_NEAR((doors[1]->Y(0) + doors[1]->Y(1)) / 2.0, 2.0, pixel);
        EXPECT_NE(doors[0]->GetDoorType(), nullptr);
        EXPECT_NE(doors[1]->GetDoorType(), nullptr);
        EXPECT_EQ(plan->GetCommand(), plan->GetIdleCommand());

        // Each placing is one undo step: two objects, then one, then none.
        plan->Undo();
        EXPECT_EQ(DoorsOf(*plan).size(), 1u);
        plan->Undo();
        EXPECT_TRUE(DoorsOf(*plan).empty());
        ProcessEventsFor(50);
    }
    SetCurrentProject(&project);
    SetProgramFolder(previousFolder);
}
