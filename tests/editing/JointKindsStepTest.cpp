// A joint where members of two kinds meet, four in all (beams, tie beams, panels, strip
// foundations, walls and the three kinds of slab edge, with or without a column and its
// footing), beside the every-kind plan. Two of its members end at the corners of a triangle
// closed by a third, with a slab on the three. STRNODE and ROTNODE move or turn the joint
// itself or a far end of one of its members, now and then past a neighbour and beyond the
// triangle's corner, so that members swap their order round the joint, ends are freed where
// sides fold back, and the joint is reached both as the step's own and through a member the
// step rebuilds. Oracle: saved bytes. After each step the plan saves as a whole regeneration
// leaves it, its undo as the plan was before and its redo as after it; every step undone gives
// the first plan. Every pair of member kinds is a row of the table, with and without a column.

#include "EditingTestSupport.h"
#include "StepRoundTrip.h"

#include "architecture/Wall.h"
#include "editing/RotnodeCommand.h"
#include "editing/StrnodeCommand.h"
#include "model/Node.h"
#include "model/Project.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/SingleFooting.h"
#include "structure/Slab.h"
#include "structure/StripFoundation.h"
#include "support/SavedPlanBytes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr JOINT_IDS kJointIds = JOINT_IDS::Exact;

enum MemberKind { BEAM, TIE_BEAM, PANEL, STRIP, WALL, ARCH_EDGE, STRUCT_EDGE, RAFT_EDGE, KIND_COUNT };

const char* const kKindNames[KIND_COUNT] = {"beam", "tie beam", "panel", "strip", "wall",
                                            "architectural edge", "structural edge", "raft edge"};

// The table runs once under each base seed, a row's seed the base and its number: 97, and
// bases under which the joins at a joint whose members were already mitred there folded a
// side drawn out past the joint (a rebuilt neighbour joined again), which left a slab on the
// strips with a corner fewer than a whole regeneration gives; and 29000, under which a joint
// turn undone after its redo put a joint back one bit off.
constexpr unsigned kSeeds[] = {97, 18000, 24000, 29000};

struct JOINT_CASE {
    MemberKind first, second;
    bool column;
};

// Every pair of kinds, the same kind twice included, with and without a column.
std::vector<JOINT_CASE> EveryPairOfKinds()
{
    std::vector<JOINT_CASE> cases;
    for (bool column : {false, true})
        for (int a = 0; a < KIND_COUNT; ++a)
            for (int b = a; b < KIND_COUNT; ++b)
                cases.push_back({MemberKind(a), MemberKind(b), column});
    return cases;
}

}  // namespace

class JointKindsStepTest : public EditingTest, public ::testing::WithParamInterface<size_t> {
protected:
    // The joint, in view and clear of the every-kind plan.
    static constexpr POINT2D kHub{25, 15};

    CDrawObject& AddMember(MemberKind kind, POINT2D a, POINT2D b)
    {
        CDrawObject* member = nullptr;
        switch (kind) {
        case WALL:
        case ARCH_EDGE: {
            auto* wall = new CWall(window, kind == WALL ? OBJ_WALL : OBJ_ARCH_SLAB_EDGE);
            if (kind == WALL) {
                wall->SetThickness(0.2);
                wall->SetDelta(0.1);
            }
            member = wall;
            break;
        }
        case STRIP:
        case RAFT_EDGE:
            member = new CStripFoundation(window, kind == STRIP ? OBJ_STRIP_FOUNDATION : OBJ_RAFT_SLAB_EDGE);
            break;
        case STRUCT_EDGE:
            member = new CBeam(window, OBJ_STRUCT_SLAB_EDGE, OBJ_STRUCT_SLAB_EDGE);
            break;
        default: {
            auto* beam = new CBeam(window, kind == TIE_BEAM ? OBJ_TIE_BEAM : OBJ_BEAM,
                                   kind == PANEL ? CBeam::SUBTYPE_PANEL : 5);
            beam->SetThickness(kind == PANEL ? 0.3 : 0.25);
            beam->SetDelta(kind == PANEL ? 0.15 : 0.125);
            member = beam;
            break;
        }
        }
        member->AssignNewId();
        member->SetVertexXY(0, a.x, a.y);
        member->SetVertexXY(1, b.x, b.y);
        window->GetObjects().Add(member);
        member->ConnectRestored();
        return *member;
    }

