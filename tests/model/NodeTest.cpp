#include "ModelTestSupport.h"

#include "model/FixedJoints.h"
#include "model/LayerTable.h"
#include "model/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A member from its far end to the joint: vertex 0 far, vertex 1 at the joint, so the joint
// is its second joint.
CTestObject* MemberTo(CDrawWnd& wnd, CNode& node, int32_t code, double farX, double farY,
                      int32_t id)
{
    auto* object = new CTestObject(&wnd, 2, code);
    object->SetId(id);
    object->SetVertexXY(0, farX, farY);
    object->SetVertexXY(1, node.GetX(), node.GetY());
    object->AddNodeSlots(1);   // the first joint is elsewhere
    object->AddNode(&node, false);
    wnd.GetObjects().Add(object);
    return object;
}

}  // namespace

TEST(Node, WindowFindsAndMakesJointsByPosition)
{
    CScopedProject scoped;
    scoped.project.SetNextNodeId(5);
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* a = wnd.FindOrCreateNode(0.0, 0.0);
    EXPECT_EQ(a->GetId(), 5);
    EXPECT_EQ(wnd.FindOrCreateNode(0.0, 0.0), a);
    EXPECT_EQ(wnd.FindOrCreateNode(1e-8, 0.0), a);
    EXPECT_NE(wnd.FindOrCreateNode(3e-7, 0.0), a);
    CNode* far = wnd.FindOrCreateNode(1000.0, 0.0);
    EXPECT_EQ(wnd.FindOrCreateNode(1000.0 + 1e-4, 0.0), far);
    EXPECT_EQ(wnd.GetNodes().GetCount(), 3);
    EXPECT_EQ(scoped.project.GetNextNodeId(), 8);
    EXPECT_EQ(wnd.FindNodeById(5), a);
    EXPECT_EQ(wnd.FindNodeAt(2.0, 2.0), nullptr);
    EXPECT_EQ(wnd.FindObjectById(0), nullptr);

    EXPECT_TRUE(a->IsActive());
    EXPECT_DOUBLE_EQ(a->DistanceTo(3.0, 4.0), 5.0);
    a->SetFlags(NODEF_ACTIVE, false);
    EXPECT_EQ(a->DistanceTo(0.0, 0.0), 1.7e200);
}

TEST(Node, MembersAreListedByTheirDirectionAtTheJoint)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    // Far ends east, north-east and north: directions 180, 225 and 270 from the far end to the
    // joint; west: direction 0, which comes first.
    CTestObject* east = MemberTo(wnd, *node, OBJ_WALL, 1, 0, 1);
    CTestObject* northEast = MemberTo(wnd, *node, OBJ_WALL, 1, 1, 2);
    CTestObject* north = MemberTo(wnd, *node, OBJ_WALL, 0, 1, 3);
    CTestObject* west = MemberTo(wnd, *node, OBJ_ARCH_SLAB_EDGE, -1, 0, 4);

    const std::vector<std::vector<CTestObject*>> orders = {
        {east, northEast, north, west}, {north, northEast, east, west},
        {west, north, east, northEast}, {northEast, west, north, east}};
    for (const auto& order : orders) {
        node->GetList(NODE_LIST_WALLS).clear();
        for (CTestObject* wall : order)
            node->Attach(*wall);
        EXPECT_EQ(node->GetList(NODE_LIST_WALLS), (NODE_LIST{4, 1, 2, 3}));
    }

    // Attached twice, listed once; equal directions keep the one listed first.
    node->Attach(*east);
    EXPECT_EQ(node->GetList(NODE_LIST_WALLS).size(), 4u);
    CTestObject* eastAgain = MemberTo(wnd, *node, OBJ_WALL, 2, 0, 5);
    node->Attach(*eastAgain);
    EXPECT_EQ(node->GetList(NODE_LIST_WALLS), (NODE_LIST{4, 1, 5, 2, 3}));

    // The far end is vertex 1 when the joint is the member's first joint.
    CTestObject* reversed = new CTestObject(&wnd, 2, OBJ_BEAM);
    reversed->SetId(6);
    reversed->SetVertexXY(1, -1.0, -1.0);   // direction from (-1,-1) to the joint: 45
    reversed->AddNode(node, true);
    wnd.GetObjects().Add(reversed);
    CTestObject* beamWest = MemberTo(wnd, *node, OBJ_STRUCT_SLAB_EDGE, -1, 0, 7);
    node->Attach(*beamWest);
    EXPECT_EQ(node->GetList(NODE_LIST_BEAMS), (NODE_LIST{7, 6}));

    // Unordered lists hold their ids in ascending order, whatever order the objects come in
    // (a line after a tie beam of a higher id goes before it); every other code goes to the
    // others.
    for (auto [code, list] : {std::pair{OBJ_COLUMN, NODE_LIST_COLUMNS},
                              std::pair{OBJ_AXIS, NODE_LIST_AXES},
                              std::pair{OBJ_STRIP_FOUNDATION, NODE_LIST_STRIP_FOUNDATIONS},
                              std::pair{OBJ_TIE_BEAM, NODE_LIST_OTHERS},
                              std::pair{OBJ_LINE, NODE_LIST_OTHERS}}) {
        CTestObject* object = MemberTo(wnd, *node, code, 3, 3, 100 + code);
        node->Attach(*object);
        const NODE_LIST& ids = node->GetList(list);
        EXPECT_NE(std::find(ids.begin(), ids.end(), 100 + code), ids.end());
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    }
    EXPECT_EQ(node->GetList(NODE_LIST_OTHERS), (NODE_LIST{100 + OBJ_LINE, 100 + OBJ_TIE_BEAM}));

    node->Detach(*northEast);
    EXPECT_EQ(node->GetList(NODE_LIST_WALLS), (NODE_LIST{4, 1, 5, 3}));
}

