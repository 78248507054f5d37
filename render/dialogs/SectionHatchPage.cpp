/*
 * Edits the line colours, the far distance and three parallel sets of hatch settings in the global
 * section record. The work per hatch kind runs over an index 0 to 2 that selects the controls in
 * kKinds, the offsets in the SectionField arrays and the entry in m_patterns. Most values live in
 * their controls until OnOK, but a chosen bitmap pattern is held in m_patterns, because its button
 * only displays it. OnInitDialog loads that array, OnPattern changes it through the hatch options
 * dialog, and OnOK writes it to the record.
 */
#include "render/dialogs/SectionHatchPage.h"

#include "platform/Cp1254.h"
#include "render/dialogs/SectionRecordFields.h"
#include "widgets/FileLists.h"
#include "widgets/HatchOptionsDlg.h"
#include "widgets/PatternButton.h"
#include "widgets/RunModal.h"

#include <QComboBox>

namespace {

using H = CSectionHatchPage;

// Has no minus sign, as the far distance is not meant to be negative.
constexpr const char* kUnsigned = "0123456789.";

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Kesilenler :"},
    {H::IDC_CUT_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Görünenler :"},
    {H::IDC_VISIBLE_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Görünenler (uzak):"},
    {H::IDC_FAR_COLOUR, DlgKind::ColorButton},
    {-1, DlgKind::Static, "Uzaklık :"},
    {H::IDC_FAR_DISTANCE, DlgKind::Edit, nullptr, 0, 0, kUnsigned},
    {H::IDC_CONCRETE_GROUP, DlgKind::Group, "Betonarme"},
    {H::IDC_CONCRETE_HATCH, DlgKind::Check, "Taralı", 0, H::IDC_CONCRETE_GROUP},
    {H::IDC_CONCRETE_FILE, DlgKind::Combo, nullptr, 0, H::IDC_CONCRETE_GROUP},
    {H::IDC_CONCRETE_COLOUR, DlgKind::ColorButton, nullptr, 0, H::IDC_CONCRETE_GROUP},
    {H::IDC_CONCRETE_VECTOR, DlgKind::Radio, "&Vektör", 0, H::IDC_CONCRETE_GROUP},
    {H::IDC_CONCRETE_BITMAP, DlgKind::Radio, "&Bitmap", 0, H::IDC_CONCRETE_GROUP},
    {H::IDC_CONCRETE_PATTERN, DlgKind::PatternButton, nullptr, 0, H::IDC_CONCRETE_GROUP},
    {H::IDC_WALL_GROUP, DlgKind::Group, "Duvarlar"},
    {H::IDC_WALL_HATCH, DlgKind::Check, "Taralı", 0, H::IDC_WALL_GROUP},
    {H::IDC_WALL_FILE, DlgKind::Combo, nullptr, 0, H::IDC_WALL_GROUP},
    {H::IDC_WALL_COLOUR, DlgKind::ColorButton, nullptr, 0, H::IDC_WALL_GROUP},
    {H::IDC_WALL_VECTOR, DlgKind::Radio, "&Vektör", 0, H::IDC_WALL_GROUP},
    {H::IDC_WALL_BITMAP, DlgKind::Radio, "&Bitmap", 0, H::IDC_WALL_GROUP},
    {H::IDC_WALL_PATTERN, DlgKind::PatternButton, nullptr, 0, H::IDC_WALL_GROUP},
    {H::IDC_ROOF_GROUP, DlgKind::Group, "Çatılar"},
    {H::IDC_ROOF_HATCH, DlgKind::Check, "Taralı", 0, H::IDC_ROOF_GROUP},
    {H::IDC_ROOF_FILE, DlgKind::Combo, nullptr, 0, H::IDC_ROOF_GROUP},
    {H::IDC_ROOF_COLOUR, DlgKind::ColorButton, nullptr, 0, H::IDC_ROOF_GROUP},
    {H::IDC_ROOF_VECTOR, DlgKind::Radio, "&Vektör", 0, H::IDC_ROOF_GROUP},
    {H::IDC_ROOF_BITMAP, DlgKind::Radio, "&Bitmap", 0, H::IDC_ROOF_GROUP},
    {H::IDC_ROOF_PATTERN, DlgKind::PatternButton, nullptr, 0, H::IDC_ROOF_GROUP},
};

// The controls of one hatch kind, in the record's order concrete, walls, roofs.
struct KIND_IDS {
    int hatch, file, colour, vector, bitmap, pattern;
};
// The row number is also the index into the SectionField arrays and m_patterns, so the rows cannot
// be reordered alone: with rows 1 and 2 swapped, the wall controls would show and store the roof
// settings.
const KIND_IDS kKinds[3] = {
    {H::IDC_CONCRETE_HATCH, H::IDC_CONCRETE_FILE, H::IDC_CONCRETE_COLOUR, H::IDC_CONCRETE_VECTOR,
     H::IDC_CONCRETE_BITMAP, H::IDC_CONCRETE_PATTERN},
    {H::IDC_WALL_HATCH, H::IDC_WALL_FILE, H::IDC_WALL_COLOUR, H::IDC_WALL_VECTOR, H::IDC_WALL_BITMAP,
     H::IDC_WALL_PATTERN},
    {H::IDC_ROOF_HATCH, H::IDC_ROOF_FILE, H::IDC_ROOF_COLOUR, H::IDC_ROOF_VECTOR, H::IDC_ROOF_BITMAP,
     H::IDC_ROOF_PATTERN},
};

} // namespace

CSectionHatchPage::CSectionHatchPage() : CZelPropertyPage(IDD, kItems, "Kesit") {}

bool CSectionHatchPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    const CRawRecord r = SectionRecord();
    ShowSectionColour(*this, IDC_CUT_COLOUR, SectionField::CutColour);
    ShowSectionColour(*this, IDC_VISIBLE_COLOUR, SectionField::VisibleColour);
    ShowSectionColour(*this, IDC_FAR_COLOUR, SectionField::FarColour);
    SetDlgItemDouble(IDC_FAR_DISTANCE, r.GetDouble(SectionField::FarDistance));
    for (int k = 0; k < 3; ++k) {
        const KIND_IDS& ids = kKinds[k];
        // The colour button has to be filled before ShowPattern runs at the end of this pass,
        // because the pattern swatch takes its foreground colour from that button.
        ShowSectionColour(*this, ids.colour, SectionField::HatchColour[k]);
        if (auto* combo = Item<QComboBox>(ids.file)) {
            FillComboWithFiles(combo, "\\HATCH\\*.sty");
            const std::string name = r.GetText(SectionField::PatternFile[k], SectionField::PatternFileField);
            // The combo must already hold the files when the stored name is looked up. The match
            // ignores case; a name with no matching file gives index -1, which leaves the combo
            // without a selection, and OnOK then keeps the stored name.
            combo->setCurrentIndex(combo->findText(QString::fromStdString(name), Qt::MatchFixedString));
        }
        // Any byte other than STYLE_VECTOR counts as bitmap. A stored 0, for example, checks the
        // bitmap radio, and OnOK then writes it back as STYLE_BITMAP, 23.
        const bool vector = r.GetByte(SectionField::HatchStyle[k]) == STYLE_VECTOR;
        CheckDlgButton(ids.vector, vector ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(ids.bitmap, vector ? BST_UNCHECKED : BST_CHECKED);
        m_patterns[k] = r.GetInt(SectionField::BitmapPattern[k]);
        ShowPattern(k);
    }
    return true;
}

void CSectionHatchPage::DoDataExchange(CDataExchange& dx)
{
    for (int k = 0; k < 3; ++k)
        ExchangeSectionCheck(*this, dx, kKinds[k].hatch, SectionField::HatchOn[k]);
}

bool CSectionHatchPage::OnCommand(int id, int code)
{
    // Clicks on the three pattern buttons are handled here and reported as done; other commands,
    // and other notification codes from these buttons, go on to the base class.
    for (int k = 0; k < 3; ++k) {
        if (id == kKinds[k].pattern && code == BN_CLICKED) {
            OnPattern(k);
            return true;
        }
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// Copies the kind's pattern number and the current colour of its colour button into the swatch,
// then requests a repaint, since both are set as plain members. It reads the button and not the
// record, so a colour not yet stored shows too.
void CSectionHatchPage::ShowPattern(int kind)
{
    if (auto* swatch = Item<CPatternButton>(kKinds[kind].pattern)) {
        swatch->m_patternId = unsigned(m_patterns[kind]);
        if (auto* colour = Item<CColorButton>(kKinds[kind].colour))
            swatch->m_foreColor = colour->GetColor();
        swatch->update();
    }
}

void CSectionHatchPage::OnPattern(int kind)
{
    CHatchOptionsDlg options(this, false);
    options.m_activePattern = m_patterns[kind];
    // Only OK takes over the new pattern, and only into m_patterns; the record gets it in OnOK.
    if (RunModal(options) == IDOK)
        m_patterns[kind] = options.m_activePattern;
    // Runs after a cancel as well, which brings the swatch up to date with a colour changed since
    // it was last drawn.
    ShowPattern(kind);
}

void CSectionHatchPage::OnOK()
{
    CRawRecord r = SectionRecord();
    TakeSectionColour(*this, IDC_CUT_COLOUR, SectionField::CutColour);
    TakeSectionColour(*this, IDC_VISIBLE_COLOUR, SectionField::VisibleColour);
    TakeSectionColour(*this, IDC_FAR_COLOUR, SectionField::FarColour);
    // Starts at zero so that a defined number is stored even if the call below leaves it
    // untouched.
    double distance = 0.0;
    GetDlgItemDouble(IDC_FAR_DISTANCE, &distance);
    r.SetDouble(SectionField::FarDistance, distance);
    for (int k = 0; k < 3; ++k) {
        const KIND_IDS& ids = kKinds[k];
        TakeSectionColour(*this, ids.colour, SectionField::HatchColour[k]);
        // Without a selection the stored file name stays, so a pattern file that is not in the
        // folder is not replaced by an empty name.
        if (auto* combo = Item<QComboBox>(ids.file); combo && combo->currentIndex() >= 0)
            r.SetText(SectionField::PatternFile[k], SectionField::PatternFileField,
                      Utf8Truncate(combo->currentText().toStdString(), SectionField::PatternFileLimit));
        r.SetByte(SectionField::HatchStyle[k],
                  IsDlgButtonChecked(ids.vector) == BST_CHECKED ? STYLE_VECTOR : STYLE_BITMAP);
        r.SetInt(SectionField::BitmapPattern[k], m_patterns[k]);
    }
    // Saves the three hatch check boxes, which the loop above does not touch, by running
    // DoDataExchange in its saving direction.
    UpdateData(true);
}
