/*
 * Drives the wall command with clicks, moves and keys in a plan window, then checks the walls,
 * joints, prompts and undo steps that result. A typical test starts the command by its id, clicks
 * points, ends with Esc and reads the plan back through Axes or Walls. The command takes its
 * alignment from the WALL_DEFAULTS record when it starts, so a test that needs a certain alignment
 * writes the record first. Walls are stored with the end of smaller x first, or of smaller y when
 * x is equal, so the expected axes can run against the direction of drawing.
 */
#include "WallCommandTestSupport.h"

#include "architecture/WallCommand.h"
#include "architecture/WallDialogs.h"
#include "model/UndoRecords.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr uint32_t kEsc = 27, kEnter = 13, kSpace = 32;

using Axis = std::array<double, 4>;

}  // namespace

// Every click after the first places a wall from the previous point, so four clicks give three
// walls, and Esc ends the chain without closing it.
TEST_F(WallCommandTest, ChainOfThreeWallsJoinsAtOnceAndUndoesOneWallAtATime)
{
    auto* command = Start<CWallCommand>(CWallCommand::ID_MULTI);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->IsMulti());
    EXPECT_EQ(status.Last(), ResText(CWallCommand::IDS_FIRST_POINT));
    Click(0, 0);
    EXPECT_EQ(status.Last(), ResText(CWallCommand::IDS_SECOND_POINT));
    Click(4, 0);
    Click(4, 3);
    Click(0, 3);
    Key(kEsc);
    // The last wall was drawn from (4, 3) to (0, 3) but is listed from its left end, and the list
    // is in sorted order, not drawing order.
    EXPECT_EQ(Axes(), (std::vector<Axis>{{0, 0, 4, 0}, {0, 3, 4, 3}, {4, 0, 4, 3}}));
    // The walls share their corner joints and are mitred there without a regeneration.
    std::vector<CWall*> walls = Walls();
    ASSERT_EQ(walls.size(), 3u);
    CWall* first = nullptr;
    for (CWall* w : walls)
        if (w->Y(0) == 0.0 && w->Y(1) == 0.0)
            first = w;
    ASSERT_NE(first, nullptr);
    // End 1 is the stored end at (4, 0), where the second wall of the chain starts.
    CNode* corner = first->GetNode(1);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetList(NODE_LIST_WALLS).size(), 2u);
    // Centred 0.2 walls: the right face of the first wall runs to the outer corner (4.1, -0.1).
    EXPECT_NEAR(first->GetRightFace().end.x, 4.1, 1e-9);
    // Without the mitre this face would stop square at x = 4 instead of running on by half the
    // thickness.
    EXPECT_NEAR(first->GetRightFace().end.y, -0.1, 1e-9);
    EXPECT_EQ(FreeJoints(), 0);
    // Each wall of the chain is an undo step of its own, so the count falls by one per Undo until
    // the plan is empty.
    for (size_t left : {2u, 1u, 0u}) {
        window->Undo();
        EXPECT_EQ(Walls().size(), left);
    }
}

