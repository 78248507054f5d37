// The wall object: its stored direction (its angle that of the ends it is left with), its
// defaults, snaps, erasing and the question about a slab that hangs on it.

#include "WallTestSupport.h"

#include "platform/ModalDriver.h"

#include <cmath>
#include <cstring>
#include <random>

namespace {

TEST_F(WallTest, WallsAreStoredPointingRightOrUp)
{
    const double pi = std::acos(-1.0);
    auto towards = [pi](double degrees) {
        return POINT2D{10.0 * std::cos(degrees * pi / 180.0), 10.0 * std::sin(degrees * pi / 180.0)};
    };
    struct Case {
        const char* name;
        POINT2D from, to;
        bool reversed;
        double planAngle;
    } cases[] = {
        {"drawn to the left", {5, 0}, {0, 0}, true, 0.0},
        {"drawn downwards", {0, 5}, {0, 0}, true, 90.0},
        {"drawn upwards", {0, 0}, {0, 5}, false, 90.0},
        {"just below the upper border", {0, 0}, towards(90.000008), false, 90.000008},
        {"just above the upper border", {0, 0}, towards(90.000011), true, 270.000011},
        {"just below the lower border", {0, 0}, towards(270.000026), true, 90.000026},
        {"just above the lower border", {0, 0}, towards(270.000029), false, 270.000029},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWall wall(window, OBJ_WALL);
        wall.SetVertexXY(0, c.from.x, c.from.y);
        wall.SetVertexXY(1, c.to.x, c.to.y);
        wall.SetNodeId(0, 11);
        wall.SetNodeId(1, 12);
        wall.SetDelta(0.05);
        wall.SetLevelOffset(0, 0.3);
        wall.SetEndOffset(0, {0.1, 0.2});
        wall.SetEndOffset(1, {0.3, 0.4});
        wall.NormalizeDirection();
        const POINT2D start = c.reversed ? c.to : c.from;
        const POINT2D end = c.reversed ? c.from : c.to;
        EXPECT_POINT((POINT2D{wall.X(0), wall.Y(0)}), start.x, start.y);
        EXPECT_POINT((POINT2D{wall.X(1), wall.Y(1)}), end.x, end.y);
        EXPECT_NEAR(wall.GetPlanAngle(), c.planAngle, 2e-6);
        EXPECT_EQ(wall.GetNodeId(0), c.reversed ? 12 : 11);
        EXPECT_POINT(wall.GetEndOffset(0), c.reversed ? 0.3 : 0.1, c.reversed ? 0.4 : 0.2);
        EXPECT_POINT(wall.GetEndOffset(1), c.reversed ? 0.1 : 0.3, c.reversed ? 0.2 : 0.4);
        // The body stays on the side DELTA gives for the stored direction.
        EXPECT_EQ(wall.GetDelta(), 0.05);
        EXPECT_EQ(wall.GetLevelOffset(0), 0.3);
    }
}

TEST_F(WallTest, RequestedDeltaIsMirroredForAWallThatWillBeReversed)
{
    struct Case {
        POINT2D to;
        double delta;
    } cases[] = {{{4, 0}, 0.05}, {{-4, 0}, 0.15}, {{0, 4}, 0.05}, {{0, -4}, 0.15}};
    for (const Case& c : cases) {
        CWall wall(window, OBJ_WALL);
        wall.SetThickness(0.2);
        wall.SetRequestedDelta(0.05);
        wall.SetVertexXY(1, c.to.x, c.to.y);
        wall.ApplyRequestedDelta();
        EXPECT_NEAR(wall.GetDelta(), c.delta, 1e-12) << c.to.x << "," << c.to.y;
    }
}

TEST_F(WallTest, NewWallsAndSlabEdgesTakeTheWallRecord)
{
    CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
    r.SetDouble(WallField::Thickness, 0.3);
    r.SetDouble(WallField::Delta, 0.1);
    r.SetDouble(WallField::Weight, 1800.0);
    r.SetInt(WallField::HatchPattern, 25005);
    r.SetDouble(WallField::LeftTop, 0.4);
    r.SetDouble(WallField::RightBottom, -0.2);
    r.SetText(WallField::Texture, WallField::TextureSize, "tugla.bmp");

    const CWall wall(window, OBJ_WALL);
    EXPECT_EQ(wall.GetThickness(), 0.3);
    EXPECT_EQ(wall.GetDelta(), 0.1);
    EXPECT_EQ(wall.GetRequestedDelta(), 0.1);
    EXPECT_EQ(wall.GetWeight(), 1800.0);
    EXPECT_TRUE(wall.HasPlaster());
    EXPECT_EQ(wall.GetPlasterThickness(), 0.025);
    EXPECT_EQ(wall.GetHeight(), 2.3);
    EXPECT_EQ(wall.GetColour(), 235);
    EXPECT_EQ(wall.GetPlasterColour(), 230);
    EXPECT_EQ(wall.GetHatchPattern(), 25005);
    EXPECT_EQ(wall.GetHatchColour(), 3);
    EXPECT_EQ(wall.GetHatchBackground(), 7);
    EXPECT_EQ(wall.GetLevelOffset(1), 0.4);
    EXPECT_EQ(wall.GetLevelOffset(2), -0.2);
    EXPECT_EQ(wall.GetTexture(), "tugla.bmp");
    EXPECT_EQ(wall.GetExcludedMode(), 1);
    EXPECT_EQ(wall.GetNodeCount(), 2);
    EXPECT_EQ(wall.GetId(), 0);

    const CWall edge(window, OBJ_ARCH_SLAB_EDGE);
    EXPECT_EQ(edge.GetThickness(), 0.0);
    EXPECT_EQ(edge.GetDelta(), 0.0);
    EXPECT_EQ(edge.GetWeight(), 0.0);
    EXPECT_EQ(edge.GetPlasterThickness(), 0.0);
    EXPECT_TRUE(edge.HasPlaster());
    EXPECT_EQ(edge.GetColour(), 235);
    EXPECT_EQ(edge.GetPlasterColour(), 230);

    r.SetByte(WallField::PlasterOn, 0);
    const CWall bare(window, OBJ_WALL);
    EXPECT_FALSE(bare.HasPlaster());
    EXPECT_EQ(bare.GetPlasterThickness(), 0.0);
}

TEST_F(WallTest, DefaultsKeepTheAlignmentOnlyWhileAppliedToExistingWalls)
{
    CRawRecord r = TheSettings().Record(WALL_DEFAULTS);
    r.SetDouble(WallField::Thickness, 0.3);
    r.SetDouble(WallField::Delta, 0.07);
    struct Case {
        bool applying;
        double delta;
        double expected;
    } cases[] = {
        {true, 0.1, 0.15},    // centred stays centred
        {true, 0.05, 0.07},   // any other alignment takes the record's
        {true, 0.0, 0.0},     // upper face
        {true, 0.2, 0.3},     // lower face
        {false, 0.1, 0.07},   // a new wall's defaults: always the record's
    };
    for (const Case& c : cases) {
        SetObjectEditing(c.applying);
        CWall wall(window, OBJ_WALL);
        wall.SetThickness(0.2);
        wall.SetDelta(c.delta);
        wall.LoadDefaults();
        EXPECT_NEAR(wall.GetDelta(), c.expected, 1e-12) << c.applying << " " << c.delta;
        EXPECT_EQ(wall.GetThickness(), 0.3);
        EXPECT_EQ(wall.GetRequestedDelta(), 0.07);
    }
}

TEST_F(WallTest, StoredDefaultsComeBackIntoANewWall)
{
    CWall wall(window, OBJ_WALL);
    wall.SetThickness(0.25);
    wall.SetDelta(0.05);
    wall.SetElevation(0.5);
    wall.SetHeight(3.1);
    wall.SetFlags2(OBJF2_PLASTER, false);
    wall.SetPlasterThickness(0.0);
    wall.SetHatch(25010, 4, 9);
    wall.SetColour(12);
    wall.SetPlasterColour(14);
    wall.SetTexture("beton.bmp");
    for (int i = 0; i < 4; ++i)
        wall.SetLevelOffset(i, 0.1 * (i + 1));
    wall.StoreDefaults();

    const CWall copy(window, OBJ_WALL);
    EXPECT_EQ(copy.GetThickness(), 0.25);
    EXPECT_EQ(copy.GetDelta(), 0.05);
    EXPECT_EQ(copy.GetElevation(), 0.5);
    EXPECT_EQ(copy.GetHeight(), 3.1);
    EXPECT_FALSE(copy.HasPlaster());
    EXPECT_EQ(copy.GetHatchPattern(), 25010);
    EXPECT_EQ(copy.GetHatchColour(), 4);
    EXPECT_EQ(copy.GetHatchBackground(), 9);
    EXPECT_EQ(copy.GetColour(), 12);
    EXPECT_EQ(copy.GetPlasterColour(), 14);
    EXPECT_EQ(copy.GetTexture(), "beton.bmp");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.GetLevelOffset(i), 0.1 * (i + 1));
}