TEST(Node, SortListsReordersAfterMovesAndDropsLostIds)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    CTestObject* a = MemberTo(wnd, *node, OBJ_WALL, 1, 0, 1);   // 180
    CTestObject* b = MemberTo(wnd, *node, OBJ_WALL, 0, 1, 2);   // 270
    MemberTo(wnd, *node, OBJ_WALL, 1, 1, 3);                    // 225
    for (int32_t id : {1, 2, 3})
        node->Attach(*wnd.FindObjectById(id));
    ASSERT_EQ(node->GetList(NODE_LIST_WALLS), (NODE_LIST{1, 3, 2}));
    a->SetVertexXY(0, 0, -1);   // now 90
    b->SetVertexXY(0, -1, 0);   // now 0
    delete wnd.GetObjects().RemoveByKey(3);
    uint64_t stamp = CNode::ListStamp();
    node->SortLists();
    EXPECT_EQ(std::as_const(*node).GetList(NODE_LIST_WALLS), (NODE_LIST{2, 1}));
    EXPECT_NE(CNode::ListStamp(), stamp);

    // Lists whose order stands are left as they are: the joints' list stamp, on which a
    // regeneration relies to reuse what it noted of the joints, stays.
    stamp = CNode::ListStamp();
    node->SortLists();
    node->RemoveDanglingIds();
    EXPECT_EQ(std::as_const(*node).GetList(NODE_LIST_WALLS), (NODE_LIST{2, 1}));
    EXPECT_EQ(CNode::ListStamp(), stamp);

    // An id listed twice is kept once; one of another kind goes to its own list.
    MemberTo(wnd, *node, OBJ_BEAM, 1, 0, 4);
    node->GetList(NODE_LIST_WALLS) = {2, 4, 1, 2};
    node->SortLists();
    EXPECT_EQ(std::as_const(*node).GetList(NODE_LIST_WALLS), (NODE_LIST{2, 1}));
    EXPECT_EQ(std::as_const(*node).GetList(NODE_LIST_BEAMS), (NODE_LIST{4}));

    node->GetList(NODE_LIST_OTHERS) = {77, 2};
    stamp = CNode::ListStamp();
    node->RemoveDanglingIds();
    EXPECT_EQ(std::as_const(*node).GetList(NODE_LIST_OTHERS), (NODE_LIST{2}));
    EXPECT_NE(CNode::ListStamp(), stamp);
}

// SortLists works out each member's direction once; the order must stay what attaching the
// listed members one by one, in list order, gives (each insertion looks its neighbours up).
TEST(Node, SortListsOrdersAsAttachingInListOrder)
{
    struct Case {
        const char* name;
        std::vector<POINT2D> farEnds;   // member i + 1 (id) from this far end to the joint
        std::vector<int32_t> list;      // the list as SortLists finds it
    };
    // 2e-8 rad is within the direction tolerance of 180: the tie keeps the earlier listed.
    const double tie = std::tan(2e-8);
    const std::vector<Case> cases = {
        {"plain cross", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {1, 2, 3, 4}},
        {"cross listed backwards", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {4, 3, 2, 1}},
        // Guards the tie rule: cached directions must compare with the same tolerance.
        {"near tie, first listed first", {{1, 0}, {1, tie}, {0, 1}}, {2, 1, 3}},
        {"near tie, other listed first", {{1, 0}, {1, tie}, {0, 1}}, {1, 2, 3}},
        // Guards ids that do not resolve and ids listed twice.
        {"lost and repeated ids", {{1, 0}, {0, 1}, {-1, 1}}, {3, 99, 1, 3, 2, 1}},
        // More members than the sort keeps inside itself.
        {"eleven members",
         {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, 1}, {1, 2},
          {-2, 1}},
         {5, 11, 1, 9, 3, 7, 10, 2, 8, 4, 6}},
        {"a member with no vertices", {{1, 0}, {0, 0}, {0, 1}}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedProject scoped;
        CDrawWnd wnd(nullptr, 0, "plan");
        CNode* node = wnd.CreateNode(0.0, 0.0);
        for (size_t i = 0; i < c.farEnds.size(); ++i) {
            const int32_t id = int32_t(i + 1);
            if (c.farEnds[i].x != 0 || c.farEnds[i].y != 0) {
                MemberTo(wnd, *node, OBJ_WALL, c.farEnds[i].x, c.farEnds[i].y, id);
                continue;
            }
            auto* bare = new CTestObject(&wnd, 0, OBJ_WALL);
            bare->SetId(id);
            bare->AddNode(node, false);
            wnd.GetObjects().Add(bare);
        }
        NODE_LIST attached;
        for (int32_t id : c.list)
            if (CDrawObject* member = wnd.FindObjectById(id)) {
                node->GetList(NODE_LIST_WALLS) = attached;
                node->Attach(*member);
                attached = std::as_const(*node).GetList(NODE_LIST_WALLS);
            }
        node->GetList(NODE_LIST_WALLS) = NODE_LIST(c.list);
        node->SortLists();
        EXPECT_EQ(std::as_const(*node).GetList(NODE_LIST_WALLS), attached);
    }
}

