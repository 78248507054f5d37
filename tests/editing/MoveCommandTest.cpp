// MOVE over the every-kind plan, driven by scripted clicks, moves and keys: where the moved
// objects and their joints go, the joints left behind, Esc after several moves, the refusal
// of a point beyond the model limit or of an axis onto another, and the step's one undo record.
// MOVE, ROTATE and ERASE regenerate only around what they touched, as a whole regeneration would.

#include "support/AddedWall.h"
#include "EditingTestSupport.h"

#include "architecture/Wall.h"
#include "editing/EraseCommand.h"
#include "editing/MoveCommand.h"
#include "editing/RotateCommand.h"
#include "model/Node.h"
#include "model/UndoRecords.h"
#include "structure/Axis.h"
#include "support/SavedPlanBytes.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

TEST_F(EditingTest, MoveTakesThePreselectionAndRejoinsAtTheNewPlace)
{
    struct Case {
        const char* name;
        std::vector<int32_t> EVERY_KIND_PLAN::*list;   // the objects moved: a list of the plan
        POINT2D target;                                 // from the base point (30, 20)
        // Joints that must stand afterwards, and joints that must be gone.
        std::vector<POINT2D> kept, gone, made;
    };
    const Case cases[] = {
        // The moved wall leaves its joints: the neighbours and columns keep them.
        {"bottom wall", nullptr, {30, 19}, {{0, 0}, {10, 0}}, {}, {{0, -1}, {10, -1}}},
        // Both lines leave their shared joint, which nothing uses any more.
        {"both lines", &EVERY_KIND_PLAN::lines, {31, 21}, {}, {{2, 2}, {4, 2}, {4, 4}},
         {{3, 3}, {5, 3}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int32_t> ids = c.list ? plan.*(c.list) : std::vector<int32_t>{plan.walls[0]};
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        const int32_t records = window->GetUndoCurrent();
        SelectObjects(ids);
        Start(CMoveCommand::ID_MOVE);
        EXPECT_EQ(status.Last(), Text(CMoveCommand::IDS_BASE_POINT));   // no selection mode
        Click(30, 20);
        EXPECT_TRUE(Object(ids[0])->HasFlags(OBJF_HIDDEN));
        Move(c.target.x + 0.5, c.target.y);
        Click(c.target.x, c.target.y);
        EXPECT_FALSE(Running());
        EXPECT_FALSE(Object(ids[0])->HasFlags(OBJF_HIDDEN));
        for (const POINT2D& p : c.kept)
            EXPECT_TRUE(NearJoint(p.x, p.y)) << p.x << " " << p.y;
        for (const POINT2D& p : c.gone)
            EXPECT_FALSE(NearJoint(p.x, p.y)) << p.x << " " << p.y;
        for (const POINT2D& p : c.made)
            EXPECT_TRUE(NearJoint(p.x, p.y)) << p.x << " " << p.y;
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        EXPECT_EQ(window->GetUndoCurrent(), records + 1);
        EXPECT_EQ(LastGroupSize(), 1);
        ExpectUndoRedo(before, c.name);
    }
}

TEST_F(EditingTest, MoveOfTheBottomWallTakesItsDoorAlong)
{
    const double doorY = Object(plan.door)->Y(0);
    SelectObjects({plan.walls[0]});
    Start(CMoveCommand::ID_MOVE);
    Click(30, 20);
    Click(30, 18);
    EXPECT_NEAR(Object(plan.walls[0])->Y(0), -2.0, 1e-12);
    EXPECT_NEAR(Object(plan.door)->Y(0), doorY - 2.0, 1e-9);
    // The left and right walls stay on the columns' joints.
    EXPECT_NEAR(Object(plan.walls[1])->Y(0), 0.0, 1e-12);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
}

TEST_F(EditingTest, EscAfterSeveralMovesPutsEverythingBackWithoutARecord)
{
    SelectObjects({plan.walls[0], plan.lines[0], plan.block});
    Start(CMoveCommand::ID_MOVE);
    Click(30, 20);
    for (const POINT2D& p : std::vector<POINT2D>{{31.3, 20.7}, {25.1, 12.9}, {33.3, 27.7}})
        Move(p.x, p.y);
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
    EXPECT_FALSE(Object(plan.walls[0])->HasFlags(OBJF_HIDDEN));
}

// Esc in the middle of a move or a turn of members joined at their joints (walls mitred at a
// corner, the plan's wall, beam, column and door), or a click where the drag began (the base
// point, the reference's direction) after the cursor went elsewhere: the plan saves as it did
// before, byte for byte (the boxes of the mitred outlines too), and as a whole regeneration
// leaves it, with no record. Next to the corner stands another joint a rounding away (as a
// wall's new angle may leave one), made first: the corner's ends stay on their own joint.
TEST_F(EditingTest, EscOrAClickWhereTheDragBeganLeavesThePlanSavedAsBefore)
{
    CWall* beside = AddWallToWindow(window, {37, 11}, {37, 13});
    const CWall* corner = AddWallToWindow(window, {30, 10}, {36, 10});
    AddWallToWindow(window, {36, 10}, {36, 15});
    window->MoveNode(beside->GetNode(0), 36, 10 + 1e-11);
    window->Regenerate();
    ASSERT_NE(corner->GetNode(1), beside->GetNode(0));
    ASSERT_EQ(CheckPlanConsistency(*window, true), "");
    const SAVED_PLAN before = SavePlanBytes(*window);
    for (const bool esc : {true, false})
        for (const int32_t command : {int32_t(CMoveCommand::ID_MOVE), int32_t(CRotateCommand::ID_ROTATE)}) {
            SCOPED_TRACE(std::to_string(command) + (esc ? " esc" : " click where it began"));
            SelectObjects({corner->GetId(), plan.walls[0], plan.beams[0], plan.columns[1], plan.door});
            Start(command);
            if (command == CRotateCommand::ID_ROTATE)
                EndSelection();
            Click(30, 20);
            if (command == CRotateCommand::ID_ROTATE)
                Click(35, 20);
            for (const POINT2D& p : std::vector<POINT2D>{{31.3, 20.7}, {25.1, 12.9}, {33.3, 27.7}})
                Move(p.x, p.y);
            EXPECT_TRUE(corner->HasFlags(OBJF_HIDDEN));
            if (esc)
                Key(27);
            else if (command == CRotateCommand::ID_ROTATE)
                Click(37.5, 20);
            else
                Click(30, 20);
            EXPECT_FALSE(Running());
            EXPECT_EQ(window->GetUndoCurrent(), 0);
            EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
            window->Regenerate();
            EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        }
}

TEST_F(EditingTest, MoveEndsWithoutAChangeForAnEmptySelectionOrADropOnTheBasePoint)
{
    Start(CMoveCommand::ID_MOVE);
    EXPECT_TRUE(window->GetCommand()->IsSelectionMode());
    EndSelection();
    EXPECT_FALSE(Running());

    SelectObjects({plan.lines[0]});
    Start(CMoveCommand::ID_MOVE);
    Click(30, 20);
    Click(30, 20);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
}

TEST_F(EditingTest, APointBeyondTheModelLimitIsRefusedAndTheDragGoesOn)
{
    SelectObjects({plan.lines[0]});
    auto* move = Start<CMoveCommand>(CMoveCommand::ID_MOVE);
    Click(30, 20);
    for (double far : {2e9, -1e10, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(far);
        move->SetCursorPoint({far, 20});
        move->Update();
        move->NextPoint();
        EXPECT_FALSE(move->IsDone());
        EXPECT_EQ(status.Last(), Text(CEditingCommand::IDS_BEYOND_LIMIT));
        EXPECT_EQ(window->GetUndoCurrent(), 0);
    }
    // Back within the limit, the drop is taken.
    move->SetCursorPoint({31, 20});
    move->Update();
    move->NextPoint();
    EXPECT_TRUE(move->IsDone());
    EXPECT_NEAR(Object(plan.lines[0])->X(0), 3.0, 1e-12);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
}

TEST_F(EditingTest, AnAxisDroppedOnAnotherIsRefusedAndTheDragGoesOn)
{
    auto axis = [this](double y) {
        auto* a = new CAxis(window);
        a->AssignNewId();
        a->SetVertexXY(0, 25, y);
        a->SetVertexXY(1, 38, y);
        window->GetObjects().Add(a);
        a->Rejoin();
        a->Regenerate();
        a->UpdateExtents();
        return a;
    };
    axis(25);
    CAxis* moved = axis(27);
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    SelectObjects({moved->GetId()});
    Start(CMoveCommand::ID_MOVE);
    Click(30, 20);
    Click(30, 18);   // onto the other axis
    EXPECT_TRUE(Running());
    EXPECT_EQ(status.Last(), Text(CEditingCommand::IDS_AXES_OVERLAP));
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    Key(27);
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");

    SelectObjects({moved->GetId()});
    Start(CMoveCommand::ID_MOVE);
    Click(30, 20);
    Click(30, 18);
    Click(30, 19);   // beside it
    EXPECT_FALSE(Running());
    EXPECT_NEAR(moved->Y(0), 26.0, 1e-12);
    EXPECT_EQ(LastGroupSize(), 1);
}

TEST_F(EditingTest, MoveRotateAndEraseLeaveThePlanAsAWholeRegeneration)
{
    // Every object's box, vertices and outlines, by id.
    auto shoot = [this]() {
        std::map<int32_t, std::vector<double>> shot;
        for (CDrawObject* object : window->GetObjects()) {
            std::vector<double>& numbers = shot[object->GetId()];
            const BOX2D& box = object->GetBox();
            numbers.insert(numbers.end(), {box.xmin, box.ymin, box.xmax, box.ymax});
            for (int i = 0; i < object->GetVertexCount(); ++i)
                numbers.insert(numbers.end(), {object->X(i), object->Y(i)});
            for (int which : {0, 1})
                if (const OUTLINE_LIST* list = GetOutlineList(*object, which))
                    for (const OUTLINE_SEGMENT& piece : *list)
                        numbers.insert(numbers.end(), {piece.segment.start.x, piece.segment.start.y,
                                                       piece.segment.end.x, piece.segment.end.y,
                                                       double(piece.edge), double(piece.visible)});
        }
        return shot;
    };
    // Two walls mitred at a corner with nothing else there.
    std::vector<int32_t> corner;
    for (const SEGMENT2D& axis : {SEGMENT2D{{30, 10}, {36, 10}}, SEGMENT2D{{36, 10}, {36, 15}}}) {
        auto* wall = new CWall(window, OBJ_WALL);
        wall->AssignNewId();
        wall->SetVertexXY(0, axis.start.x, axis.start.y);
        wall->SetVertexXY(1, axis.end.x, axis.end.y);
        wall->SetThickness(0.3);
        wall->SetDelta(0.15);
        wall->AddToDrawing(window, false);
        corner.push_back(wall->GetId());
    }
    window->Regenerate();
    struct Case {
        const char* name;
        std::function<void()> step;
    };
    const Case cases[] = {
        // The wall left standing is no longer mitred at the corner.
        {"a wall moved off its corner", [this, &corner]() {
             SelectObjects({corner[0]});
             Start(CMoveCommand::ID_MOVE);
             Click(33, 10);
             Move(33, 9);
             Click(33, 8);
         }},
        // Its door, the slab in the beams and the columns at its joints come along.
        {"a wall moved off its columns", [this]() {
             SelectObjects({plan.walls[0]});
             Start(CMoveCommand::ID_MOVE);
             Click(30, 20);
             Move(30.5, 19);
             Click(30, 19);
         }},
        {"a wall turned about its middle", [this]() {
             SelectObjects({plan.walls[1]});
             Start(CRotateCommand::ID_ROTATE);
             EndSelection();
             Click(10, 3);
             Click(10, 6);
             Move(9, 6);
             Click(8, 6);
         }},
        {"a column erased under the slab", [this]() {
             SelectObjects({plan.columns[2]});
             Start(CEraseCommand::ID_ERASE);
         }},
        {"a wall erased", [this]() {
             SelectObjects({plan.walls[3]});
             Start(CEraseCommand::ID_ERASE);
         }},
    };
    for (const Case& c : cases) {
        const int32_t records = window->GetUndoCurrent();
        window->DeselectAllObjects();
        window->RebuildSelection();
        c.step();
        EXPECT_FALSE(Running()) << c.name;
        EXPECT_EQ(window->GetUndoCurrent(), records + 1) << c.name;
        const auto after = shoot();
        window->Regenerate();
        const auto whole = shoot();
        ASSERT_EQ(after.size(), whole.size()) << c.name;
        for (const auto& [id, numbers] : whole) {
            const auto found = after.find(id);
            ASSERT_NE(found, after.end()) << c.name << ": object " << id;
            ASSERT_EQ(found->second.size(), numbers.size()) << c.name << ": object " << id;
            for (size_t i = 0; i < numbers.size(); ++i)
                EXPECT_NEAR(found->second[i], numbers[i], 1e-12 * (1.0 + std::fabs(numbers[i])))
                        << c.name << ": object " << id << ", number " << i;
        }
    }
}

// A short wall moved or turned onto the end of a long one at a sharp angle, with a third
// wall at that joint: the ends the joins leave free are marked by the step. Undo takes
// every mark the step set off, on the moved wall and the walls it came to, and redo puts
// them back, saved byte for byte.
TEST_F(EditingTest, TrimMarksTheStepSetsAreUndone)
{
    auto addWall = [this](POINT2D a, POINT2D b) { return AddWallToWindow(window, a, b)->GetId(); };
    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn ? "rotate" : "move");
        const std::vector<int32_t> walls{addWall({20.3, 20}, {15.3, 21.8}), addWall({20.3, 20}, {20.3, 25}),
                                         turn ? addWall({20.3, 20}, {20.6, 20}) : addWall({25, 25}, {25.3, 25})};
        window->Regenerate();
        window->ClearUndo();
        const SAVED_PLAN before = SavePlanBytes(*window);
        auto marks = [&] {
            std::vector<uint32_t> out;
            for (int32_t id : walls)
                out.push_back(Object(id)->GetFlags2() & (OBJF2_LTRIM | OBJF2_RTRIM));
            return out;
        };
        const std::vector<uint32_t> marksBefore = marks();
        SelectObjects({walls[2]});
        if (turn) {
            // Half a turn about the shared end: back under the long wall.
            Start(CRotateCommand::ID_ROTATE);
            EndSelection();
            Click(20.3, 20);
            Click(21.3, 20);
            Move(20.3, 21);
            Click(19.3, 20);
        } else {
            // Its end onto the long wall's end, its body under the long wall.
            Start(CMoveCommand::ID_MOVE);
            Click(25.3, 25);
            Move(22, 22);
            Click(20.3, 20);
        }
        ASSERT_FALSE(Running());
        ASSERT_EQ(window->GetUndoCurrent(), 1);
        const SAVED_PLAN after = SavePlanBytes(*window);
        ASSERT_NE(marks(), marksBefore);
        window->Undo();
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        window->Redo();
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "");
        window->Undo();
        for (int32_t id : walls) {
            Object(id)->Select();
            window->RebuildSelection();
            Start(CEraseCommand::ID_ERASE);
            window->CancelCommands();
        }
    }
}
