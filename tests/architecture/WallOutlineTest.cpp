// The plan geometry of walls: body, joins in corners, tees, crossings and straight runs,
// plaster at free and joined ends, corner points, hatch polygons round openings, and the
// split at a joint.

#include "WallTestSupport.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "model/PickDevice.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "structure/Column.h"

#include <random>

namespace {

using Segments = std::vector<SEGMENT2D>;

// Lays out walls in the fixture's window and compares their outline, plaster and hatch polygons
// with coordinates worked out by hand. Outline pieces carry an edge number, 0 for the start, 1 for
// the right face, 2 for the end and 3 for the left face, while -1 marks plaster that closes a free
// end; tests select pieces by that number. Table tests that reuse the window's plan clear it
// before each case, since leftover walls would join the new ones. The later tests split, update in
// place, rejoin and pick, and hold the results against a full regeneration or a complete drawing.
void ExpectSegments(const Segments& actual, const Segments& expected)
{
    // Stops before the loop could index past the shorter list. An ASSERT in a helper leaves just
    // the helper, so the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_POINT(actual[i].start, expected[i].start.x, expected[i].start.y);
        EXPECT_POINT(actual[i].end, expected[i].end.x, expected[i].end.y);
    }
}

TEST_F(WallTest, ASingleWallHasTheFourEdgesOfItsBody)
{
    // The left face lies at delta from the axis and the right face at delta minus thickness. With
    // delta 0 and thickness 0.2 the body reaches from y = 0 down to y = -0.2.
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}, 0.2, 0.0}});
    const OUTLINE_LIST& outline = walls[0]->GetOutline();
    ASSERT_EQ(outline.size(), 4u);
    const Segments expected = {{{0, -0.2}, {0, 0}}, {{0, -0.2}, {4, -0.2}},
                               {{4, -0.2}, {4, 0}}, {{0, 0}, {4, 0}}};
    // A free wall lists its edges in number order, so the index doubles as the edge number.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(outline[i].edge, int32_t(i));
        EXPECT_EQ(outline[i].visible, 1);
        ExpectSegments({outline[i].segment}, {expected[i]});
    }
    // Corners 0 to 2 are the left face, right face and axis at the start, and 3 to 5 the same at
    // the end. With delta 0 the left face lies on the axis, so 0 and 2 coincide, as do 3 and 5.
    const POINT2D corners[6] = {{0, 0}, {0, -0.2}, {0, 0}, {4, 0}, {4, -0.2}, {4, 0}};
    for (int i = 0; i < 6; ++i) {
        POINT2D p;
        walls[0]->GetCornerPoint(i, &p);
        EXPECT_POINT(p, corners[i].x, corners[i].y);
    }
}

TEST_F(WallTest, SlabEdgesHaveOnlyTheirTwoFacesOnTheAxis)
{
    CWall& edge = AddWall({{0, 0}, {4, 0}}, OBJ_ARCH_SLAB_EDGE);
    window->Regenerate();
    // Without thickness both faces fall on the same line, but each keeps its own entry; the start
    // and end edges, which would have no length, are absent.
    ExpectSegments(Edges(edge.GetOutline(), 1), {{{0, 0}, {4, 0}}});
    ExpectSegments(Edges(edge.GetOutline(), 3), {{{0, 0}, {4, 0}}});
    EXPECT_EQ(edge.GetOutline().size(), 2u);
    EXPECT_TRUE(edge.GetHatchPolygons().empty());
}

// Each wall's right face (edge 1), left face (edge 3), and whether its start and end edges
// are still drawn.
struct WALL_OUTCOME {
    Segments right;
    Segments left;
    bool startEdge;
    bool endEdge;
};

