/*
 * Checks CRenderer by what it hands back: stored polygons, lights, scenes collected from a project
 * or from faces, and the image, fog and camera values. Tests that depend on a setting write it
 * into the shared RENDER_DEFAULTS record first and construct the renderer afterwards, because the
 * constructor is what picks the settings up. The fixture saves the bytes of that record and puts
 * them back, so one test's settings do not reach the next. Textures come from FakeLoader, which
 * decides by name alone and counts its calls in g_loads, so no image files are needed.
 */
#include "render/Renderer.h"

#include "geometry/ColorPalette.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "render/FaceModel.h"
#include "render/RenderTestSupport.h"
#include "render/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Number of calls that reached FakeLoader. The fixture sets it to 0, so a test sees only its own
// loads.
int g_loads = 0;
std::unique_ptr<RENDER_TEXTURE> FakeLoader(const std::string& name, int32_t)
{
    // Counted before the name is looked at, so a load that fails counts as well.
    ++g_loads;
    if (name == "missing.bmp")
        return nullptr;
    // A name other than missing.bmp gives a fresh texture, and the comparison is exact: glass.bmp
    // is see-through, while Glass.bmp would not be.
    auto texture = std::make_unique<RENDER_TEXTURE>();
    texture->seeThrough = name == "glass.bmp";
    return texture;
}

// Puts the render settings back after each test and keeps a loader in place.
class RendererTest : public ::testing::Test {
protected:
    // The record is a view of the settings' own bytes, not a copy, so its contents have to be
    // copied out into saved before a test writes through such a view.
    RendererTest()
    {
        const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        saved.assign(record.Data(), record.Data() + record.Size());
        SetRenderTextureLoader(&FakeLoader);
        ClearRenderMeshes();
        g_loads = 0;
    }
    // Writes the saved bytes back through a new view. This needs the record to be at least as long
    // as it was in the constructor, since the copy runs over the length of saved. The loader is
    // reset too, so that FakeLoader does not stay installed for tests outside this fixture.
    ~RendererTest() override
    {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        std::copy(saved.begin(), saved.end(), record.Data());
        SetRenderTextureLoader(nullptr);
        ClearRenderMeshes();
    }
    // The bytes of RENDER_DEFAULTS as they were before the test.
    std::vector<uint8_t> saved;
};

// Builds a polygon with nothing but its vertices set. The caller owns it until AddPolygon takes it
// over by move; from then on the tests use the pointer AddPolygon returns.
std::unique_ptr<RENDER_POLYGON> Polygon(std::initializer_list<POINT3D> points)
{
    auto polygon = NewRenderPolygon(0);
    polygon->vertices = points;
    return polygon;
}

// Feeds the same five vertices to both kinds of renderer, so a difference in the result can come
// only from the kind.
TEST_F(RendererTest, DuplicateVerticesGoOnlyForTheRayTracer)
{
    CRenderer rayTracer(CRenderer::KIND_RAY_TRACE, "r");
    CRenderer openGl(CRenderer::KIND_OPENGL, "g");
    for (CRenderer* renderer : {&rayTracer, &openGl}) {
        RENDER_POLYGON* p = renderer->AddPolygon(
            Polygon({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}), "", false);
        // Vertex 0 equals vertex 4 and vertex 1 equals vertex 2, so (1, 0), (1, 1) and (0, 0) are
        // left in that order. The count is asserted because the lines below index up to 2.
        if (renderer == &rayTracer) {
            // The later of equal vertices stays: vertex 0 goes, one of the two (1, 0) stays.
            ASSERT_EQ(p->VertexCount(), 3);
            EXPECT_DOUBLE_EQ(p->vertices[0].x, 1.0);
            EXPECT_DOUBLE_EQ(p->vertices[2].y, 0.0);
        } else {
            EXPECT_EQ(p->VertexCount(), 5);
        }
        // Ids are counted per renderer: the second renderer starts at 1 again instead of going on
        // with 2.
        EXPECT_EQ(p->id, 1);
    }
}

