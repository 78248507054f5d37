#include "drafting/HatchPattern.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The name in the files' code page (0xF0 is the Turkish soft g).
const char* const kHeader = "TESSARO_HATCH_FILE Tu\xF0la DEFAULT_SCALE 0.5 ";

std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// The program folder set to a temporary folder with a HATCH folder, put back afterwards.
class PatternFolderTest : public ::testing::Test {
protected:
    PatternFolderTest() : m_saved(GetProgramFolder())
    {
        std::filesystem::create_directory(dir.File("HATCH"));
        SetProgramFolder(dir.Path());
    }
    ~PatternFolderTest() override { SetProgramFolder(m_saved); }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir.File("HATCH/" + name), std::ios::binary) << text;
    }

    CTempDir dir;

private:
    std::string m_saved;
};

}  // namespace

// The reader's cases: each row a file text and what the record holds after reading it.
TEST(HatchPattern, ReadsTheTokensOfAFile)
{
    const struct {
        const char* what;
        std::string text;
        std::string name;
        double scale;
        std::vector<double> segments;   // x1 y1 x2 y2 of each
    } cases[] = {
        {"the header alone", kHeader, "Tuğla", 0.5, {}},
        {"two lines, then a word ends the list", std::string(kHeader) + "LINE 0 0 1 1 LINE 0 1 1 0 END LINE 0 0 .5 .5",
         "Tuğla", 0.5, {0, 0, 1, 1, 0, 1, 1, 0}},
        {"tokens spread over lines and tabs", std::string(kHeader) + "LINE 0 0.25\n\t1\r\n 0.25\n", "Tuğla", 0.5,
         {0, 0.25, 1, 0.25}},
        {"negative scale", "TESSARO_HATCH_FILE P DEFAULT_SCALE -2", "P", 1.0, {}},
        {"zero scale stays", "TESSARO_HATCH_FILE P DEFAULT_SCALE 0", "P", 0.0, {}},
        {"tiny negative scale stays", "TESSARO_HATCH_FILE P DEFAULT_SCALE -0.00000001", "P", -0.00000001, {}},
        {"no number reads as 0", "TESSARO_HATCH_FILE P DEFAULT_SCALE x LINE a 1.5b 1 1", "P", 0.0, {0, 1.5, 1, 1}},
        {"numbers that are not finite read as 0", "TESSARO_HATCH_FILE P DEFAULT_SCALE 1 LINE 1e999 nan inf 1",
         "P", 1.0, {0, 0, 0, 1}},
        {"lower-case line keyword ends the list", std::string(kHeader) + "line 0 0 1 1", "Tuğla", 0.5, {}},
        {"lower-case first keyword", "tessaro_hatch_file P DEFAULT_SCALE 2 LINE 0 0 1 1", "", 1.0, {}},
        {"lower-case scale keyword", "TESSARO_HATCH_FILE P default_scale 2 LINE 0 0 1 1", "P", 1.0, {}},
        // The end of the file inside a record ends the list; the incomplete record is dropped.
        {"end of file inside LINE", std::string(kHeader) + "LINE 0 0 1 1 LINE 0 0.5", "Tuğla", 0.5, {0, 0, 1, 1}},
        {"end of file after LINE", std::string(kHeader) + "LINE 0 0 1 1 LINE", "Tuğla", 0.5, {0, 0, 1, 1}},
        {"an empty file", "", "", 1.0, {}},
        {"a token of 127 characters", "TESSARO_HATCH_FILE " + std::string(127, 'N') + " DEFAULT_SCALE 2",
         std::string(127, 'N'), 2.0, {}},
        // Refused whole: longer tokens, too many segments, too many bytes.
        {"a token of 128 characters", "TESSARO_HATCH_FILE " + std::string(128, 'N') + " DEFAULT_SCALE 2", "", 1.0, {}},
        {"a long token after the content", std::string(kHeader) + "END " + std::string(200, 'x'), "", 1.0, {}},
        {"10,001 segments (more than 64 KB)", std::string(kHeader) + Repeat("LINE 0 0 1 1 ", 10001), "", 1.0, {}},
        {"over 64 KB", std::string(kHeader) + std::string(70000, ' '), "", 1.0, {}},
    };
    for (const auto& c : cases) {
        HATCH_PATTERN pattern;
        pattern.fileName = "KEEP.STY";
        pattern.ReadText(c.text);
        EXPECT_EQ(pattern.name, c.name) << c.what;
        EXPECT_EQ(pattern.defaultScale, c.scale) << c.what;
        EXPECT_EQ(pattern.fileName, "KEEP.STY") << c.what;
        std::vector<double> got;
        for (const SEGMENT2D& s : pattern.segments)
            got.insert(got.end(), {s.start.x, s.start.y, s.end.x, s.end.y});
        EXPECT_EQ(got, c.segments) << c.what;
    }
    // Just under 64 KB: all of it.
    HATCH_PATTERN most;
    most.ReadText(std::string(kHeader) + Repeat("LINE 0 0 1 1 ", 5000));
    EXPECT_EQ(most.segments.size(), 5000u);
}

