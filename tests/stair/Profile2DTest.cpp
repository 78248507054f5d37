// Railing profile files: the reader and its damaged inputs, bounds, the binary form and the
// look-up of profile names in the stair folders.
#include "stair/Profile2D.h"

#include "stair/StairTestSupport.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <filesystem>

// Checks railing profiles by writing small text files into temporary folders and comparing the
// points, message boxes and bytes that come back. The first two tests work on PROFILE2D itself:
// text input, then bounds and a round trip through the binary form. The last one goes through
// CStairDefinition, which turns a profile name into a file in the user's or the program's stair
// folder. That test changes the program folder and an environment variable, both shared by the
// whole process, so it saves them first and puts them back at the end.
TEST(Profile2DTest, ProfileFilesAndTheirMessages)
{
    struct Case {
        const char* name;
        bool baluster;
        std::string text;
        std::vector<POINT2D> points;
        std::vector<std::string> boxes;
    };
    const std::string balHead = "TREADWRIGHT_BALUSTER\n1\n";
    std::string manyPoints = balHead;
    // The inclusive bound gives 10001 points in about 99 KB of short lines, so neither the line
    // length nor the 1 MB case can be what refuses this file.
    for (int i = 0; i <= 10000; ++i)
        manyPoints += "0.01|" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"baluster", true, balHead + "// foot\n0.02|0\n 0.035 | 0.1 \n\n0.01|1\n", {{0.02, 0}, {0.035, 0.1}, {0.01, 1}}, {}},
        {"handrail", false, "TREADWRIGHT_HANDRAIL\n1\n-0.03|0\n0.03|0\n", {{-0.03, 0}, {0.03, 0}}, {}},
        {"x alone", true, balHead + "0.02\n", {{0.02, 0}}, {}},
        // A wrong header is reported and the points are kept.
        {"wrong header", true, "TREADWRIGHT_HANDRAIL\n1\n0.02|0.5\n", {{0.02, 0.5}}, {"Hatalı korkuluk dosyası !"}},
        {"wrong version", false, "TREADWRIGHT_HANDRAIL\n2\n0.02|0.5\n", {{0.02, 0.5}},
         {"Desteklenmeyen küpeşte versiyon numarası !"}},
        // Inputs that would bring non-finite numbers or unbounded work: an empty profile.
        {"infinite number", true, balHead + "0.02|0\n1e999|1\n", {}, {"Hatalı korkuluk dosyası !"}},
        {"too many points", true, manyPoints, {}, {"Hatalı korkuluk dosyası !"}},
        {"over-long line", false, "TREADWRIGHT_HANDRAIL\n1\n0.1|" + std::string(5000, '0') + "\n", {},
         {"Hatalı küpeşte dosyası !"}},
        {"over 1 MB", true, balHead + std::string(1u << 20, '\n'), {}, {"Hatalı korkuluk dosyası !"}},
    };
    CTempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File("p");
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the reader opens the file. Each case overwrites the same path.
        std::ofstream(path, std::ios::binary) << c.text;
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        const PROFILE2D profile = c.baluster ? PROFILE2D::ReadBaluster(path) : PROFILE2D::ReadHandrail(path);
        ASSERT_EQ(profile.points.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_DOUBLE_EQ(profile.points[i].x, c.points[i].x) << c.name;
            EXPECT_DOUBLE_EQ(profile.points[i].y, c.points[i].y) << c.name;
        }
        EXPECT_EQ(BoxTexts(driver), c.boxes) << c.name;
    }
    // A missing file: empty, without a message.
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    EXPECT_TRUE(PROFILE2D::ReadBaluster(dir.File("none.bal")).points.empty());
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST(Profile2DTest, BoundsAndBinaryForm)
{
    PROFILE2D profile;
    profile.points = {{-0.02, 0.1}, {0.03, 0.9}, {0.01, 0.5}};
    const BOX2D plain = profile.GetBounds(false);
    EXPECT_EQ(plain.xmin, -0.02);
    EXPECT_EQ(plain.xmax, 0.03);
    EXPECT_EQ(plain.ymin, 0.1);
    EXPECT_EQ(plain.ymax, 0.9);
    const BOX2D symmetric = profile.GetBounds(true);
    EXPECT_EQ(symmetric.xmin, -0.03);
    EXPECT_EQ(symmetric.xmax, 0.03);
    EXPECT_EQ(PROFILE2D{}.GetBounds(false).xmin, 1.7e200);

    const std::vector<uint8_t> bytes = StreamBytes([&](ZEL_FILE& f) { profile.WriteBinary(f); });
    // A 4-byte count, then two 8-byte doubles for each of the three points: 52 bytes.
    EXPECT_EQ(bytes.size(), 4u + 3 * 16);
    PROFILE2D back;
    auto reader = BinaryReader(bytes);
    ASSERT_TRUE(back.ReadBinary(*reader));
    EXPECT_EQ(back.points.size(), 3u);
    EXPECT_EQ(back.points[1].y, 0.9);
    // A count beyond the bytes left.
    std::vector<uint8_t> damaged = bytes;
    // Changes the second byte of the count. Read as little-endian, 3 becomes 0x1003 = 4099 points,
    // while just 48 bytes follow.
    damaged[1] = 0x10;
    auto bad = BinaryReader(damaged);
    EXPECT_FALSE(back.ReadBinary(*bad));
    back.FreePoints();
    EXPECT_TRUE(back.points.empty());
}

