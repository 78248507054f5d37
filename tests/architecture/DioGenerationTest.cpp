// Generating faces and lines from the elements: the build cache, edge numbering, each kind's
// geometry at placed sizes, bars meeting at corners and tees, outlines and extents.

#include "DioTestSupport.h"

#include "geometry/Polygons.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kNear = 1e-9;

// The arguments are width, height and depth, in the order Build takes them, and they belong to x,
// z and y in that order. Element coordinates are given at this design size; for the kinds that
// scale, Build multiplies them by placed size over design size.
std::unique_ptr<CDoorWindowType> NewType(double w, double h, double d)
{
    auto type = std::make_unique<CDoorWindowType>();
    type->SetDesignSize(w, h, d);
    return type;
}

// The faces with points (separators left out).
std::vector<const CVertexGroup*> Faces(const CDoorWindowType& type)
{
    // The pointers are borrowed from the faces the type owns, so the list can be a temporary but
    // the type must outlive its use, and the list has to be fetched again after a rebuild.
    std::vector<const CVertexGroup*> faces;
    for (const auto& f : type.GetFaces())
        if (!f->points.empty())
            faces.push_back(f.get());
    return faces;
}

// Tests each coordinate on its own, not the distance between the points. A NaN coordinate fails
// every comparison and so counts as not near.
bool Near(const POINT3D& p, double x, double y, double z, double tol = kNear)
{
    return std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol;
}

// Area of a face lying in a plane y = const, from its x, z points.
double AreaXZ(const CVertexGroup& face)
{
    // The shoelace sum: the cross products of neighbouring points, with the last point joined to
    // the first by the modulo, add up to twice the area. The sign depends on the winding and is
    // dropped at the end. The outline must not cross itself, and y is ignored, so a face in
    // another plane would give only its projected area. No points gives 0.
    double a = 0.0;
    const size_t n = face.points.size();
    for (size_t i = 0; i < n; ++i) {
        const POINT3D& p = face.points[i];
        const POINT3D& q = face.points[(i + 1) % n];
        a += p.x * q.z - q.x * p.z;
    }
    return std::fabs(a) / 2;
}

// Each ring becomes a tree of its own without children, hence one face per ring. The element has
// no points itself; its geometry sits entirely in the trees.
CDioMeshElement& AddMesh(CDoorWindowType& type, int32_t id, std::vector<std::vector<POINT3D>> rings)
{
    auto& mesh = AddTestElement<CDioMeshElement>(type, id, {});
    for (auto& ring : rings) {
        auto g = std::make_unique<CVertexGroup>();
        g->points = std::move(ring);
        // Visibility is stored as one byte per point, so it has to be sized along with the points
        // assigned directly above.
        g->visible.assign(g->points.size(), 1);
        mesh.trees.push_back(std::move(g));
    }
    return mesh;
}

// The outline of two bars 0.1 wide from the origin to (1, 0) and to (1, 1), mitred: the
// bar along x, its inner and outer mitre corners and the far end of the other bar.
double FortyFiveDegreeCornerArea()
{
    // The bars' edges lie h to each side of their axes. At a 45 degree corner they meet h /
    // tan(22.5°) = h + 2hr along the bar, about 0.1207, which is added beyond the origin on the
    // outer side and cut off on the inner. The far end of the slanting bar is (1, 1) shifted by
    // hr, about 0.0354, to either side. The area comes to 0.1 * (1 + sqrt(2)), about 0.2414.
    const double r = std::sqrt(0.5), h = 0.05;
    CVertexGroup outline;
    outline.points = {{-h - 2 * h * r, 0, -h}, {1, 0, -h}, {1, 0, h}, {h + 2 * h * r, 0, h},
                      {1 + h * r, 0, 1 - h * r}, {1 - h * r, 0, 1 + h * r}};
    return AreaXZ(outline);
}

