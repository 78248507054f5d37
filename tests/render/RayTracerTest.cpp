/*
 * Checks the ray tracer from single colours up to whole pictures: shading, shadows, lights, fog,
 * sky, panes, removal of faces and texture reading. The fixture works on the shared render
 * settings, so a test writes its settings first and then constructs the renderer that uses them.
 * The scene goes in next, and PrepareRayTrace must follow it before Trace shoots a ray;
 * RenderPicture leaves that step to RayTrace. Several tests build one scene twice, in reference
 * mode and with the indexes, and expect equal results, so both ways must keep the same rules.
 */
#include "render/Renderer.h"

#include "geometry/ColorPalette.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/SettingsRanges.h"
#include "render/RayContext.h"
#include "render/RayGeometry.h"
#include "render/RenderTexture.h"
#include "support/RenderBoxSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace {

// Puts the render settings back after each test; every test starts from a plain scene:
// the eye at the origin looking along +y, no shadows, no anti-alias, the sun straight up.
class RayTracerTest : public ::testing::Test {
protected:
    RayTracerTest()
    {
        // The call hands back the maker that was set before, so the destructor can put it back for
        // whatever runs after this test.
        m_previousMaker = SetRayTraceWindowMaker(nullptr);
        // The whole record is copied byte by byte, not field by field, so a test may overwrite any
        // render field, texts included, without adding it to a list here.
        const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        saved.assign(record.Data(), record.Data() + record.Size());
        Settings().SetDouble(RenderField::EyeX, 0.0);
        Settings().SetDouble(RenderField::EyeY, 0.0);
        // The eye stands 2 above the ground, which lies at 0; tests that look under or past
        // something change this height before they construct a renderer.
        Settings().SetDouble(RenderField::EyeZ, 2.0);
        Settings().SetDouble(RenderField::GroundLevel, 0.0);
        Settings().SetByte(RenderField::Shadows, 0);
        Settings().SetByte(RenderField::AntiAlias, 0);
        Settings().SetDouble(RenderField::SunAzimuth, 0.0);
        Settings().SetDouble(RenderField::SunElevation, 90.0);
        // 64 by 48 keeps whole pictures quick to render; the loops of the fast mode test count on
        // these two numbers.
        Settings().SetInt(RenderField::ResolutionX, 64);
        Settings().SetInt(RenderField::ResolutionY, 48);
    }
    // Runs after a failed assertion too, so a test that stops half way still leaves the shared
    // settings as it found them.
    ~RayTracerTest() override
    {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        // The saved copy has exactly the record's length, taken in the constructor, so the copy
        // fills the record and no more.
        std::copy(saved.begin(), saved.end(), record.Data());
        SetRayTraceWindowMaker(m_previousMaker);
    }
    // The record comes back by value but gives access to the shared bytes: a Set call on this
    // temporary changes what the next renderer reads.
    static CRawRecord Settings() { return TheSettings().Record(RENDER_DEFAULTS); }
    std::vector<uint8_t> saved;
    // The picture is made in memory: no picture window.
    RayTraceWindowMaker m_previousMaker = nullptr;
};

// A flat polygon of the points in a group of its own; colour grey levels.
RENDER_POLYGON* AddFace(CRenderer& renderer, std::initializer_list<POINT3D> points, double grey = 255,
                        bool closed = false)
{
    // The group must begin before the polygon is added, because AddPolygon puts the polygon into
    // the current group. An open group keeps its back faces, a closed one loses them.
    renderer.BeginGroup()->closed = closed ? 1 : 0;
    auto polygon = NewRenderPolygon(0);
    polygon->vertices = points;
    polygon->red = polygon->green = polygon->blue = uint8_t(grey);
    // The renderer takes the polygon over; the returned pointer is for changes such as seeThrough
    // or a hole, which have to be made before PrepareRayTrace.
    return renderer.AddPolygon(std::move(polygon), "", false);
}

