#pragma once
// Printing a drawing window to scale. The plot record of the settings (VIEW_SETTINGS) says
// what to print (the screen area, the drawing's extents, the limits or a plot window), at
// which scale 1 : N or fitted to the paper, and where on the paper; the page layout turns it
// into the printer transform that the window uses while the printing flag is set. The window
// then draws itself into a printer device. Printing goes to a real printer, into a print
// preview, or into a PDF file when no printer is installed.

#include <QRect>

#include <functional>
#include <string>

class CDrawWnd;
class QPainter;
class QPrinter;

// What the page layout needs of a printer. The page is the part of the paper the printer can
// print on: a printer's painter has its origin at that part's top left corner.
struct PAGE_METRICS {
    double widthMm = 0.0;    // printable width and height in millimetres
    double heightMm = 0.0;
    double dpiX = 0.0;       // printer pixels per inch
    double dpiY = 0.0;
};

// The page report that the main frame shows: integers in millimetres.
struct PAGE_REPORT {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    int paperWidth = 0;
    int paperHeight = 0;
};

enum class PageLayoutResult {
    Done,
    EmptyArea,   // the plotted area has no width or no height
    BadScale,    // the scale denominator is not a positive number
};

// How the plotted area lies on the paper at a scale: its size in millimetres and whether it
// stays inside the paper from the origin (what lies beyond the edge is not printed).
struct PAGE_FIT {
    bool fits = true;
    double widthMm = 0.0;
    double heightMm = 0.0;
};

// A plotted area fitted to the page: millimetres on paper per drawing unit, and where its first
// corner goes, in millimetres from the page's left and bottom edges.
struct PAPER_FIT {
    double mmPerUnit = 0.0;
    double left = 0.0;
    double bottom = 0.0;
};

// The plotted areas of the plot record.
enum : int { PLOT_AREA_SCREEN = 0, PLOT_AREA_EXTENTS = 1, PLOT_AREA_LIMITS = 2, PLOT_AREA_WINDOW = 3 };

class CPrintView {
public:
    // The window that the next print or preview prints.
    void SetWindowToPrint(CDrawWnd* window) { m_window = window; }
    CDrawWnd* GetWindowToPrint() const { return m_window; }
    bool IsPreview() const { return m_preview; }

    // Lays the page out for the window to print: writes the printer transform into the plot
    // record, the print rectangle and the page report. Nothing is written when it refuses.
    PageLayoutResult LayoutPage(const PAGE_METRICS& metrics);
    // The plotted area of the window by the record's area kind: first and second corner.
    static bool PlotArea(const CDrawWnd& window, double* x1, double* y1, double* x2, double* y2);
    // The same for an area kind that the record does not hold yet (the plot dialog's choice).
    static bool PlotAreaOf(const CDrawWnd& window, int area, double* x1, double* y1, double* x2, double* y2);
    // The area of that kind at 1 : denominator from the origin (millimetres) on the paper; an
    // area without extent or a scale that is not positive counts as fitting.
    static PAGE_FIT FitOnPaper(const CDrawWnd& window, int area, double denominator, double originXMm,
                               double originYMm, const PAGE_METRICS& paper);
    // Fits an area of this width and height (drawing units) to the page right of and above the
    // origin, leaving the thickest pen's width on every side and half a percent more: the
    // direction that decides the scale is centred in the room, the other starts a pen's width
    // from the origin.
    static PAPER_FIT FitToPage(double width, double height, double pageWidthMm, double pageHeightMm,
                               double originXMm, double originYMm, double thickestPenMm);
    // Whether the system has a printer; replaceable, and the setter returns the query it
    // replaces.
    using PrinterQuery = bool (*)();
    static bool PrinterInstalled();
    static PrinterQuery SetPrinterQuery(PrinterQuery query);
    // Whether the window's plot set-up can be laid out: a positive scale (unless fitted) and
    // an area with width and height.
    static PageLayoutResult CheckPlot(const CDrawWnd& window);
    // Checks the plot set-up of the window to print and tells the user what is wrong.
    bool CheckPlotSetup();

    // Prints one page on the painter of a printer with these metrics.
    void OnPrint(QPainter& painter, const PAGE_METRICS& metrics);
    // The framework's print command: the print dialog, then the page. Without any printer
    // installed, offers a PDF file instead and tells where it went. False when nothing was
    // printed.
    bool Print();
    // The print preview; printing from it prints the page. When it closes, the hook set
    // with SetAfterPreview runs (the plot command opens its dialog again).
    bool Preview();
    // Prints the window into a PDF file; false when the file could not be written.
    bool PrintToPdf(const std::string& path);
    void SetAfterPreview(std::function<void()> hook) { m_afterPreview = std::move(hook); }

    const QRect& PrintRect() const { return m_printRect; }
    const PAGE_REPORT& Report() const { return m_report; }
    // Printer pixels per millimetre in x of the last layout: the scale of the printed pens.
    double PenScale() const { return m_penScale; }

    static PAGE_METRICS MetricsOf(const QPrinter& printer);

private:
    void PrintTo(QPrinter& printer);

    CDrawWnd* m_window = nullptr;
    bool m_preview = false;
    QRect m_printRect;
    PAGE_REPORT m_report;
    double m_penScale = 1.0;
    std::function<void()> m_afterPreview;
};
