/*
 * Drives wall trimming through clicks, keys and prepared prompt answers, then judges the plan by
 * its wall axes, joints and undo state. Two routes are covered: an interactive command that makes
 * two picked walls meet, and SplitCrossingWalls, which cuts walls where they cross throughout the
 * plan and is reached directly or by keyword. Tests that run a table of cases share one window, so
 * each case clears the plan and the undo records before it adds its walls. Axes taken before the
 * action are the reference after an undo or a refusal. The last test holds the bulk split against
 * a slow one that cuts a crossing at a time.
 */
#include "WallCommandTestSupport.h"

#include "architecture/DoorWindow.h"
#include "architecture/WallTrimCommand.h"
#include "geometry/PlanRoutines.h"
#include "model/UndoRecords.h"

#include <tuple>

namespace {

using Axis = std::array<double, 4>;

// Takes its list by value, so the const case tables stay as written. Arrays compare number by
// number: {2, -2, 2, 0} sorts before {2, 0, 2, 2}, and a table may list its pieces in any order.
std::vector<Axis> Sorted(std::vector<Axis> axes)
{
    std::sort(axes.begin(), axes.end());
    return axes;
}

}  // namespace

// The axes are prolonged or cut to their common point. For the L, y = 0 and x = 4 meet at (4, 0),
// so the first wall grows from 3 to 4 and the second reaches down from 1 to 0. In the tee only the
// wall that is run into is cut, which gives three pieces; in the crossing both are, which gives
// four.
TEST_F(WallCommandTest, WalltrimMakesTwoWallsMeet)
{
    const struct {
        const char* name;
        WALL_LAYOUT first, second;
        POINT2D pickFirst, pickSecond;
        std::vector<Axis> after;
        POINT2D joint;
        // Counts wall ends at the joint: 2 for the corner, one more for each wall cut there.
        size_t wallsAtJoint;
    } cases[] = {
        {"L with a gap", {{0, 0}, {3, 0}}, {{4, 1}, {4, 4}}, {1.5, 0}, {4, 2.5},
         {{0, 0, 4, 0}, {4, 0, 4, 4}}, {4, 0}, 2},
        {"tee", {{2, 1}, {2, 3}}, {{0, 0}, {4, 0}}, {2, 2}, {1, 0},
         {{0, 0, 2, 0}, {2, 0, 2, 3}, {2, 0, 4, 0}}, {2, 0}, 3},
        {"crossing", {{0, 0}, {4, 0}}, {{2, -2}, {2, 2}}, {1, 0}, {2, 1},
         {{0, 0, 2, 0}, {2, -2, 2, 0}, {2, 0, 2, 2}, {2, 0, 4, 0}}, {2, 0}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        window->ClearUndo();
        // ClearPlan leaves the joints of the previous case behind, empty. They have to go before
        // the count of free joints below can be expected to be 0.
        window->RemoveFreeNodes();
        AddWalls({c.first, c.second});
        const std::vector<Axis> before = Axes();
        auto* command = Start<CWallTrimCommand>(CWallTrimCommand::ID_WALLTRIM);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(status.Last(), ResText(CWallTrimCommand::IDS_FIRST_WALL));
        Click(c.pickFirst.x, c.pickFirst.y);
        // The command is only looked at between the two picks, because the second one completes it
        // and the window is idle again.
        ASSERT_NE(command->GetFirstWall(), nullptr);
        EXPECT_TRUE(command->GetFirstWall()->IsSelected());
        EXPECT_EQ(status.Last(), ResText(CWallTrimCommand::IDS_SECOND_WALL));
        Click(c.pickSecond.x, c.pickSecond.y);
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
        EXPECT_EQ(Axes(), Sorted(c.after));
        CNode* joint = window->FindNodeAt(c.joint.x, c.joint.y);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->GetList(NODE_LIST_WALLS).size(), c.wallsAtJoint);
        for (CWall* w : Walls())
            EXPECT_FALSE(w->IsSelected());
        EXPECT_EQ(FreeJoints(), 0);
        // A single undo has to bring back both walls, so lengthening and cutting must belong to
        // one step; redo then has to give the same pieces again.
        window->Undo();
        EXPECT_EQ(Axes(), before);
        window->Redo();
        EXPECT_EQ(Axes(), Sorted(c.after));
    }
}