// A closed box in one group: its six faces, then `extra` tiny faces inside it.
RENDER_GROUP* AddBox(CRenderer& renderer, const POINT3D& a, const POINT3D& b, uint8_t grey, int extra = 0)
{
    // The box counts six polygons and the extras come on top, so extra = 24 gives a group of 30
    // and extra = 25 one of 31, the two sides of the size limit for comparing faces.
    RENDER_GROUP* group = AddRenderBox(renderer, a, b, grey);
    const POINT3D c{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    for (int i = 0; i < extra; ++i) {
        auto polygon = NewRenderPolygon(0);
        // Each triangle lies 0.001 above the last, well beyond the distance at which faces count
        // as copies, so the extras are never paired with one another. 25 of them span 0.024, which
        // a box of side 1 holds easily.
        const double z = c.z + i * 0.001;
        polygon->vertices = {{c.x, c.y, z}, {c.x + 0.01, c.y, z}, {c.x, c.y + 0.01, z}};
        renderer.AddPolygon(std::move(polygon), "", false);
    }
    return group;
}

// Scales the vector to length 1. The zero vector has no direction and would give 0 / 0, so callers
// must not ask for a point that lies on the eye.
POINT3D Towards(const POINT3D& p)
{
    const double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return {p.x / length, p.y / length, p.z / length};
}

// The colour of the ray from the eye towards the world point.
std::array<double, 3> Trace(const CRenderer& renderer, const POINT3D& world)
{
    // A new context for each ray keeps the colour of an earlier ray out of the result.
    RAY_CONTEXT ray = renderer.NewRayContext();
    const POINT3D& eye = renderer.GetEye();
    // World points are turned into directions from the renderer's own eye, so a test can name the
    // spot it wants to hit and still move the eye by its settings.
    renderer.TraceRay(Towards({world.x - eye.x, world.y - eye.y, world.z - eye.z}), ray);
    return {ray.colour[0], ray.colour[1], ray.colour[2]};
}

// The text names the case in the failure message, which matters because many tests call this from
// a loop over cases.
void ExpectColour(const std::array<double, 3>& got, double r, double g, double b, double tolerance,
                  const std::string& what)
{
    EXPECT_NEAR(got[0], r, tolerance) << what;
    EXPECT_NEAR(got[1], g, tolerance) << what;
    EXPECT_NEAR(got[2], b, tolerance) << what;
}

// On each channel 255 * 0.3 = 76.5 and 255 * 1.08 = 275.4 make 351.9. The excess of 96.9 is then
// taken off, which leaves 255.
TEST_F(RayTracerTest, WhitePlaneFacingTheSunIsFullWhite)
{
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    AddFace(renderer, {{-1000, 1, 1}, {1000, 1, 1}, {1000, 1000, 1}, {-1000, 1000, 1}});
    renderer.PrepareRayTrace();
    // 76.5 ambient + 275.4 from the sun overflow to 255 on every channel.
    ExpectColour(Trace(renderer, {0, 5, 1}), 255, 255, 255, 1e-9, "white plane");
}

TEST_F(RayTracerTest, BoxFacesShadeByTheirAngleToTheSun)
{
    // The sun stands on the -y side, 30° high, so both the front and the top of the box are lit.
    // With shadows on, this also requires that the box does not darken its own lit faces.
    Settings().SetDouble(RenderField::SunAzimuth, 270.0);    // behind the eye
    Settings().SetDouble(RenderField::SunElevation, 30.0);
    Settings().SetByte(RenderField::Shadows, 1);
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    AddBox(renderer, {-1, 5, 0.5}, {1, 7, 1.5}, 128);
    renderer.PrepareRayTrace();
    // For grey 128 the front comes to 128 * (0.3 + 1.08 * 0.866) = about 158.1 and the top to 128
    // * (0.3 + 0.54) = 107.52, both below 255, so no overflow rule blurs the angles.
    const double c = 128;
    // The front face looks at the sun's azimuth (cos 30°), the top up (cos 60°).
    ExpectColour(Trace(renderer, {0, 5, 1}), c * (0.3 + 1.08 * std::cos(M_PI / 6)), c * (0.3 + 1.08 * std::cos(M_PI / 6)),
                 c * (0.3 + 1.08 * std::cos(M_PI / 6)), 0.2, "front face");
    ExpectColour(Trace(renderer, {0, 6, 1.5}), c * (0.3 + 1.08 * 0.5), c * (0.3 + 1.08 * 0.5), c * (0.3 + 1.08 * 0.5), 0.2,
                 "top face");
}

TEST_F(RayTracerTest, FinishingAppliesBrightnessAndTheOverflowRule)
{
    struct CASE {
        const char* name;
        double brightness;
        std::array<double, 3> in, want;
    };
    // In the first case the largest excess is 300 - 255 = 45, so 200 becomes 155 and 100 becomes
    // 55. With {400, 100, 0} the excess is 145, which takes the other two below 0, where they stop
    // at 0.
    const CASE cases[] = {
        {"overflow lowers all by the largest excess", 0, {300, 200, 100}, {255, 155, 55}},
        {"brightness 1 doubles 60 and adds 40", 1, {60, 60, 60}, {120, 120, 120}},
        {"negative brightness stops at 0", -2, {30, 0, 0}, {0, 0, 0}},
        {"channels below 0 after the excess become 0", 0, {400, 100, 0}, {255, 0, 0}},
        // Damaged settings: a brightness that is not a number shows black, never garbage.
        {"brightness NaN", NAN, {10, 20, 30}, {0, 0, 0}},
    };
    for (const CASE& c : cases) {
        // The brightness is written before the renderer is constructed, and each case has a
        // renderer of its own, so no case sees the brightness of the one before.
        Settings().SetDouble(RenderField::Brightness, c.brightness);
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        RAY_CONTEXT ray = renderer.NewRayContext();
        // The colour is put straight into the context: FinishColour works on it alone, so this
        // test needs neither a scene nor PrepareRayTrace.
        std::copy(c.in.begin(), c.in.end(), ray.colour);
        renderer.FinishColour(ray);
        ExpectColour({ray.colour[0], ray.colour[1], ray.colour[2]}, c.want[0], c.want[1], c.want[2], 1e-9, c.name);
    }
}

TEST_F(RayTracerTest, APlateShadowsTheGroundUpToItsProjection)
{
    Settings().SetByte(RenderField::Shadows, 1);
    // The eye goes below the plate, which hangs at z = 1; from the usual height of 2 the plate
    // itself would hide the ground under it.
    Settings().SetDouble(RenderField::EyeZ, 0.5);
    for (const bool reference : {false, true}) {
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        renderer.SetReferenceMode(reference);
        AddFace(renderer, {{-1, 4, 1}, {1, 4, 1}, {1, 6, 1}, {-1, 6, 1}});
        renderer.PrepareRayTrace();
        // The ground: 0, 135, 16 times the ambient in shadow, times 0.3 + 1.08 lit by the sun
        // straight above it.
        const double step = 5.0 * renderer.GetPixelSize() / 0.4;    // a pixel's width at y = 5
        // The sun is vertical, so the shadow ends at x = 1, right under the plate's edge. The two
        // probes lie one pixel to either side of it. In shadow the ground keeps 135 * 0.3 = 40.5
        // and 16 * 0.3 = 4.8.
        ExpectColour(Trace(renderer, {1 - step, 5, 0}), 0, 40.5, 4.8, 1e-9, "just inside the shadow");
        ExpectColour(Trace(renderer, {1 + step, 5, 0}), 0, 135 * 1.38, 16 * 1.38, 0.01, "just outside the shadow");
        ExpectColour(Trace(renderer, {0, 5, 0}), 0, 40.5, 4.8, 1e-9, "under the plate");
    }
}

TEST_F(RayTracerTest, PointLightReachesItsFarRangeAndNoFurther)
{
    // Night takes the sun out of the sum, so the lamp's share can be read from the colour alone.
    Settings().SetByte(RenderField::Night, 1);
    Settings().SetDouble(RenderField::EyeZ, 0.0);
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    auto light = std::make_unique<RENDER_LIGHT>();
    light->position = {0, 0, 3};
    // Near and far range are equal, so there is no stretch over which the light fades: at distance
    // 3 it gives its full 0.6, and 1e-9 further on it gives nothing.
    light->nearRange = 3;
    light->farRange = 3;
    light->colour[0] = light->colour[1] = light->colour[2] = 1;
    renderer.AddLight(std::move(light));
    renderer.PrepareRayTrace();
    struct CASE {
        const char* name;
        POINT3D p, n;
        double want;
    };
    const CASE cases[] = {
        {"exactly at the far range: 0.6", {0, 0, 0}, {0, 0, 1}, 60},
        {"just beyond", {0, 0, -1e-9}, {0, 0, 1}, 0},
        {"perpendicular normal gets nothing", {0, 0, 0}, {1, 0, 0}, 0},
        {"facing away gets nothing", {0, 0, 0}, {0, 0, -1}, 0},
    };
    for (const CASE& c : cases) {
        RAY_CONTEXT ray = renderer.NewRayContext();
        // With a base colour of 100 the result reads as a percentage: a factor of 0.6 gives 60.
        ray.base[0] = ray.base[1] = ray.base[2] = 100;
        // This overload computes the share of light 0 at a point with the given normal, whereas
        // the one above with a single argument hands a lamp to the renderer. The lamp is straight
        // above, so the normals {1, 0, 0} and {0, 0, -1} have a cosine of 0 and -1 to it.
        renderer.AddLight(0, 1, c.p, c.n, ray);
        EXPECT_NEAR(ray.colour[0], c.want, 1e-9) << c.name;
    }
}

TEST_F(RayTracerTest, ConeLightAlongItsAxisKeepsItsFactor)
{
    Settings().SetByte(RenderField::Night, 1);
    Settings().SetDouble(RenderField::EyeZ, 0.0);
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    auto light = std::make_unique<RENDER_LIGHT>();
    light->kind = RENDER_LIGHT::CONE;
    light->position = {0, 0, 2};
    light->nearRange = 2;
    light->farRange = 10;
    light->colour[0] = light->colour[1] = light->colour[2] = 1;
    // The lamp shines straight down and the first point lies right under it, so the cosine to the
    // axis is 1 and stays 1 under any exponent. At distance 2, the near range, that leaves 100 *
    // 0.6 = 60.
    light->direction[2] = -1;
    light->exponent = 5;
    light->coneCosine = 0.9;
    renderer.AddLight(std::move(light));
    renderer.PrepareRayTrace();
    RAY_CONTEXT ray = renderer.NewRayContext();
    ray.base[0] = ray.base[1] = ray.base[2] = 100;
    renderer.AddLight(0, 1, {0, 0, 0}, {0, 0, 1}, ray);
    EXPECT_NEAR(ray.colour[0], 60, 1e-9);
    // Outside the cone (cos 45° below 0.9) nothing.
    RAY_CONTEXT outside = renderer.NewRayContext();
    outside.base[0] = 100;
    // The point is about 2.83 from the lamp, well inside the far range of 10, so it is the cone
    // that cuts the light off: the cosine is 0.707.
    renderer.AddLight(0, 1, {2, 0, 0}, {0, 0, 1}, outside);
    EXPECT_EQ(outside.colour[0], 0);
}

TEST_F(RayTracerTest, FogGrowsLinearlyBetweenItsDistances)
{
    Settings().SetByte(RenderField::Night, 1);
    Settings().SetByte(RenderField::Fog, 1);
    Settings().SetDouble(RenderField::FogMin, 5);
    Settings().SetDouble(RenderField::FogMax, 20);
    Settings().SetInt(RenderField::FogColour, 7);
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    renderer.PrepareRayTrace();
    const double fog = renderer.GetFogColour()[0];
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(7, r, g, b);
    // At night the fog takes a tenth of its palette colour.
    EXPECT_DOUBLE_EQ(fog, r * 0.1);
    for (const double distance : {2.0, 5.0, 12.5, 20.0, 40.0}) {
        RAY_CONTEXT ray = renderer.NewRayContext();
        ray.base[0] = ray.base[1] = ray.base[2] = 200;
        renderer.Illuminate(1, {0, distance, 0}, {0, -1, 0}, ray);
        // Up to 5 there is no fog and from 20 on nothing else. At 12.5 the share is 7.5 / 15 =
        // 0.5, so the result is half the fog colour plus half of 200 * 0.15 = 30, the night
        // ambient.
        const double f = std::clamp((distance - 5) / 15, 0.0, 1.0);
        EXPECT_NEAR(ray.colour[0], f * fog + (1 - f) * 200 * 0.15, 1e-9) << distance;
    }
    // A ray that misses the ground shows the plain fog colour.
    RAY_CONTEXT up = renderer.NewRayContext();
    // With fog on, the background must take the fog colour instead of the sky gradient, or distant
    // faces would fade to a colour that differs from what is behind them.
    renderer.ShadeBackground({0, 0, 1}, up);
    EXPECT_DOUBLE_EQ(up.colour[0], fog);
}

TEST_F(RayTracerTest, SkyGradientByDayAndAQuarterAtNight)
{
    for (const bool night : {false, true}) {
        Settings().SetByte(RenderField::Night, night ? 1 : 0);
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        // The scene is empty, which preparation has to accept; each ray then falls through to the
        // sky.
        renderer.PrepareRayTrace();
        const double k = night ? 0.25 : 1.0;
        // The first ray points straight up and the second, at the eye's height of 2, runs level,
        // so they read the two ends of the gradient. At night they give 27.5 and 37.5, then 40 and
        // 57.5.
        ExpectColour(Trace(renderer, {0, 0, 100}), 0, 110 * k, 150 * k, 1e-9, night ? "up at night" : "up");
        ExpectColour(Trace(renderer, {0, 100, 2}), 0, 160 * k, 230 * k, 1e-9, night ? "level at night" : "level");
    }
}

TEST_F(RayTracerTest, PanesTintTheBlueAndCastNoShadow)
{
    Settings().SetByte(RenderField::Shadows, 1);
    for (const bool reference : {false, true}) {
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        renderer.SetReferenceMode(reference);
        // Two panes above the eye (the upper one only right of x = 0.2), and one over the
        // ground far ahead.
        AddFace(renderer, {{-1, -1, 3}, {1, -1, 3}, {1, 1, 3}, {-1, 1, 3}})->seeThrough = 1;
        // This pane is 2 above the eye, the first is 1 above it. The ray to {-10, 0.001, 100}
        // passes them at x = -0.10 and -0.20 and so meets the first alone; the ray to {30, 0.001,
        // 100} passes at 0.31 and 0.61 and meets both.
        AddFace(renderer, {{0.2, -1, 4}, {1, -1, 4}, {1, 1, 4}, {0.2, 1, 4}})->seeThrough = 1;
        AddFace(renderer, {{-50, 50, 3}, {50, 50, 3}, {50, 60, 3}, {-50, 60, 3}})->seeThrough = 1;
        renderer.PrepareRayTrace();
        const std::string mode = reference ? " (reference)" : "";
        struct CASE {
            const char* name;
            POINT3D towards;
            double tint;
        };
        const CASE cases[] = {
            {"behind one pane", {-10, 0.001, 100}, 65},
            {"behind two panes", {30, 0.001, 100}, 75},
            {"beside the panes", {-60, 0, 30}, 0},
        };
        for (const CASE& c : cases) {
            // The height part of the unit direction sets the sky colour: green falls from 160 by
            // 50 and blue from 230 by 80 towards the zenith. A pane's tint is added to the blue:
            // 65 for one, 75 for two.
            const double dz = Towards({c.towards.x, c.towards.y, c.towards.z - 2}).z;
            ExpectColour(Trace(renderer, c.towards), 0, 160 - 50 * dz, 230 - 80 * dz + c.tint, 1e-9, c.name + mode);
        }
        // The ground under the third pane is lit by the sun straight above.
        ExpectColour(Trace(renderer, {0, 55, 0}), 0, 135 * 1.38, 16 * 1.38, 0.01, "no shadow under a pane" + mode);
    }
}

// Renders a whole picture and returns its bytes, three for each pixel, row after row. The scene is
// built after the thread count and mode are set, and RayTrace does the preparation itself.
std::vector<uint8_t> RenderPicture(int threads, bool reference, const std::function<void(CRenderer&)>& build)
{
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    renderer.SetThreadCount(threads);
    renderer.SetReferenceMode(reference);
    build(renderer);
    // An EXPECT is needed here: the ASSERT macros return without a value and do not compile in a
    // function that returns a vector.
    EXPECT_TRUE(renderer.RayTrace());
    return renderer.GetPicture();
}

TEST_F(RayTracerTest, FastModeRepeatsOddColumnsAndAntiAliasAveragesWithTheRowAbove)
{
    Settings().SetDouble(RenderField::SunAzimuth, 250.0);
    Settings().SetDouble(RenderField::SunElevation, 35.0);
    auto scene = [](CRenderer& renderer) {
        AddBox(renderer, {-1, 4, 0.2}, {0.5, 6, 2.5}, 200);
        AddBox(renderer, {0.2, 3, 1}, {1.5, 3.5, 3}, 90);
    };
    const int w = 64;
    // Finds a channel by row, column and colour. The width must match ResolutionX of the fixture,
    // or each row would be read from the wrong place.
    auto at = [w](const std::vector<uint8_t>& picture, int x, int y, int c) { return int(picture[size_t(3 * (y * w + x) + c)]); };
    Settings().SetByte(RenderField::FastRender, 1);
    // Each odd column has to repeat the even one on its left, so column 1 equals column 0 and
    // column 63 equals column 62.
    const std::vector<uint8_t> fast = RenderPicture(2, false, scene);
    for (int y = 0; y < 48; ++y)
        for (int x = 1; x < w; x += 2)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(at(fast, x, y, c), at(fast, x - 1, y, c)) << x << "," << y;
    Settings().SetByte(RenderField::FastRender, 0);
    const std::vector<uint8_t> plain = RenderPicture(2, false, scene);
    Settings().SetByte(RenderField::AntiAlias, 1);
    const std::vector<uint8_t> smooth = RenderPicture(3, false, scene);
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // These pixels lack the row above or the column to the left that the average
                // needs.
                if (x == 0 || y == 0) {
                    ASSERT_EQ(at(smooth, x, y, c), at(plain, x, y, c)) << "first row and column stay " << x << "," << y;
                    continue;
                }
                // (2c + a + b) / 4 of the unrounded colours: within a step of the rounded ones.
                const double want = (2.0 * at(plain, x, y, c) + at(plain, x, y - 1, c) + at(plain, x - 1, y - 1, c)) / 4.0;
                // With 200 at the pixel and 100 at both neighbours the average is (400 + 100 +
                // 100) / 4 = 150. The wanted value is made from rounded bytes and the picture is
                // rounded again, hence the tolerance.
                ASSERT_NEAR(at(smooth, x, y, c), want, 1.5) << x << "," << y;
                differing += at(smooth, x, y, c) != at(plain, x, y, c);
            }
    // Without this a picture that anti-aliasing left as it was could pass wherever neighbouring
    // pixels are alike.
    EXPECT_GT(differing, 0);
}

