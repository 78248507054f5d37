#include "app/PrintView.h"

#include "app/DesignerApp.h"
#include "widgets/ZelFileDlg.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"
#include "view/WindowDevice.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kMillimetresPerInch = 0.03937007874015748;
enum : int { IDS_PDF_WRITTEN = 24214 };

bool SystemHasPrinter()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

CPrintView::PrinterQuery g_printerQuery = &SystemHasPrinter;

bool Differs(double a, double b)
{
    return std::fabs(a - b) > (std::fabs(b) + 1.0) * 1e-7;
}

// Sets the printing flag for a scope and puts the previous state back.
class CPrintingScope {
public:
    explicit CPrintingScope(bool on) : m_previous(IsPrinting()) { SetPrinting(on); }
    ~CPrintingScope() { SetPrinting(m_previous); }

private:
    bool m_previous;
};

} // namespace

bool CPrintView::PrinterInstalled()
{
    return g_printerQuery && g_printerQuery();
}

CPrintView::PrinterQuery CPrintView::SetPrinterQuery(PrinterQuery query)
{
    return std::exchange(g_printerQuery, query);
}

bool CPrintView::PlotArea(const CDrawWnd& window, double* x1, double* y1, double* x2, double* y2)
{
    return PlotAreaOf(window, TheSettings().Record(VIEW_SETTINGS).GetInt(ViewField::Area), x1, y1, x2, y2);
}

bool CPrintView::PlotAreaOf(const CDrawWnd& window, int area, double* x1, double* y1, double* x2, double* y2)
{
    const CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    *x1 = *y1 = *x2 = *y2 = 0.0;
    switch (area) {
    case PLOT_AREA_SCREEN: {
        CPrintingScope screen(false);
        int32_t width = 0, height = 0;
        window.GetClientSize(&width, &height);
        window.ClientToWorld(0.0, double(height), x1, y1);
        window.ClientToWorld(double(width), 0.0, x2, y2);
        break;
    }
    case PLOT_AREA_EXTENTS:
        *x1 = window.GetExtentsMin().x;
        *y1 = window.GetExtentsMin().y;
        *x2 = window.GetExtentsMax().x;
        *y2 = window.GetExtentsMax().y;
        break;
    case PLOT_AREA_LIMITS: {
        const VIEW_RECORD& v = window.GetDrawTables().GetView();
        *x1 = std::min(v.viewX1, v.viewX2);
        *y1 = std::min(v.viewY1, v.viewY2);
        *x2 = std::max(v.viewX1, v.viewX2);
        *y2 = std::max(v.viewY1, v.viewY2);
        break;
    }
    case PLOT_AREA_WINDOW:
        *x1 = view.GetDouble(ViewField::PlotWindow);
        *y1 = view.GetDouble(ViewField::PlotWindow + 8);
        *x2 = view.GetDouble(ViewField::PlotWindow + 16);
        *y2 = view.GetDouble(ViewField::PlotWindow + 24);
        break;
    default:
        return false;
    }
    // An area without width or height (an empty drawing, equal corners) has nothing to print
    // and cannot be fitted to the paper.
    return std::isfinite(*x1) && std::isfinite(*y1) && std::isfinite(*x2) && std::isfinite(*y2) &&
           std::fabs(*x2 - *x1) < 1e100 && std::fabs(*y2 - *y1) < 1e100 && Differs(*x1, *x2) &&
           Differs(*y1, *y2);
}

