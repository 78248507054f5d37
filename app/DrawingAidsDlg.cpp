/*
 * Moves the drawing aids between the dialog's controls, one drawing window and the global drafting
 * defaults. On opening, OnInitDialog() fills the two spacings and DoDataExchange() the check
 * boxes. On OK, OnOK() redraws the grid with the new spacings and writes the defaults, while the
 * window's own flags are set by the saving pass of DoDataExchange(). The runner is registered
 * during static initialisation, so the command can reach it without this code being called first.
 */
#include "app/DrawingAidsDlg.h"

#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "view/WindowDialogs.h"

namespace {

constexpr const char* kSpacingCharacters = "0123456789.";

// Items name their group by id in the fifth value; the joints box and the two buttons name none
// and stand outside the groups.
const DLG_ITEM kItems[] = {
    {CDrawingAidsDlg::IDC_MODES_GROUP, DlgKind::Group, "Modlar :"},
    {CDrawingAidsDlg::IDC_ORTHO, DlgKind::Check, "&Dik (Ortho)", 0,
     CDrawingAidsDlg::IDC_MODES_GROUP},
    {CDrawingAidsDlg::IDC_LOCK_GROUP, DlgKind::Group, "Kilitleme :"},
    {CDrawingAidsDlg::IDC_GRID_LOCK, DlgKind::Check, "&Açık", 0, CDrawingAidsDlg::IDC_LOCK_GROUP},
    {CDrawingAidsDlg::IDC_AXIS_GROUP, DlgKind::Group, "Aks :"},
    {CDrawingAidsDlg::IDC_AXIS_BORDER, DlgKind::Check, "A&ks sınırı", 0,
     CDrawingAidsDlg::IDC_AXIS_GROUP},
    {CDrawingAidsDlg::IDC_CONTOUR, DlgKind::Check, "K&ontur çizgileri", 0,
     CDrawingAidsDlg::IDC_AXIS_GROUP},
    {CDrawingAidsDlg::IDC_GRID_GROUP, DlgKind::Group, "Izgara :"},
    {CDrawingAidsDlg::IDC_GRID, DlgKind::Check, "A&çık", 0, CDrawingAidsDlg::IDC_GRID_GROUP},
    {CDrawingAidsDlg::IDC_SPACING_X_LABEL, DlgKind::Static, "&X aralığı :", 0,
     CDrawingAidsDlg::IDC_GRID_GROUP},
    {CDrawingAidsDlg::IDC_SPACING_X, DlgKind::Edit, nullptr, 0, CDrawingAidsDlg::IDC_GRID_GROUP,
     kSpacingCharacters},
    {CDrawingAidsDlg::IDC_SPACING_Y_LABEL, DlgKind::Static, "&Y aralığı :", 0,
     CDrawingAidsDlg::IDC_GRID_GROUP},
    {CDrawingAidsDlg::IDC_SPACING_Y, DlgKind::Edit, nullptr, 0, CDrawingAidsDlg::IDC_GRID_GROUP,
     kSpacingCharacters},
    {CDrawingAidsDlg::IDC_JOINTS, DlgKind::Check, "D&üğüm noktalarını göster"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The application's dialog for the drawing aids command.
const bool g_installed = (SetDrawingAidsDialog(&RunDrawingAidsDialog), true);

// Brings flags to exactly 0 or 1 for DDXCheck(), which works on bytes through a pointer.
unsigned char AsByte(bool value)
{
    return value ? 1 : 0;
}

} // namespace

// Keeps a reference only, so the window must outlive the dialog.
CDrawingAidsDlg::CDrawingAidsDlg(CDrawWnd& window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
    setWindowTitle(QString::fromUtf8("Çizim Yardımcıları"));
}

bool CDrawingAidsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    SetDlgItemDouble(IDC_SPACING_X, m_window.GetGridSpacingX());
    SetDlgItemDouble(IDC_SPACING_Y, m_window.GetGridSpacingY());
    return true;
}

void CDrawingAidsDlg::DoDataExchange(CDataExchange& dx)
{
    // Ortho and grid lock live in the window's draw tables, the other four flags in the window
    // itself, hence the two ways of writing back below.
    DRAWING_SETTINGS& settings = m_window.GetDrawTables().GetDrawingSettings();
    unsigned char grid = AsByte(m_window.IsGridShown());
    unsigned char border = AsByte(m_window.IsAxisBorderShown());
    unsigned char contour = AsByte(m_window.IsContourShown());
    unsigned char joints = AsByte(m_window.AreNodesShown());
    unsigned char ortho = AsByte(settings.ortho != 0);
    unsigned char gridLock = AsByte(settings.gridLock != 0);
    DDXCheck(dx, IDC_GRID, &grid);
    DDXCheck(dx, IDC_AXIS_BORDER, &border);
    DDXCheck(dx, IDC_CONTOUR, &contour);
    DDXCheck(dx, IDC_JOINTS, &joints);
    DDXCheck(dx, IDC_ORTHO, &ortho);
    DDXCheck(dx, IDC_GRID_LOCK, &gridLock);
    // When loading, the bytes have only been shown; nothing in the window may change on this pass.
    if (!dx.m_bSaveAndValidate)
        return;
    m_window.SetGridShown(grid != 0);
    m_window.SetAxisBorderShown(border != 0);
    m_window.SetContourShown(contour != 0);
    m_window.SetNodesShown(joints != 0);
    settings.ortho = ortho;
    settings.gridLock = gridLock;
}

void CDrawingAidsDlg::OnOK()
{
    // Both states are taken before anything is drawn: the old one from the window, the new one
    // from the control, since the window's flag is not yet updated.
    const bool gridWasShown = m_window.IsGridShown();
    const bool gridShown = IsDlgButtonChecked(IDC_GRID) == BST_CHECKED;

    // The grid lines move at once: erased at the old spacings, drawn at the new ones. Only a
    // grid that is (or will be) on the screen is drawn, so that switching the grid on or off
    // leaves no stray lines behind.
    m_window.BeginDeviceDraw();
    if (gridWasShown)
        m_window.HideGrid();
    // The current spacings are the fallback: with 5 in the window and an empty or 0 box, x stays
    // 5.
    double x = m_window.GetGridSpacingX();
    double y = m_window.GetGridSpacingY();
    GetDlgItemDouble(IDC_SPACING_X, &x, true);
    GetDlgItemDouble(IDC_SPACING_Y, &y, true);
    m_window.SetGridSpacing(x, y);
    if (gridShown)
        m_window.ShowGrid();
    m_window.EndDeviceDraw();

    CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    auto checked = [this](int id) { return uint8_t(IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0); };
    drafting.SetByte(DraftingField::GridShown, checked(IDC_GRID));
    drafting.SetByte(DraftingField::GridLock, checked(IDC_GRID_LOCK));
    drafting.SetByte(DraftingField::ContourShown, checked(IDC_CONTOUR));
    drafting.SetByte(DraftingField::AxisBorderShown, checked(IDC_AXIS_BORDER));
    drafting.SetByte(DraftingField::JointsShown, checked(IDC_JOINTS));
    drafting.SetByte(DraftingField::Ortho, checked(IDC_ORTHO));
    // The defaults fall back on their own old values, not the window's: if the window has 5, the
    // settings 10 and the box is empty, each keeps its own number.
    double settingsX = drafting.GetDouble(DraftingField::GridSpacingX);
    double settingsY = drafting.GetDouble(DraftingField::GridSpacingY);
    GetDlgItemDouble(IDC_SPACING_X, &settingsX, true);
    GetDlgItemDouble(IDC_SPACING_Y, &settingsY, true);
    drafting.SetDouble(DraftingField::GridSpacingX, settingsX);
    drafting.SetDouble(DraftingField::GridSpacingY, settingsY);

    CZelDialog::OnOK();
}

bool RunDrawingAidsDialog(CDrawWnd& window)
{
    (void)g_installed;
    CDrawingAidsDlg dialog(window, MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
