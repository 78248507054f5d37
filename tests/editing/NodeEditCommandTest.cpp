// STRNODE and ROTNODE over the every-kind plan, joints chosen through "@NODESEL" and moved by
// scripted clicks and keys: a shared joint drags the ends of both walls and its column, the
// objects that may not be edited stay behind, a drop on a joint merges, a clash is refused,
// a turned joint turns its column, one UNDO puts everything back and Esc does so without a
// record.

#include "EditingTestSupport.h"
#include "StepRoundTrip.h"

#include "editing/RotnodeCommand.h"
#include "editing/StrnodeCommand.h"
#include "drafting/Line.h"
#include "model/Node.h"
#include "model/Project.h"
#include "structure/Beam.h"
#include "structure/Slab.h"
#include "support/SavedPlanBytes.h"

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr JOINT_IDS kJointIds = JOINT_IDS::Exact;

bool HasEndAt(const CDrawObject* object, double x, double y)
{
    for (int i = 0; i < 2; ++i)
        if (std::fabs(object->X(i) - x) < 1e-9 && std::fabs(object->Y(i) - y) < 1e-9)
            return true;
    return false;
}

}  // namespace

class NodeEditTest : public EditingTest {
protected:
    // Starts the command and picks the joints in the joint selection on top of it.
    void StartWithJoints(int32_t id, const std::vector<POINT2D>& joints)
    {
        Start(id);
        ASSERT_NE(window->GetTransparentCommand(), nullptr);
        for (const POINT2D& p : joints)
            Click(p.x, p.y);
        EndSelection();
        ASSERT_EQ(window->GetTransparentCommand(), nullptr);
    }
    // The joint at from dragged to to (STRNODE), or turned about (5, 3) until from points at
    // to (ROTNODE); given up with Esc before the last click, or after it when refused.
    void DragOrTurnJoint(const POINT2D& from, const POINT2D& to, bool rotate, bool giveUp = false)
    {
        StartWithJoints(rotate ? int32_t(CRotnodeCommand::ID_ROTNODE) : int32_t(CStrnodeCommand::ID_STRNODE), {from});
        if (rotate)
            Click(5, 3);
        Click(from.x, from.y);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        if (!giveUp)
            Click(to.x, to.y);
        if (Running())
            Key(27);
    }
};

TEST_F(NodeEditTest, StrnodeDragsTheSharedJointAndLeavesLockedObjectsBehind)
{
    // On the architectural plan the beams are of the other working mode: they stay behind.
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    StartWithJoints(CStrnodeCommand::ID_STRNODE, {{10, 6}});
    EXPECT_EQ(status.Last(), Text(CEditingCommand::IDS_BASE_POINT));
    Click(10, 6);
    EXPECT_EQ(status.Last(), Text(CStrnodeCommand::IDS_NEW_PLACES));
    EXPECT_TRUE(Object(plan.walls[1])->HasFlags(OBJF_HIDDEN));
    Move(10.5, 6.5);
    Click(11, 7);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(HasEndAt(Object(plan.walls[1]), 11, 7));   // right wall
    EXPECT_TRUE(HasEndAt(Object(plan.walls[2]), 11, 7));   // top wall
    EXPECT_TRUE(HasEndAt(Object(plan.walls[1]), 10, 0));   // far ends stay
    EXPECT_TRUE(HasEndAt(Object(plan.walls[2]), 0, 6));
    EXPECT_FALSE(Object(plan.walls[1])->HasFlags(OBJF_HIDDEN));
    EXPECT_EQ(window->FindNodeById(Object(plan.columns[2])->GetNodeId(0)), window->FindNodeAt(11, 7));
    EXPECT_TRUE(HasEndAt(Object(plan.beams[1]), 10, 6));
    EXPECT_TRUE(HasEndAt(Object(plan.beams[2]), 10, 6));
    EXPECT_FALSE(window->FindNodeAt(11, 7)->IsSelected());
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    EXPECT_EQ(LastGroupSize(), 1);
    ExpectUndoRedo(before, "shared joint");
}