TEST_F(RendererTest, PolygonsTakeIdsLiftAndTheirTextureAxes)
{
    CRenderer renderer(CRenderer::KIND_OPENGL, "g");
    // The lift is added to the z of the vertices as a polygon goes in, so the 0 given below is
    // stored as 2.
    renderer.SetLift(2.0);
    RENDER_POLYGON* first = renderer.AddPolygon(
        Polygon({{1, 1, 0}, {1, 1, 0}, {3, 1, 0}, {3, 2, 0}}), "wood.bmp", true);
    EXPECT_EQ(first->id, 1);
    EXPECT_DOUBLE_EQ(first->vertices[0].z, 2.0);
    ASSERT_NE(first->texture, nullptr);
    // The u axis runs to the first vertex that differs from vertex 0.
    EXPECT_DOUBLE_EQ(first->TextureAxes().origin.x, 1.0);
    // Vertex 1 repeats vertex 0 and is passed over, so u is (3, 1) - (1, 1) = (2, 0). It keeps its
    // length of 2 and is not scaled to 1.
    EXPECT_DOUBLE_EQ(first->TextureAxes().u.x, 2.0);
    EXPECT_DOUBLE_EQ(first->TextureAxes().u.y, 0.0);

    auto given = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    given->id = 40;
    // With this flag set AddPolygon leaves the axes alone. Worked out from these vertices, u would
    // be (1, 0, 0), so the y of 1 checked below can only be the given one.
    given->textureAxesGiven = 1;
    given->EditTextureAxes().u = {0, 1, 0};
    RENDER_POLYGON* second = renderer.AddPolygon(std::move(given), "wood.bmp", false);
    // An id set beforehand is kept and not replaced by the next number.
    EXPECT_EQ(second->id, 40);
    EXPECT_DOUBLE_EQ(second->TextureAxes().u.y, 1.0);
    EXPECT_EQ(second->texture, first->texture);   // loaded once
    // Has to stand before the lookup of WOOD.bmp, which is a different name and may load again.
    EXPECT_EQ(g_loads, 1);

    // A name that differs only in case is another texture; a see-through one marks the polygon.
    EXPECT_NE(renderer.FindTexture("WOOD.bmp"), first->texture);
    RENDER_POLYGON* glass =
        renderer.AddPolygon(Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), "glass.bmp", false);
    EXPECT_EQ(glass->seeThrough, 1);

    // A textured polygon whose vertices all coincide is left out; one without texture is not.
    RENDER_POLYGON* point =
        renderer.AddPolygon(Polygon({{5, 5, 5}, {5, 5, 5}}), "wood.bmp", false);
    // The id of -1 is the mark of a polygon left out. The returned pointer can still be read.
    EXPECT_EQ(point->id, -1);
    EXPECT_EQ(point->texture, nullptr);
    RENDER_POLYGON* missing =
        renderer.AddPolygon(Polygon({{5, 5, 5}, {5, 5, 5}}), "missing.bmp", false);
    // The failed load leaves the polygon without a texture, so the rule about coinciding vertices
    // does not apply and it gets a real id. It still remembers the name that was asked for.
    EXPECT_GT(missing->id, 0);
    EXPECT_EQ(missing->texture, nullptr);
    EXPECT_EQ(missing->textureName, "missing.bmp");

    // The line drawing uses no textures.
    CRenderer lines(CRenderer::KIND_PERSPECTIVE, "p");
    // FakeLoader would supply wood.bmp, so the null comes from the kind of renderer and not from a
    // failed load.
    EXPECT_EQ(lines.FindTexture("wood.bmp"), nullptr);
}

