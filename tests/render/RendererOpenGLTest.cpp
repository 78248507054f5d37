#include "render/Renderer.h"

#include "architecture/OffscreenGL.h"
#include "model/Settings.h"
#include "render/FaceModel.h"
#include "render/RayContext.h"
#include "render/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A 4 x 4 texture, 24-bit, every texel green.
std::unique_ptr<RENDER_TEXTURE> GreenLoader(const std::string& name, int32_t)
{
    auto texture = std::make_unique<RENDER_TEXTURE>();
    texture->name = name;
    texture->pixelWidth = texture->pixelHeight = texture->rows = 4;
    texture->stride = 12;
    texture->is24Bit = 1;
    texture->pixels.assign(48, 0);
    for (size_t i = 1; i < 48; i += 3)
        texture->pixels[i] = 255;
    return texture;
}

// The green texture with its upper two rows red (rows are stored from the bottom).
std::unique_ptr<RENDER_TEXTURE> RedOverGreenLoader(const std::string& name, int32_t)
{
    std::unique_ptr<RENDER_TEXTURE> texture = GreenLoader(name, 0);
    for (size_t i = 24; i < 48; i += 3) {
        texture->pixels[i + 1] = 0;
        texture->pixels[i + 2] = 255;
    }
    return texture;
}

// The render settings put back after each test; a camera at (0, -5, 0) looking along +y on
// a 100 x 100 picture; an off-screen OpenGL context of that size.
class RendererOpenGLTest : public ::testing::Test {
protected:
    RendererOpenGLTest() : gl(100, 100)
    {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        saved.assign(record.Data(), record.Data() + record.Size());
        record.SetDouble(RenderField::EyeX, 0.0);
        record.SetDouble(RenderField::EyeY, -5.0);
        record.SetDouble(RenderField::EyeZ, 0.0);
        record.SetInt(RenderField::ResolutionX, 100);
        record.SetInt(RenderField::ResolutionY, 100);
        previousLoader = SetRenderTextureLoader(&GreenLoader);
        ClearRenderMeshes();
    }
    ~RendererOpenGLTest() override
    {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        std::copy(saved.begin(), saved.end(), record.Data());
        SetRenderTextureLoader(previousLoader);
        ClearRenderMeshes();
    }
    static RENDER_POLYGON* AddQuad(CRenderer& renderer, double x0, double x1, double y, double z0, double z1,
                                   uint8_t r, uint8_t g, uint8_t b, const std::string& texture = "")
    {
        auto polygon = NewRenderPolygon(0);
        polygon->vertices = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
        polygon->red = r;
        polygon->green = g;
        polygon->blue = b;
        return renderer.AddPolygon(std::move(polygon), texture, false);
    }
    static void SetMode(int32_t display, int32_t texture)
    {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        record.SetInt(RenderField::GlDisplayMode, display);
        record.SetInt(RenderField::GlTextureMode, texture);
    }
    struct RGB {
        int r, g, b;
    };
    static RGB At(const CRenderer& renderer, int x, int y)
    {
        const uint8_t* p = renderer.ViewPicture().Pixel(x, y);
        return {p[2], p[1], p[0]};
    }
    static bool IsRed(const RGB& c) { return c.r > 100 && c.g < 60 && c.b < 60; }
    std::vector<uint8_t> saved;
    RenderTextureLoader previousLoader = nullptr;
    COffscreenGL gl;
};

struct SEGMENT_CASE {
    const char* name;
    POINT3D a, b;
    bool shown;
    int x1, y1, x2, y2;
};

