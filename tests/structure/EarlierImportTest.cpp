// Building a project from the earlier program's five export files: stories, axes, columns,
// polygon sections and beams, what cannot be placed, and damaged or hostile files. Every
// fixture is written here.
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/Axis.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "structure/EarlierImport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Opened in binary so the bytes come back unchanged, line ends included, which the byte-for-byte
// comparison of saved projects relies on. A file that cannot be opened reads as an empty string,
// so callers first assert that the save succeeded.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary keeps the "\r\n" and "\n" of a fixture exactly as written. Truncation lets loops reuse
// one folder, since a shorter text leaves no tail of the longer one before it.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A beam line: the named fields, the rest empty, 65 fields in all.
std::string BeamLine(const std::string& name, const std::string& axis, double offset, double width,
                     const std::string& end0, const std::string& end1, const std::string& story,
                     double level = 0.0)
{
    std::vector<std::string> f(65);
    f[0] = name;
    f[1] = axis;
    // std::to_string writes a double with six decimals, so an offset of 25 goes out as
    // "25.000000". Offset, width and level are centimetres: a level of 300 is expected back as an
    // elevation of 3.0 m.
    f[2] = std::to_string(offset);
    f[3] = std::to_string(width);
    // Fixed for every fixture beam; BeamBetweenColumnFaces expects it back as a height of 0.5 m,
    // and field 11 as a wall load of 750.
    f[4] = "50";
    f[5] = end0;
    f[6] = end1;
    f[7] = std::to_string(level);
    f[9] = std::to_string(level);
    f[11] = "750";
    // The story is text, not a number, so that tests can pass "1.5", "1e300" or a quoted "\"3\"".
    f[64] = story;
    std::string line;
    // The comma goes before each field but the first, so 65 fields give 64 commas and the empty
    // ones keep their places.
    for (size_t i = 0; i < f.size(); ++i)
        line += (i ? "," : "") + f[i];
    return line + "\r\n";
}

