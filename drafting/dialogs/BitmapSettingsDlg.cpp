/*
 * Edits the bitmap defaults: OnInitDialog copies the record into the controls, the handlers answer
 * the preview, the check box and the width, and OnOK writes the record back. The preview button
 * holds the chosen file name until then. The proportional flag is the exception and is stored as
 * soon as it is toggled.
 */
#include "drafting/dialogs/BitmapSettingsDlg.h"

#include "drafting/dialogs/BitmapPreviewButton.h"
#include "widgets/RunModal.h"
#include "widgets/ZelFileDlg.h"
#include "drafting/BitmapObject.h"
#include "drafting/BmpCommand.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"

namespace {

constexpr const char* kNumbers = "0123456789.";

using D = CBitmapSettingsDlg;

const DLG_ITEM kItems[] = {
    {D::IDC_PREVIEW_GROUP, DlgKind::Group, "Ön Görüntü :"},
    {D::IDC_PREVIEW, DlgKind::Custom, nullptr, 0, D::IDC_PREVIEW_GROUP, nullptr, 160, 120},
    {-1, DlgKind::Static, "&Genişlik :"},
    {D::IDC_WIDTH, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Yükseklik :"},
    {D::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_PROPORTIONAL, DlgKind::Check, "Y&ükseklik genişlikle orantılı"},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

const bool g_installed = (SetBitmapSettingsDialog(&RunBitmapSettingsDlg), true);

} // namespace

bool IsNameHoldable(const std::string& utf8)
{
    // A character the code page lacks does not survive the round trip, so the result then differs
    // from the input.
    return Cp1254ToUtf8(Utf8ToCp1254(utf8)) == utf8;
}

CBitmapSettingsDlg::CBitmapSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Bitmap Ayarları"));
    SetItemUnit(IDC_WIDTH, "m.");
    SetItemUnit(IDC_HEIGHT, "m.");
    m_preview = new CBitmapPreviewButton(this);
    SubclassDlgItemHelper(m_preview, this, IDC_PREVIEW);
    m_preview->setFixedSize(160, 120);
}

bool CBitmapSettingsDlg::OnInitDialog()
{
    // While this is set OnWidthChanged returns at once, so filling in the width cannot replace the
    // stored height with a computed one.
    m_initialising = true;
    CZelDialog::OnInitDialog();
    BITMAP_DEFAULTS_RECORD defaults = GetBitmapDefaults();
    SetDlgItemDouble(IDC_WIDTH, defaults.width);
    SetDlgItemDouble(IDC_HEIGHT, defaults.height);
    CheckDlgButton(IDC_PROPORTIONAL, defaults.proportional ? BST_CHECKED : BST_UNCHECKED);
    EnableItem(IDC_HEIGHT, !defaults.proportional);
    m_preview->LoadPicture(defaults.fileName);
    m_initialising = false;
    return true;
}

bool CBitmapSettingsDlg::OnCommand(int id, int code)
{
    if (id == IDC_PREVIEW && code == BN_CLICKED) {
        OnBrowse();
        return true;
    }
    if (id == IDC_PROPORTIONAL && code == BN_CLICKED) {
        OnProportional();
        return true;
    }
    if (id == IDC_WIDTH && code == EN_CHANGE) {
        OnWidthChanged();
        return true;
    }
    return CZelDialog::OnCommand(id, code);
}

void CBitmapSettingsDlg::OnBrowse()
{
    CZelFileDlg dialog(true, "BMP", std::string(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       ResText(IDS_FILTER), this);
    dialog.SetTitle(ResText(IDS_TITLE));
    if (dialog.DoModal() == IDOK)
        SetFile(dialog.GetPathName());
}

bool CBitmapSettingsDlg::SetFile(const std::string& path)
{
    // A refused name leaves the preview and the file it holds as they were.
    if (!IsNameHoldable(path)) {
        MessageBoxRes(IDS_NAME_NOT_HOLDABLE, MB_ICONINFORMATION);
        return false;
    }
    m_preview->LoadPicture(path);
    return true;
}

void CBitmapSettingsDlg::OnProportional()
{
    BITMAP_DEFAULTS_RECORD defaults = GetBitmapDefaults();
    const bool on = IsDlgButtonChecked(IDC_PROPORTIONAL) == BST_CHECKED;
    // The height is locked while it follows the width, and the call below brings it into step at
    // once if a picture is loaded.
    EnableItem(IDC_HEIGHT, !on);
    if (on)
        OnWidthChanged();
    // Kept at once, even when the dialog is cancelled afterwards.
    defaults.proportional = on;
    SetBitmapDefaults(defaults);
}

void CBitmapSettingsDlg::OnWidthChanged()
{
    if (m_initialising || !m_preview->HasPicture())
        return;
    const CDib& picture = m_preview->GetPicture();
    double width = 0.0;
    GetDlgItemDouble(IDC_WIDTH, &width);
    // A picture of 400 x 300 with a width of 2 gives 2 * 300 / 400 = 1.5. Multiplying by the
    // double first keeps the division from being done in integers.
    SetDlgItemDouble(IDC_HEIGHT, width * picture.Height() / picture.Width());
}

void CBitmapSettingsDlg::OnOK()
{
    // Checked here as well because the name may have come from the defaults in OnInitDialog,
    // without passing through SetFile. On refusal the dialog stays open and nothing is stored.
    if (!IsNameHoldable(m_preview->GetFileName())) {
        MessageBoxRes(IDS_NAME_NOT_HOLDABLE, MB_ICONINFORMATION);
        return;
    }
    // Read afresh, so the flag that OnProportional may have stored meanwhile is kept.
    BITMAP_DEFAULTS_RECORD defaults = GetBitmapDefaults();
    // A value within 1e-7 of zero keeps the old one.
    GetDlgItemDouble(IDC_WIDTH, &defaults.width, true);
    GetDlgItemDouble(IDC_HEIGHT, &defaults.height, true);
    defaults.fileName = m_preview->GetFileName();
    SetBitmapDefaults(defaults);
    CZelDialog::OnOK();
}

bool RunBitmapSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CBitmapSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
