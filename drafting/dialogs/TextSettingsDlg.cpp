/*
 * Edits the defaults that new texts take. Opening fills the controls from a copy of the text
 * defaults; OK lays the control values over a fresh copy and stores it in one call, so nothing
 * changes before then. The numbers pass through unscaled, in the unit the defaults hold. The
 * runner at the end is registered with the text commands during static initialisation.
 */
#include "drafting/dialogs/TextSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "drafting/Text.h"
#include "drafting/TextCommands.h"

namespace {

// Has no minus sign, as neither the letter height nor the line spacing is meant to be typed as a
// negative number.
constexpr const char* kNumbers = "0123456789.";

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "&Harf yüksekliği :"},
    {CTextSettingsDlg::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Satırarası yüksekliği :"},
    {CTextSettingsDlg::IDC_LINE_SPACING, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {CTextSettingsDlg::IDC_COLOUR_GROUP, DlgKind::Group, "Renk :"},
    {CTextSettingsDlg::IDC_COLOUR, DlgKind::ColorButton, nullptr, 0,
     CTextSettingsDlg::IDC_COLOUR_GROUP},
    {CTextSettingsDlg::IDC_FONT_GROUP, DlgKind::Group, "Font :"},
    {CTextSettingsDlg::IDC_FONT, DlgKind::FontButton, nullptr, 0, CTextSettingsDlg::IDC_FONT_GROUP,
     nullptr, 160, 26},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

const bool g_installed = (SetTextSettingsDialog(&RunTextSettingsDlg), true);

} // namespace

CTextSettingsDlg::CTextSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Yazı Objesi Ayarları"));
}

bool CTextSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const TEXT_DEFAULTS defaults = GetTextDefaults();
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        swatch->SetColor(defaults.colour);
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        font->m_font = defaults.font;
        font->update();
    }
    SetDlgItemDouble(IDC_LINE_SPACING, defaults.lineSpacing);
    SetDlgItemDouble(IDC_HEIGHT, defaults.height);
    return true;
}

void CTextSettingsDlg::OnOK()
{
    // Taken afresh so that a colour or font whose control is not found keeps its current value.
    TEXT_DEFAULTS defaults = GetTextDefaults();
    if (auto* swatch = Item<CColorButton>(IDC_COLOUR))
        defaults.colour = swatch->GetColor();
    if (auto* font = Item<CPushButton>(IDC_FONT))
        defaults.font = font->m_font;
    GetDlgItemDouble(IDC_LINE_SPACING, &defaults.lineSpacing);
    GetDlgItemDouble(IDC_HEIGHT, &defaults.height);
    // Stored before the base handler runs, so a caller that gets true from RunTextSettingsDlg
    // already finds the new defaults.
    SetTextDefaults(defaults);
    CZelDialog::OnOK();
}

bool RunTextSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CTextSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