TEST(Node, JoinEdgesAndFreeEnds)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    CNode* other = wnd.CreateNode(5.0, 0.0);
    auto member = [&](bool nodeIsFirst, int32_t id) {
        auto* object = new CTestObject(&wnd, 2, OBJ_WALL);
        object->SetId(id);
        object->AddNode(nodeIsFirst ? node : other, false);
        object->AddNode(nodeIsFirst ? other : node, false);
        wnd.GetObjects().Add(object);
        return object;
    };
    CTestObject* firstA = member(true, 1);
    CTestObject* firstB = member(true, 2);
    CTestObject* secondA = member(false, 3);
    CTestObject* secondB = member(false, 4);
    struct Case {
        CTestObject* a;
        CTestObject* b;
        int32_t edgeA;
        int32_t edgeB;
    } cases[] = {
        {firstA, firstB, 3, 1},
        {firstA, secondB, 3, 3},
        {secondA, secondB, 1, 3},
        {secondA, firstB, 1, 1},
    };
    for (const Case& c : cases) {
        int32_t ea = -1;
        int32_t eb = -1;
        GetJoinEdges(*c.a, *c.b, node->GetId(), &ea, &eb);
        EXPECT_EQ(ea, c.edgeA);
        EXPECT_EQ(eb, c.edgeB);
    }

    EXPECT_TRUE(CanJoinAtNode(*firstA, *secondA, *node));
    firstA->SetFlags2(OBJF2_RTRIM, true);   // RTRIM frees the end at the second joint only
    EXPECT_TRUE(CanJoinAtNode(*firstA, *secondA, *node));
    EXPECT_FALSE(CanJoinAtNode(*firstA, *secondA, *other));
    firstA->SetFlags2(OBJF2_LTRIM, true);
    EXPECT_FALSE(CanJoinAtNode(*firstA, *secondA, *node));
    EXPECT_FALSE(CanJoinAtNode(*secondA, *firstA, *node));
    secondB->SetFlags2(OBJF2_RTRIM, true);
    EXPECT_FALSE(CanJoinAtNode(*firstB, *secondB, *node));
    EXPECT_TRUE(CanJoinAtNode(*firstB, *secondA, *node));

    EXPECT_EQ(GetOutlineList(*firstA, 0), &firstA->GetOutline());
    EXPECT_EQ(GetOutlineList(*firstA, 1), nullptr);   // no second outline registered
}

namespace {

std::vector<std::string> g_joins;

void RecordJoin(CDrawObject& object, CDrawObject& neighbour, int32_t edge, int32_t neighbourEdge,
                CNode& /*node*/, int outline)
{
    g_joins.push_back(std::to_string(object.GetId()) + "-" + std::to_string(neighbour.GetId()) +
                      " " + std::to_string(edge) + std::to_string(neighbourEdge) + " o" +
                      std::to_string(outline));
}

}  // namespace

TEST(Node, RecomputeJointsMitresNeighboursInListOrder)
{
    CScopedRegistration walls(OBJ_WALL, nullptr, &RecordJoin);
    CScopedRegistration beams(OBJ_BEAM, nullptr, &RecordJoin);
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);

    // A single wall is paired with itself.
    CTestObject* a = MemberTo(wnd, *node, OBJ_WALL, 1, 0, 1);
    node->Attach(*a);
    g_joins.clear();
    node->RecomputeJoints();
    EXPECT_EQ(g_joins, (std::vector<std::string>{"1-1 13 o0", "1-1 31 o0", "1-1 13 o1",
                                                 "1-1 31 o1"}));

    CTestObject* b = MemberTo(wnd, *node, OBJ_WALL, 0, 1, 2);
    node->Attach(*b);
    CTestObject* beam = MemberTo(wnd, *node, OBJ_BEAM, -1, 0, 3);
    node->Attach(*beam);
    g_joins.clear();
    node->RecomputeJoints();
    EXPECT_EQ(g_joins, (std::vector<std::string>{
                           "1-2 13 o0", "2-1 31 o0", "1-2 13 o1", "2-1 31 o1",   // a with b
                           "2-1 13 o0", "1-2 31 o0", "2-1 13 o1", "1-2 31 o1",   // b with a
                           "3-3 13 o0", "3-3 31 o0",                             // the beam
                       }));

    // A free end is not mitred.
    b->SetFlags2(OBJF2_RTRIM, true);
    g_joins.clear();
    node->RecomputeJoints();
    EXPECT_EQ(g_joins, (std::vector<std::string>{"3-3 13 o0", "3-3 31 o0"}));
}

