/*
 * Carries the label defaults into the items and back. OnInitDialog fills the items from
 * GetLabelDefaults; OnOK starts from a new copy of the same record, overwrites what the items show
 * and hands the whole to SetLabelDefaults, so a field without an item keeps its value. Numbers
 * pass through unconverted except the mark's width, which is stored as a half. The dialog is
 * registered with the label command during static initialisation.
 */
#include "drafting/dialogs/LabelSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "drafting/Label.h"
#include "drafting/LabelCommand.h"

#include <cmath>

namespace {

// No minus sign: the height and both mark sizes are meant to be typed as unsigned numbers.
constexpr const char* kNumbers = "0123456789.";

const DLG_ITEM kItems[] = {
    {CLabelSettingsDlg::IDC_GENERAL_GROUP, DlgKind::Group, "Genel:"},
    {-1, DlgKind::Static, "Çizim rengi :", 0, CLabelSettingsDlg::IDC_GENERAL_GROUP},
    {CLabelSettingsDlg::IDC_LINE_COLOUR, DlgKind::ColorButton, nullptr, 0,
     CLabelSettingsDlg::IDC_GENERAL_GROUP},
    {-1, DlgKind::Static, "Yazı rengi :", 0, CLabelSettingsDlg::IDC_GENERAL_GROUP},
    {CLabelSettingsDlg::IDC_TEXT_COLOUR, DlgKind::ColorButton, nullptr, 0,
     CLabelSettingsDlg::IDC_GENERAL_GROUP},
    {-1, DlgKind::Static, "Ya&zı yüksekliği :", 0, CLabelSettingsDlg::IDC_GENERAL_GROUP},
    {CLabelSettingsDlg::IDC_HEIGHT, DlgKind::Edit, nullptr, 0,
     CLabelSettingsDlg::IDC_GENERAL_GROUP, kNumbers},
    {CLabelSettingsDlg::IDC_FONT, DlgKind::FontButton, nullptr, 0,
     CLabelSettingsDlg::IDC_GENERAL_GROUP, nullptr, 160, 26},
    {CLabelSettingsDlg::IDC_MARK_GROUP, DlgKind::Group, "Etiket Çizgisi Ucu :"},
    {CLabelSettingsDlg::IDC_MARK_PLUS, DlgKind::Radio, "Artı", 0, CLabelSettingsDlg::IDC_MARK_GROUP},
    {CLabelSettingsDlg::IDC_MARK_OPEN, DlgKind::Radio, "Açık ok", 0,
     CLabelSettingsDlg::IDC_MARK_GROUP},
    {CLabelSettingsDlg::IDC_MARK_FILLED, DlgKind::Radio, "Dolu ok", 0,
     CLabelSettingsDlg::IDC_MARK_GROUP},
    {CLabelSettingsDlg::IDC_MARK_CLOSED, DlgKind::Radio, "Kapalı ok", 0,
     CLabelSettingsDlg::IDC_MARK_GROUP},
    {CLabelSettingsDlg::IDC_LABEL_GROUP, DlgKind::Group, "Etiket:"},
    {-1, DlgKind::Static, "&X :", 0, CLabelSettingsDlg::IDC_LABEL_GROUP},
    {CLabelSettingsDlg::IDC_MARK_WIDTH, DlgKind::Edit, nullptr, 0,
     CLabelSettingsDlg::IDC_LABEL_GROUP, kNumbers},
    {-1, DlgKind::Static, "&Y :", 0, CLabelSettingsDlg::IDC_LABEL_GROUP},
    {CLabelSettingsDlg::IDC_MARK_LENGTH, DlgKind::Edit, nullptr, 0,
     CLabelSettingsDlg::IDC_LABEL_GROUP, kNumbers},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The position in this array gives the stored mark number, index plus 1, so the open arrow at
// index 1 is mark 2. Reordering the entries would change what already stored defaults mean.
constexpr int kMarkRadios[] = {CLabelSettingsDlg::IDC_MARK_PLUS, CLabelSettingsDlg::IDC_MARK_OPEN,
                               CLabelSettingsDlg::IDC_MARK_FILLED,
                               CLabelSettingsDlg::IDC_MARK_CLOSED};

const bool g_installed = (SetLabelSettingsDialog(&RunLabelSettingsDlg), true);

} // namespace

CLabelSettingsDlg::CLabelSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Etiket Ayarları"));
}

bool CLabelSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    ShowDialogPictures(*this, {{IDC_MARK_PLUS, 13251}, {IDC_MARK_OPEN, 13252}, {IDC_MARK_FILLED, 13253},
                               {IDC_MARK_CLOSED, 13254}});
    const LABEL_DEFAULTS_RECORD defaults = GetLabelDefaults();
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        swatch->SetColor(defaults.textColour);
    if (auto* swatch = Item<CColorButton>(IDC_LINE_COLOUR))
        swatch->SetColor(defaults.lineColour);
    // The font button holds the chosen font itself, and OnOK reads it back from there. Setting the
    // member does not repaint the button, hence the update.
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        font->m_font = defaults.font;
        font->update();
    }
    SetDlgItemDouble(IDC_HEIGHT, defaults.letterHeight);
    SetDlgItemDouble(IDC_MARK_LENGTH, defaults.markLength);
    // The field shows the full width: a stored half width of 1.5 appears as 3.
    SetDlgItemDouble(IDC_MARK_WIDTH, 2 * defaults.markHalfWidth);
    // A mark outside 1 to 4 checks no radio.
    for (int mark = 1; mark <= 4; ++mark)
        CheckDlgButton(kMarkRadios[mark - 1], defaults.endMark == mark ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

void CLabelSettingsDlg::OnOK()
{
    // Works on a local copy, so nothing reaches the defaults until SetLabelDefaults below.
    LABEL_DEFAULTS_RECORD defaults = GetLabelDefaults();
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        defaults.textColour = swatch->GetColor();
    if (auto* swatch = Item<CColorButton>(IDC_LINE_COLOUR))
        defaults.lineColour = swatch->GetColor();
    if (auto* font = Item<CPushButton>(IDC_FONT))
        defaults.font = font->m_font;
    // A zero height or length keeps the value; a zero width makes the mark flat.
    GetDlgItemDouble(IDC_HEIGHT, &defaults.letterHeight, true);
    GetDlgItemDouble(IDC_MARK_LENGTH, &defaults.markLength, true);
    // Unlike the two fields above, this does not start from the stored value, because 0 is
    // accepted here. A typed 3 is stored as 1.5, undoing the doubling in OnInitDialog.
    double width = 0.0;
    GetDlgItemDouble(IDC_MARK_WIDTH, &width);
    defaults.markHalfWidth = width / 2;
    // If no radio is checked, endMark stays as read, so a stored mark outside 1 to 4 survives OK
    // unless the user picks another.
    for (int mark = 1; mark <= 4; ++mark)
        if (IsDlgButtonChecked(kMarkRadios[mark - 1]) == BST_CHECKED)
            defaults.endMark = mark;
    SetLabelDefaults(defaults);
    CZelDialog::OnOK();
}

// The window is not used; the dialog is opened over the main frame. The result tells the caller
// whether the user confirmed, and by then OnOK has already stored the defaults.
bool RunLabelSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CLabelSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