TEST_F(NodeEditTest, StrnodeDropOnAJointMergesAndAClashIsRefused)
{
    auto* line = new CLine(window);
    line->AssignNewId();
    line->SetVertexXY(0, 6, 2);
    line->SetVertexXY(1, 6, 4);
    window->GetObjects().Add(line);
    line->ConnectToNodes();
    AddWall({{12, 0}, {12, 4}});
    AddWall({{12, 0}, {14, 0}});
    window->Regenerate();
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);

    // (14, 0) onto (12, 4) makes the second wall a copy of the first: refused, still dragging.
    StartWithJoints(CStrnodeCommand::ID_STRNODE, {{14, 0}});
    Click(14, 0);
    Click(12, 4);
    EXPECT_EQ(status.Last(), Text(CNodeEditCommand::IDS_JOINTS_CLASH));
    EXPECT_TRUE(Running());
    Key(27);
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");

    // The second line's end onto the new line's end: the two joints become one.
    StartWithJoints(CStrnodeCommand::ID_STRNODE, {{4, 4}});
    Click(4, 4);
    Click(6, 4);
    EXPECT_FALSE(Running());
    int joints = 0;
    for (CNode* node : window->GetNodes())
        joints += std::fabs(node->GetX() - 6) < 1e-9 && std::fabs(node->GetY() - 4) < 1e-9;
    EXPECT_EQ(joints, 1);
    EXPECT_EQ(window->FindNodeAt(6, 4)->GetList(NODE_LIST_OTHERS).size(), 2u);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    ExpectUndoRedo(before, "merge");
}

TEST_F(NodeEditTest, EscAndEmptySelectionsLeaveThePlanAsItWas)
{
    struct Case {
        const char* name;
        int32_t command;
        std::vector<POINT2D> joints;
        std::vector<POINT2D> clicks;   // after the joint selection
    };
    const Case cases[] = {
        // Esc must bring the joint back and merge the beams left behind into it again.
        {"strnode dragged", CStrnodeCommand::ID_STRNODE, {{10, 6}, {4, 2}}, {{10, 6}}},
        {"rotnode turning", CRotnodeCommand::ID_ROTNODE, {{10, 6}}, {{10, 0}, {10, 6}}},
        {"rotnode centre only", CRotnodeCommand::ID_ROTNODE, {{10, 6}}, {{10, 0}}},
        {"no joint", CStrnodeCommand::ID_STRNODE, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithJoints(c.command, c.joints);
        if (c.joints.empty()) {
            EXPECT_FALSE(Running());
            continue;
        }
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        Move(7.3, 4.1);
        Move(8.6, 5.9);
        Key(27);
        EXPECT_FALSE(Running());
        EXPECT_EQ(window->GetUndoCurrent(), 0);
        EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        for (int32_t id : plan.walls)
            EXPECT_FALSE(Object(id)->HasFlags(OBJF_HIDDEN));
    }
}

TEST_F(NodeEditTest, RotnodeTurnsTheJointAndItsColumn)
{
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
    const double columnAngle = Object(plan.columns[2])->GetPlanAngle();
    StartWithJoints(CRotnodeCommand::ID_ROTNODE, {{10, 6}});
    Click(10, 0);   // centre
    EXPECT_EQ(status.Last(), Text(CRotnodeCommand::IDS_BASE_ANGLE));
    Click(10, 6);   // reference: straight up
    EXPECT_EQ(status.Last(), Text(CRotnodeCommand::IDS_FINISH));
    Key(' ');
    EXPECT_EQ(status.Last(), Text(CRotnodeCommand::IDS_LOCAL));
    Key(' ');
    Move(8, 5.8);
    Click(7, 5.2);
    EXPECT_FALSE(Running());
    const double turn = std::atan2(5.2, -3.0) * 180.0 / M_PI - 90.0;
    const double r = 6.0;
    const POINT2D expected{10.0 + r * std::cos((90.0 + turn) * M_PI / 180.0),
                           r * std::sin((90.0 + turn) * M_PI / 180.0)};
    EXPECT_TRUE(window->FindNodeAt(expected.x, expected.y) != nullptr);
    EXPECT_NEAR(Object(plan.columns[2])->GetPlanAngle(), columnAngle + turn, 1e-7);
    EXPECT_EQ(CheckPlanConsistency(*window, true), "");
    ExpectUndoRedo(before, "rotnode");
    window->Undo();
    EXPECT_NEAR(Object(plan.columns[2])->GetPlanAngle(), columnAngle, 1e-9);
}

TEST_F(NodeEditTest, RandomJointAndEndEditsUndoAndRedoToTheSamePlan)
{
    // Joints and ends of the plan's walls and lines, moved to random grid points; each step
    // is compared after it, after its undo and after its redo.
    const std::vector<POINT2D> places = {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {2, 2}, {4, 2}, {4, 4}};
    std::mt19937 random;
    int recorded = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        random.seed(seed);
        for (int i = 0; i < 12; ++i) {
            const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
            const int32_t records = window->GetUndoCurrent();
            std::vector<POINT2D> live;
            for (const POINT2D& p : places)
                if (window->FindNodeAt(p.x, p.y))
                    live.push_back(p);
            ASSERT_FALSE(live.empty());
            const POINT2D from = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
            const POINT2D to{std::uniform_int_distribution<int>(-20, 120)(random) / 10.0,
                             std::uniform_int_distribution<int>(-20, 80)(random) / 10.0};
            const bool rotate = std::uniform_int_distribution<int>(0, 1)(random) == 1;
            SCOPED_TRACE(std::to_string(i) + (rotate ? " rotnode " : " strnode ") + std::to_string(from.x) +
                         "," + std::to_string(from.y) + " -> " + std::to_string(to.x) + "," +
                         std::to_string(to.y));
            DragOrTurnJoint(from, to, rotate);   // refused: Esc puts everything back
            EXPECT_EQ(CheckPlanConsistency(*window, true), "");
            if (window->GetUndoCurrent() == records) {
                EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
                continue;
            }
            ++recorded;
            ExpectUndoRedo(before, "step");
            // Every other step stays undone.
            if (i % 2 == 1)
                window->Undo();
        }
    }
    EXPECT_GE(recorded, 18) << "most steps move a joint";
}