// A column line: name, sizes (cm), story, axes, deltas (cm), flags; 59 fields.
std::string ColumnLine(const std::string& name, double y, double x, int story, const std::string& a,
                       const std::string& b, double dy, double dx, const std::string& flags = "+,-,+,-",
                       int upperFree = 0)
{
    // Fields left unset stay empty but still count, which keeps the last one at index 58.
    std::vector<std::string> f(59);
    f[0] = name;
    // The y size comes before the x size, and dy before dx below. S1 with 40, 50 is expected to be
    // 0.4 m in y and 0.5 m in x.
    f[1] = std::to_string(y);
    f[2] = std::to_string(x);
    f[4] = std::to_string(story);
    // In centimetres; ColumnsOnCrossings expects an upper elevation of -0.2 m from it.
    f[8] = "-20";
    f[9] = "300";
    f[11] = a;
    f[12] = b;
    f[13] = std::to_string(dy);
    f[14] = std::to_string(dx);
    // Deals the comma-separated flags out to fields 15 to 18. "+,-,+,-" gives "+", "-", "+", "-";
    // once the text runs out, the remaining fields stay empty.
    std::string rest = flags;
    for (int i = 15; i <= 18; ++i) {
        const size_t comma = rest.find(',');
        f[size_t(i)] = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    f[58] = std::to_string(upperFree);
    std::string line;
    for (size_t i = 0; i < f.size(); ++i)
        line += (i ? "," : "") + f[i];
    return line + "\r\n";
}

// Gives each test an empty folder, a scripted dialog driver and a project of its own that is made
// the current one. A test writes its files with Write or WriteGrid, calls Import, then looks at
// the plans and at the message boxes the driver recorded.
class EarlierImportTest : public ::testing::Test {
protected:
    // The current project is shared global state, so the earlier one is remembered here and put
    // back by the destructor. The destructor body runs before the members are destroyed, so the
    // global never points at a dead fixture project.
    EarlierImportTest() : m_previous(CurrentProject()) { SetCurrentProject(&project); }
    ~EarlierImportTest() override { SetCurrentProject(m_previous); }

    void Write(const std::string& name, const std::string& text) { WriteAll(dir.File(name), text); }

    // Three stories, a 5 m grid A, B (vertical at x = 0, 5) and 1, 2 (horizontal at y = 0, 5).
    void WriteGrid(const std::string& extraAxes = "")
    {
        // The levels are the tops of the stories in metres, lowest first, so the heights are 3.0,
        // 3.0 and 3.5.
        Write("_kot.txt", "3.0\r\n6.0\r\n9.5\r\n");
        // Field 3 holds the kind of axis. Extra axes are appended after the four of the grid, so
        // they may refer to these.
        Write("_aks.txt", "A,,0,2,0,0,0,0,0\r\nB,,0,2,0,5,0,0,0\r\n1,,0,1,0,0,0,0,0\r\n2,,0,1,0,0,5,0,0\r\n" +
                              extraAxes);
    }

    void Import()
    {
        // The driver keeps adding boxes, so it is emptied first and Messages then holds only what
        // this import reported.
        driver.Clear();
        CEarlierImport importer(project);
        importer.ImportFolder(dir.Path());
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : driver.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // Counts whole-text matches, so story prefix, object name and wording must all agree. A
    // message told twice gives 2, which is how the tests check that a failure is reported once.
    int CountMessages(const std::string& text) const
    {
        int n = 0;
        for (const std::string& m : Messages())
            n += m == text;
        return n;
    }

    // The story counted from 1 at the bottom.
    CDrawWnd* Plan(int number) const
    {
        // The project keeps its stories top first. With three stories, number 1 is index 2 and
        // number 3 is index 0. The number must lie between 1 and the story count, so the stories
        // have to be imported before this is called.
        return project.GetStory(project.GetStoryCount() - number)->GetWindow();
    }
    std::vector<CDrawObject*> Objects(int story, int32_t type, const std::string& name) const
    {
        std::vector<CDrawObject*> found;
        for (CDrawObject* object : Plan(story)->GetObjects())
            if (object->GetType() == type && object->GetName() == name)
                found.push_back(object);
        return found;
    }
    // Null means either no match or more than one, so asserting a non-null result also proves that
    // the object was not made twice.
    CDrawObject* One(int story, int32_t type, const std::string& name) const
    {
        const auto found = Objects(story, type, name);
        return found.size() == 1 ? found.front() : nullptr;
    }

    CProject project{"test"};
    CTempDir dir;
    // Declared before the scope that refers to it, so the scope is destroyed first and the driver
    // outlives its use.
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};

private:
    CProject* m_previous;
};

// The line is cut at every comma first and quotes are taken off each piece afterwards. "\"a,b\",c"
// therefore has three fields: a, b and c. An empty line still has one field, the empty field 0;
// only an index outside the pieces is reported as absent.
TEST(CsvField, FieldsAndQuotes)
{
    struct CASE {
        const char* line;
        int index;
        const char* field;
        bool present;
    };
    const CASE cases[] = {
        {"a,b,c", 0, "a", true},
        {"a,b,c", 2, "c", true},
        {"a,b,c", 3, "", false},        // beyond the end
        {"a,,c", 1, "", true},
        {"\"K 1\",S1", 0, "K 1", true},  // quotes round a field go
        {"\"a,b\",c", 0, "a", true},     // a comma inside quotes still separates
        {"\"a,b\",c", 1, "b", true},
        {"\"", 0, "", true},             // a lone quote is both the opening and nothing
        {"\"\"", 0, "", true},
        {"", 0, "", true},
        {"x", -1, "", false},
    };
    for (const CASE& c : cases) {
        // Starts with a leftover value so that a lookup which fails without clearing the output is
        // caught: field 3 of "a,b,c" must come back empty, not "stale".
        std::string field = "stale";
        EXPECT_EQ(GetCsvField(c.line, field, c.index), c.present) << c.line << " #" << c.index;
        EXPECT_EQ(field, c.field) << c.line << " #" << c.index;
    }
}

TEST_F(EarlierImportTest, StoriesStackFromTheirLevels)
{
    // The last level has no line end and must still be read as a story.
    Write("_kot.txt", "3.0\r\n6.0\r\n9.5");
    Import();
    ASSERT_EQ(project.GetStoryCount(), 3);
    struct ROW {
        const char* name;
        int number;
        double elevation, height;
    };
    // Top first. Each story starts at the level below it and reaches its own: the top one at 6.0
    // with 9.5 - 6.0 = 3.5. The name counts from 1 at the bottom, the number from 0.
    const ROW rows[] = {{"3. KAT", 2, 6.0, 3.5}, {"2. KAT", 1, 3.0, 3.0}, {"1. KAT", 0, 0.0, 3.0}};
    for (int i = 0; i < 3; ++i) {
        const CStory* story = project.GetStory(i);
        EXPECT_EQ(story->GetName(), rows[i].name);
        EXPECT_EQ(story->GetNumber(), rows[i].number);
        EXPECT_NEAR(story->GetElevation(), rows[i].elevation, 1e-12) << i;
        EXPECT_NEAR(story->GetHeight(), rows[i].height, 1e-12) << i;
        EXPECT_NE(story->GetWindow(), nullptr);
    }
    // The base story is the bottom one, so with three stories it is the last index.
    EXPECT_EQ(project.GetBaseStoryIndex(), 2);
    EXPECT_EQ(project.GetName(), "");
    EXPECT_TRUE(project.IsModified());
    // The axis, column and beam files are missing: each is reported once, nothing else.
    EXPECT_EQ(Messages().size(), 3u);
}

// Runs ImportStories alone on a new project for each case, so no messages about the other four
// files get into the counts.
TEST_F(EarlierImportTest, StoryFileEdges)
{
    struct CASE {
        const char* why;
        std::string text;
        int stories;
        int zeroMessages;
        std::vector<double> heights;  // top first
    };
    // The loop includes kMaxStories itself, so it writes one level more than the limit. The levels
    // rise steadily, which leaves their number as the only ground for refusal.
    std::string tooMany;
    for (size_t i = 0; i <= CEarlierImport::kMaxStories; ++i)
        tooMany += std::to_string(i + 1) + "\n";
    // Each height is the level minus the one below it. "0\n3\n" gives 0.0 at the bottom and 3.0
    // above it. "5\n2\n" gives 5.0 and then -3.0, which is held at 0.0 without a message. A
    // refused file leaves the 2.8 m story that a new project starts with.
    const CASE cases[] = {
        {"a zero level is told and stays", "0\n3\n", 2, 1, {3.0, 0.0}},
        {"words read as level 0", "abc\n", 1, 1, {0.0}},
        {"a level below the one under it: no negative height", "5\n2\n", 2, 0, {0.0, 5.0}},
        {"infinity reads as 0", "inf\n1e400\n", 2, 2, {0.0, 0.0}},
        // No story is damage: the project would be left without one and never open again.
        {"an empty file: refused, the story kept", "", 1, 0, {2.8}},
        {"more stories than a building has: refused", tooMany, 1, 0, {2.8}},
    };
    for (const CASE& c : cases) {
        CProject fresh("x");  // one story of its own
        SetCurrentProject(&fresh);
        WriteAll(dir.File("_kot.txt"), c.text);
        driver.Clear();
        CEarlierImport(fresh).ImportStories(dir.File("_kot.txt"));
        EXPECT_EQ(fresh.GetStoryCount(), c.stories) << c.why;
        EXPECT_EQ(CountMessages("Sıfır yükseklikli kat tesbit edildi !"), c.zeroMessages) << c.why;
        // Bounded by both counts, so a wrong number of stories shows up as a failed expectation
        // and not as an index past the last story.
        for (size_t i = 0; i < c.heights.size() && int(i) < fresh.GetStoryCount(); ++i)
            EXPECT_NEAR(fresh.GetStory(int(i))->GetHeight(), c.heights[i], 1e-12) << c.why;
        // The current project must be switched back before fresh goes out of scope at the end of
        // the pass.
        SetCurrentProject(&project);
    }
}

TEST_F(EarlierImportTest, AxesInEveryStory)
{
    Write("_kot.txt", "3.0\r\n6.0\r\n9.5\r\n");
    // Two-point axes (kind 7) take their ends from fields 5, 6 and 7, 8. A name in field 1 makes
    // the axis a parallel of that one, at the distance in field 2, and such lines may be short: W
    // is 2 + 3 = 5 and D is 0 - 1 = -1.
    Write("_aks.txt", "A,,0,2,0,0,0,0,0\r\n"     // kind 2: x = field 5
                      "2,,0,1,0,0,7,0,0\r\n"     // kind 1: y = field 6
                      "C,,0,7,0,1,1,4,5\r\n"     // two points
                      "V,,0,2,0,2,0,0,0\r\nW,V,3,0\r\n"   // 3 m from x = 2
                      "Z,,0,1,0,0,2\r\nY,Z,3\r\n"         // 3 m from y = 2
                      "D,A,-1,0\r\n"              // -1 m from x = 0
                      "F,X,3,0,0,0,0,0,0\r\n"     // no such reference
                      "G,A,0,0,0,0,0,0,0\r\n"     // no distance
                      "H,,0,7,0,2,2,2,2\r\n"      // both points equal
                      "J,Z,3\r\n");               // on Y: the same axis again is not made
    Import();
    struct CASE {
        const char* name;
        POINT2D a, b;
    };
    const CASE cases[] = {
        {"A", {0, 0}, {0, 10}}, {"2", {0, 7}, {10, 7}}, {"C", {1, 1}, {4, 5}},
        {"D", {-1, 0}, {-1, 10}},
        {"W", {5, 0}, {5, 10}},  // 3 m from a vertical axis at x = 2
        {"Y", {0, 5}, {10, 5}},  // 3 m from a horizontal axis at y = 2
    };
    for (int story = 1; story <= 3; ++story)
        for (const CASE& c : cases) {
            const CDrawObject* axis = One(story, OBJ_AXIS, c.name);
            ASSERT_NE(axis, nullptr) << c.name << " story " << story;
            // The plan stretches its axes to its border: both ends stay on the axis's line.
            const double length = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
            for (int v = 0; v < 2; ++v) {
                // The cross product of the axis direction and the vector to the end point, divided
                // by the length, is the distance from the line. For C, with direction (3, 4) and
                // length 5, a stretched end at (7, 9) gives (3 * 8 - 4 * 6) / 5 = 0.
                const double off = ((c.b.x - c.a.x) * (axis->Y(v) - c.a.y) - (c.b.y - c.a.y) * (axis->X(v) - c.a.x)) / length;
                EXPECT_NEAR(off, 0.0, 1e-9) << c.name << " end " << v;
            }
        }
    // F, G and H cannot be placed: once per story each.
    for (const char* name : {"F", "G", "H"}) {
        EXPECT_EQ(CountMessages(std::string("1. KAT - ") + name + " Okunurken hata oluştu!"), 1) << name;
        EXPECT_EQ(Objects(2, OBJ_AXIS, name).size(), 0u) << name;
    }
    // J would lie at 2 + 3 = 5, exactly on Y. It is dropped without a message, so it does not
    // count in the total below.
    EXPECT_EQ(Objects(3, OBJ_AXIS, "J").size(), 0u);
    // F, G and H fail in each of the three stories, which makes nine, and the two missing files
    // bring it to eleven.
    EXPECT_EQ(Messages().size(), 3u * 3u + 2u);  // and the missing column and beam files
}

TEST_F(EarlierImportTest, ColumnsOnCrossings)
{
    WriteGrid("P,,0,2,0,0.001,0,0,0\r\n");  // parallel to A
    // The sizes choose the section: two sizes make a rectangle, a zero y size makes a circle with
    // the x size as diameter, and two zeros make a polygon from _pol.txt. S1 comes before S5, so
    // it is S5 that finds the crossing of A and 1 taken.
    Write("_kolon.txt", ColumnLine("S1", 40, 50, 1, "A", "1", 20, 25, "+,-,+,-", 1) +
                            ColumnLine("S2", 0, 60, 2, "B", "2", 30, 30) +     // circular
                            ColumnLine("S3", 0, 0, 3, "A", "2", 0, 0) +        // polygon
                            ColumnLine("S4", 40, 40, 1, "A", "P", 20, 20) +    // axes do not cross
                            ColumnLine("S5", 40, 40, 1, "A", "1", 20, 20) +    // a column stands there
                            ColumnLine("S6", 40, 40, 1, "A", "Q", 20, 20) +    // no axis Q
                            ColumnLine("S7", 40, 40, 9, "A", "1", 20, 20) +    // no story 9
                            ColumnLine("S8", 0, 0, 1, "B", "1", 0, 0));        // two vertices only
    // A line is name, story, x and y in centimetres. S3 in story 3 picks up (0, 0), (40, 0) and
    // (0, 30), although lines of S8 and of another story stand between them. S8 gets only two
    // points, too few for a section.
    Write("_pol.txt", "S3,3,0,0\r\nS3,3,40,0\r\nS3,2,99,99\r\nS8,1,0,0\r\nS3,3,0,30\r\nS8,1,10,0\r\n");
    Import();

    // The cast passes a null on, so the assert below covers a missing column, a doubled one and an
    // object of another class.
    auto* s1 = dynamic_cast<CColumn*>(One(1, OBJ_COLUMN, "S1"));
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->GetColumnType(), CColumn::TYPE_RECTANGULAR);
    EXPECT_NEAR(s1->GetXLength(), 0.5, 1e-12);
    EXPECT_NEAR(s1->GetYLength(), 0.4, 1e-12);
    EXPECT_NEAR(s1->GetDeltaX(), 0.25, 1e-12);
    EXPECT_NEAR(s1->GetDeltaY(), 0.2, 1e-12);
    EXPECT_NEAR(s1->GetElevation(), -3.0, 1e-12);
    EXPECT_NEAR(s1->GetUpperElevation(), -0.2, 1e-12);
    EXPECT_EQ(s1->GetVertexCount(), 4);
    EXPECT_TRUE(s1->HasFlags2(OBJF2_COL_PY_ENABLED));
    EXPECT_FALSE(s1->HasFlags2(OBJF2_COL_NY_ENABLED));
    EXPECT_TRUE(s1->HasFlags2(OBJF2_COL_NX_ENABLED));
    EXPECT_FALSE(s1->HasFlags2(OBJF2_COL_PX_ENABLED));
    EXPECT_TRUE(s1->HasFlags2(OBJF2_UPPER_NODE_FREE));
    // It turns with its first axis, here the vertical one.
    EXPECT_NEAR(s1->GetPlanAngle(), 90.0, 1e-9);
    ASSERT_NE(s1->GetNode(0), nullptr);
    EXPECT_NEAR(s1->GetNode(0)->GetX(), 0.0, 1e-12);
    EXPECT_NEAR(s1->GetNode(0)->GetY(), 0.0, 1e-12);

    auto* s2 = dynamic_cast<CColumn*>(One(2, OBJ_COLUMN, "S2"));
    ASSERT_NE(s2, nullptr);
    EXPECT_TRUE(s2->IsCircular());
    // The section points are relative to the column's own centre. S2 stands at (5, 5) in the plan,
    // yet each point is 0.3 m, half of 60 cm, from (0, 0).
    ASSERT_EQ(s2->GetPolygonPoints().size(), 30u);
    for (const POINT2D& p : s2->GetPolygonPoints())
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.3, 1e-9);
    EXPECT_EQ(s2->GetVertexCount(), 30);

    auto* s3 = dynamic_cast<CColumn*>(One(3, OBJ_COLUMN, "S3"));
    ASSERT_NE(s3, nullptr);
    EXPECT_EQ(s3->GetColumnType(), CColumn::TYPE_POLYGON);
    ASSERT_EQ(s3->GetPolygonPoints().size(), 3u);  // its own story's lines, in file order
    EXPECT_NEAR(s3->GetPolygonPoints()[1].x, 0.4, 1e-12);
    EXPECT_NEAR(s3->GetPolygonPoints()[2].y, 0.3, 1e-12);

    for (const char* name : {"S4", "S5", "S6", "S8"})
        EXPECT_EQ(CountMessages(std::string("1. KAT - ") + name + " Okunurken hata oluştu!"), 1) << name;
    // With no such story there is no story name to put in front, so the message carries the number
    // from the file.
    EXPECT_EQ(CountMessages("9 - S7 Okunurken hata oluştu!"), 1);
    EXPECT_EQ(Objects(1, OBJ_COLUMN, "S5").size() + Objects(1, OBJ_COLUMN, "S8").size(), 0u);
}

