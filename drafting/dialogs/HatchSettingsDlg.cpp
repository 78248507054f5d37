/*
 * Shows the stored hatch defaults for editing. OnInitDialog copies the record's fields into the
 * items, and OnOK fetches the record again and sets its fields from them. In between, a picked
 * pattern file is held by the preview and a picked bitmap by its swatch. Both ways of choosing a
 * file set the preview's file name first and then call ShowPattern, which relies on that order.
 */
#include "drafting/dialogs/HatchSettingsDlg.h"

#include "widgets/ColorButton.h"
#include "widgets/FileLists.h"
#include "widgets/HatchOptionsDlg.h"
#include "drafting/dialogs/HatchPreviewButton.h"
#include "widgets/PatternButton.h"
#include "drafting/Hatch.h"
#include "model/Settings.h"
#include "platform/Cp1254.h"

#include <QListWidget>

#include <cstdio>

namespace {

// The angles and the offset may be negative and take the set with the minus sign; the spacings and
// the scale take the one without.
constexpr const char* kSigned = "0123456789.-";
constexpr const char* kUnsigned = "0123456789.";

using D = CHatchSettingsDlg;

// An item names its group box by id, and 0 or nothing leaves it outside the groups. Captions carry
// -1 because no code addresses them later.
const DLG_ITEM kItems[] = {
    {D::IDC_PARAMETRIC_GROUP, DlgKind::Group, "Parametrik Tarama :"},
    {-1, DlgKind::Static, "Kesişme açısı :", 0, D::IDC_PARAMETRIC_GROUP},
    {D::IDC_CROSSING_ANGLE, DlgKind::Edit, nullptr, 0, D::IDC_PARAMETRIC_GROUP, kSigned},
    {-1, DlgKind::Static, "&Yatay tarama aralığı :", 0, D::IDC_PARAMETRIC_GROUP},
    {D::IDC_FIRST_SPACING, DlgKind::Edit, nullptr, 0, D::IDC_PARAMETRIC_GROUP, kUnsigned},
    {-1, DlgKind::Static, "&Dikey tarama aralığı :", 0, D::IDC_PARAMETRIC_GROUP},
    {D::IDC_SECOND_SPACING, DlgKind::Edit, nullptr, 0, D::IDC_PARAMETRIC_GROUP, kUnsigned},
    {-1, DlgKind::Static, "&Tarama açısı :"},
    {D::IDC_ANGLE, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {-1, DlgKind::Static, "Tarama rengi :"},
    {D::IDC_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "&Offset mesafesi :"},
    {D::IDC_OFFSET, DlgKind::Edit, nullptr, 0, 0, kSigned},
    {D::IDC_PATTERN_GROUP, DlgKind::Group, "Tanımlı Tarama :"},
    {D::IDC_PATTERN_LIST, DlgKind::ListBox, nullptr, 0, D::IDC_PATTERN_GROUP, nullptr, 160, 120},
    {D::IDC_PREVIEW, DlgKind::Custom, nullptr, 0, D::IDC_PATTERN_GROUP, nullptr, 120, 120},
    {D::IDC_PATTERN_TEXT, DlgKind::Static, "", 0, D::IDC_PATTERN_GROUP, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "O&ran :", 0, D::IDC_PATTERN_GROUP},
    {D::IDC_SCALE, DlgKind::Edit, nullptr, 0, D::IDC_PATTERN_GROUP, kUnsigned},
    {D::IDC_BITMAP_GROUP, DlgKind::Group, "Bitmap Tarama :"},
    {D::IDC_BITMAP, DlgKind::PatternButton, nullptr, 0, D::IDC_BITMAP_GROUP, nullptr, 64, 32},
    {-1, DlgKind::Static, "Arka plan rengi :", 0, D::IDC_BITMAP_GROUP},
    {D::IDC_BACKGROUND, DlgKind::ColorButton, nullptr, 0, D::IDC_BITMAP_GROUP},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

// The application's dialog for the hatch command.
const bool g_installed = (SetHatchSettingsDialog(&RunHatchSettingsDlg), true);

} // namespace

// The table holds the preview only as a custom item, so the real button is made here and tied to
// that id. It has to exist before OnInitDialog, which uses m_preview without a test. The dialog is
// its Qt parent, so no delete is needed.
CHatchSettingsDlg::CHatchSettingsDlg(QWidget* parent) : CZelDialog(parent, IDD, kItems)
{
    setWindowTitle(QString::fromUtf8("Tarama Ayarları"));
    SetItemUnit(IDC_SCALE, "/ 1");
    m_preview = new CHatchPreviewButton(this);
    SubclassDlgItemHelper(m_preview, this, IDC_PREVIEW);
    // Square, so that the cells keep the pattern's proportions.
    m_preview->setFixedSize(150, 150);
}

bool CHatchSettingsDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    const CRawRecord r = TheSettings().Record(HATCH_DEFAULTS);
    if (auto* colour = Item<CColorButton>(IDC_COLOUR))
        colour->SetColor(r.GetInt(HatchField::Colour));
    if (auto* colour = Item<CColorButton>(IDC_BACKGROUND))
        colour->SetColor(r.GetInt(HatchField::BackgroundColour));
    SetDlgItemDouble(IDC_CROSSING_ANGLE, r.GetDouble(HatchField::CrossingAngle));
    SetDlgItemDouble(IDC_FIRST_SPACING, r.GetDouble(HatchField::FirstSpacing));
    SetDlgItemDouble(IDC_SECOND_SPACING, r.GetDouble(HatchField::SecondSpacing));
    SetDlgItemDouble(IDC_ANGLE, r.GetDouble(HatchField::Angle));
    SetDlgItemDouble(IDC_OFFSET, r.GetDouble(HatchField::Offset));
    SetDlgItemDouble(IDC_SCALE, r.GetDouble(HatchField::Scale));
    if (auto* swatch = Item<CPatternButton>(IDC_BITMAP)) {
        swatch->m_patternId = unsigned(r.GetInt(HatchField::BitmapPattern));
        // The swatch has fixed colours, the same pair that OnBitmapPattern hands to the options
        // dialog; it does not follow the two colour buttons of this dialog.
        swatch->m_foreColor = 500;
        swatch->m_backColor = 7;
        swatch->update();
    }
    const std::string current = r.GetText(HatchField::PatternFile, HatchField::PatternFileField);
    if (auto* list = Item<QListWidget>(IDC_PATTERN_LIST)) {
        // Emptied first, so that running the initialisation again would not list the files twice.
        list->clear();
        for (const std::string& name : ListPatternFiles())
            list->addItem(QString::fromStdString(name));
        SelectListFile(list, current.c_str(), false);
        // When no row is current, the preview still gets the stored name, so ShowPattern reads
        // that file even though the list does not offer it.
        m_preview->m_pattern.fileName = list->currentItem() ? list->currentItem()->text().toStdString() : current;
    }
    ShowPattern();
    return true;
}

// Expects m_pattern.fileName to be set already, since Read takes no argument and the name, scale
// and segments shown all belong to that file.
void CHatchSettingsDlg::ShowPattern()
{
    m_preview->m_pattern.Read();
    m_preview->update();
    char text[512];
    // The buffer size bounds the text, so a very long pattern name is cut instead of overrunning
    // it. A default scale of 1.5 reads "1.50 / 1.50" after the name.
    std::snprintf(text, sizeof text, "%s , %2.2f / %2.2f", m_preview->m_pattern.name.c_str(),
                  m_preview->m_pattern.defaultScale, m_preview->m_pattern.defaultScale);
    SetDlgItemText(IDC_PATTERN_TEXT, text);
}

// Takes just the click on the bitmap swatch and the selection change of the file list. Other codes
// of these two items go on to the base class like the rest.
bool CHatchSettingsDlg::OnCommand(int id, int code)
{
    if (id == IDC_BITMAP && code == BN_CLICKED) {
        OnBitmapPattern();
        return true;
    }
    if (id == IDC_PATTERN_LIST && code == LBN_SELCHANGE) {
        OnPatternSelected();
        return true;
    }
    return CZelDialog::OnCommand(id, code);
}

// The pattern number travels from the swatch into the options dialog and comes back on OK alone,
// so cancelling there leaves the swatch as it was. The defaults record gets the number later, in
// OnOK.
void CHatchSettingsDlg::OnBitmapPattern()
{
    auto* swatch = Item<CPatternButton>(IDC_BITMAP);
    if (!swatch)
        return;
    CHatchOptionsDlg options(this, false);
    options.m_hatchColour = 500;
    options.m_backgroundColour = 7;
    options.m_activePattern = int32_t(swatch->m_patternId);
    if (RunModal(options) == IDOK)
        swatch->m_patternId = unsigned(options.m_activePattern);
    swatch->update();
}

// With no current row the file name becomes empty, and ShowPattern then runs on that instead of
// leaving the previous pattern's name in place.
void CHatchSettingsDlg::OnPatternSelected()
{
    auto* list = Item<QListWidget>(IDC_PATTERN_LIST);
    if (!list)
        return;
    m_preview->m_pattern.fileName = list->currentItem() ? list->currentItem()->text().toStdString() : "";
    ShowPattern();
}

void CHatchSettingsDlg::OnOK()
{
    CRawRecord r = TheSettings().Record(HATCH_DEFAULTS);
    if (auto* colour = Item<CColorButton>(IDC_COLOUR))
        r.SetInt(HatchField::Colour, colour->GetColor());
    if (auto* colour = Item<CColorButton>(IDC_BACKGROUND))
        r.SetInt(HatchField::BackgroundColour, colour->GetColor());
    // Spacings and the scale keep their value when the field holds 0 or nothing.
    const struct {
        int id;
        size_t offset;
        bool keep;
    } fields[] = {
        {IDC_CROSSING_ANGLE, HatchField::CrossingAngle, false},
        {IDC_FIRST_SPACING, HatchField::FirstSpacing, true},
        {IDC_SECOND_SPACING, HatchField::SecondSpacing, true},
        {IDC_ANGLE, HatchField::Angle, false},
        {IDC_OFFSET, HatchField::Offset, false},
        {IDC_SCALE, HatchField::Scale, true},
    };
    // Each value starts from the stored number, which is what remains when keep applies: with a
    // stored scale of 2, typing 0 writes the 2 back. For the angles and the offset 0 is an
    // ordinary entry, hence keep is false there.
    for (const auto& f : fields) {
        double value = r.GetDouble(f.offset);
        GetDlgItemDouble(f.id, &value, f.keep);
        r.SetDouble(f.offset, value);
    }
    if (auto* swatch = Item<CPatternButton>(IDC_BITMAP))
        r.SetInt(HatchField::BitmapPattern, int32_t(swatch->m_patternId));
    auto* list = Item<QListWidget>(IDC_PATTERN_LIST);
    const std::string selected = list && list->currentItem() ? list->currentItem()->text().toStdString() : "";
    r.SetText(HatchField::PatternFile, HatchField::PatternFileField, selected);
    // The base handler runs last, once the record has taken all the items' values.
    CZelDialog::OnOK();
}

// The window is not used; the dialog is opened over the main frame. Naming g_installed keeps the
// compiler from reporting it as unused, as its purpose is the registration done by its
// initialiser.
bool RunHatchSettingsDlg(CDrawWnd* /*window*/)
{
    (void)g_installed;
    CHatchSettingsDlg dialog(MainFrameWindow());
    return RunModal(dialog) == IDOK;
}