PageLayoutResult CPrintView::LayoutPage(const PAGE_METRICS& metrics)
{
    if (!m_window)
        return PageLayoutResult::EmptyArea;
    const PageLayoutResult check = CheckPlot(*m_window);
    if (check != PageLayoutResult::Done)
        return check;
    CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    const bool fit = view.GetByte(ViewField::ScaleToPaper) != 0;
    const double denominator = view.GetDouble(ViewField::Scale);
    double x1, y1, x2, y2;
    PlotArea(*m_window, &x1, &y1, &x2, &y2);

    const double W = metrics.widthMm;
    const double H = metrics.heightMm;
    const double px = metrics.dpiX * kMillimetresPerInch;
    const double py = metrics.dpiY * kMillimetresPerInch;
    m_penScale = px;

    const double originX = view.GetDouble(ViewField::OriginMmX);
    const double originY = view.GetDouble(ViewField::OriginMmY);
    double mmPerUnit = fit ? 0.0 : 1000.0 / denominator;
    // Where the area's first corner goes on the page, in millimetres from the origin: nowhere
    // else at a scale, inside the page when fitted.
    double shiftX = 0.0, shiftY = 0.0;
    if (fit) {
        double thickest = 0.0;
        for (double mm : TheApp().PenThicknessTable())
            thickest = std::max(thickest, mm);
        const PAPER_FIT placed = FitToPage(x2 - x1, y2 - y1, W, H, originX, originY, thickest);
        mmPerUnit = placed.mmPerUnit;
        shiftX = placed.left - originX;
        shiftY = placed.bottom - originY;
        view.SetDouble(ViewField::Scale, mmPerUnit);
    }
    view.SetDouble(ViewField::PixelsPerUnitX, mmPerUnit * px);
    view.SetDouble(ViewField::PixelsPerUnitY, mmPerUnit * py);
    view.SetInt(ViewField::PageHeight, int32_t(std::round(H * py)));
    view.SetDouble(ViewField::OriginPixelsX, originX * px);
    view.SetDouble(ViewField::OriginPixelsY, originY * py);
    view.SetDouble(ViewField::PageOffsetX, 0.0);
    view.SetDouble(ViewField::PageOffsetY, 0.0);

    // The offsets put the area's first corner at the page origin (moved by the fitted
    // placement; page y grows downwards).
    CPrintingScope printing(true);
    double cx, cy, ox, oy;
    m_window->WorldToClient(x1, y1, &cx, &cy);
    m_window->WorldToClient(0.0, 0.0, &ox, &oy);
    view.SetDouble(ViewField::PageOffsetX, -(cx - ox) + shiftX * px);
    view.SetDouble(ViewField::PageOffsetY, -(cy - oy) - shiftY * py);

    double left, bottom, right, top;
    m_window->WorldToClient(x1, y1, &left, &bottom);
    m_window->WorldToClient(x2, y2, &right, &top);
    m_printRect.setCoords(int(left), int(top), int(right), int(bottom));

    // Where the first corner landed: the origin, unless fitted.
    m_report.left = int(originX + shiftX);
    m_report.bottom = int(originY + shiftY);
    m_report.right = px > 0.0 ? int(right / px) : 0;
    m_report.top = py > 0.0 ? int(H - top / py) : 0;
    m_report.paperWidth = int(W);
    m_report.paperHeight = int(H);
    return PageLayoutResult::Done;
}

PAPER_FIT CPrintView::FitToPage(double width, double height, double pageWidthMm, double pageHeightMm,
                                double originXMm, double originYMm, double thickestPenMm)
{
    // What lies right of and above the origin is the room; an origin off the page counts from
    // the page's edge, and one that leaves no room gives the whole page.
    double left = std::clamp(originXMm, 0.0, pageWidthMm);
    double bottom = std::clamp(originYMm, 0.0, pageHeightMm);
    if (pageWidthMm - left <= 2 * thickestPenMm || pageHeightMm - bottom <= 2 * thickestPenMm)
        left = bottom = 0.0;
    const double roomX = pageWidthMm - left;
    const double roomY = pageHeightMm - bottom;
    const double sx = std::fabs((roomX - 2 * thickestPenMm) / width);
    const double sy = std::fabs((roomY - 2 * thickestPenMm) / height);
    const bool byWidth = sx < sy && Differs(sx, sy);
    PAPER_FIT placed;
    placed.mmPerUnit = (byWidth ? sx : sy) * 0.995;
    // The direction that decided the scale has the room left over shared on both sides; the
    // other keeps a pen's thickness from the origin, so that no line there is cut at its edge.
    const double spanX = placed.mmPerUnit * std::fabs(width);
    const double spanY = placed.mmPerUnit * std::fabs(height);
    placed.left = left + (byWidth ? (roomX - spanX) / 2.0 : thickestPenMm);
    placed.bottom = bottom + (byWidth ? thickestPenMm : (roomY - spanY) / 2.0);
    return placed;
}

PAGE_FIT CPrintView::FitOnPaper(const CDrawWnd& window, int area, double denominator, double originXMm,
                                double originYMm, const PAGE_METRICS& paper)
{
    PAGE_FIT fit;
    double x1, y1, x2, y2;
    if (!(denominator > 1e-7 && std::isfinite(denominator)) || !PlotAreaOf(window, area, &x1, &y1, &x2, &y2))
        return fit;
    const double mmPerUnit = 1000.0 / denominator;
    fit.widthMm = std::fabs(x2 - x1) * mmPerUnit;
    fit.heightMm = std::fabs(y2 - y1) * mmPerUnit;
    // A hundredth of a millimetre is left to rounding: an area drawn to the paper's size fits.
    constexpr double kSlack = 0.01;
    fit.fits = originXMm >= -kSlack && originYMm >= -kSlack && originXMm + fit.widthMm <= paper.widthMm + kSlack &&
               originYMm + fit.heightMm <= paper.heightMm + kSlack;
    return fit;
}