// Three pairs with nothing to trim: axes that never meet, walls that already share the joint (4,
// 0), and the same wall picked twice. In the last case both clicks, at x = 1 and x = 3, fall on
// the wall along y = 0, and the one at y = 5 is never touched.
TEST_F(WallCommandTest, WalltrimRefusesParallelAndTouchingWalls)
{
    const struct {
        const char* name;
        WALL_LAYOUT first, second;
        POINT2D pickSecond;
    } cases[] = {
        {"parallel", {{0, 0}, {4, 0}}, {{0, 1}, {4, 1}}, {2, 1}},
        {"shared end", {{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}, {4, 2}},
        {"same wall", {{0, 0}, {4, 0}}, {{0, 5}, {4, 5}}, {3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        window->ClearUndo();
        AddWalls({c.first, c.second});
        const std::vector<Axis> before = Axes();
        auto* command = Start<CWallTrimCommand>(CWallTrimCommand::ID_WALLTRIM);
        Click(1, 0);
        Click(c.pickSecond.x, c.pickSecond.y);
        EXPECT_EQ(status.Last(), ResText(CWallTrimCommand::IDS_BAD_WALLS));
        EXPECT_EQ(Axes(), before);
        // The records were cleared before the walls went in, so 0 means the refused pick has
        // recorded nothing.
        EXPECT_EQ(window->GetUndoTop(), 0);
        // Still waiting for a second wall, the first one shown picked.
        EXPECT_EQ(command->GetPointCount(), 1);
        EXPECT_TRUE(command->GetFirstWall()->IsSelected());
        // Ending the command halfway must also take the selection off the first wall, which was
        // still shown picked above.
        Key(27);
        for (CWall* w : Walls())
            EXPECT_FALSE(w->IsSelected());
    }
}

// A click 5 away from the only wall must not count as a pick, neither as the first nor as the
// second. The point count therefore stays at 0, and later at 1.
TEST_F(WallCommandTest, WalltrimIgnoresClicksBesideWalls)
{
    AddWalls({{{0, 0}, {4, 0}}});
    auto* command = Start<CWallTrimCommand>(CWallTrimCommand::ID_WALLTRIM);
    Click(2, 5);
    EXPECT_EQ(command->GetPointCount(), 0);
    Click(2, 0);
    Click(2, 5);
    EXPECT_EQ(command->GetPointCount(), 1);
    Key(27);
}

// ---- TRIMINT ----

TEST_F(WallCommandTest, TrimintSplitsCrossingsWithTheMinimumLength)
{
    // The minimum applies to the pieces a cut would leave. A crossing 0.3 from an end is left
    // whole at 0.5, even for the other wall, whose halves would be 2 long, but is cut at 0.3, so a
    // piece of exactly the minimum is allowed. In the tee the stem ends on the joint, at distance
    // 0, so 0.1 already rules the cut out.
    const struct {
        const char* name;
        std::vector<WALL_LAYOUT> walls;
        std::string minimum;
        // Number of walls afterwards. In the grid each of the 6 walls is crossed 3 times and falls
        // into 4 pieces: 6 * 4 = 24.
        size_t after;
    } cases[] = {
        {"crossing 0.3 from an end, minimum 0.5", {{{0, 0}, {4, 0}}, {{0.3, -2}, {0.3, 2}}}, "0.5", 2},
        {"crossing 0.3 from an end, minimum 0.3", {{{0, 0}, {4, 0}}, {{0.3, -2}, {0.3, 2}}}, "0.3", 4},
        {"crossing 0.3 from an end, no minimum", {{{0, 0}, {4, 0}}, {{0.3, -2}, {0.3, 2}}}, "", 4},
        {"tee, minimum 0", {{{0, 0}, {4, 0}}, {{2, 0}, {2, 3}}}, "0", 3},
        {"tee, minimum 0.1", {{{0, 0}, {4, 0}}, {{2, 0}, {2, 3}}}, "0.1", 2},
        {"parallel", {{{0, 0}, {4, 0}}, {{0, 1}, {4, 1}}}, "0", 2},
        {"grid of three by three", {{{0, 1}, {4, 1}}, {{0, 2}, {4, 2}}, {{0, 3}, {4, 3}},
                                   {{1, 0}, {1, 4}}, {{2, 0}, {2, 4}}, {{3, 0}, {3, 4}}}, "0", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        window->ClearUndo();
        window->RemoveFreeNodes();
        AddWalls(c.walls);
        const std::vector<Axis> before = Axes();
        // The answer has to be waiting before the split starts, since this form of
        // SplitCrossingWalls asks for the minimum length itself.
        driver.AnswerInput(true, c.minimum);
        SplitCrossingWalls(*window);
        // Has to stop the test when nothing was shown, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(driver.ShownItems().empty());
        EXPECT_EQ(driver.ShownItems().back().id, CWallTrimCommand::IDS_MINIMUM_LENGTH);
        EXPECT_EQ(Walls().size(), c.after);
        EXPECT_EQ(FreeJoints(), 0);
        // Every split joint holds all the pieces that meet there.
        for (CNode* node : window->GetNodes())
            EXPECT_NE(node->GetList(NODE_LIST_WALLS).size(), 0u);
        // One undo covers all the cuts of a run, 9 crossings in the grid. Where nothing was cut it
        // must leave the plan as it is.
        window->Undo();
        EXPECT_EQ(Axes(), before);
        EXPECT_EQ(window->GetUndoCurrent(), 0);
    }
}

TEST_F(WallCommandTest, TrimintLeavesWallsWithChildrenAlone)
{
    // The walls cross at x = 2 and x = 1, both clear of the opening from 2.5 to 3.5, so it is
    // having a child at all that keeps the wall whole, not where the child sits.
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{2, -2}, {2, 2}}, {{1, -2}, {1, 2}}});
    AddOpening(*walls[0], {2.5, 0}, {3.5, 0});
    driver.AnswerInput(true, "0");
    SplitCrossingWalls(*window);
    // The wall carrying the opening is not split, so neither are the walls crossing it.
    EXPECT_EQ(Walls().size(), 3u);
}

TEST_F(WallCommandTest, TrimintCancelledChangesNothing)
{
    AddWalls({{{0, 0}, {4, 0}}, {{2, -2}, {2, 2}}});
    driver.AnswerInput(false);
    SplitCrossingWalls(*window);
    EXPECT_EQ(Walls().size(), 2u);
    EXPECT_EQ(window->GetUndoTop(), 0);
}

TEST_F(WallCommandTest, TrimintIsTheOneShotKeyword)
{
    AddWalls({{{0, 0}, {4, 0}}, {{2, -2}, {2, 2}}});
    driver.AnswerInput(true, "0");
    // The keyword does its work inside Start and needs no click, so the window is idle as soon as
    // the call returns.
    Start(CWallTrimCommand::ID_TRIMINT);
    EXPECT_EQ(Walls().size(), 4u);
    EXPECT_TRUE(window->GetCurrentCommand()->IsIdle());
    // One undo step: two captions and two records for each split.
    EXPECT_EQ(window->GetUndoTop(), 6);
    window->Undo();
    EXPECT_EQ(Walls().size(), 2u);
}

// The set walks ids modulo its bucket count: new parts whose ids come before the wall being
// walked are walked all the same, so that no crossing is left unsplit.
TEST_F(WallCommandTest, TrimintSplitsEveryCrossingWhateverTheIdsOfTheParts)
{
    // Sets the ids by hand, which AddWall cannot do, as it assigns a new one to each wall.
    auto add = [&](int32_t id, POINT2D a, POINT2D b) {
        auto* wall = new CWall(window, OBJ_WALL);
        wall->SetId(id);
        wall->SetVertexXY(0, a.x, a.y);
        wall->SetVertexXY(1, b.x, b.y);
        wall->NormalizeDirection();
        wall->AddToDrawing(window, false);
    };
    // Ids high in the buckets; the parts get the project's next ids, far lower.
    add(990, {0, 0}, {4, 0});
    for (int i = 1; i <= 3; ++i)
        add(990 + i, {double(i), -1}, {double(i), 1});
    window->Regenerate();
    // Guards the premise of the test: the next part must land in a bucket before the first wall's
    // id, or the case described above would not be exercised.
    ASSERT_LT(project.GetNextObjectId() % window->GetObjects().GetBucketCount(), 990);
    SplitCrossingWalls(*window, 0.0);
    // The long wall falls into 4 pieces and each of the three short ones into 2: 4 + 3 * 2 = 10.
    EXPECT_EQ(Walls().size(), 10u);
    for (int i = 1; i <= 3; ++i) {
        CNode* joint = window->FindNodeAt(i, 0);
        ASSERT_NE(joint, nullptr) << i;
        EXPECT_EQ(joint->GetList(NODE_LIST_WALLS).size(), 4u) << i;
    }
}

// A tee whose stem meets the other wall inside its door is refused whole with a message, the
// stem not extended either; beside the door the wall is split and the door goes with the part
// that holds it, where it stood.
TEST_F(WallCommandTest, WalltrimKeepsDoorsWholeAndInTheirPart)
{
    // At 2.5 the stem would hit the door. A cut at 1 leaves the door on the part from 1 to 6, one
    // at 4 on the part from 0 to 4, and the original wall object is expected to be the start part.
    const struct {
        double stemX;   // the stem meets the wall from (0, 0) to (6, 0), door at 2..3
        bool trimmed;
        bool doorOnStartPart;
    } cases[] = {{2.5, false, false}, {1.0, true, false}, {4.0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stemX);
        ClearPlan();
        window->ClearUndo();
        window->RemoveFreeNodes();
        std::vector<CWall*> walls = AddWalls({{{0, 0}, {6, 0}}, {{c.stemX, 1}, {c.stemX, 3}}});
        auto* door = new CDoorWindow(window);
        door->AssignNewId();
        door->SetReference(CDoorWindow::REFERENCE_AXIS);
        // Measured from the end at 6, distance 3 and width 1 put the door at 2 to 3. This makes
        // the cut at 4 the hard case: the start part now ends at 4, where an unchanged distance
        // would move the door to 0 to 1.
        door->SetMeasuredFrom(CDoorWindow::FROM_END);
        door->SetDistance(3.0);
        door->SetWidth(1.0);
        window->GetObjects().Add(door);
        door->AddParent(*walls[0], true);
        window->Regenerate();
        const std::vector<Axis> before = Axes();
        const double doorStart = std::min(door->X(0), door->X(1));
        // The driver's boxes add up over the cases, so only the growth since this point tells
        // whether a message was shown.
        const size_t boxes = driver.Boxes().size();
        Start<CWallTrimCommand>(CWallTrimCommand::ID_WALLTRIM);
        Click(c.stemX, 2.0);
        Click(5.5, 0.0);
        EXPECT_EQ(driver.Boxes().size(), boxes + (c.trimmed ? 0 : 1));
        if (!c.trimmed) {
            EXPECT_EQ(Axes(), before);
            EXPECT_EQ(window->GetUndoTop(), 0);
            // A refused case ends its command here, before the next one removes the walls it may
            // still hold.
            window->CancelCommands();
            continue;
        }
        EXPECT_EQ(Walls().size(), 3u);
        CWall* host = door->GetHostWall();
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host == walls[0], c.doorOnStartPart);
        EXPECT_TRUE(door->FitsItsWall());
        EXPECT_NEAR(std::min(door->X(0), door->X(1)), doorStart, 1e-4);
    }
}