TEST(Profile2DTest, NamesArePlainFileNamesOfTheStairFolders)
{
    CTempDir user, program;
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // Copied because a later setenv may invalidate the pointer from getenv. After this, oldData
    // serves only to tell an unset variable from an empty one.
    const std::string savedData = oldData ? oldData : "";
    const std::string savedProgram = GetProgramFolder();
    ::setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
    SetProgramFolder(program.Path());
    std::filesystem::create_directories(user.Path() + "/tessaro/STAIR");
    std::filesystem::create_directories(program.Path() + "/STAIR/SUB");
    std::ofstream(user.Path() + "/tessaro/STAIR/Ozel.bal") << "TREADWRIGHT_BALUSTER\n1\n0.01|0\n0.01|1\n";
    std::ofstream(program.Path() + "/STAIR/TORNA.BAL") << "TREADWRIGHT_BALUSTER\n1\n0.02|0\n0.03|1\n";
    // Same name as the user's Ozel.bal apart from letter case, but without points: a count of 2
    // proves that the user's file was taken.
    std::ofstream(program.Path() + "/STAIR/OZEL.BAL") << "TREADWRIGHT_BALUSTER\n1\n";
    std::ofstream(program.Path() + "/STAIR/SUB/X.BAL") << "TREADWRIGHT_BALUSTER\n1\n0|0\n";
    // Holds one point, as SUB/X.BAL does, so a count of 0 means the name was refused and not that
    // an empty file was read.
    std::ofstream(program.Path() + "/secret.bal") << "TREADWRIGHT_BALUSTER\n1\n0|0\n";

    struct Case {
        const char* name;
        size_t points;   // of the loaded profile
    };
    const Case cases[] = {
        {"torna.bal", 2},
        {"OZEL.BAL", 2},   // the user's own first
        {"SUB/X.BAL", 0},   // plain names only
        {"../secret.bal", 0},
        {"..\\secret.bal", 0},
        {"/etc/passwd", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        CStairDefinition d;
        d.LoadBalusterProfile(c.name);
        EXPECT_EQ(d.GetBalusterProfileName(), c.name);
        // A refused name still leaves a value, an empty list, and the definition keeps the name as
        // given.
        ASSERT_TRUE(d.GetBalusterPoints().has_value()) << c.name;
        EXPECT_EQ(d.GetBalusterPoints()->size(), c.points) << c.name;
    }

    SetProgramFolder(savedProgram);
    if (oldData)
        ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
