/*
 * Moves the values of one stair area at a time between the page's boxes and the sheet's current
 * area. ShowArea fills the boxes and StoreCurrentArea reads them back; SwitchTo stores the old
 * area before it makes another current. Of riser count, rise and tread, a nonzero stored value
 * marks the one that drives, and the other boxes show what the area computes. While code fills
 * boxes m_ready is false, so that OnCommand does not take those writes for the user's edits.
 */
#include "stair/dialogs/StairAreasPage.h"

#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/dialogs/StairEditSheet.h"
#include "widgets/DialogPictures.h"
#include "widgets/PushButton.h"

#include <QComboBox>

#include <algorithm>
#include <cmath>

namespace {

using P = CStairAreasPage;

constexpr const char* kSigned = "0123456789.-";
constexpr const char* kDigits = "0123456789";
// A stored riser count, rise or tread no larger than this in magnitude counts as unset: it does
// not drive and its box shows the computed value.
constexpr double kZero = 1e-7;

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "Merdiven alanı :"},
    {P::IDC_AREA, DlgKind::Combo},
    {P::IDC_PREVIOUS, DlgKind::Button, "<<"},
    {P::IDC_NEXT, DlgKind::Button, ">>"},
    {P::IDC_STEPS_GROUP, DlgKind::Group, "Basamaklar :"},
    {P::IDC_BY_COUNT, DlgKind::Radio, "Basamak sayısı belirleyici parametre :", 0, P::IDC_STEPS_GROUP},
    {P::IDC_COUNT, DlgKind::Edit, nullptr, 0, P::IDC_STEPS_GROUP, kSigned},
    {P::IDC_BY_RISE, DlgKind::Radio, "Basamak yüksekliği belirleyici parametre :", 0, P::IDC_STEPS_GROUP},
    {P::IDC_RISE, DlgKind::Edit, nullptr, 0, P::IDC_STEPS_GROUP, kSigned},
    {P::IDC_BY_TREAD, DlgKind::Radio, "Basamak genişliği belirleyici parametre :", 0, P::IDC_STEPS_GROUP},
    {P::IDC_TREAD, DlgKind::Edit, nullptr, 0, P::IDC_STEPS_GROUP, kSigned},
    {-1, DlgKind::Static, "Eğim :", 0, P::IDC_STEPS_GROUP},
    {P::IDC_SLOPE, DlgKind::Static, "", 0, P::IDC_STEPS_GROUP},
    {-1, DlgKind::Static, "B+2R :", 0, P::IDC_STEPS_GROUP},
    {P::IDC_B_2R, DlgKind::Static, "", 0, P::IDC_STEPS_GROUP},
    {-1, DlgKind::Static, "B-R :", 0, P::IDC_STEPS_GROUP},
    {P::IDC_B_MINUS_R, DlgKind::Static, "", 0, P::IDC_STEPS_GROUP},
    {-1, DlgKind::Static, "B+R :", 0, P::IDC_STEPS_GROUP},
    {P::IDC_B_PLUS_R, DlgKind::Static, "", 0, P::IDC_STEPS_GROUP},
    {P::IDC_TOP_TREAD, DlgKind::Check, "Son basamak üst kot seviyesinde", 0, P::IDC_STEPS_GROUP},
    {P::IDC_FIRST_RISER, DlgKind::Check, "İlk basamakta kaplamaya göre yükseklik ayarlaması ", 0, P::IDC_STEPS_GROUP},
    {P::IDC_LAST_RISER, DlgKind::Check, "Son basamakta kaplamaya göre yükseklik ayarlaması ", 0, P::IDC_STEPS_GROUP},
    {P::IDC_SKEW_GROUP, DlgKind::Group, "Dengeleme :"},
    {-1, DlgKind::Static, "Başlangıçtaki dengelenmemiş basamak adedi :", 0, P::IDC_SKEW_GROUP},
    {P::IDC_SKEW_BEGIN, DlgKind::Edit, nullptr, 0, P::IDC_SKEW_GROUP, kDigits},
    {-1, DlgKind::Static, "Bitişteki dengelenmemiş basamak adedi :", 0, P::IDC_SKEW_GROUP},
    {P::IDC_SKEW_END, DlgKind::Edit, nullptr, 0, P::IDC_SKEW_GROUP, kDigits},
    {P::IDC_SKEW_CONSTANT, DlgKind::Radio, "Sabit dengeleme metodu", 0, P::IDC_SKEW_GROUP},
    {P::IDC_SKEW_LINEAR, DlgKind::Radio, "Lineer dengeleme metodu", 0, P::IDC_SKEW_GROUP},
    {P::IDC_SKEW_NONLINEAR, DlgKind::Radio, "Nonlineer dengeleme metodu", 0, P::IDC_SKEW_GROUP},
    {-1, DlgKind::Static, "Minimum basamak genişliği :", 0, P::IDC_SKEW_GROUP},
    {P::IDC_MIN_TREAD, DlgKind::Edit, nullptr, 0, P::IDC_SKEW_GROUP, kSigned},
    {P::IDC_NUMBERS_GROUP, DlgKind::Group, "Basamak numaraları :"},
    {P::IDC_NUMBER_LEFT, DlgKind::Radio, "Sola yanaşık", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_NUMBER_RIGHT, DlgKind::Radio, "Sağa yanaşık", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_NUMBER_LOT, DlgKind::Radio, "Çıkış hattına yanaşık", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_FONT, DlgKind::FontButton, nullptr, 0, P::IDC_NUMBERS_GROUP, nullptr, 160, 26},
    {-1, DlgKind::Static, "Yükseklik :", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_FONT_HEIGHT, DlgKind::Edit, nullptr, 0, P::IDC_NUMBERS_GROUP, kSigned},
    {-1, DlgKind::Static, "X Offset :", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_NUMBER_X, DlgKind::Edit, nullptr, 0, P::IDC_NUMBERS_GROUP, kSigned},
    {-1, DlgKind::Static, "Y Offset :", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_NUMBER_Y, DlgKind::Edit, nullptr, 0, P::IDC_NUMBERS_GROUP, kSigned},
    {-1, DlgKind::Static, "Açı :", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_NUMBER_ANGLE, DlgKind::Edit, nullptr, 0, P::IDC_NUMBERS_GROUP, kSigned},
    {P::IDC_NUMBER_GLOBAL, DlgKind::Check, "Global açı", 0, P::IDC_NUMBERS_GROUP},
    {P::IDC_BREAK_GROUP, DlgKind::Group, "Kesit :"},
    {P::IDC_HAS_BREAK, DlgKind::Check, "Kesit hattı var", 0, P::IDC_BREAK_GROUP},
    {P::IDC_BREAK_PICTURE, DlgKind::Static, "(1), (2), (3)", 0, P::IDC_BREAK_GROUP, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "Oran (D/L) :", 0, P::IDC_BREAK_GROUP},
    {P::IDC_BREAK_RATIO, DlgKind::Edit, nullptr, 0, P::IDC_BREAK_GROUP, kSigned},
    {-1, DlgKind::Static, "Uzatma (1) :", 0, P::IDC_BREAK_GROUP},
    {P::IDC_BREAK_EXTENSION, DlgKind::Edit, nullptr, 0, P::IDC_BREAK_GROUP, kSigned},
    {-1, DlgKind::Static, "Açı (2) :", 0, P::IDC_BREAK_GROUP},
    {P::IDC_BREAK_ANGLE, DlgKind::Edit, nullptr, 0, P::IDC_BREAK_GROUP, kSigned},
    {-1, DlgKind::Static, "Ara (3) :", 0, P::IDC_BREAK_GROUP},
    {P::IDC_BREAK_DELTA, DlgKind::Edit, nullptr, 0, P::IDC_BREAK_GROUP, kSigned},
    {P::IDC_BREAK_ARROW, DlgKind::Check, "Kesit çizgisinde ok çiz", 0, P::IDC_BREAK_GROUP},
};