TEST_F(RayTracerTest, TouchingClosedBoxesLoseTheSharedFaceUnlessAGroupIsLarge)
{
    for (const bool reference : {false, true})
        for (const int extra : {0, 25}) {
            // With 25 extra faces the left group has 31 polygons and is not compared, so the right
            // box keeps its face as well, though it is small itself: a face goes when a pair is
            // found. An id of -1 marks a face as removed.
            CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
            renderer.SetReferenceMode(reference);
            RENDER_GROUP* left = AddBox(renderer, {-1, 4, 0}, {0, 5, 1}, 100, extra);
            RENDER_GROUP* right = AddBox(renderer, {0, 4, 0}, {1, 5, 1}, 100);
            renderer.PrepareRayTrace();
            // Face 3 of the left box is x = 0, face 2 of the right one too.
            const bool gone = extra == 0;
            EXPECT_EQ(left->polygons[3]->id == -1, gone) << extra << " extra faces";
            EXPECT_EQ(right->polygons[2]->id == -1, gone) << extra << " extra faces";
            EXPECT_NE(left->polygons[0]->id, -1);
        }
}

TEST_F(RayTracerTest, BackFacesOfClosedGroupsAreLeftOutButOpenOnesStay)
{
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    RENDER_GROUP* box = AddBox(renderer, {-1, 4, 0}, {1, 6, 1}, 100);
    renderer.BeginGroup()->closed = 0;
    RENDER_GROUP* open = renderer.GetCurrentGroup();
    auto polygon = NewRenderPolygon(0);
    // In this order the corners turn so that the right-hand normal is +y, away from the eye. In a
    // closed group such a face could be left out; here it has to stay.
    polygon->vertices = {{-1, 8, 0}, {-1, 8, 1}, {1, 8, 1}, {1, 8, 0}};
    renderer.AddPolygon(std::move(polygon), "", false);
    renderer.PrepareRayTrace();
    // The eye at z = 2 sees the front (y = 4) and the top of the box.
    ASSERT_EQ(box->visible.size(), 2u);
    // The size is asserted first because these lines index into the list. The eye's x lies between
    // the two sides of the box, so neither side faces it.
    EXPECT_EQ(box->visible[0], box->polygons[0].get());
    EXPECT_EQ(box->visible[1], box->polygons[5].get());
    EXPECT_EQ(open->visible.size(), 1u);
}

