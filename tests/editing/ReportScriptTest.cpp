/*
 * Checks how CReportScript turns a keyword-per-line byte string into tabs, headings and pages of
 * lines and cells, and how it refuses damaged input. One test reads a well-formed report and
 * compares the resulting structure; the other feeds broken variants and compares the reported
 * line. Each Read gets its own script object, so no case depends on another's state.
 */
#include "editing/ReportScript.h"

#include <gtest/gtest.h>

namespace {

using CELL = CReportScript::CELL;

std::vector<std::string> Cells(const CReportScript::LINE& line)
{
    std::vector<std::string> cells;
    for (const CELL& cell : line.cells)
        cells.push_back(std::to_string(cell.column) + ":" + cell.text);
    return cells;
}

// Letters outside ASCII are single Windows-1254 bytes here, while the test expects UTF-8 back. A
// hex escape swallows every hex digit after it, so a letter A to F right behind one needs a split
// literal.
const std::string kSmallReport =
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

TEST(ReportScript, ReadsTheSmallReportAsPagesLinesAndCellsByTab)
{
    CReportScript script;
    ASSERT_TRUE(script.Read(kSmallReport)) << script.ErrorLine() << " " << script.ErrorText();
    EXPECT_EQ(script.tabs, (std::vector<int>{5, 65}));
    EXPECT_EQ(script.headerLines, (std::vector<std::string>{"Başlık"}));
    ASSERT_EQ(script.headings.size(), 2u);
    EXPECT_EQ(script.headings[0].text, "İMALAT YERLERİ");
    EXPECT_EQ(script.headings[1].number, 2);
    ASSERT_EQ(script.pages.size(), 2u);
    const auto& first = script.pages[0].lines;
    // Title, two skipped lines, then the two data lines: 1 + 2 + 2. The assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_TRUE(first[0].title);
    EXPECT_EQ(Cells(first[0]), (std::vector<std::string>{"0:27.531 İÇ SIVA"}));
    EXPECT_TRUE(first[1].cells.empty());   // the skip
    EXPECT_TRUE(first[2].cells.empty());
    EXPECT_EQ(Cells(first[3]), (std::vector<std::string>{"1:12.50"}));   // after an empty cell
    EXPECT_EQ(Cells(first[4]), (std::vector<std::string>{"0:Salon  Banyo"}));
    ASSERT_EQ(script.pages[1].lines.size(), 1u);
    EXPECT_EQ(Cells(script.pages[1].lines[0]), (std::vector<std::string>{"0:-1.00"}));
}

// A damaged file is refused with the line at fault; nothing is shown of it.
TEST(ReportScript, RefusesADamagedFileWithItsLineNumber)
{
    const std::string head = "ZEL_CMD_INITIALIZE_REPORT\r\nZEL_CMD_END_INITIALIZE\r\n";
    const struct {
        const char* name;
        std::string bytes;
        int line;
    } cases[] = {
        {"an unknown keyword", head + "ZEL_CMD_PRINT_DATUM\r\nx\r\nZEL_CMD_END_REPORT\r\n", 3},
        {"a missing argument at the end", head + "ZEL_CMD_PRINT_DATA\r\nx\r\n0\r\n", 3},
        {"a text where a number belongs", head + "ZEL_CMD_ADD_TAB\r\nfive\r\nZEL_CMD_END_REPORT\r\n", 3},
        {"a number with blanks", head + "ZEL_CMD_NEXT_LINE\r\n 0\r\nZEL_CMD_END_REPORT\r\n", 3},
        // A line break inside a text shifted every later argument.
        {"a shifted argument", head + "ZEL_CMD_PRINT_DATA\r\nSalon\r\nBanyo\r\n0\r\n4\r\nZEL_CMD_END_REPORT\r\n", 3},
        {"no end line (a truncated file)", head + "ZEL_CMD_NEXT_LINE\r\n0\r\n", 4},
        {"text after the end line", head + "ZEL_CMD_END_REPORT\r\nZEL_CMD_NEXT_PAGE\r\n", 4},
        {"an empty file", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReportScript script;
        EXPECT_FALSE(script.Read(c.bytes));
        EXPECT_EQ(script.ErrorLine(), c.line) << script.ErrorText();
        EXPECT_FALSE(script.ErrorText().empty());
    }
}

} // namespace