// The element's two points are opposite corners of the panel, 1 wide and 2 high, while the outline
// is in fractions of that rectangle: its (1, 1) lands at x = 1, z = 2. The profile reaches 0.1 to
// the negative side of its second axis, which for this clockwise outline is towards the inside.
CDioPanelElement& AddPanel(CDoorWindowType& type, int mode)
{
    auto& panel = AddTestElement<CDioPanelElement>(type, 1, {{0, 0, 0}, {1, 0, 2}});
    panel.surfaceMode = mode;
    panel.outline = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};   // clockwise in x, z
    panel.edgeFlags = {1, 1, 1, 1};
    panel.profile.points = {{-0.02, 0}, {0.02, 0}, {0.02, -0.1}, {-0.02, -0.1}};
    panel.hinge.Set(0, 0, 0, 0, 0, 2);
    panel.thickness.constant = 0.01;
    return panel;
}

} // namespace

// Changing only the width or height has no effect on geometry already built, so whoever resizes at
// the same depth must call SetRegenerate before Build. A change of depth rebuilds with all three
// new sizes: at 2, 3, 4 the point (1, 1, 1) goes to (2, 4, 3), since depth scales y and height
// scales z.
TEST(DioGenerationTest, OnlyADepthChangeOrTheRegenerateFlagRebuilds)
{
    auto type = NewType(1, 1, 1);
    AddTestElement<CDioLineElement>(*type, 1, {{0, 0, 0}, {1, 1, 1}});
    type->Build(1, 1, 1);
    ASSERT_EQ(type->GetLines3D().size(), 1u);
    EXPECT_TRUE(Near(type->GetLines3D()[0].segment.end, 1, 1, 1));
    EXPECT_FALSE(type->NeedsRegeneration());
    type->Build(2, 3, 1);   // width and height alone keep the first result
    EXPECT_TRUE(Near(type->GetLines3D()[0].segment.end, 1, 1, 1));
    // The placed size stays at that of the last real build, so it still describes the geometry
    // that was kept.
    EXPECT_EQ(type->GetPlacedWidth(), 1.0);
    type->Build(2, 3, 1 + 1e-8);   // within the depth's tolerance
    EXPECT_TRUE(Near(type->GetLines3D()[0].segment.end, 1, 1, 1));
    type->Build(2, 3, 4);
    EXPECT_TRUE(Near(type->GetLines3D()[0].segment.end, 2, 4, 3));
    type->SetRegenerate();
    type->Build(5, 3, 4);
    EXPECT_TRUE(Near(type->GetLines3D()[0].segment.end, 5, 4, 3));
    // A rebuild replaces the earlier lines; were they added to, there would be three by now.
    EXPECT_EQ(type->GetLines3D().size(), 1u);
    EXPECT_EQ(type->GetPlanLines().size(), 1u);
}

