/*
 * Shows the dimension defaults on one page and writes them back on OK. OnInitDialog and OnOK
 * mirror each other field by field, so a field added to one needs its counterpart, with the same
 * factor, in the other. The two chain check boxes take another way: they pass through member bytes
 * in DoDataExchange, which ties them to the base class calls. A static initialiser installs the
 * runner as the settings dialog of the intersection dimensioning command.
 */
#include "drafting/dialogs/DimensionSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/PushButton.h"
#include "widgets/RunModal.h"
#include "drafting/CrsdimCommand.h"
#include "drafting/Dimension.h"
#include "model/Settings.h"

namespace {

constexpr const char* kNumbers = "0123456789.-";

using D = CDimensionSettingsDlg;

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Yazı yüksekliği :"},
    {D::IDC_TEXT_HEIGHT, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "&Hatlar Arası Mesafe :"},
    {D::IDC_CHAIN_SPACING, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {-1, DlgKind::Static, "H&ane Sayısı :"},
    {D::IDC_DIGITS, DlgKind::Edit, nullptr, 0, 0, kNumbers},
    {D::IDC_UNIT_GROUP, DlgKind::Group, "Ölçülendirme Birimi :"},
    {D::IDC_METRES, DlgKind::Radio, "&m.", 0, D::IDC_UNIT_GROUP},
    {D::IDC_CENTIMETRES, DlgKind::Radio, "&cm.", 0, D::IDC_UNIT_GROUP},
    {D::IDC_COLOUR_GROUP, DlgKind::Group, "Renk Ayarları :"},
    {-1, DlgKind::Static, "Yazı :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_TEXT_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "Ölçü çizgisi :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_LINE_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {-1, DlgKind::Static, "Uç işareti :", 0, D::IDC_COLOUR_GROUP},
    {D::IDC_MARK_COLOUR, DlgKind::ColorButton, nullptr, 0, D::IDC_COLOUR_GROUP},
    {D::IDC_SIZES_GROUP, DlgKind::Group, "Ölçüler :"},
    {-1, DlgKind::Static, "Uç işareti boyu :", 0, D::IDC_SIZES_GROUP},
    {D::IDC_TICK_SIZE, DlgKind::Edit, nullptr, 0, D::IDC_SIZES_GROUP, kNumbers},
    {-1, DlgKind::Static, "Çizgi taşması :", 0, D::IDC_SIZES_GROUP},
    {D::IDC_OVERSHOOT, DlgKind::Edit, nullptr, 0, D::IDC_SIZES_GROUP, kNumbers},
    {D::IDC_PLACEMENT_GROUP, DlgKind::Group, "Yazı Yerleşimi :"},
    {-1, DlgKind::Static, "Çizgiden uzaklık :", 0, D::IDC_PLACEMENT_GROUP},
    {D::IDC_TEXT_OFFSET, DlgKind::Edit, nullptr, 0, D::IDC_PLACEMENT_GROUP, kNumbers},
    {D::IDC_CHAINS_GROUP, DlgKind::Group, "Çizilen Boyut Hatları :"},
    {D::IDC_TOTAL, DlgKind::Check, "&Toplam", 0, D::IDC_CHAINS_GROUP},
    {D::IDC_DETAIL, DlgKind::Check, "&Detay", 0, D::IDC_CHAINS_GROUP},
    {D::IDC_FONT_GROUP, DlgKind::Group, "Yazı Tipi :"},
    {D::IDC_FONT, DlgKind::FontButton, nullptr, 0, D::IDC_FONT_GROUP, nullptr, 160, 26},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The comma expression makes the installation run during static initialisation and leaves true in
// the constant, which the runner mentions only so that it counts as used.
const bool g_installed = (SetCrsdimSettingsDialog(&RunDimensionSettingsDlg), true);

} // namespace

CDimensionSettingsDlg::CDimensionSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Ölçülendirme Ayarları"));
    for (int id : {IDC_TEXT_HEIGHT, IDC_TICK_SIZE, IDC_OVERSHOOT, IDC_TEXT_OFFSET})
        SetItemUnit(id, "mm");
}

// Works in both directions, as dx says: from the members to the check boxes when the dialog opens,
// and back when it is accepted.
void CDimensionSettingsDlg::DoDataExchange(CDataExchange& dx)
{
    DDXCheck(dx, IDC_TOTAL, &m_totalOn);
    DDXCheck(dx, IDC_DETAIL, &m_detailOn);
}

bool CDimensionSettingsDlg::OnInitDialog()
{
    const CRawRecord d = TheSettings().Record(DIMENSION_DEFAULTS);
    // The two bytes must be loaded before the base class call, whose data exchange puts them into
    // the check boxes; loaded later, the boxes would show the initial zeros.
    m_totalOn = d.GetByte(DimensionField::TotalOn);
    m_detailOn = d.GetByte(DimensionField::DetailOn);
    CZelDialog::OnInitDialog();
    // The stored length times 1000 is the millimetre value shown: 0.0025 appears as 2.5. The chain
    // spacing below has no factor and appears as stored.
    SetDlgItemDouble(IDC_TEXT_HEIGHT, d.GetDouble(DimensionField::TextHeight) * 1000.0);
    SetDlgItemDouble(IDC_CHAIN_SPACING, d.GetDouble(DimensionField::ChainSpacing));
    SetDlgItemInt(IDC_DIGITS, d.GetInt(DimensionField::Digits));
    const bool centimetres = d.GetByte(DimensionField::InCentimetres) != 0;
    // Both radios are set outright, so exactly one of them is on whatever the byte holds: any
    // value other than 0 means centimetres.
    CheckDlgButton(IDC_CENTIMETRES, centimetres ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_METRES, centimetres ? BST_UNCHECKED : BST_CHECKED);
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        swatch->SetColor(d.GetInt(DimensionField::TextColour));
    if (auto* swatch = Item<CColorButton>(IDC_LINE_COLOUR))
        swatch->SetColor(d.GetInt(DimensionField::LineColour));
    if (auto* swatch = Item<CColorButton>(IDC_MARK_COLOUR))
        swatch->SetColor(d.GetInt(DimensionField::MarkColour));
    SetDlgItemDouble(IDC_TICK_SIZE, d.GetDouble(DimensionField::TickSize) * 1000.0);
    SetDlgItemDouble(IDC_OVERSHOOT, d.GetDouble(DimensionField::LineOvershoot) * 1000.0);
    SetDlgItemDouble(IDC_TEXT_OFFSET, d.GetDouble(DimensionField::TextOffset) * 1000.0);
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        // The font is put straight into the button's member, so the button has to be told to
        // repaint.
        font->m_font = d.GetLogFont(DimensionField::Font);
        font->update();
    }
    return true;
}

