/*
 * Writes small BMP pictures and a definitions file to temporary folders and checks what is read
 * back from them. Plain reads come first, then textures whose widths and see-through state come
 * from textures.ini, then what renderers of different kinds take from the cache and the render
 * settings. The fixture points the program folder, which is state shared by the process, at its
 * own folder, and empties the texture cache both before and after each test. The last test reads
 * the shipped data folder instead, so it fails when those files change.
 */
#include "render/RenderTexture.h"

#include "model/PrivateProfileFile.h"
#include "model/Settings.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "render/TextureDefinitions.h"
#include "render/TextureTestSupport.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct BMP_CASE {
    const char* name;
    TEST_BMP bmp;
    bool read;
};

TEST(RenderTextureTest, ReadBmpTakesOnlySoundUncompressedPictures)
{
    // Builds a case from the default picture with one change applied, so a rejected case differs
    // from the accepted 24-bit one just by the fields its lambda sets.
    auto with = [](auto change) {
        TEST_BMP b;
        change(b);
        return b;
    };
    const BMP_CASE cases[] = {
        {"24-bit", TEST_BMP{}, true},
        {"8-bit, full palette", with([](TEST_BMP& b) { b.bits = 8; }), true},
        {"8-bit, 2 colours used", with([](TEST_BMP& b) { b.bits = 8; b.colorsUsed = 2; }), true},
        // Pixels are where the file header says, not straight after the table.
        {"gap before the pixels", with([](TEST_BMP& b) { b.gap = 16; }), true},
        {"top-down rows", with([](TEST_BMP& b) { b.height = -2; }), true},
        {"largest side", with([](TEST_BMP& b) { b.width = 16384; b.height = 1; }), true},
        {"RLE", with([](TEST_BMP& b) { b.bits = 8; b.compression = 1; }), false},
        {"4-bit", with([](TEST_BMP& b) { b.bits = 4; }), false},
        {"32-bit", with([](TEST_BMP& b) { b.bits = 32; }), false},
        {"no width", with([](TEST_BMP& b) { b.width = 0; }), false},
        {"side above 16384", with([](TEST_BMP& b) { b.width = 16385; b.height = 1; }), false},
        {"more colours than 8 bits", with([](TEST_BMP& b) { b.bits = 8; b.colorsUsed = 257; }), false},
        {"core header", with([](TEST_BMP& b) { b.headerSize = 12; }), false},
        // The last row would be read past the end of the file.
        {"last row cut", with([](TEST_BMP& b) { b.cut = 1; }), false},
        {"pixels inside the headers", with([](TEST_BMP& b) { b.offsetDelta = -4; }), false},
        {"pixels beyond the file", with([](TEST_BMP& b) { b.offsetDelta = 1000; }), false},
        {"header cut", with([](TEST_BMP& b) { b.width = 1; b.cut = 100; }), false},
    };
    CTempDir dir;
    for (const BMP_CASE& c : cases) {
        const std::string path = dir.File("t.bmp");
        ASSERT_TRUE(c.bmp.Write(path)) << c.name;
        // A fresh record for each case: pixels left by an earlier successful read would spoil the
        // check that a rejected file leaves none.
        RENDER_TEXTURE texture;
        EXPECT_EQ(texture.ReadBmp(path), c.read) << c.name;
        if (!c.read) {
            EXPECT_TRUE(texture.pixels.empty()) << c.name;
            continue;
        }
        // A negative height marks a top-down file, so -2 still means two rows.
        const int32_t rows = std::abs(c.bmp.height);
        EXPECT_EQ(texture.pixelWidth, c.bmp.width) << c.name;
        EXPECT_EQ(texture.rows, rows) << c.name;
        // Rows are padded to whole 32-bit words: 16384 pixels of 24 bits are 393216 bits, or 12288
        // words, which gives a stride of 49152 bytes.
        EXPECT_EQ(texture.stride, (c.bmp.width * c.bmp.bits + 31) / 32 * 4) << c.name;
        // Stops the test on a wrong size, since the checks below index into the pixels.
        ASSERT_EQ(texture.pixels.size(), size_t(texture.stride) * rows) << c.name;
        EXPECT_EQ(texture.is24Bit, c.bmp.bits == 24) << c.name;
        // Bottom row first: a top-down file's last stored row comes first.
        EXPECT_EQ(texture.pixels[0], c.bmp.height < 0 ? rows : 1) << c.name;
        if (c.bmp.bits == 8) {
            // 256 entries of four bytes each, however few the file defines. Byte 2 of an entry is
            // its red, so 4 * 200 + 2 is the red of entry 200.
            ASSERT_EQ(texture.palette.size(), 1024u) << c.name;
            EXPECT_EQ(texture.palette[4 * 1 + 2], 1) << c.name;
            // Entries beyond those used are black.
            EXPECT_EQ(texture.palette[4 * 200 + 2], c.bmp.colorsUsed ? 0 : 200) << c.name;
        }
    }
    RENDER_TEXTURE missing;
    EXPECT_FALSE(missing.ReadBmp(dir.File("none.bmp")));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read below.
    std::ofstream(dir.File("text.bmp")) << "not a picture";
    EXPECT_FALSE(missing.ReadBmp(dir.File("text.bmp")));
}

