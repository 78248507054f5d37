/*
 * Reads a report script back into tabs, headings and pages of lines. The bytes are first cut into
 * UTF-8 lines; Read then walks them with one index, taking a keyword and as many argument lines as
 * it needs. Cells gather in a pending line that is moved to the last page when a command ends it.
 * Reading stops at the first fault, and what was laid out before it stays in the members, so the
 * result counts only when Read gives true.
 */
#include "editing/ReportScript.h"

#include "platform/Cp1254.h"

#include <charconv>

namespace {

// Empty lines are kept, since an empty cell text is a line of its own. A line end at the very end
// of the file adds no further line: "A", CR LF, "B", CR LF gives two lines.
std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(Cp1254ToUtf8(line));
        start = end + 1;
    }
    return lines;
}

// The whole text must be a number in the range of int: "12" and "-3" pass, while "", "12 " and
// "+5" are refused.
bool ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

} // namespace

bool CReportScript::Fail(int line, const std::string& text)
{
    m_errorLine = line;
    m_errorText = text;
    return false;
}

bool CReportScript::Read(std::string_view bytes)
{
    *this = CReportScript();
    const std::vector<std::string> lines = SplitLines(bytes);
    size_t next = 0;
    // The argument lines of the command on line keywordLine.
    auto text = [&](std::string& out) {
        if (next >= lines.size())
            return false;
        out = lines[next++];
        return true;
    };
    // A line that is not a number is used up all the same, but the command then fails and reading
    // ends.
    auto number = [&](int& out) {
        std::string line;
        return text(line) && ParseInt(line, out);
    };

    // The first page exists from the start, so a script without a page command has somewhere to
    // put its lines.
    pages.emplace_back();
    LINE line;
    int column = 0;
    std::string title;
    // The moved-from line is replaced by a fresh one, which also clears its title flag, and the
    // column returns to the left margin.
    auto endLine = [&] {
        pages.back().lines.push_back(std::move(line));
        line = LINE();
        column = 0;
    };
    bool initialized = false, ended = false;
    while (next < lines.size()) {
        // Counted from 1 and taken before the arguments, so a wrong argument is reported at the
        // line of its keyword.
        const int at = int(next) + 1;
        const std::string keyword = lines[next++];
        if (ended)
            return Fail(at, "text after the end line");
        int a = 0, b = 0;
        std::string s;
        bool ok = true;
        if (keyword == "ZEL_CMD_INITIALIZE_REPORT") {
        } else if (keyword == "ZEL_CMD_END_INITIALIZE") {
            initialized = true;
        } else if (keyword == "ZEL_CMD_ADD_TAB") {
            ok = number(a);
            if (ok)
                tabs.push_back(a);
        } else if (keyword == "ZEL_CMD_ADD_PAGE_HEADER_LINE") {
            ok = text(s);
            headerLines.push_back(s);
        } else if (keyword == "ZEL_CMD_ADD_HEADER_ITEM") {
            ok = text(s) && number(a);
            headings.push_back({s, a});
        } else if (keyword == "ZEL_CMD_GOTO_NEXT_TAB") {
            ++column;
        } else if (keyword == "ZEL_CMD_NEXT_PAGE") {
            // A pending line without cells is dropped here, whereas NEXT_LINE keeps it as an empty
            // line. Tab moves may have been made without a cell, so the column is reset
            // separately.
            if (!line.cells.empty())
                endLine();
            pages.emplace_back();
            column = 0;
        } else if (keyword == "ZEL_CMD_NEXT_LINE") {
            ok = number(a);
            endLine();
        } else if (keyword == "ZEL_CMD_SKIP_LINE") {
            ok = number(a) && number(b);
            if (!line.cells.empty())
                endLine();
            // An open row is ended first and does not count: a row followed by a skip of 2 gives
            // the row and two empty lines. The limit of 100 keeps a damaged count from filling
            // memory; a count of 250 adds 100 lines.
            for (int i = 0; ok && i < a && i < 100; ++i)
                endLine();
        } else if (keyword == "ZEL_CMD_PRINT_TITLE") {
            // A title stands on a line of its own, so cells already printed are ended before it
            // and the line is closed straight after. It shows the text set last.
            if (!line.cells.empty())
                endLine();
            line.title = true;
            line.cells.push_back({0, title});
            endLine();
        } else if (keyword == "ZEL_CMD_PRINT_DATA") {
            ok = text(s) && number(a) && number(b);
            line.cells.push_back({column, s});
        } else if (keyword == "ZEL_CMD_SET_TITLE") {
            ok = text(title);
        } else if (keyword == "ZEL_CMD_END_REPORT") {
            ended = true;
        } else {
            return Fail(at, "unknown keyword \"" + keyword + "\"");
        }
        if (!ok)
            return Fail(at, keyword + ": a missing or wrong argument");
    }
    // Faults of the whole script are reported at the last line, which is 0 for empty input.
    if (!ended)
        return Fail(int(lines.size()), "no end line");
    if (!initialized)
        return Fail(int(lines.size()), "no end of the set-up");
    // The last row may lack a NEXT_LINE; without this its cells would be lost.
    if (!line.cells.empty())
        endLine();
    return true;
}
