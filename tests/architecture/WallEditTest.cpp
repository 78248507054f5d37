#include "WallCommandTestSupport.h"

#include "architecture/DoorWindow.h"
#include "architecture/WallDialogs.h"
#include "architecture/WallEditCommand.h"
#include "model/Node.h"
#include "model/UndoRecords.h"
#include "support/EditingPlan.h"
#include "support/SavedPlanBytes.h"

#include <cmath>

namespace {

using Axis = std::array<double, 4>;

WALLEDIT_ITEM ItemOf(const CWall& wall, int32_t mode)
{
    WALLEDIT_ITEM item;
    item.mode = mode;
    item.wallId = wall.GetId();
    item.angle = wall.GetPlanAngle();
    item.length = std::hypot(wall.X(1) - wall.X(0), wall.Y(1) - wall.Y(0));
    return item;
}

}  // namespace

TEST_F(WallCommandTest, SetWallThicknessKeepsFaceAndCentreAlignment)
{
    const struct {
        double delta, after;
    } cases[] = {{0.2, 0.3}, {0.1, 0.15}, {0.0, 0.0}, {0.05, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        ClearPlan();
        WALL_LAYOUT layout{{0, 0}, {4, 0}};
        layout.delta = c.delta;
        CWall& wall = AddWall(layout);
        SetWallThickness(wall, 0.3);
        EXPECT_EQ(wall.GetThickness(), 0.3);
        EXPECT_NEAR(wall.GetDelta(), c.after, 1e-12);
    }
}

TEST_F(WallCommandTest, AngleAndLengthMoveTheJointsThatAreNotFixed)
{
    const struct {
        const char* name;
        int32_t mode;
        double angle;       // -1: a length of 2 instead
        Axis axis;
    } cases[] = {
        {"end moves", 0, 90, {0, 0, 0, 4}},
        {"start moves", 1, 90, {4, -4, 4, 0}},
        {"both about the middle", 2, 90, {2, -2, 2, 2}},
        {"length from the start", 0, -1, {0, 0, 2, 0}},
        {"length about the middle", 2, -1, {1, 0, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        window->RemoveFreeNodes();
        std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{4, 0}, {6, 0}}});
        CWall& wall = *walls[0];
        WALLEDIT_ITEM item = ItemOf(wall, c.mode);
        if (c.angle >= 0) {
            SetWallAngle(*window, item, c.angle);
            EXPECT_EQ(item.angle, c.angle);
        } else {
            SetWallLength(*window, item, 2.0);
            EXPECT_EQ(item.length, 4.0);
        }
        EXPECT_EQ((Axis{Round(wall.X(0)), Round(wall.Y(0)), Round(wall.X(1)), Round(wall.Y(1))}), c.axis);
        // The wall at the old end joint went with it.
        CWall& other = *walls[1];
        EXPECT_EQ(other.GetNodeId(0), wall.GetNodeId(1));
        EXPECT_NEAR(other.X(0), wall.X(1), 1e-9);
        EXPECT_NEAR(other.Y(0), wall.Y(1), 1e-9);
    }
}

