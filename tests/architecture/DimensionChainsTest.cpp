// Inside and outside dimensions over real walls, doors and columns: which points their chains
// hold after a regeneration, the side and the total, offset placement, the parent list after
// an erase, the stored record (no chains) and the commands driven through the window.

#include "DoorWindowTestSupport.h"
#include "WallCommandTestSupport.h"

#include "drafting/Dimension.h"
#include "drafting/DimensionCommand.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "model/UndoRecords.h"
#include "model/ZelFile.h"
#include "model/ZelTestSupport.h"
#include "support/SettingsRecordGuard.h"

#include <cmath>
#include <sstream>

namespace {

using Points = std::vector<POINT2D>;

std::string Show(const Points& points)
{
    std::ostringstream out;
    for (const POINT2D& p : points)
        out << "(" << std::round(p.x * 1e6) / 1e6 + 0.0 << ", " << std::round(p.y * 1e6) / 1e6 + 0.0
            << ") ";
    return out.str();
}

bool Same(const Points& a, const Points& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-6 || std::fabs(a[i].y - b[i].y) > 1e-6)
            return false;
    return true;
}

struct DIMENSION_SETUP {
    bool detail = true;
    bool axis = false;
    bool wallTotal = false;
    bool total = false;
    bool columns = false;
    bool plasters = false;
};

class DimensionChainsTest : public DoorWindowTest {
protected:
    DimensionChainsTest() { TheSettings().InitRecord(DIMENSION_DEFAULTS); }

    CDimension& AddDimension(int32_t type, const POINT2D& a, const POINT2D& b,
                             const std::vector<CDrawObject*>& parents, const DIMENSION_SETUP& s)
    {
        auto* d = new CDimension(window, type);
        d->AssignNewId();
        d->SetVertexXY(0, a.x, a.y);
        d->SetVertexXY(1, b.x, b.y);
        d->OrientForReading();
        d->SetChainOn(CDimension::CHAIN_DETAIL, s.detail);
        d->SetChainOn(CDimension::CHAIN_AXIS, s.axis);
        d->SetChainOn(CDimension::CHAIN_WALL_TOTAL, s.wallTotal);
        d->SetChainOn(CDimension::CHAIN_TOTAL, s.total);
        d->SetOffsetPlacement(false);
        d->SetConsiderColumns(s.columns);
        d->SetConsiderPlasters(s.plasters);
        window->GetObjects().Add(d);
        for (CDrawObject* parent : parents)
            d->AddParent(*parent, true);
        return *d;
    }

private:
    CSettingsRecordGuard m_saved{DIMENSION_DEFAULTS};
};

// One row: walls (and what hangs on them) built by the row, then one dimension over them.
struct CHAIN_CASE {
    const char* name;
    int32_t type;
    std::vector<WALL_LAYOUT> walls;
    double doorDistance;   // < 0: no door on the first wall
    double columnAt;       // < 0: no column; else a 0.4 column at (columnAt, 0)
    POINT2D from;
    POINT2D to;
    DIMENSION_SETUP setup;
    Points detail;
    Points axis;
    int32_t side;
};

} // namespace