TEST_F(RendererOpenGLTest, ProjectSegmentCutsClipsAndDropsWhatIsNotSeen)
{
    // 0.4 to the image plane, 0.004 per pixel: a point at depth 5 lands 100 * x / 5 from the centre.
    const SEGMENT_CASE cases[] = {
        {"in front", {-0.5, 0.0, -0.5}, {0.5, 0.0, 0.5}, true, 40, 60, 60, 40},
        {"both behind", {0.0, -6.0, 0.0}, {1.0, -7.0, 0.0}, false, 0, 0, 0, 0},
        // Projected through the eye the point behind would land at (48, 52), across the centre.
        {"one behind: cut at the image plane", {0.1, 0.0, 0.1}, {0.1, -10.0, 0.1}, true, 52, 48, 75, 25},
        {"clipped at the picture's edge", {-5.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, true, 50, 50, 0, 50},
        {"wholly outside the picture", {-5.0, 0.0, 2.0}, {-4.0, 0.0, 2.0}, false, 0, 0, 0, 0},
        {"a point level with the eye goes to the centre", {1.0, -5.0, 0.0}, {0.0, 0.0, 0.5}, true, 50, 50, 50, 40},
    };
    CRenderer renderer(CRenderer::KIND_PERSPECTIVE, "p");
    for (const SEGMENT_CASE& c : cases) {
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        ASSERT_EQ(renderer.ProjectSegment(SEGMENT3D{c.a, c.b}, x1, y1, x2, y2), c.shown) << c.name;
        if (!c.shown)
            continue;
        EXPECT_NEAR(x1, c.x1, 1) << c.name;
        EXPECT_NEAR(y1, c.y1, 1) << c.name;
        EXPECT_NEAR(x2, c.x2, 1) << c.name;
        EXPECT_NEAR(y2, c.y2, 1) << c.name;
    }
}

TEST_F(RendererOpenGLTest, TexturesBecomePowerOfTwoSquaresWithTheirAspect)
{
    ASSERT_TRUE(gl.IsReady());
    struct CASE {
        const char* name;
        int w, h, exponent, is24;
        int side;
        double aspect;
    };
    const CASE cases[] = {
        {"256 x 64 at 7: the smaller side rules", 256, 64, 7, 1, 64, 4.0},
        {"128 x 128 is kept", 128, 128, 7, 1, 128, 1.0},
        {"300 x 300 at 7: capped at 128", 300, 300, 7, 1, 128, 1.0},
        {"an 8-bit 5 x 3 through its palette", 5, 3, 7, 0, 2, 5.0 / 3.0},
    };
    for (const CASE& c : cases) {
        RENDER_TEXTURE source;
        source.pixelWidth = c.w;
        source.pixelHeight = source.rows = c.h;
        source.is24Bit = uint8_t(c.is24);
        source.stride = ((c.is24 ? c.w * 3 : c.w) + 3) & ~3;
        source.pixels.assign(size_t(source.stride) * size_t(c.h), c.is24 ? 200 : 1);
        if (!c.is24) {
            source.palette.assign(1024, 0);
            source.palette[4] = 10;    // entry 1: blue 10, green 20, red 30
            source.palette[5] = 20;
            source.palette[6] = 30;
        }
        const auto prepared = PrepareGLTexture(source, c.exponent);
        ASSERT_FALSE(prepared->failed) << c.name;
        EXPECT_EQ(prepared->pixelWidth, c.side) << c.name;
        EXPECT_EQ(prepared->pixelHeight, c.side) << c.name;
        EXPECT_DOUBLE_EQ(prepared->aspect, c.aspect) << c.name;
        const uint8_t want[3] = {uint8_t(c.is24 ? 200 : 10), uint8_t(c.is24 ? 200 : 20), uint8_t(c.is24 ? 200 : 30)};
        EXPECT_EQ(prepared->pixels[0], want[0]) << c.name;
        EXPECT_EQ(prepared->pixels[2], want[2]) << c.name;
    }
    RENDER_TEXTURE failed;
    failed.failed = 1;
    EXPECT_TRUE(PrepareGLTexture(failed, 7)->failed);
}

TEST_F(RendererOpenGLTest, SolidQuadFillsItsProjectedRectangle)
{
    ASSERT_TRUE(gl.IsReady());
    CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
    AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 255, 0, 0);
    renderer.RenderOpenGL(false, nullptr, 100, 100);
    // 45 degrees of view: at depth 5 the picture is 2 * 2.07 high, so the quad spans 26..74.
    EXPECT_TRUE(IsRed(At(renderer, 50, 50)));
    EXPECT_TRUE(IsRed(At(renderer, 28, 72)));
    EXPECT_TRUE(IsRed(At(renderer, 72, 28)));
    EXPECT_FALSE(IsRed(At(renderer, 22, 50)));
    EXPECT_FALSE(IsRed(At(renderer, 50, 78)));
    // The picture is what the context holds, red and blue in their places.
    EXPECT_EQ(At(renderer, 50, 50).r, gl.Pixel(50, 50).r);
    EXPECT_EQ(At(renderer, 50, 50).b, gl.Pixel(50, 50).b);
}