// A large plan's scene is mostly plain polygons, each on pages the system must clear first:
// only polygons with a texture (or axes their object gave) carry texture axes, and a plain
// quad with its vertices (no texture axes, no hole list) takes at most 224 bytes of the pool.
TEST_F(RendererTest, PlainPolygonsCarryNoTextureAxes)
{
    CRenderer renderer(CRenderer::KIND_OPENGL, "g");
    // axesGiven is what the case puts into the polygon; axes is whether the stored polygon must
    // then have a record of its own.
    struct CASE {
        const char* name;
        const char* texture;
        bool axesGiven;
        bool axes;
    };
    const CASE cases[] = {{"plain", "", false, false},
                          {"a texture that cannot be had", "missing.bmp", false, false},
                          {"textured", "wood.bmp", false, true},
                          {"axes given without a texture", "", true, true}};
    for (const CASE& c : cases) {
        auto polygon = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        if (c.axesGiven) {
            polygon->textureAxesGiven = 1;
            // A y of 2 can be told from both the default and the computed axes. In the textured
            // case u is computed as (1, 0, 0), so its y is 0 just like the default.
            polygon->EditTextureAxes().u = {0, 2, 0};
        }
        const RENDER_POLYGON* added = renderer.AddPolygon(std::move(polygon), c.texture, false);
        EXPECT_EQ(added->textureAxes != nullptr, c.axes) << c.name;
        // Without a record the axes read as the defaults.
        EXPECT_DOUBLE_EQ(added->TextureAxes().u.y, c.axesGiven ? 2.0 : 0.0) << c.name;
    }
    constexpr int kQuads = 1000;
    // Taken after the four cases above, so that their polygons are not charged to the quads.
    const size_t before = ObjectPool::LiveBytes();
    for (int i = 0; i < kQuads; ++i)
        renderer.AddPolygon(Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), "", false);
    // 112 for the polygon and 96 for its four vertices, with the group's lists of it.
    EXPECT_LE((ObjectPool::LiveBytes() - before) / kQuads, 224u);
}

// Every polygon keeps the name it was added with, whatever names came between and after,
// and the name outlives the caller's string.
TEST_F(RendererTest, PolygonsKeepTheirTextureNames)
{
    CRenderer renderer(CRenderer::KIND_OPENGL, "n");
    // Repeats a name directly and again after others, puts empty names in between, and has one
    // that differs only in case.
    const char* names[] = {"wood.bmp", "wood.bmp", "brick.bmp", "", "wood.bmp", "WOOD.bmp",
                           "brick.bmp", "tile.bmp", ""};
    std::vector<RENDER_POLYGON*> added;
    for (const char* name : names) {
        std::string given = name;
        added.push_back(renderer.AddPolygon(Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), given, false));
        // Overwrites the caller's string at the same length, so a polygon that merely pointed into
        // it would now read as a row of x.
        given.assign(given.size(), 'x');
    }
    for (size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(added[i]->textureName, names[i]) << i;
    // One copy per distinct name.
    EXPECT_EQ(added[0]->textureName.data(), added[4]->textureName.data());
    EXPECT_EQ(added[2]->textureName.data(), added[6]->textureName.data());
}