TEST_F(DimensionChainsTest, ChainsFollowWallsOpeningsAndColumns)
{
    const WALL_LAYOUT a{{0, 0}, {4, 0}};
    const WALL_LAYOUT b{{4, 0}, {8, 0}};
    const WALL_LAYOUT up{{4, 0}, {4, 3}};
    const WALL_LAYOUT leftPlastered{{0, 0}, {0, 3}, 0.2, 0.1, 0.02};
    const WALL_LAYOUT rightPlastered{{4, 0}, {4, 3}, 0.2, 0.1, 0.02};
    const DIMENSION_SETUP plain;
    const DIMENSION_SETUP axis{true, true};
    const DIMENSION_SETUP columns{true, false, false, false, true};
    const DIMENSION_SETUP plasters{true, false, false, false, false, true};
    // A thinner wall whose right face starts where a's right face ends, without a joint.
    const WALL_LAYOUT thin{{4, -0.05}, {8, -0.05}, 0.1, 0.05};
    // Measured from below, the chains stack downwards (side -1); from above, upwards. Doors
    // sit 1e-5 inside their given distance.
    const CHAIN_CASE cases[] = {
        {"collinear walls sharing a joint", OBJ_OUTSIDE_DIMENSION, {a, b}, -1, -1, {0, -2},
         {8, -2}, plain, {{0, -0.1}, {8, -0.1}}, {}, -1},
        {"a wall at a quarter turn adds nothing", OBJ_OUTSIDE_DIMENSION, {a, up}, -1, -1,
         {0, -2}, {8, -2}, plain, {{0, -0.1}, {4.1, -0.1}}, {}, -1},
        {"a door in a parallel wall, and its axis", OBJ_OUTSIDE_DIMENSION, {{{0, 0}, {6, 0}}}, 2,
         -1, {0, 2}, {6, 2}, axis, {{0, 0.1}, {2.00001, 0.1}, {3.00001, 0.1}, {6, 0.1}},
         {{0, 0.1}, {2.50001, 0.1}, {6, 0.1}}, 1},
        {"a door in a wall at a quarter turn adds nothing", OBJ_OUTSIDE_DIMENSION,
         {{{0, 0}, {0, 6}}}, 2, -1, {-3, -2}, {3, -2}, axis, {}, {}, 1},
        {"a point reached twice is one point", OBJ_OUTSIDE_DIMENSION, {a, thin}, -1, -1, {0, -2},
         {8, -2}, plain, {{0, -0.1}, {4, -0.1}, {8, -0.1}}, {}, -1},
        {"columns considered: corners, face stops at the column", OBJ_OUTSIDE_DIMENSION, {a}, -1,
         0, {0, -2}, {4, -2}, columns,
         {{-0.2, 0.2}, {-0.2, -0.2}, {0.2, 0.2}, {0.2, -0.2}, {0.2, -0.1}, {4, -0.1}}, {}, -1},
        {"inside across plain bodies", OBJ_INSIDE_DIMENSION, {leftPlastered, rightPlastered}, -1,
         -1, {-1, 1}, {5, 1}, plain, {{-0.1, 1}, {0.1, 1}, {3.9, 1}, {4.1, 1}}, {}, 1},
        {"inside across the plaster faces", OBJ_INSIDE_DIMENSION, {leftPlastered, rightPlastered},
         -1, -1, {-1, 1}, {5, 1}, plasters, {{-0.12, 1}, {0.12, 1}, {3.88, 1}, {4.12, 1}}, {}, 1},
    };
    // Each row is built 100 up from the one before, apart from the others.
    double dy = 0.0;
    auto up100 = [&dy](POINT2D p) { return POINT2D{p.x, p.y + dy}; };
    auto shifted = [&](const Points& points) {
        Points out;
        for (const POINT2D& p : points)
            out.push_back(up100(p));
        return out;
    };
    for (const CHAIN_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        dy += 100.0;
        std::vector<CDrawObject*> parents;
        if (c.columnAt >= 0)
            parents.push_back(&AddColumn(window, c.columnAt, dy, 0.4));
        std::vector<CWall*> walls;
        for (WALL_LAYOUT w : c.walls) {
            w.from = up100(w.from);
            w.to = up100(w.to);
            walls.push_back(&AddWall(w));
        }
        if (c.doorDistance >= 0) {
            DOOR_LAYOUT door;
            door.distance = c.doorDistance;
            door.reference = CDoorWindow::REFERENCE_AXIS;
            AddDoor(*walls[0], door, OpeningType(4));
        }
        parents.insert(parents.end(), walls.begin(), walls.end());
        window->Regenerate();
        CDimension& d = AddDimension(c.type, up100(c.from), up100(c.to), parents, c.setup);
        window->Regenerate();
        EXPECT_TRUE(Same(d.DetailPoints(), shifted(c.detail))) << Show(d.DetailPoints());
        EXPECT_TRUE(Same(d.AxisPoints(), shifted(c.axis))) << Show(d.AxisPoints());
        EXPECT_EQ(d.GetSide(), c.side);
        EXPECT_EQ(d.GetParentIds(), [&] {
            std::vector<int32_t> ids;
            for (CDrawObject* p : parents)
                ids.push_back(p->GetId());
            return ids;
        }());
    }
}

