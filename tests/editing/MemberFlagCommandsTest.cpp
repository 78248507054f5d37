// SETDIR and TRIMSTAT over the every-kind plan, by scripted clicks: the direction flag by the
// order of the picks and the offset mirrored only on a change, one undo step for a run; the
// trim rule of the end nearer to the click, toggled back by a second click, with no record
// but the project marked modified.

#include "EditingTestSupport.h"

#include "editing/SetdirCommand.h"
#include "editing/TrimstatCommand.h"

#include <algorithm>

namespace {

// A slab walks its beams again when one is reversed and may then start its outline and its
// parent list elsewhere round the same loop; the tests below look at the members.
PLAN_SNAPSHOT WithoutObject(PLAN_SNAPSHOT snapshot, int32_t id)
{
    std::erase_if(snapshot.objects, [id](const PLAN_OBJECT_STATE& o) { return o.id == id; });
    return snapshot;
}

}  // namespace

TEST_F(EditingTest, SetdirFlagFollowsTheOrderOfThePicks)
{
    project.SetWorkingMode(1);   // beams are picked on the formwork plan
    struct Case {
        const char* name;
        size_t beam;            // the plan's beam: 0 bottom (0,0)-(10,0), 1 right (10,0)-(10,6)
        POINT2D first, second;  // the two picks
        bool reversed;
    };
    const Case cases[] = {
        {"right then left", 0, {9, 0}, {1, 0}, true},
        {"left then right", 0, {1, 0}, {9, 0}, false},
        {"bottom then top (90)", 1, {10, 1}, {10, 5}, false},
        {"top then bottom (270)", 1, {10, 5}, {10, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawObject* beam = Object(plan.beams[c.beam]);
        beam->SetFlags2(OBJF2_REVERSED, false);
        beam->SetDelta(0.05);
        window->Regenerate();
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        const int32_t records = window->GetUndoCurrent();
        Start(CSetdirCommand::ID_SETDIR);
        Click(c.first.x, c.first.y);
        EXPECT_EQ(status.Last(), Text(CSetdirCommand::IDS_SECOND_END));
        Click(c.second.x, c.second.y);
        EXPECT_EQ(status.Last(), Text(CSetdirCommand::IDS_PICK_MEMBER));
        Key(27);
        EXPECT_FALSE(Running());
        EXPECT_EQ(beam->HasFlags2(OBJF2_REVERSED), c.reversed);
        // The offset is mirrored across the width only when the flag changed.
        EXPECT_NEAR(beam->GetDelta(), c.reversed ? 0.2 : 0.05, 1e-12);
        EXPECT_EQ(window->GetUndoCurrent(), records + 3);
        EXPECT_EQ(LastGroupSize(), 3);
        window->Undo();
        EXPECT_EQ(ComparePlans(WithoutObject(before, plan.slab),
                               WithoutObject(TakePlanSnapshot(*window), plan.slab)), "");
    }
}

TEST_F(EditingTest, SetdirRunOfThreeMembersIsOneStepAndRepeatsNeedAnotherPick)
{
    project.SetWorkingMode(1);
    for (int32_t id : plan.beams)
        Object(id)->SetDelta(0.05);
    window->Regenerate();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    Start(CSetdirCommand::ID_SETDIR);
    Click(9, 0), Click(1, 0);     // bottom: reversed
    // The same member again right away is not taken.
    Click(1, 0);
    EXPECT_EQ(status.Last(), Text(CSetdirCommand::IDS_PICK_MEMBER));
    Click(10, 5), Click(10, 1);   // right: reversed
    Click(1, 6), Click(9, 6);     // top: left to right, not reversed
    // Back to the bottom beam, the other way: reversed twice gives the offset back, and the
    // step still undoes to the state before the run (the first copy is kept).
    Click(1, 0), Click(9, 0);
    EXPECT_FALSE(Object(plan.beams[0])->HasFlags2(OBJF2_REVERSED));
    EXPECT_NEAR(Object(plan.beams[0])->GetDelta(), 0.05, 1e-12);
    EXPECT_TRUE(Object(plan.beams[1])->HasFlags2(OBJF2_REVERSED));
    RightClick(20, 20);   // ends the run like Esc
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 3);
    window->Undo();
    EXPECT_EQ(ComparePlans(WithoutObject(before, plan.slab),
                           WithoutObject(TakePlanSnapshot(*window), plan.slab)), "");
    // Esc with nothing set records nothing.
    const int32_t records = window->GetUndoCurrent();
    Start(CSetdirCommand::ID_SETDIR);
    Key(27);
    EXPECT_EQ(window->GetUndoCurrent(), records);
}

TEST_F(EditingTest, TrimstatTogglesTheNearerEndAndMarksTheProjectModified)
{
    CWall& wall = AddWall({{0, 12}, {8, 12}});
    window->Regenerate();
    project.SetModified(false);
    const uint32_t flags = wall.GetFlags2();
    Start(CTrimstatCommand::ID_TRIMSTAT);
    const bool reversed = wall.X(0) > 4.0;
    const uint32_t leftEnd = reversed ? OBJF2_RTRIM : OBJF2_LTRIM;
    const uint32_t rightEnd = reversed ? OBJF2_LTRIM : OBJF2_RTRIM;
    Click(1, 12);
    EXPECT_EQ(status.Last(), Text(CTrimstatCommand::IDS_CHANGED));
    EXPECT_EQ(wall.GetFlags2(), flags ^ leftEnd);
    Click(7, 12.05);
    EXPECT_EQ(wall.GetFlags2(), flags ^ leftEnd ^ rightEnd);
    Click(1, 12);
    Click(7, 12);
    EXPECT_EQ(wall.GetFlags2(), flags);
    Click(30, 25);
    EXPECT_EQ(status.Last(), Text(CTrimstatCommand::IDS_NOT_FOUND));
    EXPECT_TRUE(Running());   // until Esc
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    // No undo record, yet closing must ask to save.
    EXPECT_TRUE(project.IsModified());
}