// A closed box whose faces are cut into n x n quads: one group of 6 n² polygons.
RENDER_GROUP* AddTiledBox(CRenderer& renderer, const POINT3D& a, const POINT3D& b, int n)
{
    RENDER_GROUP* group = renderer.BeginGroup();
    group->closed = 1;
    // Gives a corner on the face across the given axis. That axis takes the low or high end of the
    // box; s and t run along the other two in x, y, z order. For axis 1, s moves along x and t
    // along z.
    auto at = [&](int axis, double s, double t, bool high) {
        const double u = axis == 0 ? (high ? b.x : a.x) : a.x + (b.x - a.x) * s;
        const double v = axis == 1 ? (high ? b.y : a.y) : a.y + (b.y - a.y) * (axis == 0 ? s : t);
        const double w = axis == 2 ? (high ? b.z : a.z) : a.z + (b.z - a.z) * t;
        return POINT3D{u, v, w};
    };
    for (int axis = 0; axis < 3; ++axis)
        for (const bool high : {false, true})
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // A tile's end is computed with the same division as the next tile's start, so
                    // neighbouring tiles share exactly equal corners and leave no gap.
                    const double s0 = double(i) / n, s1 = double(i + 1) / n, t0 = double(j) / n, t1 = double(j + 1) / n;
                    auto polygon = NewRenderPolygon(0);
                    // The corner order is the same on the low and the high side, so opposite faces
                    // turn the same way. Which faces look at the eye therefore cannot be told from
                    // the corner order alone.
                    polygon->vertices = {at(axis, s0, t0, high), at(axis, s1, t0, high), at(axis, s1, t1, high),
                                         at(axis, s0, t1, high)};
                    polygon->red = polygon->green = polygon->blue = 150;
                    renderer.AddPolygon(std::move(polygon), "", false);
                }
    return group;
}

