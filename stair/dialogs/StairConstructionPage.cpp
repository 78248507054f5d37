/*
 * Fills the controls from the sheet's stair definition when the page opens, and writes them back
 * in one pass whenever the sheet asks. An edit does not touch the definition itself: OnCommand
 * only marks the sheet as changed, and the sheet's timer later calls Apply on the page. The
 * construction method also decides which finish boxes are enabled here and which riser options on
 * the areas page, a call that goes through the sheet. The definition belongs to the sheet and may
 * be null, so it is fetched and tested at each use.
 */
#include "stair/dialogs/StairConstructionPage.h"

#include "stair/StairDefinition.h"
#include "stair/dialogs/StairEditSheet.h"
#include "widgets/DialogPictures.h"

#include <algorithm>

namespace {

using P = CStairConstructionPage;

// Character sets for the edit boxes: the railing surface count takes digits only, the step number
// limit also a minus but no decimal point, the dimensions both.
constexpr const char* kSigned = "0123456789.-";
constexpr const char* kDigits = "0123456789";
constexpr const char* kInteger = "-0123456789";

// Items with id -1 are labels that no code looks up. The method radios must keep ids 10 apart in
// method order, because the method number is computed from the id. A fifth method would also need
// the bounds in OnInitDialog, CheckedMethod and OnCommand widened.
const DLG_ITEM kItems[] = {
    {P::IDC_METHOD_GROUP, DlgKind::Group, "Konstrüksiyon Metodu:"},
    {P::IDC_METHOD_0, DlgKind::Radio, "Betonarme basamak, eğik plak", 0, P::IDC_METHOD_GROUP},
    {P::IDC_METHOD_0 + 10, DlgKind::Radio, "Kırma plak", 0, P::IDC_METHOD_GROUP},
    {P::IDC_METHOD_0 + 20, DlgKind::Radio, "Limon kirişli ayrık basamak", 0, P::IDC_METHOD_GROUP},
    {P::IDC_METHOD_0 + 30, DlgKind::Radio, "Düz eğik plak", 0, P::IDC_METHOD_GROUP},
    {P::IDC_STEP_GROUP, DlgKind::Group, "Basamak Parametreleri :"},
    {P::IDC_FINISH_PICTURE, DlgKind::Static, "D1, D2, D3", 0, P::IDC_STEP_GROUP, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "D&1 :", 0, P::IDC_STEP_GROUP},
    {P::IDC_D1, DlgKind::Edit, nullptr, 0, P::IDC_STEP_GROUP, kSigned},
    {-1, DlgKind::Static, "D&2 :", 0, P::IDC_STEP_GROUP},
    {P::IDC_D2, DlgKind::Edit, nullptr, 0, P::IDC_STEP_GROUP, kSigned},
    {-1, DlgKind::Static, "D&3 :", 0, P::IDC_STEP_GROUP},
    {P::IDC_D3, DlgKind::Edit, nullptr, 0, P::IDC_STEP_GROUP, kSigned},
    {P::IDC_STRINGER_PICTURE, DlgKind::Static, "LK1, LK2", 0, P::IDC_STEP_GROUP, nullptr, 0, 0, DLGF_OWNROW},
    {-1, DlgKind::Static, "&LK1 :", 0, P::IDC_STEP_GROUP},
    {P::IDC_LK1, DlgKind::Edit, nullptr, 0, P::IDC_STEP_GROUP, kSigned},
    {-1, DlgKind::Static, "L&K2 :", 0, P::IDC_STEP_GROUP},
    {P::IDC_LK2, DlgKind::Edit, nullptr, 0, P::IDC_STEP_GROUP, kSigned},
    {-1, DlgKind::Static, "K&alınlık :", 0, P::IDC_STEP_GROUP},
    {P::IDC_THICKNESS, DlgKind::Edit, nullptr, 0, P::IDC_STEP_GROUP, kSigned},
    {P::IDC_OTHER_GROUP, DlgKind::Group, "Diğer :"},
    {-1, DlgKind::Static, "&Merdiven Kotu :", 0, P::IDC_OTHER_GROUP},
    {P::IDC_ELEVATION, DlgKind::Edit, nullptr, 0, P::IDC_OTHER_GROUP, kSigned},
    {-1, DlgKind::Static, "K&orkuluk yüzeyi sayısı :", 0, P::IDC_OTHER_GROUP},
    {P::IDC_SURFACES, DlgKind::Edit, nullptr, 0, P::IDC_OTHER_GROUP, kDigits},
    {-1, DlgKind::Static, "&No.lu basamaktan itibaren numaraları yazma", 0, P::IDC_OTHER_GROUP},
    {P::IDC_NUMBER_LIMIT, DlgKind::Edit, nullptr, 0, P::IDC_OTHER_GROUP, kInteger},
    {P::IDC_SECTION_LINE, DlgKind::Check, "&Planda kesit hattını çiz", 0, P::IDC_OTHER_GROUP},
    {P::IDC_FINISH1_GROUP, DlgKind::Group, "1. Kaplama çizgisi :"},
    {P::IDC_FINISH1_FULL, DlgKind::Radio, "Tam çizgi", 0, P::IDC_FINISH1_GROUP},
    {P::IDC_FINISH1_RATIO, DlgKind::Radio, "Oransal", 0, P::IDC_FINISH1_GROUP},
    {P::IDC_FINISH1_CONSTANT, DlgKind::Radio, "Sabit uzunluk", 0, P::IDC_FINISH1_GROUP},
    {-1, DlgKind::Static, "Par1:", 0, P::IDC_FINISH1_GROUP},
    {P::IDC_FINISH1_PAR1, DlgKind::Edit, nullptr, 0, P::IDC_FINISH1_GROUP, kSigned},
    {-1, DlgKind::Static, "Par2:", 0, P::IDC_FINISH1_GROUP},
    {P::IDC_FINISH1_PAR2, DlgKind::Edit, nullptr, 0, P::IDC_FINISH1_GROUP, kSigned},
    {P::IDC_FINISH2_GROUP, DlgKind::Group, "2. Kaplama çizgisi :"},
    {P::IDC_FINISH2_FULL, DlgKind::Radio, "Tam çizgi", 0, P::IDC_FINISH2_GROUP},
    {P::IDC_FINISH2_RATIO, DlgKind::Radio, "Oransal", 0, P::IDC_FINISH2_GROUP},
    {P::IDC_FINISH2_CONSTANT, DlgKind::Radio, "Sabit uzunluk", 0, P::IDC_FINISH2_GROUP},
    {-1, DlgKind::Static, "Par1:", 0, P::IDC_FINISH2_GROUP},
    {P::IDC_FINISH2_PAR1, DlgKind::Edit, nullptr, 0, P::IDC_FINISH2_GROUP, kSigned},
    {-1, DlgKind::Static, "Par2:", 0, P::IDC_FINISH2_GROUP},
    {P::IDC_FINISH2_PAR2, DlgKind::Edit, nullptr, 0, P::IDC_FINISH2_GROUP, kSigned},
};

// The radios and parameter boxes of one finish line.
struct FINISH_ITEMS {
    int full, ratio, constant, par1, par2;
};
// Indexed by the same k as the definition's finish lines, so the order of the two rows matters.
constexpr FINISH_ITEMS kFinish[2] = {
    {P::IDC_FINISH1_FULL, P::IDC_FINISH1_RATIO, P::IDC_FINISH1_CONSTANT, P::IDC_FINISH1_PAR1, P::IDC_FINISH1_PAR2},
    {P::IDC_FINISH2_FULL, P::IDC_FINISH2_RATIO, P::IDC_FINISH2_CONSTANT, P::IDC_FINISH2_PAR1, P::IDC_FINISH2_PAR2},
};

// Changes of these reach the definition with the next change of another control, or OK.
bool IsQuietItem(int id)
{
    return id == P::IDC_ELEVATION || id == P::IDC_NUMBER_LIMIT;
}

} // namespace