// A 2 x 2 m red wall at depth 5 with one opening, the opening's ring run either way: the
// wall is drawn less the part of the opening that lies on it, whether the opening lies inside
// it, touches its outline or crosses it (a door taller than its wall).
TEST_F(RendererOpenGLTest, AWallIsDrawnLessItsOpeningWhereverTheOpeningLies)
{
    ASSERT_TRUE(gl.IsReady());
    struct CASE {
        const char* name;
        double x0, x1, z0, z1;   // the opening; none when empty
        double wallArea;         // what is left of the wall, m2
    };
    const CASE cases[] = {
        {"no opening", 0, 0, 0, 0, 4.0},
        {"inside", -0.5, 0.5, -0.5, 0.5, 3.0},
        {"touching the top", -0.5, 0.5, 0.0, 1.0, 3.0},
        {"crossing the top", -0.5, 0.5, 0.0, 1.5, 3.0},
        {"crossing a side", 0.5, 1.5, -0.5, 0.5, 3.5},
        {"crossing two sides", -1.5, 1.5, -0.5, 0.5, 2.0},
        {"wholly outside", 1.5, 1.9, -0.5, 0.5, 4.0},
    };
    // 45 degrees of view over 100 pixels at depth 5.
    const double pixelsPerMetre = 100.0 / (2.0 * 5.0 * std::tan(22.5 * 3.14159265358979 / 180.0));
    for (const CASE& c : cases)
        for (bool reversed : {false, true}) {
            CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
            RENDER_POLYGON* wall = AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 255, 0, 0);
            if (c.x1 > c.x0) {
                auto hole = std::make_unique<RENDER_OUTLINE>();
                hole->points = {{c.x0, 0.0, c.z0}, {c.x1, 0.0, c.z0}, {c.x1, 0.0, c.z1}, {c.x0, 0.0, c.z1}};
                if (reversed)
                    std::reverse(hole->points.begin(), hole->points.end());
                wall->holes.push_back(std::move(hole));
            }
            renderer.RenderOpenGL(false, nullptr, 100, 100);
            int red = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    red += IsRed(At(renderer, x, y)) ? 1 : 0;
            const double expected = c.wallArea * pixelsPerMetre * pixelsPerMetre;
            // Edge pixels go either way: half a pixel along every outline.
            EXPECT_NEAR(red, expected, 0.5 * 16.0 * pixelsPerMetre) << c.name << (reversed ? ", reversed" : "");
        }
}

// One renderer draws frames of changing sizes and colours, as a view that is resized and
// redrawn does: each picture is exactly the context's pixels (blue, green, red), with nothing
// left of an earlier frame, and rows padded with zeros. An odd width makes the padding.
TEST_F(RendererOpenGLTest, EachPictureIsTheContextsPixelsWhateverCameBefore)
{
    ASSERT_TRUE(gl.IsReady());
    struct CASE {
        int width, height;
        uint8_t r, g, b;
    };
    const CASE cases[] = {{100, 100, 255, 0, 0}, {61, 43, 0, 200, 0}, {61, 43, 0, 0, 220},
                          {100, 100, 30, 90, 160}, {61, 43, 255, 0, 0}};
    CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
    RENDER_POLYGON* quad = AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 0, 0, 0);
    for (const CASE& c : cases) {
        quad->red = c.r;
        quad->green = c.g;
        quad->blue = c.b;
        renderer.RenderOpenGL(false, nullptr, c.width, c.height);
        const RENDER_BITMAP& picture = renderer.ViewPicture();
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        int wrong = 0, padding = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const RGB seen = At(renderer, x, y);
                const COffscreenGL::RGB held = gl.Pixel(x, y);
                wrong += seen.r != held.r || seen.g != held.g || seen.b != held.b;
            }
            for (int i = c.width * 3; i < picture.stride; ++i)
                padding += picture.pixels[size_t(y) * size_t(picture.stride) + size_t(i)] != 0;
        }
        EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
        EXPECT_EQ(padding, 0) << c.width << " x " << c.height;
        EXPECT_EQ(At(renderer, c.width / 2, c.height / 2).b > 100, c.b > 100) << c.width << " x " << c.height;
    }
}

