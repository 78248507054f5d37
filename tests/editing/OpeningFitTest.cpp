// Doors and windows stay between their walls' free faces whatever the step: a step that would
// put one past a face of what stands at its wall's ends (a cross wall, a column) is refused
// with the message and leaves the plan as it was, saved byte for byte; a step that leaves
// room is taken and keeps the end the opening is measured from.

#include "support/AddedWall.h"
#include "EditingTestSupport.h"

#include "architecture/DioDialogs.h"
#include "architecture/DoorWindow.h"
#include "architecture/Wall.h"
#include "editing/EndeditCommand.h"
#include "editing/MoveCommand.h"
#include "editing/ObjeditCommand.h"
#include "editing/RotateCommand.h"
#include "editing/RotnodeCommand.h"
#include "editing/StrnodeCommand.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/SettingsFields.h"
#include "support/SavedPlanBytes.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

double g_width = 1.0;
bool g_confirmed = true;   // OK in the sheet, else Cancel

bool ScriptedDoorSheet(CDrawWnd*)
{
    TheSettings().Record(DIO_DEFAULTS).SetDouble(DioField::Width, g_width);
    return g_confirmed;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OpeningFitTest : public EditingTest {
protected:
    OpeningFitTest() : m_previous(SetDioSettingsSheetRunner(&ScriptedDoorSheet))
    {
        g_confirmed = true;
        window->Regenerate();
    }
    ~OpeningFitTest() override { SetDioSettingsSheetRunner(m_previous); }

    CDoorWindow& Door(int32_t id) const { return *static_cast<CDoorWindow*>(Object(id)); }
    void StartWithJoints(int32_t id, const std::vector<POINT2D>& joints)
    {
        Start(id);
        for (const POINT2D& p : joints)
            Click(p.x, p.y);
        EndSelection();
    }
    void WidenInSheet(int32_t door, double width)
    {
        g_width = width;
        SelectObjects({door});
        Start(CObjeditCommand::ID_OBJEDIT);
    }
    CWall* AddWall(const POINT2D& a, const POINT2D& b) { return AddWallToWindow(window, a, b); }
    // Runs the step and checks it was refused (the message, nothing changed) or taken.
    void Expect(const std::string& name, const std::function<void()>& step, bool refused)
    {
        SCOPED_TRACE(name);
        const SAVED_PLAN before = SavePlanBytes(*window);
        const int32_t undo = window->GetUndoCurrent();
        const size_t boxes = driver.Boxes().size();
        step();
        window->CancelCommands();
        window->DeselectAllObjects();
        window->RebuildSelection();
        if (refused) {
            ASSERT_EQ(driver.Boxes().size(), boxes + 1);
            EXPECT_EQ(driver.Boxes().back().text, Text(CDoorWindow::IDS_OUTSIDE_WALL));
            EXPECT_EQ(window->GetUndoCurrent(), undo);
            EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        } else {
            EXPECT_EQ(driver.Boxes().size(), boxes);
            EXPECT_EQ(window->GetUndoCurrent(), undo + 1);
            window->Undo();
            EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        }
        EXPECT_EQ(CheckPlanConsistency(*window, false), "");
    }

private:
    DioSettingsSheetRunner m_previous;
};

}  // namespace