CStairConstructionPage::CStairConstructionPage(CStairEditSheet& sheet)
    : CZelPropertyPage(IDD, kItems, "Konstrüksiyon"), m_sheet(sheet)
{
}

// Loads the definition into the controls. A method outside 0 to 3 leaves the four radios clear,
// and the next Apply then stores method 0, the fallback of CheckedMethod.
bool CStairConstructionPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    ShowDialogPictures(*this, {{IDC_METHOD_0, 13114}, {IDC_METHOD_0 + 10, 13115}, {IDC_METHOD_0 + 20, 13116},
                               {IDC_METHOD_0 + 30, 13117}, {IDC_FINISH_PICTURE, IDC_FINISH_PICTURE},
                               {IDC_STRINGER_PICTURE, IDC_STRINGER_PICTURE}});
    const CStairDefinition* d = m_sheet.GetDefinition();
    // With no definition the page still opens, with its values left unfilled.
    if (!d)
        return true;
    const int32_t method = d->GetConstructionMethod();
    if (method >= 0 && method <= 3)
        CheckDlgButton(IDC_METHOD_0 + 10 * method, BST_CHECKED);
    SetDlgItemDouble(IDC_D1, d->GetD(0));
    SetDlgItemDouble(IDC_D2, d->GetD(1));
    SetDlgItemDouble(IDC_D3, d->GetD(2));
    SetDlgItemDouble(IDC_LK1, d->GetLK1());
    SetDlgItemDouble(IDC_LK2, d->GetLK2());
    SetDlgItemDouble(IDC_THICKNESS, d->GetThickness());
    SetDlgItemDouble(IDC_ELEVATION, d->GetElevation());
    SetDlgItemInt(IDC_SURFACES, d->GetRailingSurfaceCount());
    SetDlgItemInt(IDC_NUMBER_LIMIT, d->GetStepNumberLimit());
    CheckDlgButton(IDC_SECTION_LINE, d->DrawsSectionLine() ? BST_CHECKED : BST_UNCHECKED);
    for (int k = 0; k < 2; ++k) {
        const STAIR_FINISH_LINE& line = d->GetFinishLine(k);
        // A method that is neither full nor ratio shows as constant; Apply mirrors this when it
        // reads the radios.
        const int radio = line.method == STAIR_FINISH_FULL    ? kFinish[k].full
                          : line.method == STAIR_FINISH_RATIO ? kFinish[k].ratio
                                                              : kFinish[k].constant;
        CheckDlgButton(radio, BST_CHECKED);
        SetDlgItemDouble(kFinish[k].par1, line.par1);
        SetDlgItemDouble(kFinish[k].par2, line.par2);
    }
    EnableForMethod(method);
    // Must come after the controls are filled: the refresh runs Apply on this page once it is
    // created, and half-filled boxes would overwrite the definition. While the sheet is still
    // initialising, the call returns at once.
    m_sheet.RefreshPages();
    return true;
}