TEST_F(RendererOpenGLTest, DarkPolygonsAreDrawnWhite)
{
    ASSERT_TRUE(gl.IsReady());
    struct CASE {
        const char* name;
        uint8_t r, g, b;
        uint8_t wantR;
    };
    const CASE cases[] = {
        {"black", 0, 0, 0, 255},
        {"all channels below 5", 4, 4, 4, 255},
        {"one channel at 5 keeps its colour", 5, 0, 0, 5},
    };
    for (const CASE& c : cases) {
        CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
        RENDER_POLYGON* quad = AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, c.r, c.g, c.b);
        renderer.RenderOpenGL(false, nullptr, 100, 100);
        EXPECT_EQ(quad->red, c.wantR) << c.name;
        const RGB centre = At(renderer, 50, 50);
        if (c.wantR == 255) {
            EXPECT_GT(centre.g, 150) << c.name;
            EXPECT_NEAR(centre.r, centre.b, 2) << c.name;
        } else {
            EXPECT_LT(centre.g, 20) << c.name;
        }
    }
}

TEST_F(RendererOpenGLTest, WireframeAndHiddenLineDrawOutlinesOnly)
{
    ASSERT_TRUE(gl.IsReady());
    // A red quad at depth 5 and, in front of its top edge, a green one at depth 4 (rows
    // 65..95 of column 50); the red top edge lies on row 74.
    auto redInColumn = [](const CRenderer& renderer, int x) {
        for (int y = 70; y <= 78; ++y)
            if (IsRed(At(renderer, x, y)))
                return true;
        return false;
    };
    struct CASE {
        const char* name;
        int32_t mode;
        bool redBehindGreen;
    };
    const CASE cases[] = {
        {"wireframe: no depth test", 0, true},
        {"hidden line: the black fill hides the edge behind", 1, false},
    };
    for (const CASE& c : cases) {
        SetMode(c.mode, 2);
        CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
        AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 255, 0, 0);
        AddQuad(renderer, -0.5, 0.5, -1.0, 0.5, 1.5, 0, 255, 0);
        renderer.RenderOpenGL(false, nullptr, 100, 100);
        const RGB inside = At(renderer, 50, 40);
        EXPECT_LT(inside.r + inside.g + inside.b, 10) << c.name << ": the inside stays clear";
        EXPECT_EQ(redInColumn(renderer, 50), c.redBehindGreen) << c.name;
        EXPECT_TRUE(redInColumn(renderer, 30)) << c.name << ": the edge beside the green quad shows";
    }
}

TEST_F(RendererOpenGLTest, AKeptContextStartsEachDrawingAfresh)
{
    ASSERT_TRUE(gl.IsReady());
    // A solid view in white fog, then a wireframe one in the same context without fog.
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetByte(RenderField::Fog, 1);
    record.SetDouble(RenderField::FogMin, 1.0);
    record.SetDouble(RenderField::FogMax, 50.0);
    record.SetInt(RenderField::FogColour, 7);
    {
        CRenderer foggy(CRenderer::KIND_OPENGL, "gl");
        AddQuad(foggy, -1.0, 1.0, 0.0, -1.0, 1.0, 255, 0, 0);
        foggy.RenderOpenGL(false, nullptr, 100, 100);
        const RGB sky = At(foggy, 5, 5);
        ASSERT_GT(sky.r + sky.g + sky.b, 300) << "the fog colour clears the picture";
    }
    record.SetByte(RenderField::Fog, 0);
    SetMode(0, 2);
    CRenderer wire(CRenderer::KIND_OPENGL, "gl");
    AddQuad(wire, -1.0, 1.0, 0.0, -1.0, 1.0, 255, 0, 0);
    wire.RenderOpenGL(false, nullptr, 100, 100);
    const RGB corner = At(wire, 5, 5);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    bool edge = false;
    for (int x = 22; x <= 30; ++x)
        edge = edge || (At(wire, x, 50).r == 255 && At(wire, x, 50).g == 0);
    EXPECT_TRUE(edge) << "the outline in its own colour, unlit";
}

