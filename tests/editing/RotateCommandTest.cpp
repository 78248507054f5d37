// ROTATE over the every-kind plan: the turn follows the cursor about the centre, the total
// wraps below a full turn, a reference on the centre, Space's local coordinates, Esc, and the
// step's one record of the net angle.

#include "EditingTestSupport.h"

#include "editing/EraseCommand.h"
#include "editing/RotateCommand.h"
#include "geometry/PlanRoutines.h"
#include "model/UndoRecords.h"
#include "structure/Axis.h"
#include "support/SavedPlanBytes.h"

#include <cmath>
#include <random>

namespace {

// The point at the angle (degrees) on the circle of radius r about c.
POINT2D OnCircle(const POINT2D& c, double r, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

}  // namespace

class RotateTest : public EditingTest {
protected:
    // Selects the lines, ends the selection, gives the centre and the reference point.
    CRotateCommand* BeginTurn(const POINT2D& centre, const POINT2D& reference)
    {
        SelectObjects(plan.lines);
        auto* rotate = Start<CRotateCommand>(CRotateCommand::ID_ROTATE);
        EXPECT_TRUE(rotate->IsSelectionMode());
        EndSelection();
        EXPECT_EQ(status.Last(), Text(CEditingCommand::IDS_BASE_POINT));
        Click(centre.x, centre.y);
        Click(reference.x, reference.y);
        EXPECT_EQ(rotate->GetPointCount(), 2);
        return rotate;
    }
};

TEST_F(RotateTest, TheObjectsTurnWithTheCursorAndTheRecordHoldsTheNetAngle)
{
    struct Case {
        const char* name;
        POINT2D reference;
        std::vector<double> path;   // cursor directions (degrees) about the centre, the last clicked
        double turn;                // what the lines turned
        double total;               // the command's total at the end
    };
    const POINT2D centre{10, 15};
    const Case cases[] = {
        {"a quarter turn", {15, 15}, {45, 90}, 90, 90},
        // Round the centre and on: the increments telescope to the net turn.
        {"more than a full turn", {15, 15}, {90, 180, 270, 359, 45, 100}, 100, 100},
        {"backwards", {15, 15}, {-30, -60}, -60, -60},
        // A reference on the centre: the zero-length line's 90 stands for the cursor's first
        // direction towards the centre, so the cursor at 200 (towards the centre 20) turns
        // by 20 - 90; a negative total is kept.
        {"reference on the centre", {10, 15}, {120, 200}, -70, -70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        const POINT2D start{Object(plan.lines[0])->X(0), Object(plan.lines[0])->Y(0)};
        auto* rotate = BeginTurn(centre, c.reference);
        const bool onCentre = c.reference.x == centre.x && c.reference.y == centre.y;
        EXPECT_DOUBLE_EQ(rotate->GetBaseAngle(), onCentre ? 90.0 : 0.0);
        for (size_t i = 0; i + 1 < c.path.size(); ++i) {
            const POINT2D p = OnCircle(centre, 5, c.path[i]);
            Move(p.x, p.y);
        }
        // Pixel rounding of the clicks: the turn is compared with the clicked point's angle.
        const POINT2D last = OnCircle(centre, 5, c.path.back());
        const double clicked = LineAngle(centre.x, centre.y, std::lround(last.x * 10) / 10.0,
                                         std::lround(last.y * 10) / 10.0);
        const double expectedTurn = c.turn + (clicked - std::fmod(c.path.back() + 720.0, 360.0));
        Click(last.x, last.y);
        EXPECT_FALSE(Running());
        // The command is gone: its total is the record's angle.
        const auto* record = dynamic_cast<const CRotateUndoRecord*>(
            window->GetUndoRecord(window->GetUndoCurrent() - 1));
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->GetAngle(), c.total + expectedTurn - c.turn, 1e-6);
        EXPECT_LT(record->GetAngle(), CRotateCommand::kFullTurn);
        const POINT2D turned = OnCircle(centre, std::hypot(start.x - centre.x, start.y - centre.y),
                                        LineAngle(centre.x, centre.y, start.x, start.y) + expectedTurn);
        EXPECT_NEAR(Object(plan.lines[0])->X(0), turned.x, 1e-6);
        EXPECT_NEAR(Object(plan.lines[0])->Y(0), turned.y, 1e-6);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        EXPECT_EQ(LastGroupSize(), 1);
        ExpectUndoRedo(before, c.name);
        window->Undo();
    }
}

TEST_F(RotateTest, SpaceTogglesLocalCoordinatesAndEscTurnsTheObjectsBack)
{
    auto* rotate = BeginTurn({10, 15}, {15, 20});
    Key(' ');
    EXPECT_TRUE(rotate->IsLocal());
    EXPECT_NEAR(window->GetLocalAngle(), 45.0, 1e-9);
    EXPECT_EQ(status.Last(), Text(CRotateCommand::IDS_LOCAL));
    Key(' ');
    EXPECT_DOUBLE_EQ(window->GetLocalAngle(), 0.0);
    EXPECT_EQ(status.Last(), Text(CRotateCommand::IDS_GLOBAL));
    for (double a : {60.0, 170.0, 300.0})
        Move(OnCircle({10, 15}, 5, a).x, OnCircle({10, 15}, 5, a).y);
    EXPECT_TRUE(Object(plan.lines[0])->HasFlags(OBJF_HIDDEN));
    Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    EXPECT_EQ(ComparePlans(first, TakePlanSnapshot(*window)), "");
    EXPECT_FALSE(Object(plan.lines[0])->HasFlags(OBJF_HIDDEN));
}

TEST_F(RotateTest, ATotalThatReachesAFullTurnIsTakenBackBy360)
{
    // With the reference left of the centre the cursor's first direction towards the centre
    // is 0, so a cursor just short of that direction makes a total just short of 360. (The
    // centre lies on y = 0, where the direction's tolerance is finer than the step.)
    const POINT2D centre{30, 0};
    struct Case {
        const char* name;
        double below;   // the cursor's direction is 180 - below
        double total;
    };
    const Case cases[] = {
        {"short of the limit", 1e-4, 360.0 - 1e-4},
        {"past the limit", 1e-5, -1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);
        auto* rotate = BeginTurn(centre, {25, 0});
        rotate->SetCursorPoint(OnCircle(centre, 5, 180.0 - c.below));
        rotate->Update();
        EXPECT_NEAR(rotate->GetTotalAngle(), c.total, 1e-9);
        rotate->NextPoint();
        EXPECT_TRUE(rotate->IsDone());
        window->EndCommand();
        const CDrawObject* line = Object(plan.lines[0]);
        const POINT2D turned = OnCircle(centre, std::hypot(2.0 - 30, 2.0),
                                        LineAngle(30, 0, 2, 2) - c.below);
        EXPECT_NEAR(line->X(0), turned.x, 1e-6);
        EXPECT_NEAR(line->Y(0), turned.y, 1e-6);
        window->Undo();
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    }
}

// Axes turned across one another and apart at random, then erased one by one, in eight seeded
// sequences: after every step the plan saves as a whole regeneration leaves it, its undo saves
// as the plan before it and its redo as the plan after it, byte for byte. A joint at a
// crossing is made by the first axis that finds it and moved there by the regeneration from
// the two that fix it, in either order; axes turned apart fix their joint no more; an axis
// that leaves takes its crossings along.
TEST_F(EditingTest, AxesTurnedAcrossAndApartUndoToTheSavedByte)
{
    auto expectStep = [this](const SAVED_PLAN& before, const std::string& what) {
        SCOPED_TRACE(what);
        const SAVED_PLAN after = SavePlanBytes(*window);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        window->Regenerate();
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "a whole regeneration changed the plan";
        window->Undo();
        EXPECT_EQ(CheckPlanConsistency(*window, true), "") << "undo";
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "undo";
        window->Redo();
        EXPECT_EQ(CheckPlanConsistency(*window, true), "") << "redo";
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "redo";
    };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<int32_t> axes;
        for (const SEGMENT2D& at : {SEGMENT2D{{21.3, 24.1}, {37.7, 26.9}}, SEGMENT2D{{27.2, 18.6}, {29.9, 28.4}},
                                    SEGMENT2D{{33.1, 17.2}, {36.4, 28.8}}}) {
            auto* axis = new CAxis(window);
            axis->SetExtendToBorder(false);
            axis->AssignNewId();
            axis->SetVertexXY(0, at.start.x, at.start.y);
            axis->SetVertexXY(1, at.end.x, at.end.y);
            window->GetObjects().Add(axis);
            axes.push_back(axis->GetId());
        }
        window->Regenerate();
        window->RemoveFreeNodes();
        window->ClearUndo();
        ASSERT_EQ(CheckPlanConsistency(*window, true), "");

        std::mt19937 random(seed);
        auto near = [&random]() {
            return POINT2D{std::uniform_int_distribution<int>(200, 380)(random) / 10.0,
                           std::uniform_int_distribution<int>(160, 290)(random) / 10.0};
        };
        for (int turn = 0; turn < 16; ++turn) {
            const int32_t id = axes[std::uniform_int_distribution<size_t>(0, axes.size() - 1)(random)];
            const SAVED_PLAN before = SavePlanBytes(*window);
            const int32_t undoBefore = window->GetUndoCurrent();
            SelectObjects({id});
            Start(CRotateCommand::ID_ROTATE);
            EndSelection();
            const POINT2D centre = near(), reference = near(), to = near();
            Click(centre.x, centre.y);
            Click(reference.x, reference.y);
            Move(to.x, to.y);
            Click(to.x, to.y);
            window->CancelCommands();
            window->DeselectAllObjects();
            window->RebuildSelection();
            if (window->GetUndoCurrent() != undoBefore)
                expectStep(before, "turn " + std::to_string(turn) + " of axis " + std::to_string(id));
        }
        for (int32_t id : axes) {
            const SAVED_PLAN before = SavePlanBytes(*window);
            SelectObjects({id});
            Start(CEraseCommand::ID_ERASE);
            window->CancelCommands();
            expectStep(before, "erase of axis " + std::to_string(id));
        }
    }
}
