// The geometry check: a small plan per check gives its count and the objects left selected;
// a random plan with planted faults gives the same counts and selection as the plain pair
// loops over the object set.

#include "architecture/WallTestSupport.h"

#include "architecture/DoorWindow.h"
#include "architecture/DoorWindowType.h"
#include "editing/GeometryCheck.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/Slab.h"
#include "structure/StripFoundation.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace {

using Check = CGeometryCheck::Check;

// The helpers put members straight into the plan, Run switches on one check and returns its count,
// and Selected then reads which objects that run left selected. Count and selection are compared
// separately because they differ: a pair may count once and select two objects, and one object may
// count several times. Selection depends on the working mode, so Run has to pick the mode before
// the check starts, and Selected describes the latest run only. Two tests call the check directly,
// because Run clears the selection itself and would hide whether the check does.
class GeometryCheckTest : public WallTest {
protected:
    // Elevation and height are set after AddWall has already put the wall into the plan. Without a
    // target the wall goes to the plan under test.
    CWall& Wall(double x0, double y0, double x1, double y1, double elevation = 0.0,
                double height = 3.0, CDrawWnd* target = nullptr)
    {
        WALL_LAYOUT layout;
        layout.from = {x0, y0};
        layout.to = {x1, y1};
        CWall& wall = AddWall(layout, OBJ_WALL, target);
        wall.SetElevation(elevation);
        wall.SetHeight(height);
        return wall;
    }
    // A wall added as a file reader adds it: an exact duplicate stays (AddToDrawing refuses it).
    CWall& RawWall(double x0, double y0, double x1, double y1, double height)
    {
        auto* wall = new CWall(window, OBJ_WALL);
        wall->AssignNewId();
        wall->SetVertexXY(0, x0, y0);
        wall->SetVertexXY(1, x1, y1);
        wall->SetThickness(0.2);
        // Half the thickness of 0.2, the same proportion the beams below use.
        wall->SetDelta(0.1);
        wall->SetHeight(height);
        wall->NormalizeDirection();
        // The wall joins the object set before ConnectRestored, once its id, ends and sizes are
        // set; the other raw helpers keep the same order.
        window->GetObjects().Add(wall);
        wall->ConnectRestored();
        return *wall;
    }
    // The beam bypasses the drawing command, so nothing is rejected or merged here and a test may
    // stack beams on one line. The default height of 0.5 matters to the tests that shift beams by
    // tenths.
    CBeam& Beam(double x0, double y0, double x1, double y1, double elevation = 0.0,
                double height = 0.5, int32_t subtype = 5)
    {
        auto* beam = new CBeam(window, OBJ_BEAM, subtype);
        beam->AssignNewId();
        beam->SetVertexXY(0, x0, y0);
        beam->SetVertexXY(1, x1, y1);
        beam->SetThickness(0.25);
        beam->SetDelta(0.125);
        beam->SetElevation(elevation);
        beam->SetHeight(height);
        window->GetObjects().Add(beam);
        beam->ConnectRestored();
        return *beam;
    }
    CStripFoundation& Strip(double x0, double y0, double x1, double y1)
    {
        auto* strip = new CStripFoundation(window, OBJ_STRIP_FOUNDATION);
        strip->AssignNewId();
        strip->SetVertexXY(0, x0, y0);
        strip->SetVertexXY(1, x1, y1);
        window->GetObjects().Add(strip);
        strip->ConnectRestored();
        return *strip;
    }
    CColumn& Column(double x, double y, double size = 0.4, CDrawWnd* target = nullptr)
    {
        return AddColumn(target ? target : window, x, y, size);
    }
    // The opening is 1 wide at distance 1, so a wall must be long enough to hold it; the callers
    // use walls 5 long. In the cases below kind 1 stands for a window, 2 and 3 for doors.
    CDoorWindow& Opening(CWall& wall, double elevation, double height, int32_t kind)
    {
        auto* door = new CDoorWindow(window);
        door->AssignNewId();
        door->SetReference(CDoorWindow::REFERENCE_AXIS);
        door->SetDistance(1.0);
        door->SetWidth(1.0);
        door->SetHeight(height);
        door->SetElevation(elevation);
        door->SetDoorType(CDoorWindowType::Load(SourceDir() + "/data/DIO/KAPI/TEKKANAT.DIO"));
        // The kind is written into the loaded type, so this must follow SetDoorType; one
        // definition file thus serves for doors and windows alike.
        door->GetDoorType()->Reserved().valuesA[0] = kind;
        window->GetObjects().Add(door);
        door->AddParent(wall, true);
        return *door;
    }