// The boxes that are enabled and disabled together with the IDC_HAS_BREAK check.
constexpr int kBreakItems[] = {P::IDC_BREAK_RATIO, P::IDC_BREAK_ANGLE, P::IDC_BREAK_DELTA, P::IDC_BREAK_EXTENSION,
                               P::IDC_BREAK_ARROW};

// A box reads into the value unless it holds (about) zero.
double Kept(const CDlgItemHost& host, int id, double value)
{
    // Works on its own copy, so the caller's fallback comes back when the box is not read into it.
    host.GetDlgItemDouble(id, &value, true);
    return value;
}

} // namespace

CStairAreasPage::CStairAreasPage(CStairEditSheet& sheet) : CZelPropertyPage(IDD, kItems, "Alanlar"), m_sheet(sheet) {}

bool CStairAreasPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    ShowDialogPictures(*this, {{IDC_BREAK_PICTURE, 13308}});
    // m_areas holds plain pointers to areas the definition owns, so it is valid only while those
    // areas live. Landings are left out, which means the arrows and the combo cannot reach them.
    m_areas.clear();
    auto* combo = Item<QComboBox>(IDC_AREA);
    if (CStairDefinition* d = m_sheet.GetDefinition())
        for (const auto& area : d->Areas())
            if (!area->IsLanding()) {
                m_areas.push_back(area.get());
                if (combo)
                    combo->addItem(QString::fromStdString(area->GetName()));
            }
    // The sheet starts on the first area; a landing there is not one this page can show.
    CStairArea* current = m_sheet.GetCurrentArea();
    // A current area missing from the list is replaced by the first listed one, or by null when
    // the stair has nothing but landings.
    if (current && std::find(m_areas.begin(), m_areas.end(), current) == m_areas.end())
        current = m_areas.empty() ? nullptr : m_areas.front();
    m_sheet.SetCurrentArea(current);
    // Must precede ShowArea, which refines the riser checks for the single area under methods 0
    // and 1 and otherwise leaves them as set here.
    EnableRiserOptions(m_sheet.GetDefinition() ? m_sheet.GetDefinition()->GetConstructionMethod() : 0);
    if (current)
        ShowArea(current, true);
    m_sheet.RefreshPages();
    // Set here as well because ShowArea is skipped when there is no area to show.
    m_ready = true;
    return true;
}

