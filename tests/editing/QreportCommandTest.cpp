/*
 * Runs the report command on a small plan and checks the command file it writes, not a printed
 * report. The fixture turns the cache folder to a temporary one and swaps the launcher for a
 * recorder, so a run leaves its file behind to be read and starts no program. A parser then turns
 * the file's keyword lines into rows of cells, and the tests look rows up by their text and
 * compare amounts as printed. Folder, launcher and the recorded starts are global state, so the
 * fixture sets them before each test and puts folder and launcher back after it.
 */
#include "EditingTestSupport.h"
#include "editing/QreportCommand.h"
#include "editing/ReportFile.h"
#include "platform/CacheFolder.h"
#include "platform/Cp1254.h"
#include "utilities/FileRoutines.h"
#include "structure/Slab.h"
#include "support/TestEnvironment.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::vector<std::string>> g_starts;

// Keeps the program and its arguments in one flat list, program first, so a test compares a whole
// start at once; the third parameter is ignored.
bool RecordStart(const std::string& program, const std::vector<std::string>& arguments, const std::string&)
{
    std::vector<std::string> start{program};
    start.insert(start.end(), arguments.begin(), arguments.end());
    g_starts.push_back(start);
    return true;
}

// The body of a report command file as its lines of nine cells (one per tab); a title line
// holds the title alone.
std::vector<std::vector<std::string>> ReadBody(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Every line must end in CR LF: getline takes the LF, so the CR has to be the last
        // character left, and it is cut off before the text is converted.
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "a line without CR LF";
        if (!line.empty())
            line.pop_back();
        lines.push_back(Cp1254ToUtf8(line));
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row(9);
    size_t tab = 0;
    bool body = false;
    std::string title;
    // Closes the row being filled. A row with nine blank cells is dropped, so blank lines in the
    // report never come between two rows that a test expects next to each other.
    auto endLine = [&] {
        if (row != std::vector<std::string>(9))
            rows.push_back(row);
        row.assign(9, "");
        tab = 0;
    };
    // Each keyword is followed by a fixed number of argument lines, and i must step over exactly
    // those; otherwise a printed text could be taken for a keyword. The reference stays on the
    // keyword's own line while i moves on, so the checks below the chain still see the command.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& keyword = lines[i];
        if (keyword == "ZEL_CMD_END_INITIALIZE")
            body = true;
        else if (keyword == "ZEL_CMD_SET_TITLE")
            title = lines[++i];
        else if (keyword == "ZEL_CMD_ADD_TAB" || keyword == "ZEL_CMD_ADD_PAGE_HEADER_LINE" ||
                 keyword == "ZEL_CMD_NEXT_LINE")
            ++i;
        else if (keyword == "ZEL_CMD_ADD_HEADER_ITEM")
            i += 2;
        else if (keyword == "ZEL_CMD_SKIP_LINE")
            i += 2;
        else if (keyword == "ZEL_CMD_GOTO_NEXT_TAB")
            ++tab;
        else if (keyword == "ZEL_CMD_PRINT_DATA") {
            // A print command has three arguments: the text, then two lines that must be 0 and 4.
            // Texts printed before the initialization ends are read past but not stored.
            EXPECT_EQ(lines[i + 2] + "/" + lines[i + 3], "0/4");
            if (body && tab < 9)
                row[tab] = lines[i + 1];
            i += 3;
        }
        // A title row has two cells, not nine, so columns past 1 may be read only on rows that lie
        // between titles.
        if (keyword == "ZEL_CMD_PRINT_TITLE") {
            endLine();
            rows.push_back({"TITLE", title});
        }
        if (body && (keyword == "ZEL_CMD_NEXT_LINE" || keyword == "ZEL_CMD_NEXT_PAGE" ||
                     keyword == "ZEL_CMD_END_REPORT"))
            endLine();
    }
    return rows;
}

double Number(const std::string& text)
{
    return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
}