    // Runs one check alone and returns its count, leaving its selection in place for Selected. A
    // minimum length matters only to the checks for short members.
    int Run(Check check, double minLength = CGeometryCheck::kDefaultMinLength)
    {
        // Walls and strip foundations are not selectable in the formwork plan, beams not in
        // the architectural one.
        const bool architectural = check == CGeometryCheck::OVERLAPPING_WALLS ||
                                   check == CGeometryCheck::SHORT_WALLS ||
                                   check == CGeometryCheck::OVERLAPPING_STRIP_FOUNDATIONS ||
                                   check == CGeometryCheck::SHORT_STRIP_FOUNDATIONS ||
                                   check == CGeometryCheck::OPENING_HEIGHTS ||
                                   check == CGeometryCheck::DOORS_ABOVE_FLOOR;
        window->DeselectAllObjects();   // in the mode that selected them
        // A check reports through the selection, so in the wrong mode its faulty objects could not
        // be selected. Checks not listed above, such as those for columns, slabs and names, run in
        // the formwork plan.
        project.SetWorkingMode(architectural ? CProject::MODE_ARCHITECTURAL
                                             : CProject::MODE_FORMWORK);
        window->Regenerate();
        CGeometryCheck::OPTIONS options;
        // The options start with checks switched on, so all are cleared before the wanted one is
        // set; otherwise another check could add to the selection.
        options.on.fill(false);
        options.on[size_t(check)] = true;
        options.minLength = minLength;
        return CGeometryCheck(*window).Run(options)[size_t(check)];
    }
    // Looks through the plan under test only, not the stories above or below. The ids come back as
    // a set, so tests need not care about object order.
    std::set<int32_t> Selected() const
    {
        std::set<int32_t> ids;
        for (CDrawObject* object : window->GetObjects())
            if (object->IsSelected())
                ids.insert(object->GetId());
        return ids;
    }
};

}  // namespace

// Runs the default options over a plan that gives each kind of member a chance to be reported
// wrongly. The walls share corners but not directions, so the overlap check has to pass them.
TEST_F(GeometryCheckTest, AStoryWithoutFaultsFindsNothingAndLeavesNothingSelected)
{
    // New columns take the same name from the counter until a command counts on.
    Column(0, 0).SetName("S1");
    Column(6, 0).SetName("S2");
    Beam(0, 0, 6, 0);
    Wall(0, 3, 6, 3);
    Wall(6, 3, 6, 8);
    Strip(0, -2, 6, -2);
    Wall(0, 3, 0, 8).Select();   // a selection from before goes
    window->Regenerate();
    // Called directly, since the Run helper would deselect the wall beforehand and the test could
    // not tell whether the check drops an older selection.
    const std::array<int, 16> counts = CGeometryCheck(*window).Run({});
    EXPECT_EQ(counts, (std::array<int, 16>{})) << "every check";
    EXPECT_TRUE(Selected().empty());
    // The window keeps its own count of selected objects, which must agree with the flags on the
    // objects.
    EXPECT_EQ(window->GetSelectedCount(), 0);
}

