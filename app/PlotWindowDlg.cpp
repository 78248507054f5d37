/*
 * Edits the plot window as four numbers kept in the view settings, loaded when the dialog opens
 * and written back on OK. The corners lie there as consecutive doubles, and one table lists the
 * edit fields in that same order for both directions. The pick button leaves by another way, with
 * its own result code and without storing what was typed.
 */
#include "app/PlotWindowDlg.h"

#include "model/Settings.h"

namespace {

constexpr const char* kCoordinate = "0123456789.-";

const DLG_ITEM kItems[] = {
    {CPlotWindowDlg::IDC_FIRST_GROUP, DlgKind::Group, "İlk Köşe"},
    {-1, DlgKind::Static, "X :", 0, CPlotWindowDlg::IDC_FIRST_GROUP},
    {CPlotWindowDlg::IDC_X1, DlgKind::Edit, nullptr, 0, CPlotWindowDlg::IDC_FIRST_GROUP, kCoordinate},
    {-1, DlgKind::Static, "Y :", 0, CPlotWindowDlg::IDC_FIRST_GROUP},
    {CPlotWindowDlg::IDC_Y1, DlgKind::Edit, nullptr, 0, CPlotWindowDlg::IDC_FIRST_GROUP, kCoordinate},
    {CPlotWindowDlg::IDC_SECOND_GROUP, DlgKind::Group, "İkinci Köşe"},
    {-1, DlgKind::Static, "X :", 0, CPlotWindowDlg::IDC_SECOND_GROUP},
    {CPlotWindowDlg::IDC_X2, DlgKind::Edit, nullptr, 0, CPlotWindowDlg::IDC_SECOND_GROUP, kCoordinate},
    {-1, DlgKind::Static, "Y :", 0, CPlotWindowDlg::IDC_SECOND_GROUP},
    {CPlotWindowDlg::IDC_Y2, DlgKind::Edit, nullptr, 0, CPlotWindowDlg::IDC_SECOND_GROUP, kCoordinate},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
    {CPlotWindowDlg::IDC_PICK, DlgKind::Button, "<< &Seç"},
};

// Entry i belongs to the double at PlotWindow + 8 * i, so the order must stay X1, Y1, X2, Y2;
// entry 2, for example, is X2 at offset 16.
constexpr int kCornerItems[4] = {CPlotWindowDlg::IDC_X1, CPlotWindowDlg::IDC_Y1, CPlotWindowDlg::IDC_X2,
                                 CPlotWindowDlg::IDC_Y2};

} // namespace

CPlotWindowDlg::CPlotWindowDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Pencere Seçimi"));
}

bool CPlotWindowDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    for (int i = 0; i < 4; ++i)
        SetDlgItemDouble(kCornerItems[i], view.GetDouble(ViewField::PlotWindow + 8 * size_t(i)));
    return true;
}

void CPlotWindowDlg::OnOK()
{
    CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
    for (int i = 0; i < 4; ++i) {
        double value = 0.0;
        GetDlgItemDouble(kCornerItems[i], &value);
        view.SetDouble(ViewField::PlotWindow + 8 * size_t(i), value);
    }
    CZelDialog::OnOK();
}

bool CPlotWindowDlg::OnCommand(int id, int code)
{
    // Ending here bypasses OnOK, so the record keeps its old corners; the caller tells this end
    // from IDOK and IDCANCEL by the code.
    if (id == IDC_PICK && code == BN_CLICKED) {
        EndDialog(IDC_PICK);
        return true;
    }
    return false;
}