TEST_F(RendererTest, VerticalQuadsCarryColourAndTheirFlag)
{
    CRenderer renderer(CRenderer::KIND_OPENGL, "g");
    renderer.SetLift(1.0);
    // The corners run along the bottom from the first point to the second, then back along the
    // top. With the lift of 1 the heights 0 and 3 become 1 and 4, so vertex 1 is (2, 0, 1) and
    // vertex 2 is (2, 0, 4).
    RENDER_POLYGON* quad = renderer.AddVerticalQuad("", {0, 0}, {2, 0}, 0.0, 3.0, 1);
    ASSERT_EQ(quad->VertexCount(), 4);
    EXPECT_EQ(quad->verticalQuad, 1);
    EXPECT_DOUBLE_EQ(quad->vertices[1].x, 2.0);
    EXPECT_DOUBLE_EQ(quad->vertices[1].z, 1.0);
    EXPECT_DOUBLE_EQ(quad->vertices[2].z, 4.0);
    EXPECT_DOUBLE_EQ(quad->vertices[3].x, 0.0);
    uint8_t r = 0, g = 0, b = 0;
    // The expected colour is looked up in the palette, so the test does not depend on what index 1
    // looks like.
    ColorIndexToRGB(1, r, g, b);
    EXPECT_EQ(quad->red, r);
    EXPECT_EQ(quad->green, g);
    EXPECT_EQ(quad->blue, b);
    RENDER_POLYGON* sloped = renderer.AddSlopedQuad("", {0, 0}, {1, 0}, 0, 1, 0, 2, 1);
    EXPECT_EQ(sloped->verticalQuad, 0);
    // The height of 2 given for this corner plus the lift of 1, which is still in force.
    EXPECT_DOUBLE_EQ(sloped->vertices[2].z, 3.0);
}

TEST_F(RendererTest, TheSunFollowsTheSettingsAndNightHasNone)
{
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    // Azimuth 90 puts the sun on the y axis. At distance 10000 and elevation 30 its height is
    // 10000 * sin 30 = 5000 and its horizontal distance 10000 * cos 30, about 8660.
    record.SetDouble(RenderField::SunAzimuth, 90.0);
    record.SetDouble(RenderField::SunElevation, 30.0);
    CRenderer rayTracer(CRenderer::KIND_RAY_TRACE, "r");
    ASSERT_EQ(rayTracer.Lights().size(), 1u);
    const RENDER_LIGHT& sun = *rayTracer.Lights()[0];
    EXPECT_EQ(sun.id, 0);
    EXPECT_NEAR(sun.position.x, 0.0, 1e-9);
    EXPECT_NEAR(sun.position.y, 10000.0 * std::cos(M_PI / 6), 1e-6);
    EXPECT_NEAR(sun.position.z, 5000.0, 1e-6);
    CRenderer openGl(CRenderer::KIND_OPENGL, "g");
    // The same settings give the OpenGL renderer a light at z -100 instead of 5000, so its light
    // is not placed by the ray tracer's rule.
    EXPECT_NEAR(openGl.Lights()[0]->position.z, -100.0, 1e-9);

    record.SetByte(RenderField::Night, 1);
    record.SetByte(RenderField::SelectedOnly, 1);
    // A new renderer is needed, as the ones above were constructed before Night and SelectedOnly
    // were set.
    CRenderer night(CRenderer::KIND_RAY_TRACE, "n");
    EXPECT_TRUE(night.Lights().empty());
    EXPECT_TRUE(night.IsSelectedOnly());
}

TEST_F(RendererTest, SceneSkipsStoriesAtOrBelowGroundAndRestoresTheLift)
{
    CProject project;
    SetCurrentProject(&project);
    CStory* upper = project.InsertStory(0, true);
    CStory* basement = project.InsertStory(1, true);
    upper->SetElevation(0.0);
    upper->SetHeight(3.0);
    // Its top is at -2.8 + 2.8 = 0, exactly ground level, which is not enough to be collected.
    basement->SetElevation(-2.8);
    basement->SetHeight(2.8);
    for (CStory* story : {upper, basement}) {
        auto* raised = new CSolidTestObject(story->GetWindow());
        raised->SetId(1);
        // The raised object is added before the plain one, so a lift that was not taken back would
        // show as 0.5 in the plain one.
        raised->SetElevation(0.5);
        story->GetWindow()->GetObjects().Add(raised);
        auto* plain = new CSolidTestObject(story->GetWindow());
        plain->SetId(2);
        story->GetWindow()->GetObjects().Add(plain);
    }
    CRenderer renderer(CRenderer::KIND_OPENGL, "g");
    renderer.BuildScene(project);
    ASSERT_EQ(renderer.Stories().size(), 1u);
    EXPECT_EQ(renderer.Stories()[0]->groups.size(), 2u);
    auto* raised = static_cast<CSolidTestObject*>(upper->GetWindow()->FindObjectById(1));
    auto* plain = static_cast<CSolidTestObject*>(upper->GetWindow()->FindObjectById(2));
    EXPECT_DOUBLE_EQ(raised->liftSeen, 0.5);
    EXPECT_DOUBLE_EQ(plain->liftSeen, 0.0);
    // No group is left open once the scene is built, so a later polygon cannot slip into the last
    // object's group.
    EXPECT_EQ(renderer.GetCurrentGroup(), nullptr);

    // The same basement 3.0 high reaches above level 0 and is collected.
    basement->SetHeight(3.0);
    CRenderer second(CRenderer::KIND_OPENGL, "g");
    second.BuildScene(project);
    EXPECT_EQ(second.Stories().size(), 2u);
    SetCurrentProject(nullptr);
}