TEST_F(NodeEditTest, JointEditsAtColumnsMetAfterTheirBeamsSaveAsAWholeRegenerationAndUndoToTheSameBytes)
{
    // In the formwork mode the beams on the column joints come along, and the slab in them
    // reads the beams' ends as the columns cut them. The columns are put after the beams in
    // the set, as a column pasted or brought back by an undo stands: a beam then regenerates
    // before the column at its joint has followed the joint. Each step, then its undo, saves
    // as a whole regeneration leaves the plan, and the undo as the plan was before the step.
    project.ToggleWorkingMode();
    // The set walks its objects by id: each column takes an id above the beams'.
    for (int32_t& id : plan.columns) {
        CDrawObject* column = Object(id);
        column->Disconnect();
        ASSERT_TRUE(window->GetObjects().Remove(column));
        column->AssignNewId();
        window->GetObjects().Add(column);
        column->ConnectRestored();
        id = column->GetId();
    }
    window->Regenerate();
    ASSERT_EQ(CheckPlanConsistency(*window, true), "");
    for (int32_t beam : plan.beams)
        for (int32_t column : plan.columns)
            ASSERT_LT(window->GetObjects().OrderOf(Object(beam)), window->GetObjects().OrderOf(Object(column)));
    window->ClearUndo();
    const std::vector<POINT2D> corners = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
    std::mt19937 random(97);
    int recorded = 0;
    for (int i = 0; i < 24; ++i) {
        const POINT2D from = corners[size_t(i) % 4];
        const POINT2D to{from.x + std::uniform_int_distribution<int>(-15, 15)(random) / 10.0,
                         from.y + std::uniform_int_distribution<int>(-15, 15)(random) / 10.0};
        const bool rotate = i % 8 >= 4;
        const bool cancel = i % 3 == 2;   // dragged, then Esc
        SCOPED_TRACE(std::to_string(i) + (rotate ? " rotnode " : " strnode ") + std::to_string(from.x) + "," +
                     std::to_string(from.y) + " -> " + std::to_string(to.x) + "," + std::to_string(to.y) +
                     (cancel ? " cancelled" : ""));
        const SAVED_PLAN before = SavePlanBytes(*window, kJointIds);
        const int32_t records = window->GetUndoCurrent();
        DragOrTurnJoint(from, to, rotate, cancel);
        bool pushed = false;
        ASSERT_EQ(CheckStepRoundTrip(*window, kJointIds, before, records, pushed), "");
        if (!pushed)
            continue;
        ++recorded;
        // Every other step stays undone.
        if (i % 2 == 1)
            window->Undo();
    }
    EXPECT_GE(recorded, 10) << "most steps move a joint";
}

