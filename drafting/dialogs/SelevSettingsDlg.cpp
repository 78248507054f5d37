/*
 * Shows the defaults of new section level marks and stores the user's changes to them. A
 * CSectionLevelMark built without a window carries the values both ways: on opening, its getters
 * fill the controls; on OK, a second one takes the control values through its setters and then
 * writes the defaults. Lengths are scaled by 1000 for display and scaled back on OK. The runner at
 * the end is registered during static initialisation, so the command side can open the dialog
 * through it.
 */
#include "drafting/dialogs/SelevSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/DialogPictures.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "drafting/SectionLevelMark.h"
#include "drafting/SelevCommand.h"

#include <algorithm>

namespace {

using D = CSelevSettingsDlg;

constexpr const char* kSigned = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";
constexpr const char* kDigits = "0123456789";
// Factor between the metres a mark holds and the millimetres shown: 0.25 appears as 250, and an
// entry of 250 is stored as 0.25.
constexpr double kMillimetres = 1000.0;

// The fifth field puts a control in the group box with that id, and the sixth lists the characters
// an edit box takes. Triangle size, line lengths and offsets accept a minus sign; the letter
// height and the decimals do not.
const DLG_ITEM kItems[] = {
    {D::IDC_STYLE_GROUP, DlgKind::Group, "Yazı yeri :"},
    {D::IDC_STYLE_1, DlgKind::Radio, "1", 0, D::IDC_STYLE_GROUP},
    {D::IDC_STYLE_2, DlgKind::Radio, "2", 0, D::IDC_STYLE_GROUP},
    {D::IDC_STYLE_3, DlgKind::Radio, "3", 0, D::IDC_STYLE_GROUP},
    {D::IDC_STYLE_4, DlgKind::Radio, "4", 0, D::IDC_STYLE_GROUP},
    {D::IDC_STYLE_5, DlgKind::Radio, "5", 0, D::IDC_STYLE_GROUP},
    {D::IDC_SIDE_GROUP, DlgKind::Group, "Üçgen yönü :"},
    {D::IDC_SIDE_ABOVE, DlgKind::Radio, "Çizginin üstünde", 0, D::IDC_SIDE_GROUP},
    {D::IDC_SIDE_BELOW, DlgKind::Radio, "Çizginin altında", 0, D::IDC_SIDE_GROUP},
    {D::IDC_PROPORTION_GROUP, DlgKind::Group, "Üçgen oranı :"},
    {D::IDC_PROPORTION_1, DlgKind::Radio, "1", 0, D::IDC_PROPORTION_GROUP},
    {D::IDC_PROPORTION_2, DlgKind::Radio, "2", 0, D::IDC_PROPORTION_GROUP},
    {D::IDC_PROPORTION_3, DlgKind::Radio, "3", 0, D::IDC_PROPORTION_GROUP},
    {D::IDC_FILL_GROUP, DlgKind::Group, "Üçgen :"},
    {D::IDC_FILL_OUTLINE, DlgKind::Radio, "Boş", 0, D::IDC_FILL_GROUP},
    {D::IDC_FILL_FILLED, DlgKind::Radio, "Dolu", 0, D::IDC_FILL_GROUP},
    {-1, DlgKind::Static, "Üçgen boyu (mm) :"},
    {D::IDC_SIZE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Çizgi boyu (mm) :"},
    {D::IDC_LENGTH, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Çizgi uzantısı (mm) :"},
    {D::IDC_EXTENSION, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Yazı yüksekliği (mm) :"},
    {D::IDC_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {-1, DlgKind::Static, "Yazı d&x :"},
    {D::IDC_OFFSET_X, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Yazı d&y :"},
    {D::IDC_OFFSET_Y, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "&Virgülden sonraki hane sayısı :"},
    {D::IDC_DECIMALS, DlgKind::Edit, nullptr, 0, 0, kDigits},
    {D::IDC_COLOUR_GROUP, DlgKind::Group, "Renk Ayarları :"},
    {-1, DlgKind::Static, "Yazı :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_TEXT_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "Çizgiler :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_LINE_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "Üçgen :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_TRIANGLE_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {D::IDC_FONT_GROUP, DlgKind::Group, "Yazı Tipi :"},
    {D::IDC_FONT, DlgKind::FontButton, nullptr, 0, D::IDC_FONT_GROUP, nullptr, 160, 26},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// Style i (1 to 5) has radio kStyleRadios[i - 1].
constexpr int kStyleRadios[] = {D::IDC_STYLE_1, D::IDC_STYLE_2, D::IDC_STYLE_3, D::IDC_STYLE_4,
                                D::IDC_STYLE_5};
// Proportion i has radio kProportionRadios[i - 1], so proportion 2 is at index 1. OnInitDialog
// relies on this order, while OnOK names the radios directly.
constexpr int kProportionRadios[] = {D::IDC_PROPORTION_1, D::IDC_PROPORTION_2,
                                     D::IDC_PROPORTION_3};

const bool g_installed = (SetSelevSettingsDialog(&RunSelevSettingsDlg), true);

} // namespace

CSelevSettingsDlg::CSelevSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Kesit Kot Ayarları"));
}

bool CSelevSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    ShowDialogPictures(*this, {{IDC_STYLE_1, 10171}, {IDC_STYLE_2, 10172}, {IDC_STYLE_3, 10173},
                               {IDC_STYLE_4, 10174}, {IDC_STYLE_5, 10175}, {IDC_SIDE_ABOVE, 10176},
                               {IDC_SIDE_BELOW, 10177}, {IDC_PROPORTION_1, 10178},
                               {IDC_PROPORTION_2, 10179}, {IDC_PROPORTION_3, 10180},
                               {IDC_FILL_OUTLINE, 10181}, {IDC_FILL_FILLED, 10182}});
    // A mark made now carries the defaults; it reads and writes them in their units.
    const CSectionLevelMark defaults(nullptr);
    // Sets each radio explicitly on or off. A style outside 1 to 5 leaves all five off, which OnOK
    // would read back as 5.
    for (int i = 1; i <= 5; ++i)
        CheckDlgButton(kStyleRadios[i - 1], defaults.GetTextStyle() == i ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 1; i <= 3; ++i)
        CheckDlgButton(kProportionRadios[i - 1],
                       defaults.GetProportion() == i ? BST_CHECKED : BST_UNCHECKED);
    // Value 1 selects the first radio and any other value the second. OnOK mirrors this: unless
    // the first radio is checked, it stores 2.
    CheckDlgButton(defaults.GetSide() == 1 ? IDC_SIDE_ABOVE : IDC_SIDE_BELOW, BST_CHECKED);
    CheckDlgButton(defaults.GetFill() == 1 ? IDC_FILL_OUTLINE : IDC_FILL_FILLED, BST_CHECKED);
    SetDlgItemDouble(IDC_SIZE, defaults.GetTriangleSize() * kMillimetres);
    SetDlgItemDouble(IDC_LENGTH, defaults.GetLineLength() * kMillimetres);
    SetDlgItemDouble(IDC_EXTENSION, defaults.GetLineExtension() * kMillimetres);
    SetDlgItemDouble(IDC_HEIGHT, defaults.GetLetterHeight() * kMillimetres);
    SetDlgItemDouble(IDC_OFFSET_X, defaults.GetTextOffsetX() * kMillimetres);
    SetDlgItemDouble(IDC_OFFSET_Y, defaults.GetTextOffsetY() * kMillimetres);
    SetDlgItemInt(IDC_DECIMALS, defaults.GetDecimals());
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        swatch->SetColor(defaults.GetTextColour());
    if (auto* swatch = Item<CColorButton>(IDC_LINE_COLOUR))
        swatch->SetColor(defaults.GetLineColour());
    if (auto* swatch = Item<CColorButton>(IDC_TRIANGLE_COLOUR))
        swatch->SetColor(defaults.GetTriangleColour());
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        font->m_font = defaults.GetFont();
        // Assigning the font member does not redraw the button by itself, so a repaint is
        // requested.
        font->update();
    }
    return true;
}

void CSelevSettingsDlg::OnOK()
{
    // This mark starts with the current defaults, so a colour or font whose control is not found
    // keeps its present value.
    CSectionLevelMark defaults(nullptr);
    int32_t style = 5;
    // Runs downwards so that the lowest checked style wins; 5 needs no test because it is the
    // starting value. With radio 2 checked, i = 4 and 3 change nothing, 2 sets the style to 2, and
    // 1 leaves it there.
    for (int i = 4; i >= 1; --i)
        if (IsDlgButtonChecked(kStyleRadios[i - 1]) == BST_CHECKED)
            style = i;
    defaults.SetTextStyle(style);
    defaults.SetSide(IsDlgButtonChecked(IDC_SIDE_ABOVE) == BST_CHECKED ? 1 : 2);
    int32_t proportion = 3;
    if (IsDlgButtonChecked(IDC_PROPORTION_1) == BST_CHECKED)
        proportion = 1;
    else if (IsDlgButtonChecked(IDC_PROPORTION_2) == BST_CHECKED)
        proportion = 2;
    defaults.SetProportion(proportion);
    defaults.SetFill(IsDlgButtonChecked(IDC_FILL_OUTLINE) == BST_CHECKED ? 1 : 2);
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        defaults.SetTextColour(swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_LINE_COLOUR))
        defaults.SetLineColour(swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_TRIANGLE_COLOUR))
        defaults.SetTriangleColour(swatch->GetColor());
    if (auto* font = Item<CPushButton>(IDC_FONT))
        defaults.SetFont(font->m_font);
    // Sizes are entered in millimetres; zero is accepted.
    double value = 0.0;
    GetDlgItemDouble(IDC_SIZE, &value);
    defaults.SetTriangleSize(value / kMillimetres);
    GetDlgItemDouble(IDC_LENGTH, &value);
    defaults.SetLineLength(value / kMillimetres);
    GetDlgItemDouble(IDC_EXTENSION, &value);
    defaults.SetLineExtension(value / kMillimetres);
    GetDlgItemDouble(IDC_HEIGHT, &value);
    defaults.SetLetterHeight(value / kMillimetres);
    double dx = 0.0, dy = 0.0;
    GetDlgItemDouble(IDC_OFFSET_X, &dx);
    // Both offsets are read before the setter is called, because SetTextOffset takes them as a
    // pair.
    GetDlgItemDouble(IDC_OFFSET_Y, &dy);
    defaults.SetTextOffset(dx / kMillimetres, dy / kMillimetres);
    // Cut to 0..20 digits; read as a number first so that a long entry cannot overflow.
    double decimals = 0.0;
    GetDlgItemDouble(IDC_DECIMALS, &decimals);
    // The clamp has to come before the cast, because converting a double beyond the range of
    // int32_t is undefined in C++; an entry of 99999999999 becomes 20.
    defaults.SetDecimals(int32_t(std::clamp(decimals, 0.0, double(CSectionLevelMark::kMaxDecimals))));
    // Has to follow every setter, since this call is what turns the local mark's values into the
    // defaults of later marks.
    defaults.StoreDefaults();
    CZelDialog::OnOK();
}

// The window is ignored, as the defaults are not read from it. By the time the result is true,
// OnOK has already stored the new values.
bool RunSelevSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CSelevSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