// The same plan turned by each angle of the table: a T of walls with a door, measured along
// the long side. A cross wall is skipped and the door measured whatever way the walls and the
// dimension point, so the values read the same in every turned plan.
TEST_F(DimensionChainsTest, ChainsInTurnedPlans)
{
    const std::vector<double> expected{1.5, 1.0, 5.5};
    const double angles[] = {0, 30, 90, 120, 200};
    double dy = 0.0;
    for (double angle : angles) {
        SCOPED_TRACE(angle);
        dy += 100.0;
        const double c = std::cos(angle * kDegToRad);
        const double s = std::sin(angle * kDegToRad);
        auto turn = [&](POINT2D p) { return POINT2D{p.x * c - p.y * s, p.x * s + p.y * c + dy}; };
        CWall& a = AddWall({turn({0, 0}), turn({4, 0})});
        CWall& b = AddWall({turn({4, 0}), turn({8, 0})});
        CWall& cross = AddWall({turn({4, 0}), turn({4, 3})});
        // A door in the middle of a: the same span from either end of the wall.
        DOOR_LAYOUT door;
        door.distance = 1.5;
        AddDoor(a, door, OpeningType(4));
        window->Regenerate();
        CDimension& d = AddDimension(OBJ_OUTSIDE_DIMENSION, turn({0, -2}), turn({8, -2}),
                                     {&a, &b, &cross}, DIMENSION_SETUP{});
        d.SetDigits(2);
        window->Regenerate();
        const Points& points = d.DetailPoints();
        std::vector<double> values;
        for (size_t i = 1; i < points.size(); ++i)
            values.push_back(std::stod(d.ValueText(Distance2D(points[i - 1], points[i]))));
        // A dimension that reads upright may run either way along the side.
        const std::vector<double> reversed(expected.rbegin(), expected.rend());
        EXPECT_TRUE(values == expected || values == reversed)
            << ::testing::PrintToString(values) << " " << Show(points);
    }
}

// Every regeneration rebuilds the chains from the parents: a moved wall moves its points, an
// erased wall leaves the parents and the chains, and undoing the erase brings both back.
TEST_F(DimensionChainsTest, RegenerationFollowsMovedAndErasedWalls)
{
    CWall& left = AddWall({{0, 0}, {4, 0}});
    CWall& right = AddWall({{6, 0}, {9, 0}});
    window->Regenerate();
    CDimension& d = AddDimension(OBJ_OUTSIDE_DIMENSION, {0, -2}, {9, -2}, {&left, &right},
                                 {true, false, false, true});
    window->Regenerate();
    const Points both{{0, -0.1}, {4, -0.1}, {6, -0.1}, {9, -0.1}};
    EXPECT_TRUE(Same(d.DetailPoints(), both)) << Show(d.DetailPoints());

    CNode* end = window->FindNodeById(right.GetNodeId(1));
    ASSERT_NE(end, nullptr);
    end->SetPosition(10, 0);
    window->Regenerate();
    EXPECT_TRUE(Same(d.DetailPoints(), {{0, -0.1}, {4, -0.1}, {6, -0.1}, {10, -0.1}}))
        << Show(d.DetailPoints());
    EXPECT_TRUE(Same({d.TotalPoints()[0], d.TotalPoints()[1]}, {{0, -0.1}, {10, -0.1}}));
    end->SetPosition(9, 0);
    window->Regenerate();

    const int32_t rightId = right.GetId();
    right.Disconnect();
    std::vector<std::unique_ptr<CDrawObject>> removed;
    removed.emplace_back(window->GetObjects().RemoveByKey(rightId));
    window->PushUndo(std::make_unique<CDeleteUndoRecord>(std::move(removed), true));
    window->Regenerate();
    EXPECT_EQ(d.GetParentIds(), std::vector<int32_t>{left.GetId()});
    EXPECT_TRUE(Same(d.DetailPoints(), {{0, -0.1}, {4, -0.1}})) << Show(d.DetailPoints());

    window->Undo();
    window->Regenerate();
    EXPECT_EQ(d.GetParentCount(), 2);
    EXPECT_TRUE(Same(d.DetailPoints(), both)) << Show(d.DetailPoints());
}

