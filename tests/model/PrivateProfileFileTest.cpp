/*
 * Exercises reading, key listing and writing of INI-style files through CPrivateProfileFile,
 * comparing results down to the byte. Each test puts raw bytes into a temporary folder of its own,
 * loads them into an object and then queries or changes that object. Sources and expectations are
 * UTF-8 literals while the files hold code page 1254, so text crosses the conversion in both
 * directions. After writes the file is read back raw, since line ends, spacing and untouched lines
 * are part of what must hold.
 */
#include "model/PrivateProfileFile.h"

#include "platform/Cp1254.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string Contents(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are, so expectations can spell out each line end.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // following Load.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct READ_CASE {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

TEST(PrivateProfileFileTest, ReadsWithThePrivateProfileRules)
{
    CTempDir dir;
    const std::string path = dir.File("t.ini");
    Put(path, Utf8ToCp1254("; comment=not a key\r\n[Textures]\r\n  Brick.bmp =  Tuğla duvar,2.5  \r\n"
                           "quoted=\"a, b\"\r\nempty=\r\nno equals sign\r\n[textures]\r\nLATER=second section\r\n"
                           "[Other]\nlf=unix line\nÇİM.BMP=Çim,2\n"));
    CPrivateProfileFile file;
    ASSERT_TRUE(file.Load(path));
    const READ_CASE cases[] = {
        {"section and key in any case", "TEXTURES", "BRICK.BMP", "Tuğla duvar,2.5"},
        {"the value kept whole, commas and all", "Textures", "brick.bmp", "Tuğla duvar,2.5"},
        {"quotes dropped", "Textures", "quoted", "a, b"},
        {"an empty value is a value", "Textures", "empty", ""},
        // Only the first section of a name is read.
        {"a repeated section is not read", "Textures", "LATER", "default"},
        {"a comment is no key", "Textures", "; comment", "default"},
        {"LF line ends", "Other", "lf", "unix line"},
        {"code page 1254 names", "Other", "çİm.bmp", "Çim,2"},
        {"missing section", "None", "lf", "default"},
    };
    // The fallback is a visible word, so an empty value that is present differs from a missing
    // key.
    for (const READ_CASE& c : cases)
        EXPECT_EQ(file.GetString(c.section, c.key, "default"), c.expected) << c.name;
    // The limit counts code page characters: "Tuğl" is 4 bytes in 1254 but 5 in UTF-8.
    EXPECT_EQ(file.GetString("Textures", "brick.bmp", "", 4), "Tuğl");
    // Keys come in file order with the file's spelling; the comment, the line without an equals
    // sign and the repeated section's LATER are left out.
    const std::vector<std::string> keys = file.GetKeys("textures", 1000);
    EXPECT_EQ(keys, (std::vector<std::string>{"Brick.bmp", "quoted", "empty"}));
}

TEST(PrivateProfileFileTest, KeysStopAtTheBufferAndLargeFilesAreRefused)
{
    CTempDir dir;
    std::string text = "[S]\r\n";
    for (int i = 0; i < 6000; ++i)
        text += "KEY" + std::to_string(100000 + i) + ".BMP=x,1\r\n";   // 13 bytes a key
    Put(dir.File("many.ini"), text);
    CPrivateProfileFile many;
    ASSERT_TRUE(many.Load(dir.File("many.ini")));
    // 52048 bytes hold 3717 keys of 13 bytes and their terminators, and the final one.
    const std::vector<std::string> keys = many.GetKeys("S", 52048);
    // Each key takes 14 bytes with its terminator: 52047 / 14 gives 3717, and one more would need
    // 52053 bytes. The last key is therefore KEY103716.BMP.
    EXPECT_EQ(keys.size(), size_t((52048 - 1) / 14));
    EXPECT_EQ(keys.back(), "KEY" + std::to_string(100000 + int(keys.size()) - 1) + ".BMP");

    // The section and key lines take 10 bytes, which puts the file just that far over the limit.
    Put(dir.File("huge.ini"), "[S]\r\nA=1\r\n" + std::string(CPrivateProfileFile::kMaxFileBytes, ';'));
    CPrivateProfileFile huge;
    EXPECT_FALSE(huge.Load(dir.File("huge.ini")));
    EXPECT_EQ(huge.GetString("S", "A", "none"), "none");
    // A refused file must refuse writes too, or its contents could be replaced by the single new
    // key.
    EXPECT_FALSE(huge.WriteString("S", "A", "2"));
    EXPECT_EQ(std::filesystem::file_size(dir.File("huge.ini")), CPrivateProfileFile::kMaxFileBytes + 10);

    // A missing file reads as empty and is made by the first write.
    CPrivateProfileFile fresh;
    EXPECT_TRUE(fresh.Load(dir.File("new.ini")));
    EXPECT_TRUE(fresh.WriteString("Tessaro Texture Definitions", "A.BMP", "Ağaç,1.000000"));
    EXPECT_EQ(Contents(dir.File("new.ini")),
              "[Tessaro Texture Definitions]\r\nA.BMP=" + Utf8ToCp1254("Ağaç") + ",1.000000\r\n");
}

TEST(PrivateProfileFileTest, AWriteChangesOneLineAndKeepsEveryOther)
{
    CTempDir dir;
    const std::string path = dir.File("t.ini");
    // The last line has no line end, and the result below ends without one as well.
    Put(path, "; keep me\r\n[Other]\r\nA=1\r\n\r\n[Textures]\r\nbrick.bmp = Brick,2.5\r\n; note\r\nWOOD.BMP=Wood,1\r\n\r\n"
              "[Last]\r\nZ=9");
    CPrivateProfileFile file;
    ASSERT_TRUE(file.Load(path));
    // The key keeps its spelling; a new key goes after the section's last line.
    ASSERT_TRUE(file.WriteString("TEXTURES", "BRICK.BMP", "Brick,3.000000"));
    // The new line lands after WOOD.BMP, ahead of the blank line that separates the sections.
    ASSERT_TRUE(file.WriteString("Textures", "TILE.BMP", "Tile,0.600000"));
    ASSERT_TRUE(file.WriteString("New", "K", "v"));
    EXPECT_EQ(Contents(path), "; keep me\r\n[Other]\r\nA=1\r\n\r\n[Textures]\r\nbrick.bmp=Brick,3.000000\r\n; note\r\n"
                              "WOOD.BMP=Wood,1\r\nTILE.BMP=Tile,0.600000\r\n\r\n[Last]\r\nZ=9\r\n\r\n[New]\r\nK=v");
    // A second object proves the value came from disk, not from the first one's memory.
    CPrivateProfileFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.GetString("textures", "brick.bmp", ""), "Brick,3.000000");

    // A write that cannot be made says so and changes nothing, also in memory.
    std::filesystem::create_directories(dir.File("gone"));
    Put(dir.File("gone/t.ini"), "[Textures]\r\nWOOD.BMP=Wood,1\r\n");
    CPrivateProfileFile lost;
    ASSERT_TRUE(lost.Load(dir.File("gone/t.ini")));
    // Moving the folder after the load leaves the remembered path with nowhere to write.
    std::filesystem::rename(dir.File("gone"), dir.File("moved"));
    EXPECT_FALSE(lost.WriteString("Textures", "WOOD.BMP", "Wood,9"));
    EXPECT_EQ(lost.GetString("Textures", "WOOD.BMP", ""), "Wood,1");
    // The failed write must not bring the folder back either.
    EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
}

} // namespace