class QreportCommandTest : public EditingTest {
protected:
    QreportCommandTest()
    {
        g_starts.clear();
        m_previousFolder = SetUserCacheFolder(m_cache.Path());
        m_previousLauncher = SetReportLauncher(&RecordStart);
    }
    ~QreportCommandTest() override
    {
        SetReportLauncher(m_previousLauncher);
        SetUserCacheFolder(m_previousFolder);
    }
    CSlab* AddRoom(const std::string& name, const std::vector<POINT2D>& outline, const std::vector<int32_t>& walls)
    {
        auto* room = new CSlab(window, CSlab::KIND_ROOM);
        room->AssignNewId();
        room->SetName(name);
        room->SetThickness(0.15);
        room->RemoveVertices(room->GetVertexCount());
        for (const POINT2D& p : outline)
            room->AppendVertex(p.x, p.y, 0.0);
        for (int32_t id : walls)
            room->AddParent(*Object(id), true);
        // The room enters the plan directly, with its parents already set; the caller regenerates
        // the window afterwards.
        window->GetObjects().Add(room);
        return room;
    }
    // A wall 4 long, with its delta at half the thickness. It is no room's parent, so it counts in
    // the wall table but in no room.
    void AddWall(double y, double thickness)
    {
        auto* wall = new CWall(window, OBJ_WALL);
        wall->AssignNewId();
        wall->SetVertexXY(0, 30, y);
        wall->SetVertexXY(1, 34, y);
        wall->SetThickness(thickness);
        wall->SetDelta(thickness / 2);
        wall->SetHatch(CWall::kNoHatch, 3, 7);
        wall->AddToDrawing(window, false);
    }
    // The command finishes within Start, so the file can be read at once. The folder is new for
    // each test, so a file found there comes from this test's run.
    std::vector<std::vector<std::string>> Run()
    {
        Start(CQreportCommand::ID_QREPORT);
        return ReadBody(m_cache.File("zelrpt.tmp"));
    }

    // Outlives the destructor's body, so the cache folder is set back before this one goes.
    CTempDir m_cache;
    // Owns the objects a test takes out of the plan, which the window no longer holds.
    std::vector<std::unique_ptr<CDrawObject>> m_removed;

private:
    std::string m_previousFolder;
    ReportLauncher m_previousLauncher = nullptr;
};

// Two rooms share the wall with the door, a third has no wall, its name holds a line break;
// walls of 0.29 and of thicknesses differing beyond two decimals lie beside them.
TEST_F(QreportCommandTest, ReportsRoomsWallsAndOpeningsWithTotalsOfThePrintedFigures)
{
    const std::vector<POINT2D> inner{{0.1, 0.1}, {9.9, 0.1}, {9.9, 5.9}, {0.1, 5.9}};
    AddRoom("Salon", inner, plan.walls);
    AddRoom("Hol", {{0.1, 0.1}, {5, 0.1}, {5, 3}, {0.1, 3}}, {plan.walls[0]});
    AddRoom("Depo\nArka", {{40, 0}, {42, 0}, {42, 2}, {40, 2}}, {});
    AddWall(20, 0.29);
    AddWall(22, 0.2049);
    AddWall(24, 0.2001);
    window->Regenerate();
    // Taken after the regeneration, so that a difference found later can only come from the
    // report.
    const PLAN_SNAPSHOT before = TakePlanSnapshot(*window);

    const auto rows = Run();
    EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "");
    EXPECT_FALSE(Running());
    EXPECT_TRUE(driver.Boxes().empty());
    ASSERT_EQ(g_starts.size(), 1u);
    EXPECT_EQ(g_starts[0], (std::vector<std::string>{CReportFile::ProgramPath(), "zelrpt.tmp"}));

    // A text not found gives rows.size(), which is also a valid start for a further search, so
    // nested calls fail without reading past the end. The ASSERT_LT checks stop such an index
    // before it is used.
    auto find = [&](size_t from, int column, const std::string& text) {
        for (size_t i = from; i < rows.size(); ++i)
            if (rows[i][size_t(column)] == text)
                return i;
        ADD_FAILURE() << "no row with " << text;
        return rows.size();
    };
    auto expectRow = [&](size_t at, const std::vector<std::string>& cells, const std::string& what) {
        ASSERT_LT(at, rows.size()) << what;
        EXPECT_EQ(rows[at], cells) << what;
    };
    const std::string doorReveal = "kapı/pencere 1.00/2.10", doorDeduction = "minha kapı/pencere 1.00/2.10";

    // Each room's total is the sum of the printed amounts above it, and the door is listed
    // under both rooms of its wall.
    for (const char* name : {"Salon", "Hol", "Depo Arka"}) {
        SCOPED_TRACE(name);
        const size_t start = find(0, 0, name), total = find(start, 1, "MAHAL TOPLAMI");
        ASSERT_LT(total, rows.size());
        double deduction = 0.0, addition = 0.0;
        for (size_t i = start + 1; i < total; ++i) {
            deduction += Number(rows[i][7]);
            addition += Number(rows[i][8]);
        }
        // The total must add the rounded figures: two amounts of 1.004 print as 1.00 each and
        // total 2.00, while the unrounded sum would print 2.01.
        EXPECT_NEAR(Number(rows[total][7]), deduction, 1e-9);
        EXPECT_NEAR(Number(rows[total][8]), addition, 1e-9);
        if (std::string(name) != "Depo Arka") {
            // The reveal's length is the opening's whole outline: 2 x (1.00 + 2.10) = 6.20. Its
            // last two cells are blank, so it adds nothing to the totals.
            expectRow(find(start, 1, doorReveal), {"", doorReveal, "", "1", "6.20", "1.00", "0.00", "", ""}, "reveal");
            expectRow(find(start, 2, doorDeduction), {"", "", doorDeduction, "1", "1.00", "-1.00", "2.10", "2.10", ""},
                      "deduction");
        }
    }
    // No wall: a count of 0 and a mean height of 0.00, not nan.
    expectRow(find(find(0, 0, "Depo Arka"), 1, "Duvar Toplamı(0 adet)"),
              {"", "Duvar Toplamı(0 adet)", "", "1", "0.00", "1.00", "0.00", "", ""}, "room without walls");
    // Ceiling: the area of the outline.
    const size_t ceiling = find(0, 1, "27.535 TAVAN SIVASI METRAJI");
    // The search starts at the ceiling title because the plaster table above lists the same rooms.
    // Hol measures 4.9 by 2.9, which is 14.21.
    expectRow(find(find(ceiling, 0, "Hol"), 1, "Tavan + Kiriş Tabanı"),
              {"", "Tavan + Kiriş Tabanı", "", "1", "14.21", "1.00", "1.00", "", "14.21"}, "ceiling");

    // Walls: 0.2001 and 0.2049 join the 20 cm group; 0.29 is 29 cm.
    const size_t walls = find(0, 1, "18.0711 DUVAR METRAJI");
    // The six are the two added walls and four of the plan's own. In floating point 0.29 x 100
    // falls just below 29, so cutting the decimals off would give 28 cm.
    const size_t group20 = find(walls, 1, "Duvar Toplamı(6 adet 20 cm)");
    const size_t group29 = find(walls, 1, "Duvar Toplamı(1 adet 29 cm)");
    ASSERT_LT(group29, rows.size());
    EXPECT_EQ(rows[group29][5], "0.29");
    ASSERT_LT(group20, rows.size());
    expectRow(group20 + 1, {"", "", doorDeduction, "1", "1.00", "-1.00", "2.10", "2.10", ""}, "wall deduction");
    EXPECT_EQ(rows[group20 + 2][2], "Duvar Toplamı");
    EXPECT_EQ(rows[group20 + 2][7], "2.10");
    const size_t grand = find(walls, 1, "GENEL TOPLAM");
    ASSERT_LT(grand, rows.size());
    // The grand total is net: the 20 cm group less its door of 2.10, plus the 29 cm group.
    EXPECT_NEAR(Number(rows[grand][8]), Number(rows[group20][8]) - 2.10 + Number(rows[group29][8]), 1e-9);
}

