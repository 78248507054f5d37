// CLONE over the every-kind plan: sets placed relative to the first origin, duplicates dropped
// for the kinds that check them, copies without links, each set one undo step.

#include "EditingTestSupport.h"

#include "editing/CloneCommand.h"
#include "model/TypeCodes.h"

#include <map>

class CloneCommandTest : public EditingTest {
protected:
    std::map<int32_t, int> CountByType() const
    {
        std::map<int32_t, int> counts;
        for (CDrawObject* o : window->GetObjects())
            ++counts[o->GetType()];
        return counts;
    }
};

TEST_F(CloneCommandTest, SetsLandRelativeToTheFirstOriginEachOneUndoStep)
{
    // Doors are not among the kinds CLONE takes (a door without its wall's link cannot stand).
    SelectObjects({plan.door, plan.walls[0], plan.lines[0]});
    CCloneCommand* clone = Start<CCloneCommand>(CCloneCommand::ID_CLONE);
    EndSelection();
    EXPECT_EQ(status.Last(), Text(CCloneCommand::IDS_BASE_POINT));
    const std::map<int32_t, int> counts = CountByType();
    const POINT2D wallStart{Object(plan.walls[0])->X(0), Object(plan.walls[0])->Y(0)};
    struct Step {
        const char* name;
        POINT2D at;
        int addedWalls, addedLines;
    };
    const Step steps[] = {
        // On the sources: the wall is equal to the one there, the line never checks.
        {"at the origin", {1, 1}, 0, 1},
        {"moved up", {1, 21}, 1, 1},
    };
    std::map<int32_t, int> expected = counts;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        Click(s.at.x, s.at.y);
        EXPECT_EQ(clone->GetClones().size(), 2u);
        Click(s.at.x, s.at.y);
        ASSERT_TRUE(Running());
        EXPECT_EQ(status.Last(), Text(CCloneCommand::IDS_BASE_POINT));
        expected[OBJ_WALL] += s.addedWalls;
        expected[OBJ_LINE] += s.addedLines;
        EXPECT_EQ(CountByType(), expected);
        EXPECT_EQ(LastGroupSize(), s.addedWalls + s.addedLines + 2);
        // Copies carry no links.
        for (CDrawObject* o : window->GetObjects()) {
            bool old = false;
            for (const PLAN_OBJECT_STATE& st : before.objects)
                old = old || st.id == o->GetId();
            if (old)
                continue;
            EXPECT_EQ(o->GetParentCount(), 0);
            EXPECT_EQ(o->GetChildCount(), 0);
            if (o->GetType() == OBJ_WALL) {
                EXPECT_NEAR(o->Y(0), wallStart.y + 20, 1e-9);
            }
        }
        EXPECT_EQ(CheckPlanConsistency(*window, false), "");
        ExpectUndoRedo(before, s.name);
    }
    // Esc with a set waiting drops it.
    Click(5, 5);
    Move(6, 6);
    window->CancelCommands();
    EXPECT_FALSE(Running());
    EXPECT_EQ(CountByType(), expected);
}

TEST_F(CloneCommandTest, AnEmptySelectionEndsTheCommand)
{
    Start<CCloneCommand>(CCloneCommand::ID_CLONE);
    EXPECT_EQ(status.Last(), Text(CCloneCommand::IDS_SELECT));
    EndSelection();
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}
