/*
 * Checks the file format of column polygon sections and the routines that name, list, read, write
 * and delete such files. The format tests work on byte vectors alone: a sample triangle is
 * encoded, then its bytes are inspected, decoded again or damaged first. The folder tests share a
 * fixture that points the program folder at a temporary one, because the section routines find
 * their "KOLON" folder through that global setting. Tests that change the program folder must put
 * it back, or later tests would look for sections in the wrong place.
 */
#include "model/Settings.h"
#include "platform/LittleEndian.h"
#include "structure/PolygonSection.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace {

// The sample keeps the two grid spacings, the angle and the points distinct, so a field read from
// the wrong offset shows up. Its doubles are exact in binary (0.25, 0.5, 30, 1, 2), which lets the
// tests compare with EXPECT_EQ and no tolerance.
POLYGON_SECTION Triangle()
{
    POLYGON_SECTION s;
    s.name = "KOSE";
    s.workingFrame = 1;
    s.snap = 1;
    s.grid = 0;
    s.gridX = 0.25;
    s.gridY = 0.5;
    s.angle = 30.0;
    s.points = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 2.0}};
    return s;
}

// A program folder of its own with a "KOLON" subfolder; the old folder and the column
// defaults' section name come back afterwards.
class SectionFolderTest : public ::testing::Test {
protected:
    // The old folder is read in the initializer list, before the body replaces it. The subfolder
    // must be created here because a write into a folder that doesn't exist fails, as
    // FailedWritesReportFailure shows.
    SectionFolderTest() : m_folder(GetProgramFolder())
    {
        SetProgramFolder(temp.Path());
        std::filesystem::create_directory(temp.File("KOLON"));
        m_name = TheSettings().Record(COLUMN_DEFAULTS).GetText(ColumnField::PolygonSection,
                                                               ColumnField::PolygonSectionSize);
    }
    // The body runs before the members are destroyed, so the program folder stops pointing at the
    // temporary folder while temp still exists.
    ~SectionFolderTest() override
    {
        SetProgramFolder(m_folder);
        TheSettings().Record(COLUMN_DEFAULTS).SetText(ColumnField::PolygonSection,
                                                      ColumnField::PolygonSectionSize, m_name);
    }
    std::string Kolon(const std::string& name) const { return temp.File("KOLON/" + name); }
    // Puts raw bytes under exactly the given name, with no extension added and no letter case
    // changed, so a test can set up names the section writer would not produce. The stream is a
    // temporary: it closes at the end of the statement, and the file is complete before the next
    // read.
    void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(Kolon(file), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           std::streamsize(bytes.size()));
    }

    CTempDir temp;

private:
    std::string m_folder;
    std::string m_name;
};

}  // namespace

// The bytes of a file, field by field: header and its zero, the name flag, length and text,
// three flags, three doubles, the count and the points.
TEST(PolygonSectionFile, GoldenBytes)
{
    const std::vector<uint8_t> bytes = EncodePolygonSection(Triangle());
    const size_t h = std::strlen(kPolygonSectionHeader) + 1;
    ASSERT_EQ(h, 91u);
    // 36 is the fixed part after the header: flag 1, name length 4, three flags 3, three doubles
    // 24 and count 4. The name adds 5 bytes with its zero and each point 16, so the triangle takes
    // 91 + 36 + 5 + 48 = 180 bytes.
    ASSERT_EQ(bytes.size(), h + 36 + 5 + 3 * 16);
    EXPECT_EQ(std::memcmp(bytes.data(), kPolygonSectionHeader, h - 1), 0);
    EXPECT_EQ(bytes[h - 1], 0);
    const uint8_t* p = bytes.data() + h;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(GetInt32LE(p + 1), 5);
    // The stored length counts the closing zero, so the expected string is built with an explicit
    // length of 5; without it the constructor would stop at the zero and give 4 characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 5), 5), std::string("KOSE\0", 5));
    p += 10;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(GetDoubleLE(p + 3), 0.25);
    EXPECT_EQ(GetDoubleLE(p + 11), 0.5);
    EXPECT_EQ(GetDoubleLE(p + 19), 30.0);
    EXPECT_EQ(GetInt32LE(p + 27), 3);
    // Points start at p + 31 as x, y pairs of 16 bytes: offset 16 is the x of the second point,
    // and offset 40 = 2 * 16 + 8 is the y of the third.
    EXPECT_EQ(GetDoubleLE(p + 31 + 16), 1.0);
    EXPECT_EQ(GetDoubleLE(p + 31 + 40), 2.0);
}