PageLayoutResult CPrintView::CheckPlot(const CDrawWnd& window)
{
    const CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    const double denominator = view.GetDouble(ViewField::Scale);
    if (view.GetByte(ViewField::ScaleToPaper) == 0 && !(denominator > 1e-7 && std::isfinite(denominator)))
        return PageLayoutResult::BadScale;
    double x1, y1, x2, y2;
    return PlotArea(window, &x1, &y1, &x2, &y2) ? PageLayoutResult::Done : PageLayoutResult::EmptyArea;
}

bool CPrintView::CheckPlotSetup()
{
    if (!m_window)
        return false;
    switch (CheckPlot(*m_window)) {
    case PageLayoutResult::BadScale: MessageBoxRes(24212, MB_ICONEXCLAMATION); return false;
    case PageLayoutResult::EmptyArea: MessageBoxRes(24211, MB_ICONEXCLAMATION); return false;
    case PageLayoutResult::Done: return true;
    }
    return false;
}

PAGE_METRICS CPrintView::MetricsOf(const QPrinter& printer)
{
    PAGE_METRICS metrics;
    // The printable part of the page, as the painter sees it: its origin is that part's top
    // left corner, and what lies beyond its size is not printed.
    metrics.dpiX = printer.logicalDpiX();
    metrics.dpiY = printer.logicalDpiY();
    if (metrics.dpiX > 0.0 && metrics.dpiY > 0.0) {
        metrics.widthMm = printer.width() * 25.4 / metrics.dpiX;
        metrics.heightMm = printer.height() * 25.4 / metrics.dpiY;
    }
    return metrics;
}

void CPrintView::PrintTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    OnPrint(painter, MetricsOf(printer));
    painter.end();
}

bool CPrintView::PrintToPdf(const std::string& path)
{
    if (!m_window || path.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setDocName(QStringLiteral("Tessaro KPX 99"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        MessageBoxFileNotWritten(path);
        return false;
    }
    OnPrint(painter, MetricsOf(printer));
    if (!painter.end()) {
        MessageBoxFileNotWritten(path);
        return false;
    }
    return true;
}

bool CPrintView::Print()
{
    if (!m_window)
        return false;
    if (!PrinterInstalled()) {
        // No printer is installed: the page goes into a PDF file instead, and the user is told
        // where, since nothing comes out of a printer.
        CZelFileDlg dialog(false, "PDF", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ResText(24213),
                           MainFrameWindow());
        if (dialog.DoModal() != IDOK)
            return false;
        const std::string path = dialog.GetPathName();
        if (!PrintToPdf(path))
            return false;
        std::string text;
        FormatResString(text, IDS_PDF_WRITTEN, path.c_str());
        MessageBoxText(text, MB_ICONINFORMATION);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Tessaro KPX 99"));
    QPrintDialog dialog(&printer, MainFrameWindow());
    if (ModalDriver().RunModal(dialog) != QDialog::Accepted)
        return false;
    PrintTo(printer);
    return true;
}

bool CPrintView::Preview()
{
    if (!m_window)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Tessaro KPX 99"));
    // Without a printer the preview still shows the page; its print button writes a PDF file.
    if (!PrinterInstalled())
        printer.setOutputFormat(QPrinter::PdfFormat);
    m_preview = true;
    QPrintPreviewDialog dialog(&printer, MainFrameWindow());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this](QPrinter* target) { PrintTo(*target); });
    ModalDriver().RunModal(dialog);
    m_preview = false;
    if (m_afterPreview)
        m_afterPreview();
    return true;
}

void CPrintView::OnPrint(QPainter& painter, const PAGE_METRICS& metrics)
{
    if (!m_window)
        return;
    CPrintingScope printing(true);
    if (LayoutPage(metrics) != PageLayoutResult::Done)
        return;
    SetPenScale(m_penScale);
    CPrinterDevice device(m_window, &painter);
    COutputDevice* own = m_window->SetOutputDevice(&device);
    painter.save();
    // Everything but the drawing's extents is cut at the print rectangle.
    if (TheSettings().Record(VIEW_SETTINGS).GetInt(ViewField::Area) != PLOT_AREA_EXTENTS)
        painter.setClipRect(m_printRect.normalized());
    m_window->Draw();
    painter.restore();
    m_window->SetOutputDevice(own);
}