TEST_F(RendererTest, SectionSceneTakesEveryFaceBlackWithItsGroupTexture)
{
    CFaceModel model;
    model.BeginGroup()->SetTexture("wood.bmp");
    model.AddVerticalQuad({0, 0}, {1, 0}, 0, 1);
    // A face with id -1 is skipped, which is why the first group ends up with one polygon out of
    // two.
    model.AddVerticalQuad({1, 0}, {2, 0}, 0, 1)->id = -1;
    model.BeginGroup();
    model.AddVerticalQuad({0, 0}, {0, 1}, 0, 1);
    CRenderer renderer(CRenderer::KIND_OPENGL, "g");
    renderer.BuildSceneFromFaces(model);
    ASSERT_EQ(renderer.Stories().size(), 1u);
    const RENDER_STORY& story = *renderer.Stories()[0];
    ASSERT_EQ(story.groups.size(), 2u);
    EXPECT_EQ(story.groups[0]->closed, 0);
    ASSERT_EQ(story.groups[0]->PolygonCount(), 1);
    const RENDER_POLYGON& p = *story.groups[0]->polygons[0];
    // No channel can be negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(p.red + p.green + p.blue, 0);
    // The texture was set on the group, not on the face, and the second group, which has none,
    // does not inherit it.
    EXPECT_NE(p.texture, nullptr);
    EXPECT_EQ(story.groups[1]->polygons[0]->texture, nullptr);
}

struct IMAGE_CASE {
    const char* name;
    int32_t width, height;
    int32_t wantWidth, wantHeight;
    double pixelSize;
};

TEST_F(RendererTest, ApplySettingsSizesTheImageFromTheSettings)
{
    // The pixel size is the larger of 0.4 / width and 0.3 / height. For 640 x 480 both give
    // 0.000625; for 800 x 400 they give 0.0005 and 0.00075, so the height decides; for 10 x 10
    // they give 0.04 and 0.03, so the width does.
    const IMAGE_CASE cases[] = {
        {"640 x 480: both rules agree", 640, 480, 640, 480, 0.000625},
        {"800 x 400: the height rules", 800, 400, 800, 400, 0.3 / 400},
        {"400 x 800: the width rules", 400, 800, 400, 800, 0.4 / 400},
        {"negative sizes become 10", -5, -5, 10, 10, 0.04},
        // A size of 0 would give an infinite pixel size.
        {"zero becomes 10 too", 0, 480, 10, 480, 0.04},
    };
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    for (const IMAGE_CASE& c : cases) {
        record.SetInt(RenderField::ResolutionX, c.width);
        record.SetInt(RenderField::ResolutionY, c.height);
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        EXPECT_EQ(renderer.GetImageWidth(), c.wantWidth) << c.name;
        EXPECT_EQ(renderer.GetImageHeight(), c.wantHeight) << c.name;
        EXPECT_EQ(renderer.GetHalfWidth(), c.wantWidth / 2) << c.name;
        EXPECT_DOUBLE_EQ(renderer.GetPixelSize(), c.pixelSize) << c.name;
    }
}

