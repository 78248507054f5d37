#pragma once
// CReportPageRenderer: lays a read report command file out on A4 portrait pages and paints
// them. Tabs are millimetres from the left margin; the page header and the column headings
// repeat on every page; a page of the file that does not fit goes on over further pages.

#include "editing/ReportScript.h"

#include <vector>

class QPainter;
class QPrinter;

class CReportPageRenderer {
public:
    explicit CReportPageRenderer(const CReportScript& script);

    // One printed page: the file's lines it shows, below the page header and the headings.
    struct SHEET {
        std::vector<const CReportScript::LINE*> lines;
    };
    // Breaks the file's pages into sheets of at most linesPerSheet lines.
    static std::vector<SHEET> Paginate(const CReportScript& script, int linesPerSheet);

    // Sets the printer to A4 portrait and paints every sheet.
    void Print(QPrinter& printer) const;

private:
    void PaintSheet(QPainter& painter, const SHEET& sheet, double pixelsPerMm) const;

    const CReportScript& m_script;
};