TEST(Node, RecordRoundTripAndClone)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject axisA(&wnd, 2, OBJ_AXIS);
    axisA.SetId(11);
    CTestObject axisB(&wnd, 2, OBJ_AXIS);
    axisB.SetId(12);
    CNode node(&wnd, 2.5, -1.0, &axisA, &axisB);
    node.SetId(7);
    node.SetFlags(NODEF_SELECTED, true);
    node.GetList(NODE_LIST_WALLS) = {1, 2};
    node.GetList(NODE_LIST_OTHERS) = {9};
    node.SavePosition();

    const Bytes expected = CByteBuilder()
                               .Int(11).Int(12).Double(2.5).Double(-1.0).Int(7).Int(3)
                               .Int(2).Int(1).Int(2)   // walls
                               .Int(0).Int(0).Int(0)   // columns, beams, axes
                               .Int(1).Int(9)          // others
                               .Int(0)                 // strip foundations
                               .bytes;
    const Bytes bytes = WrittenBytes([&](ZEL_FILE& f) { node.Write(f); });
    EXPECT_EQ(bytes, expected);

    ZEL_FILE in = ReaderOver(bytes);
    std::unique_ptr<CNode> back = CNode::Read(in, &wnd);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), 7);
    EXPECT_EQ(back->GetDefiningObjectB(), 12);
    EXPECT_EQ(back->GetX(), 2.5);
    EXPECT_EQ(back->GetFlags(), 3);
    EXPECT_EQ(back->GetList(NODE_LIST_OTHERS), NODE_LIST{9});
    EXPECT_FALSE(back->HasSavedPosition());   // not part of the record

    for (size_t length = 0; length < bytes.size(); ++length) {
        ZEL_FILE cut = ReaderOver(Bytes(bytes.begin(), bytes.begin() + long(length)));
        EXPECT_EQ(CNode::Read(cut, &wnd), nullptr) << length;
    }

    std::unique_ptr<CNode> copy = node.Clone();
    EXPECT_EQ(copy->GetId(), 7);
    EXPECT_EQ(copy->GetList(NODE_LIST_WALLS), (NODE_LIST{1, 2}));
    EXPECT_TRUE(copy->HasSavedPosition());
    node.SetPosition(9.0, 9.0);
    node.RestorePosition();
    EXPECT_EQ(node.GetX(), 2.5);
    EXPECT_FALSE(node.HasSavedPosition());
    node.RestorePosition();   // nothing saved: nothing happens
    EXPECT_EQ(node.GetX(), 2.5);
    node.ClearDefiningObjects();
    EXPECT_EQ(node.GetDefiningObjectA(), 0);
}