void CDimensionSettingsDlg::OnOK()
{
    // The record is not handed back anywhere below, so it is the setters that change the defaults,
    // one field at a time.
    CRawRecord d = TheSettings().Record(DIMENSION_DEFAULTS);
    // Values that cannot be read become 0; the digits are kept to 0..10.
    d.SetInt(DimensionField::Digits, ClampDimensionDigits(GetDlgItemInt(IDC_DIGITS)));
    if (auto* swatch = Item<CColorButton>(IDC_TEXT_COLOUR))
        d.SetInt(DimensionField::TextColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_LINE_COLOUR))
        d.SetInt(DimensionField::LineColour, swatch->GetColor());
    if (auto* swatch = Item<CColorButton>(IDC_MARK_COLOUR))
        d.SetInt(DimensionField::MarkColour, swatch->GetColor());
    // Undoes the factor used for showing: 2.5 with a scale of 1000 is stored as 0.0025. The chain
    // spacing passes 1, as it was shown unscaled.
    auto read = [this](int id, double scale) {
        double value = 0.0;
        GetDlgItemDouble(id, &value);
        return value / scale;
    };
    d.SetDouble(DimensionField::TextHeight, read(IDC_TEXT_HEIGHT, 1000.0));
    d.SetDouble(DimensionField::TickSize, read(IDC_TICK_SIZE, 1000.0));
    d.SetDouble(DimensionField::LineOvershoot, read(IDC_OVERSHOOT, 1000.0));
    d.SetByte(DimensionField::InCentimetres,
              IsDlgButtonChecked(IDC_CENTIMETRES) == BST_CHECKED ? 1 : 0);
    d.SetDouble(DimensionField::ChainSpacing, read(IDC_CHAIN_SPACING, 1.0));
    d.SetDouble(DimensionField::TextOffset, read(IDC_TEXT_OFFSET, 1000.0));
    if (auto* font = Item<CPushButton>(IDC_FONT))
        d.SetLogFont(DimensionField::Font, font->m_font);
    // The base class call brings the check boxes into m_totalOn and m_detailOn, so the two flags
    // can be stored only after it. Stored earlier, they would still be the values from the opening
    // of the dialog.
    CZelDialog::OnOK();
    d.SetByte(DimensionField::TotalOn, m_totalOn);
    d.SetByte(DimensionField::DetailOn, m_detailOn);
}

bool RunDimensionSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CDimensionSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
