/*
 * Lets the user choose the area, scale and origin of a plot, and hands the drawing window on to
 * the print view. Values are loaded from the plot record on opening and mostly written back in
 * OnOK, but the fit-to-paper flag and a fallback to the screen area are stored at once, so Cancel
 * does not undo them. Changes to scale, origin or area run the page check again from what the
 * controls show. A nonzero code from the plot window dialog closes this one too, even while it is
 * still being initialised.
 */
#include "app/PlotterSettingsDlg.h"

#include "app/DesignerApp.h"
#include "app/PenThicknessDlg.h"
#include "app/PlotWindowDlg.h"
#include "app/PrintView.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include <cmath>

namespace {

// Unlike the origins below, the scale has no minus sign among its characters.
constexpr const char* kScaleChars = "0123456789.";
constexpr const char* kCoordinate = "0123456789.-";
// The message is given four whole numbers in millimetres: width and height of the plotted area,
// then width and height of the paper.
enum : int { IDS_AREA_OFF_PAPER = 24215 };
using D = CPlotterSettingsDlg;

const DLG_ITEM kItems[] = {
    {D::IDC_AREA_GROUP, DlgKind::Group, "Çizim Alanı :"},
    {D::IDC_AREA_SCREEN, DlgKind::Radio, "&Ekran", 0, D::IDC_AREA_GROUP},
    {D::IDC_AREA_EXTENTS, DlgKind::Radio, "&Çizim sınırları", 0, D::IDC_AREA_GROUP},
    {D::IDC_AREA_LIMITS, DlgKind::Radio, "&Limitler", 0, D::IDC_AREA_GROUP},
    {D::IDC_AREA_WINDOW, DlgKind::Radio, "&Pencere", 0, D::IDC_AREA_GROUP},
    {D::IDC_PICK_WINDOW, DlgKind::Button, "Pencere &Seç", 0, D::IDC_AREA_GROUP},
    {D::IDC_FONT_GROUP, DlgKind::Group, "True Type Fontlar :"},
    {D::IDC_FILLED, DlgKind::Radio, "İçi &dolu", 0, D::IDC_FONT_GROUP},
    {D::IDC_HOLLOW, DlgKind::Radio, "İçi &boş", 0, D::IDC_FONT_GROUP},
    {D::IDC_PRINT_SETUP, DlgKind::Button, "&Ayarlar", 0, D::IDC_FONT_GROUP},
    {D::IDC_SCALE_GROUP, DlgKind::Group, "Yerleştirme ve Ölçek"},
    {-1, DlgKind::Static, "Ölçek : &1 / ", 0, D::IDC_SCALE_GROUP},
    {D::IDC_SCALE, DlgKind::Edit, nullptr, 0, D::IDC_SCALE_GROUP, kScaleChars},
    {D::IDC_FIT, DlgKind::Check, "&Kağıda göre ölçekle", 0, D::IDC_SCALE_GROUP},
    {-1, DlgKind::Static, "Orijin &X :", 0, D::IDC_SCALE_GROUP},
    {D::IDC_ORIGIN_X, DlgKind::Edit, nullptr, 0, D::IDC_SCALE_GROUP, kCoordinate},
    {-1, DlgKind::Static, "Orijin &Y :", 0, D::IDC_SCALE_GROUP},
    {D::IDC_ORIGIN_Y, DlgKind::Edit, nullptr, 0, D::IDC_SCALE_GROUP, kCoordinate},
    {D::IDC_PAGE_FIT, DlgKind::Static, "", 0, D::IDC_SCALE_GROUP, nullptr, 0, 0, DLGF_OWNROW | DLGF_WRAP},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
    {D::IDC_PENS, DlgKind::Button, "Kalem Kal&ınlıkları"},
    {D::IDC_PREVIEW, DlgKind::Button, "&Öngörüntüle ve Bas"},
};

// The record acts as a handle on the stored settings, not a snapshot: OnFitToPaper calls a setter
// on the returned temporary and relies on the value reaching the settings.
CRawRecord PlotRecord()
{
    return TheSettings().Record(VIEW_SETTINGS);
}

// The tolerance grows with b and never falls below 1e-7: against b = 0 it is 1e-7, against b = 999
// it is 1e-4. The argument order matters slightly, since b alone sets it.
bool Differs(double a, double b)
{
    return std::fabs(a - b) > (std::fabs(b) + 1.0) * 1e-7;
}

// A minimum still at 1.7e200 or a maximum still at -1.7e200 means that nothing has widened the
// extents. One such coordinate is enough to call them empty. The plain comparisons at the end also
// catch X values lying beyond these marks by more than the tolerance.
bool ExtentsEmpty(const CDrawWnd& window)
{
    const POINT3D& lo = window.GetExtentsMin();
    const POINT3D& hi = window.GetExtentsMax();
    return !Differs(lo.x, 1.7e200) || !Differs(lo.y, 1.7e200) || !Differs(hi.x, -1.7e200) ||
           !Differs(hi.y, -1.7e200) || lo.x >= 1.7e200 || hi.x <= -1.7e200;
}

// Both width and height must exceed the tolerance, while the order of the corners does not matter.
// Corners (0, 0) and (10, 0) give no extent because the height is 0, and four zeros, as left by a
// cancelled pick, give none either.
bool PlotWindowHasExtent()
{
    const CRawRecord view = PlotRecord();
    const double x1 = view.GetDouble(ViewField::PlotWindow), y1 = view.GetDouble(ViewField::PlotWindow + 8);
    const double x2 = view.GetDouble(ViewField::PlotWindow + 16), y2 = view.GetDouble(ViewField::PlotWindow + 24);
    return std::fabs(x1 - x2) > (std::fabs(x2) + 1.0) * 1e-7 && std::fabs(y1 - y2) > (std::fabs(y2) + 1.0) * 1e-7;
}

} // namespace