// A joint record with an impossible value damages the stream as the field-by-field reader
// does, also when the record lies whole in the reading window; the record after a sound one
// reads on in step.
TEST(Node, RecordRefusesImpossibleValues)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    struct Case {
        const char* name;
        double x = 1.0, y = 2.0;
        int32_t beamCount = 1;
        bool sound = false;
    };
    const Case cases[] = {
        {.name = "sound", .sound = true},
        {.name = "sound, no beams", .beamCount = 0, .sound = true},
        {.name = "x beyond the model limit", .x = -1.5e9},
        {.name = "y NaN", .y = std::nan("")},
        {.name = "negative list count", .beamCount = -2},
        {.name = "list count beyond the bytes", .beamCount = 1 << 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CByteBuilder record;
        record.Int(0).Int(0).Double(c.x).Double(c.y).Int(5).Int(NODEF_ACTIVE);
        record.Int(1).Int(40).Int(0);
        record.Int(c.beamCount);
        for (int32_t i = 0; i < c.beamCount && i < 2; ++i)
            record.Int(41 + i);
        record.Int(0).Int(0).Int(0);
        record.Int(0).Int(0).Double(3.0).Double(4.0).Int(6).Int(0).Int(0).Int(0).Int(0).Int(0)
            .Int(0).Int(0);
        ZEL_FILE in = ReaderOver(record.bytes);
        std::unique_ptr<CNode> first = CNode::Read(in, &wnd);
        if (!c.sound) {
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(in.GetError(), ZEL_FILE::ERR_DAMAGED);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetId(), 5);
        EXPECT_EQ(first->GetList(NODE_LIST_WALLS), NODE_LIST{40});
        EXPECT_EQ(first->GetList(NODE_LIST_BEAMS).size(), size_t(c.beamCount));
        std::unique_ptr<CNode> second = CNode::Read(in, &wnd);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetId(), 6);
        EXPECT_EQ(second->GetY(), 4.0);
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(Node, UnusedWhenOnlyAxesOrLostObjectsRemain)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    auto* axisA = new CTestObject(&wnd, 2, OBJ_AXIS);
    axisA->SetId(1);
    auto* axisB = new CTestObject(&wnd, 2, OBJ_AXIS);
    axisB->SetId(2);
    axisA->SetVertexXY(0, -1, 0);
    axisA->SetVertexXY(1, 1, 0);
    axisB->SetVertexXY(0, 0, -1);
    axisB->SetVertexXY(1, 0, 1);
    wnd.GetObjects().Add(axisA);
    wnd.GetObjects().Add(axisB);
    node->SetDefiningObjects(1, 2);
    EXPECT_FALSE(node->IsUnused());
    // Axes turned apart fix the joint no more: with nothing else on it, it is unused.
    axisB->SetVertexXY(0, 2, -1);
    axisB->SetVertexXY(1, 2, 1);
    EXPECT_TRUE(node->IsUnused());
    axisB->SetVertexXY(0, 0, -1);
    axisB->SetVertexXY(1, 0, 1);
    EXPECT_FALSE(node->IsUnused());

    node->GetList(NODE_LIST_AXES) = {1, 2};
    delete wnd.GetObjects().RemoveByKey(2);   // one defining axis is erased
    EXPECT_TRUE(node->IsUnused());

    node->GetList(NODE_LIST_OTHERS) = {55};   // an id whose object is gone
    EXPECT_TRUE(node->IsUnused());
    CTestObject* line = MemberTo(wnd, *node, OBJ_LINE, 3, 3, 55);
    EXPECT_FALSE(node->IsUnused());

    EXPECT_TRUE(node->HasVisibleObject());
    line->GetLayer()->SetOn(false);
    axisA->GetLayer()->SetOn(false);
    EXPECT_FALSE(node->HasVisibleObject());
}

TEST(Node, DrawsItsSquareOnlyWhenSomethingShows)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CRecordingDevice device(&wnd);
    wnd.SetOutputDevice(&device);
    wnd.SetTransform(10.0, 10.0, 0.0, 0.0);
    wnd.SetClientSize(100, 100);
    wnd.SetMarkerSize(2);
    CNode* node = wnd.CreateNode(1.0, 1.0);

    node->Draw();
    EXPECT_TRUE(device.calls.empty());   // nothing attached

    CTestObject* line = MemberTo(wnd, *node, OBJ_LINE, 3, 3, 1);
    node->Attach(*line);
    node->Draw();
    EXPECT_EQ(device.calls, (std::vector<std::string>{
                                "pen 1 0 1", "polyline 8,88 12,88 12,92 8,92 8,88"}));

    device.calls.clear();
    node->Select();   // erase in the background colour, then twice the size in selection colour
    EXPECT_EQ(device.calls, (std::vector<std::string>{
                                "pen 7 0 1", "polyline 8,88 12,88 12,92 8,92 8,88",
                                "pen 5 0 1", "polyline 6,86 14,86 14,94 6,94 6,86"}));
    EXPECT_EQ(wnd.GetSelectionColour(), 5);

    device.calls.clear();
    SetPrinting(true);
    node->Draw();
    SetPrinting(false);
    node->SetFlags(NODEF_ACTIVE, false);
    node->Draw();
    node->SetFlags(NODEF_ACTIVE, true);
    node->SetPosition(20.0, 1.0);   // outside the client area
    node->Draw();
    EXPECT_EQ(device.calls, std::vector<std::string>{});
    wnd.SetOutputDevice(nullptr);
}

TEST(Node, AttachedObjectsFollowHideAndDrawTheirBandsOnce)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    CTestObject* wall = MemberTo(wnd, *node, OBJ_WALL, 1, 0, 1);
    CTestObject* axis = MemberTo(wnd, *node, OBJ_AXIS, 0, 1, 2);
    node->Attach(*wall);
    node->Attach(*axis);

    node->SetAttachedHidden(true);
    EXPECT_TRUE(wall->HasFlags(OBJF_HIDDEN));
    EXPECT_TRUE(axis->HasFlags(OBJF_HIDDEN));
    node->SetAttachedHidden(false);
    EXPECT_FALSE(axis->HasFlags(OBJF_HIDDEN));

    node->DrawAttachedRubberBands();
    EXPECT_TRUE(wall->HasFlags(OBJF_RUBBER_BAND_DRAWN));
    EXPECT_FALSE(axis->HasFlags(OBJF_RUBBER_BAND_DRAWN));   // axes are not dragged
    wnd.ClearMarks();
    EXPECT_FALSE(wall->HasFlags(OBJF_RUBBER_BAND_DRAWN));

    wall->SetColour(3);
    node->EraseAttachedObjects();
    EXPECT_EQ(wall->colourSeenByDraw, wnd.GetBackgroundColour());
    EXPECT_EQ(axis->draws, 0);
}

