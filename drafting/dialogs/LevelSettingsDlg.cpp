/*
 * Edits the level mark defaults through temporary CLevelMark objects instead of a settings record.
 * OnInitDialog makes one and shows its properties; OnOK makes another, applies the items to it
 * through the setters and calls StoreDefaults. The marks hold lengths in metres while the fields
 * show millimetres, and the symbol size is the full size where the mark keeps a radius. Size,
 * angle and letter height are whole numbers here; the text offsets may have fractions.
 */
#include "drafting/dialogs/LevelSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "drafting/LdimCommand.h"
#include "drafting/LevelMark.h"

#include <cmath>

namespace {

using D = CLevelSettingsDlg;

// The angle and the text offsets may be negative, so they get the set with the minus sign; size
// and letter height do not.
constexpr const char* kUnsigned = "0123456789.";
constexpr const char* kSigned = "0123456789.-";

const DLG_ITEM kItems[] = {
    {D::IDC_FRAME_GROUP, DlgKind::Group, "Çerçeve :"},
    {D::IDC_FRAME_ON, DlgKind::Radio, "Çerçeveli", 0, D::IDC_FRAME_GROUP},
    {D::IDC_FRAME_OFF, DlgKind::Radio, "Çerçevesiz", 0, D::IDC_FRAME_GROUP},
    {D::IDC_MARK_GROUP, DlgKind::Group, "Etiket Ayarları :"},
    {-1, DlgKind::Static, "Sembol boyu (mm) :", 0, D::IDC_MARK_GROUP},
    {D::IDC_SIZE, DlgKind::Edit, nullptr, 0, D::IDC_MARK_GROUP, kUnsigned},
    {-1, DlgKind::Static, "Açı (derece) :", 0, D::IDC_MARK_GROUP},
    {D::IDC_ANGLE, DlgKind::Edit, nullptr, 0, D::IDC_MARK_GROUP, kSigned},
    {D::IDC_COLOUR_GROUP, DlgKind::Group, "Renk Ayarları:"},
    {-1, DlgKind::Static, "Yazı :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_TEXT_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "Sembol :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_SYMBOL_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {D::IDC_SIGN_GROUP, DlgKind::Group, "İşaret :"},
    {D::IDC_SIGN, DlgKind::Radio, "&+ 1.25", 0, D::IDC_SIGN_GROUP},
    {D::IDC_NO_SIGN, DlgKind::Radio, "&1.25", 0, D::IDC_SIGN_GROUP},
    {D::IDC_FONT_GROUP, DlgKind::Group, "Font Ayarları:"},
    {D::IDC_FONT, DlgKind::FontButton, nullptr, 0, D::IDC_FONT_GROUP, nullptr, 160, 26},
    {-1, DlgKind::Static, "Yazı yüksekliği (mm) :", 0, D::IDC_FONT_GROUP},
    {D::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, D::IDC_FONT_GROUP, kUnsigned},
    {D::IDC_TYPE_GROUP, DlgKind::Group, "Tipler :"},
    {D::IDC_TYPE_1, DlgKind::Radio, "1", 0, D::IDC_TYPE_GROUP},
    {D::IDC_TYPE_1 + 1, DlgKind::Radio, "2", 0, D::IDC_TYPE_GROUP},
    {D::IDC_TYPE_1 + 2, DlgKind::Radio, "3", 0, D::IDC_TYPE_GROUP},
    {D::IDC_TYPE_1 + 3, DlgKind::Radio, "4", 0, D::IDC_TYPE_GROUP},
    {D::IDC_TYPE_5, DlgKind::Radio, "5", 0, D::IDC_TYPE_GROUP},
    {D::IDC_OFFSET_GROUP, DlgKind::Group, "Yazı Kaçıklıkları :"},
    {-1, DlgKind::Static, "Yazı dx :", 0, D::IDC_OFFSET_GROUP},
    {D::IDC_OFFSET_X, DlgKind::Edit, nullptr, 0, D::IDC_OFFSET_GROUP, kSigned},
    {-1, DlgKind::Static, "Yazı dy :", 0, D::IDC_OFFSET_GROUP},
    {D::IDC_OFFSET_Y, DlgKind::Edit, nullptr, 0, D::IDC_OFFSET_GROUP, kSigned},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// A whole number read from an item, truncated; entries beyond the int32 range read as 0.
int32_t WholeItem(const CDlgItemHost& host, int id)
{
    // Starts at 0, so an item that yields no number reads as 0.
    double value = 0.0;
    host.GetDlgItemDouble(id, &value);
    // The range is tested before the cast because converting a double that does not fit is
    // undefined in C++. A NaN fails the comparison too and gives 0. The cast cuts towards zero:
    // 2.9 gives 2 and -2.9 gives -2.
    return std::fabs(value) < 2147483647.0 ? int32_t(value) : 0;
}

const bool g_installed = (SetLevelSettingsDialog(&RunLevelSettingsDlg), true);

} // namespace

CLevelSettingsDlg::CLevelSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Kot Ayarları"));
}

bool CLevelSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    ShowDialogPictures(*this, {{IDC_TYPE_1, 10231}, {IDC_TYPE_1 + 1, 10232}, {IDC_TYPE_1 + 2, 10233},
                               {IDC_TYPE_1 + 3, 10234}, {IDC_TYPE_5, 10235}, {IDC_FRAME_ON, 10236},
                               {IDC_FRAME_OFF, 10237}});
    // A mark made now carries the defaults in its own units.
    const CLevelMark defaults(nullptr);
    // Relies on the five radio ids being consecutive: type 3 is IDC_TYPE_1 + 2. OnOK counts them
    // the same way.
    for (int type = 1; type <= 5; ++type)
        CheckDlgButton(IDC_TYPE_1 + type - 1,
                       defaults.GetSymbolType() == type ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(defaults.HasFrame() ? IDC_FRAME_ON : IDC_FRAME_OFF, BST_CHECKED);
    CheckDlgButton(defaults.ShowsSign() ? IDC_SIGN : IDC_NO_SIGN, BST_CHECKED);
    // Doubles the radius and turns metres into millimetres in one step: 0.004 shows as 8. Rounding
    // matters, because a product a hair below 8 would be cut to 7.
    SetDlgItemInt(IDC_SIZE, int(std::lround(defaults.GetRadius() * 2000.0)));
    SetDlgItemInt(IDC_ANGLE, int(defaults.GetPlanAngle()));
    SetDlgItemInt(IDC_HEIGHT, int(std::lround(defaults.GetLetterHeight() * 1000.0)));
    // The offsets are shown as decimals, so 0.0025 appears as 2.5 and is not rounded to a whole
    // millimetre.
    SetDlgItemDouble(IDC_OFFSET_X, defaults.GetTextOffsetX() * 1000.0);
    SetDlgItemDouble(IDC_OFFSET_Y, defaults.GetTextOffsetY() * 1000.0);
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        swatch->SetColor(defaults.GetTextColour());
    if (auto* swatch = Item<CColorButton>(IDC_SYMBOL_COLOUR))
        swatch->SetColor(defaults.GetSymbolColour());
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        font->m_font = defaults.GetFont();
        font->update();
    }
    return true;
}

