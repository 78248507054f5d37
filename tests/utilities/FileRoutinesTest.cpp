/*
 * Checks the file helpers and the directory finder against real files in a temporary folder. Touch
 * writes the input files, and Scan turns one finder run into a list of names that can be compared
 * whole, order included. The finder's FindFirst and FindNext return true when there is no entry,
 * the reverse of what a loop usually expects, so a scan reads the current entry first and goes on
 * while FindNext is false.
 */
#include "utilities/FileRoutines.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>

namespace {

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before a caller reads it. The string is written by its length, so NUL bytes inside it reach the
// file.
void Touch(const std::string& path, const std::string& text = "")
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Scan(const std::string& pattern)
{
    std::vector<std::string> names;
    CFileFinder finder;
    if (finder.FindFirst(pattern))
        return names;
    do
        names.push_back(finder.CurrentName());
    while (!finder.FindNext());
    finder.Close();
    return names;
}

} // namespace

TEST(FileRoutines, ExistsAndCopy)
{
    CTempDir dir;
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(dir.File("none")));

    Touch(dir.File("empty"));
    EXPECT_EQ(CopyFileData(dir.File("empty"), dir.File("copy")), 1);
    EXPECT_TRUE(FileExists(dir.File("copy")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("copy")), 0u);

    std::string big(200000, 'x');
    // A NUL inside the data would expose a copy that treats its buffer as a C string.
    big[12345] = '\0';
    Touch(dir.File("big"), big);
    EXPECT_EQ(CopyFileData(dir.File("big"), dir.File("big.bak")), 1);
    std::ifstream in(dir.File("big.bak"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), big);

    EXPECT_EQ(CopyFileData(dir.File("none"), dir.File("x")), 0);
    // On Linux /dev/full opens normally but refuses the data with a disk-full error, so the 0 here
    // depends on write errors being noticed, not just failed opens.
    EXPECT_EQ(CopyFileData(dir.File("big"), "/dev/full"), 0);
    EXPECT_EQ(CopyFileData(dir.File("big"), dir.File("no/such/folder")), 0);
}

TEST(FileRoutines, TextLinesAndLength)
{
    CTempDir dir;
    Touch(dir.File("t.txt"), "first\r\n\nlast");
    FILE* f = std::fopen(dir.File("t.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Both line ends count: 5 + 2 for "first\r\n", 1 for the bare "\n", 4 for "last".
    EXPECT_EQ(GetFileLength(f), 12);
    std::string line;
    EXPECT_TRUE(ReadTextLine(f, line));
    EXPECT_EQ(line, "first");
    EXPECT_EQ(GetFileLength(f), 12);   // the position stays
    EXPECT_TRUE(ReadTextLine(f, line));
    EXPECT_EQ(line, "");
    // The last line has no line end and still counts as a line; false comes only with the next
    // call, when nothing is left.
    EXPECT_TRUE(ReadTextLine(f, line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(ReadTextLine(f, line));
    std::fclose(f);

    Touch(dir.File("long.txt"), std::string(2500, 'a') + "\n");
    f = std::fopen(dir.File("long.txt").c_str(), "rb");
    std::vector<size_t> pieces;
    while (ReadTextLine(f, line))
        pieces.push_back(line.size());
    std::fclose(f);
    // A line longer than 1023 characters arrives in pieces: 1023 + 1023 + 454 = 2500, with the
    // line end dropped from the last.
    EXPECT_EQ(pieces, (std::vector<size_t>{1023, 1023, 454}));
}

TEST(FileRoutines, Extensions)
{
    const struct {
        const char* name;
        bool result;
        const char* extension;
    } cases[] = {
        {"PLAN.PRJ", true, "PRJ"}, {"plan.backup", false, "backup"}, {"plan", false, ""},
        {"a.b.dxf", true, "dxf"},  {"trailing.", true, ""},          {"kat.şöç", true, "şöç"},
    };
    for (const auto& c : cases) {
        // The old value must be overwritten even when the result is false, as "plan" expects an
        // empty extension.
        std::string ext = "old";
        EXPECT_EQ(GetFileExtension(c.name, ext), c.result) << c.name;
        EXPECT_EQ(ext, c.extension) << c.name;
    }
}

TEST(FileRoutines, DirectoryScans)
{
    CTempDir dir;
    // A folder named like the files, so the *.dio scans must list it too.
    std::filesystem::create_directories(dir.File("Dio/Sub.DIO"));
    Touch(dir.File("Dio/Door.DIO"));
    Touch(dir.File("Dio/window.dio"));
    Touch(dir.File("Dio/readme"));
    Touch(dir.File("Dio/other.txt"));

    // Backslash patterns, folder and names matched without regard to case.
    EXPECT_EQ(Scan(dir.Path() + "\\DIO\\*.dio"), (std::vector<std::string>{"Door.DIO", "Sub.DIO", "window.dio"}));
    EXPECT_EQ(Scan(dir.File("dio/W?NDOW.*")), (std::vector<std::string>{"window.dio"}));
    EXPECT_EQ(Scan(dir.File("Dio/readme.*")), (std::vector<std::string>{"readme"}));
    EXPECT_TRUE(Scan(dir.File("Dio/*.xyz")).empty());
    EXPECT_TRUE(Scan(dir.File("Missing/*.*")).empty());

    CFileFinder finder;
    ASSERT_FALSE(finder.FindFirst(dir.File("Dio/*")));
    std::map<std::string, int> folders;
    bool dioFound = false;
    do {
        // Keeps the folder flag by name for the checks after Close, when the finder no longer has
        // a current entry.
        folders[finder.CurrentName()] = finder.IsSubFolder();
        if (finder.CurrentName() == "Door.DIO")
            dioFound = finder.HasExtension(".dio");
        if (finder.CurrentName() == "readme") {
            EXPECT_FALSE(finder.HasExtension(".dio"));
        }
    } while (!finder.FindNext());
    finder.Close();
    EXPECT_TRUE(dioFound);
    // No entry: after a scan that found nothing and after Close, the current entry is
    // empty, not read from an empty list.
    for (const std::string& pattern : {dir.File("Dio/*.xyz"), dir.File("Missing/*.*")}) {
        CFileFinder none;
        EXPECT_TRUE(none.FindFirst(pattern)) << pattern;
        EXPECT_EQ(none.CurrentName(), "") << pattern;
        EXPECT_EQ(none.IsSubFolder(), 0) << pattern;
        EXPECT_FALSE(none.HasExtension(".dio")) << pattern;
        EXPECT_TRUE(none.FindNext()) << pattern;
    }
    EXPECT_EQ(finder.CurrentName(), "");
    EXPECT_EQ(finder.IsSubFolder(), 0);
    EXPECT_EQ(folders["."], 0);
    EXPECT_EQ(folders[".."], 0);
    EXPECT_NE(folders["Sub.DIO"], 0);
    EXPECT_EQ(folders["Door.DIO"], 0);

    SetProgramFolder(dir.Path());
    // With true the extension is cut from each name, with false it stays.
    EXPECT_EQ(ListProgramFolderFiles("\\DIO\\*.DIO", true), (std::vector<std::string>{"Door", "Sub", "window"}));
    EXPECT_EQ(ListProgramFolderFiles("\\DIO\\*.TXT", false), (std::vector<std::string>{"other.txt"}));
    SetProgramFolder("");
}