TEST(Node, LockedObjectsStayBehindWhenTheJointMoves)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    CTestObject* wall = MemberTo(wnd, *node, OBJ_WALL, 1, 0, 1);
    CTestObject* lockedWall = MemberTo(wnd, *node, OBJ_WALL, 0, 1, 2);
    CTestObject* column = MemberTo(wnd, *node, OBJ_COLUMN, 0, 0, 3);
    for (CTestObject* o : {wall, lockedWall, column})
        node->Attach(*o);
    EXPECT_EQ(node->SplitOffLockedObjects(), nullptr);

    // The column's layer is locked, the second wall belongs to the other working mode.
    column->GetLayer()->SetLocked(true);
    lockedWall->SetExcludedMode(scoped.project.GetWorkingMode());
    CNode* split = node->SplitOffLockedObjects();
    ASSERT_NE(split, nullptr);
    EXPECT_NE(split, node);
    EXPECT_EQ(split->GetX(), 0.0);
    EXPECT_EQ(node->GetList(NODE_LIST_WALLS), NODE_LIST{1});
    EXPECT_TRUE(node->GetList(NODE_LIST_COLUMNS).empty());
    EXPECT_EQ(split->GetList(NODE_LIST_WALLS), NODE_LIST{2});
    EXPECT_EQ(split->GetList(NODE_LIST_COLUMNS), NODE_LIST{3});
    EXPECT_EQ(lockedWall->GetNodeId(1), split->GetId());
    EXPECT_EQ(column->GetNodeId(1), split->GetId());
    EXPECT_EQ(wall->GetNodeId(1), node->GetId());
}

TEST(Node, MovesToTheCrossingOfItsDefiningAxes)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CTestObject* a = MemberTo(wnd, *wnd.CreateNode(9, 9), OBJ_AXIS, -5, 1, 1);
    a->SetVertexXY(1, 5, 1);
    CTestObject* b = MemberTo(wnd, *wnd.CreateNode(9, 9), OBJ_AXIS, 2, -5, 2);
    b->SetVertexXY(1, 2, 5);
    CNode* node = wnd.CreateNode(0.0, 0.0, a, b);
    node->GetList(NODE_LIST_AXES) = {1, 2};
    node->MoveToCrossing();
    EXPECT_EQ(node->GetX(), 2.0);
    EXPECT_EQ(node->GetY(), 1.0);
    EXPECT_TRUE(node->GetList(NODE_LIST_AXES).empty());

    // Parallel axes: the joint stays.
    b->SetVertexXY(0, -5, 3);
    b->SetVertexXY(1, 5, 3);
    node->MoveToCrossing();
    EXPECT_EQ(node->GetX(), 2.0);

    // One axis erased: the joint keeps its place and forgets the erased one.
    delete wnd.GetObjects().RemoveByKey(2);
    node->MoveToCrossing();
    EXPECT_EQ(node->GetDefiningObjectA(), 1);
    EXPECT_EQ(node->GetDefiningObjectB(), 0);
    EXPECT_EQ(node->GetY(), 1.0);
}

// A step on axes finds the joints a full regeneration would move to their crossings through
// this list: a joint fixed by any way and not listed would be left where it was.
TEST(Node, TheWindowListsEveryJointFixedAtACrossing)
{
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CDrawWnd other(nullptr, 0, "other");
    auto listed = [](const CDrawWnd& window, const CNode* node) {
        const std::vector<CNode*> fixed = FixedJointsOf(window);
        return std::count(fixed.begin(), fixed.end(), node) == 1;
    };
    CTestObject* a = MemberTo(wnd, *wnd.CreateNode(9, 9), OBJ_AXIS, -5, 1, 1);
    a->SetVertexXY(1, 5, 1);
    CTestObject* b = MemberTo(wnd, *wnd.CreateNode(9, 9), OBJ_AXIS, 2, -5, 2);
    b->SetVertexXY(1, 2, 5);
    CNode* node = wnd.CreateNode(0.0, 0.0, a, b);
    EXPECT_TRUE(listed(wnd, node)) << "made fixed";
    node->ClearDefiningObjects();
    EXPECT_FALSE(listed(wnd, node)) << "cleared";
    node->SetDefiningObjects(1, 2);
    EXPECT_TRUE(listed(wnd, node)) << "fixed again";
    {
        std::unique_ptr<CNode> copy = node->Clone();
        EXPECT_TRUE(listed(wnd, copy.get())) << "a copy";
        const CNode* gone = copy.get();
        copy.reset();
        EXPECT_FALSE(listed(wnd, gone)) << "a copy dropped";
    }
    const Bytes bytes = WrittenBytes([&](ZEL_FILE& f) { node->Write(f); });
    ZEL_FILE in = ReaderOver(bytes);
    std::unique_ptr<CNode> back = CNode::Read(in, &wnd);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(listed(wnd, back.get())) << "read";
    back->SetWindow(&other);
    EXPECT_FALSE(listed(wnd, back.get())) << "moved to another window";
    EXPECT_TRUE(listed(other, back.get())) << "moved to another window";
    back.reset();
    EXPECT_TRUE(FixedJointsOf(other).empty()) << "read, then dropped";
    // One axis erased: still fixed by the other; both: free.
    delete wnd.GetObjects().RemoveByKey(2);
    node->MoveToCrossing();
    EXPECT_TRUE(listed(wnd, node)) << "one axis erased";
    delete wnd.GetObjects().RemoveByKey(1);
    node->MoveToCrossing();
    EXPECT_FALSE(listed(wnd, node)) << "both axes erased";
    node->SetDefiningObjects(3, 4);
    wnd.RemoveFreeNodes();
    EXPECT_TRUE(FixedJointsOf(wnd).empty()) << "swept";
}