void CLevelSettingsDlg::OnOK()
{
    CLevelMark defaults(nullptr);
    // With no type radio checked the setter is not called, and the type the new mark came with
    // stays.
    for (int type = 1; type <= 5; ++type)
        if (IsDlgButtonChecked(IDC_TYPE_1 + type - 1) == BST_CHECKED)
            defaults.SetSymbolType(type);
    // Frame and sign are each decided by one radio of their pair; the opposite radio is not read,
    // and neither being checked counts as off.
    defaults.SetFrame(IsDlgButtonChecked(IDC_FRAME_ON) == BST_CHECKED);
    defaults.SetShowSign(IsDlgButtonChecked(IDC_SIGN) == BST_CHECKED);
    // Half a millimetre in metres per unit typed, the inverse of the factor 2000 above: 8 gives a
    // radius of 0.004.
    defaults.SetRadius(WholeItem(*this, IDC_SIZE) * 0.0005);
    defaults.SetPlanAngle(WholeItem(*this, IDC_ANGLE));
    defaults.SetLetterHeight(WholeItem(*this, IDC_HEIGHT) * 0.001);
    // Both start at 0, not at the stored offsets, so a field without a number puts the text back
    // to no offset in that direction.
    double dx = 0.0, dy = 0.0;
    GetDlgItemDouble(IDC_OFFSET_X, &dx);
    GetDlgItemDouble(IDC_OFFSET_Y, &dy);
    defaults.SetTextOffset(dx / 1000.0, dy / 1000.0);
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        defaults.SetTextColour(swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_SYMBOL_COLOUR))
        defaults.SetSymbolColour(swatch->GetColor());
    if (auto* font = Item<CPushButton>(IDC_FONT))
        defaults.SetFont(font->m_font);
    // The setters have changed only this local mark, which ends with the function. StoreDefaults
    // therefore has to follow the last of them, or its change would be lost.
    defaults.StoreDefaults();
    CZelDialog::OnOK();
}

// The window is not used; the dialog is opened over the main frame. This function is the one
// g_installed registers for the level command.
bool RunLevelSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CLevelSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