// A program folder with a 256 x 128 picture under several names and their definitions.
class TextureFolderTest : public ::testing::Test {
protected:
    // The old program folder is saved before the body replaces it, for the destructor to put back.
    TextureFolderTest() : previous(GetProgramFolder())
    {
        std::filesystem::create_directories(dir.File("TEXTURES"));
        TEST_BMP picture;
        picture.width = 256;
        picture.height = 128;
        for (const char* name : {"W25.BMP", "SEE.BMP", "W10000.BMP", "NOKEY.BMP", "NOCOMMA.BMP", "ZERO.BMP",
                                 "FIFTEENCHARS.BM", "GLASS.BMP", "HUGE.BMP", "NAN.BMP"})
            picture.Write(dir.File(std::string("TEXTURES/") + name));
        // W25.BMP also stands in another section with width 9, which must not win over the 2.5
        // below. The right section's name and the w25.bmp key are in unusual case on purpose, and
        // NOKEY.BMP gets no entry at all.
        std::ofstream(dir.File("textures.ini"), std::ios::binary)
            << "; shipped\r\n[Other]\r\nW25.BMP=wrong,9\r\n[tessaro texture DEFINITIONS]\r\n"
               "w25.bmp=Brick,2.5\r\nSEE.BMP=Glass,10001.2\r\nW10000.BMP=Far,10000\r\n"
               "NOCOMMA.BMP=Plain\r\nZERO.BMP=None,0\r\nFIFTEENCHARS.BM=Long,3\r\n"
               "HUGE.BMP=Huge,1e308\r\nNAN.BMP=Nan,nan\r\n";
        SetProgramFolder(dir.Path());
        // Empties the cache once the folder has changed, so no texture loaded from another folder
        // under the same name is found.
        ClearRenderMeshes();
    }
    // This body runs before the members are destroyed, so the program folder no longer points at
    // the temporary one when that goes.
    ~TextureFolderTest() override
    {
        SetProgramFolder(previous);
        ClearRenderMeshes();
    }
    CTempDir dir;
    std::string previous;
};

// The expected height is half the width throughout, as the picture is 256 x 128. A picture without
// a usable definition still loads, with a width of 1.
struct WIDTH_CASE {
    const char* name;
    double width;
    double height;
    bool seeThrough;
    bool listed;      // by the definitions dialog
    // Differs from the rendered width for see-through textures: a stored 10001.2 means see-through
    // and 1.2 wide, while exactly 10000 is still an opaque width.
    double stored;    // the width the dialog holds
};