// The open points: a wall without side segments measures nothing (never the origin), a face
// search that finds no outline end gives the face as the joins left it, and a dimension that
// measures nothing keeps its side and shows no total.
TEST_F(DimensionChainsTest, NothingMeasuredStaysHarmless)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}});
    CWall& square = AddWall({{10, 0}, {10, 4}});
    window->Regenerate();
    CDimension& d = AddDimension(OBJ_OUTSIDE_DIMENSION, {0, -2}, {4, -2}, {}, {});

    const SEGMENT2D rightFace = wall.GetRightFace();
    wall.GetOutline().clear();
    SEGMENT2D face;
    EXPECT_FALSE(d.GetWallFaceSegment(wall, &face));
    d.AddWallFacePoints(wall);
    EXPECT_TRUE(d.DetailPoints().empty());
    const SEGMENT2D trimmed = d.GetTrimmedFaceEnds(wall, 1);
    EXPECT_TRUE(Same({trimmed.start, trimmed.end}, {rightFace.start, rightFace.end}));

    CDimension& none = AddDimension(OBJ_OUTSIDE_DIMENSION, {8, -2}, {12, -2}, {&square},
                                    {true, false, false, true});
    none.SetSide(-1);
    none.SetChain(CDimension::CHAIN_TOTAL, {{1, 1}, {2, 2}});
    window->Regenerate();
    EXPECT_TRUE(none.DetailPoints().empty());
    EXPECT_EQ(none.GetSide(), -1);
    EXPECT_TRUE(none.TextPoints(CDimension::CHAIN_TOTAL).empty());
    EXPECT_EQ(none.GetParentIds(), std::vector<int32_t>{square.GetId()});
}

// The stored record holds the settings only: the same bytes with or without chains; read
// back and regenerated, the dimension measures the same points.
TEST_F(DimensionChainsTest, RecordHoldsNoChainAndRegenerationRebuildsIt)
{
    CWall& a = AddWall({{0, 0}, {4, 0}});
    CWall& b = AddWall({{4, 0}, {4, 3}});
    window->Regenerate();
    CDimension& d = AddDimension(OBJ_OUTSIDE_DIMENSION, {0, -2}, {6, -2}, {&a, &b},
                                 {true, false, true, true});
    window->Regenerate();
    ASSERT_FALSE(d.DetailPoints().empty());
    const auto measured = WrittenBody([&](ZEL_FILE& f) { d.Write(&f, nullptr); });
    std::unique_ptr<CDrawObject> bare = d.Clone();
    auto& emptied = static_cast<CDimension&>(*bare);
    for (int chain : {CDimension::CHAIN_DETAIL, CDimension::CHAIN_AXIS, CDimension::CHAIN_WALL_TOTAL})
        emptied.SetChain(chain, {});
    EXPECT_EQ(WrittenBody([&](ZEL_FILE& f) { emptied.Write(&f, nullptr); }), measured);

    ZEL_FILE in = ReaderOver(measured);
    std::unique_ptr<CDrawObject> back =
        CDimension::ReadFromFile(in, window, OBJ_OUTSIDE_DIMENSION);
    ASSERT_NE(back, nullptr);
    auto* read = static_cast<CDimension*>(back.release());
    read->AssignNewId();
    window->GetObjects().Add(read);
    read->ConnectRestored();
    window->Regenerate();
    EXPECT_TRUE(Same(read->DetailPoints(), d.DetailPoints())) << Show(read->DetailPoints());
    EXPECT_TRUE(Same(read->WallTotalPoints(), d.WallTotalPoints()));
    EXPECT_EQ(read->GetSide(), d.GetSide());
}

