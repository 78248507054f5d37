#include "model/ObjectClassification.h"

#include "model/LayerTable.h"
#include "model/Settings.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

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