TEST_F(WallTest, SnapsGiveTheMidpointAndTheMirroredNearestPoint)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}});
    POINT2D p{1.0, 3.0};
    EXPECT_TRUE(wall.SnapMidpoint(&p, true));
    EXPECT_POINT(p, 2.0, 0.0);
    ASSERT_NE(window->GetSnappedNode(), nullptr);
    EXPECT_POINT((POINT2D{window->GetSnappedNode()->GetX(), window->GetSnappedNode()->GetY()}), 2, 0);

    EXPECT_FALSE(wall.SnapEndpoint(&p, false));

    struct Case {
        POINT2D cursor;
        POINT2D snapped;
    } cases[] = {{{3, 1}, {3, 0}}, {{1, -2}, {1, 0}}, {{-1, 0}, {1, 0}}, {{-1, 0.5}, {1, 0}}};
    for (const Case& c : cases) {
        POINT2D q = c.cursor;
        EXPECT_TRUE(wall.SnapNearest(&q, false));
        EXPECT_NEAR(q.x, c.snapped.x, 1e-9);
        EXPECT_NEAR(q.y, c.snapped.y, 1e-9);
    }
}

TEST_F(WallTest, ErasingDrawsInTheBackgroundAndKeepsTheColours)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1, 0.02, 25035});
    wall.SetColour(11);
    wall.SetPlasterColour(12);
    wall.SetHatch(25035, 13, 14);
    window->Regenerate();
    window->SetBackgroundColour(250);
    device.Clear();
    wall.Erase();
    ASSERT_FALSE(device.CallsOf("DrawSolidLine").empty());
    for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
        EXPECT_EQ(call.penColour, 250);
    for (const RECORDED_CALL& call : device.CallsOf("FillPatternPolygon")) {
        const size_t n = call.args.size();
        EXPECT_EQ(call.args[n - 1], 250);
        EXPECT_EQ(call.args[n - 2], 250);
    }
    EXPECT_EQ(wall.GetColour(), 11);
    EXPECT_EQ(wall.GetPlasterColour(), 12);
    EXPECT_EQ(wall.GetHatchColour(), 13);
    EXPECT_EQ(wall.GetHatchBackground(), 14);
}

