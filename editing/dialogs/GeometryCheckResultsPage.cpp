#include "editing/dialogs/GeometryCheckResultsPage.h"

#include "editing/GeometryCheck.h"
#include "editing/dialogs/GeometryCheckOptionsPage.h"
#include "editing/dialogs/GeometryCheckSheet.h"
#include "model/DrawWnd.h"
#include "platform/StringTable.h"
#include "platform/WaitCursor.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

// A check's name without its mnemonic, then its result label.
std::array<DLG_ITEM, 2 * CGeometryCheck::kCheckCount> MakeItems()
{
    static std::array<std::string, CGeometryCheck::kCheckCount> names;
    std::array<DLG_ITEM, 2 * CGeometryCheck::kCheckCount> items{};
    for (int i = 0; i < CGeometryCheck::kCheckCount; ++i) {
        std::string& name = names[size_t(i)];
        for (const char* c = CGeometryCheckOptionsPage::CheckText(i); *c; ++c)
            if (*c != '&')
                name += *c;
        name += " :";
        items[size_t(2 * i)] = {.id = -1, .kind = DlgKind::Static, .text = name.c_str()};
        items[size_t(2 * i + 1)] = {.id = CGeometryCheck::kControlIds[size_t(i)],
                                    .kind = DlgKind::Static,
                                    .textId = CGeometryCheckResultsPage::IDS_NOT_FOUND,
                                    .width = 120};
    }
    return items;
}

const std::array<DLG_ITEM, 2 * CGeometryCheck::kCheckCount>& Items()
{
    static const std::array<DLG_ITEM, 2 * CGeometryCheck::kCheckCount> items = MakeItems();
    return items;
}

}  // namespace

CGeometryCheckResultsPage::CGeometryCheckResultsPage()
    : CZelPropertyPage(IDD, Items(), "Hatalı durumlar")
{
}

bool CGeometryCheckResultsPage::OnSetActive()
{
    auto* sheet = static_cast<CGeometryCheckSheet*>(Sheet());
    std::array<int, CGeometryCheck::kCheckCount> counts{};
    {
        CWaitCursor wait;
        counts = CGeometryCheck(sheet->Window()).Run(sheet->Options());
    }
    for (int i = 0; i < CGeometryCheck::kCheckCount; ++i) {
        const int id = CGeometryCheck::kControlIds[size_t(i)];
        SetDlgItemString(id, IDS_NOT_FOUND);
        if (counts[size_t(i)] < 1)
            continue;
        if (i == CGeometryCheck::SAME_NAMES) {
            SetDlgItemString(id, IDS_FOUND);
        } else {
            char text[128];
            std::snprintf(text, sizeof text, ResText(IDS_COUNT_FOUND).c_str(), counts[size_t(i)]);
            SetDlgItemText(id, text);
        }
    }
    sheet->Window().Invalidate();
    sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return true;
}