TEST_F(RayTracerTest, ALargeClosedGroupKeepsTheSameFrontFacesWithItsOwnIndex)
{
    std::vector<std::vector<int32_t>> visible;
    // Reference mode comes first, so visible[0] is the yardstick and visible[1] the result with
    // the index.
    for (const bool reference : {true, false}) {
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        renderer.SetReferenceMode(reference);
        // 6 * 4 * 4 = 96 tiles. The eye's height of 2 lies between the bottom at 0 and the top at
        // 3.5, which leaves the 16 tiles of the front.
        RENDER_GROUP* group = AddTiledBox(renderer, {-1.5, 4, 0}, {1.5, 7, 3.5}, 4);
        ASSERT_EQ(group->PolygonCount(), 96);
        renderer.PrepareRayTrace();
        visible.emplace_back();
        for (const RENDER_POLYGON* polygon : group->visible)
            visible.back().push_back(polygon->id);
    }
    // From z = 2 the eye sees the front (y = 4), and no face of the back, top or bottom.
    EXPECT_EQ(visible[0].size(), 16u);
    // The ids are compared in order, so the index must deliver the faces in the same sequence as
    // the plain loop. Both renderers got the same polygons in the same order, which makes their
    // ids comparable.
    EXPECT_EQ(visible[1], visible[0]);
}