TEST(PolygonSectionFile, RoundTripsAndShortRings)
{
    // The format itself accepts rings too short to form an area, even an empty one. The
    // three-point minimum belongs to ReadDefaultPolygonSection.
    for (int count : {3, 2, 0}) {
        POLYGON_SECTION s = Triangle();
        s.points.resize(size_t(count));
        const std::vector<uint8_t> bytes = EncodePolygonSection(s);
        POLYGON_SECTION read;
        ASSERT_TRUE(DecodePolygonSection(bytes.data(), bytes.size(), read)) << count;
        EXPECT_EQ(read.name, "KOSE");
        EXPECT_EQ(read.workingFrame, 1);
        EXPECT_EQ(read.angle, 30.0);
        EXPECT_EQ(read.gridY, 0.5);
        ASSERT_EQ(read.points.size(), size_t(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(read.points[size_t(i)].x, s.points[size_t(i)].x);
            EXPECT_EQ(read.points[size_t(i)].y, s.points[size_t(i)].y);
        }
    }
}

// Damaged bytes are refused whole and leave the target as it was.
TEST(PolygonSectionFile, DamagedBytesChangeNothing)
{
    const std::vector<uint8_t> good = EncodePolygonSection(Triangle());
    const size_t h = std::strlen(kPolygonSectionHeader) + 1;
    // Offset of the point count: 5 bytes of name flag and length, 5 of name text, 27 of flags and
    // doubles, so 91 + 37 = 128. The cases step back from it: count - 8 is the angle and count -
    // 24 is gridX.
    const size_t count = h + 5 + 5 + 27;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The counts are chosen around the 48 bytes of points present: 4 points would need 64. With
    // 0x7fffffff the size in bytes no longer fits 32 bits, so a check that multiplies in that
    // width would wrap round. b.size() - 8 is the y of the last point.
    const Case cases[] = {
        {"header", [](std::vector<uint8_t>& b) { b[3] = 'x'; }},
        {"header zero", [h](std::vector<uint8_t>& b) { b[h - 1] = 'x'; }},
        {"name length 0", [h](std::vector<uint8_t>& b) { PutInt32LE(&b[h + 1], 0); }},
        {"name length 100", [h](std::vector<uint8_t>& b) { PutInt32LE(&b[h + 1], 100); }},
        {"name length beyond the file", [h](std::vector<uint8_t>& b) { PutInt32LE(&b[h + 1], 99); b.resize(h + 40); }},
        {"negative count", [count](std::vector<uint8_t>& b) { PutInt32LE(&b[count], -1); }},
        {"count beyond the bytes", [count](std::vector<uint8_t>& b) { PutInt32LE(&b[count], 4); }},
        {"huge count", [count](std::vector<uint8_t>& b) { PutInt32LE(&b[count], 0x7fffffff); }},
        {"cut in a vertex", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
        {"cut before the count", [count](std::vector<uint8_t>& b) { b.resize(count + 2); }},
        {"NaN angle", [count](std::vector<uint8_t>& b) { PutDoubleLE(&b[count - 8], std::nan("")); }},
        {"infinite vertex", [](std::vector<uint8_t>& b) { PutDoubleLE(&b[b.size() - 8], HUGE_VAL); }},
        // Placed and saved, such a vertex made the project refuse its own file.
        {"vertex beyond the model limit", [](std::vector<uint8_t>& b) { PutDoubleLE(&b[b.size() - 8], -1e10); }},
        {"grid spacing 1.9e185", [count](std::vector<uint8_t>& b) { PutDoubleLE(&b[count - 24], 1.9e185); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        POLYGON_SECTION target;
        target.name = "untouched";
        EXPECT_FALSE(DecodePolygonSection(bytes.data(), bytes.size(), target)) << c.what;
        EXPECT_EQ(target.name, "untouched") << c.what;
        EXPECT_TRUE(target.points.empty()) << c.what;
    }
}

TEST(PolygonSectionFile, TypedFileNames)
{
    struct Case {
        const char* typed;
        bool ok;
        const char* name;
    };
    // The part before the dot is upper-cased by Turkish rules, i to İ and ı to I, and may have at
    // most eight letters. The row of eight ş shows that letters are counted, since each takes two
    // bytes in UTF-8. A refused name must leave the output at "before".
    const Case cases[] = {
        {"ab.c", true, "AB"},
        {"kare", true, "KARE"},
        {"istif", true, "İSTİF"},
        {"ılgın", true, "ILGIN"},
        {"ABCDEFGH", true, "ABCDEFGH"},
        {"ABCDEFGHI", false, ""},
        {"şşşşşşşş.pol", true, "ŞŞŞŞŞŞŞŞ"},
        {"", false, ""},
        {".POL", false, ""},
        {"a/b", false, ""},
        {"a\\b", false, ""},
        {"c:x", false, ""},
        {"a*", false, ""},
        {"a?", false, ""},
        {"a\tb", false, ""},
    };
    for (const Case& c : cases) {
        std::string out = "before";
        EXPECT_EQ(MakeSectionFileName(c.typed, out), c.ok) << c.typed;
        EXPECT_EQ(out, c.ok ? std::string(c.name) : std::string("before")) << c.typed;
    }
}

TEST_F(SectionFolderTest, NamesMatchInAnyLetterCase)
{
    const POLYGON_SECTION s = Triangle();
    WriteBytes("lower.pol", EncodePolygonSection(s));
    ASSERT_TRUE(WritePolygonSectionFile(PolygonSectionFolder() + "/NEW", s));
    EXPECT_TRUE(FileExists(Kolon("NEW.POL")));
    // Names come back without extension and in their stored case. "lower" stands before "NEW",
    // although plain byte order would put capitals first.
    EXPECT_EQ(ListPolygonSections(), (std::vector<std::string>{"lower", "NEW"}));

    // Reading and overwriting find the file whatever case the name is given in.
    POLYGON_SECTION read;
    EXPECT_EQ(ReadPolygonSectionFile(PolygonSectionFolder() + "/LOWER", read), SECTION_READ::Ok);
    POLYGON_SECTION other = s;
    other.name = "OTHER";
    // Overwriting reuses the existing lower.pol. A second file differing only in case would make
    // the list ambiguous, so the count below must stay at 2.
    ASSERT_TRUE(WritePolygonSectionFile(PolygonSectionFolder() + "/LOWER", other));
    EXPECT_TRUE(std::filesystem::exists(Kolon("lower.pol")));
    EXPECT_FALSE(std::filesystem::exists(Kolon("LOWER.POL")));
    EXPECT_EQ(ListPolygonSections().size(), 2u);
    EXPECT_EQ(ReadPolygonSectionFile(PolygonSectionFolder() + "/lower", read), SECTION_READ::Ok);
    EXPECT_EQ(read.name, "OTHER");

    // The built-in default "zel.pol" opens the file of that name without a second extension.
    WriteBytes("ZEL.POL", EncodePolygonSection(s));
    TheSettings().Record(COLUMN_DEFAULTS).SetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize, "zel.pol");
    EXPECT_TRUE(ReadDefaultPolygonSection(read));

    EXPECT_TRUE(DeletePolygonSection("Lower"));
    // The second call finds no file left to delete and reports that as false.
    EXPECT_FALSE(DeletePolygonSection("Lower"));
    EXPECT_EQ(ListPolygonSections(), (std::vector<std::string>{"NEW", "ZEL"}));
}

TEST_F(SectionFolderTest, DefaultSectionNeedsThreeReadablePoints)
{
    auto setDefault = [](const char* name) {
        TheSettings().Record(COLUMN_DEFAULTS).SetText(ColumnField::PolygonSection, ColumnField::PolygonSectionSize, name);
    };
    POLYGON_SECTION two = Triangle();
    two.points.resize(2);
    WriteBytes("TWO.POL", EncodePolygonSection(two));
    WriteBytes("BAD.POL", {1, 2, 3});
    POLYGON_SECTION out;
    out.name = "kept";
    // A file with two points, one that can't be decoded and one that doesn't exist are told apart
    // by the reader but all end as false here, with the caller's section unchanged.
    for (const char* name : {"TWO", "BAD", "MISSING", ""}) {
        setDefault(name);
        EXPECT_FALSE(ReadDefaultPolygonSection(out)) << name;
        EXPECT_EQ(out.name, "kept") << name;
    }
    // A section held in the minor axis frame reaches the column turned back by its angle.
    POLYGON_SECTION turned = Triangle();
    // Turning by +90 degrees takes (1, 0) to (0, 1). The tolerance absorbs the rounding of the
    // sine and cosine; with workingFrame 0 the points pass through unturned, so that check is
    // exact.
    turned.points = {{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}};
    turned.angle = 90.0;
    const std::vector<POINT2D> points = SectionPointsInColumnFrame(turned);
    EXPECT_NEAR(points[0].x, 0.0, 1e-9);
    EXPECT_NEAR(points[0].y, 1.0, 1e-9);
    turned.workingFrame = 0;
    EXPECT_EQ(SectionPointsInColumnFrame(turned)[0].x, 1.0);
}

TEST_F(SectionFolderTest, FailedWritesReportFailure)
{
    EXPECT_FALSE(WritePolygonSectionFile(temp.File("NOFOLDER/X"), Triangle()));
    POLYGON_SECTION read;
    EXPECT_EQ(ReadPolygonSectionFile(temp.File("NOFOLDER/X"), read), SECTION_READ::Missing);
}

// The section the program ships under the built-in default name.
TEST(PolygonSectionFile, ShippedDefaultSection)
{
    const std::string folder = GetProgramFolder();
    SetProgramFolder(SourceDir() + "/data");
    POLYGON_SECTION section;
    const SECTION_READ read = ReadPolygonSectionFile(PolygonSectionFolder() + "/zel.pol", section);
    // Put back before the first ASSERT, which returns from the test on failure. There is no
    // fixture here to restore the folder.
    SetProgramFolder(folder);
    ASSERT_EQ(read, SECTION_READ::Ok);
    EXPECT_EQ(section.name, "KARE 50/50");
    ASSERT_EQ(section.points.size(), 4u);
    // Each corner lies 0.25 from both axes, which makes a 0.5 by 0.5 square centred on the origin.
    for (const POINT2D& p : section.points) {
        EXPECT_EQ(std::fabs(p.x), 0.25);
        EXPECT_EQ(std::fabs(p.y), 0.25);
    }
}