TEST_F(WallTest, ErasingAWallWithASlabAsksFirst)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CWall& wall = AddWall({{0, 0}, {4, 0}});
    CDrawObject& slab = AddSlabOn(wall);
    CWallStandIn& door = AddOpening(wall, {1, 0}, {2, 0});
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        wall.SetFlags(OBJF_SELECTED, true);
        slab.SetFlags(OBJF_SELECTED, false);
        door.SetFlags(OBJF_SELECTED, false);
        driver.AnswerBox(answer);
        wall.SelectDependents();
        EXPECT_EQ(driver.Boxes().back().text,
                  "duvar silindiği takdirde döşeme de silinecektir.\n duvarı silmek istiyor "
                  "musumuz ?");
        EXPECT_EQ(wall.IsSelected(), answer == IDYES);
        EXPECT_EQ(slab.IsSelected(), answer == IDYES);
        // No stops at the question; the door after the slab comes only with a Yes.
        EXPECT_EQ(door.IsSelected(), answer == IDYES);
    }
    EXPECT_EQ(driver.Boxes().size(), 2u);
}

TEST_F(WallTest, MeanHeightAndLengthFollowTheLevelsAndTheTrimmedFaces)
{
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{0, 0}, {0, 3}}});
    CWall& wall = *walls[0];
    wall.SetHeight(2.5);
    wall.SetLevelOffset(0, 0.2);   // start bottom
    wall.SetLevelOffset(1, 0.4);   // start top
    wall.SetLevelOffset(2, 0.0);
    wall.SetLevelOffset(3, -0.2);
    EXPECT_NEAR(wall.GetMeanHeight(), 2.5 + (0.2 + -0.2) / 2.0, 1e-12);
    // The left face runs from 0.1 to 4 (trimmed at the corner), the right one from -0.1 to 4.
    EXPECT_NEAR(wall.GetMeanLength(), (3.9 + 4.1) / 2.0, 1e-9);
}