// Drawings that each leave other light, fog, colour and mode state in the context: any of
// them drawn after any other in one kept context gives the pixels it gives alone in a fresh
// one.
TEST_F(RendererOpenGLTest, EachDrawingInAKeptContextIsWhatItIsAlone)
{
    struct DRAWING {
        const char* name;
        int32_t display, texture;
        bool fog;
        int32_t lightKind;   // -1: no light
        double coneCosine;
    };
    const DRAWING drawings[] = {
        {"point-lit wall", 2, 0, false, RENDER_LIGHT::POINT, 0.0},
        {"wall under a narrow cone", 2, 0, false, RENDER_LIGHT::CONE, std::cos(5.0 * 3.14159265358979 / 180.0)},
        {"directed light in fog", 2, 0, true, RENDER_LIGHT::DIRECTED, 0.0},
        {"hidden lines", 1, 0, false, -1, 0.0},
        {"unlit", 2, 0, false, -1, 0.0},
        {"textured", 2, 2, false, RENDER_LIGHT::POINT, 0.0},
        {"textured unlit", 2, 2, false, -1, 0.0},
        {"textured nearest in fog", 2, 1, true, RENDER_LIGHT::DIRECTED, 0.0},
    };
    const auto draw = [](const DRAWING& d) {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        record.SetByte(RenderField::Fog, d.fog ? 1 : 0);
        record.SetDouble(RenderField::FogMin, 1.0);
        record.SetDouble(RenderField::FogMax, 20.0);
        record.SetInt(RenderField::FogColour, 7);
        SetMode(d.display, d.texture);
        CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
        const std::string texture = d.texture != 0 ? "green.bmp" : "";
        AddQuad(renderer, -1.5, 0.5, 0.0, -1.0, 1.0, 200, 60, 40, texture);
        AddQuad(renderer, 0.5, 1.5, 1.0, -1.0, 1.0, 40, 60, 200);
        if (d.lightKind >= 0) {
            auto light = std::make_unique<RENDER_LIGHT>();
            light->kind = d.lightKind;
            light->position = {-3.0, -4.0, 2.0};
            light->direction[0] = 0.4;
            light->direction[1] = 1.0;
            light->direction[2] = -0.3;
            light->exponent = 2.0;
            light->coneCosine = d.coneCosine;
            light->nearRange = 6.0;
            light->colour[0] = light->colour[1] = light->colour[2] = 1.0;
            renderer.AddLight(std::move(light));
        }
        renderer.RenderOpenGL(false, nullptr, 100, 100);
        return renderer.ViewPicture().pixels;
    };
    std::vector<std::vector<uint8_t>> alone;
    for (const DRAWING& d : drawings) {
        COffscreenGL fresh(100, 100);
        ASSERT_TRUE(fresh.IsReady());
        alone.push_back(draw(d));
    }
    for (size_t first = 0; first < std::size(drawings); ++first)
        for (size_t second = 0; second < std::size(drawings); ++second) {
            COffscreenGL kept(100, 100);
            draw(drawings[first]);
            const std::vector<uint8_t> after = draw(drawings[second]);
            size_t differing = 0;
            for (size_t i = 0; i < after.size(); ++i)
                differing += after[i] != alone[second][i] ? 1 : 0;
            EXPECT_EQ(differing, 0u) << drawings[second].name << " after " << drawings[first].name;
        }
}

// A light without intensity adds nothing, as the ray tracer has it: the wall looks as it does
// with no light at all.
TEST_F(RendererOpenGLTest, ALightOfNoIntensityGivesNoLight)
{
    ASSERT_TRUE(gl.IsReady());
    SetMode(2, 0);
    std::vector<uint8_t> pictures[2];
    for (int withLight = 0; withLight < 2; ++withLight) {
        CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
        AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 120, 120, 120);
        if (withLight) {
            auto light = std::make_unique<RENDER_LIGHT>();
            light->position = {0.0, -3.0, 0.0};
            light->nearRange = 0.0;
            light->colour[0] = light->colour[1] = light->colour[2] = 1.0;
            renderer.AddLight(std::move(light));
        }
        renderer.RenderOpenGL(false, nullptr, 100, 100);
        pictures[withLight] = renderer.ViewPicture().pixels;
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST_F(RendererOpenGLTest, TexturedQuadShowsItsTexels)
{
    ASSERT_TRUE(gl.IsReady());
    struct CASE {
        const char* name;
        int32_t textureMode;
        bool green;
    };
    const CASE cases[] = {
        {"linear textures", 2, true},
        {"nearest textures", 1, true},
        {"no textures: the polygon's colour", 0, false},
    };
    for (const CASE& c : cases) {
        SetMode(2, c.textureMode);
        CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
        AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 255, 0, 0, "green.bmp");
        renderer.RenderOpenGL(false, nullptr, 100, 100);
        const RGB centre = At(renderer, 50, 50);
        EXPECT_EQ(centre.g > 100 && centre.r < 60, c.green) << c.name;
        EXPECT_EQ(IsRed(centre), !c.green) << c.name;
    }
}