// Tests the radios in order and returns 0 when none is checked.
int32_t CStairConstructionPage::CheckedMethod() const
{
    for (int32_t method = 0; method < 4; ++method)
        if (IsDlgButtonChecked(IDC_METHOD_0 + 10 * method) == BST_CHECKED)
            return method;
    return 0;
}

// Methods 0 and 1 enable D1, D2 and D3, method 2 only D3, method 3 none. Disabled boxes keep their
// values and Apply still reads them. The sheet forwards to the areas page without a null test, so
// that page object must exist before this runs.
void CStairConstructionPage::EnableForMethod(int32_t method)
{
    const bool finishes = method == 0 || method == 1;
    EnableItem(IDC_D1, finishes);
    EnableItem(IDC_D2, finishes);
    EnableItem(IDC_D3, method != 3);
    m_sheet.EnableRiserOptions(method);
}

bool CStairConstructionPage::OnCommand(int id, int code)
{
    // Accepts 10230, 10240, 10250 and 10260 only; 10250 gives (10250 - 10230) / 10 = method 2.
    // Enabling follows the click at once, while the definition gets the method with the next
    // Apply.
    if (id >= IDC_METHOD_0 && id <= IDC_METHOD_0 + 30 && (id - IDC_METHOD_0) % 10 == 0) {
        if (code == BN_CLICKED) {
            EnableForMethod((id - IDC_METHOD_0) / 10);
            m_sheet.SetChanged();
        }
        return true;
    }
    // The quiet items fall through to the base class without marking a change. Apply reads them
    // along with the rest, so a later change elsewhere carries them in.
    if ((code == EN_CHANGE || code == BN_CLICKED) && GetDlgItem(id) && !IsQuietItem(id)) {
        m_sheet.SetChanged();
        return true;
    }
    return CZelPropertyPage::OnCommand(id, code);
}