TEST_F(WallTest, WallsMeetCleanlyAtSharedJoints)
{
    // The layouts give just the ends, and the walls come out 0.2 thick and centred. In the corner
    // case the first wall's right face y = -0.1 meets the second's left face x = -0.1 at (-0.1,
    // -0.1), and the inner faces meet at (0.1, 0.1). In the tee the side away from the stem is not
    // cut back: its two faces meet at x = 0.
    struct Case {
        const char* name;
        std::vector<WALL_LAYOUT> walls;
        // One entry per wall, in the order of the layouts, since both lists are read with the same
        // index.
        std::vector<WALL_OUTCOME> outcomes;
    } cases[] = {
        {"corner",
         {{{0, 0}, {4, 0}}, {{0, 0}, {0, 4}}},
         {{{{{-0.1, -0.1}, {4, -0.1}}}, {{{0.1, 0.1}, {4, 0.1}}}, false, true},
          {{{{0.1, 0.1}, {0.1, 4}}}, {{{-0.1, -0.1}, {-0.1, 4}}}, false, true}}},
        {"tee",
         {{{-4, 0}, {0, 0}}, {{0, 0}, {4, 0}}, {{0, 0}, {0, 4}}},
         {{{{{-4, -0.1}, {0, -0.1}}}, {{{-4, 0.1}, {-0.1, 0.1}}}, true, false},
          {{{{0, -0.1}, {4, -0.1}}}, {{{0.1, 0.1}, {4, 0.1}}}, false, true},
          {{{{0.1, 0.1}, {0.1, 4}}}, {{{-0.1, 0.1}, {-0.1, 4}}}, false, true}}},
        {"crossing",
         {{{-4, 0}, {0, 0}}, {{0, 0}, {4, 0}}, {{0, 0}, {0, 4}}, {{0, -4}, {0, 0}}},
         {{{{{-4, -0.1}, {-0.1, -0.1}}}, {{{-4, 0.1}, {-0.1, 0.1}}}, true, false},
          {{{{0.1, -0.1}, {4, -0.1}}}, {{{0.1, 0.1}, {4, 0.1}}}, false, true},
          {{{{0.1, 0.1}, {0.1, 4}}}, {{{-0.1, 0.1}, {-0.1, 4}}}, false, true},
          {{{{0.1, -4}, {0.1, -0.1}}}, {{{-0.1, -4}, {-0.1, -0.1}}}, true, false}}},
        {"straight run",
         {{{0, 0}, {4, 0}}, {{4, 0}, {8, 0}}},
         {{{{{0, -0.1}, {4, -0.1}}}, {{{0, 0.1}, {4, 0.1}}}, true, false},
          {{{{4, -0.1}, {8, -0.1}}}, {{{4, 0.1}, {8, 0.1}}}, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share coordinates such as the origin, so walls left from the previous case
        // would meet the new ones there.
        ClearPlan();
        const std::vector<CWall*> walls = AddWalls(c.walls);
        for (size_t i = 0; i < walls.size(); ++i) {
            SCOPED_TRACE(i);
            const WALL_OUTCOME& o = c.outcomes[i];
            ExpectSegments(Edges(walls[i]->GetOutline(), 1), o.right);
            ExpectSegments(Edges(walls[i]->GetOutline(), 3), o.left);
            // An end that meets other walls loses its edge, so that no line is drawn across the
            // joint; a free end keeps it.
            EXPECT_EQ(Edges(walls[i]->GetOutline(), 0).size(), o.startEdge ? 1u : 0u);
            EXPECT_EQ(Edges(walls[i]->GetOutline(), 2).size(), o.endEdge ? 1u : 0u);
            // The face lines follow the trimmed faces.
            ExpectSegments({walls[i]->GetRightFace()}, o.right);
            ExpectSegments({walls[i]->GetLeftFace()}, o.left);
        }
    }
}

TEST_F(WallTest, AJoinThatWouldTurnAFaceInsideOutFreesTheEnd)
{
    // A short wall against a thick one: its left face would have to grow past its far end.
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {0.1, 0}}, {{0, 0}, {0, 4}, 1.0, 0.5}});
    CWall& wall = *walls[0];
    // The thick wall reaches from x = -0.5 to 0.5. Trimmed to it, the left face would start at x =
    // 0.5 while the wall ends at 0.1, so the face would run backwards. The start is therefore
    // marked as free; the far end, which meets nothing, is not marked.
    EXPECT_TRUE(wall.HasFlags2(OBJF2_LTRIM));
    EXPECT_FALSE(wall.HasFlags2(OBJF2_RTRIM));
    // The flag stays, so later regenerations leave that end alone: its start edge is drawn.
    window->Regenerate();
    EXPECT_TRUE(wall.HasFlags2(OBJF2_LTRIM));
    EXPECT_EQ(Edges(wall.GetOutline(), 0).size(), 1u);
    // With its start freed, the face has its full length from 0 to 0.1 again.
    ExpectSegments(Edges(wall.GetOutline(), 3), {{{0, 0.1}, {0.1, 0.1}}});
}