namespace {

OUTLINE_SEGMENT Side(double x0, double y0, double x1, double y1, int32_t edge)
{
    OUTLINE_SEGMENT s;
    s.segment.Set(x0, y0, x1, y1);
    s.edge = edge;
    return s;
}

}  // namespace

TEST(Node, OutlinesAreCutAtColumnsAndFreeEndsMeetAtTheirSides)
{
    // The beam here is a test object: the beam class's own kind test would read it as a CBeam.
    CScopedRegistration beams(OBJ_BEAM);
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    // Two walls meet at a right angle; their ends here are free of mitring.
    CTestObject* a = MemberTo(wnd, *node, OBJ_WALL, -5, 0, 1);
    a->SetFlags2(OBJF2_RTRIM, true);
    a->GetOutline() = {Side(-5, -0.1, 0, -0.1, 1), Side(-5, 0.1, 0, 0.1, 3)};
    CTestObject* b = MemberTo(wnd, *node, OBJ_WALL, 0, 5, 2);
    b->GetOutline() = {Side(-0.1, 5, -0.1, 0, 1), Side(0.1, 5, 0.1, 0, 3)};
    // A beam runs straight through a small column on the joint.
    CTestObject* beam = MemberTo(wnd, *node, OBJ_BEAM, -5, 0, 3);
    beam->GetOutline() = {Side(-5, 0, 3, 0, 1)};
    CTestObject* column = MemberTo(wnd, *node, OBJ_COLUMN, 0, 0, 4);
    column->RemoveVertices(2);
    for (auto [x, y] : {std::pair{-0.05, -0.05}, std::pair{0.05, -0.05}, std::pair{0.05, 0.05},
                        std::pair{-0.05, 0.05}})
        column->AppendVertex(x, y, 0.0);
    for (CTestObject* o : {a, b, beam, column})
        node->Attach(*o);

    node->TrimOutlinesAtColumns();
    // The inner sides end where they cross; the outer ones do not meet and stay.
    EXPECT_NEAR(a->GetOutline()[1].segment.end.x, -0.1, 1e-12);
    EXPECT_NEAR(a->GetOutline()[1].segment.end.y, 0.1, 1e-12);
    EXPECT_NEAR(b->GetOutline()[0].segment.end.y, 0.1, 1e-12);
    EXPECT_EQ(a->GetOutline()[0].segment.end.x, 0.0);
    EXPECT_EQ(b->GetOutline()[1].segment.end.y, 0.0);
    // The beam keeps the longer piece before the column and drops the shorter one after it.
    ASSERT_EQ(beam->GetOutline().size(), 1u);
    EXPECT_NEAR(beam->GetOutline()[0].segment.end.x, -0.05, 1e-12);

    // A column whose layer is off cuts nothing.
    beam->GetOutline() = {Side(-5, 0, 3, 0, 1)};
    column->GetLayer()->SetOn(false);
    node->TrimOutlinesAtColumns();
    EXPECT_EQ(beam->GetOutline()[0].segment.end.x, 3.0);
}

namespace {

int32_t PanelIfExtra17(const CDrawObject& object)
{
    return static_cast<const CTestObject&>(object).extra == 17 ? OBJ_PANEL : object.GetType();
}

}  // namespace

TEST(Node, PanelsCutTheBeamsThroughThem)
{
    CScopedRegistration beams(OBJ_BEAM, &PanelIfExtra17);
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    CTestObject* panel = MemberTo(wnd, *node, OBJ_BEAM, 0, -3, 1);   // (0,-3) to (0,0)
    panel->extra = 17;
    panel->SetThickness(0.4);
    panel->SetDelta(0.2);
    CTestObject* beam = MemberTo(wnd, *node, OBJ_BEAM, -4, -1, 2);
    beam->GetOutline() = {Side(-4, -1, 1, -1, 1)};
    CTestObject* edge = MemberTo(wnd, *node, OBJ_STRUCT_SLAB_EDGE, -4, -2, 3);
    edge->GetOutline() = {Side(-4, -2, 1, -2, 1)};
    for (CTestObject* o : {panel, beam, edge})
        node->Attach(*o);
    node->TrimOutlinesAtColumns();
    // The panel's strip spans x from -0.2 to 0.2; the piece after it is shorter and goes.
    ASSERT_EQ(beam->GetOutline().size(), 1u);
    EXPECT_NEAR(beam->GetOutline()[0].segment.end.x, -0.2, 1e-9);
    EXPECT_EQ(edge->GetOutline()[0].segment.end.x, 1.0);   // only member kind 5 is cut
}