// A wall drawn to the left is turned round; its angle is that of the ends it is left with, to
// the bit, so the same wall drawn the other way round, or met again once turned (as the next
// regeneration meets it), has the same angle. Over every fifteen degrees and a seeded spread.
TEST_F(WallTest, ATurnedWallTakesTheAngleOfItsEndsToTheBit)
{
    const double pi = std::acos(-1.0);
    std::vector<POINT2D> ends;
    for (int degrees = 0; degrees < 360; degrees += 15)
        ends.push_back({4.0 * std::cos(degrees * pi / 180.0), 4.0 * std::sin(degrees * pi / 180.0)});
    std::mt19937 random(97);
    std::uniform_int_distribution<int> grid(-120, 120);
    std::uniform_real_distribution<double> anywhere(-12.0, 12.0);
    for (int i = 0; i < 120; ++i) {
        const POINT2D p = i % 2 ? POINT2D{grid(random) / 10.0, grid(random) / 10.0}
                                : POINT2D{anywhere(random), anywhere(random)};
        if (std::hypot(p.x, p.y) > 0.5)
            ends.push_back({3.7 + p.x, -1.3 + p.y});
    }
    auto bits = [](double v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (const POINT2D& end : ends) {
        SCOPED_TRACE("to (" + std::to_string(end.x) + ", " + std::to_string(end.y) + ")");
        const POINT2D start{3.7, -1.3};
        CWall drawn(window, OBJ_WALL), other(window, OBJ_WALL);
        drawn.SetVertexXY(0, start.x, start.y);
        drawn.SetVertexXY(1, end.x, end.y);
        other.SetVertexXY(0, end.x, end.y);
        other.SetVertexXY(1, start.x, start.y);
        drawn.NormalizeDirection();
        other.NormalizeDirection();
        // Pointing to the right or straight up, its angle that of its ends.
        const double dx = drawn.X(1) - drawn.X(0), dy = drawn.Y(1) - drawn.Y(0);
        EXPECT_TRUE(dx > 1e-9 || (std::fabs(dx) <= 1e-9 && dy > 0.0));
        double direction = std::atan2(dy, dx) * 180.0 / pi;
        if (direction < 0.0)
            direction += 360.0;
        const double off = std::fabs(drawn.GetPlanAngle() - direction);
        EXPECT_LT(std::min(off, 360.0 - off), 1e-9);
        // Drawn either way, the same ends and the same angle.
        EXPECT_EQ((std::vector<double>{other.X(0), other.Y(0), other.X(1), other.Y(1)}),
                  (std::vector<double>{drawn.X(0), drawn.Y(0), drawn.X(1), drawn.Y(1)}));
        EXPECT_EQ(bits(other.GetPlanAngle()), bits(drawn.GetPlanAngle()));
        // Met again, turned already: nothing changes.
        const uint64_t angle = bits(drawn.GetPlanAngle());
        drawn.NormalizeDirection();
        EXPECT_EQ(bits(drawn.GetPlanAngle()), angle);
    }
}


// A wall keeps the axis it worked out with the ends it came from, and starts with the one of
// the ends it is made with (both at the origin). Whatever ends it stood on before, its side
// lines, with and without plaster, and its kept box are those a wall made on its present ends
// works out afresh, to the bit: as made, moved away and back, moved to signed zeros, and over
// a seeded walk of ends (some repeated, some turned round), each compared with a new wall.
TEST_F(WallTest, SideLinesAndBoxFollowTheEndsAWallStandsOnWhateverItStoodOnBefore)
{
    auto bits = [](const std::vector<double>& values) {
        std::vector<uint64_t> out;
        for (const double v : values) {
            uint64_t b = 0;
            std::memcpy(&b, &v, sizeof b);
            out.push_back(b);
        }
        return out;
    };
    auto numbers = [&bits](const CWall& wall) {
        std::vector<double> values;
        for (const bool plaster : {false, true})
            for (int edge = 0; edge < 4; ++edge) {
                const LINE2D line = wall.GetSideLine(edge, plaster);
                values.insert(values.end(), {line.a, line.b, line.c});
            }
        const BOX2D box = wall.GetSetBox();
        values.insert(values.end(), {box.xmin, box.ymin, box.xmax, box.ymax});
        return bits(values);
    };
    auto dress = [](CWall& wall) {
        wall.SetThickness(0.25);
        wall.SetDelta(0.1);
        wall.SetFlags2(OBJF2_PLASTER, true);
        wall.SetPlasterThickness(0.02);
    };
    auto fresh = [&](const std::vector<double>& ends) {
        CWall wall(window, OBJ_WALL);
        dress(wall);
        wall.SetVertexXY(0, ends[0], ends[1]);
        wall.SetVertexXY(1, ends[2], ends[3]);
        return numbers(wall);
    };
    CWall walked(window, OBJ_WALL);
    dress(walked);
    // As made: both ends at the origin.
    EXPECT_EQ(numbers(walked), fresh({0.0, 0.0, 0.0, 0.0}));
    std::vector<std::vector<double>> ends = {{1.0, 2.0, 4.0, 6.0}, {0.0, 0.0, 0.0, 0.0}, {-0.0, 0.0, 0.0, -0.0},
                                             {0.0, 0.0, 3.0, 0.0},  {0.0, 0.0, 0.0, 0.0}, {3.0, 0.0, 0.0, 0.0}};
    std::mt19937 random(2718);
    std::uniform_int_distribution<int> grid(-40, 40);
    std::uniform_int_distribution<int> which(0, 3);
    for (int i = 0; i < 80; ++i) {
        if (which(random) == 0 && !ends.empty()) {
            // Back on ends it stood on before, or the same ends turned round.
            std::vector<double> again = ends[size_t(grid(random) + 40) % ends.size()];
            if (which(random) == 0)
                again = {again[2], again[3], again[0], again[1]};
            ends.push_back(again);
        } else {
            ends.push_back({grid(random) / 8.0, grid(random) / 8.0, grid(random) / 8.0, grid(random) / 8.0});
        }
    }
    for (const std::vector<double>& at : ends) {
        SCOPED_TRACE("ends " + std::to_string(at[0]) + " " + std::to_string(at[1]) + " " + std::to_string(at[2]) +
                     " " + std::to_string(at[3]));
        walked.SetVertexXY(0, at[0], at[1]);
        walked.SetVertexXY(1, at[2], at[3]);
        EXPECT_EQ(numbers(walked), fresh(at));
    }
}

} // namespace