struct FOG_CASE {
    const char* name;
    uint8_t fog;
    double near, far;
    bool on;
};

TEST_F(RendererTest, ApplySettingsSwitchesFogOffForDistancesThatMakeNone)
{
    // Fog needs the switch on, both distances above zero and far beyond near; each row after the
    // first breaks this.
    const FOG_CASE cases[] = {
        {"the defaults with fog", 1, 5.0, 20.0, true},
        {"fog unchecked", 0, 5.0, 20.0, false},
        {"no near distance", 1, 0.0, 20.0, false},
        {"no far distance", 1, 5.0, 1e-8, false},
        {"far equal to near", 1, 5.0, 5.0, false},
        {"far below near", 1, 20.0, 5.0, false},
    };
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    for (const FOG_CASE& c : cases) {
        record.SetByte(RenderField::Fog, c.fog);
        record.SetDouble(RenderField::FogMin, c.near);
        record.SetDouble(RenderField::FogMax, c.far);
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        EXPECT_EQ(renderer.HasFog(), c.on) << c.name;
        // The near distance is taken over as it stands even when fog ends up off.
        EXPECT_DOUBLE_EQ(renderer.GetFogNear(), c.near) << c.name;
    }
}

TEST_F(RendererTest, ApplySettingsSetsTheCameraUpFromTheEyeAndAngles)
{
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetDouble(RenderField::EyeX, 10.0);
    record.SetDouble(RenderField::EyeZ, 2.0);
    record.SetDouble(RenderField::GroundLevel, -0.5);
    record.SetDouble(RenderField::AngleZ, 90.0);      // a camera looking along -x
    record.SetInt(RenderField::FogColour, 1);
    record.SetByte(RenderField::Night, 1);
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    EXPECT_DOUBLE_EQ(renderer.GetEye().x, 10.0);
    // Ground level is measured from the eye: -0.5 - 2.0 = -2.5.
    EXPECT_DOUBLE_EQ(renderer.GetGroundBelowEye(), -2.5);
    EXPECT_DOUBLE_EQ(renderer.GetGroundNormal().z, 1.0);
    // The normal of the plane may point up or down, so c is squared here and divided out below to
    // make the sign drop out.
    EXPECT_NEAR(renderer.GetGroundPlane().c * renderer.GetGroundPlane().c, 1.0, 1e-12);
    EXPECT_NEAR(renderer.GetGroundPlaneNegD() / renderer.GetGroundPlane().c, -2.5, 1e-12);
    EXPECT_NEAR(renderer.GetViewDirection().x, -1.0, 1e-9);
    EXPECT_NEAR(renderer.GetViewDirection().y, 0.0, 1e-9);
    EXPECT_NEAR(renderer.GetCameraUp().z, 1.0, 1e-9);
    // The image plane faces along the view, 0.4 from the eye.
    EXPECT_NEAR(renderer.GetImagePlane().a, -1.0, 1e-9);
    // The plane is expressed with the eye as origin. With a = -1 and d = -0.4 it lies at x = -0.4,
    // which is 0.4 ahead along -x; the eye's own x of 10 does not enter.
    EXPECT_NEAR(renderer.GetImagePlane().d, -0.4, 1e-9);
    EXPECT_DOUBLE_EQ(renderer.GetAmbient(), 0.15);
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(1, r, g, b);
    // In this night scene the fog takes a tenth of the palette colour.
    EXPECT_DOUBLE_EQ(renderer.GetFogColour()[0], r * 0.1);
    // The view matrix and its inverse undo each other.
    CMatrix4 product;
    MultiplyMatrix4To(renderer.GetViewMatrix(), renderer.GetInverseViewMatrix(), product);
    // Compares the upper 3 x 3 part only, which is the rotation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1.0 : 0.0, 1e-9);
}

} // namespace