// A story without rooms: the three titles and their sum rows, with no amounts.
TEST_F(QreportCommandTest, AStoryWithoutRoomsGivesEmptyTables)
{
    const auto rows = Run();
    std::vector<std::string> titles, totals;
    for (const auto& row : rows) {
        if (row[0] == "TITLE")
            titles.push_back(row[1]);
        // Only sum rows before the third title are gathered, since the plan still has walls for
        // the wall table to total. A lone bar stands for two blank cells.
        if (row[1] == "GENEL TOPLAM" && titles.size() < 3)
            totals.push_back(row[7] + "|" + row[8]);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"27.531 İÇ SIVA METRAJI", "27.535 TAVAN SIVASI METRAJI",
                                                "18.0711 DUVAR METRAJI"}));
    EXPECT_EQ(totals, (std::vector<std::string>{"|", "|"}));
}

// The two early stops leave the command current and start nothing.
TEST_F(QreportCommandTest, EarlyStopsWriteNothingAndKeepTheCommand)
{
    struct Case {
        const char* name;
        bool emptyPlan;
        size_t boxes;
    };
    const Case cases[] = {{"the file cannot be created", false, 1}, {"an empty story", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves its command running, so it is cancelled and the boxes are cleared
        // before the next count.
        window->CancelCommands();
        driver.Clear();
        SetUserCacheFolder(m_cache.Path());
        if (c.emptyPlan) {
            // The objects are taken out of the story as a whole (no undo step is wanted).
            std::vector<CDrawObject*> all;
            // The pointers are copied first, because removing objects while walking the container
            // would disturb the walk.
            for (CDrawObject* object : window->GetObjects())
                all.push_back(object);
            for (CDrawObject* object : all) {
                window->GetObjects().Remove(object);
                m_removed.emplace_back(object);
            }
            ASSERT_EQ(window->GetObjects().GetCount(), 0);
        } else {
            // Nothing can be created under /proc, whatever the user's rights, so opening the file
            // fails.
            SetUserCacheFolder("/proc/no-such-folder");
        }
        Start(CQreportCommand::ID_QREPORT);
        EXPECT_TRUE(Running());
        EXPECT_FALSE(FileExists(m_cache.File("zelrpt.tmp")));
        EXPECT_TRUE(g_starts.empty());
        ASSERT_EQ(driver.Boxes().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(driver.Boxes()[0].text, "Rapor oluşturulurken hata");
        }
    }
}

} // namespace