TEST_F(WallCommandTest, PlasterChoices)
{
    const struct {
        const char* name;
        bool plasterOn;
        int32_t choice;
        bool plastered[2];
        double thickness[2];
    } cases[] = {
        {"plaster all", true, WALL_PARAMS_CHOICE::PLASTER_ALL, {true, true}, {0.03, 0.03}},
        {"plaster the plastered", true, WALL_PARAMS_CHOICE::PLASTER_PLASTERED, {true, false}, {0.03, 0.0}},
        {"plaster none, unticked", false, WALL_PARAMS_CHOICE::PLASTER_NONE, {false, false}, {0.0, 0.0}},
        {"plaster the plastered, unticked", false, WALL_PARAMS_CHOICE::PLASTER_PLASTERED, {true, false}, {0.02, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        WALL_LAYOUT plastered{{0, 0}, {4, 0}};
        plastered.plaster = 0.02;
        std::vector<CWall*> walls = AddWalls({plastered, {{0, 3}, {4, 3}}});
        std::vector<WALLEDIT_ITEM> items;
        for (CWall* w : walls) {
            w->Select();
            items.push_back(ItemOf(*w, 0));
        }
        WALL_PARAMS_CHOICE choice = WallParamsOf(*walls[0]);
        choice.plasterOn = c.plasterOn;
        choice.plasterThickness = 0.03;
        choice.plaster = c.choice;
        EXPECT_EQ(ApplyWallParams(*window, items, choice), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(walls[size_t(i)]->HasPlaster(), c.plastered[i]) << i;
            EXPECT_NEAR(walls[size_t(i)]->GetPlasterThickness(), c.thickness[i], 1e-12) << i;
        }
    }
}

TEST_F(WallCommandTest, OneUndoStepRestoresEveryWallIncludingReversedOnes)
{
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{0, 3}, {4, 3}}, {{0, 6}, {4, 6}}});
    walls[0]->SetHatch(25010, 4, 5);
    std::vector<WALLEDIT_ITEM> items;
    for (CWall* w : walls) {
        w->Select();
        items.push_back(ItemOf(*w, 0));
    }
    walls[2]->Deselect(false);   // no longer selected: left alone
    const std::vector<Axis> before = Axes();
    WALL_PARAMS_CHOICE choice = WallParamsOf(*walls[0]);
    choice.angleOn = choice.thicknessOn = choice.heightOn = choice.colourOn = choice.hatchOn = true;
    choice.angle = 180.0;   // pointing left: the walls are stored reversed
    choice.thickness = 0.3;
    choice.height = 3.1;
    choice.colour = 9;
    choice.hatchPattern = 25020;
    window->ClearUndo();
    EXPECT_EQ(ApplyWallParams(*window, items, choice), 2);
    EXPECT_EQ(Axes(), (std::vector<Axis>{{-4, 0, 0, 0}, {-4, 3, 0, 3}, {0, 6, 4, 6}}));
    EXPECT_EQ(walls[0]->GetThickness(), 0.3);
    EXPECT_EQ(walls[0]->GetHeight(), 3.1);
    EXPECT_EQ(walls[0]->GetColour(), 9);
    EXPECT_EQ(walls[0]->GetHatchPattern(), 25020);
    EXPECT_EQ(walls[2]->GetThickness(), 0.2);
    // The walls' records between the two that keep the places at their joints.
    const auto* record = dynamic_cast<const CWallParamUndoRecord*>(window->GetUndoRecord(1));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetSnapshot().reversed, 1);
    EXPECT_EQ(window->GetUndoTop(), 4);
    window->Undo();
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(Axes(), before);
    EXPECT_EQ(walls[0]->GetThickness(), 0.2);
    EXPECT_EQ(walls[0]->GetHatchPattern(), 25010);
    EXPECT_NEAR(walls[0]->GetDelta(), 0.1, 1e-12);
    window->Redo();
    EXPECT_EQ(walls[1]->GetThickness(), 0.3);
    EXPECT_EQ(Round(walls[1]->X(0)), -4.0);
}

// A wall turned to point the other way is stored from its other end. Turned by a computed
// amount, its moved end comes to lie a rounding beside another joint (a corner it was not on),
// and stays on its own joint. Its undo and redo put every end back on the joint it was on,
// not on the first joint found at the place: the plan saves after each as before and after
// the step.
TEST_F(WallCommandTest, UndoAndRedoOfATurnedWallKeepItsEndsOnTheirOwnJoints)
{
    for (const double angle : {180.0, -180.0}) {
        SCOPED_TRACE(angle);
        ClearPlan();
        window->RemoveFreeNodes();
        // The corner at (1, 2.5) comes first, so a look-up by position finds it there first.
        CWall& turned = *AddWalls({{{1, 0.5}, {1, 2.5}}, {{1, 2.5}, {1, 5}}, {{3.5, 2.5}, {6, 2.5}},
                                   {{6, 2.5}, {6, 5}}, {{3.5, 2.5}, {3.5, 5}}})[2];
        // Its start stays; its end goes round to the left.
        const CNode* moving = turned.GetNode(1);
        turned.Select();
        std::vector<WALLEDIT_ITEM> items{ItemOf(turned, 0)};
        WALL_PARAMS_CHOICE choice = WallParamsOf(turned);
        choice.angleOn = true;
        choice.angle = angle;
        window->ClearUndo();
        const SAVED_PLAN before = SavePlanBytes(*window);
        ASSERT_EQ(ApplyWallParams(*window, items, choice), 1);
        const SAVED_PLAN after = SavePlanBytes(*window);
        // Beside the corner, within the look-up's tolerance, on a joint of its own.
        const CNode* corner = window->FindNodeAt(1, 2.5);
        ASSERT_NE(corner, nullptr);
        EXPECT_NEAR(moving->GetX(), 1.0, 1e-9);
        EXPECT_NEAR(moving->GetY(), 2.5, 1e-9);
        EXPECT_NE(moving, corner);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        for (int round = 0; round < 2; ++round) {
            window->Undo();
            EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "undo";
            window->Redo();
            EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "redo";
        }
    }
}