    // The joint with its members and their triangle; the members from the joint outward.
    std::vector<int32_t> BuildJoint(const JOINT_CASE& c)
    {
        std::uniform_real_distribution<double> share(0.0, 1.0);
        // Two more of the first kind: three of one kind (or four of the two) are mitred at
        // the joint in their order round it, which a step may change.
        const std::vector<MemberKind> kinds{c.first, c.second, c.first, c.first};
        const double turn = 360.0 * share(random);
        const double spread = 20.0 + 140.0 * share(random);
        // The second a sharp or a wide angle from the first, the third between them or across
        // from them, the fourth across.
        const double angles[4] = {turn, turn + spread, turn + (share(random) < 0.5 ? spread / 2.0 : 200.0),
                                  turn + 280.0};
        std::vector<POINT2D> ends;
        for (double angle : angles) {
            const double length = 3.0 + 2.0 * share(random);
            ends.push_back({kHub.x + length * std::cos(angle * M_PI / 180.0), kHub.y + length * std::sin(angle * M_PI / 180.0)});
        }
        // The triangle's third side first: the joint comes after the two corners in the set,
        // so that a regeneration joins it after them (and after an end freed at one).
        CDrawObject& closing = AddMember(kinds[0], ends[0], ends[1]);
        std::vector<CDrawObject*> members;
        for (size_t i = 0; i < kinds.size(); ++i)
            members.push_back(&AddMember(kinds[i], ends[i], kHub));
        if (c.column) {
            auto* column = new CColumn(window);
            column->AssignNewId();
            column->SetOrigin(kHub);
            window->GetObjects().Add(column);
            column->ConnectNew();
            column->SetRectangle(0.4, 0.4, 0.2, 0.2);
            auto* footing = new CSingleFooting(window);
            footing->AssignNewId();
            footing->SetPlacement(0, 0);
            footing->SetWidth(1.5);
            footing->SetHeight(1.5);
            footing->AddParent(*column, true);
            window->GetObjects().Add(footing);
        }
        auto* slab = new CSlab(window, CSlab::KIND_SLAB);
        slab->AssignNewId();
        for (CDrawObject* parent : {members[0], &closing, members[1]})
            slab->AddParent(*parent, true);
        slab->SetSide(CSlab::SIDE_LEFT);
        window->GetObjects().Add(slab);
        window->Regenerate();
        std::vector<int32_t> ids;
        for (const CDrawObject* member : members)
            ids.push_back(member->GetId());
        return ids;
    }
    // Where the member's end lies now.
    POINT2D EndOf(int32_t member, int end) const
    {
        const CNode* node = Object(member)->GetNode(end);
        return node ? POINT2D{node->GetX(), node->GetY()} : POINT2D{Object(member)->X(end), Object(member)->Y(end)};
    }
    // The member's end at the joint it shares with the other (a step may have turned it
    // round); its first end when they share none, or for the member itself.
    POINT2D JointEndOf(int32_t member, int32_t other) const
    {
        const CDrawObject* a = Object(member);
        const CDrawObject* b = Object(other);
        for (int end : {0, 1})
            if (member != other && (a->GetNodeId(end) == b->GetNodeId(0) || a->GetNodeId(end) == b->GetNodeId(1)))
                return EndOf(member, end);
        return EndOf(member, 0);
    }
    // The member's end away from the point.
    POINT2D FarEndOf(int32_t member, POINT2D joint) const
    {
        const POINT2D a = EndOf(member, 0), b = EndOf(member, 1);
        return std::hypot(a.x - joint.x, a.y - joint.y) < std::hypot(b.x - joint.x, b.y - joint.y) ? b : a;
    }