TEST(DioGenerationTest, HiddenEdgeNumbersRunAcrossTheFacesOfOneElement)
{
    auto type = NewType(1, 1, 1);
    auto& mesh = AddMesh(*type, 1, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
                                    {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}});
    // The first face has edges 0 to 3 and the second 4 to 7, so 5 is the second face's edge from
    // its point 1 to its point 2. The visibility byte belongs to the point where an edge ends,
    // which puts the 0 at index 2 there. The list is out of order on purpose of the case:
    // numbering must not depend on it being sorted.
    mesh.HiddenEdges() = {5, 0};
    // A second element numbers its edges from 0 again.
    AddMesh(*type, 2, {{{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}}});
    type->Build(1, 1, 1);
    const auto faces = Faces(*type);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0]->visible, (std::vector<uint8_t>{1, 0, 1, 1}));   // edge 0 ends at point 1
    EXPECT_EQ(faces[1]->visible, (std::vector<uint8_t>{1, 1, 0, 1}));   // edge 5 is its edge 1
    EXPECT_EQ(faces[2]->visible, (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(faces[0]->groupNumber, 1);
    EXPECT_EQ(faces[2]->groupNumber, 2);
    // A separator precedes each mesh's faces.
    EXPECT_TRUE(type->GetFaces()[0]->points.empty());
}

TEST(DioGenerationTest, DoorSwingIsFortyArcPointsAndTheOpenLeaf)
{
    // In all four cases the arc runs counterclockwise about the hinge. The open leaf therefore
    // ends at the arc's last point when the two flags are equal and at its first point when they
    // differ.
    struct CASE {
        uint8_t left, back;
        POINT2D first, last, leafEnd, hinge;
    } cases[] = {
        {0, 0, {1, 0}, {0, 1}, {0, 1}, {0, 0}},
        {1, 0, {1, 1}, {0, 0}, {1, 1}, {1, 0}},
        {0, 1, {0, -1}, {1, 0}, {0, -1}, {0, 0}},
        {1, 1, {0, 0}, {1, -1}, {1, -1}, {1, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << int(c.left) << " back " << int(c.back));
        auto type = NewType(1, 1, 1);
        auto& arc = AddTestElement<CDioArcElement>(*type, 1, {{0, 0, 0.5}, {1, 0, 0.5}});
        arc.swingLeft = c.left;
        arc.swingBack = c.back;
        arc.openingAngle = 90;
        type->Build(1, 1, 1);
        const auto& lines = type->GetPlanLines();
        ASSERT_EQ(lines.size(), 40u);
        EXPECT_TRUE(type->GetLines3D().empty());
        EXPECT_NEAR(lines[0].segment.start.x, c.first.x, 1e-9);
        EXPECT_NEAR(lines[0].segment.start.y, c.first.y, 1e-9);
        EXPECT_NEAR(lines[38].segment.end.x, c.last.x, 1e-9);
        EXPECT_NEAR(lines[38].segment.end.y, c.last.y, 1e-9);
        EXPECT_NEAR(lines[39].segment.start.x, c.hinge.x, 1e-9);
        EXPECT_NEAR(lines[39].segment.start.y, c.hinge.y, 1e-9);
        EXPECT_NEAR(lines[39].segment.end.x, c.leafEnd.x, 1e-9);
        EXPECT_NEAR(lines[39].segment.end.y, c.leafEnd.y, 1e-9);
        for (int i = 0; i < 39; ++i)
            EXPECT_NEAR(std::hypot(lines[i].segment.end.x - c.hinge.x, lines[i].segment.end.y - c.hinge.y), 1.0, 1e-9);
    }
    // In plan the swing follows the placed width and depth.
    auto type = NewType(1, 1, 1);
    // The distance from hinge to closed edge is 1 by design and 2 at the placed width, so the arc
    // starts at x = 2 and ends at y = 2 even though the depth scale is 3: the swing keeps a single
    // radius.
    AddTestElement<CDioArcElement>(*type, 1, {{0, 0, 0}, {1, 0, 0}});
    type->Build(2, 5, 3);
    EXPECT_NEAR(type->GetPlanLines()[0].segment.start.x, 2.0, 1e-9);
    EXPECT_NEAR(type->GetPlanLines()[38].segment.end.y, 2.0, 1e-9);
}

TEST(DioGenerationTest, PanelFramesItsOutlineAndFillsTheInside)
{
    // The frame gives one face for each pair of outline edge and profile side, 4 * 4 = 16. A
    // surface adds six more, and these come first in the list.
    struct CASE {
        int mode;
        size_t faces;
        uint8_t surfaceFlag;
    } cases[] = {
        {CDioPanelElement::SURFACE_NONE, 16, 0},      // four edges, four profile sides each
        {CDioPanelElement::SURFACE_PLAIN, 22, 0},     // + front, back and four sides
        {CDioPanelElement::SURFACE_MATERIAL, 22, 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.mode);
        auto type = NewType(1, 2, 0.2);
        AddPanel(*type, c.mode);
        type->Build(1, 2, 0.2);
        const auto faces = Faces(*type);
        ASSERT_EQ(faces.size(), c.faces);
        for (const CVertexGroup* f : faces)
            for (const POINT3D& p : f->points) {
                // The profile grows inwards from the outline, so nothing may stick out of the 1 by
                // 2 rectangle.
                EXPECT_GE(p.x, -kNear);
                EXPECT_LE(p.x, 1 + kNear);
                EXPECT_GE(p.z, -kNear);
                EXPECT_LE(p.z, 2 + kNear);
            }
        if (c.faces == 16)
            continue;
        // The surface reaches the inner edge of the frame profile.
        const CVertexGroup& front = *faces[0];
        ASSERT_EQ(front.points.size(), 4u);
        // The frame takes 0.1 off each side, so the corners move from (0, 0) to (0.1, 0.1) and
        // from (1, 2) to (0.9, 1.9). The thickness of 0.01 is split evenly about y = 0, which puts
        // the front at -0.005.
        EXPECT_TRUE(Near(front.points[0], 0.1, -0.005, 0.1));
        EXPECT_TRUE(Near(front.points[2], 0.9, -0.005, 1.9));
        EXPECT_EQ(front.materialFlag, c.surfaceFlag);
        EXPECT_EQ(faces[5]->materialFlag, c.surfaceFlag);
        // The frame faces come after a separator, one group number on.
        EXPECT_EQ(faces.back()->groupNumber, faces[0]->groupNumber + 1);
    }
}

TEST(DioGenerationTest, PanelTurnsAboutItsHingeAndCarriesItsFollowers)
{
    auto type = NewType(1, 2, 0.2);
    auto parameter = std::make_unique<CDioParameter>();
    parameter->id = 1;
    parameter->value = 90;
    type->Parameters().push_back(std::move(parameter));
    auto& panel = AddPanel(*type, CDioPanelElement::SURFACE_PLAIN);
    panel.openingAngle.mode = CDioValue::MODE_PARAMETER;
    // This 1 is looked up among the parameters, while the 1 in the line's reference list below
    // names the panel element. The two kinds of id are independent.
    panel.openingAngle.parameterId = 1;
    auto& line = AddTestElement<CDioLineElement>(*type, 2, {{1, 0, 1}, {0.5, 0, 1}});
    line.ReferenceIds().push_back(1);
    line.onFront = 1;
    auto& orphan = AddTestElement<CDioLineElement>(*type, 3, {{1, 0, 1}, {0.5, 0, 1}});
    orphan.ReferenceIds().push_back(99);
    type->Build(1, 2, 0.2);
    // A quarter turn about the upright hinge at x = 0 takes x onto y.
    const CVertexGroup& front = *Faces(*type)[0];
    // The turn maps (x, y) to (-y, x): the unturned corner (0.9, -0.005) becomes (0.005, 0.9), and
    // z stays as it is.
    EXPECT_TRUE(Near(front.points[2], 0.005, 0.9, 1.9));
    // The follower turns with the panel, on its front face; the one whose panel is missing
    // draws nothing.
    ASSERT_EQ(type->GetLines3D().size(), 1u);
    EXPECT_TRUE(Near(type->GetLines3D()[0].segment.start, -0.01, 1, 1));
}

TEST(DioGenerationTest, MeshScalesItsFacesDepthAsAsked)
{
    struct CASE {
        int32_t scaling;
        double y;
    } cases[] = {{CDioMeshElement::DEPTH_UNSCALED, 1}, {CDioMeshElement::DEPTH_BY_WIDTH, 2}, {CDioMeshElement::DEPTH_BY_DEPTH, 4}};
    // The sizes 2, 3 and 4 differ, so the resulting y shows which factor was used: 1 for none, 2
    // for the width's, 4 for the depth's. In each mode x follows the width and z the height.
    for (const CASE& c : cases) {
        auto type = NewType(1, 1, 1);
        auto& mesh = AddMesh(*type, 1, {{{1, 1, 1}, {0, 1, 1}, {0, 1, 0}}});
        mesh.depthScaling = c.scaling;
        mesh.sectionFlag = 0;
        auto hole = std::make_unique<CVertexGroup>();
        hole->points = {{0.5, 1, 0.5}};
        hole->visible = {1};
        mesh.trees[0]->AddChild(std::move(hole));
        type->Build(2, 3, 4);
        const auto faces = Faces(*type);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_TRUE(Near(faces[0]->points[0], 2, c.y, 3)) << c.scaling;
        // A child group keeps its design coordinates; only the points of the tree's root are
        // scaled here.
        EXPECT_TRUE(Near(faces[0]->children[0]->points[0], 0.5, 1, 0.5));
        EXPECT_EQ(faces[0]->sectionFlag, 0);
    }
}

TEST(DioGenerationTest, PolylineAndCircleKeepTheirSizeWhileLinesScale)
{
    auto type = NewType(1, 1, 1);
    AddTestElement<CDioPolylineElement>(*type, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    auto& circle = AddTestElement<CDioCircleElement>(*type, 2, {{1, 1, 0.5}});
    circle.radius = 0.5;
    circle.segments = 8;
    AddTestElement<CDioLineElement>(*type, 3, {{1, 1, 1}, {0, 0, 0}});
    type->Build(2, 3, 4);
    const auto& lines = type->GetLines3D();
    // Three points give three polyline edges because the path is closed, followed by eight circle
    // segments and one line. Lines come in the order the elements were added, so they hold indices
    // 0 to 2, 3 to 10, and 11.
    ASSERT_EQ(lines.size(), 3u + 8u + 1u);
    // Had this point been scaled, it would lie at (2, 4, 0).
    EXPECT_TRUE(Near(lines[1].segment.end, 1, 1, 0));
    EXPECT_TRUE(Near(lines[2].segment.end, 0, 0, 0));   // closed back to the first point
    for (int i = 3; i < 11; ++i) {
        EXPECT_NEAR(std::hypot(lines[size_t(i)].segment.start.x - 1, lines[size_t(i)].segment.start.y - 1), 0.5, 1e-9);
        EXPECT_EQ(lines[size_t(i)].segment.start.z, 0.5);
    }
    EXPECT_TRUE(Near(lines[3].segment.start, 1.5, 1, 0.5));   // from angle 0
    EXPECT_TRUE(Near(lines[11].segment.start, 2, 4, 3));
    // Plan lines are the x, y projection of the same edges.
    EXPECT_EQ(type->GetPlanLines().size(), lines.size());
}

TEST(DioGenerationTest, SweepMitresItsCornerAndCapsAnOpenPath)
{
    auto type = NewType(1, 1, 1);
    auto& sweep = AddTestElement<CDioSweepElement>(*type, 1, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    // A square of side 0.2 centred on the path, so the swept edges run 0.1 to each side of it.
    sweep.profile.points = {{-0.1, -0.1}, {0.1, -0.1}, {0.1, 0.1}, {-0.1, 0.1}};
    type->Build(1, 1, 1);
    const auto faces = Faces(*type);
    // Two path segments with four profile sides each, plus a cap at either end of the open path.
    ASSERT_EQ(faces.size(), 2u * 4u + 2u);
    // Along x, the line at b = 0.1 (the inside of the corner) ends where the upright's begins.
    for (const CVertexGroup* f : faces)
        for (const POINT3D& p : f->points) {
            // The path turns upwards at (1, 0, 0). The mitre's outer corner lies at x = 1.1, z =
            // -0.1 and the inner one at x = 0.9, z = 0.1; a segment running on past the mitre
            // would break these limits.
            EXPECT_LE(p.x, 1.1 + kNear);
            EXPECT_GE(p.z, -0.1 - kNear);
        }
    bool innerCorner = false;
    for (const CVertexGroup* f : faces)
        for (const POINT3D& p : f->points)
            innerCorner = innerCorner || Near(p, 0.9, 0.1, 0.1) || Near(p, 0.9, -0.1, 0.1);
    EXPECT_TRUE(innerCorner);
    // Scaled with the placed size.
    type->SetRegenerate();
    type->Build(2, 1, 1);
    double maxX = 0;
    for (const CVertexGroup* f : Faces(*type))
        for (const POINT3D& p : f->points)
            maxX = std::max(maxX, p.x);
    // The scale applies to the finished sweep, profile included: 1.1 * 2 = 2.2. Scaling only the
    // path would give 2.1.
    EXPECT_NEAR(maxX, 2.2, 1e-9);
}

TEST(DioGenerationTest, BarsMeetAtCornersAndTeesWithoutGapsOrOverlaps)
{
    // The expected areas follow from bars 1 long and 0.1 wide. A square corner lengthens a bar's
    // outer side to 1.05 and shortens its inner side to 0.95, so both bars keep 0.1. At a tee the
    // two bars in line run through as 0.2, and the upright loses the half width of 0.05 to them,
    // which leaves 0.95 * 0.1.
    struct CASE {
        const char* what;
        std::vector<std::pair<POINT3D, POINT3D>> bars;
        double area;   // of the bars' union in the x, z plane
    } cases[] = {
        {"alone", {{{0, 0, 0}, {1, 0, 0}}}, 0.1},
        {"a corner", {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}}, 1.05 * 0.1 + 0.95 * 0.1},
        {"a corner, one bar reversed", {{{1, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}}, 1.05 * 0.1 + 0.95 * 0.1},
        {"a tee", {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {-1, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}}, 0.2 + 0.095},
        {"a cross", {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {-1, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, -1}}},
         0.2 + 2 * 0.095},
        {"a 45 degree corner", {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 1}}}, FortyFiveDegreeCornerArea()},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        auto type = NewType(1, 1, 1);
        int32_t id = 1;
        for (const auto& [p, q] : c.bars) {
            auto& bar = AddTestElement<CDioElementKind11>(*type, id++, {p, q});
            bar.valueA = 0.05;
            bar.valueB = 0.1;
        }
        type->Build(1, 1, 1);
        const auto faces = Faces(*type);
        // Per bar: two long sides, two cross faces, two caps.
        ASSERT_EQ(faces.size(), c.bars.size() * 6);
        double sum = 0;
        for (size_t b = 0; b < c.bars.size(); ++b) {
            // Indices 2 and 3 of a bar's six faces are its cross faces, at y = 0 and at y =
            // valueA.
            const CVertexGroup& cross = *faces[b * 6 + 2];
            EXPECT_EQ(cross.points[0].y, 0.0);
            EXPECT_EQ(faces[b * 6 + 3]->points[0].y, 0.05);
            sum += AreaXZ(cross);
        }
        // The bars are measured separately and summed, so an overlap is counted twice and makes
        // the sum too large, while a gap makes it too small.
        EXPECT_NEAR(sum, c.area, 1e-9);
    }
}

TEST(DioGenerationTest, BarCapsAtJoinedEndsAreHiddenAndValueDOnlyChoosesTheCap)
{
    auto type = NewType(1, 1, 1);
    // Both bars start at the origin, so their starts are joined and their far ends are free. Each
    // has six faces with the start cap at index 4 and the end cap at 5; for bar 2 these become 10
    // and 11.
    for (auto [id, q] : {std::pair{1, POINT3D{1, 0, 0}}, std::pair{2, POINT3D{0, 0, 1}}}) {
        auto& bar = AddTestElement<CDioElementKind11>(*type, id, {{0, 0, 0}, q});
        bar.valueA = 0.05;
        bar.valueB = 0.1;
        bar.valueD = id == 2 ? 0.3 : 0.0;
    }
    type->Build(1, 1, 1);
    const auto faces = Faces(*type);
    ASSERT_EQ(faces.size(), 12u);
    // Bar 1: joined start (six points, all hidden), free end with D = 0 (four points).
    EXPECT_EQ(faces[4]->points.size(), 6u);
    EXPECT_EQ(faces[4]->visible, std::vector<uint8_t>(6, 0));
    EXPECT_EQ(faces[5]->points.size(), 4u);
    // Bar 2: a free end with D unlike B gets the six-point cap, drawn.
    EXPECT_EQ(faces[11]->points.size(), 6u);
    EXPECT_EQ(faces[11]->visible, std::vector<uint8_t>(6, 1));
    // D does not change the strip: the bar is B wide.
    EXPECT_NEAR(AreaXZ(*faces[8]), 0.1, 1e-9);
}

TEST(DioGenerationTest, OutlinesExtentsAndRatios)
{
    auto type = NewType(1, 2, 0.2);
    AddTestElement<CDioElementKind6>(*type, 1, {{0, 0.1, 0}, {1, 0.1, 0}, {1, 0.1, 2}});
    AddTestElement<CDioLineElement>(*type, 2, {{0, -0.1, 0}, {1, 0.1, 2}});
    BOX2D plan;
    BOX3D box;
    type->GetPlanExtents(plan);
    type->GetExtents3D(box);
    // With nothing built the boxes come back inside out, minimum at 1.7e200 and maximum at
    // -1.7e200, so they must not be read as a size.
    EXPECT_EQ(plan.xmin, 1.7e200);
    EXPECT_EQ(box.xmax, -1.7e200);
    type->Build(2, 3, 0.4);
    const auto outlines = type->GetOpeningOutlines();
    ASSERT_EQ(outlines.size(), 1u);
    // The outline scales in x by 2 and in z by 1.5 but keeps its y of 0.1, although the depth
    // doubles.
    EXPECT_TRUE(Near(outlines[0]->points[2], 2, 0.1, 3));
    type->GetPlanExtents(plan);
    EXPECT_EQ(plan.xmin, 0.0);
    // This limit comes from the line, whose y of 0.1 does scale with the depth from 0.2 to 0.4.
    EXPECT_NEAR(plan.ymax, 0.2, 1e-12);
    type->GetExtents3D(box);
    EXPECT_NEAR(box.zmax, 3.0, 1e-12);
    EXPECT_NEAR(box.ymin, -0.2, 1e-12);

    // A design size of 0 (a damaged type) scales by 1 instead of dividing by it.
    auto flat = NewType(0, 1e-8, 2);
    // The height of 1e-8 counts as zero as well, otherwise the z scale would be 3e8. The depth is
    // usable and gives 3 / 2 = 1.5.
    flat->Build(3, 3, 3);
    EXPECT_EQ(flat->GetScaleX(), 1.0);
    EXPECT_EQ(flat->GetScaleZ(), 1.0);
    EXPECT_EQ(flat->GetScaleY(), 1.5);
}

TEST(DioGenerationTest, FacesTakeTheMaterialOfTheirElement)
{
    auto type = NewType(1, 1, 1);
    auto glass = std::make_unique<CDioMaterial>("CAM", 151, "cam.bmp");
    // Elements find their material by this id, not by its place in the list. No material has the
    // id 8 used by the second mesh, so that one falls back to the default.
    glass->id = 3;
    glass->materialFlag = 1;
    type->Materials().push_back(std::move(glass));
    AddMesh(*type, 1, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}).SetMaterialId(3);
    AddMesh(*type, 2, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}).SetMaterialId(8);
    type->Elements()[1]->SetFlag(CDioElement::FLAG_3D, false);
    type->Build(1, 1, 1);
    const auto faces = Faces(*type);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->colour, 151);
    EXPECT_EQ(faces[0]->texture, "cam.bmp");
    EXPECT_EQ(faces[0]->materialFlag, 1);
    EXPECT_EQ(faces[1]->colour, 1);   // the default material
    EXPECT_EQ(faces[1]->materialFlag, 0);
    EXPECT_EQ(faces[1]->show3D, 0);
    // Faces without the 3D flag stay out of the 3D box.
    BOX3D box;
    type->GetExtents3D(box);
    EXPECT_EQ(box.ymax, 0.0);
}

TEST(DioGenerationTest, ShippedTypesBuildAtAnySize)
{
    for (const std::string& name : ShippedTypeNames()) {
        SCOPED_TRACE(name);
        auto type = CDoorWindowType::Load(ShippedTypePath(name));
        ASSERT_FALSE(type->IsLoadFailed());
        for (double f : {0.5, 1.0, 2.5}) {
            // The depth stays at its design value for all three factors, which is why each round
            // needs SetRegenerate: without it the second and third would measure the first result
            // again.
            const double w = type->GetDesignWidth() * f, h = type->GetDesignHeight() * f, d = type->GetDesignDepth();
            type->SetRegenerate();
            type->Build(w, h, d);
            BOX3D box;
            type->GetExtents3D(box);
            EXPECT_NEAR(box.xmin, 0.0, 1e-9);
            EXPECT_NEAR(box.xmax, w, 1e-9);
            EXPECT_NEAR(box.zmin, 0.0, 1e-9);
            // The width must be filled exactly, but the height is only an upper limit, so a type
            // may end below the placed height.
            EXPECT_LE(box.zmax, h + 1e-9);
            EXPECT_FALSE(type->GetPlanLines().empty());
        }
    }
}
