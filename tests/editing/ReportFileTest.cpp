/*
 * Checks the report writer from its calls down to the bytes on disk and the process it starts. The
 * fixture points the cache folder at a temporary place and swaps the launcher for a recorder, so a
 * report's calls end up in zelrpt.tmp there and EndAndRun hands the program, arguments and folder
 * to the recorder. One test compares the script with a golden text, one forces failures at
 * different stages, and the last puts the real starter back and lets a shell script play the
 * report program. The launcher, the cache folder and the recorded starts are global, so they are
 * reset around each test.
 */
#include "editing/ReportFile.h"

#include "platform/CacheFolder.h"
#include "platform/ProcessStart.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

struct Start {
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
};
std::vector<Start> g_starts;
// What RecordStart answers. With false the start is still recorded, so a test can tell a refused
// start from one that was never tried.
bool g_launcherResult = true;

bool RecordStart(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder)
{
    g_starts.push_back({program, arguments, folder});
    return g_launcherResult;
}

// Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string, which
// then fails the comparison in the caller.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ReportFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_starts.clear();
        g_launcherResult = true;
        // Nothing in the fixture creates this folder, so opening a report also covers making it.
        m_previousFolder = SetUserCacheFolder(m_cache.Path() + "/cache");
        m_previousLauncher = SetReportLauncher(&RecordStart);
    }
    // Runs even when an ASSERT ends a test early, so a launcher or cache folder set inside a test
    // does not reach the next one.
    void TearDown() override
    {
        SetReportLauncher(m_previousLauncher);
        SetUserCacheFolder(m_previousFolder);
    }

    // Writes the small report of the golden file.
    static void WriteSmallReport(CReportFile& report)
    {
        report.Initialize();
        report.AddPageHeaderLine("Başlık");
        report.AddTab(5);
        report.AddTab(65);
        report.SetTitle("27.531 İÇ SIVA");
        report.PrintTitle();
        report.SkipLine(2, 0);
        report.AddHeaderItem("İMALAT YERLERİ", 1);
        report.AddHeaderItem(" ", 2);
        report.EndInitialize();
        report.GotoNextTab();                  // an empty cell
        // PrintData ends its cell with a tab move of its own, so no GotoNextTab follows it.
        report.PrintData("12.50", 0, 4);
        report.NextLine(0);
        // CR and LF become one blank each, hence the two blanks between the words in the golden
        // text.
        report.PrintData("Salon\r\nBanyo", 0, 4); // a name read from a file
        report.NextPage();
        report.PrintData("-1.00", 0, 4);
    }

    CTempDir m_cache;
    CScriptedModalDriver m_driver;
    // Declared after m_driver so that it is destroyed first, while the driver it was given still
    // exists.
    CModalDriverScope m_scope{m_driver};

private:
    std::string m_previousFolder;
    ReportLauncher m_previousLauncher = nullptr;
};

// The whole contract with the report program, byte for byte: code page 1254, CR LF, a cell of
// five lines, an empty cell one tab move, a line break inside a text blanked.
TEST_F(ReportFile, WritesTheGoldenCommandFileAndStartsTheProgramOnIt)
{
    // The escapes are single code page 1254 bytes, while the calls pass UTF-8. A hex escape
    // swallows every hex digit after it, so a text with such a character next needs its literal
    // split there.
    const std::string golden =
        "ZEL_CMD_INITIALIZE_REPORT\r\n"
        "ZEL_CMD_ADD_PAGE_HEADER_LINE\r\nBa\xFEl\xFDk\r\n"
        "ZEL_CMD_ADD_TAB\r\n5\r\n"
        "ZEL_CMD_ADD_TAB\r\n65\r\n"
        "ZEL_CMD_SET_TITLE\r\n27.531 \xDD\xC7 SIVA\r\n"
        "ZEL_CMD_PRINT_TITLE\r\n"
        "ZEL_CMD_SKIP_LINE\r\n2\r\n0\r\n"
        "ZEL_CMD_ADD_HEADER_ITEM\r\n\xDDMALAT YERLER\xDD\r\n1\r\n"
        "ZEL_CMD_ADD_HEADER_ITEM\r\n \r\n2\r\n"
        "ZEL_CMD_END_INITIALIZE\r\n"
        "ZEL_CMD_GOTO_NEXT_TAB\r\n"
        "ZEL_CMD_PRINT_DATA\r\n12.50\r\n0\r\n4\r\nZEL_CMD_GOTO_NEXT_TAB\r\n"
        "ZEL_CMD_NEXT_LINE\r\n0\r\n"
        "ZEL_CMD_PRINT_DATA\r\nSalon  Banyo\r\n0\r\n4\r\nZEL_CMD_GOTO_NEXT_TAB\r\n"
        "ZEL_CMD_NEXT_PAGE\r\n"
        "ZEL_CMD_PRINT_DATA\r\n-1.00\r\n0\r\n4\r\nZEL_CMD_GOTO_NEXT_TAB\r\n"
        "ZEL_CMD_END_REPORT\r\n";

    for (const bool view : {false, true}) {
        SCOPED_TRACE(view ? "view" : "no view");
        g_starts.clear();
        {
            CReportFile report;
            ASSERT_FALSE(report.OpenError());
            WriteSmallReport(report);
            EXPECT_TRUE(report.EndAndRun(view));
        }
        // Every report rewrites the same file from the start.
        EXPECT_EQ(ReadBytes(m_cache.File("cache/zelrpt.tmp")), golden);
        ASSERT_EQ(g_starts.size(), 1u);
        EXPECT_EQ(g_starts[0].program, GetProgramFolder() + "/designer_report");
        const std::vector<std::string> arguments =
            view ? std::vector<std::string>{"zelrpt.tmp", "view"} : std::vector<std::string>{"zelrpt.tmp"};
        EXPECT_EQ(g_starts[0].arguments, arguments);
        EXPECT_EQ(g_starts[0].folder, m_cache.Path() + "/cache");
    }
    EXPECT_TRUE(m_driver.Boxes().empty());
}

