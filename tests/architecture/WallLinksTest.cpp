// What other kinds reach of walls: the factory's hooks and fields, the copies, the rubber
// band, and the links to joints and dimensions.

#include "WallTestSupport.h"

#include "model/ObjectClassification.h"
#include "model/ObjectFields.h"

namespace {

// Exercises walls the way other code reaches them: through the class registry, through copies, and
// through the links to joints and dimensions. Each test puts walls into the fixture's window, then
// calls registered function pointers or the wall's own methods and compares the results with
// hand-worked coordinates. Plaster and outline are filled by regeneration, so tests that read them
// through hooks, or expect them empty in a copy, regenerate first. Joints keep lists of the walls
// that meet at them, and the list sizes show who is linked.
TEST_F(WallTest, BothKindsRegisterTheirHooksAndFields)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1, 0.02});
    window->Regenerate();
    for (const int32_t type : {OBJ_WALL, OBJ_ARCH_SLAB_EDGE}) {
        const OBJECT_CLASS_REGISTRATION* r = FindObjectClass(type);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->className, "CWall");
        EXPECT_NE(r->readFromFile, nullptr);
        EXPECT_NE(r->joinAtNode, nullptr);
        // These are ASSERTs because the hooks are called further down, where a null pointer would
        // crash the run instead of failing the test.
        ASSERT_NE(r->secondOutline, nullptr);
        ASSERT_NE(r->plasterSide, nullptr);
        ASSERT_NE(r->fields, nullptr);
    }
    EXPECT_NE(FindGpdCreator("WALL"), nullptr);
    EXPECT_NE(FindGpdCreator("ASEDGE"), nullptr);

    const OBJECT_CLASS_REGISTRATION& r = *FindObjectClass(OBJ_WALL);
    // The addresses are compared: the hook hands out the wall's own list and not a copy.
    EXPECT_EQ(r.secondOutline(wall), &wall.GetPlasterSegments());
    // Side 1 is the right strip and side 2 the left. Points 0 and 2 are opposite corners, so the
    // two together fix the whole strip.
    const std::vector<POINT2D> right = r.plasterSide(wall, 1);
    const std::vector<POINT2D> left = r.plasterSide(wall, 2);
    ASSERT_EQ(right.size(), 4u);
    ASSERT_EQ(left.size(), 4u);
    // Outside the right face (y = -0.1) and the left face (y = 0.1), 0.02 wide.
    EXPECT_POINT(right[0], 0, -0.1);
    EXPECT_POINT(right[2], 4, -0.12);
    EXPECT_POINT(left[0], 0, 0.12);
    EXPECT_POINT(left[2], 4, 0.1);

    SetVertexDelta(wall, 1, 0.05, -0.02);
    double dx = 0.0, dy = 0.0;
    GetVertexDelta(wall, 1, &dx, &dy);
    EXPECT_EQ(dx, 0.05);
    EXPECT_EQ(dy, -0.02);
    EXPECT_POINT(wall.GetEndOffset(1), 0.05, -0.02);

    WALL_PARAMETERS parameters;
    // The parameters are read before two of them are changed, because the setter writes the whole
    // set back. The plaster thickness, still 0.02 afterwards, shows that untouched values survive.
    r.fields->getWallParameters(wall, &parameters);
    parameters.values[0] = 3.0;
    parameters.ints[0] = 25001;
    r.fields->setWallParameters(wall, parameters);
    EXPECT_EQ(wall.GetHeight(), 3.0);
    EXPECT_EQ(wall.GetHatchPattern(), 25001);
    EXPECT_EQ(wall.GetPlasterThickness(), 0.02);

    EXPECT_POINT(r.fields->cornerPoint(wall, 4), 4, -0.1);
}

TEST_F(WallTest, ACopyCarriesTheWallButNoJointsOrCaches)
{
    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.3, 0.1, 0.02, 25005});
    wall.SetHeight(2.9);
    wall.SetWeight(1500.0);
    wall.SetTexture("tas.bmp");
    wall.SetLevelOffset(3, 0.2);
    wall.SetEndOffset(0, {0.01, 0.0});
    // Differs from the delta of 0.1, so a copy that mixed up the two would be caught.
    wall.SetRequestedDelta(0.2);
    wall.SetFlags(OBJF_SELECTED, true);
    // Fills the outline, plaster and hatch of the original. Without this the empty lists of the
    // copy would prove nothing.
    window->Regenerate();
    const size_t count = window->GetObjects().GetCount();

    const std::unique_ptr<CDrawObject> copy = wall.Clone();
    const auto& c = static_cast<const CWall&>(*copy);
    EXPECT_EQ(c.GetId(), wall.GetId());
    EXPECT_EQ(c.GetThickness(), 0.3);
    EXPECT_EQ(c.GetDelta(), 0.1);
    EXPECT_EQ(c.GetRequestedDelta(), 0.2);
    EXPECT_EQ(c.GetHeight(), 2.9);
    EXPECT_EQ(c.GetWeight(), 1500.0);
    EXPECT_EQ(c.GetTexture(), "tas.bmp");
    EXPECT_EQ(c.GetHatchPattern(), 25005);
    EXPECT_EQ(c.GetLevelOffset(3), 0.2);
    EXPECT_POINT(c.GetEndOffset(0), 0.01, 0.0);
    EXPECT_FALSE(c.IsSelected());
    EXPECT_TRUE(c.GetOutline().empty());
    EXPECT_TRUE(c.GetPlasterSegments().empty());
    EXPECT_TRUE(c.GetHatchPolygons().empty());
    EXPECT_EQ(window->GetObjects().GetCount(), count);
    // The copy has the same id as the wall but has not entered itself at the joints, which would
    // make two entries.
    for (int i = 0; i < 2; ++i) {
        const NODE_LIST& walls = wall.GetNode(i)->GetList(NODE_LIST_WALLS);
        EXPECT_EQ(walls.size(), 1u);
    }
}