// select is true when the combo has to follow the change and false when the combo caused it. A
// null area returns before m_ready is touched.
void CStairAreasPage::ShowArea(CStairArea* area, bool select)
{
    if (!area)
        return;
    // From here to the end of the fill, change notifications from the boxes must not be taken as
    // typing: they would write half-filled boxes back through OnDrivingBox.
    m_ready = false;
    if (select)
        if (auto* combo = Item<QComboBox>(IDC_AREA))
            combo->setCurrentIndex(combo->findText(QString::fromStdString(area->GetName())));
    SetDlgItemInt(IDC_COUNT, area->GetRiserCount());
    SetDlgItemDouble(IDC_RISE, area->GetRise());
    SetDlgItemDouble(IDC_TREAD, area->GetTread());
    // The boxes above show computed values; these stored ones tell which of them drives. With 0,
    // 17.5, 0 the rise radio is checked and its box enabled, while the count and tread boxes are
    // disabled.
    const double stored[3] = {area->GetStoredRiserCount(), area->GetStoredRise(), area->GetStoredTread()};
    // The loop relies on the three box ids, and likewise the three radio ids, lying 10 apart in
    // the order count, rise, tread. OnDrivingRadio and OnDrivingBox depend on the same spacing.
    for (int k = 0; k < 3; ++k) {
        const bool drives = std::fabs(stored[k]) > kZero;
        EnableItem(IDC_COUNT + 10 * k, drives);
        CheckDlgButton(IDC_BY_COUNT + 10 * k, drives ? BST_CHECKED : BST_UNCHECKED);
    }
    CheckDlgButton(IDC_TOP_TREAD, area->GetTopTreadOption() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIRST_RISER, area->HasFirstRiserOption() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LAST_RISER, area->HasLastRiserOption() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(IDC_SKEW_BEGIN, area->GetSkewBegin());
    SetDlgItemInt(IDC_SKEW_END, area->GetSkewEnd());
    SetDlgItemDouble(IDC_MIN_TREAD, area->GetMinTread());
    const int32_t skew = area->GetSkewMethod();
    CheckDlgButton(IDC_SKEW_CONSTANT, skew == STAIR_SKEW_CONSTANT ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SKEW_LINEAR, skew == STAIR_SKEW_LINEAR ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SKEW_NONLINEAR, skew == STAIR_SKEW_NONLINEAR ? BST_CHECKED : BST_UNCHECKED);
    const int32_t location = area->GetNumberLocation();
    CheckDlgButton(IDC_NUMBER_LEFT, location == STAIR_NUMBER_LEFT ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NUMBER_RIGHT, location == STAIR_NUMBER_RIGHT ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NUMBER_LOT, location == STAIR_NUMBER_LOT ? BST_CHECKED : BST_UNCHECKED);
    if (auto* font = Item<CPushButton>(IDC_FONT)) {
        font->m_font = area->GetNumberFont();
        font->update();
    }
    SetDlgItemDouble(IDC_FONT_HEIGHT, area->GetNumberFontHeight());
    SetDlgItemDouble(IDC_NUMBER_X, area->GetNumberOffsetX());
    SetDlgItemDouble(IDC_NUMBER_Y, area->GetNumberOffsetY());
    SetDlgItemDouble(IDC_NUMBER_ANGLE, area->GetNumberAngle());
    CheckDlgButton(IDC_NUMBER_GLOBAL, area->IsNumberAngleGlobal() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_HAS_BREAK, area->HasBreak() ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemDouble(IDC_BREAK_RATIO, area->GetBreakRatio());
    SetDlgItemDouble(IDC_BREAK_EXTENSION, area->GetBreakExtension());
    SetDlgItemDouble(IDC_BREAK_ANGLE, area->GetBreakAngle());
    SetDlgItemDouble(IDC_BREAK_DELTA, area->GetBreakDelta());
    CheckDlgButton(IDC_BREAK_ARROW, area->DrawsBreakArrow() ? BST_CHECKED : BST_UNCHECKED);
    // The minimum tread can be edited only with the nonlinear method; OnCommand applies the same
    // rule when a method radio is clicked.
    EnableItem(IDC_MIN_TREAD, skew == STAIR_SKEW_NONLINEAR);
    EnableBreakItems(area->HasBreak() && !area->IsLanding());
    const int32_t method = m_sheet.GetDefinition()->GetConstructionMethod();
    EnableItem(IDC_TOP_TREAD, area->IsTopTreadEditable() && method != 3);
    // Under any other method the two riser checks keep the state EnableRiserOptions gave them.
    if (method == 0 || method == 1) {
        EnableItem(IDC_FIRST_RISER, area->IsFirstRiserEditable());
        EnableItem(IDC_LAST_RISER, area->IsLastRiserEditable());
    }
    m_ready = true;
}

void CStairAreasPage::EnableBreakItems(bool on)
{
    for (int id : kBreakItems)
        EnableItem(id, on);
}

// Methods 0 and 1 enable all three checks, method 3 none, and any other method just the top tread
// check.
void CStairAreasPage::EnableRiserOptions(int32_t method)
{
    EnableItem(IDC_TOP_TREAD, method != 3);
    EnableItem(IDC_FIRST_RISER, method == 0 || method == 1);
    EnableItem(IDC_LAST_RISER, method == 0 || method == 1);
}

// Reads all the boxes into the sheet's current area, so it must run while the boxes still belong
// to that area. Without a current area it does nothing.
void CStairAreasPage::StoreCurrentArea()
{
    CStairArea* area = m_sheet.GetCurrentArea();
    if (!area)
        return;
    double count = Kept(*this, IDC_COUNT, area->GetStoredRiserCount());
    double rise = Kept(*this, IDC_RISE, area->GetStoredRise());
    double tread = Kept(*this, IDC_TREAD, area->GetStoredTread());
    // The boxes that do not drive show computed numbers, and those must not be stored as if the
    // user had set them. With 18, 17.5 and 28 on display and the rise radio checked, the area gets
    // 0, 17.5, 0.
    if (IsDlgButtonChecked(IDC_BY_COUNT) == BST_CHECKED)
        rise = tread = 0.0;
    else if (IsDlgButtonChecked(IDC_BY_RISE) == BST_CHECKED)
        count = tread = 0.0;
    else if (IsDlgButtonChecked(IDC_BY_TREAD) == BST_CHECKED)
        count = rise = 0.0;
    // Linear is what remains when neither of the other two radios is checked; the number location
    // below falls back to STAIR_NUMBER_LOT in the same way.
    const int32_t skew = IsDlgButtonChecked(IDC_SKEW_CONSTANT) == BST_CHECKED    ? STAIR_SKEW_CONSTANT
                         : IsDlgButtonChecked(IDC_SKEW_NONLINEAR) == BST_CHECKED ? STAIR_SKEW_NONLINEAR
                                                                                 : STAIR_SKEW_LINEAR;
    const int32_t location = IsDlgButtonChecked(IDC_NUMBER_LEFT) == BST_CHECKED    ? STAIR_NUMBER_LEFT
                             : IsDlgButtonChecked(IDC_NUMBER_RIGHT) == BST_CHECKED ? STAIR_NUMBER_RIGHT
                                                                                   : STAIR_NUMBER_LOT;
    // The file readers refuse winder counts beyond these bounds: a stored one would make the
    // project unreadable.
    const int32_t begin = std::clamp(GetDlgItemInt(IDC_SKEW_BEGIN), 0, CStairArea::kMaxSkew);
    const int32_t end = std::clamp(GetDlgItemInt(IDC_SKEW_END), 0, CStairArea::kMaxSkew);
    // A driving count must leave at least one step beyond those set aside at the two ends: with
    // begin 3 and end 4, a count of 7 is raised to 8. A count of zero does not drive and is left
    // alone.
    if (std::fabs(count) > kZero && count <= begin + end) {
        count = begin + end + 1;
        // The earlier value is put back rather than true, since a caller may already have the
        // notifications muted. Without the muting, the write to the count box would be handled as
        // a new edit.
        const bool ready = m_ready;
        m_ready = false;
        SetDlgItemInt(IDC_COUNT, int(count));
        m_ready = ready;
    }
    area->SetStepValues(count, rise, tread);
    area->SetSkew(begin, end, skew, Kept(*this, IDC_MIN_TREAD, area->GetMinTread()));
    area->SetHasBreak(IsDlgButtonChecked(IDC_HAS_BREAK) == BST_CHECKED);
    area->SetOptions(IsDlgButtonChecked(IDC_TOP_TREAD) == BST_CHECKED, IsDlgButtonChecked(IDC_FIRST_RISER) == BST_CHECKED,
                     IsDlgButtonChecked(IDC_LAST_RISER) == BST_CHECKED);
    // Zero is a real offset or angle, so these boxes are read directly. Boxes read through Kept,
    // such as the font height, hold on to the old value when they show about zero.
    double x = area->GetNumberOffsetX(), y = area->GetNumberOffsetY(), angle = area->GetNumberAngle();
    GetDlgItemDouble(IDC_NUMBER_X, &x);
    GetDlgItemDouble(IDC_NUMBER_Y, &y);
    GetDlgItemDouble(IDC_NUMBER_ANGLE, &angle);
    area->SetNumbering(location, IsDlgButtonChecked(IDC_NUMBER_GLOBAL) == BST_CHECKED, angle, x, y);
    // The font button carries the chosen font until this point; without the button the area keeps
    // its own font.
    const auto* font = Item<CPushButton>(IDC_FONT);
    area->SetNumberFont(font ? font->m_font : area->GetNumberFont(),
                        Kept(*this, IDC_FONT_HEIGHT, area->GetNumberFontHeight()));
    // As with the number offsets, a break angle or extension of zero is accepted, while the ratio
    // and the delta go through Kept.
    double breakAngle = area->GetBreakAngle(), extension = area->GetBreakExtension();
    GetDlgItemDouble(IDC_BREAK_ANGLE, &breakAngle);
    GetDlgItemDouble(IDC_BREAK_EXTENSION, &extension);
    area->SetBreakValues(Kept(*this, IDC_BREAK_RATIO, area->GetBreakRatio()), breakAngle,
                         Kept(*this, IDC_BREAK_DELTA, area->GetBreakDelta()), extension,
                         IsDlgButtonChecked(IDC_BREAK_ARROW) == BST_CHECKED);
}

// Stores the boxes first, then rewrites only those of the three step boxes whose stored value is
// unset. The driving box is left alone, so text being typed there is not replaced.
void CStairAreasPage::Refresh()
{
    CStairArea* area = m_sheet.GetCurrentArea();
    if (!area)
        return;
    StoreCurrentArea();
    const bool ready = m_ready;
    m_ready = false;
    // The stored values are read after StoreCurrentArea, because that call may have changed which
    // of them is unset.
    if (std::fabs(area->GetStoredRiserCount()) <= kZero)
        SetDlgItemInt(IDC_COUNT, area->GetRiserCount());
    if (std::fabs(area->GetStoredRise()) <= kZero)
        SetDlgItemDouble(IDC_RISE, area->GetRise());
    if (std::fabs(area->GetStoredTread()) <= kZero)
        SetDlgItemDouble(IDC_TREAD, area->GetTread());
    m_ready = ready;
    UpdateDerived();
}

// Takes the area's computed rise and tread, not the text in the boxes. A rise of 17.5 and a tread
// of 28 give a slope of 0.6250, B+2R 63.0000, B-R 10.5000 and B+R 45.5000.
void CStairAreasPage::UpdateDerived()
{
    const CStairArea* area = m_sheet.GetCurrentArea();
    if (!area)
        return;
    const double r = area->GetRise(), b = area->GetTread();
    // With no tread the slope has no value: the box keeps what it showed.
    if (std::fabs(b) > kZero)
        SetDlgItemDouble(IDC_SLOPE, r / b, "%.4f");
    SetDlgItemDouble(IDC_B_2R, 2 * r + b, "%.4f");
    SetDlgItemDouble(IDC_B_MINUS_R, b - r, "%.4f");
    SetDlgItemDouble(IDC_B_PLUS_R, b + r, "%.4f");
}

// The order matters: StoreCurrentArea writes to whichever area is current, so changing the area
// first would put the old area's boxes into the new one.
void CStairAreasPage::SwitchTo(CStairArea* area, bool select)
{
    if (!area)
        return;
    StoreCurrentArea();
    m_sheet.SetCurrentArea(area);
    ShowArea(area, select);
    UpdateDerived();
}

// Makes the clicked quantity the only driver. k is 0 for count, 1 for rise and 2 for tread; box k
// is enabled and the other two are disabled.
void CStairAreasPage::OnDrivingRadio(int radio)
{
    CStairArea* area = m_sheet.GetCurrentArea();
    const int k = (radio - IDC_BY_COUNT) / 10;
    for (int j = 0; j < 3; ++j)
        EnableItem(IDC_COUNT + 10 * j, j == k);
    if (area) {
        double values[3] = {0.0, 0.0, 0.0};
        const double stored[3] = {area->GetStoredRiserCount(), area->GetStoredRise(), area->GetStoredTread()};
        // Starts from the number on display, which until now may have been a computed one. Going
        // from count to rise with 17.5 in the rise box stores 0, 17.5, 0; the zeros hand count and
        // tread over to computation.
        values[k] = Kept(*this, IDC_COUNT + 10 * k, stored[k]);
        area->SetStepValues(values[0], values[1], values[2]);
    }
    m_sheet.SetChanged();
}

// Runs on each change of a step box: stores its number, shows the recomputed other two and marks
// the sheet changed. The edited box itself is not rewritten, which would disturb the typing.
void CStairAreasPage::OnDrivingBox(int box)
{
    CStairArea* area = m_sheet.GetCurrentArea();
    if (!area)
        return;
    double values[3] = {area->GetStoredRiserCount(), area->GetStoredRise(), area->GetStoredTread()};
    const int k = (box - IDC_COUNT) / 10;
    // Text that still reads as zero, such as the first characters of 0.175, leaves the stored
    // value in force, so the driver is not lost halfway through typing.
    values[k] = Kept(*this, box, values[k]);
    area->SetStepValues(values[0], values[1], values[2]);
    m_ready = false;
    if (box != IDC_COUNT)
        SetDlgItemInt(IDC_COUNT, area->GetRiserCount());
    if (box != IDC_RISE)
        SetDlgItemDouble(IDC_RISE, area->GetRise());
    if (box != IDC_TREAD)
        SetDlgItemDouble(IDC_TREAD, area->GetTread());
    // Plain true is enough here, as OnCommand calls this method only while m_ready is true.
    m_ready = true;
    UpdateDerived();
    m_sheet.SetChanged();
}

bool CStairAreasPage::OnCommand(int id, int code)
{
    // The driving radios are handled ahead of the m_ready test, so a click on them counts even
    // while boxes are being filled.
    if ((id == IDC_BY_COUNT || id == IDC_BY_RISE || id == IDC_BY_TREAD) && code == BN_CLICKED) {
        OnDrivingRadio(id);
        return true;
    }
    // Notifications caused by the page's own writes, and ids that are not on this page, go to the
    // base class.
    if (!m_ready || !GetDlgItem(id))
        return CZelPropertyPage::OnCommand(id, code);
    switch (id) {
    case IDC_AREA:
        if (code == CBN_SELCHANGE) {
            const std::string name = GetDlgItemText(IDC_AREA);
            for (CStairArea* area : m_areas)
                if (area->GetName() == name) {
                    // The combo already shows the chosen name, so it is not selected again. Names
                    // are compared in list order and the first match is taken.
                    SwitchTo(area, false);
                    break;
                }
        }
        return true;
    case IDC_NEXT:
    case IDC_PREVIOUS: {
        if (m_areas.empty())
            return true;
        const auto at = std::find(m_areas.begin(), m_areas.end(), m_sheet.GetCurrentArea());
        const long n = long(m_areas.size());
        // A current area that is not in the list counts as index 0.
        const long i = at == m_areas.end() ? 0 : long(at - m_areas.begin());
        // Both directions wrap around. With three areas, next from 2 gives 0 and previous from 0
        // gives (0 + 3 - 1) % 3 = 2; adding n keeps the remainder from going negative. With a
        // single area both lead back to it.
        const long next = id == IDC_NEXT ? (i + 1) % n : (i + n - 1) % n;
        // Here the combo has not moved yet, so ShowArea has to select the name.
        SwitchTo(m_areas[size_t(next)], true);
        return true;
    }
    case IDC_COUNT:
    case IDC_RISE:
    case IDC_TREAD:
        // Other notifications from these boxes are taken as handled without any effect.
        if (code == EN_CHANGE)
            OnDrivingBox(id);
        return true;
    case IDC_SKEW_CONSTANT:
    case IDC_SKEW_LINEAR:
    case IDC_SKEW_NONLINEAR:
        EnableItem(IDC_MIN_TREAD, id == IDC_SKEW_NONLINEAR);
        m_sheet.SetChanged();
        return true;
    case IDC_HAS_BREAK:
        EnableBreakItems(IsDlgButtonChecked(IDC_HAS_BREAK) == BST_CHECKED);
        m_sheet.SetChanged();
        return true;
    case IDC_FONT:
        // The font reaches the area at the next store.
        return true;
    // The remaining boxes and checks only mark the sheet changed; their values reach the area at
    // the next StoreCurrentArea.
    default:
        if (code == EN_CHANGE || code == BN_CLICKED)
            m_sheet.SetChanged();
        return true;
    }
}

void CStairAreasPage::OnOK()
{
    m_sheet.ApplyOnOK();
}

// Stores nothing from the boxes; it only stops the sheet's timer.
void CStairAreasPage::OnCancel()
{
    m_sheet.StopTimer();
}