// A texture of one metre, its lower two rows green and its upper two red, on a 2 x 2 m wall
// facing the camera: the wall shows both, each in about half of it, as the texture repeats
// twice across the wall each way.
TEST_F(RendererOpenGLTest, ATexturedWallShowsTheRowsOfItsTexture)
{
    ASSERT_TRUE(gl.IsReady());
    const RenderTextureLoader green = SetRenderTextureLoader(&RedOverGreenLoader);
    ClearRenderMeshes();
    SetMode(2, 1);
    CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
    AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 90, 90, 90, "rows.bmp");
    renderer.RenderOpenGL(false, nullptr, 100, 100);
    int red = 0, greenCount = 0, wall = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) {
            const RGB c = At(renderer, x, y);
            wall += 1;
            red += c.r > 100 && c.g < 60 ? 1 : 0;
            greenCount += c.g > 100 && c.r < 60 ? 1 : 0;
        }
    EXPECT_GT(red, wall / 3);
    EXPECT_GT(greenCount, wall / 3);
    SetRenderTextureLoader(green);
    ClearRenderMeshes();
}

// A 2 x 2 m upright wall across the view with a 1 m texture whose top half is red and bottom
// half green (rows are stored from the bottom): the wall shows red above green in the OpenGL
// view and in the ray tracer alike, wherever the wall stands against the eye and the world
// origin, and whether its points run left to right or right to left (each from a lower
// corner, where its texture starts).
TEST_F(RendererOpenGLTest, ATextureStandsTheSameWayUpInBothRenderers)
{
    ASSERT_TRUE(gl.IsReady());
    const RenderTextureLoader green = SetRenderTextureLoader(&RedOverGreenLoader);
    SetMode(2, 1);
    // The ground below the wall, so the ray tracer sees the wall's lower half.
    TheSettings().Record(RENDER_DEFAULTS).SetDouble(RenderField::GroundLevel, -10.0);
    // The eye is at (0, -5, 0) looking along +y; a wall at y = -2 stands between it and the
    // world origin, one at 0 holds the origin, one at 2 has both on the same side.
    for (double y : {-2.0, 0.0, 2.0})
        for (bool reversed : {false, true}) {
            const std::string name = "wall at y " + std::to_string(y) + (reversed ? " right to left" : "");
            const auto addWall = [&](CRenderer& renderer) {
                auto polygon = NewRenderPolygon(0);
                polygon->vertices = {{-1.0, y, -1.0}, {1.0, y, -1.0}, {1.0, y, 1.0}, {-1.0, y, 1.0}};
                if (reversed)
                    polygon->vertices = {{1.0, y, -1.0}, {-1.0, y, -1.0}, {-1.0, y, 1.0}, {1.0, y, 1.0}};
                polygon->red = polygon->green = polygon->blue = 90;
                renderer.AddPolygon(std::move(polygon), "updown.bmp", false);
            };
            // Each 1 m copy of the texture: red in its upper half, green in its lower one.
            const double heights[] = {0.75, -0.25, 0.25, -0.75};
            const bool redAt[] = {true, true, false, false};

            ClearRenderMeshes();
            CRenderer gl(CRenderer::KIND_OPENGL, "gl");
            addWall(gl);
            gl.RenderOpenGL(false, nullptr, 100, 100);
            for (size_t i = 0; i < std::size(heights); ++i) {
                // 100 pixels per unit at depth 1; rows counted from the bottom of the picture.
                const int row = 50 + int(std::lround(100.0 * heights[i] / (y + 5.0)));
                const RGB c = At(gl, 50, row);
                EXPECT_EQ(c.r > c.g, redAt[i]) << name << ", OpenGL at z " << heights[i] << ": " << c.r << " " << c.g;
            }

            ClearRenderMeshes();
            CRenderer tracer(CRenderer::KIND_RAY_TRACE, "rt");
            addWall(tracer);
            tracer.PrepareRayTrace();
            for (size_t i = 0; i < std::size(heights); ++i) {
                RAY_CONTEXT ray = tracer.NewRayContext();
                const POINT3D& eye = tracer.GetEye();
                POINT3D d{0.0 - eye.x, y - eye.y, heights[i] - eye.z};
                const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                tracer.TraceRay({d.x / length, d.y / length, d.z / length}, ray);
                EXPECT_EQ(ray.colour[0] > ray.colour[1], redAt[i])
                    << name << ", ray tracer at z " << heights[i] << ": " << ray.colour[0] << " " << ray.colour[1];
            }
        }
    SetRenderTextureLoader(green);
    ClearRenderMeshes();
}