CPlotterSettingsDlg::CPlotterSettingsDlg(CDrawWnd* window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
    setWindowTitle(QString::fromUtf8("Çizici Ayarları"));
}

// PrepareModal has to come first: the test after it relies on OnInitDialog having run and set
// m_endedAtOpen. A nonzero code is then returned without entering the base class's modal run.
int CPlotterSettingsDlg::DoModal()
{
    PrepareModal();
    if (m_endedAtOpen != 0)
        return m_endedAtOpen;
    return CZelDialog::DoModal();
}

bool CPlotterSettingsDlg::OnInitDialog()
{
    // A paper given through SetPaper before opening is kept; otherwise the page of the default
    // printer is measured, once for the life of this object.
    if (!m_paperKnown) {
        m_paper = CPrintView::MetricsOf(QPrinter(QPrinter::HighResolution));
        m_paperKnown = true;
    }
    CZelDialog::OnInitDialog();
    // Room for the page warning from the start, so that the dialog does not grow under the
    // user's typing.
    if (QWidget* warning = GetDlgItem(IDC_PAGE_FIT))
        warning->setMinimumHeight(3 * warning->fontMetrics().lineSpacing());
    CRawRecord view = PlotRecord();
    // Remembered so that clearing the fit box can bring a scale back into the field.
    m_savedScale = view.GetDouble(ViewField::Scale);
    if (view.GetByte(ViewField::ScaleToPaper)) {
        CheckDlgButton(IDC_FIT, BST_CHECKED);
        EnableItem(IDC_SCALE, false);
        GetDlgItemDouble(IDC_SCALE, &m_savedScale, true);
    }
    const bool filled = TheSettings().Record(DRAFTING_DEFAULTS).GetByte(DraftingField::TrueTypeFilled) != 0;
    CheckDlgButton(filled ? IDC_FILLED : IDC_HOLLOW, BST_CHECKED);
    SetDlgItemDouble(IDC_ORIGIN_X, view.GetDouble(ViewField::OriginMmX));
    SetDlgItemDouble(IDC_ORIGIN_Y, view.GetDouble(ViewField::OriginMmY));
    // Three decimals are shown, so a stored 33.33333 appears as 33.333.
    SetDlgItemDouble(IDC_SCALE, view.GetDouble(ViewField::Scale), "%6.3f");
    // After a pick the corners are confirmed in a nested dialog before this one shows. A nonzero
    // result stops the initialisation here and is left for DoModal to return; zero lets it go on
    // with the confirmed corners.
    if (m_backFromPick && (m_endedAtOpen = OnPickWindow()) != 0)
        return true;
    // Must precede the reading of the area below, because it may change the stored area to the
    // screen when the chosen one has nothing to plot.
    UpdateAreaButtons();
    // Indexed by the stored area number, so the order has to follow the PLOT_AREA_ values.
    static constexpr int kAreaButtons[4] = {IDC_AREA_SCREEN, IDC_AREA_EXTENTS, IDC_AREA_LIMITS, IDC_AREA_WINDOW};
    const int area = PlotRecord().GetInt(ViewField::Area);
    // A number outside 0 to 3 ticks no button here; if none gets ticked later, OnOK stores the
    // screen area.
    if (area >= 0 && area < 4)
        CheckDlgButton(kAreaButtons[area], BST_CHECKED);
    UpdatePageFit();
    return true;
}