// Copies the controls into the definition without regenerating anything; that is left to the
// sheet. Each number starts from the stored value, so a read that leaves its variable untouched
// stores the old value again.
void CStairConstructionPage::Apply()
{
    CStairDefinition* d = m_sheet.GetDefinition();
    if (!d)
        return;
    d->SetConstructionMethod(CheckedMethod());
    for (int k = 0; k < 3; ++k) {
        double value = d->GetD(k);
        // The ids of D1 to D3 are 10 apart: k = 2 gives 10270 + 20 = 10290, which is D3.
        GetDlgItemDouble(IDC_D1 + 10 * k, &value);
        d->SetD(k, value);
    }
    double lk1 = d->GetLK1(), lk2 = d->GetLK2(), thickness = d->GetThickness(), elevation = d->GetElevation();
    GetDlgItemDouble(IDC_LK1, &lk1);
    GetDlgItemDouble(IDC_LK2, &lk2);
    GetDlgItemDouble(IDC_THICKNESS, &thickness);
    GetDlgItemDouble(IDC_ELEVATION, &elevation);
    d->SetLK(lk1, lk2);
    d->SetThickness(thickness);
    d->SetElevation(elevation);
    // A typed 2 is stored as 3, but the box is not rewritten. The step number limit below has no
    // such clamp, so a negative value passes through.
    d->SetRailingSurfaceCount(std::max(kMinRailingSurfaces, int32_t(GetDlgItemInt(IDC_SURFACES))));
    d->SetStepNumberLimit(GetDlgItemInt(IDC_NUMBER_LIMIT));
    d->SetDrawSectionLine(IsDlgButtonChecked(IDC_SECTION_LINE) == BST_CHECKED);
    for (int k = 0; k < 2; ++k) {
        // Works on a copy and hands it back whole, so method and both parameters reach the
        // definition together.
        STAIR_FINISH_LINE line = d->GetFinishLine(k);
        line.method = IsDlgButtonChecked(kFinish[k].full) == BST_CHECKED    ? STAIR_FINISH_FULL
                      : IsDlgButtonChecked(kFinish[k].ratio) == BST_CHECKED ? STAIR_FINISH_RATIO
                                                                            : STAIR_FINISH_CONSTANT;
        GetDlgItemDouble(kFinish[k].par1, &line.par1);
        GetDlgItemDouble(kFinish[k].par2, &line.par2);
        d->SetFinishLine(k, line);
    }
}

// Stores the created pages of the whole sheet, not just this one, then stops the timer. A second
// call finds the timer stopped and does nothing.
void CStairConstructionPage::OnOK()
{
    m_sheet.ApplyOnOK();
}

// Stops the ticks so that no later one writes to the definition; values that earlier ticks applied
// are not undone here.
void CStairConstructionPage::OnCancel()
{
    m_sheet.StopTimer();
}