namespace {

class DimensionCommandOnWallsTest : public WallCommandTest {
protected:
    DimensionCommandOnWallsTest()
    {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        CRawRecord r = TheSettings().Record(DIMENSION_DEFAULTS);
        r.SetByte(DimensionField::DetailOn, 1);
        r.SetByte(DimensionField::AxisOn, 0);
        r.SetByte(DimensionField::WallTotalOn, 0);
        r.SetByte(DimensionField::TotalOn, 0);
        r.SetByte(DimensionField::OffsetPlacement, 0);
        r.SetDouble(DimensionField::OffsetDistance, 1.0);
        m_previousDialog = SetDimensionSettingsDialog(nullptr);
        m_rightButtonMenu = TheGeneralOptions().GetByte(GENERAL_OPTIONS::RightButtonMenu);
        TheGeneralOptions().SetByte(GENERAL_OPTIONS::RightButtonMenu, 0);
    }
    ~DimensionCommandOnWallsTest() override
    {
        TheGeneralOptions().SetByte(GENERAL_OPTIONS::RightButtonMenu, m_rightButtonMenu);
        SetDimensionSettingsDialog(m_previousDialog);
    }
    std::vector<CDimension*> Dimensions(int32_t type) const
    {
        std::vector<CDimension*> out;
        for (CDrawObject* o : window->GetObjects())
            if (o->GetType() == type)
                out.push_back(static_cast<CDimension*>(o));
        return out;
    }

private:
    CSettingsRecordGuard m_saved{DIMENSION_DEFAULTS};
    DimensionSettingsDialog m_previousDialog = nullptr;
    uint8_t m_rightButtonMenu = 0;
};

} // namespace

// DIMENSION INSIDE: two clicks; the walls the line cuts become the parents and the crossings
// the chain (plaster included); one undo step. A line that cuts no wall makes nothing.
TEST_F(DimensionCommandOnWallsTest, InsideLineAcrossWalls)
{
    CWall& left = AddWall({{0, 0}, {0, 3}, 0.2, 0.1, 0.02});
    CWall& right = AddWall({{4, 0}, {4, 3}});
    window->Regenerate();
    const int32_t undo = window->GetUndoCurrent();

    Start(13270);
    EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_INSIDE_LINE));
    Click(20, 20);
    Click(25, 20);
    EXPECT_TRUE(Dimensions(OBJ_INSIDE_DIMENSION).empty());
    EXPECT_EQ(window->GetUndoCurrent(), undo);

    Start(13270);
    Click(-1, 1);
    Click(5, 1);
    const auto made = Dimensions(OBJ_INSIDE_DIMENSION);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetParentIds(), (std::vector<int32_t>{left.GetId(), right.GetId()}));
    EXPECT_TRUE(Same(made[0]->DetailPoints(), {{-0.1, 1}, {0.1, 1}, {3.9, 1}, {4.1, 1}}))
        << Show(made[0]->DetailPoints());
    EXPECT_EQ(window->GetUndoCurrent(), undo + 1);
    window->Undo();
    EXPECT_TRUE(Dimensions(OBJ_INSIDE_DIMENSION).empty());
}