// Pattern names are bare file names of the HATCH folder, found whatever their case; any other
// name reads as an empty pattern and opens nothing outside the folder.
TEST_F(PatternFolderTest, ReadsOnlyBareNamesOfTheFolder)
{
    Write("Tugla.STY", std::string(kHeader) + "LINE 0 0 1 0");
    std::ofstream(dir.File("OUTSIDE.STY")) << kHeader << "LINE 0 0 1 0";
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"Tugla.STY", true},
        {"TUGLA.sty", true},
        {"tugla.sty", true},
        {"", false},
        {"MISSING.STY", false},
        {"../OUTSIDE.STY", false},
        {"..\\OUTSIDE.STY", false},
        {"/etc/passwd", false},
        {"C:TUGLA.STY", false},
        {"..", false},
        {"TUGLA.STY\n", false},
        {"ABCDEFGHIJK.STY", false},   // 15 characters, bare, but no such file
    };
    for (const auto& c : cases) {
        HATCH_PATTERN pattern;
        pattern.name = "old";
        pattern.segments.push_back({});
        pattern.fileName = c.name;
        pattern.Read();
        EXPECT_EQ(pattern.segments.size(), c.found ? 1u : 0u) << c.name;
        EXPECT_EQ(pattern.name, c.found ? "Tuğla" : "") << c.name;
        EXPECT_EQ(pattern.fileName, c.name);
    }
    EXPECT_TRUE(IsBarePatternName("ABCDEFGHIJK.STY"));
    EXPECT_FALSE(IsBarePatternName("ABCDEFGHIJKL.STY"));
}

TEST_F(PatternFolderTest, ListsTheBareStyFilesSorted)
{
    for (const char* name : {"b.sty", "A.STY", "C.Sty", "NOTES.TXT", "WITHALONGNAME.STY"})
        Write(name, kHeader);
    std::filesystem::create_directory(dir.File("HATCH/SUB.STY"));
    EXPECT_EQ(ListPatternFiles(), (std::vector<std::string>{"A.STY", "b.sty", "C.Sty"}));
    SetProgramFolder(dir.File("nowhere"));
    EXPECT_TRUE(ListPatternFiles().empty());
}

// The patterns the program ships: upper-case names, each with a name, a positive scale and
// segments inside the unit cell; the section defaults among them.
TEST(HatchPattern, ShippedPatternsRead)
{
    const std::string saved = GetProgramFolder();
    SetProgramFolder(SourceDir() + "/data");
    const std::vector<std::string> names = ListPatternFiles();
    SetProgramFolder(saved);
    EXPECT_GE(names.size(), 10u);
    for (const char* required : {"HATCH.STY", "BK1.STY", "DK1.STY", "CK1.STY"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    for (const std::string& name : names) {
        SetProgramFolder(SourceDir() + "/data");
        HATCH_PATTERN pattern;
        pattern.fileName = name;
        pattern.Read();
        SetProgramFolder(saved);
        EXPECT_EQ(name, FileNameUpper(name));
        EXPECT_FALSE(pattern.name.empty()) << name;
        EXPECT_GT(pattern.defaultScale, 0.0) << name;
        EXPECT_FALSE(pattern.segments.empty()) << name;
        for (const SEGMENT2D& s : pattern.segments)
            for (const double v : {s.start.x, s.start.y, s.end.x, s.end.y})
                EXPECT_TRUE(v >= 0.0 && v <= 1.0) << name << " " << v;
    }
}