void CPlotterSettingsDlg::UpdatePageFit()
{
    if (!m_window || !m_paperKnown)
        return;
    std::string text;
    // Fitting to the paper needs no warning, so the text stays empty and an earlier message is
    // cleared.
    if (IsDlgButtonChecked(IDC_FIT) != BST_CHECKED) {
        // Taken from the buttons and not from the record, which does not yet hold a choice made
        // since opening.
        int area = PLOT_AREA_SCREEN;
        if (IsDlgButtonChecked(IDC_AREA_WINDOW) == BST_CHECKED)
            area = PLOT_AREA_WINDOW;
        else if (IsDlgButtonChecked(IDC_AREA_LIMITS) == BST_CHECKED)
            area = PLOT_AREA_LIMITS;
        else if (IsDlgButtonChecked(IDC_AREA_EXTENTS) == BST_CHECKED)
            area = PLOT_AREA_EXTENTS;
        double scale = 0.0, originX = 0.0, originY = 0.0;
        GetDlgItemDouble(IDC_SCALE, &scale);
        GetDlgItemDouble(IDC_ORIGIN_X, &originX);
        GetDlgItemDouble(IDC_ORIGIN_Y, &originY);
        const PAGE_FIT fit = CPrintView::FitOnPaper(*m_window, area, scale, originX, originY, m_paper);
        if (!fit.fits)
            FormatResString(text, IDS_AREA_OFF_PAPER, int(std::lround(fit.widthMm)), int(std::lround(fit.heightMm)),
                            int(std::lround(m_paper.widthMm)), int(std::lround(m_paper.heightMm)));
    }
    SetDlgItemText(IDC_PAGE_FIT, text);
}

void CPlotterSettingsDlg::UpdateAreaButtons()
{
    CRawRecord view = PlotRecord();
    // Without a drawing window there are no extents to plot, so the button is disabled as for an
    // empty drawing.
    const bool extents = m_window && !ExtentsEmpty(*m_window);
    EnableItem(IDC_AREA_EXTENTS, extents);
    if (!extents && view.GetInt(ViewField::Area) == PLOT_AREA_EXTENTS) {
        view.SetInt(ViewField::Area, PLOT_AREA_SCREEN);
        CheckDlgButton(IDC_AREA_EXTENTS, BST_UNCHECKED);
        CheckDlgButton(IDC_AREA_SCREEN, BST_CHECKED);
    }
    // If the block above has just moved the stored area to the screen, the test below no longer
    // matches, so at most one fallback happens.
    const bool window = PlotWindowHasExtent();
    EnableItem(IDC_AREA_WINDOW, window);
    if (!window && view.GetInt(ViewField::Area) == PLOT_AREA_WINDOW) {
        view.SetInt(ViewField::Area, PLOT_AREA_SCREEN);
        CheckDlgButton(IDC_AREA_WINDOW, BST_UNCHECKED);
        CheckDlgButton(IDC_AREA_SCREEN, BST_CHECKED);
    }
}