// The door stands 3 to 4 along the bottom wall, from (0, 0) to (10, 0), between columns whose
// faces leave 0.2 to 9.8 of it free.
TEST_F(OpeningFitTest, StepsThatWouldPutTheDoorPastItsWallsEndAreRefused)
{
    struct Case {
        const char* name;
        std::function<void()> step;
        bool refused;
    };
    const Case cases[] = {
        {"STRNODE drags the far joint under the door",
         [&] {
             StartWithJoints(CStrnodeCommand::ID_STRNODE, {{10, 0}});
             Click(10, 0);
             Move(6, 0);
             Click(3.5, 0);
         },
         true},
        {"STRNODE shortens the wall leaving room",
         [&] {
             StartWithJoints(CStrnodeCommand::ID_STRNODE, {{10, 0}});
             Click(10, 0);
             Move(8, 0);
             Click(6, 0);
         },
         false},
        {"ROTNODE turns the far joint round to the door's side",
         [&] {
             StartWithJoints(CRotnodeCommand::ID_ROTNODE, {{10, 0}});
             Click(6.5, 0);    // centre
             Click(10, 0);     // reference
             Move(6.5, 3);
             Click(3, 0);      // half a turn: the joint goes to (3, 0)
         },
         true},
        {"END EDIT drags the wall's end under the door",
         [&] {
             Start(CEndeditCommand::ID_ENDEDIT);
             Click(9, 0);
             Move(6, 0);
             Click(3.5, 0);
         },
         true},
        {"END EDIT shortens the wall leaving room",
         [&] {
             Start(CEndeditCommand::ID_ENDEDIT);
             Click(9, 0);
             Move(7, 0);
             Click(6, 0);
         },
         false},
        {"OBJEDIT widens the door past the column", [&] { WidenInSheet(plan.door, 7.0); }, true},
        {"OBJEDIT widens the door up to the column", [&] { WidenInSheet(plan.door, 6.8); }, false},
        {"MOVE takes the door alone past the wall's end",
         [&] {
             SelectObjects({plan.door});
             Start(CMoveCommand::ID_MOVE);
             Click(3.5, 0);
             Move(6, 0);
             Click(9.5, 0);
         },
         true},
        {"MOVE slides the door along its wall",
         [&] {
             SelectObjects({plan.door});
             Start(CMoveCommand::ID_MOVE);
             Click(3.5, 0);
             Move(5, 0);
             Click(5.5, 0);
         },
         false},
    };
    for (const Case& c : cases)
        Expect(c.name, c.step, c.refused);
}

// A wall 1.1 long between two cross walls 0.2 thick leaves 0.9 between their faces: a door
// of 0.9 fits, one of 1.0 or 1.1 would stand in the cross walls' bodies.
TEST_F(OpeningFitTest, BetweenCrossWallsOnlyWhatFitsBetweenTheirFacesIsTaken)
{
    for (const double x : {30.0, 31.1}) {
        AddWall({x, 20}, {x, 22});
        AddWall({x, 22}, {x, 24});
    }
    CWall* wall = AddWall({30, 22}, {31.1, 22});
    auto* door = new CDoorWindow(window);
    door->AssignNewId();
    door->SetReference(CDoorWindow::REFERENCE_AXIS);
    door->SetMeasuredFrom(CDoorWindow::FROM_MIDDLE);
    door->SetDistance(0.0);
    door->SetWidth(0.5);
    door->SetHeight(2.1);
    window->GetObjects().Add(door);
    door->AddParent(*wall, true);
    window->Regenerate();
    ASSERT_TRUE(door->FitsItsWall());
    // By id: an edit that is taken puts a new object in the door's place.
    const int32_t doorId = door->GetId();
    struct Case {
        double width;
        bool refused;
    } cases[] = {{0.9, false}, {1.0, true}, {1.1, true}};
    for (const Case& c : cases)
        Expect(std::to_string(c.width), [&] { WidenInSheet(doorId, c.width); }, c.refused);
}

