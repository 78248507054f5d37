// The DXF output file: numbers exactly as the C library prints them, line ends, and the
// file appearing only when everything was written.

#include "support/TestEnvironment.h"
#include "view/DxfFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(DxfFile, NumbersAsPrintfPrintsThem)
{
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 0.0000005, 0.0000015, -0.0000005,
                                  2.5e-7, 1e-9, -1e-9, 0.1, 0.7, 123.4565, 123.4575,
                                  9999999.9999995, 1e7, -1e7, 12345678.123456789, 1.7e200,
                                  -1.7e200, 1e20, 4503599627370496.5, NAN, INFINITY, -INFINITY,
                                  // Sign and integer digit boundaries of the short form.
                                  -0.0000004, -0.0000006, 9.9999995, 9.9999994999, 10.0,
                                  -9.9999996, 99.9999995, 99.99999949, 100.0, -100.0000004,
                                  999.9999996, -999.9999994, 1000.0, 9999.9999996,
                                  -9999.9999994, 10000.0, 10000.0000004, -123456.7,
                                  // Around the end of the short form and the model limit.
                                  9999999.9999994, 9999999.9999996, std::nextafter(1e7, 0.0),
                                  std::nextafter(1e7, 2e7), 1e9, -1e9, 999999999.9999995,
                                  std::nextafter(1e9, 0.0), -std::nextafter(1e9, 2e9),
                                  // Tiny, subnormal and extreme magnitudes; NaN of both signs.
                                  4.9e-324, -4.9e-324, 2.2250738585072014e-308,
                                  std::nextafter(5e-7, 0.0), std::nextafter(5e-7, 1.0),
                                  1.7976931348623157e308, -NAN};
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        // Drawing coordinates: up to a few kilometres either side of the origin.
        values.push_back((unit(rng) - 0.5) * std::pow(10.0, 1 + i % 4));
        const double scale = std::pow(10.0, std::floor(unit(rng) * 14) - 6);
        values.push_back((unit(rng) - 0.5) * scale);
        // Values on and next to the halves of the sixth decimal.
        const double half = (std::floor(unit(rng) * 1e9) + 0.5) / 1e6;
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e9));
    }
    CTempDir dir;
    const std::string path = dir.File("numbers.dxf");
    CDxfFile file;
    ASSERT_TRUE(file.Open(path));
    std::string expected;
    char buffer[512];
    for (double v : values) {
        file.Fixed(v);
        std::snprintf(buffer, sizeof buffer, "%.6f\r\n", v);
        expected += buffer;
    }
    file.Int(7, 5);
    file.Int(-4, 3);
    file.Code(8);
    file.Code(1001);
    file.Line("Döşeme");
    expected += "    7\r\n -4\r\n  8\r\n1001\r\nD\xF6\xFE" "eme\r\n";
    ASSERT_TRUE(file.Commit());
    const std::string written = ReadAll(path);
    ASSERT_EQ(written.size(), expected.size());
    // Compare line by line to name the value that differs.
    size_t start = 0;
    for (double v : values) {
        const size_t end = expected.find('\n', start);
        ASSERT_EQ(written.substr(start, end - start), expected.substr(start, end - start)) << v;
        start = end + 1;
    }
    EXPECT_EQ(written, expected);

    // The cursor form entity writers use gives the same bytes.
    std::string cursor;
    char line[CDxfFile::kMaxNumberLine];
    for (double v : values) {
        const char* end = CDxfFile::FormatFixed(line, v);
        cursor.append(line, static_cast<size_t>(end - line));
    }
    EXPECT_EQ(cursor, expected.substr(0, cursor.size()));
    EXPECT_EQ(cursor.size(), expected.find("    7\r\n"));
}