TEST_F(EarlierImportTest, PolygonColumnWithoutVertexFile)
{
    WriteGrid();
    Write("_kolon.txt", ColumnLine("S3", 0, 0, 3, "A", "2", 0, 0) + ColumnLine("S9", 0, 0, 2, "A", "2", 0, 0));
    Import();
    // Two polygon columns need the file, but its absence is told once. The column itself is
    // reported as well, since it cannot be made without its vertices.
    EXPECT_EQ(CountMessages(dir.File("_pol.txt") + " Bulunamadı."), 1);
    EXPECT_EQ(CountMessages("3. KAT - S3 Okunurken hata oluştu!"), 1);
    EXPECT_EQ(Objects(3, OBJ_COLUMN, "S3").size(), 0u);
}

// Columns S1 at (0, 0) and S2 at (5, 0), 40 x 40 centred on their crossings, and beams.
class EarlierBeamTest : public EarlierImportTest {
protected:
    // Writes every file a beam test needs except _pol.txt. A test adding polygon columns has to
    // write that one itself before Import.
    void WriteFrame(const std::string& beams, const std::string& columns = "")
    {
        WriteGrid();
        Write("_kolon.txt", ColumnLine("S1", 40, 40, 1, "A", "1", 20, 20) +
                                ColumnLine("S2", 40, 40, 1, "B", "1", 20, 20) + columns);
        Write("_kiris.txt", beams);
    }
    // The type defaults to a beam; slab edges are found with their own type but are the same
    // class, so the cast still holds.
    CBeam* Beam(int story, const std::string& name, int32_t type = OBJ_BEAM)
    {
        return dynamic_cast<CBeam*>(One(story, type, name));
    }
};