// Every failure shows the same box, starts nothing and is never reported as a success.
TEST_F(ReportFile, AFailureShows31000AndStartsNothing)
{
    struct Case {
        const char* name;
        enum { NoFolder, FullDevice, NoStart } kind;
    };
    const Case cases[] = {
        {"the folder cannot be made", Case::NoFolder},
        // A truncated script used to be started as a success.
        {"a write fails on a full device", Case::FullDevice},
        {"the program does not start", Case::NoStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir folder;
        SetUserCacheFolder(folder.Path() + "/cache");
        g_starts.clear();
        m_driver.Clear();
        // Only NoStart makes the recorder refuse. In the other cases it would accept, so an empty
        // g_starts shows that EndAndRun stopped before launching.
        g_launcherResult = c.kind != Case::NoStart;
        if (c.kind == Case::NoFolder)
            std::ofstream(folder.File("cache")) << "a file where the folder should be";
        if (c.kind == Case::FullDevice) {
            std::filesystem::create_directory(folder.File("cache"));
            // On Linux /dev/full opens normally but refuses written data with "no space left", so
            // OpenError stays false and the failure has to be noticed while writing or closing.
            std::filesystem::create_symlink("/dev/full", folder.File("cache/zelrpt.tmp"));
        }

        CReportFile report;
        if (c.kind == Case::NoFolder) {
            // The caller tests the flag and writes nothing; ending anyway is still refused.
            EXPECT_TRUE(report.OpenError());
        } else {
            ASSERT_FALSE(report.OpenError());
            WriteSmallReport(report);
        }
        EXPECT_FALSE(report.EndAndRun(false));
        const auto boxes = m_driver.Boxes();
        // Counted from before the constructor: a failed open and the refused end together show one
        // box, not two.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Rapor oluşturulurken hata");
        EXPECT_EQ(boxes[0].flags, unsigned(MB_ICONINFORMATION));
        if (c.kind == Case::NoStart) {
            // The file stays complete on disk.
            ASSERT_EQ(g_starts.size(), 1u);
            // The report object is still alive here, so EndAndRun itself must have put the whole
            // script on disk.
            const std::string bytes = ReadBytes(folder.File("cache/zelrpt.tmp"));
            EXPECT_TRUE(bytes.ends_with("ZEL_CMD_END_REPORT\r\n"));
        } else {
            EXPECT_TRUE(g_starts.empty());
        }
    }
}

// The program's own starter: from a program folder with blanks, in the cache folder, on the bare
// file name; a missing program is a failure.
TEST_F(ReportFile, StartsARealProgramFromAFolderWithBlanks)
{
    SetReportLauncher(&StartDetachedProcess);
    const std::string previousProgramFolder = GetProgramFolder();
    CTempDir programs;
    // An unquoted shell command line would split this path at the blanks and the semicolon; the
    // starter has to pass it as one program name.
    const std::string folder = programs.File("Program Files; echo x");
    std::filesystem::create_directory(folder);
    {
        std::ofstream script(folder + "/designer_report");
        // The script records its working folder and each argument in brackets. It writes under
        // another name and renames at the end, so the waiting loop cannot see a half-written
        // started.txt.
        script << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > started.tmp\n"
                  "mv started.tmp started.txt\n";
    }
    std::filesystem::permissions(folder + "/designer_report", std::filesystem::perms::owner_all);
    SetProgramFolder(folder);

    CReportFile report;
    ASSERT_FALSE(report.OpenError());
    WriteSmallReport(report);
    EXPECT_TRUE(report.EndAndRun(true));
    const std::string started = m_cache.File("cache/started.txt");
    // The process is detached, so its result is polled for at most 500 times 10 ms, about five
    // seconds. After that ReadBytes returns an empty string and the comparison fails.
    for (int i = 0; i < 500 && !FileExists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Resolves symbolic links in the temporary path, to match the folder the script prints.
    const std::string cache = std::filesystem::canonical(m_cache.File("cache")).string();
    EXPECT_EQ(ReadBytes(started), cache + "\n[zelrpt.tmp]\n[view]\n");
    EXPECT_TRUE(m_driver.Boxes().empty());

    std::filesystem::remove(folder + "/designer_report");
    CReportFile again;
    WriteSmallReport(again);
    EXPECT_FALSE(again.EndAndRun(false));
    ASSERT_EQ(m_driver.Boxes().size(), 1u);
    EXPECT_EQ(m_driver.Boxes()[0].text, "Rapor oluşturulurken hata");
    // The fixture does not save the program folder, so the test restores it itself.
    SetProgramFolder(previousProgramFolder);
}

} // namespace
