/*
 * Checks the GPD text format from both ends through GPD_FILE: what the writers put on disk, byte
 * for byte, and what the block reader and typed getters make of hand-written text. A reading
 * stream holds one block at a time; NextBlock moves it on, and the getters look keys up in the
 * block it holds. Errors stay on the stream for GetError, while a refused or failed write also
 * throws the address of the stream itself. Written output sits in a buffer, so the tests close a
 * writer before they read its file.
 */
#include "model/GpdFile.h"

#include "model/LineType.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Opened in binary so that the CR LF endings reach the comparison unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it for reading.
    std::ofstream(path, std::ios::binary) << text;
}

// The file text that the writes produce.
std::string Written(const std::function<void(GPD_FILE&)>& write)
{
    CTempDir dir;
    const std::string path = dir.File("w.gpd");
    GPD_FILE f(path, GPD_FILE::MODE_WRITE);
    EXPECT_TRUE(f.IsOpen());
    write(f);
    // The text may still be in the stream's buffer, and f lives until the return, so the file has
    // to be closed before FileText reads it.
    EXPECT_TRUE(f.Close());
    return FileText(path);
}

} // namespace

TEST(GpdFile, WritersOmitZerosClampAndTidyNumbers)
{
    // The cutoff for zero includes 1e-7 itself, so both 5e-8 and -1e-7 leave no line. Strings
    // differ from numbers here: an empty one still writes its key. In an indexed segment the
    // second point puts a 2 after the index, so index 1 gives S1X and S1Y, then S12X and S12Y.
    const struct {
        const char* what;
        std::function<void(GPD_FILE&)> write;
        std::string expected;
    } cases[] = {
        {"double zero", [](GPD_FILE& f) { f.WriteDouble("ELEVATION", 0.0); }, ""},
        {"double within 1e-7", [](GPD_FILE& f) { f.WriteDouble("ELEVATION", 5e-8); }, ""},
        {"double at -1e-7", [](GPD_FILE& f) { f.WriteDouble("ELEVATION", -1e-7); }, ""},
        {"negative whole", [](GPD_FILE& f) { f.WriteDouble("ELEVATION", -3.0); }, "ELEVATION=-3\r\n"},
        {"quarter", [](GPD_FILE& f) { f.WriteDouble("W", 0.25); }, "W=0.25\r\n"},
        {"int zero", [](GPD_FILE& f) { f.WriteInt("STORY_NUMBER", 0); }, ""},
        {"int", [](GPD_FILE& f) { f.WriteInt("STORY_NUMBER", -2); }, "STORY_NUMBER=-2\r\n"},
        {"bool zero", [](GPD_FILE& f) { f.WriteBool("SEL", 0); }, ""},
        {"bool 255", [](GPD_FILE& f) { f.WriteBool("SEL", 255); }, "SEL=255\r\n"},
        {"empty string", [](GPD_FILE& f) { f.WriteString("NAME", ""); }, "NAME=\r\n"},
        {"code page 1254", [](GPD_FILE& f) { f.WriteString("NAME", "ZEMİN KAT"); },
         "NAME=ZEM\xDDN KAT\r\n"},
        {"point, zero y", [](GPD_FILE& f) { f.WritePoint("P", 1.5, 0.0); }, "PX=1.5\r\n"},
        {"triple", [](GPD_FILE& f) { f.WriteTriple("T", 1, 2, 3); }, "TA=1\r\nTB=2\r\nTC=3\r\n"},
        {"indexed int", [](GPD_FILE& f) { f.WriteIndexedInt("PARENT", 3, 17); }, "PARENT3=17\r\n"},
        {"indexed double", [](GPD_FILE& f) { f.WriteIndexedDouble("X", 0, 2); }, "X0=2\r\n"},
        {"indexed segment", [](GPD_FILE& f) { f.WriteIndexedSegment("S", 1, 1, 2, 3, 4); },
         "S1X=1\r\nS1Y=2\r\nS12X=3\r\nS12Y=4\r\n"},
        {"block", [](GPD_FILE& f) { f.BeginBlock("WALL"); f.EndBlock("WALL"); },
         "@BEGIN WALL\r\n@END WALL\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.expected) << c.what;

    // Beyond +-3e50 the value is clamped: an integer of 51 digits, no point; its digits
    // are the C library's, so it is compared as a number.
    for (const double v : {1e60, -1e60, 3e50}) {
        const std::string text = Written([&](GPD_FILE& f) { f.WriteDouble("V", v); });
        // An assertion rather than an expectation, because the substr below takes 4 from the size
        // for "V=" and CR LF and would wrap round on a shorter text.
        ASSERT_TRUE(text.starts_with("V=") && text.ends_with("\r\n")) << text;
        const std::string number = text.substr(2, text.size() - 4);
        EXPECT_EQ(number.find('.'), std::string::npos) << number;
        // 3e50 is a 3 followed by 50 more digits, hence 51 characters, and the minus sign makes
        // 52.
        EXPECT_EQ(number.size(), v < 0 ? 52u : 51u) << number;
        EXPECT_EQ(GPD_FILE::TextToDouble(number), v < 0 ? -3e50 : 3e50) << number;
    }
}

TEST(GpdFile, DoublesReadBackAsTheSameNumber)
{
    CTempDir dir;
    const std::string path = dir.File("n.gpd");
    // Each value lies outside the 1e-7 band that the writer drops; inside it the key would be
    // missing and the number would come back as the default. The last two sit exactly on the clamp
    // limit, so they must pass unchanged.
    const double values[] = {2.8, 0.1, -1.0 / 3.0, 123456.789, 1e-6, 2.5e20, 3e50, -3e50};
    {
        GPD_FILE f(path, GPD_FILE::MODE_WRITE);
        f.BeginBlock("N");
        for (size_t i = 0; i < std::size(values); ++i)
            f.WriteIndexedDouble("V", int(i), values[i]);
        f.EndBlock("N");
        ASSERT_TRUE(f.Close());
    }
    GPD_FILE f(path, GPD_FILE::MODE_READ);
    ASSERT_TRUE(f.NextBlock());
    for (size_t i = 0; i < std::size(values); ++i) {
        double v;
        f.GetIndexedDouble("V", int(i), v);
        // Equal within a few units in the last place, since a value such as -1/3 has no finite
        // decimal text.
        EXPECT_DOUBLE_EQ(v, values[i]) << i;
    }
}

TEST(GpdFile, BlocksAreReadOneAtATime)
{
    CTempDir dir;
    const std::string path = dir.File("r.gpd");
    // Mixes CR LF and bare LF endings, both of which the reader must accept. The last block has no
    // end line.
    WriteText(path,
              "GPD2\r\n"
              "@BEGIN COLUMN\r\n"
              "X=1.5\r\n"
              "FORMULA=a=b\r\n"
              "x=7\r\n"
              "X=9\r\n"
              "free text\r\n"
              "@END COLUMN\r\n"
              "@BEGIN\n"
              "N=3\n"
              "@END\n"
              "@BEGIN WALL\n"
              "THICKNESS=0.2\n");
    GPD_FILE f(path, GPD_FILE::MODE_READ);
    ASSERT_TRUE(f.IsOpen());

    // The first call passes over the "GPD2" line, which belongs to no block.
    ASSERT_TRUE(f.NextBlock());
    EXPECT_EQ(f.GetBlockName(), "COLUMN");
    double x;
    f.GetDouble("X", x, -1.0);
    EXPECT_EQ(x, 1.5);   // the first of two equal keys
    // The line is split at its first "=", so the value may hold others.
    EXPECT_EQ(f.GetStringAlloc("FORMULA"), "a=b");
    int32_t i;
    f.GetInt("x", i);
    EXPECT_EQ(i, 7);     // keys are case-sensitive
    double missing;
    f.GetDouble("Y", missing, 4.5);
    EXPECT_EQ(missing, 4.5);
    EXPECT_EQ(f.GetStringAlloc("NOPE"), "");
    // X, FORMULA, x and the second X: repeated keys are kept as entries, though lookup finds the
    // first, and the line without "=" is no entry.
    EXPECT_EQ(f.Entries().size(), 4u);

    ASSERT_TRUE(f.NextBlock());
    EXPECT_EQ(f.GetBlockName(), "");   // "@BEGIN" without a name
    f.GetInt("N", i);
    EXPECT_EQ(i, 3);

    // No "@END": read to the last line, then an error.
    EXPECT_FALSE(f.NextBlock());
    // The failed call still leaves the name and the keys it read, so a caller must go by the
    // return value and not by whether the getters find data.
    EXPECT_EQ(f.GetBlockName(), "WALL");
    double t;
    f.GetDouble("THICKNESS", t, 0);
    EXPECT_EQ(t, 0.2);
    EXPECT_EQ(f.GetError(), GPD_FILE::ERR_NO_END);
    EXPECT_TRUE(f.AtEnd());
    // A further call at the end of the file returns false again.
    EXPECT_FALSE(f.NextBlock());
}

TEST(GpdFile, CleanEndOfFileIsNoError)
{
    CTempDir dir;
    const std::string path = dir.File("e.gpd");
    // The blank line after the last block must not count as the start of damage.
    WriteText(path, "GPD2\n@BEGIN A\nK=1\n@END A\n\n");
    GPD_FILE f(path, GPD_FILE::MODE_READ);
    std::string first;
    ASSERT_TRUE(f.ReadLine(first));
    EXPECT_EQ(first, "GPD2");
    EXPECT_TRUE(f.NextBlock());
    EXPECT_FALSE(f.NextBlock());
    // NextBlock returns false both at a clean end and on damage; GetError is what tells them
    // apart.
    EXPECT_EQ(f.GetError(), GPD_FILE::ERR_NONE);
    EXPECT_TRUE(f.AtEnd());
}

TEST(GpdFile, TypedGettersConvertLikeTheCLibrary)
{
    CTempDir dir;
    const std::string path = dir.File("t.gpd");
    WriteText(path, "@BEGIN T\nI=12abc\nJ=text\nB=300\nD= 2.5e1x\nPX=1\nTA=4\nTC=6\n"
                    "S2X=1\nS22Y=4\nBIG=99999999999\nLT=DASHED\nLT2=dashed\n@END T\n");
    GPD_FILE f(path, GPD_FILE::MODE_READ);
    ASSERT_TRUE(f.NextBlock());
    int32_t i;
    f.GetInt("I", i);
    EXPECT_EQ(i, 12);
    f.GetInt("J", i);
    EXPECT_EQ(i, 0);
    f.GetInt("BIG", i);
    // 99999999999 does not fit 32 bits and is held at the largest value instead of wrapping round.
    EXPECT_EQ(i, INT32_MAX);
    uint8_t b;
    f.GetByte("B", b, 9);
    // The low byte is kept, 300 - 256 = 44, so an oversized value is neither clamped nor replaced
    // by the default of 9.
    EXPECT_EQ(b, 300 % 256);
    f.GetByte("NONE", b, 9);
    EXPECT_EQ(b, 9);
    // GetBool returns the stored byte, here 44, not just 0 or 1, so callers may test it for
    // nonzero but not compare it with 1.
    EXPECT_EQ(f.GetBool("B"), 300 % 256);
    EXPECT_EQ(f.GetBool("NONE"), 0);
    double d;
    f.GetDouble("D", d, 0);
    // The leading blank is skipped and reading stops at the "x": 2.5e1 is 25.
    EXPECT_EQ(d, 25.0);
    double x, y;
    f.GetPoint("P", x, y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0);
    double a, bb, c;
    f.GetTriple("T", a, bb, c);
    EXPECT_EQ(a, 4.0);
    EXPECT_EQ(bb, 0.0);
    EXPECT_EQ(c, 6.0);
    double x0, y0, x1, y1;
    // With index 2 the first point is read from S2X and S2Y, the second from S22X and S22Y. The
    // text holds just S2X and S22Y, so y0 and x1 fall back to 0.
    f.GetIndexedSegment("S", 2, x0, y0, x1, y1);
    EXPECT_EQ(x0, 1.0);
    EXPECT_EQ(y0, 0.0);
    EXPECT_EQ(x1, 0.0);
    EXPECT_EQ(y1, 4.0);
    ASSERT_NE(f.GetLineType("LT"), nullptr);
    EXPECT_EQ(f.GetLineType("LT")->name, "DASHED");
    EXPECT_EQ(f.GetLineType("LT2")->name, "CONTINUOUS");   // case differs: the first type
    EXPECT_EQ(f.GetLineType("NONE")->name, "CONTINUOUS");
}

TEST(GpdFile, LongLinesAndManyKeysHaveNoLimit)
{
    CTempDir dir;
    const std::string path = dir.File("l.gpd");
    const std::string longText(5000, 'w');
    {
        GPD_FILE f(path, GPD_FILE::MODE_WRITE);
        f.BeginBlock(std::string(700, 'B'));
        f.WriteString("LONG", longText);
        // Storing i + 1 keeps the first value from being 0, which would be left out of the file.
        for (int i = 0; i < 1000; ++i)
            f.WriteIndexedInt("K", i, i + 1);
        f.EndBlock(std::string(700, 'B'));
        ASSERT_TRUE(f.Close());
    }
    GPD_FILE f(path, GPD_FILE::MODE_READ);
    ASSERT_TRUE(f.NextBlock());
    EXPECT_EQ(f.GetBlockName(), std::string(700, 'B'));
    EXPECT_EQ(f.GetStringAlloc("LONG"), longText);
    for (int i = 0; i < 1000; ++i) {
        int32_t v;
        f.GetIndexedInt("K", i, v);
        ASSERT_EQ(v, i + 1);
    }
}

TEST(GpdFile, TextsThatWouldNotReadBackAreRefused)
{
    CTempDir dir;
    const std::string path = dir.File("bad.gpd");
    const struct {
        const char* what;
        std::function<void(GPD_FILE&)> write;
    } cases[] = {
        {"line feed in a value", [](GPD_FILE& f) { f.WriteString("NAME", "a\nb"); }},
        {"carriage return in a value", [](GPD_FILE& f) { f.WriteString("NAME", "a\r"); }},
        {"= in a key", [](GPD_FILE& f) { f.WriteString("A=B", "c"); }},
        {"empty key", [](GPD_FILE& f) { f.WriteInt("", 1); }},
        {"key taken for a block line", [](GPD_FILE& f) { f.WriteInt("@END", 1); }},
        {"line break in a block name", [](GPD_FILE& f) { f.BeginBlock("A\nB"); }},
    };
    for (const auto& c : cases) {
        // Declared outside the try block so that the stream still exists when its address and
        // error are checked after the catch.
        GPD_FILE f(path, GPD_FILE::MODE_WRITE);
        GPD_FILE* thrown = nullptr;
        try {
            c.write(f);
        } catch (GPD_FILE* stream) {
            thrown = stream;
        }
        EXPECT_EQ(thrown, &f) << c.what;
        EXPECT_EQ(f.GetError(), GPD_FILE::ERR_BAD_TEXT) << c.what;
        // The error stays with the stream, so a caller that swallows the exception still learns of
        // the failure from Close.
        EXPECT_FALSE(f.Close()) << c.what;
        // The text is checked before any part of the line goes out; not even "NAME=" reaches the
        // file.
        EXPECT_EQ(FileText(path), "") << c.what;
    }
}

TEST(GpdFile, WriteToFullDeviceThrows)
{
    // The Linux device /dev/full opens normally but fails each write that reaches it with "no
    // space left".
    GPD_FILE f("/dev/full", GPD_FILE::MODE_WRITE);
    ASSERT_TRUE(f.IsOpen());
    GPD_FILE* thrown = nullptr;
    try {
        // About a megabyte of lines, far more than a usual stream buffer holds, so the failure
        // must show while writing and not just at Close.
        for (int i = 0; i < 100000; ++i)
            f.WriteInt("KEY", i + 1);
    } catch (GPD_FILE* stream) {
        thrown = stream;
    }
    EXPECT_EQ(thrown, &f);
    EXPECT_EQ(f.GetError(), GPD_FILE::ERR_WRITE);
    EXPECT_FALSE(f.Close());

    // One short line fits in the buffer, so WriteInt succeeds and the failure appears first at
    // Close. Its result must therefore be checked even when no write threw.
    GPD_FILE small("/dev/full", GPD_FILE::MODE_WRITE);
    small.WriteInt("KEY", 1);
    EXPECT_FALSE(small.Close());

    // Opening a missing file does not throw; the stream stays usable enough to report ERR_OPEN,
    // and NextBlock simply returns false.
    GPD_FILE missing("/nonexistent-folder/x.gpd", GPD_FILE::MODE_READ);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetError(), GPD_FILE::ERR_OPEN);
    EXPECT_FALSE(missing.NextBlock());
}

// Only the whole end line of the block ends it; any other "@END" line (a file cut inside it,
// another block's name) is damage.
TEST(GpdFile, OnlyTheWholeEndLineEndsABlock)
{
    CTempDir dir;
    const std::string path = dir.File("end.gpd");
    const struct {
        const char* end;
        bool ends;
    } cases[] = {
        {"@END DUMMY", true},  {"@END DUMMY\r", true}, {"@END DUM", false}, {"@END", false},
        {"@END ", false},      {"@ENDDUMMY", false},   {"@END DUMMY ", false},
        {"@END WALL", false},
    };
    for (const auto& c : cases) {
        // No line feed follows the end line, so these cases also show that a complete last line
        // counts without one.
        WriteText(path, std::string("@BEGIN DUMMY\n") + c.end);
        GPD_FILE f(path, GPD_FILE::MODE_READ);
        EXPECT_EQ(f.NextBlock(), c.ends) << c.end;
        EXPECT_EQ(f.GetError(), c.ends ? GPD_FILE::ERR_NONE : GPD_FILE::ERR_NO_END) << c.end;
    }
}

// Numbers that are not finite read as the default and mark the file; coordinates also beyond
// the model limit of 1e9 (read as 0). Other doubles (angles) may be large.
TEST(GpdFile, NumbersThatAreNotFiniteOrBeyondTheLimitMarkTheFile)
{
    CTempDir dir;
    const std::string path = dir.File("n.gpd");
    // The coordinate limit is inclusive: 1e9 passes and 1.0000001e9, which is 100 above it, does
    // not. Hexadecimal floats are accepted, 0x1p3 being 1 times 2 to the power 3.
    const struct {
        const char* text;
        bool coordinate;
        double expected;
        bool damaged;
    } cases[] = {
        {"2.5", false, 2.5, false},        {"1E999", false, -1.0, true},
        {"-1e999", false, -1.0, true},     {"nan", false, -1.0, true},
        {"INF", false, -1.0, true},        {"1e300", false, 1e300, false},
        {"1e9", true, 1e9, false},         {"-1e9", true, -1e9, false},
        {"1.0000001e9", true, 0.0, true},  {"-1e82", true, 0.0, true},
        {"inf", true, 0.0, true},          {"0x1p3", true, 8.0, false},
    };
    for (const auto& c : cases) {
        WriteText(path, std::string("@BEGIN T\nV=") + c.text + "\n@END T\n");
        GPD_FILE f(path, GPD_FILE::MODE_READ);
        ASSERT_TRUE(f.NextBlock());
        // 7.0 is no expected result, so a getter that left v untouched would fail every case.
        double v = 7.0;
        if (c.coordinate)
            f.GetCoordinate("V", v);
        else
            f.GetDouble("V", v, -1.0);
        EXPECT_EQ(v, c.expected) << c.text;
        // The block itself was read without trouble; the mark comes from fetching the number, so a
        // loader has to look at GetError after its getters and not just after NextBlock.
        EXPECT_EQ(f.GetError(), c.damaged ? GPD_FILE::ERR_BAD_NUMBER : GPD_FILE::ERR_NONE) << c.text;
    }
}