// DIMENSION OUTSIDE: the walls picked, the right button, then the line by two clicks, or with
// offset placement one click beside the nearest picked wall, at the offset distance from its
// face on the side of the click.
TEST_F(DimensionCommandOnWallsTest, OutsideFromSelection)
{
    AddWall({{0, 0}, {4, 0}});
    AddWall({{4, 0}, {8, 0}});
    window->Regenerate();
    const struct {
        bool offset;
        std::vector<POINT2D> clicks;
        double lineY;
    } cases[] = {
        {false, {{0, -2}, {8, -2}}, -2},
        {true, {{3, -3}}, -1.1},
        {true, {{3, 3}}, 1.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks[0].y);
        TheSettings().Record(DIMENSION_DEFAULTS).SetByte(DimensionField::OffsetPlacement, c.offset);
        const int32_t undo = window->GetUndoCurrent();
        Start(13290);
        EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_SELECT_OBJECTS));
        Click(2, 0);
        Click(6, 0);
        // One press of the right button ends the selection.
        window->OnRightButtonDown(false, Px(6), Py(0));
        EXPECT_EQ(status.Last(), ResText(CDimensionCommand::IDS_GIVE_DIRECTION));
        for (const POINT2D& p : c.clicks)
            Click(p.x, p.y);
        const auto made = Dimensions(OBJ_OUTSIDE_DIMENSION);
        ASSERT_EQ(made.size(), 1u);
        const CDimension& d = *made[0];
        EXPECT_EQ(d.GetParentCount(), 2);
        const double face = c.lineY < 0 ? -0.1 : 0.1;
        EXPECT_TRUE(Same(d.DetailPoints(), {{0, face}, {8, face}})) << Show(d.DetailPoints());
        EXPECT_NEAR(d.Y(0), c.lineY, 1e-9);
        EXPECT_NEAR(d.Y(1), c.lineY, 1e-9);
        EXPECT_EQ(window->GetUndoCurrent(), undo + 1);
        window->Undo();
        EXPECT_TRUE(Dimensions(OBJ_OUTSIDE_DIMENSION).empty());
    }
}

// The walls picked for a dimension are let go when it is made or the command is cancelled, so
// the next outside dimension over the same walls picks them again and is made too.
TEST_F(DimensionCommandOnWallsTest, OutsideTwiceOverTheSameWalls)
{
    CWall& a = AddWall({{0, 0}, {4, 0}});
    CWall& b = AddWall({{4, 0}, {8, 0}});
    window->Regenerate();
    auto pick = [&] {
        Start(13290);
        Click(2, 0);
        Click(6, 0);
        window->OnRightButtonDown(false, Px(6), Py(0));
    };
    pick();
    Key(27);
    EXPECT_FALSE(a.IsSelected());
    EXPECT_FALSE(b.IsSelected());
    for (double y : {-2.0, -3.0}) {
        SCOPED_TRACE(y);
        pick();
        Click(0, y);
        Click(8, y);
        EXPECT_FALSE(a.IsSelected());
        EXPECT_FALSE(b.IsSelected());
    }
    const auto made = Dimensions(OBJ_OUTSIDE_DIMENSION);
    ASSERT_EQ(made.size(), 2u);
    for (const CDimension* d : made) {
        EXPECT_EQ(d->GetParentCount(), 2);
        EXPECT_TRUE(Same(d->DetailPoints(), {{0, -0.1}, {8, -0.1}})) << Show(d->DetailPoints());
    }
}