TEST_F(WallTest, PlasterClosesRoundFreeEndsAndMitresAtJoinedOnes)
{
    // Plaster runs 0.02 outside the face, here at y = -0.12 and 0.12, and passes a free end by the
    // same 0.02, giving -0.02 and 4.02. At a joint it stops where it meets the other wall's
    // plaster line, x = -0.12, or its bare face, x = -0.1, if that wall has none. The left side is
    // listed from end to start, so the pieces go round the body in one direction; start and end
    // cannot be swapped in the comparison.
    struct Case {
        const char* name;
        std::vector<WALL_LAYOUT> walls;
        // Of the first wall: the plaster segments as (edge, segment) in list order.
        std::vector<std::pair<int32_t, SEGMENT2D>> plaster;
    } cases[] = {
        {"free standing",
         {{{0, 0}, {4, 0}, 0.2, 0.1, 0.02}},
         {{1, {{-0.02, -0.12}, {4.02, -0.12}}},
          {3, {{4.02, 0.12}, {-0.02, 0.12}}},
          {-1, {{-0.02, 0.12}, {-0.02, -0.12}}},
          {-1, {{4.02, -0.12}, {4.02, 0.12}}}}},
        {"joined at its start",
         {{{0, 0}, {4, 0}, 0.2, 0.1, 0.02}, {{0, 0}, {0, 4}, 0.2, 0.1, 0.02}},
         {{1, {{-0.12, -0.12}, {4.02, -0.12}}},
          {3, {{4.02, 0.12}, {0.12, 0.12}}},
          {-1, {{4.02, -0.12}, {4.02, 0.12}}}}},
        {"joined to an unplastered wall",
         {{{0, 0}, {4, 0}, 0.2, 0.1, 0.02}, {{0, 0}, {0, 4}}},
         {{1, {{-0.1, -0.12}, {4.02, -0.12}}},
          {3, {{4.02, 0.12}, {0.1, 0.12}}},
          {-1, {{4.02, -0.12}, {4.02, 0.12}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        const std::vector<CWall*> walls = AddWalls(c.walls);
        const OUTLINE_LIST& plaster = walls[0]->GetPlasterSegments();
        ASSERT_EQ(plaster.size(), c.plaster.size());
        for (size_t i = 0; i < plaster.size(); ++i) {
            EXPECT_EQ(plaster[i].edge, c.plaster[i].first) << i;
            ExpectSegments({plaster[i].segment}, {c.plaster[i].second});
        }
    }
}

// Kept at file scope because the subtype hook below captures nothing, yet the loop has to change
// its answer between regenerations.
int32_t g_standInSubtype = 0;

TEST_F(WallTest, APanelAtTheJointClosesThePlasterLikeAColumn)
{
    // The beam class as far as walls see it: a member subtype (17 a panel).
    OBJECT_FIELDS fields;
    fields.subtype = [](const CDrawObject&) { return g_standInSubtype; };
    OBJECT_CLASS_REGISTRATION beam;
    beam.typeCode = OBJ_BEAM;
    beam.className = "beam stand-in";
    // The registration points to a local variable, so it must be replaced before this function
    // returns. The checks in between are EXPECTs, which let the test run on to the restoring step.
    beam.fields = &fields;
    const OBJECT_CLASS_REGISTRATION* real = FindObjectClass(OBJ_BEAM);
    const OBJECT_CLASS_REGISTRATION saved = real ? *real : OBJECT_CLASS_REGISTRATION{};
    RegisterObjectClass(beam);

    CWall& wall = AddWall({{0, 0}, {4, 0}, 0.2, 0.1, 0.02});
    auto* panel = new CWallStandIn(window, OBJ_BEAM, 2);
    panel->AssignNewId();
    panel->SetVertexXY(0, 4, -1);
    panel->SetVertexXY(1, 4, 1);
    window->GetObjects().Add(panel);
    // The panel's own ends are at (4, -1) and (4, 1), not at the wall's end, so it is entered by
    // hand in the beam list of the joint at (4, 0).
    window->FindOrCreateNode(4, 0)->GetList(NODE_LIST_BEAMS).push_back(panel->GetId());
    struct Case {
        int32_t subtype;
        bool free;
    } cases[] = {{0, true}, {17, false}};
    for (const Case& c : cases) {
        g_standInSubtype = c.subtype;
        // Plaster is built during regeneration, so the changed subtype takes effect here.
        window->Regenerate();
        EXPECT_EQ(IsWallEndFree(wall, 1), c.free);
        // An ordinary beam leaves the end free, and both ends have a closing piece. With the panel
        // the closing piece at the start remains, and two pieces numbered 2 appear at the end
        // instead.
        EXPECT_EQ(Edges(wall.GetPlasterSegments(), -1).size(), c.free ? 2u : 1u);
        EXPECT_EQ(Edges(wall.GetPlasterSegments(), 2).size(), c.free ? 0u : 2u);
    }
    if (real)
        RegisterObjectClass(saved);
    else
        UnregisterObjectClass(OBJ_BEAM);
}


TEST_F(WallTest, CornerPointsFollowJoinsAndColumnCuts)
{
    struct Case {
        const char* name;
        bool column;   // a 0.4 square column on the far end of the first wall
        POINT2D corners[6];
    } cases[] = {
        {"corner", false, {{0.1, 0.1}, {-0.1, -0.1}, {0, 0}, {4, 0.1}, {4, -0.1}, {4, 0}}},
        {"corner and column", true,
         {{0.1, 0.1}, {-0.1, -0.1}, {0, 0}, {3.8, 0.1}, {3.8, -0.1}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        // The column covers x = 3.8 to 4.2, so both faces of the first wall stop at 3.8. Corner 5,
        // the axis end, stays at 4, because the cut applies to the faces and not to the axis.
        if (c.column)
            AddColumn(window, 4, 0, 0.4);
        const std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}}, {{0, 0}, {0, 4}}});
        for (int i = 0; i < 6; ++i) {
            POINT2D p;
            walls[0]->GetCornerPoint(i, &p);
            EXPECT_POINT(p, c.corners[i].x, c.corners[i].y);
        }
    }
}

TEST_F(WallTest, HatchPolygonsLeaveOpeningsOut)
{
    using Polygon = std::vector<POINT2D>;
    // A polygon has six points: left face far and near, axis start, right face near and far, axis
    // end. Where an opening cuts the wall there is no axis point, and the right face's point is
    // repeated to keep six, as with (2, -0.1) before a door at x = 2.
    struct Case {
        const char* name;
        // Each opening splits the fill in two, but a piece without length is dropped: two doors
        // inside the wall give three polygons, while a door from 5 to 6 in a wall ending at 6
        // gives one.
        std::vector<std::pair<POINT2D, POINT2D>> openings;
        std::vector<Polygon> polygons;
    } cases[] = {
        {"no opening", {}, {{{6, 0.1}, {0, 0.1}, {0, 0}, {0, -0.1}, {6, -0.1}, {6, 0}}}},
        {"one door",
         {{{2, 0}, {3, 0}}},
         {{{2, 0.1}, {0, 0.1}, {0, 0}, {0, -0.1}, {2, -0.1}, {2, -0.1}},
          {{6, 0.1}, {3, 0.1}, {3, -0.1}, {3, -0.1}, {6, -0.1}, {6, 0}}}},
        {"two doors",
         {{{2, 0}, {3, 0}}, {{4, 0}, {5, 0}}},
         {{{2, 0.1}, {0, 0.1}, {0, 0}, {0, -0.1}, {2, -0.1}, {2, -0.1}},
          {{4, 0.1}, {3, 0.1}, {3, -0.1}, {3, -0.1}, {4, -0.1}, {4, -0.1}},
          {{6, 0.1}, {5, 0.1}, {5, -0.1}, {5, -0.1}, {6, -0.1}, {6, 0}}}},
        {"a door up to the end", {{{5, 0}, {6, 0}}},
         {{{5, 0.1}, {0, 0.1}, {0, 0}, {0, -0.1}, {5, -0.1}, {5, -0.1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlan();
        CWall& wall = AddWall({{0, 0}, {6, 0}, 0.2, 0.1, 0.0, 25035});
        for (const auto& [a, b] : c.openings)
            AddOpening(wall, a, b);
        window->Regenerate();
        const std::vector<WALL_FILL_POLYGON>& polygons = wall.GetHatchPolygons();
        // The loop below indexes the expected polygons by this count, so a mismatch has to stop
        // here.
        ASSERT_EQ(polygons.size(), c.polygons.size());
        for (size_t k = 0; k < polygons.size(); ++k)
            for (size_t i = 0; i < 6; ++i)
                EXPECT_POINT(polygons[k].points[i], c.polygons[k][i].x, c.polygons[k][i].y);

        device.Clear();
        wall.Draw();
        const std::vector<RECORDED_CALL> fills = device.CallsOf("FillPatternPolygon");
        ASSERT_EQ(fills.size(), c.polygons.size());
        const std::vector<double>& args = fills[0].args;
        // The last three arguments are the pattern, the background and then the hatch colour, the
        // reverse of the colour order in SetHatch.
        EXPECT_EQ((std::vector<double>(args.end() - 3, args.end())),
                  (std::vector<double>{25035, 7, 3}));
    }
}

TEST_F(WallTest, HatchesAreDrawnOnlyWhereTheyBelong)
{
    // Each case after the first changes one condition of the hatched one, so a missing fill can be
    // put down to that condition.
    struct Case {
        const char* name;
        int32_t pattern;
        bool switchOn;
        int32_t mode;
        size_t fills;
    } cases[] = {
        {"hatched", 25035, true, CProject::MODE_ARCHITECTURAL, 1},
        {"no hatch", 25000, true, CProject::MODE_ARCHITECTURAL, 0},
        {"a pattern no set has", 26000, true, CProject::MODE_ARCHITECTURAL, 0},
        {"switched off", 25035, false, CProject::MODE_ARCHITECTURAL, 0},
        {"formwork plan", 25035, true, CProject::MODE_FORMWORK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This wall is not in the window's object list, so a window regeneration would not reach
        // it; its two geometry steps are called directly. Its start stays at the origin, where new
        // walls have both ends.
        CWall wall(window, OBJ_WALL);
        wall.SetVertexXY(1, 4, 0);
        wall.SetHatch(c.pattern, 3, 7);
        wall.Regenerate();
        wall.FinishGeometry();
        // The switch and the mode are set after the geometry is built: they decide whether the
        // fill is drawn, not whether it exists.
        window->GetStructureDisplay().wallHatch = c.switchOn ? 1 : 0;
        project.SetWorkingMode(c.mode);
        device.Clear();
        wall.Draw();
        EXPECT_EQ(size_t(device.Count("FillPatternPolygon")), c.fills);
        EXPECT_EQ(wall.GetHatchPattern(), c.pattern);   // kept as it was
    }
    // The mode belongs to the project and not to the wall, so it is put back after the last case.
    project.SetWorkingMode(CProject::MODE_ARCHITECTURAL);
}

TEST_F(WallTest, SplittingLeavesTwoJoinedWallsAndOneUndoStep)
{
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {6, 0}, 0.2, 0.1, 0.02, 25035}});
    CWall& wall = *walls[0];
    // This flag and the offset below belong to the far end. After the split that end is the new
    // part's, so both must move there and be cleared on the first wall.
    wall.SetFlags2(OBJF2_RTRIM, true);
    // The opening lies wholly before the split at x = 2, so it has to stay a child of the first
    // wall.
    AddOpening(wall, {0.5, 0}, {1.5, 0});
    wall.SetEndOffset(1, {0.05, 0.0});
    const int32_t undoTop = window->GetUndoTop();
    CNode* node = window->FindOrCreateNode(2, 0);

    auto* part = static_cast<CWall*>(wall.SplitAtNode(node, true));
    ASSERT_NE(part, nullptr);
    EXPECT_POINT((POINT2D{wall.X(0), wall.Y(0)}), 0, 0);
    EXPECT_POINT((POINT2D{wall.X(1), wall.Y(1)}), 2, 0);
    EXPECT_POINT((POINT2D{part->X(0), part->Y(0)}), 2, 0);
    EXPECT_POINT((POINT2D{part->X(1), part->Y(1)}), 6.05, 0);   // its joint plus the offset
    EXPECT_NE(part->GetId(), wall.GetId());
    // The new part is already in the window's object list when the call returns, so the caller
    // need not add it.
    EXPECT_EQ(window->FindObjectById(part->GetId()), part);
    EXPECT_EQ(wall.GetChildCount(), 1);
    EXPECT_EQ(part->GetChildCount(), 0);
    EXPECT_EQ(wall.GetNodeId(1), node->GetId());
    EXPECT_EQ(part->GetNodeId(0), node->GetId());
    EXPECT_FALSE(wall.HasFlags2(OBJF2_RTRIM));
    EXPECT_TRUE(part->HasFlags2(OBJF2_RTRIM));
    EXPECT_POINT(part->GetEndOffset(1), 0.05, 0.0);
    EXPECT_POINT(wall.GetEndOffset(1), 0.0, 0.0);
    ASSERT_EQ(window->GetUndoTop(), undoTop + 1);
    // The old top is the index of the record just added, as the top is one past the last record.
    EXPECT_NE(dynamic_cast<const CEndEditUndoRecord*>(window->GetUndoRecord(undoTop)), nullptr);
    // The two parts meet as one wall: no end edge at the split, no plaster end there.
    EXPECT_TRUE(Edges(wall.GetOutline(), 2).empty());
    EXPECT_TRUE(Edges(part->GetOutline(), 0).empty());
    EXPECT_EQ(Edges(wall.GetPlasterSegments(), -1).size(), 1u);   // only at the free start
    EXPECT_EQ(Edges(part->GetPlasterSegments(), -1).size(), 1u);  // only at the free end

    // A split needs a joint strictly between the ends. The first call names the wall's start; the
    // second repeats the earlier joint, which is now the wall's end. Both return null and leave
    // the undo list as it was.
    EXPECT_EQ(wall.SplitAtNode(window->FindOrCreateNode(0, 0), true), nullptr);
    EXPECT_EQ(wall.SplitAtNode(node, true), nullptr);
    EXPECT_EQ(window->GetUndoTop(), undoTop + 1);
}

TEST_F(WallTest, AWallWithASlabIsNotSplit)
{
    // The refusal comes with a message box. The scripted driver takes it in place of a user and
    // keeps its text for the check.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {6, 0}}});
    AddSlabOn(*walls[0]);
    const size_t count = window->GetObjects().GetCount();
    EXPECT_EQ(walls[0]->SplitAtNode(window->FindOrCreateNode(2, 0), true), nullptr);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Döşeme bağlı olan obje bölünemedi !");
    // A refused split must leave no trace: no object added and the wall's end still at x = 6.
    EXPECT_EQ(window->GetObjects().GetCount(), count);
    EXPECT_POINT((POINT2D{walls[0]->X(1), walls[0]->Y(1)}), 6, 0);
}

// Everything a full regeneration rebuilds, for comparing two states of the plan.
std::vector<double> PlanGeometry(const CDrawWnd& window)
{
    std::vector<double> values;
    for (const CDrawObject* object : window.GetObjects()) {
        // Skipping other types is also what makes the cast below valid.
        if (object->GetType() != OBJ_WALL)
            continue;
        const auto& wall = static_cast<const CWall&>(*object);
        // The id goes first, so a change in the order of the walls shows up as a difference too.
        values.push_back(wall.GetId());
        for (const OUTLINE_LIST* list : {&wall.GetOutline(), &wall.GetPlasterSegments()})
            for (const OUTLINE_SEGMENT& piece : *list)
                values.insert(values.end(), {double(piece.edge), piece.segment.start.x,
                                             piece.segment.start.y, piece.segment.end.x,
                                             piece.segment.end.y});
        for (const WALL_FILL_POLYGON& polygon : wall.GetHatchPolygons())
            for (const POINT2D& p : polygon.points)
                values.insert(values.end(), {p.x, p.y});
    }
    return values;
}

TEST_F(WallTest, WallsUpdatedInPlaceMatchAFullRegeneration)
{
    AddColumn(window, 6, 4, 0.4);
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {6, 0}, 0.2, 0.1, 0.02, 25035},
                                          {{6, 0}, {6, 4}, 0.2, 0.1, 0.02, 25035}});
    // A tee placed on the long wall: split it at the stem's joint, then place the stem.
    CNode* node = window->FindOrCreateNode(2, 0);
    // Shortens the first wall to end at x = 2 and adds the rest as a new wall, so the stem placed
    // next finds a joint with both parts.
    ASSERT_NE(walls[0]->SplitAtNode(node, false), nullptr);
    CWall& stem = AddWall({{2, 0}, {2, 3}, 0.2, 0.1, 0.02, 25035});
    // Nothing regenerates the whole window before the comparison, so this call must also bring the
    // neighbours at the joint up to date: their faces are cut by the stem.
    stem.UpdateInPlace();
    // And a wall into the column.
    CWall& into = AddWall({{6, 4}, {9, 4}, 0.2, 0.1, 0.02, 25035});
    into.UpdateInPlace();
    const std::vector<double> inPlace = PlanGeometry(*window);
    window->Regenerate();
    // The doubles are compared without a tolerance, so the update in place has to arrive at the
    // same bits as the full regeneration, with the pieces in the same order.
    EXPECT_EQ(inPlace, PlanGeometry(*window));
}

TEST_F(WallTest, AnEndWhoseJointIsGoneIsFreeAndComesBackOnRejoin)
{
    std::vector<CWall*> walls = AddWalls({{{0, 0}, {4, 0}, 0.2, 0.1, 0.02}, {{4, 0}, {4, 3}}});
    CWall& wall = *walls[0];
    CNode* end = wall.GetNode(1);
    ASSERT_NE(end, nullptr);
    // Taken out of the window's list before it is deleted, so that looking up the joint finds
    // nothing and not a dead pointer.
    window->GetNodes().Remove(end);
    delete end;
    // With no joint to follow, the end stays where it was.
    wall.FollowNodes();
    EXPECT_POINT((POINT2D{wall.X(1), wall.Y(1)}), 4, 0);
    // Free although the other wall still starts at the same point: walls meet through a shared
    // joint, not through equal coordinates.
    EXPECT_TRUE(IsWallEndFree(wall, 1));
    // Gives the end a joint again at its own coordinates.
    wall.Rejoin();
    ASSERT_NE(wall.GetNode(1), nullptr);
    EXPECT_POINT((POINT2D{wall.GetNode(1)->GetX(), wall.GetNode(1)->GetY()}), 4, 0);
}

// The pick's distance to a wall, measured with every line of the wall drawn: a device that
// never reports its measure settled.
class CFullPickDevice : public CPickDevice {
public:
    using CPickDevice::CPickDevice;
    bool IsMeasureSettled() const override { return false; }
};

TEST_F(WallTest, APickStoppingInsideTheBodyMeasuresWhatTheWholeDrawingMeasures)
{
    // Rooms of walls of mixed thickness, offset and plaster (some with hatch, one selected,
    // so that its grips are drawn too), and points spread over them and just beside them:
    // each wall's distance must be exactly what the drawing of all its lines gives, and 0
    // wherever the point lies inside its body.
    std::mt19937 random(20261218);
    // The fixed seed repeats the same sequence on each run with a given library, but the standard
    // leaves the distribution's arithmetic open, so the values may differ between libraries. The
    // failure message below therefore prints the point.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<WALL_LAYOUT> layouts;
    // Makes 12 horizontal and 12 vertical walls, each 4 long, that enclose three by three rooms
    // and share joints at the grid points.
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i < 3; ++i) {
            for (int vertical = 0; vertical < 2; ++vertical) {
                WALL_LAYOUT layout;
                layout.from = vertical ? POINT2D{j * 4.0, i * 4.0} : POINT2D{i * 4.0, j * 4.0};
                layout.to = vertical ? POINT2D{j * 4.0, i * 4.0 + 4.0} : POINT2D{i * 4.0 + 4.0, j * 4.0};
                layout.thickness = 0.1 + 0.3 * unit(random);
                // Between 0 and the thickness, so the axis stays within the body or on its face.
                layout.delta = layout.thickness * unit(random);
                layout.plaster = unit(random) < 0.5 ? 0.0 : 0.01 + 0.03 * unit(random);
                layout.hatch = unit(random) < 0.3 ? 25035 : CWall::kNoHatch;
                layouts.push_back(layout);
            }
        }
    layouts.push_back({{1.0, 1.0}, {3.0, 2.5}, 0.25, 0.05, 0.02});   // a slanted one in a room
    std::vector<CWall*> walls = AddWalls(layouts);
    walls[4]->Select();
    size_t inside = 0;
    for (int k = 0; k < 3000; ++k) {
        CWall& wall = *walls[size_t(random()) % walls.size()];
        const BOX2D& box = wall.GetBox();
        // Spreads the points over the wall's box widened by 0.2 on each side, hence 0.4 more in
        // the width.
        const double x = box.xmin - 0.2 + (box.xmax - box.xmin + 0.4) * unit(random);
        const double y = box.ymin - 0.2 + (box.ymax - box.ymin + 0.4) * unit(random);
        CFullPickDevice full(window, x, y);
        // Rendering goes to the window's current device, so the measuring device is put in its
        // place and the previous one is restored before DistanceTo is called.
        COutputDevice* previous = window->SetOutputDevice(&full);
        wall.Render(false);
        window->SetOutputDevice(previous);
        const double d = wall.DistanceTo(x, y, false);
        ASSERT_EQ(d, full.GetDistance()) << "wall " << wall.GetId() << " at " << x << ", " << y;
        POINT2D corners[4];
        // Built from the axis, thickness and delta alone, so the trimming at joints plays no part
        // in these corners.
        MakeStripCornerPoints(corners, wall.X(0), wall.Y(0), wall.X(1), wall.Y(1), wall.GetThickness(),
                              wall.GetDelta());
        // Well inside the body (not on its edge, where rounding decides): nothing nearer.
        const POINT2D p{x, y};
        bool deep = IsPointInPolygon(p, corners, 4);
        // Stops at the first side that is too near. The remainder closes the ring: side 3 runs
        // from corner 3 back to corner 0.
        for (int e = 0; e < 4 && deep; ++e)
            deep = DistancePointSegment(p, SEGMENT2D{corners[e], corners[(e + 1) % 4]}) > 1e-6;
        if (deep) {
            ++inside;
            EXPECT_EQ(d, 0.0);
        }
    }
    // The table reaches both kinds of point.
    EXPECT_GT(inside, 100u);
    EXPECT_LT(inside, 2900u);
}

} // namespace
