// Hip roofs checked by a rule that knows nothing of how they are made (RoofClosureCheck.h),
// over a seeded table of simple outlines: star-shaped and random-walk polygons of 10 to 1,000
// corners, near-degenerate outlines, and eaves whose slope changes along a straight line.

#include "RoofClosureCheck.h"
#include "RoofTestSupport.h"

#include "architecture/RoofPlane.h"
#include "render/FaceModel.h"
#include "render/Renderer.h"


using namespace roof_closure;

TEST(RoofClosure, RandomSimpleOutlinesCloseAndTileTheOutline)
{
    for (const OUTLINE_CASE& c : RandomOutlines()) {
        const CLOSURE result = CheckSkeleton(c);
        EXPECT_TRUE(result.Sound()) << c.name << " (" << c.outline.size() << " corners): " << result.Describe();
    }
}

TEST(RoofClosure, NearDegenerateOutlinesCloseAndTileTheOutline)
{
    for (const OUTLINE_CASE& c : NearDegenerateOutlines()) {
        const CLOSURE result = CheckSkeleton(c);
        EXPECT_TRUE(result.Sound()) << c.name << " (" << c.outline.size() << " corners): " << result.Describe();
    }
}

TEST(RoofClosure, WalksWithCornersMovedByAHairCloseAndTileTheOutline)
{
    for (const OUTLINE_CASE& c : HairJitteredWalks()) {
        const CLOSURE result = CheckSkeleton(c);
        EXPECT_TRUE(result.Sound()) << c.name << " (" << c.outline.size() << " corners): " << result.Describe();
    }
}

TEST(RoofClosure, SlopeChangesAlongAnEaveAreClosedByUprightSteps)
{
    for (const OUTLINE_CASE& c : SlopeChangeOutlines()) {
        const CLOSURE result = CheckSkeleton(c);
        EXPECT_TRUE(result.Sound()) << c.name << " (" << c.outline.size() << " corners): " << result.Describe();
    }
}

TEST(RoofClosure, TheWavefrontCheckFindsNothingOnTheFacesItSaysAreSound)
{
    // The check itself must be quiet on outlines any rule closes.
    for (const OUTLINE_CASE& c : {OUTLINE_CASE{"square", Box(0, 0, 10, 10), {30}},
                                  OUTLINE_CASE{"comb of 10", CombOutline(10), {30}}}) {
        std::vector<SEGMENT2D> eaves;
        std::vector<double> slopes;
        for (size_t i = 0; i < c.outline.size(); ++i) {
            SEGMENT2D e;
            const POINT2D& b = c.outline[(i + 1) % c.outline.size()];
            e.Set(c.outline[i].x, c.outline[i].y, b.x, b.y);
            eaves.push_back(e);
            slopes.push_back(SlopeOf(c, i));
        }
        EXPECT_EQ(CRoofSkeleton::CountWavefrontFaults(eaves, slopes), 0) << c.name;
    }
}

namespace {

// Roof cases through the whole chain: a few of each kind.
std::vector<OUTLINE_CASE> RoofCases()
{
    std::vector<OUTLINE_CASE> cases = SlopeChangeOutlines();
    cases.push_back({"star 150", Star(150, 1, 4.0, 10.0, true), {30}});
    cases.push_back({"walk", Walk(600, 2, 0.2), {30}});
    cases.push_back({"rectilinear walk", Walk(600, 1, 0.0), {35}});
    return cases;
}

std::vector<POINT2D> RingOf(const CRoof& roof)
{
    std::vector<POINT2D> ring;
    for (int i = 0; i < roof.GetEdgeCount(); ++i)
        ring.push_back({roof.GetEdge(i).workingLine.start.x, roof.GetEdge(i).workingLine.start.y});
    return ring;
}

std::vector<double> SlopesOf(const CRoof& roof)
{
    std::vector<double> slopes;
    for (int i = 0; i < roof.GetEdgeCount(); ++i)
        slopes.push_back(roof.GetEdge(i).slope);
    return slopes;
}

// Polygons of three or more corners only, each with no eave of its own (-1): they are held
// to closure and areas, not to a plane.
CLOSURE CheckPolygons(const CRoof& roof, const std::vector<std::vector<POINT3D>>& polygons)
{
    std::vector<std::vector<POINT3D>> kept;
    for (const auto& p : polygons)
        if (p.size() >= 3)
            kept.push_back(p);
    const std::vector<int> none(kept.size(), -1);
    return CheckClosure(RingOf(roof), SlopesOf(roof), kept, none);
}

} // namespace