// Each row pairs a fixed wall with a second one. In the "same end" row the second wall stands from
// 1 to 4 and shares the range 1 to 3 with the first, so it is reported; from 3.5 to 5.5 it shares
// nothing.
TEST_F(GeometryCheckTest, OverlappingMembersNeedOneEndDirectionAndHeight)
{
    struct CASE {
        const char* name;
        double x0, y0, x1, y1, elevation, height;
        int count;
    };
    // The first wall runs (0, 0)-(5, 0) from 0 to 3.
    const CASE cases[] = {
        {"same start and direction", 0, 0, 3, 0, 0, 3, 1},
        {"same end", 2, 0, 5, 0, 1, 3, 1},
        // Drawn the other way round: neither start nor end meets, so not reported.
        {"opposite direction", 4, 0, 1, 0, 0, 3, 0},
        {"heights apart", 0, 0, 3, 0, 3.5, 2, 0},
        // Ranges that only touch are apart.
        {"heights touching", 0, 0, 3, 0, 3, 2, 0},
        {"other direction from the start", 0, 0, 0, 4, 0, 3, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CWall& first = Wall(0, 0, 5, 0);
        CWall& second = Wall(c.x0, c.y0, c.x1, c.y1, c.elevation, c.height);
        EXPECT_EQ(Run(CGeometryCheck::OVERLAPPING_WALLS), c.count);
        // The wall added later is the one selected; the first stays unselected even though it is
        // half of the pair.
        EXPECT_EQ(Selected(), c.count ? std::set<int32_t>{second.GetId()} : std::set<int32_t>{});
        // Both walls are disconnected, then removed from the set, then deleted, so that no joint
        // or set entry still refers to them and the next row starts with an empty plan.
        first.Disconnect();
        second.Disconnect();
        window->GetObjects().Remove(&first);
        window->GetObjects().Remove(&second);
        delete &first;
        delete &second;
    }
}

// The count is one per overlapping pair, not per object. The three beams differ by at most 0.2 in
// elevation and are 0.5 high, so all three pairs overlap: 3 faults, but only the second and third
// beam are the later one of a pair.
TEST_F(GeometryCheckTest, AnObjectOverlappingTwoEarlierOnesCountsTwice)
{
    Beam(0, 0, 4, 0);
    Beam(0, 0, 4, 0, 0.1);
    const int32_t third = Beam(0, 0, 2, 0, -0.1).GetId();
    // A strip foundation on the same line has no height test.
    Strip(0, -3, 4, -3);
    const int32_t strip = Strip(0, -3, 4, -3).GetId();
    EXPECT_EQ(Run(CGeometryCheck::OVERLAPPING_BEAMS), 3);
    EXPECT_EQ(Selected().size(), 2u);
    EXPECT_TRUE(Selected().count(third));
    EXPECT_EQ(Run(CGeometryCheck::OVERLAPPING_STRIP_FOUNDATIONS), 1);
    EXPECT_EQ(Selected(), std::set<int32_t>{strip});
}

// The walls are 0.15, 0 and 0.16 long. With the default minimum the first two are short and the
// third just escapes.
TEST_F(GeometryCheckTest, ShortMembersUpToTheMinimumLength)
{
    const int32_t exact = Wall(0, 0, 0.15, 0).GetId();
    const int32_t zero = Wall(3, 0, 3, 0).GetId();
    Wall(6, 0, 6.16, 0);
    EXPECT_EQ(Run(CGeometryCheck::SHORT_WALLS), 2);
    // A wall of exactly the minimum length is short.
    EXPECT_EQ(Selected(), (std::set<int32_t>{exact, zero}));
    // The limit is inclusive, so a minimum of 0 still catches the wall whose two ends coincide.
    EXPECT_EQ(Run(CGeometryCheck::SHORT_WALLS, 0.0), 1) << "minimum 0: only zero lengths";
    EXPECT_EQ(Selected(), std::set<int32_t>{zero});
}

// The length compared is that of the whole run of joined beams. Each piece of 0.1 would be short
// by itself, yet the run of 0.2 passes the default minimum; once the minimum is 0.2 the run is
// short and both its pieces count.
TEST_F(GeometryCheckTest, AShortRunOfBeamsCountsEveryPieceAndALongRunNone)
{
    // Two pieces of 0.1 make a run of 0.2: long enough together.
    Beam(0, 5, 0.1, 5);
    Beam(0.1, 5, 0.2, 5);
    EXPECT_EQ(Run(CGeometryCheck::SHORT_BEAMS), 0);
    EXPECT_EQ(Run(CGeometryCheck::SHORT_BEAMS, 0.2), 2);
}

// The centres are 0.3 and 0.1 apart, less than the column size of 0.4 in both directions, so the
// sections overlap. The column at (5, 5) is far from both.
TEST_F(GeometryCheckTest, OverlappingColumnsSelectTheLaterOne)
{
    Column(0, 0);
    const int32_t second = Column(0.3, 0.1).GetId();
    Column(5, 5);
    EXPECT_EQ(Run(CGeometryCheck::OVERLAPPING_COLUMNS), 1);
    EXPECT_EQ(Selected(), std::set<int32_t>{second});
}

// The two beams cross at (3, 0), inside both spans. Unlike an overlap, a crossing has no later
// culprit, so one fault selects two objects.
TEST_F(GeometryCheckTest, BeamsCrossingWithoutAJointAreBothSelected)
{
    const int32_t a = Beam(0, 0, 6, 0).GetId();
    const int32_t b = Beam(3, -3, 3, 3).GetId();
    // Joined at a shared joint: not a fault.
    Beam(10, 0, 14, 0);
    Beam(14, 0, 14, 4);
    // A panel does not cross a beam.
    Beam(1, -2, 1, 2, 0.0, 0.5, CBeam::SUBTYPE_PANEL);
    EXPECT_EQ(Run(CGeometryCheck::BEAM_CROSSINGS), 1);
    EXPECT_TRUE(Selected().count(a) && Selected().count(b));
}

// The beam passes 0.05 beside the column's centre, well inside its section, but neither end lies
// there. Only the beam is selected, not the column.
TEST_F(GeometryCheckTest, ABeamThroughAColumnItIsNotJoinedTo)
{
    Column(3, 0);
    const int32_t through = Beam(0, 0.05, 6, 0.05).GetId();
    Column(10, 0);
    Beam(10, 0, 14, 0);   // ends at the column's joint
    EXPECT_EQ(Run(CGeometryCheck::COLUMN_BEAM_CROSSINGS), 1);
    EXPECT_EQ(Selected(), std::set<int32_t>{through});
}

// All rows stand in one plan, 5 apart so that they cannot affect each other, and a single run
// checks them together. The sums are kept while building: the rows give 5 faults on 4 columns,
// since the one that fits neither story counts twice but is selected once.
TEST_F(GeometryCheckTest, ColumnsMustFitTheColumnsBelowAndCarryTheOnesAbove)
{
    // Index 1 puts the new story under the current one and index 0 puts the next one over it. The
    // assertions on the neighbouring windows confirm this before any column is placed.
    CStory* lowerStory = project.InsertStory(1, true);
    CStory* upperStory = project.InsertStory(0, true);
    project.RenumberStories();
    project.UpdateElevations();
    CDrawWnd* below = lowerStory->GetWindow();
    CDrawWnd* above = upperStory->GetWindow();
    ASSERT_EQ(window->GetLowerStoryWindow(), below);
    ASSERT_EQ(window->GetUpperStoryWindow(), above);
    below->SetOutputDevice(&device);
    above->SetOutputDevice(&device);
    // Replaces the square section with 16 corners at steps of 22.5 degrees. The flag passed along
    // with the points marks the section as a circle, so the check can compare radii.
    auto circle = [](CColumn& column, double radius) {
        std::vector<POINT2D> points;
        for (int i = 0; i < 16; ++i)
            points.push_back({radius * std::cos(i * M_PI / 8), radius * std::sin(i * M_PI / 8)});
        column.SetPolygonSection(points, true);
    };
    struct CASE {
        const char* name;
        double size, lowerSize, upperSize;   // 0: no column there; below 0: a circle's radius
        int faults;
    };
    // For the circles the centres coincide, so only the radii count: 0.3 is within 0.26 + 0.05 =
    // 0.31, but not within 0.2 + 0.05 = 0.25.
    const CASE cases[] = {
        {"same sizes", 0.4, 0.4, 0.4, 0},
        {"smaller on a larger", 0.3, 0.5, 0.0, 0},
        {"larger on a smaller", 0.5, 0.3, 0.0, 1},
        {"carries a larger one", 0.4, 0.0, 0.5, 1},
        // Misfits both ways count once per story.
        {"fits neither", 0.4, 0.3, 0.5, 2},
        {"nothing beside", 0.6, 0.0, 0.0, 0},
        // Circles: centre distance plus the upper radius within the lower radius + 0.05.
        {"circle on a slightly smaller circle", -0.3, -0.26, 0.0, 0},
        {"circle on a much smaller circle", -0.3, -0.2, 0.0, 1},
    };
    double x = 0.0;
    int expected = 0;
    std::set<int32_t> faulty;
    for (const CASE& c : cases) {
        // Returns null for size 0, which the rows use for the neighbouring stories only; the
        // column under test has a size in each row, so its result can be used directly.
        auto place = [&](double size, CDrawWnd* target) -> CColumn* {
            if (size == 0.0)
                return nullptr;
            CColumn& column = Column(x, 0, std::fabs(size), target);
            if (size < 0.0)
                circle(column, -size);
            return &column;
        };
        const int32_t id = place(c.size, nullptr)->GetId();
        place(c.lowerSize, below);
        place(c.upperSize, above);
        expected += c.faults;
        if (c.faults)
            faulty.insert(id);
        x += 5.0;
    }
    // Run regenerates just the plan under test, so the neighbouring stories have to be brought up
    // to date here.
    below->Regenerate();
    above->Regenerate();
    EXPECT_EQ(Run(CGeometryCheck::COLUMNS_BETWEEN_STORIES), expected);
    EXPECT_EQ(Selected(), faulty);
    // Both story windows let go of the test's output device before the test ends.
    below->SetOutputDevice(nullptr);
    above->SetOutputDevice(nullptr);
}

// The beam between the two columns passes whatever offsets its ends have, and so does the free
// beam as long as its ends have none.
TEST_F(GeometryCheckTest, BeamEndOffsetsWithAndWithoutColumns)
{
    Column(0, 0);
    Column(6, 0);
    Beam(0, 0, 6, 0);
    CBeam& free = Beam(0, 4, 6, 4);
    EXPECT_EQ(Run(CGeometryCheck::BEAM_END_OFFSETS), 0);
    // An offset kept at an end without a column is a fault.
    free.SetVertexDelta(1, 0.2, 0.0);
    EXPECT_EQ(Run(CGeometryCheck::BEAM_END_OFFSETS), 1);
    EXPECT_EQ(Selected(), std::set<int32_t>{free.GetId()});
}

// Two columns named S1 are reported, the one named s1 is not, and the beams sharing K1 are left
// out because they meet at (3, 5) and form one run.
TEST_F(GeometryCheckTest, SameNamesCompareWithCaseAndSkipOneRun)
{
    CColumn& a = Column(0, 0);
    CColumn& b = Column(5, 0);
    CColumn& c = Column(10, 0);
    a.SetName("S1");
    b.SetName("s1");   // case matters
    c.SetName("S1");
    // A run of two beams shares its name.
    CBeam& k1 = Beam(0, 5, 3, 5);
    CBeam& k2 = Beam(3, 5, 6, 5);
    k1.SetName("K1");
    k2.SetName("K1");
    // Only a lower bound is set for the count; the exact selection below decides which names were
    // matched.
    EXPECT_GE(Run(CGeometryCheck::SAME_NAMES), 1);
    EXPECT_EQ(Selected(), (std::set<int32_t>{a.GetId(), c.GetId()}));
}

// Each opening gets a wall of its own, and both checks then run over the same plan. An opening may
// reach the wall's top exactly: 0.9 + 2.1 = 3 is inside, while 1.0 + 2.5 = 3.5 is not. A window
// above the floor is normal; only a door there is reported.
TEST_F(GeometryCheckTest, DoorsAndWindowsAgainstTheirWallAndTheFloor)
{
    struct CASE {
        const char* name;
        double elevation, height;
        int32_t kind;
        bool outsideWall, aboveFloor;
    };
    // Walls are 3 high.
    const CASE cases[] = {
        {"door on the floor", 0.0, 2.1, 2, false, false},
        {"door up to the top", 0.9, 2.1, 3, false, true},
        {"window above the floor", 1.0, 1.2, 1, false, false},
        {"through the top", 1.0, 2.5, 1, true, false},
        {"below the floor", -0.1, 1.0, 1, true, false},
    };
    std::set<int32_t> outside, above;
    double y = 0.0;
    for (const CASE& c : cases) {
        CWall& wall = Wall(0, y, 5, y);
        const int32_t id = Opening(wall, c.elevation, c.height, c.kind).GetId();
        if (c.outsideWall)
            outside.insert(id);
        if (c.aboveFloor)
            above.insert(id);
        y += 3.0;
    }
    EXPECT_EQ(Run(CGeometryCheck::OPENING_HEIGHTS), int(outside.size()));
    EXPECT_EQ(Selected(), outside);
    EXPECT_EQ(Run(CGeometryCheck::DOORS_ABOVE_FLOOR), int(above.size()));
    EXPECT_EQ(Selected(), above);
}

// Two slabs share a ring of beams 6 by 4. One has all four as supports, the other lacks the beam
// on the left side and so has an open outline.
TEST_F(GeometryCheckTest, SlabsNeedTwoAxesThatMeetThemAndClosedSupports)
{
    Column(0, 0);
    Column(6, 0);
    Column(6, 4);
    Column(0, 4);
    std::vector<CBeam*> beams = {&Beam(0, 0, 6, 0), &Beam(6, 0, 6, 4), &Beam(6, 4, 0, 4),
                                 &Beam(0, 4, 0, 0)};
    window->Regenerate();
    // The supports are added in ring order and the side is chosen before FollowParents derives the
    // slab from them.
    auto makeSlab = [&](int parents) {
        auto* slab = new CSlab(window, CSlab::KIND_SLAB);
        slab->AssignNewId();
        for (int i = 0; i < parents; ++i)
            slab->AddParent(*beams[size_t(i)], true);
        slab->SetSide(CSlab::SIDE_LEFT);
        window->GetObjects().Add(slab);
        slab->FollowParents();
        return slab;
    };
    CSlab* closed = makeSlab(4);
    CSlab* open = makeSlab(3);
    // The three numbers are the line a*x + b*y + c = 0, so (1, 0, -3) is the line x = 3.
    auto axis = [](double a, double b, double c) {
        SLAB_CALC_AXIS result;
        result.SetLine({a, b, c});
        return result;
    };
    // x = 3 and y = 2 cross the slab; x = 50 meets no edge.
    closed->CalcAxes() = {axis(1, 0, -3), axis(0, 1, -2)};
    open->CalcAxes() = {axis(1, 0, -3), axis(1, 0, -50)};
    EXPECT_EQ(Run(CGeometryCheck::SLAB_ANALYSIS_AXES), 1);
    EXPECT_EQ(Selected(), std::set<int32_t>{open->GetId()});
    // The closed slab is left with a single axis and now fails as well, beside the open slab,
    // whose second axis still misses it.
    closed->CalcAxes().pop_back();
    EXPECT_EQ(Run(CGeometryCheck::SLAB_ANALYSIS_AXES), 2) << "one axis is too few";
    closed->SetConstruction(1);
    EXPECT_EQ(Run(CGeometryCheck::SLAB_ANALYSIS_AXES), 1) << "only construction 0 is checked";

    // Three beams leave a gap, so the open slab is the one reported. Its axes have no part in this
    // check.
    EXPECT_EQ(Run(CGeometryCheck::SLAB_SUPPORTS), 1);
    EXPECT_EQ(Selected(), std::set<int32_t>{open->GetId()});
}

// One wall of 0.1 is short and two walls overlap from (0, 5), so each of the two checks has
// exactly one fault to find, or to leave alone when switched off.
TEST_F(GeometryCheckTest, ASwitchedOffCheckCountsNothingAndEveryRunStartsClean)
{
    Wall(0, 0, 0.1, 0);
    const int32_t overlap = Wall(0, 5, 4, 5).GetId();
    const int32_t later = Wall(0, 5, 2, 5).GetId();
    window->Regenerate();
    // The same check object does both runs, which shows that neither counts nor selection carry
    // over from one to the next.
    CGeometryCheck check(*window);
    CGeometryCheck::OPTIONS options;
    options.on[CGeometryCheck::SHORT_WALLS] = false;
    std::array<int, 16> counts = check.Run(options);
    EXPECT_EQ(counts[CGeometryCheck::SHORT_WALLS], 0);
    EXPECT_EQ(counts[CGeometryCheck::OVERLAPPING_WALLS], 1);
    EXPECT_EQ(Selected(), std::set<int32_t>{later});
    // Back, the overlap check off and the short one on: the earlier selection goes.
    options.on[CGeometryCheck::SHORT_WALLS] = true;
    options.on[CGeometryCheck::OVERLAPPING_WALLS] = false;
    counts = check.Run(options);
    EXPECT_EQ(counts[CGeometryCheck::SHORT_WALLS], 1);
    EXPECT_FALSE(Selected().count(later));
    EXPECT_FALSE(Selected().count(overlap));
    EXPECT_EQ(window->GetSelectedCount(), 1);
}

// The indexed walks against the plain pair loops over the set, on a grid of members with
// faults planted at random.
TEST_F(GeometryCheckTest, IndexedChecksMatchThePairLoops)
{
    // The seed is fixed so that a build gives the same plan each time. No expected number is
    // written down: the pair loops work them out from the plan that results.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(0, 9), pick(0, 5);
    for (int i = 0; i < 120; ++i) {
        const double x = cell(random) * 3.0, y = cell(random) * 3.0;
        // Members start on a grid of 10 by 10 points, 3 apart, and 120 of them fall on it, so
        // lines coincide often. The beams of case 2 run half a cell higher and cross the upright
        // beams of case 1 in mid-span. Columns are shifted by 0 to 0.5 along x, so some stand
        // clear of the joints. The walls must be raw ones, because exact duplicates are likely.
        switch (pick(random)) {
        case 0: RawWall(x, y, x + 3.0 * (1 + pick(random) % 2), y, 2.0 + pick(random)); break;
        case 1: Beam(x, y, x, y + 3.0, 0.1 * pick(random)); break;
        case 2: Beam(x - 1.0, y + 1.5, x + 4.0, y + 1.5); break;
        case 3: Column(x + 0.1 * pick(random), y); break;
        case 4: Strip(x, y, x + 3.0, y); break;
        default: RawWall(x + 3.0, y, x, y, 3.0); break;
        }
    }
    // A beam far longer than the grid's cells crosses many others.
    Beam(-1e7, 13.5, 1e7, 13.5);
    window->Regenerate();
    auto ofType = [&](int32_t type) { return window->GetObjectsOfType(type); };
    struct PAIR_CASE {
        Check check;
        int32_t type;
        bool ordered;   // the later object alone is selected
        bool (*fault)(const CDrawObject&, const CDrawObject&);
    };
    // The predicates are called here for each pair without any search structure, so a difference
    // points to a pair that the check's walk missed or counted twice.
    const PAIR_CASE cases[] = {
        {CGeometryCheck::OVERLAPPING_WALLS, OBJ_WALL, true, GeometryCheckPairs::MembersOverlap},
        {CGeometryCheck::OVERLAPPING_BEAMS, OBJ_BEAM, true, GeometryCheckPairs::MembersOverlap},
        {CGeometryCheck::OVERLAPPING_STRIP_FOUNDATIONS, OBJ_STRIP_FOUNDATION, true,
         GeometryCheckPairs::MembersOverlap},
        {CGeometryCheck::OVERLAPPING_COLUMNS, OBJ_COLUMN, true, GeometryCheckPairs::ColumnsOverlap},
        {CGeometryCheck::BEAM_CROSSINGS, OBJ_BEAM, false, GeometryCheckPairs::BeamsCrossBadly},
    };
    for (const PAIR_CASE& c : cases) {
        const std::vector<CDrawObject*> objects = ofType(c.type);
        int expected = 0;
        std::set<int32_t> selected;
        // Starting j after i visits each pair once and keeps the order of the set, which makes
        // objects[j] the later object.
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j)
                if (c.fault(*objects[i], *objects[j])) {
                    ++expected;
                    selected.insert(objects[j]->GetId());
                    if (!c.ordered)
                        selected.insert(objects[i]->GetId());
                }
        EXPECT_EQ(Run(c.check), expected) << "check " << int(c.check);
        EXPECT_EQ(Selected(), selected) << "check " << int(c.check);
        // Without this, a plan that happened to hold no fault of the kind would let the comparison
        // pass with 0 on both sides.
        EXPECT_GT(expected, 0) << "check " << int(c.check) << ": the plan plants faults";
    }
    // Beams through columns: every column with every beam.
    int expected = 0;
    // A beam through several columns adds one to the count for each of them but appears only once
    // in the selection.
    std::set<int32_t> selected;
    for (CDrawObject* column : ofType(OBJ_COLUMN))
        for (CDrawObject* beam : ofType(OBJ_BEAM))
            if (GeometryCheckPairs::BeamCrossesColumn(*column, *beam)) {
                ++expected;
                selected.insert(beam->GetId());
            }
    EXPECT_EQ(Run(CGeometryCheck::COLUMN_BEAM_CROSSINGS), expected);
    EXPECT_EQ(Selected(), selected);
}