// Boxes, open surfaces, holes and panes at random, lit by the sun and four lights.
void RandomScene(CRenderer& renderer, unsigned seed)
{
    // The same seed gives the same scene within one run, which the comparisons between renderers
    // need. The standard leaves the exact numbers of the distributions to the library, so no test
    // should rely on a particular colour or position here.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-6, 6), size(0.3, 2.5), grey(40, 250);
    for (int i = 0; i < 30; ++i) {
        // Braces evaluate from left to right, so the draws always fall to x, y and z in that
        // order. y lies between 4 and 16, in front of the eye, and z between 0 and 2.
        const POINT3D a{coordinate(random), 4 + std::fabs(coordinate(random)) * 2, std::fabs(coordinate(random)) / 3};
        const POINT3D b{a.x + size(random), a.y + size(random), a.z + size(random)};
        AddBox(renderer, a, b, uint8_t(grey(random)));
    }
    for (int i = 0; i < 12; ++i) {
        const double x = coordinate(random), y = 5 + std::fabs(coordinate(random)) * 2, z = std::fabs(coordinate(random)) / 2;
        const double w = size(random), h = size(random);
        RENDER_POLYGON* face = AddFace(renderer, {{x, y, z}, {x + w, y + 0.3 * w, z}, {x + w, y + 0.3 * w, z + h}, {x, y, z + h}}, grey(random));
        // The twelve faces split evenly: four panes, four with a hole and four plain ones.
        if (i % 3 == 0)
            face->seeThrough = 1;
        if (i % 3 == 1) {
            auto hole = NewRenderOutline(0);
            // The hole covers the middle half of the face each way. Its y offsets are 0.3 times
            // those in x (0.3 * 0.25 = 0.075, 0.3 * 0.75 = 0.225), which keeps it in the plane of
            // the slanted face.
            hole->points = {{x + 0.25 * w, y + 0.075 * w, z + 0.25 * h}, {x + 0.75 * w, y + 0.225 * w, z + 0.25 * h},
                            {x + 0.75 * w, y + 0.225 * w, z + 0.75 * h}, {x + 0.25 * w, y + 0.075 * w, z + 0.75 * h}};
            face->AddHole(std::move(hole));
        }
    }
    // Two boxes that touch along a face, and a slanted roof.
    AddBox(renderer, {-2, 3, 0}, {-1, 4, 1}, 180);
    // Shares the face at x = -1 with the box before it, so the random scene also exercises the
    // removal of doubled faces.
    AddBox(renderer, {-1, 3, 0}, {0, 4, 1}, 120);
    AddFace(renderer, {{-3, 8, 2}, {3, 8, 2}, {3, 10, 4}, {-3, 10, 4}}, 150);
    for (int i = 0; i < 4; ++i) {
        auto light = std::make_unique<RENDER_LIGHT>();
        // The four lights get kinds 0, 1, 2 and 0. The direction and cone values are set on all of
        // them, whatever the kind.
        light->kind = i % 3;
        light->position = {coordinate(random), 6 + std::fabs(coordinate(random)), 3.0 + i};
        light->nearRange = 4;
        light->farRange = 30;
        light->colour[0] = 0.8;
        light->colour[1] = 0.6;
        light->colour[2] = 0.4;
        light->direction[1] = 0.3;
        light->direction[2] = -1;
        light->exponent = 2;
        light->coneCosine = 0.5;
        renderer.AddLight(std::move(light));
    }
}

// Duplicate faces paired through the grid: the indexed preparation marks exactly the faces
// the plain pairwise loop marks.
TEST_F(RayTracerTest, DuplicateFacesArePairedAsByThePlainLoop)
{
    using SCENE = std::function<void(CRenderer&)>;
    // A square at x = 0 in a group of its own, its corners in the given order.
    const auto square = [](CRenderer& renderer, std::initializer_list<int> order, bool closed, double shift = 0.0) {
        // Corner order and shift are the two things that vary between copies: the order must not
        // matter to the pairing, the shift must matter once it passes the tolerance.
        const POINT3D corners[4] = {{0, 4, 0}, {0, 5, 0}, {0, 5, 1}, {0, 4, 1}};
        renderer.BeginGroup()->closed = closed ? 1 : 0;
        auto polygon = NewRenderPolygon(0);
        for (const int k : order)
            polygon->vertices.push_back({corners[k].x + shift, corners[k].y, corners[k].z});
        renderer.AddPolygon(std::move(polygon), "", false);
    };
    struct CASE {
        const char* name;
        SCENE build;
        int removed; // faces marked in the whole scene
    };
    // Removal goes by pairs. Four boxes in a row share three faces, and both copies of each go,
    // which makes 6. Of three equal squares two go as a pair and the third is left without a
    // partner, which makes 2.
    const CASE cases[] = {
        {"touching closed boxes", [](CRenderer& r) { AddBox(r, {-1, 4, 0}, {0, 5, 1}, 100);
                                                     AddBox(r, {0, 4, 0}, {1, 5, 1}, 100); }, 2},
        {"a row of four boxes", [](CRenderer& r) { for (int i = 0; i < 4; ++i) AddBox(r, {double(i), 4, 0}, {i + 1.0, 5, 1}, 100); }, 6},
        {"reversed and rotated order", [&](CRenderer& r) { square(r, {0, 1, 2, 3}, true);
                                                           square(r, {2, 1, 0, 3}, true); }, 2},
        // Only the closed group's copy goes.
        {"closed against open", [&](CRenderer& r) { square(r, {0, 1, 2, 3}, true);
                                                    square(r, {3, 0, 1, 2}, false); }, 1},
        {"three copies", [&](CRenderer& r) { square(r, {0, 1, 2, 3}, true); square(r, {1, 2, 3, 0}, true);
                                             square(r, {0, 3, 2, 1}, true); }, 2},
        {"within the tolerance", [&](CRenderer& r) { square(r, {0, 1, 2, 3}, true);
                                                     square(r, {0, 1, 2, 3}, true, 0.00005); }, 2},
        // The grid's cells border at x = 0: the copies lie in neighbouring cells.
        {"across a cell border", [&](CRenderer& r) { square(r, {0, 1, 2, 3}, true, -0.00002);
                                                     // The copies are 0.00004 apart, within the
                                                     // tolerance, but on different sides of x = 0. A
                                                     // search that looked in one cell alone would miss
                                                     // the pair.
                                                     square(r, {1, 2, 3, 0}, true, 0.00002); }, 2},
        {"outside the tolerance", [&](CRenderer& r) { square(r, {0, 1, 2, 3}, true);
                                                      square(r, {0, 1, 2, 3}, true, 0.0002); }, 0},
        // A group of 31 polygons is never compared; one of 30 is.
        {"group of 31", [](CRenderer& r) { AddBox(r, {-1, 4, 0}, {0, 5, 1}, 100, 25);
                                           AddBox(r, {0, 4, 0}, {1, 5, 1}, 100); }, 0},
        {"group of 30", [](CRenderer& r) { AddBox(r, {-1, 4, 0}, {0, 5, 1}, 100, 24);
                                           AddBox(r, {0, 4, 0}, {1, 5, 1}, 100); }, 2},
        {"random scene", [](CRenderer& r) { RandomScene(r, 2); }, -1},
    };
    for (const CASE& c : cases) {
        // The mode serves as index: marks[0] comes from the indexed preparation, marks[1] from the
        // reference one.
        std::vector<int> marks[2];
        for (const bool reference : {false, true}) {
            CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
            renderer.SetReferenceMode(reference);
            c.build(renderer);
            renderer.PrepareRayTrace();
            // Stories, groups and polygons are walked in the order they were built, the same in
            // both renderers, so entry k means the same face in both lists.
            for (const auto& story : renderer.Stories())
                for (const auto& group : story->groups)
                    for (const auto& polygon : group->polygons)
                        marks[reference].push_back(polygon->id == -1 ? 1 : 0);
        }
        EXPECT_EQ(marks[0], marks[1]) << c.name;
        // The random scene gives -1 because its number of doubled faces is not known beforehand;
        // there the comparison with the reference has to do.
        if (c.removed >= 0) {
            EXPECT_EQ(std::count(marks[0].begin(), marks[0].end(), 1), c.removed) << c.name;
        }
    }
}

