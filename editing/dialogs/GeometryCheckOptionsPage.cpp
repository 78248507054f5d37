/*
 * Collects which geometry checks to run and the shortest accepted object length, and writes them
 * into the sheet when the page is left. The control table, the texts and the sheet's switches all
 * share one index, the run order of CGeometryCheck, so a check has the same number in each of
 * them. The results page later reads the sheet and not these controls.
 */
#include "editing/dialogs/GeometryCheckOptionsPage.h"

#include "editing/GeometryCheck.h"
#include "editing/dialogs/GeometryCheckSheet.h"

#include <array>
#include <string>

namespace {

using G = CGeometryCheckOptionsPage;

// In run order, the controls of CGeometryCheck::kControlIds.
const std::array<const char*, CGeometryCheck::kCheckCount> kCheckTexts = {
    "&Üst üste olan duvarlar",
    "Üs&t üste olan kirişler",
    "Üst üst&e olan sürekli temeller",
    "&Kısa duvarlar",
    "K&ısa kirişler",
    "Kı&sa sürekli temeller",
    "Üst üste &olan kolonlar",
    "&Hatalı kiriş/panel kesişimleri",
    "Ko&lon/kiriş kesişimleri",
    "Üst &veya alt kattaki kolonlarla kesişen kolonlar",
    "Hatalı ka&çıklığı olan kirişler",
    "Ay&nı isimli objeler",
    "Hatalı ka&pı/pencere yerleşimleri",
    "Hatalı kapı yerleşi&mleri",
    "Yetersiz veya hatalı hesap aksı çizilmiş d&öşemeler",
    "Statik olarak hatalı döşemeler",
};

// One check box per check comes first, and the two extra places hold the label and the edit field
// of the minimum length.
std::array<DLG_ITEM, CGeometryCheck::kCheckCount + 2> MakeItems()
{
    std::array<DLG_ITEM, CGeometryCheck::kCheckCount + 2> items{};
    for (int i = 0; i < CGeometryCheck::kCheckCount; ++i)
        items[size_t(i)] = {.id = CGeometryCheck::kControlIds[size_t(i)], .kind = DlgKind::Check,
                            .text = kCheckTexts[size_t(i)]};
    items[CGeometryCheck::kCheckCount] = {.id = -1, .kind = DlgKind::Static,
                                          .text = "Min. ob&je uzunluğu:"};
    items[CGeometryCheck::kCheckCount + 1] = {.id = G::IDC_MIN_LENGTH, .kind = DlgKind::Edit,
                                              .allowed = "0123456789.", .width = 80};
    return items;
}

const std::array<DLG_ITEM, CGeometryCheck::kCheckCount + 2> kItems = MakeItems();

}  // namespace

// The index is not tested, so it must lie between 0 and kCheckCount - 1. The text still has its &
// marks, which the results page strips.
const char* CGeometryCheckOptionsPage::CheckText(int check) { return kCheckTexts[size_t(check)]; }

CGeometryCheckOptionsPage::CGeometryCheckOptionsPage()
    : CZelPropertyPage(IDD, kItems, "Kontrol edilecek durumlar")
{
}

bool CGeometryCheckOptionsPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    // The ticks and the default length repeat the starting values of the sheet, so the page and
    // the sheet agree from the start.
    for (int id : CGeometryCheck::kControlIds)
        CheckDlgButton(id, BST_CHECKED);
    SetDlgItemDouble(IDC_MIN_LENGTH, CGeometryCheck::kDefaultMinLength, "%.2f");
    return true;
}

bool CGeometryCheckOptionsPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_NEXT);
    return true;
}

bool CGeometryCheckOptionsPage::OnKillActive()
{
    // The cast relies on the page being added to a CGeometryCheckSheet and to no other kind of
    // sheet.
    auto* sheet = static_cast<CGeometryCheckSheet*>(Sheet());
    for (int i = 0; i < CGeometryCheck::kCheckCount; ++i)
        sheet->Switches()[size_t(i)] =
            IsDlgButtonChecked(CGeometryCheck::kControlIds[size_t(i)]) == BST_CHECKED ? 1 : 0;
    // MinLength returns a reference, so the number goes straight into the sheet's own field.
    GetDlgItemDouble(IDC_MIN_LENGTH, &sheet->MinLength());
    return true;
}