// TRIMINT against splitting one crossing at a time, each split brought up to date at once:
// the same pieces, joints and outlines' boxes.
TEST_F(WallCommandTest, TrimintLeavesWhatSplittingOneCrossingAtATimeLeaves)
{
    using Joint = std::array<double, 3>;
    // Snapshot to compare the two routes by. Both lists are sorted because the routes may create
    // joints and pieces in a different order, and coordinates go through Round as they are
    // compared exactly. The third number of a joint is its count of walls.
    const auto plan = [this]() {
        std::vector<Joint> joints;
        for (CNode* node : window->GetNodes())
            joints.push_back({Round(node->GetX()), Round(node->GetY()),
                              double(node->GetList(NODE_LIST_WALLS).size())});
        std::sort(joints.begin(), joints.end());
        std::vector<Axis> boxes;
        for (CWall* wall : Walls()) {
            const BOX2D& box = wall->GetBox();
            boxes.push_back({Round(box.xmin), Round(box.ymin), Round(box.xmax), Round(box.ymax)});
        }
        std::sort(boxes.begin(), boxes.end());
        return std::tuple(Axes(), joints, boxes);
    };
    // Cuts the first crossing it finds, then starts over with a fresh list, because a cut adds a
    // wall and changes the ends of the old one. It is done when a whole pass finds nothing to cut.
    const auto splitOneAtATime = [this]() {
        for (bool split = true; split;) {
            split = false;
            const std::vector<CWall*> walls = Walls();
            for (size_t a = 0; a < walls.size() && !split; ++a)
                for (size_t b = a + 1; b < walls.size() && !split; ++b) {
                    const SEGMENT2D sa{{walls[a]->X(0), walls[a]->Y(0)}, {walls[a]->X(1), walls[a]->Y(1)}};
                    const SEGMENT2D sb{{walls[b]->X(0), walls[b]->Y(0)}, {walls[b]->X(1), walls[b]->Y(1)}};
                    POINT2D x{};
                    bool inA = false, inB = false;
                    // Walls that only touch at their ends are passed over. Counting them as a
                    // split would change nothing and repeat the pass forever.
                    if (!IntersectSegmentsInterior(sa, sb, x, inA, inB) || (!inA && !inB))
                        continue;
                    CNode* joint = window->FindOrCreateNode(x.x, x.y);
                    // In a tee only one of the two is cut, the wall that has the point inside it;
                    // the stem already ends there.
                    if (inA)
                        walls[a]->SplitAtNode(joint, false);
                    if (inB)
                        walls[b]->SplitAtNode(joint, false);
                    split = true;
                }
        }
        // A joint left without walls would appear in the snapshot with a count of 0 and spoil the
        // comparison.
        window->RemoveFreeNodes();
        window->Regenerate();
    };
    const struct {
        const char* name;
        // Where a layout gives two more numbers they are thickness and delta; otherwise 0.2 and
        // 0.1 hold. Mixed values make the boxes depend on how the outlines meet at the joints.
        std::vector<WALL_LAYOUT> walls;
    } cases[] = {
        {"one crossing", {{{0, 0}, {4, 0}}, {{2, -2}, {2, 2}}}},
        {"grid of three by three", {{{0, 1}, {4, 1}}, {{0, 2}, {4, 2}}, {{0, 3}, {4, 3}},
                                   {{1, 0}, {1, 4}}, {{2, 0}, {2, 4}}, {{3, 0}, {3, 4}}}},
        // Three walls through one point: the second crossing there finds the first's joint.
        {"three through one point", {{{0, 0}, {4, 4}}, {{0, 4}, {4, 0}}, {{2, -1}, {2, 5}}}},
        {"slanted", {{{0, 0}, {5, 3}}, {{0, 3}, {5, 0}}, {{1, -1}, {1, 4}}, {{4, -1}, {2, 5}}}},
        {"tees and crossings", {{{0, 0}, {6, 0}}, {{2, 0}, {2, 3}}, {{4, -2}, {4, 2}}, {{1, 1}, {5, 1}}}},
        {"thick walls in a row", {{{0, 0}, {9, 0}, 0.4, 0.2}, {{1, -1}, {1, 1}, 0.3, 0.0},
                                 {{3, -1}, {3, 1}, 0.2, 0.2}, {{5, -1}, {5, 1}}, {{7, -1}, {7, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        window->ClearUndo();
        window->RemoveFreeNodes();
        AddWalls(c.walls);
        window->Regenerate();
        SplitCrossingWalls(*window, 0.0);
        const auto trimint = plan();
        // The snapshot holds plain numbers, so it outlives the undo, which puts the uncut walls
        // back for the second route.
        window->Undo();
        splitOneAtATime();
        const auto oneAtATime = plan();
        EXPECT_EQ(std::get<0>(trimint), std::get<0>(oneAtATime)) << "pieces";
        EXPECT_EQ(std::get<1>(trimint), std::get<1>(oneAtATime)) << "joints";
        EXPECT_EQ(std::get<2>(trimint), std::get<2>(oneAtATime)) << "boxes";
        // Without this, two routes that both cut nothing would agree and pass.
        EXPECT_GT(std::get<0>(trimint).size(), c.walls.size());
    }
}