    // The joint at from moved to to (STRNODE), or turned about the centre until from points
    // at to (ROTNODE). Esc gives up what is still running (a refused drop).
    void MoveOrTurnJoint(POINT2D from, POINT2D to, bool rotate, POINT2D centre)
    {
        Start(rotate ? int32_t(CRotnodeCommand::ID_ROTNODE) : int32_t(CStrnodeCommand::ID_STRNODE));
        Click(from.x, from.y);
        EndSelection();
        if (rotate)
            Click(centre.x, centre.y);
        Click(from.x, from.y);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        Click(to.x, to.y);
        if (Running())
            Key(27);
    }

    std::mt19937 random;
};


TEST_P(JointKindsStepTest, EachStepSavesAsAWholeRegenerationAndUndoesToTheSameBytes)
{
    const size_t row = GetParam() % EveryPairOfKinds().size();
    const JOINT_CASE c = EveryPairOfKinds()[row];
    const unsigned seed = unsigned(kSeeds[GetParam() / EveryPairOfKinds().size()] + row);
    random.seed(seed);
    SCOPED_TRACE(std::string(kKindNames[c.first]) + " and " + kKindNames[c.second] +
                 (c.column ? " on a column" : "") + ", seed " + std::to_string(seed));
    const std::vector<int32_t> members = BuildJoint(c);
    ASSERT_EQ(CheckPlanConsistency(*window, true), "");
    int recorded = 0;
    for (int32_t mode : {CProject::MODE_FORMWORK, CProject::MODE_ARCHITECTURAL}) {
        SCOPED_TRACE(mode == CProject::MODE_FORMWORK ? "formwork" : "architectural");
        project.SetWorkingMode(mode);
        window->Regenerate();
        window->ClearUndo();
        const SAVED_PLAN start = SavePlanBytes(*window, kJointIds);
        for (int i = 0; i < 24; ++i) {
            std::uniform_int_distribution<int> offset(-30, 30);
            const size_t k = std::uniform_int_distribution<size_t>(0, members.size() - 1)(random);
            const POINT2D hub = JointEndOf(members[k], members[1 - std::min<size_t>(k, 1)]);
            POINT2D from = FarEndOf(members[k], hub), to{}, centre = hub;
            bool rotate = false;
            switch (i % 4) {
            case 0:   // the joint itself, somewhere near
                from = hub;
                to = {hub.x + offset(random) / 10.0, hub.y + offset(random) / 10.0};
                break;
            case 1:   // a far end turned about a point near the joint
                rotate = true;
                to = {from.x + offset(random) / 10.0, from.y + offset(random) / 10.0};
                centre = {hub.x + offset(random) / 10.0, hub.y + offset(random) / 10.0};
                break;
            default: {
                // A far end of one side of the triangle moved, or turned about the joint, just
                // past the other side and beyond its end: the members swap their order round
                // the joint and the side folds back on the triangle's third.
                const size_t other = k == 0 ? 1 : 0;
                const POINT2D otherEnd = FarEndOf(members[other], JointEndOf(members[other], members[k]));
                const double dx = otherEnd.x - hub.x, dy = otherEnd.y - hub.y;
                const double reach = std::uniform_int_distribution<int>(13, 20)(random) / 10.0;
                const double aside = std::uniform_int_distribution<int>(-6, 6)(random) / 100.0;
                to = {hub.x + reach * dx - aside * dy, hub.y + reach * dy + aside * dx};
                rotate = i % 4 == 3;
                break;
            }
            }
            SCOPED_TRACE(std::to_string(i) + (rotate ? " rotnode " : " strnode ") + std::to_string(from.x) + "," +
                         std::to_string(from.y) + " -> " + std::to_string(to.x) + "," + std::to_string(to.y));
            const SAVED_PLAN before = SavePlanBytes(*window, kJointIds);
            const int32_t records = window->GetUndoCurrent();
            MoveOrTurnJoint(from, to, rotate, centre);
            bool pushed = false;
            ASSERT_EQ(CheckStepRoundTrip(*window, kJointIds, before, records, pushed), "");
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
    EXPECT_GE(recorded, 24) << "most steps move a joint";
}

INSTANTIATE_TEST_SUITE_P(EveryPair, JointKindsStepTest,
                         ::testing::Range(size_t(0), EveryPairOfKinds().size() * std::size(kSeeds)));