TEST_F(TextureFolderTest, TheDefinitionsSizeTexturesAndChooseWhatIsListed)
{
    const WIDTH_CASE cases[] = {
        {"W25.BMP", 2.5, 1.25, false, true, 2.5},
        {"SEE.BMP", 1.2, 0.6, true, true, 10001.2},
        {"W10000.BMP", 10000.0, 5000.0, false, true, 10000.0},
        {"NOKEY.BMP", 1.0, 0.5, false, false, 0.0},
        {"NOCOMMA.BMP", 1.0, 0.5, false, false, 0.0},
        {"ZERO.BMP", 1.0, 0.5, false, false, 0.0},
        // Renders normally, but its key is too long for the dialog.
        {"FIFTEENCHARS.BM", 3.0, 1.5, false, false, 0.0},
        // Beyond the model limit a width would make the height infinite: as good as none.
        {"HUGE.BMP", 1.0, 0.5, false, false, 0.0},
        {"NAN.BMP", 1.0, 0.5, false, false, 0.0},
    };
    CPrivateProfileFile file;
    ASSERT_TRUE(file.Load(TextureDefinitionsPath()));
    const std::vector<TEXTURE_DEFINITION> listed = ReadTextureDefinitions(file);
    for (const WIDTH_CASE& c : cases) {
        const RENDER_TEXTURE texture(c.name, "TEXTURES", GetProgramFolder());
        EXPECT_EQ(texture.failed, 0) << c.name;
        // A tolerance is needed because 10001.2 less 10000 is not exactly 1.2 in binary.
        EXPECT_NEAR(texture.width, c.width, 1e-9) << c.name;
        EXPECT_NEAR(texture.height, c.height, 1e-9) << c.name;
        EXPECT_EQ(texture.seeThrough, c.seeThrough) << c.name;
        auto entry = std::find_if(listed.begin(), listed.end(), [&](const TEXTURE_DEFINITION& e) {
            // Both sides are raised to upper case because the file spells one key w25.bmp.
            return FileNameUpper(e.key) == FileNameUpper(c.name);
        });
        EXPECT_EQ(entry != listed.end(), c.listed) << c.name;
        if (entry != listed.end()) {
            EXPECT_NEAR(entry->width, c.stored, 1e-9) << c.name;
        }
    }
    // The total catches entries that no case looks for, such as one from the other section.
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].description, "Brick");

    // Names are found in any case; a name with a folder part is never looked for.
    EXPECT_EQ(RENDER_TEXTURE("w25.bmp", "TEXTURES", GetProgramFolder()).failed, 0);
    // The first name leads to a picture that does exist, so its failure shows that the folder part
    // is refused, not that the file is absent.
    for (const char* escaping : {"../TEXTURES/W25.BMP", "/etc/passwd", "..", ""})
        EXPECT_EQ(RENDER_TEXTURE(escaping, "TEXTURES", GetProgramFolder()).failed, 1) << escaping;
    EXPECT_EQ(RENDER_TEXTURE("MISSING.BMP", "TEXTURES", GetProgramFolder()).failed, 1);
}

TEST_F(TextureFolderTest, OpenGlPicturesShareCachedTexturesUntilTheCacheIsEmptied)
{
    CSettingsRecordGuard guard({RENDER_DEFAULTS});
    // Kept beyond the block below to show that the cache, not the renderer that first asked, keeps
    // the texture alive.
    const RENDER_TEXTURE* first = nullptr;
    {
        CRenderer renderer(CRenderer::KIND_OPENGL, "g");
        first = renderer.FindTexture("W25.BMP");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(renderer.FindTexture("W25.BMP"), first);
        EXPECT_EQ(renderer.FindTexture("MISSING.BMP"), nullptr);
        // The name that was not found adds nothing to the cache.
        EXPECT_EQ(TheTextureCache().Count(), 1u);
    }
    CRenderer again(CRenderer::KIND_OPENGL, "g");
    EXPECT_EQ(again.FindTexture("W25.BMP"), first);
    // The ray tracer keeps its own textures.
    CRenderer rayTracer(CRenderer::KIND_RAY_TRACE, "r");
    EXPECT_NE(rayTracer.FindTexture("W25.BMP"), first);
    EXPECT_EQ(TheTextureCache().Count(), 1u);
    // A renderer holding a texture keeps it when the cache is emptied.
    ClearRenderMeshes();
    EXPECT_EQ(TheTextureCache().Count(), 0u);
    // The width is read through the texture after the cache has let go of it, so the renderer must
    // share its ownership.
    EXPECT_DOUBLE_EQ(again.FindTexture("W25.BMP")->width, 2.5);

    // Without textures or in a display mode other than solid, OpenGL takes none.
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    // Each check below makes a new renderer after the change, so that it starts from the settings
    // as they now stand.
    record.SetInt(RenderField::GlTextureMode, 0);
    EXPECT_EQ(CRenderer(CRenderer::KIND_OPENGL, "g").FindTexture("W25.BMP"), nullptr);
    // Textures go back on first, so that the display mode alone accounts for the null below.
    record.SetInt(RenderField::GlTextureMode, 2);
    record.SetInt(RenderField::GlDisplayMode, 1);
    EXPECT_EQ(CRenderer(CRenderer::KIND_OPENGL, "g").FindTexture("W25.BMP"), nullptr);
}

