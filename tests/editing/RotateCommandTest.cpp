// ROTATE over the every-kind plan: the turn follows the cursor about the centre, the total
// wraps below a full turn, a reference on the centre, Space's local coordinates, Esc, and the
// step's one record of the net angle.

#include "EditingTestSupport.h"

#include "editing/RotateCommand.h"
#include "geometry/PlanRoutines.h"
#include "model/UndoRecords.h"

#include <cmath>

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
