/*
 * Offers the column sizes as three text fields and two check boxes, and hands them on as unparsed
 * text. RunColumnSizeDialog is installed as the application's dialog during static initialisation.
 * Each run builds a new dialog, OnOK gathers the fields in m_input, and the caller's structure is
 * filled from there only after OK.
 */
#include "structure/dialogs/ColumnSizeDlg.h"

#include "geometry/Tolerance.h"
#include "widgets/NumEdit.h"

namespace {

// The signs must stay in this set, because a leading + or - is what tells a change from a new
// size.
constexpr const char* kSizeCharacters = "0123456789+-.";

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Kolonun &uzun kenar doğrultusu :"},
    {CColumnSizeDlg::IDC_LONG_SIDE, DlgKind::Edit, nullptr, 0, 0, kSizeCharacters},
    {-1, DlgKind::Static, "K&olonun kısa kenar doğrultusu :"},
    {CColumnSizeDlg::IDC_SHORT_SIDE, DlgKind::Edit, nullptr, 0, 0, kSizeCharacters},
    {-1, DlgKind::Static, "&Daire kolon yarıçapı"},
    {CColumnSizeDlg::IDC_RADIUS, DlgKind::Edit, nullptr, 0, 0, kSizeCharacters},
    {CColumnSizeDlg::IDC_SWAP, DlgKind::Check, "&Kolonun boyutlarını ters çevir"},
    {CColumnSizeDlg::IDC_ALL_STORIES, DlgKind::Check, "&Tüm katlara uygula"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

constexpr int kEdits[] = {CColumnSizeDlg::IDC_LONG_SIDE, CColumnSizeDlg::IDC_SHORT_SIDE,
                          CColumnSizeDlg::IDC_RADIUS};

// The application's dialog of the column sizes edit.
const bool g_installed = (SetColumnSizeDialog(&RunColumnSizeDialog), true);

} // namespace

CColumnSizeDlg::CColumnSizeDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Kolon Boyutları"));
    for (int id : kEdits) {
        SetItemUnit(id, "cm.");
        LimitText(id, int(COLUMN_SIZE_INPUT::kMaxTextChars));
        // The sizes are in centimetres: the model limit is a hundred times the number.
        if (auto* edit = Item<CNumEdit>(id))
            edit->SetRange(-100.0 * kModelCoordinateLimit, 100.0 * kModelCoordinateLimit);
    }
}

bool CColumnSizeDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    // An increment of zero, so a field the user leaves alone asks for no change.
    for (int id : kEdits)
        SetDlgItemText(id, "+0");
    return true;
}

bool CColumnSizeDlg::OnCommand(int id, int code)
{
    if (id == IDC_SWAP && code == BN_CLICKED) {
        OnSwap();
        return true;
    }
    return CZelDialog::OnCommand(id, code);
}

void CColumnSizeDlg::OnSwap()
{
    // The flag flips with the click and is not read from the check box, so code that sets the box
    // itself must also keep this flag in step.
    m_editsEnabled = !m_editsEnabled;
    for (int id : kEdits)
        EnableItem(id, m_editsEnabled);
}

void CColumnSizeDlg::OnOK()
{
    // Disabled edits are read too: with the swap chosen, the input still carries whatever text
    // they held.
    m_input.longSide = GetDlgItemText(IDC_LONG_SIDE).substr(0, COLUMN_SIZE_INPUT::kMaxTextChars);
    m_input.shortSide = GetDlgItemText(IDC_SHORT_SIDE).substr(0, COLUMN_SIZE_INPUT::kMaxTextChars);
    m_input.radius = GetDlgItemText(IDC_RADIUS).substr(0, COLUMN_SIZE_INPUT::kMaxTextChars);
    m_input.swap = IsDlgButtonChecked(IDC_SWAP) == BST_CHECKED;
    m_input.allStories = IsDlgButtonChecked(IDC_ALL_STORIES) == BST_CHECKED;
    CZelDialog::OnOK();
}

bool RunColumnSizeDialog(CDrawWnd* /*window*/, COLUMN_SIZE_INPUT* input)
{
    (void)g_installed;
    CColumnSizeDlg dialog(MainFrameWindow());
    if (RunModal(dialog) != IDOK)
        return false;
    // A null input is allowed and the answer is still true; after a cancel the caller's structure
    // stays untouched.
    if (input)
        *input = dialog.GetInput();
    return true;
}
