#pragma once
// CReportScript: the reader of the report command file on the report program's side. It
// checks every keyword and argument and lays the commands out as pages of lines of cells; a
// file that breaks the format is refused with the number of the line at fault.

#include <string>
#include <string_view>
#include <vector>

class CReportScript {
public:
    struct CELL {
        int column = 0;      // tab moves since the line began: 0 is the left margin
        std::string text;    // UTF-8
    };
    struct LINE {
        bool title = false;  // a printed title (its text in the only cell)
        std::vector<CELL> cells;
    };
    struct PAGE {
        std::vector<LINE> lines;
    };
    struct HEADING {
        std::string text;
        int number = 1;      // 1 left, 2 right, 3 centred in its column
    };

    // Reads the whole file; false with ErrorLine() and ErrorText() when it is damaged.
    bool Read(std::string_view bytes);

    int ErrorLine() const { return m_errorLine; }
    const std::string& ErrorText() const { return m_errorText; }

    std::vector<int> tabs;                 // positions in millimetres from the left margin
    std::vector<std::string> headerLines;  // the page header, on every page
    std::vector<HEADING> headings;         // the column headings, on every page, from tab 1
    std::vector<PAGE> pages;

private:
    bool Fail(int line, const std::string& text);

    int m_errorLine = 0;
    std::string m_errorText;
};
