// ENDEDIT over the every-kind plan, by scripted clicks and keys: an end dropped in a column
// takes the column's joint, an end snapped onto the middle of a wall splits that wall and one
// UNDO restores both, the space bar steps the body's side, the refusals keep the drag, and
// Esc puts the end and the side back.

#include "EditingTestSupport.h"

#include "editing/EndeditCommand.h"
#include "model/Node.h"

namespace {

int CountOfType(CDrawWnd& window, int32_t type)
{
    int n = 0;
    for (CDrawObject* o : window.GetObjects())
        n += o->GetType() == type;
    return n;
}

}  // namespace

TEST_F(EditingTest, EndeditIntoAColumnTakesItsJointAndUndoes)
{
    // The left wall runs between the columns at (0, 0) and (0, 6).
    CDrawObject* wall = Object(plan.walls[3]);
    const int end = wall->Y(0) > 3.0 ? 0 : 1;
    const int32_t columnJoint = Object(plan.columns[2])->GetNodeId(0);
    Start(CEndeditCommand::ID_ENDEDIT);
    EXPECT_EQ(status.Last(), Text(CEndeditCommand::IDS_PICK));
    Click(0.0, 5.5);
    EXPECT_EQ(status.Last(), Text(CEndeditCommand::IDS_NEW_END));
    ASSERT_EQ(Object(plan.walls[3]), wall);
    Move(5, 5);
    // Anywhere in the column's section at (10, 6).
    Click(10.1, 6.1);
    EXPECT_FALSE(Running());
    EXPECT_EQ(wall->GetNodeId(end), columnJoint);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    EXPECT_EQ(LastGroupSize(), 1);
    ExpectUndoRedo(first, "into the column");
}

TEST_F(EditingTest, EndeditOntoTheMiddleOfAWallSplitsItInOneStep)
{
    CWall& added = AddWall({{5, 2}, {5, 4}});
    window->Regenerate();
    window->SetSnap(CDrawWnd::SNAP_NEAREST, true);
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    const int walls = CountOfType(*window, OBJ_WALL);
    Start(CEndeditCommand::ID_ENDEDIT);
    Click(5, 2.3);
    Click(5, 0.05);
    EXPECT_FALSE(Running());
    EXPECT_EQ(CountOfType(*window, OBJ_WALL), walls + 1);
    EXPECT_TRUE(NearJoint(5, 0));
    EXPECT_EQ(window->FindNodeAt(5, 0)->GetList(NODE_LIST_WALLS).size(), 3u);
    EXPECT_NEAR(std::min(added.Y(0), added.Y(1)), 0.0, 1e-9);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    // The split's records and the end edit: one group.
    EXPECT_EQ(LastGroupSize(), window->GetUndoCurrent());
    EXPECT_GE(LastGroupSize(), 3);
    ExpectUndoRedo(before, "split");
    window->Undo();
    EXPECT_EQ(CountOfType(*window, OBJ_WALL), walls);
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}

TEST_F(EditingTest, EndeditSpaceStepsTheSideAndEscPutsEverythingBack)
{
    CDrawObject* wall = Object(plan.walls[3]);
    ASSERT_NEAR(wall->GetDelta(), 0.1, 1e-12);   // middle of 0.2
    struct Step {
        int status;
        double delta;
    };
    const Step steps[] = {{CEndeditCommand::IDS_BOTTOM, 0.2},
                          {CEndeditCommand::IDS_TOP, 0.0},
                          {CEndeditCommand::IDS_MIDDLE, 0.1}};
    Start(CEndeditCommand::ID_ENDEDIT);
    Key(' ');   // no end is dragged yet: nothing to step
    EXPECT_NEAR(wall->GetDelta(), 0.1, 1e-12);
    Click(0.0, 5.5);
    Move(3, 4);
    for (const Step& s : steps) {
        Key(' ');
        EXPECT_EQ(status.Last(), Text(s.status));
        EXPECT_NEAR(wall->GetDelta(), s.delta, 1e-12);
    }
    Key(' ');
    Move(2, 3);
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
    EXPECT_EQ(CEndeditCommand::ModeOf(0.2, 0.0), CEndeditCommand::DELTA_TOP);
    EXPECT_EQ(CEndeditCommand::ModeOf(0.2, 0.2), CEndeditCommand::DELTA_BOTTOM);
    EXPECT_EQ(CEndeditCommand::ModeOf(0.2, 0.05), CEndeditCommand::DELTA_FREE);
    // A zero thickness is top: the last rule wins.
    EXPECT_EQ(CEndeditCommand::ModeOf(0.0, 0.0), CEndeditCommand::DELTA_TOP);
}

TEST_F(EditingTest, EndeditRefusalsKeepTheDrag)
{
    AddWall({{12, 0}, {12, 4}});
    AddWall({{12, 0}, {14, 0}});
    window->Regenerate();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    struct Case {
        const char* name;
        POINT2D pick, drop;
        int status;
    };
    const Case cases[] = {
        {"on its other end", {12, 3.7}, {12, 0}, CEndeditCommand::IDS_SAME_POINTS},
        // The column at (0, 0) already holds the wall's other end.
        {"into the other end's column", {0, 5.5}, {0.1, 0.1}, CEndeditCommand::IDS_SAME_POINTS},
        {"onto another wall's place", {13.7, 0}, {12, 4}, CEndeditCommand::IDS_DUPLICATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(CEndeditCommand::ID_ENDEDIT);
        Click(c.pick.x, c.pick.y);
        Click(c.drop.x, c.drop.y);
        EXPECT_EQ(status.Last(), Text(c.status));
        EXPECT_TRUE(Running());
        Key(27);
        EXPECT_FALSE(Running());
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    }
    // A click on another kind keeps waiting.
    Start(CEndeditCommand::ID_ENDEDIT);
    Click(3, 2);   // the line
    EXPECT_EQ(status.Last(), Text(CEndeditCommand::IDS_WRONG_OBJECT));
    EXPECT_TRUE(Running());
    Key(27);
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}