// Integers as "%d" and "%<width>d" print them, through the file and the cursor form: around
// the end of the small-value table, negative values, and the extremes.
TEST(DxfFile, IntegersAsPrintfPrintsThem)
{
    std::vector<int64_t> values = {INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, 99999, 100000,
                                   -99999, 123456789};
    for (int64_t v = -1100; v <= 1100; ++v)
        values.push_back(v);
    CTempDir dir;
    const std::string path = dir.File("integers.dxf");
    CDxfFile file;
    ASSERT_TRUE(file.Open(path));
    std::string expected;
    std::string cursor;
    char buffer[64];
    char line[64];
    for (const int width : {0, 3, 4, 5}) {
        for (const int64_t v : values) {
            file.Int(v, width);
            std::snprintf(buffer, sizeof buffer, "%*lld\r\n", width, static_cast<long long>(v));
            expected += buffer;
            const char* end = CDxfFile::FormatInt(line, v, width);
            cursor.append(line, static_cast<size_t>(end - line));
            ASSERT_EQ(std::string(line, static_cast<size_t>(end - line)), buffer) << v << " width " << width;
        }
    }
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(cursor, expected);
}

TEST(DxfFile, NothingAppearsUntilCommitAndAbandonLeavesNothing)
{
    CTempDir dir;
    const std::string path = dir.File("a.dxf");
    {
        CDxfFile file;
        ASSERT_TRUE(file.Open(path));
        file.RawLine("EOF");
        EXPECT_FALSE(std::ifstream(path).good());
    }
    // Destroyed without a commit: no file, no temporary file.
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    CDxfFile file;
    ASSERT_TRUE(file.Open(path));
    file.RawLine("EOF");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadAll(path), "EOF\r\n");
    EXPECT_FALSE(file.Commit());  // once only
}

// Buffers go to the disk while the next one fills: lines longer than a buffer between short
// ones, abandoning with writes under way, and one writer used for several files in turn.
TEST(DxfFile, LongLinesAndSeveralFilesFromOneWriter)
{
    CTempDir dir;
    CDxfFile file;
    for (const size_t longLine : {size_t(0), size_t(3) << 20, (size_t(1) << 20) - 1}) {
        const std::string path = dir.File("long.dxf");
        ASSERT_TRUE(file.Open(path));
        std::string expected;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 100000; ++i) {
                file.Int(i, 5);
                expected += (i < 10000 ? std::string(5 - std::to_string(i).size(), ' ') : "") +
                            std::to_string(i) + "\r\n";
            }
            const std::string line(longLine, char('a' + round));
            file.RawLine(line);
            expected += line + "\r\n";
        }
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ReadAll(path), expected) << longLine;
        EXPECT_EQ(file.GetSize(), expected.size());

        // Abandoned after several buffers were handed on: nothing is left.
        const std::string dropped = dir.File("dropped.dxf");
        ASSERT_TRUE(file.Open(dropped));
        for (int i = 0; i < 300000; ++i)
            file.Int(i, 5);
        file.Abandon();
        EXPECT_FALSE(std::filesystem::exists(dropped));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// Whatever stands at the target is replaced by the new file, and only the target: small and
// large files (a large one is let go of after the rename), a large one with a second name, a
// pipe (never opened, so nothing waits for a writer), a link to a large file (the link is
// replaced, the file it named stays).
TEST(DxfFile, ReplacesWhatIsAtTheTargetAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& target, const std::string& other)> make;
        bool otherKeepsOldText;
    };
    const std::string large(3 << 20, 'o');
    auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&, const std::string&) {}, false},
        {"small file", [&](const std::string& t, const std::string&) { write(t, "old"); }, false},
        {"large file", [&](const std::string& t, const std::string&) { write(t, large); }, false},
        {"large file with a second name",
         [&](const std::string& t, const std::string& o) {
             write(o, large);
             std::filesystem::create_hard_link(o, t);
         },
         true},
        {"pipe",
         [](const std::string& t, const std::string&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); },
         false},
        {"link to a large file",
         [&](const std::string& t, const std::string& o) {
             write(o, large);
             std::filesystem::create_symlink(o, t);
         },
         true},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        const std::string target = dir.File("plan.dxf");
        const std::string other = dir.File("other.dxf");
        c.make(target, other);
        CDxfFile file;
        ASSERT_TRUE(file.Open(target)) << c.what;
        std::string expected;
        for (int i = 0; i < 200000; ++i) {
            file.Int(i);
            expected += std::to_string(i) + "\r\n";
        }
        ASSERT_TRUE(file.Commit()) << c.what;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)))
            << c.what;
        EXPECT_EQ(ReadAll(target), expected) << c.what;
        if (c.otherKeepsOldText) {
            EXPECT_EQ(ReadAll(other), large) << c.what;
        }
        // Nothing but the target and the other name is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  c.otherKeepsOldText ? 2 : 1)
            << c.what;
    }
}

