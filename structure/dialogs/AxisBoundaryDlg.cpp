/*
 * Edits the window's four border margins and makes a change undoable. OnInitDialog shows the
 * margins; OnOK writes the edits straight into the window, recomputes the axis border and compares
 * the result with a copy taken beforehand. Static registration binds the dialog to its command,
 * and Cancel leaves the margins alone because only OnOK writes them.
 */
#include "structure/dialogs/AxisBoundaryDlg.h"

#include "widgets/RunModal.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/UndoRecords.h"
#include "platform/ModalDriver.h"
#include "view/DialogCommand.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kMarginCharacters = "0123456789.";

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "&Sol:"},
    {CAxisBoundaryDlg::IDC_LEFT, DlgKind::Edit, nullptr, 0, 0, kMarginCharacters},
    {-1, DlgKind::Static, "S&ağ:"},
    {CAxisBoundaryDlg::IDC_RIGHT, DlgKind::Edit, nullptr, 0, 0, kMarginCharacters},
    {-1, DlgKind::Static, "&Üst:"},
    {CAxisBoundaryDlg::IDC_TOP, DlgKind::Edit, nullptr, 0, 0, kMarginCharacters},
    {-1, DlgKind::Static, "A&lt:"},
    {CAxisBoundaryDlg::IDC_BOTTOM, DlgKind::Edit, nullptr, 0, 0, kMarginCharacters},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Same order as the margin array: left, right, top, bottom. Loading and saving both pair the two
// by index, so reordering one side would swap margins.
constexpr int kEdits[4] = {CAxisBoundaryDlg::IDC_LEFT, CAxisBoundaryDlg::IDC_RIGHT,
                           CAxisBoundaryDlg::IDC_TOP, CAxisBoundaryDlg::IDC_BOTTOM};

const bool registered =
    RegisterDialogAction(CDialogCommand::ID_AXISBORDER, "AXISBORDER", &RunAxisBoundaryDialog);

} // namespace

CAxisBoundaryDlg::CAxisBoundaryDlg(CDrawWnd& window, QWidget* parent)
    : CZelDialog(parent, IDD, kItems), m_window(window)
{
    setWindowTitle(QString::fromUtf8("Aks Sınırı Ayarları"));
}

bool CAxisBoundaryDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const std::array<double, 4>& margins = m_window.GetBorderMargins();
    for (int i = 0; i < 4; ++i)
        SetDlgItemDouble(kEdits[i], margins[size_t(i)]);
    return true;
}

void CAxisBoundaryDlg::OnOK()
{
    // A copy, not a reference: the loop below overwrites the window's own array, and both the
    // comparison and the undo record need the old values.
    const std::array<double, 4> kept = m_window.GetBorderMargins();
    std::array<double, 4>& margins = m_window.GetBorderMargins();
    for (int i = 0; i < 4; ++i)
        GetDlgItemDouble(kEdits[i], &margins[size_t(i)]);
    m_window.ComputeAxisBorder();
    // One margin beyond the tolerance of its old value is enough; smaller differences leave the
    // undo and redo history untouched.
    bool changed = false;
    for (size_t i = 0; i < 4; ++i)
        changed = changed || std::fabs(margins[i] - kept[i]) > Tol(kept[i]);
    if (changed) {
        m_window.DiscardRedo();
        m_window.PushUndo(std::make_unique<CAxisBoundaryUndoRecord>(kept.data()));
        m_window.NumberUndoGroup(1);
        m_window.Regenerate();
    }
    CZelDialog::OnOK();
}

void RunAxisBoundaryDialog(CDrawWnd& window)
{
    (void)registered;
    CAxisBoundaryDlg dialog(window, MainFrameWindow());
    RunModal(dialog);
}