namespace {

OUTLINE_LIST g_plaster;

OUTLINE_LIST* SecondOutlineOf(CDrawObject& object)
{
    return &static_cast<CTestObject&>(object).secondOutline;
}

OUTLINE_LIST* PlasterOutlineOf(CDrawObject& /*column*/)
{
    return &g_plaster;
}

std::vector<POINT2D> PlasterPolygonOf(const CDrawObject& /*column*/)
{
    return {{-0.3, -0.3}, {0.3, -0.3}, {0.3, 0.3}, {-0.3, 0.3}};
}

// The plaster sides of the wall from (-5, 0) to (0, 0): 2 cm above and below its body.
std::vector<POINT2D> PlasterSideOf(const CDrawObject& /*wall*/, int side)
{
    const double y0 = side == 1 ? 0.1 : -0.12;
    return {{-5, y0}, {0, y0}, {0, y0 + 0.02}, {-5, y0 + 0.02}};
}

}  // namespace

TEST(Node, PlasteredColumnsAndWallsCutEachOthersPlaster)
{
    OBJECT_CLASS_REGISTRATION wallClass;
    wallClass.typeCode = OBJ_WALL;
    wallClass.secondOutline = &SecondOutlineOf;
    wallClass.plasterSide = &PlasterSideOf;
    OBJECT_CLASS_REGISTRATION columnClass;
    columnClass.typeCode = OBJ_COLUMN;
    columnClass.plasterOutline = &PlasterOutlineOf;
    columnClass.plasterPolygon = &PlasterPolygonOf;
    CScopedRegistration walls(wallClass);
    CScopedRegistration columns(columnClass);
    CScopedProject scoped;
    CDrawWnd wnd(nullptr, 0, "plan");
    CNode* node = wnd.CreateNode(0.0, 0.0);
    CTestObject* wall = MemberTo(wnd, *node, OBJ_WALL, -5, 0, 1);
    wall->SetThickness(0.2);
    wall->SetDelta(0.1);
    wall->SetFlags2(OBJF2_PLASTER, true);
    wall->secondOutline = {Side(-5, 0.12, 0.5, 0.12, 3)};
    CTestObject* column = MemberTo(wnd, *node, OBJ_COLUMN, 0, 0, 2);
    column->RemoveVertices(2);
    column->SetFlags2(OBJF2_PLASTER, true);
    node->Attach(*wall);
    node->Attach(*column);

    auto reset = [&] {
        g_plaster = {Side(-0.3, -0.3, -0.3, 0.3, 0)};
        wall->secondOutline = {Side(-5, 0.12, 0.5, 0.12, 3)};
    };
    reset();
    node->TrimOutlinesAtColumns();
    // The column's plaster is cut by both plaster sides and by the wall's body.
    ASSERT_EQ(g_plaster.size(), 2u);
    EXPECT_NEAR(g_plaster[0].segment.end.y, -0.12, 1e-12);
    EXPECT_NEAR(g_plaster[1].segment.start.y, 0.12, 1e-12);
    // The wall's plaster ends at the column's plaster.
    ASSERT_EQ(wall->secondOutline.size(), 1u);
    EXPECT_NEAR(wall->secondOutline[0].segment.end.x, -0.3, 1e-12);

    // Column plaster hidden by the window's filter: nothing of it is cut.
    reset();
    wnd.GetKindFilter()[KIND_FILTER_COLUMN_PLASTER] = 0;
    node->TrimOutlinesAtColumns();
    EXPECT_EQ(g_plaster.size(), 1u);
    wnd.GetKindFilter()[KIND_FILTER_COLUMN_PLASTER] = 1;

    // An unplastered wall only cuts the column's plaster with its body.
    reset();
    wall->SetFlags2(OBJF2_PLASTER, false);
    node->TrimOutlinesAtColumns();
    ASSERT_EQ(g_plaster.size(), 2u);
    EXPECT_NEAR(g_plaster[0].segment.end.y, -0.1, 1e-12);
    EXPECT_EQ(wall->secondOutline[0].segment.end.x, 0.5);

    // A wall without thickness is passed over.
    reset();
    wall->SetThickness(9.9e-5);
    node->TrimOutlinesAtColumns();
    EXPECT_EQ(g_plaster.size(), 1u);
    g_plaster.clear();
}
