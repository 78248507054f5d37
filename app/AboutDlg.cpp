/*
 * Builds the dialog from a fixed control table and fills in the version once the base
 * initialisation has run.
 */
#include "app/AboutDlg.h"

#include "app/DesignerApp.h"

namespace {

const DLG_ITEM kItems[] = {
    {CAboutDlg::IDC_NAME, DlgKind::Static, "Tessaro — Yapı Tasarım Programı", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "Sürüm :"},
    {CAboutDlg::IDC_VERSION, DlgKind::Static, ""},
    {CAboutDlg::IDC_RIGHTS, DlgKind::Static, "Tüm hakları saklıdır.", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
};

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems) {}

bool CAboutDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    SetDlgItemText(IDC_VERSION, kVersion);
    // The title comes from the string table, so it replaces any caption set earlier by the base
    // class.
    setWindowTitle(QString::fromStdString(TheApp().LoadStringAlloc(20100)));
    return true;
}