TEST_F(RendererOpenGLTest, LitFaceOutshinesOneTurnedAway)
{
    ASSERT_TRUE(gl.IsReady());
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetDouble(RenderField::EyeY, -10.0);
    record.SetByte(RenderField::Night, 1);
    CRenderer renderer(CRenderer::KIND_OPENGL, "gl");
    // Normals face the world origin: the left face's towards the light at (10, 0, 0), the
    // right face's away from it.
    AddQuad(renderer, -3.0, -1.0, 5.0, -1.0, 1.0, 255, 255, 255);
    auto turned = NewRenderPolygon(0);
    turned->vertices = {{1.2, 5.6, -1.0}, {2.8, 4.4, -1.0}, {2.8, 4.4, 1.0}, {1.2, 5.6, 1.0}};
    turned->red = turned->green = turned->blue = 255;
    renderer.AddPolygon(std::move(turned), "", false);
    auto light = std::make_unique<RENDER_LIGHT>();
    light->position = {10.0, 0.0, 0.0};
    light->nearRange = 1e10;    // no fall-off, as the sun's
    light->colour[0] = light->colour[1] = light->colour[2] = 1.0;
    renderer.AddLight(std::move(light));
    renderer.RenderOpenGL(false, nullptr, 100, 100);
    const RGB lit = At(renderer, 34, 50);
    const RGB away = At(renderer, 66, 50);
    EXPECT_GT(lit.g, away.g + 20);
    EXPECT_GT(away.g, 0) << "the face turned away still shows in ambient light";
}

TEST_F(RendererOpenGLTest, LineViewDrawsEdgesAndInvertsBackgroundColours)
{
    CRenderer renderer(CRenderer::KIND_PERSPECTIVE, "p");
    RENDER_POLYGON* white = AddQuad(renderer, -1.0, 1.0, 0.0, -1.0, 1.0, 255, 255, 255);
    RENDER_POLYGON* red = AddQuad(renderer, -1.0, 1.0, 0.0, -1.5, -1.2, 200, 0, 0);
    renderer.DrawPerspectiveLines(0xFFFFFF);
    EXPECT_EQ(white->red, 0);
    EXPECT_EQ(red->red, 200);
    // The white wall's bottom edge at depth 5, 20 pixels below the centre.
    const RGB edge = At(renderer, 50, 99 - 70);
    EXPECT_EQ(edge.r + edge.g + edge.b, 0);
    const RGB inside = At(renderer, 50, 50);
    EXPECT_EQ(inside.r + inside.g + inside.b, 3 * 255);
    const RGB redEdge = At(renderer, 50, 99 - 80);
    EXPECT_EQ(redEdge.r, 200);
    EXPECT_EQ(redEdge.g, 0);
}

TEST_F(RendererOpenGLTest, FaceModelLineViewDrawsTheBlackFacesInvertedOnBlack)
{
    CFaceModel model;
    model.BeginGroup();
    model.AddVerticalQuad({-1.0, 0.0}, {1.0, 0.0}, -1.0, 1.0);
    CRenderer renderer(CRenderer::KIND_PERSPECTIVE, "s");
    renderer.DrawFacesPerspective(model, 0x000000);
    ASSERT_EQ(renderer.Stories().size(), 1u);
    // The bottom edge at depth 5, 20 pixels below the centre, white on the black picture.
    const RGB edge = At(renderer, 50, 99 - 70);
    EXPECT_EQ(edge.r + edge.g + edge.b, 3 * 255);
    const RGB inside = At(renderer, 50, 50);
    EXPECT_EQ(inside.r + inside.g + inside.b, 0);
}

} // namespace