TEST_F(WallCommandTest, UnusableValuesAreRefused)
{
    const struct {
        const char* name;
        void (*set)(WALL_PARAMS_CHOICE&);
        bool usable;
    } cases[] = {
        {"nothing ticked", [](WALL_PARAMS_CHOICE& c) { c.length = -1; c.thickness = -1; }, true},
        {"length 0", [](WALL_PARAMS_CHOICE& c) { c.lengthOn = true; c.length = 0; }, false},
        {"length 1e-8", [](WALL_PARAMS_CHOICE& c) { c.lengthOn = true; c.length = 1e-8; }, false},
        {"length 0.01", [](WALL_PARAMS_CHOICE& c) { c.lengthOn = true; c.length = 0.01; }, true},
        {"negative thickness", [](WALL_PARAMS_CHOICE& c) { c.thicknessOn = true; c.thickness = -0.1; }, false},
        {"thickness 0", [](WALL_PARAMS_CHOICE& c) { c.thicknessOn = true; c.thickness = 0; }, true},
        {"negative height", [](WALL_PARAMS_CHOICE& c) { c.heightOn = true; c.height = -1; }, false},
        {"negative plaster", [](WALL_PARAMS_CHOICE& c) { c.plasterOn = true; c.plasterThickness = -0.01; }, false},
        {"negative angle", [](WALL_PARAMS_CHOICE& c) { c.angleOn = true; c.angle = -90; }, true},
    };
    for (const auto& c : cases) {
        WALL_PARAMS_CHOICE choice;
        c.set(choice);
        EXPECT_EQ(IsWallParamsChoiceUsable(choice), c.usable) << c.name;
    }
}

TEST_F(WallCommandTest, WalleditPicksWallsAndOpensTheDialogOnTheRightButton)
{
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {6, 0}}, {{0, 3}, {6, 3}}});
    static std::vector<WALLEDIT_ITEM> s_seen;
    s_seen.clear();
    const WallParamsDialogRunner previous = SetWallParamsDialogRunner([](CDrawWnd*, std::vector<WALLEDIT_ITEM>& items) {
        s_seen = items;
        return true;
    });
    auto* command = Start<CWallEditCommand>(CWallEditCommand::ID_WALLEDIT);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(status.Last(), ResText(CWallEditCommand::IDS_PICK_WALLS));
    Click(1, 0);
    Click(3, 3);
    EXPECT_EQ(status.Last(), ResText(CWallEditCommand::IDS_FIXED_MIDDLE));
    Click(5, 0);
    EXPECT_EQ(status.Last(), ResText(CWallEditCommand::IDS_PICKED_TWICE));
    Click(3, 10);   // nothing there
    ASSERT_EQ(command->GetItems().size(), 2u);
    EXPECT_EQ(command->GetItems()[0].mode, 0);
    EXPECT_EQ(command->GetItems()[1].mode, 2);
    EXPECT_EQ(command->GetItems()[0].length, 6.0);
    EXPECT_TRUE(walls[0]->IsSelected());
    EXPECT_TRUE(walls[1]->IsSelected());
    RightClick(3, 10);
    SetWallParamsDialogRunner(previous);
    EXPECT_EQ(s_seen.size(), 2u);
    EXPECT_FALSE(walls[0]->IsSelected());
    EXPECT_FALSE(walls[1]->IsSelected());
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());

    // An empty list: the right button ends the command without the dialog.
    s_seen.clear();
    Start<CWallEditCommand>(CWallEditCommand::ID_WALLEDIT);
    RightClick(3, 10);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    EXPECT_TRUE(s_seen.empty());
}