namespace {

// A deferred record's lines: its kept run, then its integer and values.
char* FormatTestRecord(char* p, const DXF_DEFERRED& r, const char*)
{
    if (r.run)
        p = CDxfFile::AppendKept(p, *r.run);
    p = CDxfFile::FormatInt(p, r.integer, 3);
    for (double v : r.values)
        p = CDxfFile::FormatFixed(p, v);
    return p;
}

} // namespace

// Records formatted later land exactly where they were deferred, between text lines, across
// as many buffers as it takes (formatted by the caller when they fit in one, else on other
// threads); runs longer than the short copy, a line longer than a buffer in the middle, and
// a write of the same file by text lines alone give the same bytes.
TEST(DxfFile, DeferredRecordsLandWhereTheyWereMade)
{
    struct Case {
        const char* what;
        int records;
        int textEvery;         // a text line before every n-th record
        size_t longLineAt;     // a line longer than a buffer before this record (0: none)
    };
    const Case cases[] = {
        {"a few, one buffer", 10, 1, 0},
        {"many, records only", 60000, 0, 0},
        {"many, text between", 60000, 3, 0},
        {"many, a long line in the middle", 30000, 7, 12345},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        const std::string path = dir.File("deferred.dxf");
        CDxfFile file;
        ASSERT_TRUE(file.Open(path)) << c.what;
        const DXF_KEPT_RUN* runs[] = {file.Keep("  8\r\nA\r\n"),
                                      file.Keep(std::string(150, 'k') + "\r\n"), nullptr};
        std::mt19937_64 rng(5);
        std::uniform_real_distribution<double> value(-1e4, 1e4);
        std::string expected;
        std::vector<char> scratch(CDxfFile::kDeferredRoom + 256);
        for (int i = 0; i < c.records; ++i) {
            if (c.textEvery && i % c.textEvery == 0) {
                file.RawLine("T" + std::to_string(i));
                expected += "T" + std::to_string(i) + "\r\n";
            }
            if (c.longLineAt && size_t(i) == c.longLineAt) {
                const std::string line(size_t(3) << 20, 'L');
                file.RawLine(line);
                expected += line + "\r\n";
            }
            DXF_DEFERRED& r = file.Defer(FormatTestRecord);
            r.run = runs[i % 3];
            r.integer = i % 1200 - 100;
            for (double& v : r.values)
                v = i % 11 == 0 ? -0.0 : value(rng);
            expected.append(scratch.data(),
                            static_cast<size_t>(FormatTestRecord(scratch.data(), r, nullptr) - scratch.data()));
        }
        file.RawLine("EOF");
        expected += "EOF\r\n";
        ASSERT_TRUE(file.Commit()) << c.what;
        EXPECT_EQ(file.GetSize(), expected.size()) << c.what;
        const std::string written = ReadAll(path);
        ASSERT_EQ(written.size(), expected.size()) << c.what;
        EXPECT_TRUE(written == expected) << c.what << ": first difference at "
                                         << std::mismatch(written.begin(), written.end(),
                                                          expected.begin()).first - written.begin();
    }
}

// Abandoned while records are still being formatted: nothing is left, and the same file
// object then writes another file whole.
TEST(DxfFile, AbandonedWhileFormattingLeavesNothing)
{
    CTempDir dir;
    CDxfFile file;
    ASSERT_TRUE(file.Open(dir.File("dropped.dxf")));
    for (int i = 0; i < 200000; ++i) {
        DXF_DEFERRED& r = file.Defer(FormatTestRecord);
        r.integer = i;
    }
    file.Abandon();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    const std::string path = dir.File("kept.dxf");
    ASSERT_TRUE(file.Open(path));
    std::string expected;
    char line[CDxfFile::kDeferredRoom];
    for (int i = 0; i < 5000; ++i) {
        DXF_DEFERRED& r = file.Defer(FormatTestRecord);
        r.integer = i;
        r.values[0] = i * 0.5;
        expected.append(line, static_cast<size_t>(FormatTestRecord(line, r, nullptr) - line));
    }
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(ReadAll(path) == expected);
}