TEST_F(EarlierBeamTest, BeamBetweenColumnFaces)
{
    // Axis 1 is y = 0 and the columns reach 0.2 m to either side of x = 0 and x = 5. The beam is
    // cut back to their faces at 0.2 and 4.8, which leaves 4.6 m.
    WriteFrame(BeamLine("K1", "1", 0, 25, "S1", "S2", "1", 300));
    Import();
    CBeam* beam = Beam(1, "K1");
    ASSERT_NE(beam, nullptr);
    EXPECT_NEAR(beam->X(0), 0.2, 1e-9);
    EXPECT_NEAR(beam->X(1), 4.8, 1e-9);
    EXPECT_NEAR(std::hypot(beam->X(1) - beam->X(0), beam->Y(1) - beam->Y(0)), 4.6, 1e-9);
    double dx = 0, dy = 0;
    // The delta runs from the node to the vertex: 0.2 - 0 at the first end and 4.8 - 5 = -0.2 at
    // the second. The nodes stay at the column crossings and are shared with the columns.
    beam->GetVertexDelta(0, &dx, &dy);
    EXPECT_NEAR(dx, 0.2, 1e-9);
    beam->GetVertexDelta(1, &dx, &dy);
    EXPECT_NEAR(dx, -0.2, 1e-9);
    const CDrawObject* s1 = One(1, OBJ_COLUMN, "S1");
    const CDrawObject* s2 = One(1, OBJ_COLUMN, "S2");
    EXPECT_EQ(beam->GetNodeId(0), s1->GetNodeId(0));
    EXPECT_EQ(beam->GetNodeId(1), s2->GetNodeId(0));
    EXPECT_NEAR(beam->GetThickness(), 0.25, 1e-12);
    EXPECT_NEAR(beam->GetHeight(), 0.5, 1e-12);
    // Half the width, 0.25 / 2, which puts the beam centrally on its line.
    EXPECT_NEAR(beam->GetDelta(), 0.125, 1e-12);
    EXPECT_NEAR(beam->GetElevation(), 3.0, 1e-12);
    EXPECT_NEAR(beam->GetWallLoad(), 750.0, 1e-12);
    EXPECT_EQ(beam->GetEndFactor(0), 1.0);
    EXPECT_FALSE(beam->IsPanel());
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

TEST_F(EarlierBeamTest, KindsPassesAndStories)
{
    // An end written "*1" is the crossing with axis 1; a bare name is a column or another beam. A
    // beam whose end is not there yet is tried again in later passes, so the order of lines in the
    // file does not matter.
    WriteFrame(BeamLine("K2", "A", 0, 25, "*1", "K3", "1") +         // K3 comes later: second pass
               BeamLine("K3", "2", 0, 25, "*A", "*B", "1") +
               BeamLine("K4", "1", 0, 25, "S1", "K99", "1") +        // never found: told in pass 9
               BeamLine("K5", "K", 0, 25, "*A", "*B", "1") +         // no axis K: told in pass 0
               BeamLine("P1", "2", 0, 20, "*A", "*B", "2") +         // a panel
               BeamLine("D1", "1", 0, 0, "*A", "*B", "2") +          // a slab edge
               BeamLine("K6", "2", 0, 25, "*A", "*B", "1.5") +       // halfway up: story 2
               BeamLine("K7", "1", 0, 25, "K7", "*B", "1") +         // names itself
               BeamLine("\"K8\"", "\"2\"", 0, 25, "\"*A\"", "\"*B\"", "3") +  // quoted fields
               BeamLine("K9", "1", 0, 25, "S1", "S2", "7"));          // no story 7
    Import();
    CBeam* k2 = Beam(1, "K2");
    ASSERT_NE(k2, nullptr);
    // K3 lies on axis 2 at y = 5, so reaching it proves that K2 was resolved against a beam listed
    // after it.
    EXPECT_NEAR(k2->Y(1), 5.0, 1e-9);
    EXPECT_NE(Beam(1, "K3"), nullptr);
    EXPECT_EQ(Beam(1, "K4"), nullptr);
    EXPECT_EQ(CountMessages("1. KAT - K4 Okunurken hata oluştu!"), 1);
    EXPECT_EQ(CountMessages("1. KAT - K5 Okunurken hata oluştu!"), 1);
    EXPECT_EQ(CountMessages("1. KAT - K7 Okunurken hata oluştu!"), 1);
    EXPECT_EQ(CountMessages("7 - K9 Okunurken hata oluştu!"), 1);
    CBeam* panel = Beam(2, "P1");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsPanel());
    EXPECT_NE(Beam(2, "D1", OBJ_STRUCT_SLAB_EDGE), nullptr);
    CBeam* k6 = Beam(2, "K6");
    ASSERT_NE(k6, nullptr);
    // A story of 1.5 puts the beam in the plan of story 2, lowered by half of that story's 3.0 m
    // height.
    EXPECT_NEAR(k6->GetElevation(), -1.5, 1e-12);
    EXPECT_NE(Beam(3, "K8"), nullptr);
    // K4, K5, K7 and K9, once each: trying a beam over several passes must not repeat its message.
    EXPECT_EQ(Messages().size(), 4u);
}