// The faces as the roof walks them and its upright steps close; the same faces reach renders
// and sections (a roof of no thickness: no raised copies, flat fascia). The eave offset is
// left off the stars: their mitred spikes would reach far out and cross.
TEST_F(RoofTest, FacesAndStepsCloseInTheRoofItsRendersAndItsSections)
{
    for (const OUTLINE_CASE& c : RoofCases()) {
        SCOPED_TRACE(c.name);
        auto roof = MakeRoof(c.outline, c.slopes, c.name.find("star") == std::string::npos ? 0.3 : 0.0);
        roof->SetThickness(0.0);
        roof->SetElevation(0.0);
        roof->SetGutterFlag(0);
        std::vector<std::vector<POINT3D>> faces;
        std::vector<int> eaves;
        for (int i = 0; i < roof->GetEdgeCount(); ++i) {
            std::vector<POINT3D> polygon;
            ASSERT_TRUE(roof->GetEdge(i).WalkOutline(polygon)) << "face " << i;
            // The walk ends with the eave; the skeleton's order starts with it.
            std::rotate(polygon.begin(), polygon.end() - 1, polygon.end());
            faces.push_back(polygon);
            eaves.push_back(i);
        }
        for (const auto& step : roof->GetStepFaces()) {
            faces.push_back(step);
            eaves.push_back(-1);
        }
        const CLOSURE own = CheckClosure(RingOf(*roof), SlopesOf(*roof), faces, eaves);
        EXPECT_TRUE(own.Sound()) << "roof: " << own.Describe();

        CRenderer scene(CRenderer::KIND_OPENGL, "test");
        roof->AddRenderMesh(&scene);
        std::vector<std::vector<POINT3D>> rendered;
        for (const RENDER_POLYGON* p : ScenePolygons(scene))
            rendered.emplace_back(p->vertices.begin(), p->vertices.end());
        const CLOSURE render = CheckPolygons(*roof, rendered);
        EXPECT_EQ(render.open, 0) << "render: " << render.Describe();
        EXPECT_NEAR(render.absRatio, 1.0, 1e-7) << "render: " << render.Describe();

        CFaceModel model;
        roof->AddSectionFaces(&model);
        std::vector<std::vector<POINT3D>> sectioned;
        for (const auto& group : model.Groups())
            for (const auto& f : group->faces)
                sectioned.emplace_back(f->vertices.begin(), f->vertices.end());
        const CLOSURE section = CheckPolygons(*roof, sectioned);
        EXPECT_EQ(section.open, 0) << "section: " << section.Describe();
        EXPECT_NEAR(section.absRatio, 1.0, 1e-7) << "section: " << section.Describe();
    }
}

// With a thickness every step is there twice, as every face is: at the underside and raised.
TEST_F(RoofTest, StepsAreRaisedWithTheFacesInRenders)
{
    auto roof = MakeRoof({{0, 0}, {4, 0}, {8, 0}, {12, 0}, {12, 8}, {0, 8}}, {20, 40, 60, 30, 30, 30});
    roof->SetThickness(0.2);
    roof->SetGutterFlag(0);
    ASSERT_EQ(roof->GetStepFaces().size(), 2u);
    CRenderer scene(CRenderer::KIND_OPENGL, "test");
    roof->AddRenderMesh(&scene);
    // Per edge the fascia, the face and its raised copy; per step the step and its copy.
    EXPECT_EQ(ScenePolygons(scene).size(), 6u * 3 + 2u * 2);
    for (const auto& step : roof->GetStepFaces()) {
        // Upright: every corner on the line across the eave at the step's foot.
        for (const POINT3D& p : step)
            EXPECT_NEAR(p.x, step[0].x, 1e-9);
        EXPECT_GT(std::max_element(step.begin(), step.end(), [](auto& a, auto& b) { return a.z < b.z; })->z, 0.5);
    }
}