// The joint drags of DragsThatTurnMembersRoundUndoToTheSameSavedBytes (below), with a tie beam
// and a panel on two corners too when asked.
class MemberTurningDrags : public NodeEditTest {
protected:
    void Run(bool tieBeamAndPanel)
    {
        // A joint at an end of a member a slab walks (every other step the one it walks
        // first), dragged or turned through a point of the plan to the far side of it: the
        // members on the joint that come to point leftward are turned round, and a slab whose
        // first member turns is walked back from another corner and side. The undo turns the
        // members back as they were; the slab must walk as it did too. Beside the slab in the
        // beams a second one walks the walls, and a line ends at a corner; the formwork mode
        // drags the beams (the walls stay behind), the architectural mode the walls. Each step
        // saves as a whole regeneration leaves it, its undo as the plan was and its redo as the
        // step left it; every seed's steps kept, undone, give its first plan.
        auto* wallSlab = new CSlab(window, CSlab::KIND_SLAB);
        wallSlab->AssignNewId();
        for (int32_t wall : plan.walls)
            wallSlab->AddParent(*Object(wall), true);
        wallSlab->SetSide(CSlab::SIDE_LEFT);
        window->GetObjects().Add(wallSlab);
        const int32_t slabs[2] = {plan.slab, wallSlab->GetId()};
        // A tie beam and a panel from two corners outward, dragged along with the beams.
        const struct {
            int32_t type, subtype;
            POINT2D from, to;
        } extras[] = {{OBJ_TIE_BEAM, 5, {10, 6}, {13, 8}}, {OBJ_BEAM, OBJ_PANEL, {0, 6}, {-3, 8}}};
        for (const auto& e : extras) {
            if (!tieBeamAndPanel)
                break;
            auto* member = new CBeam(window, e.type, e.subtype);
            member->AssignNewId();
            member->SetVertexXY(0, e.from.x, e.from.y);
            member->SetVertexXY(1, e.to.x, e.to.y);
            member->SetThickness(0.25);
            member->SetDelta(0.125);
            window->GetObjects().Add(member);
            member->ConnectRestored();
        }
        auto* line = new CLine(window);
        line->AssignNewId();
        line->SetVertexXY(0, 10, 0);
        line->SetVertexXY(1, 13, -2);
        window->GetObjects().Add(line);
        line->ConnectToNodes();
        window->Regenerate();
        ASSERT_EQ(CheckPlanConsistency(*window, true), "");
        int recorded = 0, walksTurned = 0;
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(seed);
            const bool formwork = seed % 2 == 1;
            project.SetWorkingMode(formwork ? CProject::MODE_FORMWORK : CProject::MODE_ARCHITECTURAL);
            window->Regenerate();
            window->ClearUndo();
            const SAVED_PLAN start = SavePlanBytes(*window, kJointIds);
            std::mt19937 random(seed);
            for (int i = 0; i < 20; ++i) {
                // Every other step an end of the member the slab dragged along walks first, whose
                // turning turns the walk; the others an end of any of them.
                const std::vector<int32_t>& members = formwork ? plan.beams : plan.walls;
                const int32_t walkedFirst = Object(slabs[formwork ? 0 : 1])->GetParentId(0);
                const CDrawObject* member =
                    Object(i % 2 == 0 ? walkedFirst : members[std::uniform_int_distribution<size_t>(0, 3)(random)]);
                const int end = std::uniform_int_distribution<int>(0, 1)(random);
                const CNode* joint = member ? member->GetNode(end) : nullptr;
                ASSERT_NE(joint, nullptr);
                const POINT2D from{joint->GetX(), joint->GetY()};
                const POINT2D through{std::uniform_int_distribution<int>(0, 100)(random) / 10.0,
                                      std::uniform_int_distribution<int>(0, 60)(random) / 10.0};
                const POINT2D to{2.0 * through.x - from.x, 2.0 * through.y - from.y};
                const bool rotate = i % 4 == 3;
                SCOPED_TRACE(std::to_string(i) + (rotate ? " rotnode " : " strnode ") + std::to_string(from.x) + "," +
                             std::to_string(from.y) + " -> " + std::to_string(to.x) + "," + std::to_string(to.y));
                int32_t firstWalked[2];
                for (int s = 0; s < 2; ++s)
                    firstWalked[s] = Object(slabs[s])->GetParentId(0);
                const SAVED_PLAN before = SavePlanBytes(*window, kJointIds);
                window->Regenerate();
                ASSERT_EQ(CompareSavedPlans(before, SavePlanBytes(*window, kJointIds)), "")
                    << "a whole regeneration changed the plan before";
                const int32_t records = window->GetUndoCurrent();
                DragOrTurnJoint(from, to, rotate);
                bool pushed = false;
                ASSERT_EQ(CheckStepRoundTrip(*window, kJointIds, before, records, pushed, [&] {
                    for (int s = 0; s < 2; ++s)
                        if (Object(slabs[s])->GetParentId(0) != firstWalked[s])
                            ++walksTurned;
                }), "");
                if (!pushed)
                    continue;
                ++recorded;
                // Every other step stays undone.
                if (i % 2 == 1)
                    window->Undo();
            }
            while (window->GetUndoCurrent() > 0)
                window->Undo();
            ASSERT_EQ(CompareSavedPlans(start, SavePlanBytes(*window, kJointIds)), "") << "every step undone";
        }
        EXPECT_GE(recorded, 60) << "most steps move a joint";
        EXPECT_GE(walksTurned, 8) << "the drags turn slabs' walks round";
    }
};

TEST_F(MemberTurningDrags, DragsThatTurnMembersRoundUndoToTheSameSavedBytes)
{
    Run(false);
}

// With a panel on a corner three members meet there. Seed 3, step 11 turns the far end of a
// beam at it past the other beam, and marks ends free at the joint it turns: the joint with the
// panel is then joined again before the regeneration has put its members back in order.
TEST_F(MemberTurningDrags, WithATieBeamAndAPanel)
{
    Run(true);
}