// A door that goes with its wall keeps how it is measured; one moved along the wall keeps the
// end it is measured from; undo puts every field back as it was saved.
TEST_F(OpeningFitTest, DoorsKeepTheirAnchorThroughMovesAndTurns)
{
    struct Case {
        const char* name;
        std::vector<int32_t> picked;
        std::function<void()> step;
        int32_t measuredFrom;
        double distance;
        POINT2D v0, v1;
    };
    const Case cases[] = {
        {"wall and door turned a quarter about the wall's start",
         {plan.walls[0], plan.door},
         [&] {
             Start(CRotateCommand::ID_ROTATE);
             EndSelection();
             Click(0, 0);
             Click(10, 0);
             Move(3, 3);
             Click(0, 10);
         },
         CDoorWindow::FROM_START, 3.0, {0, 3}, {0, 4}},
        {"wall and door turned half round about the wall's middle",
         {plan.walls[0], plan.door},
         [&] {
             Start(CRotateCommand::ID_ROTATE);
             EndSelection();
             Click(5, 1);
             Click(10, 1);
             Move(5, 5);
             Click(0, 1);
         },
         CDoorWindow::FROM_END, 3.0, {6, 2}, {7, 2}},
        {"wall and door moved up",
         {plan.walls[0], plan.door},
         [&] {
             Start(CMoveCommand::ID_MOVE);
             Click(1, 1);
             Move(1, 2);
             Click(1, 3);
         },
         CDoorWindow::FROM_START, 3.0, {3, 2}, {4, 2}},
        {"door moved alone along the wall",
         {plan.door},
         [&] {
             Start(CMoveCommand::ID_MOVE);
             Click(1, 1);
             Move(1.5, 1.3);
             Click(2, 1.7);
         },
         CDoorWindow::FROM_START, 4.0, {4, 0}, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SAVED_PLAN before = SavePlanBytes(*window);
        for (int32_t id : c.picked)
            Object(id)->Select();
        window->RebuildSelection();
        c.step();
        window->CancelCommands();
        const CDoorWindow& door = Door(plan.door);
        EXPECT_EQ(door.GetMeasuredFrom(), c.measuredFrom);
        EXPECT_NEAR(door.GetDistance(), c.distance, 1e-9);
        const double x0 = std::min(door.X(0), door.X(1)), x1 = std::max(door.X(0), door.X(1));
        const double y0 = std::min(door.Y(0), door.Y(1)), y1 = std::max(door.Y(0), door.Y(1));
        // The vertices keep the nudge the cut of the wall takes.
        EXPECT_NEAR(x0, c.v0.x, 2e-5);
        EXPECT_NEAR(y0, c.v0.y, 2e-5);
        EXPECT_NEAR(x1, c.v1.x, 2e-5);
        EXPECT_NEAR(y1, c.v1.y, 2e-5);
        const SAVED_PLAN after = SavePlanBytes(*window);
        window->Undo();
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "undo";
        window->Redo();
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "redo";
        window->Undo();
        window->DeselectAllObjects();
        window->RebuildSelection();
    }
}

// An object edit of a door that is refused (the door wider than what its wall leaves free)
// or cancelled in the sheet leaves the project as it was: saved again, the whole file is the
// one saved before, byte for byte (the naming counters of the story's block among it: the
// copy the edit keeps of the door takes no number).
TEST_F(OpeningFitTest, ADoorEditRefusedOrCancelledSavesTheProjectFileAsBefore)
{
    CTempDir dir;
    const std::string before = dir.File("before.prj");
    ASSERT_TRUE(project.Save(before));
    struct Case {
        const char* name;
        double width;
        bool confirmed;
    } cases[] = {
        {"widened to 12 on its wall 10 long", 12.0, true},
        {"widened past the column", 7.0, true},
        {"cancelled in the sheet", 2.0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t undo = window->GetUndoCurrent();
        const size_t boxes = driver.Boxes().size();
        g_confirmed = c.confirmed;
        WidenInSheet(plan.door, c.width);
        window->CancelCommands();
        window->DeselectAllObjects();
        window->RebuildSelection();
        EXPECT_EQ(driver.Boxes().size(), boxes + (c.confirmed ? 1 : 0));
        EXPECT_EQ(window->GetUndoCurrent(), undo);
        const std::string after = dir.File("after" + std::to_string(++n) + ".prj");
        ASSERT_TRUE(project.Save(after));
        const std::string was = ReadAll(before), is = ReadAll(after);
        EXPECT_TRUE(was == is) << "the project saves differently from byte "
                               << std::mismatch(was.begin(), was.end(), is.begin(), is.end()).first - was.begin()
                               << " of " << was.size();
    }
}