TEST_F(TextureFolderTest, TheRayTracerTakesItsGroundTextureAndSkyFromTheSettings)
{
    CSettingsRecordGuard guard({RENDER_DEFAULTS});
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetText(RenderField::GroundTexture, RenderField::GroundTextureSize, "SEE.BMP");
    record.SetByte(RenderField::SkyBitmap, 1);
    // The sky is given as a full path, whereas the ground texture is a name looked up in the
    // textures folder.
    record.SetText(RenderField::SkyPath, RenderField::SkyPathSize, dir.File("TEXTURES/W25.BMP"));
    CRenderer rayTracer(CRenderer::KIND_RAY_TRACE, "r");
    ASSERT_NE(rayTracer.GetGroundTexture(), nullptr);
    EXPECT_TRUE(rayTracer.GetGroundTexture()->seeThrough);
    ASSERT_NE(rayTracer.GetSkyBitmap(), nullptr);
    EXPECT_EQ(rayTracer.GetSkyBitmap()->failed, 0);
    // The definitions give this same picture a width of 2.5; as a sky it keeps the default of 1.
    EXPECT_DOUBLE_EQ(rayTracer.GetSkyBitmap()->width, 1.0);
    // Other renderers take neither; a sky that cannot be read is a failed record.
    CRenderer openGl(CRenderer::KIND_OPENGL, "g");
    EXPECT_EQ(openGl.GetGroundTexture(), nullptr);
    EXPECT_EQ(openGl.GetSkyBitmap(), nullptr);
    record.SetText(RenderField::SkyPath, RenderField::SkyPathSize, dir.File("none.bmp"));
    CRenderer noSky(CRenderer::KIND_RAY_TRACE, "r");
    // Unlike FindTexture, which gives null for a missing picture, the sky comes back as a record,
    // so callers must look at its failed flag.
    ASSERT_NE(noSky.GetSkyBitmap(), nullptr);
    EXPECT_EQ(noSky.GetSkyBitmap()->failed, 1);
}

// The shipped textures load as the renderers will use them.
TEST(ShippedTexturesTest, EveryShippedTextureLoadsWithItsDefinition)
{
    const std::string data = SourceDir() + "/data";
    CPrivateProfileFile file;
    ASSERT_TRUE(file.Load(data + "/textures.ini"));
    const std::vector<TEXTURE_DEFINITION> listed = ReadTextureDefinitions(file);
    // Adding or removing a shipped definition means changing this count.
    ASSERT_EQ(listed.size(), 7u);
    for (const TEXTURE_DEFINITION& entry : listed) {
        const RENDER_TEXTURE texture(entry.key, "TEXTURES", data);
        EXPECT_EQ(texture.failed, 0) << entry.key;
        // Power-of-two sides, so OpenGL takes them as they are.
        EXPECT_EQ(texture.pixelWidth & (texture.pixelWidth - 1), 0) << entry.key;
        // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299
        // is 296.
        EXPECT_EQ(texture.pixelHeight & (texture.pixelHeight - 1), 0) << entry.key;
        // The comparison is exact, so the shipped file must spell this key in capitals.
        EXPECT_EQ(texture.seeThrough, entry.key == "GLASS.BMP") << entry.key;
        EXPECT_EQ(texture.is24Bit, entry.key != "GLASS.BMP") << entry.key;
    }
}

} // namespace
