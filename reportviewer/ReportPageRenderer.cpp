/*
 * Breaks a report script into sheets and paints them on a printer. Print sets the page, works out
 * how many body lines fit under the repeated header, lets Paginate split the script's pages and
 * hands each sheet to PaintSheet. Positions are computed in millimetres and multiplied by
 * pixelsPerMm, so the layout does not depend on the printer's resolution. The sheets hold pointers
 * to the script's lines, and the renderer holds a reference to the script, so the script must
 * outlive both and stay unchanged meanwhile.
 */
#include "reportviewer/ReportPageRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

constexpr double kMarginMm = 10.0;
constexpr double kLineMm = 5.0;
constexpr double kPageHeightMm = 297.0;
constexpr double kPageWidthMm = 210.0;

QString Text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Must agree with the way PaintSheet moves y: one line for each header line and, when there are
// headings, a blank line and the heading row.
int HeaderLineCount(const CReportScript& script)
{
    return int(script.headerLines.size()) + (script.headings.empty() ? 0 : 2);
}

} // namespace

CReportPageRenderer::CReportPageRenderer(const CReportScript& script) : m_script(script) {}

// Each script page starts a new sheet, even when it has no lines, and goes on over further sheets
// when it is too long. With 3 lines per sheet, a page of 7 lines gives sheets of 3, 3 and 1.
std::vector<CReportPageRenderer::SHEET> CReportPageRenderer::Paginate(const CReportScript& script, int linesPerSheet)
{
    // With a limit of 0 even an empty sheet would count as full, and a blank sheet would come
    // before each line.
    linesPerSheet = std::max(linesPerSheet, 1);
    std::vector<SHEET> sheets;
    for (const CReportScript::PAGE& page : script.pages) {
        sheets.emplace_back();
        for (const CReportScript::LINE& line : page.lines) {
            if (int(sheets.back().lines.size()) >= linesPerSheet)
                sheets.emplace_back();
            sheets.back().lines.push_back(&line);
        }
    }
    // A script without pages still gives one sheet, so its header gets printed.
    if (sheets.empty())
        sheets.emplace_back();
    return sheets;
}

void CReportPageRenderer::Print(QPrinter& printer) const
{
    // The page layout is set before the painter opens the print job, so it holds from the first
    // page on.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    QPainter painter(&printer);
    const double pixelsPerMm = printer.resolution() / 25.4;
    // 297 mm less two margins is 277 mm, which holds 55 lines of 5 mm. With 3 header lines and
    // headings, 5 go to the header and 1 is kept spare, leaving 49 for the body.
    const int bodyLines =
        int((kPageHeightMm - 2 * kMarginMm) / kLineMm) - HeaderLineCount(m_script) - 1;
    const std::vector<SHEET> sheets = Paginate(m_script, bodyLines);
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The painter already stands on the first page, so a new page is needed only between
        // sheets.
        if (i > 0)
            printer.newPage();
        PaintSheet(painter, sheets[i], pixelsPerMm);
    }
}

void CReportPageRenderer::PaintSheet(QPainter& painter, const SHEET& sheet, double pixelsPerMm) const
{
    QFont font("DejaVu Sans");
    // Letters of 3.2 mm leave some space within the 5 mm line. Qt needs a pixel size above zero,
    // hence the lower bound.
    font.setPixelSize(std::max(1, int(3.2 * pixelsPerMm)));
    painter.setFont(font);
    const double line = kLineMm * pixelsPerMm, left = kMarginMm * pixelsPerMm;
    const double right = (kPageWidthMm - kMarginMm) * pixelsPerMm;
    double y = kMarginMm * pixelsPerMm;
    // Column 0 is the left margin and column n the tab n - 1; columns past the last tab share that
    // tab. With tabs 40 and 90, column 1 starts 50 mm from the paper's edge and column 5 starts at
    // 100 mm.
    auto tabX = [&](int column) {
        if (column <= 0 || m_script.tabs.empty())
            return left;
        const size_t i = std::min(size_t(column - 1), m_script.tabs.size() - 1);
        return left + m_script.tabs[i] * pixelsPerMm;
    };
    for (const std::string& header : m_script.headerLines) {
        painter.drawText(QRectF(left, y, right - left, line), Qt::AlignLeft | Qt::AlignVCenter, Text(header));
        y += line;
    }
    if (!m_script.headings.empty()) {
        y += line;
        for (size_t i = 0; i < m_script.headings.size(); ++i) {
            const double x0 = tabX(int(i) + 1);
            // A heading's column ends at the next tab, or at the right margin when there is none.
            const double x1 = i + 1 < m_script.tabs.size() ? tabX(int(i) + 2) : right;
            const int number = m_script.headings[i].number;
            Qt::Alignment align = number == 2 ? Qt::AlignRight : number == 3 ? Qt::AlignHCenter : Qt::AlignLeft;
            const QString heading = Text(m_script.headings[i].text);
            // A heading wider than its column starts at its tab instead of running into the
            // column before it.
            if (QFontMetricsF(font).horizontalAdvance(heading) > x1 - x0)
                align = Qt::AlignLeft;
            // A right-aligned or centred heading stops 1.5 mm short of the next tab to keep a gap.
            // A left-aligned one may run on to the right margin so that long text is not cut at
            // the column.
            painter.drawText(QRectF(x0, y, align == Qt::AlignLeft ? right - x0 : x1 - x0 - 1.5 * pixelsPerMm, line), align | Qt::AlignVCenter, heading);
        }
        y += line;
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
    for (const CReportScript::LINE* row : sheet.lines) {
        QFont cellFont = font;
        cellFont.setBold(row->title);
        painter.setFont(cellFont);
        for (const CReportScript::CELL& cell : row->cells) {
            // A title row starts at the left margin whatever column its cell names.
            const double x = row->title ? left : tabX(cell.column);
            // The box reaches through the right margin to the paper's edge, so a long last cell is
            // cut there and not at the margin.
            painter.drawText(QRectF(x, y, right - x + kMarginMm * pixelsPerMm, line),
                             Qt::AlignLeft | Qt::AlignVCenter, Text(cell.text));
        }
        y += line;
    }
    painter.setFont(font);
}