TEST_F(WallTest, RubberBandAndGripsShowTheUntrimmedBody)
{
    // The second wall shares the joint at the origin and so trims the first one's outline, yet the
    // expected lines still begin at x = 0.
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}, 0.2, 0.0}, {{0, 0}, {0, 3}}});
    CWall& edge = AddWall({{0, 5}, {4, 5}}, OBJ_ARCH_SLAB_EDGE);
    struct Case {
        CWall* wall;
        bool suppressed;
        std::vector<std::string> lines;
    } cases[] = {
        {walls[0], false,
         {"DrawSolidLine 0 0 0 -0.2", "DrawSolidLine 0 -0.2 4 -0.2", "DrawSolidLine 4 -0.2 4 0",
          "DrawSolidLine 4 0 0 0"}},
        {walls[0], true, {}},
        {&edge, false, {"DrawSolidLine 0 5 4 5"}},
    };
    for (const Case& c : cases) {
        c.wall->SetFlags(OBJF_RUBBER_BAND_DRAWN, c.suppressed);
        device.Clear();
        c.wall->DrawRubberBand();
        std::vector<std::string> lines;
        for (const RECORDED_CALL& call : device.CallsOf("DrawSolidLine"))
            lines.push_back(call.ToString());
        EXPECT_EQ(lines, c.lines);
        // Cleared so that the next case and the grips start from an unsuppressed wall.
        c.wall->SetFlags(OBJF_RUBBER_BAND_DRAWN, false);
    }
    // Grips: a corner and an edge middle per side of the untrimmed body.
    device.Clear();
    walls[0]->DrawGrips();
    EXPECT_EQ(device.Count("MoveTo"), 8);
}

TEST_F(WallTest, JointsAndDimensionsFollowTheWall)
{
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}});
    CWall& wall = *walls[0];
    auto* dimension = new CWallStandIn(window, OBJ_OUTSIDE_DIMENSION, 2);
    dimension->AssignNewId();
    window->GetObjects().Add(dimension);
    wall.AddChild(*dimension);

    // Restored: the dimension takes the wall as its parent again, once.
    wall.ConnectRestored();
    // The repeat must add nothing: one parent id, and two walls at the joint, not three.
    wall.ConnectRestored();
    EXPECT_EQ(dimension->GetParentIds(), std::vector<int32_t>{wall.GetId()});
    CNode* end = wall.GetNode(1);
    EXPECT_EQ(end->GetList(NODE_LIST_WALLS).size(), 2u);

    // Deleted: it leaves its joints and the dimension (whose other links are not selected).
    auto* other = new CWallStandIn(window, OBJ_LINE, 2);
    other->AssignNewId();
    window->GetObjects().Add(other);
    // A second parent, so that the check after disconnecting can tell one removed link from a
    // cleared list.
    dimension->AddParent(*other, false);
    wall.Disconnect();
    EXPECT_EQ(end->GetList(NODE_LIST_WALLS).size(), 1u);
    EXPECT_EQ(wall.GetNode(0)->GetList(NODE_LIST_WALLS).size(), 0u);
    EXPECT_EQ(dimension->GetParentIds(), std::vector<int32_t>{other->GetId()});

    // Moved and reconnected: new joints at the moved ends, the old ones left.
    wall.Move(0, 1, false);
    wall.Reconnect();
    ASSERT_NE(wall.GetNode(1), nullptr);
    // The neighbour still stands on the old joint at (4, 0), so the moved wall must get another
    // one.
    EXPECT_NE(wall.GetNode(1), end);
    EXPECT_POINT((POINT2D{wall.GetNode(1)->GetX(), wall.GetNode(1)->GetY()}), 4, 1);
    EXPECT_EQ(wall.GetNode(1)->GetList(NODE_LIST_WALLS).size(), 1u);

    // A joint that moves carries the wall's end, reversing the wall when it comes to point left.
    wall.GetNode(1)->SetPosition(-3, 1);
    wall.FollowNodes();
    EXPECT_POINT((POINT2D{wall.X(0), wall.Y(0)}), -3, 1);
    EXPECT_POINT((POINT2D{wall.X(1), wall.Y(1)}), 0, 1);
    EXPECT_EQ(wall.GetPlanAngle(), 0.0);
}

} // namespace
