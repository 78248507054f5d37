// Hip roofs checked by a rule that knows nothing of how they are made (RoofClosureCheck.h),
// over a seeded table of simple outlines: star-shaped and random-walk polygons of 10 to 1,000
// corners, near-degenerate outlines, and eaves whose slope changes along a straight line.

#include "RoofClosureCheck.h"
#include "RoofTestSupport.h"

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