// Splitting a roof gives a plane for every face of some area, rising from its eave, and
// planes over every part walled in by steps (in triangles where the steps' tops are not in
// one plane); their plan areas add up to the roof's, and every corner of a plane stands
// where the roof had a corner at that place.
TEST_F(RoofTest, SplittingGivesAPlanePerFaceAndLidWhoseAreasAddUp)
{
    std::set<CDrawObject*> seen;   // the planes of the roofs split before
    double lidsSeen = 0.0;
    for (const OUTLINE_CASE& c : RoofCases()) {
        SCOPED_TRACE(c.name);
        auto made = MakeRoof(c.outline, c.slopes, c.name.find("star") == std::string::npos ? 0.3 : 0.0);
        made->AssignNewId();
        made->SetElevation(2.5);
        const std::vector<POINT2D> ring = RingOf(*made);
        double ringArea = 0.0;
        for (size_t i = 0; i < ring.size(); ++i)
            ringArea += (ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y) / 2.0;
        // The roof's corners: where it has one, a plane may have one, at one of its heights.
        std::vector<POINT3D> corners;
        std::vector<SEGMENT2D> eaves;
        int faces = 0;
        double lids = 0.0;
        for (int i = 0; i < made->GetEdgeCount(); ++i) {
            std::vector<POINT3D> polygon;
            ASSERT_TRUE(made->GetEdge(i).WalkOutline(polygon));
            corners.insert(corners.end(), polygon.begin(), polygon.end());
            faces += std::fabs(PlanArea(polygon)) > 1e-9 * ringArea ? 1 : 0;
            const POINT3D& a = made->GetEdge(i).workingLine.start;
            const POINT3D& b = made->GetEdge(i).workingLine.end;
            SEGMENT2D e;
            e.Set(a.x, a.y, b.x, b.y);
            eaves.push_back(e);
        }
        for (const auto& step : made->GetStepFaces()) {
            corners.insert(corners.end(), step.begin(), step.end());
            lids += std::fabs(PlanArea(step));
        }
        lidsSeen += lids;
        CRoof* roof = made.release();
        window.GetObjects().Add(roof);
        ASSERT_TRUE(roof->SplitIntoPlanes());
        double sum = 0.0, lidSum = 0.0;
        int sloped = 0, planes = 0;
        for (CDrawObject* object : window.GetObjects()) {
            if (object->GetType() != OBJ_ROOF_PLANE || !seen.insert(object).second)
                continue;
            auto* plane = static_cast<CRoofPlane*>(object);
            std::vector<double> z(size_t(plane->GetPolygonCount()));
            ASSERT_TRUE(plane->ComputeHeights(z.data()));
            std::vector<POINT3D> polygon;
            for (int i = 0; i < plane->GetPolygonCount(); ++i) {
                const POINT3D p{plane->X(i), plane->Y(i), plane->GetElevation() - 2.5 + z[size_t(i)]};
                polygon.push_back(p);
                const bool held = std::any_of(corners.begin(), corners.end(), [&](const POINT3D& q) {
                    return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) <= 1e-7 * std::sqrt(ringArea);
                });
                EXPECT_TRUE(held) << "plane " << planes << " corner " << i << " at " << p.x << ", " << p.y << ", " << p.z;
            }
            const double area = std::fabs(PlanArea(polygon));
            sum += area;
            const SEGMENT2D& r = plane->GetReferenceLine();
            const bool fromEave = std::any_of(eaves.begin(), eaves.end(), [&](const SEGMENT2D& e) {
                return std::hypot(e.start.x - r.start.x, e.start.y - r.start.y) < 1e-9 &&
                       std::hypot(e.end.x - r.end.x, e.end.y - r.end.y) < 1e-9;
            });
            if (fromEave && plane->GetElevation() == 2.5)
                ++sloped;
            else
                lidSum += area;
            ++planes;
        }
        EXPECT_EQ(sloped, faces);
        EXPECT_NEAR(sum, ringArea, 1e-9 * ringArea);
        EXPECT_NEAR(lidSum, lids, 1e-9 * ringArea);
    }
    // The table has a part walled in by steps.
    EXPECT_GT(lidsSeen, 0.0);
}
