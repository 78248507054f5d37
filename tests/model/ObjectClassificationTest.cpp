#include "model/ObjectClassification.h"

#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/Settings.h"
#include "geometry/ObjectSet.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class ClassificationTest : public WindowTest {
protected:
    ClassificationTest()
        : m_registration({OBJ_WALL, OBJ_COLUMN, OBJ_BEAM, OBJ_AXIS, OBJ_SLAB, OBJ_TIE_BEAM,
                          OBJ_STRIP_FOUNDATION, OBJ_ARCH_SLAB_EDGE, OBJ_RAFT_SLAB_EDGE})
    {
    }
    ~ClassificationTest() override { window.reset(); }

    // A beam of the run family on two joints.
    CProbeObject* Beam(POINT2D a, POINT2D b, int32_t code = OBJ_BEAM)
    {
        CProbeObject* beam = Add(code, {a, b}, true);
        beam->SetName("K1");
        beam->SetThickness(0.25);
        beam->height = 0.5;
        return beam;
    }

private:
    CProbeRegistration m_registration;
};

TEST_F(ClassificationTest, PickPriorityByEffectiveType)
{
    struct Case {
        int32_t type;
        int priority;
    };
    const Case cases[] = {
        {OBJ_COLUMN, 7},         {OBJ_DOOR_WINDOW, 7},   {OBJ_WALL, 6},
        {OBJ_PANEL, 6},          {OBJ_LEVEL_MARK, 6},    {OBJ_LOAD, 6},
        {OBJ_ARCH_SLAB_EDGE, 6}, {OBJ_TEXT, 5},          {OBJ_BEAM, 5},
        {OBJ_LINE, 5},           {OBJ_LIGHT, 5},         {OBJ_BLOCK, 5},
        {OBJ_RAFT_SLAB_EDGE, 5}, {OBJ_AXIS, 4},          {OBJ_HATCH, 4},
        {OBJ_SLAB_HOLE, 4},      {OBJ_CAMERA_PATH, 4},   {OBJ_REINFORCEMENT, 4},
        {OBJ_SLAB, 3},           {OBJ_RAFT_SLAB, 3},     {OBJ_LABEL, 1},
        {OBJ_STAIR, 1},          {OBJ_EMPTY, 1},         {99, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPickPriorityOfType(c.type), c.priority) << c.type;

    CProbeObject* panel = Add(OBJ_BEAM, {{0, 0}, {1, 0}});
    EXPECT_EQ(GetPickPriority(*panel), 5);
    panel->subtype = OBJ_PANEL;
    EXPECT_EQ(GetPickPriority(*panel), 6);
    CProbeObject* raft = Add(OBJ_SLAB, {{0, 0}, {1, 0}, {1, 1}});
    raft->slabKind = 2;
    EXPECT_EQ(GetPickPriority(*raft), 3);
}

TEST_F(ClassificationTest, LayerKind)
{
    EXPECT_EQ(WallLikeRatio(), 7.0);
    CProbeObject* column = Add(OBJ_COLUMN, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(GetLayerKind(*column), OBJ_COLUMN);
    column->wallLike = true;
    EXPECT_EQ(GetLayerKind(*column), OBJ_PANEL);

    // A short thick panel is column-like; a long one is a panel.
    CProbeObject* stub = Beam({0, 10}, {0.5, 10});
    stub->subtype = OBJ_PANEL;
    EXPECT_EQ(GetLayerKind(*stub), OBJ_COLUMN);
    CProbeObject* panel = Beam({0, 20}, {5, 20});
    panel->subtype = OBJ_PANEL;
    EXPECT_EQ(GetLayerKind(*panel), OBJ_PANEL);
    EXPECT_EQ(GetLayerKind(*Beam({0, 30}, {5, 30})), OBJ_BEAM);

    CProbeObject* slab = Add(OBJ_SLAB, {{0, 0}, {1, 0}, {1, 1}});
    const std::pair<std::pair<int32_t, int32_t>, int32_t> slabs[] = {
        {{1, 0}, OBJ_SLAB}, {{2, 1}, OBJ_RAFT_SLAB}, {{1, 1}, 38}, {{1, 2}, 39}, {{0, 3}, OBJ_SLAB}};
    for (const auto& [kinds, layerKind] : slabs) {
        slab->slabKind = kinds.first;
        slab->slabSubKind = kinds.second;
        EXPECT_EQ(GetLayerKind(*slab), layerKind) << kinds.first << "/" << kinds.second;
    }
    EXPECT_EQ(GetLayerKind(*Add(OBJ_TEXT, {{0, 0}})), OBJ_TEXT);
}

TEST_F(ClassificationTest, Duplicates)
{
    // Two identical walls drawn in opposite directions: the first is found.
    CProbeObject* wall = Add(OBJ_WALL, {{0, 0}, {5, 0}});
    CProbeObject* reversed = Add(OBJ_WALL, {{5, 0}, {0, 0}});
    EXPECT_EQ(FindDuplicateObject(*reversed, *window), wall);
    EXPECT_EQ(FindDuplicateObject(*wall, *window), reversed);

    // Beams on the same ends at different elevations are not duplicates.
    CProbeObject* low = Add(OBJ_BEAM, {{0, 5}, {5, 5}});
    CProbeObject* high = Add(OBJ_BEAM, {{5, 5}, {0, 5}});
    high->SetElevation(3.0);
    EXPECT_EQ(FindDuplicateObject(*high, *window), nullptr);
    high->SetElevation(1e-8);
    EXPECT_EQ(FindDuplicateObject(*high, *window), low);

    // Tie beams and lines are never duplicates.
    CProbeObject* tie = Add(OBJ_TIE_BEAM, {{0, 9}, {5, 9}});
    Add(OBJ_TIE_BEAM, {{0, 9}, {5, 9}});
    EXPECT_EQ(FindDuplicateObject(*tie, *window), nullptr);
    CProbeObject* line = Add(OBJ_LINE, {{0, 7}, {5, 7}});
    Add(OBJ_LINE, {{0, 7}, {5, 7}});
    EXPECT_EQ(FindDuplicateObject(*line, *window), nullptr);

    // Columns by insertion point, axes by their line.
    CProbeObject* column = Add(OBJ_COLUMN, {{3, 3}});
    EXPECT_EQ(FindDuplicateObject(*Add(OBJ_COLUMN, {{3, 3}}), *window), column);
    CProbeObject* axis = Add(OBJ_AXIS, {{-1, 2}, {10, 2}});
    EXPECT_EQ(FindDuplicateObject(*Add(OBJ_AXIS, {{4, 2}, {20, 2}}), *window), axis);
    EXPECT_EQ(FindDuplicateObject(*Add(OBJ_AXIS, {{4, 2}, {20, 2.5}}), *window), nullptr);

    // Adding: the duplicate is returned and the new object stays with the caller.
    auto copy = std::make_unique<CProbeObject>(window.get(), OBJ_WALL);
    copy->AppendVertex(0, 0, 0);
    copy->AppendVertex(5, 0, 0);
    copy->SetId(999);
    EXPECT_EQ(AddObjectUnlessDuplicate(copy.get(), *window), wall);
    EXPECT_EQ(window->FindObjectById(999), nullptr);
    copy->SetVertexXY(1, 6, 0);
    EXPECT_EQ(AddObjectUnlessDuplicate(copy.get(), *window), nullptr);
    EXPECT_EQ(window->FindObjectById(999), copy.release());
}

// The duplicate as a walk of the whole set finds it (first match in set order).
CDrawObject* DuplicateByWholeWalk(const CDrawObject& object, const CDrawWnd& window)
{
    const auto sameEnds = [](const CDrawObject& a, const CDrawObject& b) {
        if (a.GetVertexCount() < 2 || b.GetVertexCount() < 2)
            return false;
        const POINT2D a0{a.X(0), a.Y(0)}, a1{a.X(1), a.Y(1)};
        const POINT2D b0{b.X(0), b.Y(0)}, b1{b.X(1), b.Y(1)};
        return (PointsEqual2D(a0, b0) && PointsEqual2D(a1, b1)) ||
               (PointsEqual2D(a0, b1) && PointsEqual2D(a1, b0));
    };
    for (CDrawObject* candidate : window.GetObjects()) {
        if (candidate == &object || candidate->GetType() != object.GetType())
            continue;
        if (sameEnds(object, *candidate) &&
            (object.GetType() != OBJ_BEAM ||
             std::fabs(candidate->GetElevation() - object.GetElevation()) <= Tol(object.GetElevation())))
            return candidate;
    }
    return nullptr;
}

// Members whose box does not hold their ends (a wall's outline stops at the face of the wall
// it meets), boxes never measured (all zero), ends on the edge of the tolerance and members
// far out: the look-up through the set's kept boxes finds exactly what the whole walk finds.
TEST_F(ClassificationTest, DuplicatesThroughKeptBoxesMatchTheWholeWalk)
{
    struct Member {
        int32_t type;
        POINT2D a, b;
        enum { HULL, INNER, ZERO, FAR_OFF } box;
    };
    const Member plan[] = {
        {OBJ_WALL, {0, 0}, {5, 0}, Member::HULL},
        // Guards the kept box: the box covers only the middle, the ends lie outside it.
        {OBJ_WALL, {0, 4}, {5, 4}, Member::INNER},
        {OBJ_WALL, {10, 4}, {10, 9}, Member::ZERO},
        {OBJ_WALL, {20, 0}, {25, 0}, Member::FAR_OFF},
        {OBJ_STRIP_FOUNDATION, {0, 0}, {5, 0}, Member::INNER},
        {OBJ_ARCH_SLAB_EDGE, {-3e8, 2e8}, {4e8, 2e8}, Member::HULL},
        {OBJ_BEAM, {0, 8}, {5, 8}, Member::INNER},
        {OBJ_RAFT_SLAB_EDGE, {7, 7}, {7, 7.5}, Member::HULL},
    };
    for (const Member& m : plan) {
        CProbeObject* object = Add(m.type, {m.a, m.b});
        switch (m.box) {
        case Member::HULL:
            break;
        case Member::INNER: {
            const double dx = (m.b.x - m.a.x) * 0.25, dy = (m.b.y - m.a.y) * 0.25;
            object->SetBox({std::min(m.a.x, m.b.x) + std::fabs(dx), std::min(m.a.y, m.b.y) + std::fabs(dy),
                            std::max(m.a.x, m.b.x) - std::fabs(dx), std::max(m.a.y, m.b.y) - std::fabs(dy)});
            break;
        }
        case Member::ZERO:
            object->SetBox({});
            break;
        case Member::FAR_OFF:
            object->SetBox({1e6, 1e6, 1e6 + 1, 1e6 + 1});
            break;
        }
    }
    // A member moved after it was added is found at its new place only.
    CProbeObject* moved = Add(OBJ_WALL, {{50, 50}, {55, 50}});
    moved->Move(-20, -10, false);
    CProbeObject* turned = Add(OBJ_BEAM, {{60, 0}, {64, 0}});
    const POINT2D centre{60, 0};
    turned->Rotate(std::acos(-1.0) / 2, &centre);
    CProbeObject* pulled = Add(OBJ_WALL, {{70, 0}, {75, 0}});
    pulled->SetVertexXY(1, 70, 6);

    struct Query {
        const char* name;
        int32_t type;
        POINT2D a, b;
        double elevation;
    };
    const Query queries[] = {
        {"same wall", OBJ_WALL, {0, 0}, {5, 0}, 0},
        {"reversed wall, ends outside its box", OBJ_WALL, {5, 4}, {0, 4}, 0},
        {"wall whose box was never measured", OBJ_WALL, {10, 9}, {10, 4}, 0},
        {"wall with a box far from its ends", OBJ_WALL, {20, 0}, {25, 0}, 0},
        {"end just inside the tolerance", OBJ_WALL, {0 + 0.9e-7, 4 - 0.9e-7}, {5, 4}, 0},
        {"end just outside the tolerance", OBJ_WALL, {0 + 1.2e-7, 4}, {5, 4}, 0},
        {"other kind on the same ends", OBJ_STRIP_FOUNDATION, {5, 0}, {0, 0}, 0},
        {"slab edge far out", OBJ_ARCH_SLAB_EDGE, {4e8, 2e8}, {-3e8, 2e8}, 0},
        {"short raft edge", OBJ_RAFT_SLAB_EDGE, {7, 7.5}, {7, 7}, 0},
        {"beam at its elevation", OBJ_BEAM, {5, 8}, {0, 8}, 0},
        {"beam above", OBJ_BEAM, {0, 8}, {5, 8}, 3},
        {"moved wall, new place", OBJ_WALL, {30, 40}, {35, 40}, 0},
        {"moved wall, old place", OBJ_WALL, {50, 50}, {55, 50}, 0},
        {"pulled wall", OBJ_WALL, {70, 6}, {70, 0}, 0},
        {"pulled wall, old end", OBJ_WALL, {70, 0}, {75, 0}, 0},
        {"nothing there", OBJ_WALL, {-100, -100}, {-90, -100}, 0},
    };
    for (const Query& q : queries) {
        auto object = std::make_unique<CProbeObject>(window.get(), q.type);
        object->AppendVertex(q.a.x, q.a.y, 0);
        object->AppendVertex(q.b.x, q.b.y, 0);
        object->SetElevation(q.elevation);
        const CDrawObject* expected = DuplicateByWholeWalk(*object, *window);
        EXPECT_EQ(FindDuplicateObject(*object, *window), expected) << q.name;
    }
    // The rows above that must find one do (the table is no table of misses).
    auto find = [&](int32_t type, POINT2D a, POINT2D b) {
        CProbeObject object(window.get(), type);
        object.AppendVertex(a.x, a.y, 0);
        object.AppendVertex(b.x, b.y, 0);
        return FindDuplicateObject(object, *window);
    };
    EXPECT_NE(find(OBJ_WALL, {5, 4}, {0, 4}), nullptr);
    EXPECT_NE(find(OBJ_WALL, {10, 9}, {10, 4}), nullptr);
    EXPECT_EQ(find(OBJ_WALL, {30, 40}, {35, 40}), moved);
    EXPECT_EQ(find(OBJ_BEAM, {turned->X(1), turned->Y(1)}, {60, 0}), turned);
    EXPECT_NE(std::fabs(turned->Y(1)), 0.0);   // it did turn away from its first place
    EXPECT_EQ(find(OBJ_BEAM, {60, 0}, {64, 0}), nullptr);
    EXPECT_EQ(find(OBJ_WALL, {70, 0}, {70, 6}), pulled);
}

// The box the set keeps for an object holds its box and every vertex through each way the
// vertices change while the object is in the set.
TEST_F(ClassificationTest, KeptBoxHoldsBoxAndVertices)
{
    CProbeObject* object = Add(OBJ_WALL, {{0, 0}, {5, 0}});
    object->SetBox({1, -0.1, 4, 0.1});
    const auto holds = [&](const char* step) {
        SET_BOX low, high;
        ASSERT_TRUE(window->GetObjects().GetKeptBox(object, &low, &high)) << step;
        BOX2D hull = object->GetBox();
        for (int i = 0; i < object->GetVertexCount(); ++i) {
            hull.xmin = std::min(hull.xmin, object->X(i));
            hull.ymin = std::min(hull.ymin, object->Y(i));
            hull.xmax = std::max(hull.xmax, object->X(i));
            hull.ymax = std::max(hull.ymax, object->Y(i));
        }
        EXPECT_LE(low.xmin, hull.xmin) << step;
        EXPECT_LE(low.ymin, hull.ymin) << step;
        EXPECT_GE(high.xmax, hull.xmax) << step;
        EXPECT_GE(high.ymax, hull.ymax) << step;
    };
    holds("box inside the ends");
    object->SetVertexXY(1, 9, 3);
    holds("SetVertexXY");
    object->SetVertex(0, -7, -2, 0);
    holds("SetVertex");
    object->AppendVertex(40, 40, 0);
    holds("AppendVertex");
    object->AddVertices(1);
    holds("AddVertices");
    object->Move(1000, -500, false);
    holds("Move");
    const POINT2D centre{0, 0};
    object->Rotate(1.0, &centre);
    holds("Rotate");
    object->SetBox({});
    holds("box reset to zero");
    // An undo step puts a saved state back into the object in the set.
    CProbeObject saved(window.get(), OBJ_WALL);
    saved.SetId(object->GetId());
    saved.AppendVertex(-300, 200, 0);
    saved.AppendVertex(-290, 200, 0);
    saved.CopyBaseTo(*object);
    holds("CopyBaseTo");
}

// An object not yet given a box (a new one, before its first regeneration) is kept by its
// vertices alone: a plan drawn far from the origin must not reach back to it, which made every
// duplicate check near the origin meet every new object. A zero box given on purpose is kept.
TEST_F(ClassificationTest, KeptBoxOfANewObjectIsItsVertices)
{
    CProbeObject* object = Add(OBJ_WALL, {{500, 300}, {504, 301}});
    SET_BOX low, high;
    ASSERT_TRUE(window->GetObjects().GetKeptBox(object, &low, &high));
    EXPECT_GT(low.xmin, 499.0);
    EXPECT_GT(low.ymin, 299.0);
    EXPECT_LT(high.xmax, 505.0);
    EXPECT_LT(high.ymax, 302.0);
    object->SetBox({});
    ASSERT_TRUE(window->GetObjects().GetKeptBox(object, &low, &high));
    EXPECT_LE(low.xmin, 0.0);
    EXPECT_LE(low.ymin, 0.0);
    EXPECT_GE(high.xmax, 504.0);
    EXPECT_GE(high.ymax, 301.0);
}

TEST_F(ClassificationTest, NodeChecks)
{
    CProbeObject* wall = Add(OBJ_WALL, {{0, 0}, {5, 0}}, true);
    CNode* start = window->FindNodeAt(0, 0);
    EXPECT_TRUE(CheckNode(*start));
    // A wall with both ends at one point.
    wall->SetVertexXY(1, 0, 0);
    EXPECT_FALSE(CheckNode(*start));
    wall->SetVertexXY(1, 5, 0);
    // Its two joints at one place.
    window->FindNodeAt(5, 0)->SetPosition(0, 0);
    EXPECT_FALSE(CheckNode(*start));
    window->FindNodeById(wall->GetNodeId(1))->SetPosition(5, 0);
    // A duplicate at the joint.
    CProbeObject* twin = Add(OBJ_WALL, {{5, 0}, {0, 0}});
    start->Attach(*twin);
    EXPECT_FALSE(CheckNode(*start));
    start->Detach(*twin);
    delete window->GetObjects().RemoveByKey(twin->GetId());
    EXPECT_TRUE(CheckNode(*start));

    // Another joint at the same place holding the same "other" object.
    CProbeObject* text = Add(OBJ_TEXT, {{8, 8}});
    CNode* a = window->CreateNode(8, 8);
    CNode* b = window->CreateNode(8, 8);
    a->Attach(*text);
    EXPECT_TRUE(CheckNode(*a));
    b->Attach(*text);
    EXPECT_FALSE(CheckNode(*a));
}

TEST_F(ClassificationTest, AxisEditsAreTriedAndTakenBack)
{
    CProbeObject* ax = Add(OBJ_AXIS, {{-1, 0}, {10, 0}});
    CProbeObject* ay = Add(OBJ_AXIS, {{0, -1}, {0, 10}});
    CNode* crossing = window->CreateNode(0.5, 0.5, ax, ay);   // not yet at the crossing
    ax->AddNode(crossing, false);
    ay->AddNode(crossing, false);
    ax->SetFlags(OBJF_SELECTED, true);
    ay->SetFlags(OBJF_SELECTED, true);
    window->RebuildSelection();
    EXPECT_TRUE(CheckAxesAfterEdit(*window));
    EXPECT_EQ(crossing->GetX(), 0.5);
    EXPECT_EQ(crossing->GetY(), 0.5);
    EXPECT_FALSE(crossing->HasSavedPosition());

    // A selected axis on the line of another one.
    CProbeObject* copy = Add(OBJ_AXIS, {{2, 0}, {8, 0}});
    copy->SetFlags(OBJF_SELECTED, true);
    window->RebuildSelection();
    EXPECT_FALSE(CheckAxesAfterEdit(*window));
}

TEST_F(ClassificationTest, EndOffsets)
{
    CProbeObject* edge = Add(OBJ_ARCH_SLAB_EDGE, {{0, 0}, {1, 0}});
    SetVertexDelta(*edge, 1, 0.1, -0.2);
    double dx = 0, dy = 0;
    GetVertexDelta(*edge, 1, &dx, &dy);
    EXPECT_EQ(dx, 0.1);
    EXPECT_EQ(dy, -0.2);
    GetVertexDelta(*edge, 0, &dx, &dy);
    EXPECT_EQ(dx, 0.0);
    // A kind without offsets keeps nothing.
    CProbeObject* line = Add(OBJ_LINE, {{0, 0}, {1, 0}});
    SetVertexDelta(*line, 1, 0.1, -0.2);
    GetVertexDelta(*line, 1, &dx, &dy);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(line->deltas[1].x, 0.0);
    for (int32_t code : {2, 5, 12, 15, 43, 44, 45})
        EXPECT_TRUE(HasVertexDeltas(code)) << code;
    for (int32_t code : {4, 6, 8, 17})
        EXPECT_FALSE(HasVertexDeltas(code)) << code;
}

TEST_F(ClassificationTest, ColumnJointAtAMemberEnd)
{
    CProbeObject* column = Add(OBJ_COLUMN, {{4.8, -0.2}, {5.2, -0.2}, {5.2, 0.2}, {4.8, 0.2}});
    CNode* centre = window->CreateNode(5.0, 0.0);
    column->AddNode(centre, true);
    CProbeObject* beam = Add(OBJ_BEAM, {{0, 0}, {5.1, 0.05}});
    EXPECT_EQ(FindColumnNodeAtVertex(*beam, 1), centre->GetId());
    EXPECT_NEAR(beam->deltas[1].x, 0.1, 1e-12);
    EXPECT_NEAR(beam->deltas[1].y, 0.05, 1e-12);
    // On the section's edge counts too; outside gives 0 and a zero offset.
    beam->SetVertexXY(1, 5.2, 0.0);
    EXPECT_EQ(FindColumnNodeAtVertex(*beam, 1), centre->GetId());
    EXPECT_EQ(FindColumnNodeAtVertex(*beam, 0), 0);
    EXPECT_EQ(beam->deltas[0].x, 0.0);
}

// The column joint at a member end, as a walk over every column of the plan finds it.
int32_t ColumnJointByWholeWalk(const CDrawObject& member, int end)
{
    const POINT2D point{member.X(end), member.Y(end)};
    int32_t found = 0;
    for (const CDrawObject* column : member.GetWindow()->GetObjects()) {
        if (column->GetType() != OBJ_COLUMN || column->GetVertexCount() < 3 || !column->GetNode(0))
            continue;
        double xmin = column->X(0), xmax = xmin, ymin = column->Y(0), ymax = ymin;
        for (int i = 1; i < column->GetVertexCount(); ++i) {
            xmin = std::min(xmin, column->X(i));
            xmax = std::max(xmax, column->X(i));
            ymin = std::min(ymin, column->Y(i));
            ymax = std::max(ymax, column->Y(i));
        }
        if (point.x < xmin - Tol(xmin) || point.x > xmax + Tol(xmax) ||
            point.y < ymin - Tol(ymin) || point.y > ymax + Tol(ymax))
            continue;
        const std::vector<POINT2D> section = column->GetVertexPoints();
        if (ClassifyPointInPolygon(point, section.data(), int(section.size())))
            found = column->GetNode(0)->GetId();
    }
    return found;
}

// The look-up passes over the columns whose kept box cannot hold the end: it finds what the
// whole walk finds, also for sections whose box does not cover them, overlapping sections
// (the last in set order wins), ends on a section's edge or just off it, and moved columns.
TEST_F(ClassificationTest, ColumnJointThroughKeptBoxesMatchesTheWholeWalk)
{
    auto column = [&](POINT2D c, double half, POINT2D joint) {
        CProbeObject* object = Add(OBJ_COLUMN, {{c.x - half, c.y - half}, {c.x + half, c.y - half},
                                                {c.x + half, c.y + half}, {c.x - half, c.y + half}});
        object->AddNode(window->CreateNode(joint.x, joint.y), true);
        return object;
    };
    column({0, 0}, 0.2, {0, 0});
    // Guards the kept box: the box was never measured, or lies far from the section.
    column({10, 0}, 0.2, {10, 0})->SetBox({});
    column({20, 0}, 0.2, {20, 0})->SetBox({1e6, 1e6, 1e6 + 1, 1e6 + 1});
    // Two sections over one another, and one whose joint lies off its section.
    column({30, 0}, 0.3, {30, 0});
    column({30.2, 0}, 0.3, {30.2, 0});
    column({40, 0}, 0.2, {42, 0});
    column({3e8, -2e8}, 0.5, {3e8, -2e8});
    CProbeObject* moved = column({50, 50}, 0.2, {50, 50});
    moved->Move(10, -50, false);

    const struct {
        const char* name;
        POINT2D end;
    } cases[] = {
        {"inside", {0.1, 0.05}},
        {"on the edge", {0.2, 0.0}},
        {"corner", {-0.2, 0.2}},
        {"just off the edge", {0.2 + 3e-7, 0.0}},
        {"box never measured", {10.1, 0.1}},
        {"box far off", {19.9, -0.1}},
        {"overlap, the later wins", {30.1, 0}},
        {"overlap, only the first", {29.8, 0}},
        {"joint off the section", {40, 0}},
        {"at the joint, off the section", {42, 0}},
        {"far out", {3e8 + 0.25, -2e8 - 0.25}},
        {"moved, new place", {60.1, 0}},
        {"moved, old place", {50, 50}},
        {"nothing there", {-100, -100}},
    };
    for (const auto& c : cases) {
        CProbeObject* beam = Add(OBJ_BEAM, {{c.end.x - 3, c.end.y - 4}, c.end});
        const int32_t expected = ColumnJointByWholeWalk(*beam, 1);
        EXPECT_EQ(FindColumnNodeAtVertex(*beam, 1), expected) << c.name;
        const CNode* joint = window->FindNodeById(expected);
        EXPECT_EQ(beam->deltas[1].x, joint ? c.end.x - joint->GetX() : 0.0) << c.name;
        EXPECT_EQ(beam->deltas[1].y, joint ? c.end.y - joint->GetY() : 0.0) << c.name;
    }
    // The rows meant to find a column do.
    auto at = [&](POINT2D end) {
        CProbeObject* beam = Add(OBJ_BEAM, {{end.x - 3, end.y}, end});
        const CNode* joint = window->FindNodeById(FindColumnNodeAtVertex(*beam, 1));
        return joint ? POINT2D{joint->GetX(), joint->GetY()} : POINT2D{-1, -1};
    };
    EXPECT_EQ(at({10.1, 0.1}).x, 10);
    EXPECT_EQ(at({19.9, -0.1}).x, 20);
    EXPECT_EQ(at({30.1, 0}).x, 30.2);
    EXPECT_EQ(at({40, 0}).x, 42);
    EXPECT_NE(at({60.1, 0}).x, -1);
    EXPECT_EQ(at({50, 50}).x, -1);
}

TEST_F(ClassificationTest, RunsOfBeams)
{
    CProbeObject* first = Beam({0, 0}, {4, 0});
    CProbeObject* middle = Beam({4, 0}, {8, 0});
    CProbeObject* last = Beam({8, 0}, {12, 0});
    CProbeObject* branch = Beam({4, 0}, {4, 4});   // a crossing beam of the same section
    branch->SetPlanAngle(90.0);
    EXPECT_EQ(GetContinuationAtVertex(1, *first), middle);
    EXPECT_EQ(GetContinuationAtVertex(0, *middle), first);
    EXPECT_EQ(FollowRunFromStart(*last), first);
    EXPECT_EQ(FollowRunFromEnd(*first), last);
    EXPECT_TRUE(InSameRun(first, last));
    EXPECT_TRUE(InSameRun(last, first));
    EXPECT_FALSE(InSameRun(first, branch));
    EXPECT_FALSE(InSameRun(nullptr, first));

    // A different height breaks the run there.
    middle->height = 0.6;
    EXPECT_FALSE(InSameRun(first, last));
    EXPECT_EQ(FollowRunFromEnd(*first), first);
    middle->height = 0.5;
    middle->subtype = OBJ_PANEL;
    EXPECT_FALSE(InSameRun(first, last));
    middle->subtype = 0;

    // A joint with a column ends every run.
    CProbeObject* column = Add(OBJ_COLUMN, {{8, 0}});
    window->FindNodeAt(8, 0)->Attach(*column);
    EXPECT_EQ(FollowRunFromEnd(*middle), middle);
    EXPECT_EQ(FollowRunFromStart(*middle), first);
}

TEST_F(ClassificationTest, ReversedMembersDoNotLoopForever)
{
    CProbeObject* a = Beam({0, 0}, {4, 0});
    CProbeObject* b = Beam({8, 0}, {4, 0});   // drawn the other way
    EXPECT_EQ(GetContinuationAtVertex(1, *a), b);
    // From a through its end 1 the run reaches b; b's end 1 leads back to a, already reached:
    // the run ends at b. From b the same way round it ends at a.
    EXPECT_EQ(FollowRunFromEnd(*a), b);
    EXPECT_EQ(FollowRunFromEnd(*b), a);
    // b's start has no continuation: b is its own start.
    EXPECT_EQ(FollowRunFromStart(*b), b);
    EXPECT_TRUE(InSameRun(a, b));
}

TEST_F(ClassificationTest, RunsOfStripFootings)
{
    CProbeObject* a = Beam({0, 0}, {4, 0}, OBJ_STRIP_FOUNDATION);
    CProbeObject* b = Beam({4, 0}, {8, 0}, OBJ_STRIP_FOUNDATION);
    CProbeObject* edge = Beam({4, 0}, {4, 3}, OBJ_RAFT_SLAB_EDGE);   // not a footing
    EXPECT_EQ(GetFootingContinuationAtVertex(1, *a), b);
    EXPECT_EQ(FollowFootingRunFromStart(*b), a);
    EXPECT_EQ(FollowFootingRunFromEnd(*a), b);
    EXPECT_TRUE(InSameFootingRun(a, b));
    EXPECT_FALSE(InSameFootingRun(a, edge));
    b->SetThickness(0.3);
    EXPECT_FALSE(InSameFootingRun(a, b));
}

TEST_F(ClassificationTest, OutlinesAndLinks)
{
    CProbeObject* beam = Add(OBJ_BEAM, {{0, 0}, {4, 0}});
    beam->SetThickness(0.2);
    beam->SetDelta(0.1);
    CProbeObject* square = Add(OBJ_SLAB, {{10, -1}, {12, -1}, {12, 1}, {10, 1}});
    CProbeObject* away = Add(OBJ_SLAB, {{10, 5}, {12, 5}, {12, 7}, {10, 7}});
    EXPECT_TRUE(CrossesObjectOutline(beam, square));   // the infinite middle line
    EXPECT_FALSE(CrossesObjectOutline(beam, away));
    EXPECT_FALSE(CrossesObjectOutline(nullptr, square));

    // Slabs on either side of the member among its children.
    CProbeObject* above = Add(OBJ_SLAB, {{0, 1}, {4, 1}, {4, 5}, {0, 5}});
    CProbeObject* farAbove = Add(OBJ_SLAB, {{0, 6}, {4, 6}, {4, 9}, {0, 9}});
    CProbeObject* below = Add(OBJ_SLAB, {{0, -1}, {4, -1}, {4, -5}, {0, -5}});
    for (CProbeObject* slab : {farAbove, above, below})
        beam->AddChild(*slab);
    EXPECT_EQ(FindNearestCrossingLink(*beam, 0), above);
    EXPECT_EQ(FindNearestCrossingLink(*beam, 1), below);
    EXPECT_FALSE(HasNoLinkedSlab(*beam));
    EXPECT_TRUE(HasNoLinkedSlab(*square));

    CProbeObject* child = Add(OBJ_LINE, {{0, 0}, {1, 1}});
    child->AddParent(*beam, false);
    child->AddParent(*square, false);
    EXPECT_FALSE(AreOtherLinksSelected(beam, *child));
    square->SetFlags(OBJF_SELECTED, true);
    EXPECT_TRUE(AreOtherLinksSelected(beam, *child));
    EXPECT_TRUE(AreOtherLinksSelected(nullptr, *square));
    EXPECT_FALSE(IsNonCameraObject(*Add(OBJ_CAMERA_PATH, {{0, 0}})));
    EXPECT_TRUE(IsNonCameraObject(*child));
}

TEST_F(ClassificationTest, LayersByNameAndOwningWindow)
{
    CProbeObject* line = Add(OBJ_LINE, {{0, 0}, {1, 0}});
    const int count = window->GetLayerTable().GetCount();
    SetObjectLayerByName(*line, "Standart");
    EXPECT_EQ(line->GetLayerId(), window->GetLayerTable().FindByName("Standart", false)->GetId());
    SetObjectLayerByName(*line, "KESİT");
    EXPECT_EQ(window->GetLayerTable().GetCount(), count + 1);
    EXPECT_EQ(line->GetLayerId(), window->GetLayerTable().FindByName("KESİT", false)->GetId());

    CDrawWnd other(nullptr, 1003, "Çizim");
    SetObjectDrawing(*line, &other);
    EXPECT_EQ(line->GetWindow(), &other);
    SetObjectDrawing(*line, window.get());
}

TEST(AxisLabelTest, NextLabel)
{
    struct Case {
        bool letters;
        int32_t number;
        const char* label;
        int32_t nextNumber;
        const char* next;
    };
    const Case cases[] = {
        {false, 12, "A", 13, "A"},  {false, 998, "A", 999, "A"}, {false, 999, "A", 999, "A"},
        {true, 1, "A", 1, "B"},     {true, 1, "X", 1, "Y"},      {true, 1, "Y", 1, "AA"},
        {true, 1, "Z", 1, "AA"},    {true, 1, "AA", 1, "AB"},    {true, 1, "AY", 1, "BA"},
        {true, 1, "AZ", 1, "BA"},   {true, 1, "ZX", 1, "ZY"},    {true, 1, "ZY", 1, "ZZ"},
        {true, 1, "ZZ", 1, "ZZ"},   {true, 1, "", 1, "A"},       {true, 1, "a1", 1, "A"},
    };
    for (const Case& c : cases) {
        AXIS_LABEL label{c.number, c.label, c.letters};
        NextAxisLabel(label);
        EXPECT_EQ(label.number, c.nextNumber) << c.label;
        EXPECT_EQ(label.letters, c.next) << c.label;
    }
}

} // namespace
