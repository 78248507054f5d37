/*
 * Edits three lengths of the drafting defaults: two chamfer distances and a fillet radius. The
 * runner installed at static initialisation opens the dialog and reports whether it ended with OK.
 * OnInitDialog and OnOK address the same record and the same three fields, so a field added to one
 * belongs in the other as well.
 */
#include "editing/dialogs/FilletChamferDlg.h"

#include "editing/FilletChamferDialog.h"
#include "model/Settings.h"
#include "widgets/RunModal.h"

namespace {

// There is no minus sign, so a negative length cannot be typed.
constexpr const char* kNumbers = "0123456789.";

const DLG_ITEM kItems[] = {
    {CFilletChamferDlg::IDC_CHAMFER_GROUP, DlgKind::Group, "Chamfer :"},
    {-1, DlgKind::Static, "&Birinci uzaklık :", 0, CFilletChamferDlg::IDC_CHAMFER_GROUP},
    {CFilletChamferDlg::IDC_CHAMFER_1, DlgKind::Edit, nullptr, 0, CFilletChamferDlg::IDC_CHAMFER_GROUP, kNumbers},
    {-1, DlgKind::Static, "&İkinci Uzaklık :", 0, CFilletChamferDlg::IDC_CHAMFER_GROUP},
    {CFilletChamferDlg::IDC_CHAMFER_2, DlgKind::Edit, nullptr, 0, CFilletChamferDlg::IDC_CHAMFER_GROUP, kNumbers},
    {CFilletChamferDlg::IDC_FILLET_GROUP, DlgKind::Group, "Fillet :"},
    {-1, DlgKind::Static, "&Yarıçap         :", 0, CFilletChamferDlg::IDC_FILLET_GROUP},
    {CFilletChamferDlg::IDC_RADIUS, DlgKind::Edit, nullptr, 0, CFilletChamferDlg::IDC_FILLET_GROUP, kNumbers},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The window is not used, because the values come from the program's settings and not from a
// drawing.
bool RunFilletChamferDlg(CDrawWnd* /*window*/)
{
    CFilletChamferDlg dialog;
    return RunModal(dialog) == IDOK;
}

const bool g_installed = (SetFilletChamferDialogRunner(&RunFilletChamferDlg), true);

}  // namespace

CFilletChamferDlg::CFilletChamferDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    (void)g_installed;
    setWindowTitle(QString::fromUtf8("Fillet-Chamfer Ayarları"));
}

bool CFilletChamferDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const CRawRecord r = TheSettings().Record(DRAFTING_DEFAULTS);
    SetDlgItemDouble(IDC_CHAMFER_1, r.GetDouble(DraftingField::ChamferDistance1));
    SetDlgItemDouble(IDC_CHAMFER_2, r.GetDouble(DraftingField::ChamferDistance2));
    SetDlgItemDouble(IDC_RADIUS, r.GetDouble(DraftingField::FilletRadius));
    return true;
}

void CFilletChamferDlg::OnOK()
{
    CRawRecord r = TheSettings().Record(DRAFTING_DEFAULTS);
    // Starts from the current setting, so if GetDlgItemDouble leaves the variable alone, the old
    // distance is written back unchanged.
    double value = r.GetDouble(DraftingField::ChamferDistance1);
    GetDlgItemDouble(IDC_CHAMFER_1, &value);
    r.SetDouble(DraftingField::ChamferDistance1, value);
    // Loaded afresh for each field. Otherwise a first distance of 5 would still be in the variable
    // and could end up as the second distance.
    value = r.GetDouble(DraftingField::ChamferDistance2);
    GetDlgItemDouble(IDC_CHAMFER_2, &value);
    r.SetDouble(DraftingField::ChamferDistance2, value);
    value = r.GetDouble(DraftingField::FilletRadius);
    GetDlgItemDouble(IDC_RADIUS, &value);
    r.SetDouble(DraftingField::FilletRadius, value);
    // The base closes the dialog after the settings are written, so a caller told of OK can read
    // the new values at once.
    CZelDialog::OnOK();
}