TEST_F(RayTracerTest, ReferenceAndIndexedPicturesAreTheSameAtAnyThreadCount)
{
    Settings().SetByte(RenderField::Shadows, 1);
    Settings().SetByte(RenderField::AntiAlias, 1);
    Settings().SetDouble(RenderField::SunAzimuth, 230.0);
    Settings().SetDouble(RenderField::SunElevation, 40.0);
    Settings().SetInt(RenderField::ResolutionX, 96);
    Settings().SetInt(RenderField::ResolutionY, 72);
    // Three seeds with exact and approximate shadows make six scenes of four pictures each; the
    // picture size is a compromise between detail and running time.
    for (const unsigned seed : {1u, 2u, 3u})
        for (const uint8_t approximate : {0, 1}) {
            Settings().SetByte(RenderField::ApproxShadows, approximate);
            auto scene = [seed](CRenderer& renderer) { RandomScene(renderer, seed); };
            const std::vector<uint8_t> reference = RenderPicture(1, true, scene);
            // Each pixel is packed into one number so that distinct colours can be counted. Two
            // blank pictures would be equal too, so the scene must show more than 50 colours
            // before equality means anything.
            std::set<int> colours;
            for (size_t i = 0; i + 2 < reference.size(); i += 3)
                colours.insert(reference[i] << 16 | reference[i + 1] << 8 | reference[i + 2]);
            EXPECT_GT(colours.size(), 50u) << "the scene shows something";
            for (const int threads : {1, 8}) {
                // The comparison is byte for byte. No pixel may depend on the thread that draws it
                // or on the order in which an index offers its candidates.
                EXPECT_EQ(RenderPicture(threads, false, scene), reference)
                    << "seed " << seed << ", approximate " << int(approximate) << ", " << threads << " threads";
            }
            EXPECT_EQ(RenderPicture(8, true, scene), reference) << "reference at 8 threads";
        }
}

TEST_F(RayTracerTest, DamagedSettingsRenderWithoutAFault)
{
    // Texts without their terminating zero, and a sky bitmap that is not there.
    Settings().SetByte(RenderField::SkyBitmap, 1);
    // Fills the texts to their last byte, so code that looks for a terminating zero inside the
    // field finds none and has to stop at the field's size.
    std::fill_n(Settings().Data() + RenderField::SkyPath, RenderField::SkyPathSize, uint8_t('A'));
    std::fill_n(Settings().Data() + RenderField::GroundTexture, RenderField::GroundTextureSize, uint8_t('B'));
    Settings().SetInt(RenderField::ResolutionX, 1 << 30);
    Settings().SetInt(RenderField::ResolutionY, -7);
    {
        CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
        // A width of 1 << 30 is cut to the largest picture side and a height of -7 is raised to
        // 10, before any picture memory depends on them.
        EXPECT_EQ(renderer.GetImageWidth(), kMaxPictureSide);
        EXPECT_EQ(renderer.GetImageHeight(), 10);
    }
    // The height stays at -7 and so counts as 10 rows, which gives 16 * 10 * 3 = 480 bytes below.
    Settings().SetInt(RenderField::ResolutionX, 16);
    for (const size_t field : {RenderField::EyeX, RenderField::AngleZ, RenderField::Brightness, RenderField::FogMax,
                               RenderField::GroundLevel, RenderField::SunElevation}) {
        // Fog and shadows are switched on so that the damaged fields belonging to them take part
        // in the rendering.
        Settings().SetByte(RenderField::Fog, 1);
        Settings().SetByte(RenderField::Shadows, 1);
        const double before = Settings().GetDouble(field);
        Settings().SetDouble(field, NAN);
        const std::vector<uint8_t> picture = RenderPicture(2, false, [](CRenderer& r) { RandomScene(r, 5); });
        EXPECT_EQ(picture.size(), 16u * 10u * 3u) << field;
        // Puts the number back so that each round has one damaged field, and a failure points to
        // it.
        Settings().SetDouble(field, before);
    }
}