TEST_F(EarlierBeamTest, OffsetBeamsBesideTheirAxes)
{
    // Columns hanging off the axes, so that only the offset line meets them (their first axis
    // horizontal, so they keep plan angle 0).
    WriteGrid("3,,0,1,0,0,-5,0,0\r\nC,,0,2,0,-5,0,0,0\r\n");
    // With dx = 50, S1 and S2 span x from -0.5 to -0.1, clear of axis A at 0 but across the line
    // at -0.25. With dy = 50, S3 and S4 span y from -4.9 to -4.5, clear of axis 3 at -5 but across
    // the line at -4.75.
    Write("_kolon.txt", ColumnLine("S1", 40, 40, 1, "1", "A", 20, 50) + ColumnLine("S2", 40, 40, 1, "2", "A", 20, 50) +
                            ColumnLine("S3", 40, 40, 1, "3", "C", 50, 20) + ColumnLine("S4", 40, 40, 1, "3", "A", 50, 20));
    Write("_kiris.txt", BeamLine("K1", "A", 25, 20, "S1", "S2", "1") + BeamLine("K2", "3", 25, 20, "S3", "S4", "1"));
    Import();
    CBeam* vertical = Beam(1, "K1");
    ASSERT_NE(vertical, nullptr);
    // A positive offset goes to the left of a vertical axis, 0 - 0.25, and upwards from a
    // horizontal one, -5 + 0.25 = -4.75. The delta remains half the width, 0.1, so the offset is
    // not counted in it.
    EXPECT_NEAR(vertical->X(0), -0.25, 1e-9);
    EXPECT_NEAR(vertical->X(1), -0.25, 1e-9);
    EXPECT_NEAR(vertical->GetDelta(), 0.1, 1e-12);
    CBeam* horizontal = Beam(1, "K2");
    ASSERT_NE(horizontal, nullptr);
    EXPECT_NEAR(horizontal->Y(0), -4.75, 1e-9);
    EXPECT_NEAR(horizontal->Y(1), -4.75, 1e-9);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// Everything at once, then the file the project becomes, opened and saved again unchanged.
TEST_F(EarlierBeamTest, WholeImportSavesAndOpensUnchanged)
{
    WriteFrame(BeamLine("K1", "1", 0, 25, "S1", "S2", "1") + BeamLine("K2", "2", 0, 25, "*A", "*B", "1") +
                   BeamLine("K3", "A", 0, 25, "S1", "K2", "1") + BeamLine("K4", "2", 0, 25, "*A", "*B", "3"),
               ColumnLine("S3", 0, 60, 2, "B", "2", 30, 30));
    Write("_pol.txt", "");
    Import();
    EXPECT_EQ(Plan(1)->GetObjectsOfType(OBJ_BEAM).size(), 3u);
    const std::string first = dir.File("a.prj"), second = dir.File("b.prj");
    ASSERT_TRUE(project.Save(first));
    CProject opened(true, first);
    ASSERT_EQ(opened.GetStoryCount(), 3);
    // The opened project is made current while it saves, and the fixture's is put back before
    // opened is destroyed at the end of the test.
    SetCurrentProject(&opened);
    ASSERT_TRUE(opened.Save(second));
    SetCurrentProject(&project);
    // The second file is written from what was read out of the first, so anything lost, rounded or
    // reordered on the way shows as a difference.
    EXPECT_EQ(ReadAll(first), ReadAll(second));
}

// Hostile and damaged files: messages, never a crash, and a project that saves and opens.
TEST_F(EarlierBeamTest, DamagedFilesLeaveASoundProject)
{
    const std::string good = BeamLine("K1", "1", 0, 25, "S1", "S2", "1") + BeamLine("K2", "2", 0, 25, "*A", "K1", "1");
    struct CASE {
        const char* why;
        std::string kot, kolon, kiris;
    };
    const std::string hugeLine = std::string(10 << 20, 'x') + ",1,2\n";
    const CASE cases[] = {
        {"truncated lines", "3.0\n6", "S1,40,40,,1,,,,-20,30", "K1,1,0,25,50,S1"},
        {"empty files", "", "", ""},
        {"a 10 MB line", "3\n" + hugeLine, hugeLine, hugeLine},
        {"fields that are not numbers", "x\ny\n", ColumnLine("S1", 40, 40, 1, "A", "1", 20, 20) + "S2,a,b,c,d,e,f,g,h,i,j,A,1,k,l\n",
         "K1,1,a,b,c,S1,S2,d,e,f,g,h\n" + good},
        {"a beam chain that names itself", "3\n", ColumnLine("S1", 40, 40, 1, "A", "1", 20, 20),
         BeamLine("K1", "1", 0, 25, "K2", "K1", "1") + BeamLine("K2", "1", 0, 25, "K1", "K2", "1")},
        {"story numbers beyond any story", "3\n", ColumnLine("S1", 40, 40, -2147483647, "A", "1", 20, 20),
         BeamLine("K1", "1", 0, 25, "S1", "S2", "1e300") + BeamLine("K1", "1", 0, 25, "S1", "S2", "-1e300")},
        {"nearly parallel axes meeting far away", "3\n", ColumnLine("S1", 40, 40, 1, "Z", "1", 20, 20),
         BeamLine("K1", "1", 0, 25, "*Z", "*B", "1")},
    };
    for (const CASE& c : cases) {
        CProject fresh("x");
        SetCurrentProject(&fresh);
        // Must come before the writes below: WriteGrid also writes _kot.txt, which the case then
        // replaces. Z climbs 1000 m over 1e9 m, a slope of 1e-6, from y = 5e8, so it meets axis 1
        // only at x = -5e14, far outside the model limit of 1e9.
        WriteGrid("Z,,0,7,0,0,500000000,1000000000,500001000\r\n");
        Write("_kot.txt", c.kot);
        Write("_kolon.txt", c.kolon);
        Write("_kiris.txt", c.kiris);
        driver.Clear();
        CEarlierImport(fresh).ImportFolder(dir.Path());
        const std::string path = dir.File("damaged.prj");
        ASSERT_TRUE(fresh.Save(path)) << c.why;
        CProject opened(true, path);
        // Holds even for an empty _kot.txt, because a refused story file leaves the project its
        // own story.
        EXPECT_GT(fresh.GetStoryCount(), 0) << c.why;
        EXPECT_EQ(opened.GetStoryCount(), fresh.GetStoryCount()) << c.why;
        SetCurrentProject(&project);
    }
}

// Truncations and flipped bytes of a good set of files, fed through the whole import.
TEST_F(EarlierBeamTest, TruncationsAndFlipsThroughTheReader)
{
    WriteFrame(BeamLine("K1", "1", 0, 25, "S1", "S2", "1") + BeamLine("K2", "2", 0, 25, "*A", "*B", "1") +
                   BeamLine("K3", "A", 0, 25, "S1", "K2", "1"),
               ColumnLine("S3", 0, 0, 2, "B", "2", 0, 0));
    Write("_pol.txt", "S3,2,0,0\nS3,2,40,0\nS3,2,0,30\n");
    // The good bytes are kept in memory so that each trial starts from an undamaged copy.
    std::map<std::string, std::string> files;
    for (const char* name : {"_kot.txt", "_aks.txt", "_kolon.txt", "_pol.txt", "_kiris.txt"})
        files[name] = ReadAll(dir.File(name));
    // A fixed seed repeats the same damage from run to run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(34);
    int runs = 0;
    for (const auto& [name, bytes] : files) {
        for (int trial = 0; trial < 12; ++trial) {
            std::string damaged = bytes;
            // Even trials cut the file at a length from 0 to its full size, so both an empty and
            // an untouched file can occur. Odd trials flip three single bits, possibly the same
            // one twice. The flips need a file that is not empty, or size() - 1 would wrap round.
            if (trial % 2 == 0) {
                damaged.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(random));
            } else {
                for (int flips = 0; flips < 3; ++flips)
                    damaged[std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random)] ^=
                        char(1 << std::uniform_int_distribution<int>(0, 7)(random));
            }
            // All five files are written again in each trial; otherwise damage from the file
            // before would still be there when the next one is tested.
            for (const auto& [other, original] : files)
                Write(other, other == name ? damaged : original);
            CProject fresh("x");
            SetCurrentProject(&fresh);
            driver.Clear();
            CEarlierImport(fresh).ImportFolder(dir.Path());
            // Whatever the damage, what was placed must have finite coordinates within the model
            // limit, as a saved project could not hold others.
            for (int i = 0; i < fresh.GetStoryCount(); ++i)
                for (CDrawObject* object : fresh.GetStory(i)->GetWindow()->GetObjects())
                    for (int v = 0; v < object->GetVertexCount(); ++v)
                        ASSERT_TRUE(std::isfinite(object->X(v)) && std::fabs(object->X(v)) <= 1e9) << name;
            const std::string path = dir.File("fuzzed.prj");
            ASSERT_TRUE(fresh.Save(path)) << name << " trial " << trial;
            CProject opened(true, path);
            EXPECT_EQ(opened.GetStoryCount(), fresh.GetStoryCount()) << name << " trial " << trial;
            SetCurrentProject(&project);
            ++runs;
        }
    }
    // Five files with twelve trials each; the count shows that no pass was skipped.
    EXPECT_EQ(runs, 60);
}

} // namespace