// The first two points give one side; the third gives only the depth, measured square to that
// side. With (0, 0), (4, 0) and (1, 3) the far corners are (0, 3) and (4, 3), and the x of the
// third point plays no part.
TEST_F(WallCommandTest, RectangleFromThreePoints)
{
    const struct {
        const char* name;
        POINT2D a, b, c;
        std::vector<Axis> axes;
    } cases[] = {
        {"above", {0, 0}, {4, 0}, {1, 3}, {{0, 0, 4, 0}, {0, 0, 0, 3}, {0, 3, 4, 3}, {4, 0, 4, 3}}},
        {"below", {0, 0}, {4, 0}, {1, -3}, {{0, -3, 0, 0}, {0, -3, 4, -3}, {0, 0, 4, 0}, {4, -3, 4, 0}}},
        {"first side reversed", {4, 0}, {0, 0}, {1, 3}, {{0, 0, 4, 0}, {0, 0, 0, 3}, {0, 3, 4, 3}, {4, 0, 4, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one window, so walls and undo steps of the row before have to go first;
        // otherwise they would be counted in this one.
        ClearPlan();
        window->ClearUndo();
        auto* command = Start<CWallCommand>(CWallCommand::ID_RECTANGLE);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(status.Last(), ResText(CWallCommand::IDS_RECT_FIRST_POINT));
        Click(c.a.x, c.a.y);
        Click(c.b.x, c.b.y);
        EXPECT_EQ(status.Last(), ResText(CWallCommand::IDS_RECT_THIRD_POINT));
        Move(c.c.x, c.c.y);
        Click(c.c.x, c.c.y);
        std::vector<Axis> axes = Axes();
        std::vector<Axis> expected = c.axes;
        // Axes returns its list sorted, while the table lists the sides in reading order: {0, 0,
        // 0, 3} sorts before {0, 0, 4, 0}.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(axes, expected);
        // Four walls on four shared corner joints; one undo step takes all of them.
        for (CWall* w : Walls())
            for (int end = 0; end < 2; ++end)
                EXPECT_EQ(w->GetNode(end)->GetList(NODE_LIST_WALLS).size(), 2u);
        window->Undo();
        EXPECT_TRUE(Walls().empty());
        // Redo brings the four walls back in one step too.
        window->Redo();
        EXPECT_EQ(Walls().size(), 4u);
    }
}

// A third point on the line of the first side gives a depth of zero. It is refused with a message
// and the two earlier points are kept, so the next click counts as the third point again.
TEST_F(WallCommandTest, RectangleOfNoDepthWaitsForItsThirdPoint)
{
    auto* command = Start<CWallCommand>(CWallCommand::ID_RECTANGLE);
    Click(0, 0);
    Click(4, 0);
    Click(2, 0);
    EXPECT_EQ(status.Last(), ResText(CWallCommand::IDS_SAME_POINTS));
    EXPECT_EQ(command->GetPointCount(), 2);
    EXPECT_TRUE(Walls().empty());
    Click(2, 1);
    EXPECT_EQ(Walls().size(), 4u);
}

TEST_F(WallCommandTest, WallSnappedInsideAnotherSplitsItAndOneUndoRestoresIt)
{
    AddWall({{0, 0}, {4, 0}});
    window->Regenerate();
    // Snapping is on for the first click only, to attach the start to the inside of the existing
    // wall. It is off again before the second click, so that (2, 3) is taken as given.
    window->SetSnap(CDrawWnd::SNAP_NEAREST, true);
    Start<CWallCommand>(CWallCommand::ID_MULTI);
    Click(2, 0);
    window->SetSnap(CDrawWnd::SNAP_NEAREST, false);
    Click(2, 3);
    Key(kEsc);
    // The host is cut at x = 2 into two walls, and the new wall starts at the cut.
    EXPECT_EQ(Axes(), (std::vector<Axis>{{0, 0, 2, 0}, {2, 0, 2, 3}, {2, 0, 4, 0}}));
    CNode* tee = window->FindNodeAt(2, 0);
    ASSERT_NE(tee, nullptr);
    EXPECT_EQ(tee->GetList(NODE_LIST_WALLS).size(), 3u);
    // The split and the new wall form one undo step: a single Undo leaves the undivided host, not
    // two halves.
    window->Undo();
    EXPECT_EQ(Axes(), (std::vector<Axis>{{0, 0, 4, 0}}));
    window->Redo();
    EXPECT_EQ(Walls().size(), 3u);
}

TEST_F(WallCommandTest, EscLeavesNoWallAndNoFreeJoint)
{
    for (int32_t id : {CWallCommand::ID_MULTI, CWallCommand::ID_RECTANGLE}) {
        // Counted before the command starts, so a joint made for the first click and left behind
        // by Esc would show as a difference.
        const int nodes = window->GetNodes().GetCount();
        Start<CWallCommand>(id);
        Click(1, 1);
        Move(3, 2);
        Key(kEsc);
        EXPECT_TRUE(Walls().empty()) << id;
        EXPECT_EQ(window->GetNodes().GetCount(), nodes) << id;
        EXPECT_EQ(FreeJoints(), 0) << id;
        EXPECT_TRUE(window->GetCurrentCommand()->IsIdle()) << id;
    }
}

TEST_F(WallCommandTest, SpaceCyclesTheAlignmentFromTheDefaults)
{
    const struct {
        double delta;
        int32_t state;
        double afterSpace;
        int prompt;
        int32_t stateAfter;
    } cases[] = {
        {0.0, 1, 0.1, CWallCommand::IDS_CENTRED, 3},
        {0.2, 2, 0.0, CWallCommand::IDS_UPPER_FACE, 1},
        {0.1, 3, 0.2, CWallCommand::IDS_LOWER_FACE, 2},
        {0.05, 0, 0.15, CWallCommand::IDS_USER_DEFINED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // Has to be written before Start, since the state is expected to follow from the record as
        // soon as the command runs.
        TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Delta, c.delta);
        auto* command = Start<CWallCommand>(CWallCommand::ID_MULTI);
        EXPECT_EQ(command->GetAlignmentState(), c.state);
        Click(0, 0);
        Move(2, 0);
        Key(kSpace);
        EXPECT_EQ(status.Last(), ResText(c.prompt));
        EXPECT_EQ(command->GetAlignmentState(), c.stateAfter);
        EXPECT_NEAR(command->GetRubberWall()->GetRequestedDelta(), c.afterSpace, 1e-12);
        Key(kEsc);
    }
}

TEST_F(WallCommandTest, TheNextWallOfTheChainKeepsTheAlignment)
{
    TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Delta, 0.2);
    auto* command = Start<CWallCommand>(CWallCommand::ID_MULTI);
    Click(0, 0);
    Move(4, 0);
    Key(kSpace);   // lower face -> upper face
    Click(4, 0);
    ASSERT_EQ(Walls().size(), 1u);
    EXPECT_EQ(Walls()[0]->GetDelta(), 0.0);
    // The alignment chosen with Space is also written back to the defaults, so it outlives this
    // wall.
    EXPECT_EQ(TheSettings().Record(WALL_DEFAULTS).GetDouble(WallField::Delta), 0.0);
    ASSERT_NE(command->GetRubberWall(), nullptr);
    // The rubber wall for the next segment is a new one and has to take over the changed
    // alignment, not the 0.2 the command began with.
    EXPECT_EQ(command->GetRubberWall()->GetRequestedDelta(), 0.0);
    Click(4, 3);
    Key(kEsc);
    for (CWall* w : Walls())
        EXPECT_EQ(w->GetDelta(), 0.0);
}

TEST_F(WallCommandTest, LocalUndoTakesBackOnlyTheChainsOwnSteps)
{
    // A wall drawn before the command, with its own undo step.
    Start<CWallCommand>(CWallCommand::ID_MULTI);
    Click(0, 0);
    Click(4, 0);
    Key(kEsc);
    ASSERT_EQ(Walls().size(), 1u);
    // The undo position that belongs to the earlier wall. LocalUndo must never go below it, or it
    // would take back work from before this command.
    const int32_t before = window->GetUndoCurrent();

    auto* command = Start<CWallCommand>(CWallCommand::ID_MULTI);
    Click(0, 0);
    Click(4, 0);   // the same wall again: nothing is added, the chain goes on from (4, 0)
    EXPECT_EQ(Walls().size(), 1u);
    EXPECT_EQ(window->GetUndoCurrent(), before);
    Click(4, 3);
    EXPECT_EQ(Walls().size(), 2u);
    // The refused duplicate still counts as a chain step, so the points are (0, 0), (4, 0) and (4,
    // 3) although only one wall was added.
    EXPECT_EQ(command->GetChainPointCount(), 3u);

    command->LocalUndo();   // the wall to (4, 3) goes
    EXPECT_EQ(Walls().size(), 1u);
    // The base point returns to the start of the wall taken back, ready for another segment from
    // there.
    EXPECT_EQ(command->GetBasePoint().x, 4.0);
    command->LocalUndo();   // back over the duplicate: no undo
    EXPECT_EQ(Walls().size(), 1u);
    EXPECT_EQ(window->GetUndoCurrent(), before);
    EXPECT_EQ(command->GetBasePoint().x, 0.0);
    command->LocalUndo();   // nothing before the command's first point
    EXPECT_EQ(Walls().size(), 1u);
    EXPECT_EQ(window->GetUndoCurrent(), before);
    // With nothing left to take back the command goes on, its rubber wall still starting at the
    // first point.
    ASSERT_NE(command->GetRubberWall(), nullptr);
    EXPECT_EQ(command->GetRubberWall()->X(0), 0.0);
    Key(kEsc);
}

// Both clicks fall within the one column, so both ends would get the same joint and the wall would
// have no length between joints.
TEST_F(WallCommandTest, BothEndsInOneColumnAreRefused)
{
    CColumn& column = AddColumn(window, 0, 0, 1.0);
    column.Regenerate();
    column.UpdateExtents();
    auto* command = Start<CWallCommand>(CWallCommand::ID_MULTI);
    Click(-0.3, 0);
    Click(0.3, 0);
    EXPECT_EQ(status.Last(), ResText(CWallCommand::IDS_SAME_JOINT));
    EXPECT_TRUE(Walls().empty());
    // Only the second point is refused; the start remains, and the next click is tried as the end
    // again.
    EXPECT_EQ(command->GetPointCount(), 1);
    // The refused try must not leave an offset on the free end of the rubber wall.
    EXPECT_EQ(command->GetRubberWall()->GetEndOffset(1).x, 0.0);
    // Out of the column the wall is made, its start free of joins inside the column.
    Click(3, 0);
    ASSERT_EQ(Walls().size(), 1u);
    EXPECT_TRUE(Walls()[0]->HasFlags2(OBJF2_LTRIM));
    Key(kEsc);
}

TEST_F(WallCommandTest, SettingsThenEnterRepeatsTheChain)
{
    // Static so that the lambda can count without a capture. It is set to 0 separately because a
    // static keeps its value when the test is repeated in one process.
    static int s_sheets = 0;
    s_sheets = 0;
    // Stands in for the settings dialog: it counts the call and, through the comma operator,
    // returns true as an accepted sheet.
    const WallSettingsSheetRunner previous = SetWallSettingsSheetRunner([](CDrawWnd*) { return ++s_sheets, true; });
    auto* command = Start<CWallCommand>(CWallCommand::ID_SETTINGS);
    SetWallSettingsSheetRunner(previous);
    EXPECT_EQ(s_sheets, 1);
    ASSERT_NE(command, nullptr);
    // The settings command does not stay current: once the sheet is accepted the chain command
    // runs and becomes the one that Enter repeats.
    EXPECT_EQ(command->GetCommandId(), CWallCommand::ID_MULTI);
    EXPECT_TRUE(command->IsMulti());
    EXPECT_EQ(window->GetLastRepeatableCommand(), CWallCommand::ID_MULTI);
    Key(kEsc);
    // Drops the commands recorded so far, so that the list below holds only what Enter sends.
    frame.commands.clear();
    Key(kEnter);
    EXPECT_EQ(frame.commands, std::vector<int32_t>{CWallCommand::ID_MULTI});
}

TEST_F(WallCommandTest, PlacedWallIsSavedAndReadBack)
{
    Start<CWallCommand>(CWallCommand::ID_RECTANGLE);
    Click(0, 0);
    Click(5, 0);
    Click(2, 4);
    const std::vector<Axis> placed = Axes();
    const auto path = std::filesystem::temp_directory_path() / "wall_command_rect.prj";
    ASSERT_TRUE(project.Save(path.string()));
    CProject reread(false, path.string());
    // The constructor has already read the file, and removing it before the assertions means a
    // failure leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_NE(reread.GetStory(0), nullptr);
    CDrawWnd* plan = reread.GetStory(0)->GetWindow();
    std::vector<Axis> axes;
    // Collects the axes from the reread plan in the same rounded, sorted form that Axes gives for
    // the fixture's own window.
    for (CDrawObject* o : plan->GetObjects())
        if (o->GetType() == OBJ_WALL)
            axes.push_back({Round(o->X(0)), Round(o->Y(0)), Round(o->X(1)), Round(o->Y(1))});
    std::sort(axes.begin(), axes.end());
    EXPECT_EQ(axes, placed);
}

// A wall placed beside a grid of 20,000 walls joins, and its duplicate is refused, exactly as
// in a plan holding only its neighbours: the look-ups near it find what they found there.
TEST_F(WallCommandTest, WallAmongManyWallsJoinsAndRefusesItsDuplicateAsInASmallPlan)
{
    struct Outcome {
        std::vector<std::array<double, 12>> walls;   // axis and both faces, sorted
        size_t cornerWalls = 0;
        size_t wallsAfterDuplicate = 0;
        std::string duplicateMessage;
    };
    // Runs the same drawing steps in either plan and gathers only the results near the origin, so
    // the two outcomes can be compared directly.
    auto place = [&](bool crowded) {
        ClearPlan();
        window->ClearUndo();
        if (crowded) {
            constexpr int kRooms = 100;
            // 101 lines of 100 walls in each of two directions make 20,200 walls, with x running
            // from 1000 to 1400.
            for (int j = 0; j <= kRooms; ++j)
                for (int i = 0; i < kRooms; ++i) {
                    AddWall({{1000.0 + i * 4.0, j * 4.0}, {1000.0 + (i + 1) * 4.0, j * 4.0}});
                    AddWall({{1000.0 + j * 4.0, i * 4.0}, {1000.0 + j * 4.0, (i + 1) * 4.0}});
                }
        }
        AddWalls({{{0, 0}, {4, 0}}, {{0, 0}, {0, 3}}});
        Outcome outcome;
        Start<CWallCommand>(CWallCommand::ID_MULTI);
        Click(4, 0);
        Click(4, 3);
        Key(kEsc);
        // The duplicate is drawn from the other end, so it has to be recognised whatever the
        // direction.
        Start<CWallCommand>(CWallCommand::ID_MULTI);
        Click(4, 3);
        Click(4, 0);
        // Read before Esc, while the status line still shows the answer to the second click.
        outcome.duplicateMessage = status.Last();
        Key(kEsc);
        for (CWall* w : Walls()) {
            // Leaves out the grid: the walls under test reach x = 4 at most and the grid begins at
            // 1000.
            if (w->X(0) >= 500.0)
                continue;
            const SEGMENT2D& l = w->GetLeftFace();
            const SEGMENT2D& r = w->GetRightFace();
            outcome.walls.push_back({w->X(0), w->Y(0), w->X(1), w->Y(1), l.start.x, l.start.y,
                                     l.end.x, l.end.y, r.start.x, r.start.y, r.end.x, r.end.y});
            ++outcome.wallsAfterDuplicate;
        }
        // Sorted so that the order in which the window holds its walls does not matter.
        std::sort(outcome.walls.begin(), outcome.walls.end());
        if (CNode* corner = window->FindNodeAt(4, 0))
            outcome.cornerWalls = corner->GetList(NODE_LIST_WALLS).size();
        return outcome;
    };
    const Outcome small = place(false);
    const Outcome crowded = place(true);
    // The two neighbours and the one new wall; the duplicate adds nothing.
    EXPECT_EQ(small.wallsAfterDuplicate, 3u);
    EXPECT_EQ(small.cornerWalls, 2u);
    EXPECT_EQ(crowded.wallsAfterDuplicate, small.wallsAfterDuplicate);
    EXPECT_EQ(crowded.cornerWalls, small.cornerWalls);
    // Compared without a tolerance: the nearby walls have the same coordinates in both plans, so
    // their faces must come out identical.
    EXPECT_EQ(crowded.walls, small.walls);
    EXPECT_EQ(crowded.duplicateMessage, small.duplicateMessage);
}

// A third wall drawn to the corner joint of two walls turns the corner into a tee: the leg it
// continues becomes the host, and the other leg's faces end on the host's face, not past it.
// Outlines worked out by hand; the same after a full regeneration.
TEST_F(WallCommandTest, AWallDrawnToACornerJointMakesATeeThatStopsAtTheHostFace)
{
    struct FACES {
        Axis axis;           // the stored wall
        SEGMENT2D right;     // its trimmed right and left faces
        SEGMENT2D left;
    };
    struct Case {
        const char* name;
        // Distance of the axis from the left face, seen from the stored start to the stored end.
        // For the wall from (6, 5) to (10, 5) a delta of 0.1 puts the faces at y = 5.1 and 4.9,
        // and 0 puts them at 5 and 4.8.
        double delta;
        // Zero switches plaster off. The expected faces stay 0.2 apart in the plastered case too,
        // so plaster does not shift them.
        double plaster;
        POINT2D from, to;    // the third wall, drawn after the corner (6,5)-(10,5)-(10,9)
        // In the first case the walls along y = 5 form the host: their right faces meet at (10,
        // 4.9), while their left faces stop at x = 9.9 and 10.1 to let the upright leg in. That
        // leg starts on the host's face at y = 5.1, not at the joint.
        std::vector<FACES> faces;
    } cases[] = {
        {"centred, continues the first leg", 0.1, 0.0, {14, 5}, {10, 5},
         {{{6, 5, 10, 5}, {{6, 4.9}, {10, 4.9}}, {{6, 5.1}, {9.9, 5.1}}},
          {{10, 5, 10, 9}, {{10.1, 5.1}, {10.1, 9}}, {{9.9, 5.1}, {9.9, 9}}},
          {{10, 5, 14, 5}, {{10, 4.9}, {14, 4.9}}, {{10.1, 5.1}, {14, 5.1}}}}},
        {"centred, continues the second leg", 0.1, 0.0, {10, 1}, {10, 5},
         {{{6, 5, 10, 5}, {{6, 4.9}, {9.9, 4.9}}, {{6, 5.1}, {9.9, 5.1}}},
          {{10, 5, 10, 9}, {{10.1, 5}, {10.1, 9}}, {{9.9, 5.1}, {9.9, 9}}},
          {{10, 1, 10, 5}, {{10.1, 1}, {10.1, 5}}, {{9.9, 1}, {9.9, 4.9}}}}},
        // The program's own wall settings: the axis on the left face, plastered.
        {"left faces on the axis, plastered, drawn from the corner", 0.0, 0.025, {10, 5}, {10, 1},
         {{{6, 5, 10, 5}, {{6, 4.8}, {10, 4.8}}, {{6, 5}, {10, 5}}},
          {{10, 5, 10, 9}, {{10.2, 5}, {10.2, 9}}, {{10, 5}, {10, 9}}},
          {{10, 1, 10, 5}, {{10.2, 1}, {10.2, 5}}, {{10, 1}, {10, 4.8}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
        r.SetDouble(WallField::Delta, c.delta);
        r.SetByte(WallField::PlasterOn, c.plaster > 0.0 ? 1 : 0);
        r.SetDouble(WallField::PlasterThickness, c.plaster);
        Start<CWallCommand>(CWallCommand::ID_MULTI);
        Click(6, 5);
        Click(10, 5);
        Click(10, 9);
        // Ends the corner chain, so that the third wall comes from a separate command and meets
        // joints that already exist.
        Key(kEsc);
        Start<CWallCommand>(CWallCommand::ID_MULTI);
        Click(c.from.x, c.from.y);
        Click(c.to.x, c.to.y);
        Key(kEsc);
        ASSERT_NE(window->FindNodeAt(10, 5), nullptr);
        EXPECT_EQ(window->FindNodeAt(10, 5)->GetList(NODE_LIST_WALLS).size(), 3u);
        // The faces are checked first as the command left them and then after Regenerate, against
        // the same numbers, so joining on placement must agree with a full rebuild.
        for (const bool regenerated : {false, true}) {
            SCOPED_TRACE(regenerated ? "after a regeneration" : "as placed");
            if (regenerated)
                window->Regenerate();
            ASSERT_EQ(Walls().size(), c.faces.size());
            for (const FACES& expected : c.faces) {
                // Looked up by its rounded axis, because the order of the walls in the plan is not
                // part of what is tested.
                CWall* wall = nullptr;
                for (CWall* w : Walls())
                    if (Axis{Round(w->X(0)), Round(w->Y(0)), Round(w->X(1)), Round(w->Y(1))} == expected.axis)
                        wall = w;
                ASSERT_NE(wall, nullptr) << expected.axis[0] << "," << expected.axis[1];
                SCOPED_TRACE(::testing::Message() << "wall from " << expected.axis[0] << "," << expected.axis[1]);
                EXPECT_POINT(wall->GetRightFace().start, expected.right.start.x, expected.right.start.y);
                EXPECT_POINT(wall->GetRightFace().end, expected.right.end.x, expected.right.end.y);
                EXPECT_POINT(wall->GetLeftFace().start, expected.left.start.x, expected.left.start.y);
                EXPECT_POINT(wall->GetLeftFace().end, expected.left.end.x, expected.left.end.y);
                // No end edge is drawn across the joint.
                const bool startsThere = Round(wall->X(0)) == 10 && Round(wall->Y(0)) == 5;
                // Kind 0 is asked for when the joint is the stored start and kind 2 when it is the
                // stored end. In the first case the walls to (10, 9) and (14, 5) start at the
                // joint and the one from (6, 5) ends there.
                EXPECT_TRUE(Edges(wall->GetOutline(), startsThere ? 0 : 2).empty());
            }
        }
    }
}