// DIMENSION INSIDE reads only walls whose kept boxes meet the line. Each line is checked
// against a walk over every wall: the same parents in the same order and the same chain.
TEST_F(DimensionCommandOnWallsTest, InsideLineFindsWhatAWalkOverEveryWallFinds)
{
    // A grid of rooms, some plastered, with varied thickness and offset.
    for (int i = 0; i <= 6; ++i) {
        const double t = 0.1 + 0.05 * (i % 3);
        const double p = i % 2 == 0 ? 0.03 : 0.0;
        AddWall({{10.0, 10.0 + 3.0 * i}, {28.0, 10.0 + 3.0 * i}, t, t * (i % 3) / 2.0, p});
        AddWall({{10.0 + 3.0 * i, 10.0}, {10.0 + 3.0 * i, 28.0}, t, t / 2.0, p});
    }
    // A slanted tee: the stem's body runs on inside the thick wall.
    CWall& host = AddWall({{-5, 0}, {5, 0}, 2.0, 1.0});
    window->Regenerate();
    ASSERT_NE(host.SplitAtNode(window->FindOrCreateNode(0, 0), false), nullptr);
    AddWall({{0, 0}, {10, 10}, 2.0, 1.0});
    // A long slab edge and a wall made thicker after it was placed.
    AddWall({{-20, -10}, {40, -10}}, OBJ_ARCH_SLAB_EDGE);
    CWall& thickened = AddWall({{-10, 5}, {-10, 25}, 0.2, 0.1});
    window->Regenerate();
    thickened.SetThickness(4.0);
    thickened.SetDelta(2.0);
    thickened.Regenerate();

    const struct {
        const char* name;
        POINT2D from;
        POINT2D to;
    } cases[] = {
        {"across a row of rooms", {8, 11.5}, {30, 11.5}},
        {"down a column of rooms", {14.5, 30}, {14.5, 8}},
        {"slanted across the grid", {9, 9.3}, {29, 28.7}},
        {"along a wall's axis", {9, 19}, {29, 19}},
        {"inside the tee's thick wall", {-0.6, 0.5}, {-0.6, 0.9}},
        // Guards the kept box after a new thickness (no full regeneration yet).
        {"ending on a face", {-13, 20}, {-12, 20}},
        {"across the slab edge", {3, -12}, {3, -8}},
        {"through the thickened part", {-12.5, 15}, {-11.5, 15}},
        {"far from every wall", {50, 50}, {60, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Dimensions(OBJ_INSIDE_DIMENSION).size();
        Start(CDimensionCommand::ID_DIMENSION_INSIDE);
        Click(c.from.x, c.from.y);
        Click(c.to.x, c.to.y);
        const auto made = Dimensions(OBJ_INSIDE_DIMENSION);

        const CDimension* d = made.size() > before ? made.back() : nullptr;
        // The walk over every wall, on the clicked line (the placed one runs between the
        // chain's ends).
        auto* walked = new CDimension(window, OBJ_INSIDE_DIMENSION);
        std::unique_ptr<CDimension> owned(walked);
        walked->SetVertexXY(0, c.from.x, c.from.y);
        walked->SetVertexXY(1, c.to.x, c.to.y);
        walked->OrientForReading();
        SEGMENT2D line;
        line.Set(walked->X(0), walked->Y(0), walked->X(1), walked->Y(1));
        for (CDrawObject* wall : window->GetObjects()) {
            if (wall->GetType() != OBJ_WALL && wall->GetType() != OBJ_ARCH_SLAB_EDGE)
                continue;
            POINT2D corner[4];
            CDimension::WallBodyCorners(*wall, true, corner);
            bool crossed = false;
            for (int k = 0; k < 4; ++k) {
                SEGMENT2D side;
                side.Set(corner[k].x, corner[k].y, corner[(k + 1) % 4].x, corner[(k + 1) % 4].y);
                POINT2D p;
                if (IntersectSegments(line, side, p)) {
                    walked->AddDetailPoint(p.x, p.y);
                    crossed = true;
                }
            }
            if (crossed)
                walked->AddParent(*wall, true);
        }
        if (walked->GetParentCount() == 0) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        // The placed dimension's chain is made again from its parents, as here.
        walked->FollowParents();
        EXPECT_EQ(d->GetParentIds(), walked->GetParentIds());
        EXPECT_TRUE(Same(d->DetailPoints(), walked->DetailPoints()))
            << Show(d->DetailPoints()) << " against " << Show(walked->DetailPoints());
    }
    // The rows that guard a fault do measure something.
    EXPECT_EQ(Dimensions(OBJ_INSIDE_DIMENSION).size(), std::size(cases) - 1);
}