// ScaleToPaper is not written here, since OnFitToPaper stores it at the click.
void CPlotterSettingsDlg::OnOK()
{
    CRawRecord view = PlotRecord();
    TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::TrueTypeFilled,
                                                    IsDlgButtonChecked(IDC_FILLED) == BST_CHECKED ? 1 : 0);
    double originX = 0.0, originY = 0.0;
    GetDlgItemDouble(IDC_ORIGIN_X, &originX);
    GetDlgItemDouble(IDC_ORIGIN_Y, &originY);
    view.SetDouble(ViewField::OriginMmX, originX);
    view.SetDouble(ViewField::OriginMmY, originY);
    // Starts from the stored scale, whereas the origins above start from 0.
    double scale = view.GetDouble(ViewField::Scale);
    GetDlgItemDouble(IDC_SCALE, &scale, true);
    view.SetDouble(ViewField::Scale, scale);
    int area = PLOT_AREA_SCREEN;
    if (IsDlgButtonChecked(IDC_AREA_WINDOW) == BST_CHECKED)
        area = PLOT_AREA_WINDOW;
    else if (IsDlgButtonChecked(IDC_AREA_LIMITS) == BST_CHECKED)
        area = PLOT_AREA_LIMITS;
    else if (IsDlgButtonChecked(IDC_AREA_EXTENTS) == BST_CHECKED)
        area = PLOT_AREA_EXTENTS;
    view.SetInt(ViewField::Area, area);
    CZelDialog::OnOK();
}

bool CPlotterSettingsDlg::OnCommand(int id, int code)
{
    if (code == EN_CHANGE && (id == IDC_SCALE || id == IDC_ORIGIN_X || id == IDC_ORIGIN_Y)) {
        UpdatePageFit();
        return true;
    }
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IDC_FIT:
        OnFitToPaper();
        UpdatePageFit();
        return true;
    case IDC_AREA_SCREEN:
    case IDC_AREA_EXTENTS:
    case IDC_AREA_LIMITS:
    // Returns false after the update, so the click is still reported as unhandled, unlike the
    // other buttons here.
    case IDC_AREA_WINDOW: UpdatePageFit(); return false;
    case IDC_PICK_WINDOW:
        // The nonzero code, kPickResult or IDCANCEL, becomes this dialog's own result, and OnOK is
        // not run.
        if (const int end = OnPickWindow())
            EndDialog(end);
        else
            UpdatePageFit();
        return true;
    case IDC_PENS: {
        CPenThicknessDlg pens(this);
        RunModal(pens);
        return true;
    }
    case IDC_PREVIEW: OnPreview(); return true;
    case IDC_PRINT_SETUP: {
        // Declared before the setup dialog, which holds a pointer to it, so that it is destroyed
        // after it.
        QPrinter printer;
        QPageSetupDialog setup(&printer, this);
        ModalDriver().RunModal(setup);
        return true;
    }
    default: return false;
    }
}

// Ticking saves the typed scale before the field is left disabled; clearing puts it back. With 50
// typed, ticking and clearing the box shows 50.000 again.
void CPlotterSettingsDlg::OnFitToPaper()
{
    const bool fit = IsDlgButtonChecked(IDC_FIT) == BST_CHECKED;
    PlotRecord().SetByte(ViewField::ScaleToPaper, fit ? 1 : 0);
    if (fit) {
        EnableItem(IDC_SCALE, false);
        GetDlgItemDouble(IDC_SCALE, &m_savedScale, true);
    } else {
        EnableItem(IDC_SCALE, true);
        SetDlgItemDouble(IDC_SCALE, m_savedScale, "%6.3f");
    }
}

int CPlotterSettingsDlg::OnPickWindow()
{
    CPlotWindowDlg dialog(this);
    const int result = RunModal(dialog);
    if (result == IDOK) {
        // The corners are confirmed, so cancelling the plot window dialog later no longer wipes
        // them.
        m_backFromPick = false;
        // The confirmed corners may have gained or lost their extent, which decides whether the
        // window area can be chosen.
        UpdateAreaButtons();
        return 0;
    }
    if (result == CPlotWindowDlg::IDC_PICK)
        return kPickResult;
    if (m_backFromPick) {
        // Cancelling the corners just picked forgets them and ends the plot.
        CRawRecord view = PlotRecord();
        for (size_t i = 0; i < 4; ++i)
            view.SetDouble(ViewField::PlotWindow + 8 * i, 0.0);
        return IDCANCEL;
    }
    return 0;
}

void CPlotterSettingsDlg::OnPreview()
{
    // Without an installed printer the preview still works, and printing from it writes a
    // PDF file; the user is told first.
    if (!CPrintView::PrinterInstalled())
        MessageBoxRes(22470, MB_ICONEXCLAMATION);
    // Stores the values on screen before the print view checks the setup. This object must outlive
    // the call, as m_window is read after it.
    OnOK();
    CPrintView& view = TheApp().PrintView();
    view.SetWindowToPrint(m_window);
    if (view.CheckPlotSetup())
        view.Preview();
}