// A length that would leave a door outside its wall refuses the whole edit with a message:
// no wall changes, no undo record. The door keeps its measure from the start, end or middle.
TEST_F(WallCommandTest, LengthsThatLeaveAnOpeningOutsideItsWallAreRefused)
{
    const struct {
        const char* name;
        int32_t from;
        double distance;   // a door 1 m wide on a wall 4 m long
        double length;
        bool applied;
    } cases[] = {
        {"start, shorter, still inside", CDoorWindow::FROM_START, 2.0, 3.0, true},
        {"start, cut off at the end", CDoorWindow::FROM_START, 2.5, 3.4, false},
        {"end, shorter, still inside", CDoorWindow::FROM_END, 0.5, 1.5, true},
        {"end, pushed past the start", CDoorWindow::FROM_END, 0.5, 1.4, false},
        {"middle, as long as the door", CDoorWindow::FROM_MIDDLE, 0.0, 1.0, true},
        {"middle, off centre", CDoorWindow::FROM_MIDDLE, 0.5, 1.5, false},
        {"longer", CDoorWindow::FROM_START, 2.5, 6.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{0, 3}, {4, 3}}});
        auto* door = new CDoorWindow(window);
        door->AssignNewId();
        door->SetReference(CDoorWindow::REFERENCE_AXIS);
        door->SetMeasuredFrom(c.from);
        door->SetDistance(c.distance);
        door->SetWidth(1.0);
        window->GetObjects().Add(door);
        door->AddParent(*walls[1], true);
        window->Regenerate();
        std::vector<WALLEDIT_ITEM> items;
        for (CWall* w : walls) {
            w->Select();
            items.push_back(ItemOf(*w, 0));
        }
        const std::vector<Axis> before = Axes();
        WALL_PARAMS_CHOICE choice = WallParamsOf(*walls[0]);
        choice.lengthOn = true;
        choice.length = c.length;
        window->ClearUndo();
        const size_t boxes = driver.Boxes().size();
        EXPECT_EQ(WallParamsKeepOpeningsInside(*window, items, choice), c.applied);
        EXPECT_EQ(ApplyWallParams(*window, items, choice), c.applied ? 2 : 0);
        EXPECT_EQ(driver.Boxes().size(), boxes + (c.applied ? 0 : 1));
        if (c.applied) {
            EXPECT_NEAR(walls[1]->X(1), c.length, 1e-9);
            EXPECT_TRUE(door->FitsItsWall());
        } else {
            EXPECT_EQ(Axes(), before);
            EXPECT_EQ(window->GetUndoTop(), 0);
        }
    }
}

// A new angle or thickness of one wall moves the joint it shares with a neighbour, and with it
// the neighbour's end and the faces its openings stand between: a step that would leave the
// neighbour's door outside it is refused whole, one that leaves room is taken.
TEST_F(WallCommandTest, EditsThatMoveANeighboursEndKeepItsOpeningsInside)
{
    const struct {
        const char* name;
        bool angleOn;
        double angle;
        bool thicknessOn;
        double thickness;
        bool applied;
    } cases[] = {
        // The joint goes to (2.83, 2.83): the neighbour is left 1.18 long under a door 1.5..2.5.
        {"turned towards the neighbour's far end", true, 45.0, false, 0.0, false},
        // The joint goes to (2.83, -2.83): the neighbour grows to 5.9.
        {"turned away from it", true, -45.0, false, 0.0, true},
        // The neighbour's free faces start where the edited wall's face stands.
        {"thickened past the door", false, 0.0, true, 3.2, false},
        {"thickened short of the door", false, 0.0, true, 0.6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}});
        auto* door = new CDoorWindow(window);
        door->AssignNewId();
        door->SetReference(CDoorWindow::REFERENCE_AXIS);
        door->SetMeasuredFrom(CDoorWindow::FROM_START);
        door->SetDistance(1.5);
        door->SetWidth(1.0);
        window->GetObjects().Add(door);
        door->AddParent(*walls[1], true);
        window->Regenerate();
        ASSERT_TRUE(door->FitsItsWall());
        walls[0]->Select();
        std::vector<WALLEDIT_ITEM> items{ItemOf(*walls[0], 0)};
        WALL_PARAMS_CHOICE choice = WallParamsOf(*walls[0]);
        choice.angleOn = c.angleOn;
        choice.angle = c.angle;
        choice.thicknessOn = c.thicknessOn;
        choice.thickness = c.thickness;
        const std::vector<Axis> before = Axes();
        window->ClearUndo();
        const size_t boxes = driver.Boxes().size();
        EXPECT_EQ(ApplyWallParams(*window, items, choice), c.applied ? 1 : 0);
        EXPECT_EQ(driver.Boxes().size(), boxes + (c.applied ? 0 : 1));
        EXPECT_TRUE(door->FitsItsWall());
        if (!c.applied) {
            EXPECT_EQ(Axes(), before);
            EXPECT_EQ(window->GetUndoTop(), 0);
        }
    }
}