// A texture of the given width, one row, 8-bit with palette entry i = (i, 2i, 3i) and
// pixel x holding index 10 + x, or 24-bit with pixel x = (x, 100, 200).
RENDER_TEXTURE MakeTexture(int width, bool is24Bit)
{
    RENDER_TEXTURE texture;
    texture.pixelWidth = width;
    texture.pixelHeight = texture.rows = 1;
    texture.is24Bit = is24Bit ? 1 : 0;
    // Rows are padded to a multiple of 4 bytes: an 8-bit row of 1 pixel takes 4 bytes, a 24-bit
    // row of 4 pixels takes 12.
    texture.stride = ((is24Bit ? 3 : 1) * width + 3) / 4 * 4;
    texture.pixels.assign(size_t(texture.stride), 0);
    if (!is24Bit) {
        texture.palette.assign(1024, 0);
        for (int i = 0; i < 256; ++i) {
            // An entry takes four bytes, stored blue, green, red and one that stays 0. The larger
            // products wrap in a byte, but the tests read entries 10 to 13, where 3 * 13 = 39
            // still fits.
            texture.palette[size_t(4 * i)] = uint8_t(3 * i);
            texture.palette[size_t(4 * i + 1)] = uint8_t(2 * i);
            texture.palette[size_t(4 * i + 2)] = uint8_t(i);
        }
    }
    for (int x = 0; x < width; ++x) {
        if (is24Bit) {
            // Pixels of 24 bits are stored blue first as well, so the column number goes into the
            // third byte, which is read back as red.
            texture.pixels[size_t(3 * x)] = 200;
            texture.pixels[size_t(3 * x + 1)] = 100;
            texture.pixels[size_t(3 * x + 2)] = uint8_t(x);
        } else {
            texture.pixels[size_t(x)] = uint8_t(10 + x);
        }
    }
    return texture;
}

TEST(RenderTexelTest, ColumnZeroReadsColumnOneWithinTheRow)
{
    struct CASE {
        const char* name;
        int width;
        bool is24Bit;
        int32_t column, row;
        int32_t index;
        int red;
    };
    // The 8-bit pixels hold 10 + column, so the index shows which column was read: 12 means column
    // 2. Column 9 of row 5 ends at the last column of the only row, index 13. With 24 bits red
    // itself is the column.
    const CASE cases[] = {
        {"8-bit column 2", 4, false, 2, 0, 12, 12},
        {"8-bit column 0 reads column 1", 4, false, 0, 0, 11, 11},
        // A 1-pixel texture has no column 1: it reads its only column.
        {"1 pixel wide", 1, false, 0, 0, 10, 10},
        {"beyond the row stays on it", 4, false, 9, 5, 13, 13},
        {"24-bit gives no palette index", 4, true, 3, 0, -1, 3},
        {"24-bit column 0 reads column 1", 4, true, 0, 0, -1, 1},
    };
    for (const CASE& c : cases) {
        const RENDER_TEXTURE texture = MakeTexture(c.width, c.is24Bit);
        uint8_t r = 0, g = 0, b = 0;
        EXPECT_EQ(texture.GetTexel(c.column, c.row, r, g, b), c.index) << c.name;
        EXPECT_EQ(r, c.red) << c.name;
    }
    RENDER_TEXTURE failed;
    failed.failed = 1;
    // The channels start at 1 so that the check fails if GetTexel returns without writing them. A
    // failed texture has no pixels and must still give black.
    uint8_t r = 1, g = 1, b = 1;
    failed.GetTexel(1, 0, r, g, b);
    EXPECT_EQ(r + g + b, 0);
}

TEST(RenderTexelTest, TexelIndexesRepeatMirroredAndNeverTruncateNonNumbers)
{
    struct CASE {
        double value;
        int32_t size, want;
    };
    // The sign is dropped and the whole part taken modulo the size: 5.7 and -5.7 both give 5 % 4 =
    // 1. NaN, infinity and 1e300 fit no integer, and converting them is undefined in C++, so they
    // must be caught before the cast.
    const CASE cases[] = {{5.7, 4, 1}, {-5.7, 4, 1}, {-0.5, 4, 0}, {3.99, 4, 3}, {NAN, 4, 0}, {INFINITY, 4, 0}, {1e300, 4, 0}};
    for (const CASE& c : cases)
        EXPECT_EQ(TexelIndex(c.value, c.size), c.want) << c.value;
}

TEST(RenderTexelTest, TheSkyOpensOnlyRegularFiles)
{
    // /dev/zero can be opened but never ends, and /tmp is a directory, so a successful open is not
    // enough to accept a path. The failure shows in the flag, not as an exception.
    for (const char* path : {"/dev/zero", "/tmp", "", "/no/such/sky.bmp"})
        EXPECT_TRUE(RENDER_TEXTURE(std::string(path)).failed) << path;
}

// Keeps the last value of each call, which is enough to tell how the report ended but not which
// steps led there.
struct RECORDING_PROGRESS : CRenderProgress {
    void SetText(int id) override { text = id; }
    void SetRange(double total) override { range = total; }
    void SetPosition(double position) override { last = position; }
    int text = 0;
    double range = 0, last = 0;
};

TEST_F(RayTracerTest, TheSceneBuildReportsItsProgressByStory)
{
    CProject project("İLERLEME");
    project.InsertStory(0, true);
    // The elevations are brought up to date after the story is inserted and before the scene is
    // built from the project.
    project.UpdateElevations();
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "r");
    RECORDING_PROGRESS progress;
    renderer.SetProgress(&progress);
    renderer.BuildScene(project);
    EXPECT_EQ(progress.text, 21980);
    EXPECT_EQ(progress.range, 2);
    // The last position equals the range, so the progress display ends full.
    EXPECT_EQ(progress.last, 2);
}

} // namespace
