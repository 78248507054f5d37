/*
 * Runs the chosen geometry checks each time the page becomes active and writes the outcome beside
 * each check's name. The label table is derived from the options page's texts, and the result
 * labels use the ids of its check boxes, so one index links name, label and count. OnInitDialog
 * rearranges the labels into two columns once; OnSetActive then runs the checks, fills in the
 * texts and enlarges the sheet to fit.
 */
#include "editing/dialogs/GeometryCheckResultsPage.h"

#include "editing/GeometryCheck.h"
#include "editing/dialogs/GeometryCheckOptionsPage.h"
#include "editing/dialogs/GeometryCheckSheet.h"
#include "model/DrawWnd.h"
#include "platform/StringTable.h"
#include "platform/WaitCursor.h"

#include <QGridLayout>
#include <QLayout>

#include <array>
#include <cstdio>
#include <string>

namespace {

// A check's name without its mnemonic, then its result label.
std::array<DLG_ITEM, 2 * CGeometryCheck::kCheckCount> MakeItems()
{
    // The items keep bare pointers to these texts, so the strings must be static and must not
    // move. The function must also run just once, since a second call would append to names
    // already filled.
    static std::array<std::string, CGeometryCheck::kCheckCount> names;
    std::array<DLG_ITEM, 2 * CGeometryCheck::kCheckCount> items{};
    for (int i = 0; i < CGeometryCheck::kCheckCount; ++i) {
        std::string& name = names[size_t(i)];
        // Drops the mnemonic marks, so "&Kısa duvarlar" becomes "Kısa duvarlar :" once the ending
        // is added.
        for (const char* c = CGeometryCheckOptionsPage::CheckText(i); *c; ++c)
            if (*c != '&')
                name += *c;
        name += " :";
        // Names take the even places and results the odd ones: check 3 fills items 6 and 7.
        items[size_t(2 * i)] = {.id = -1, .kind = DlgKind::Static, .text = name.c_str()};
        items[size_t(2 * i + 1)] = {.id = CGeometryCheck::kControlIds[size_t(i)],
                                    .kind = DlgKind::Static,
                                    .textId = CGeometryCheckResultsPage::IDS_NOT_FOUND,
                                    .width = 120};
    }
    return items;
}

// The local static builds the table at first use and keeps MakeItems to a single call.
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

bool CGeometryCheckResultsPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    // The table puts each label on a row of its own: each result moves up beside its check.
    for (int id : CGeometryCheck::kControlIds) {
        QWidget* result = GetDlgItem(id);
        for (QGridLayout* grid : findChildren<QGridLayout*>()) {
            const int index = result ? grid->indexOf(result) : -1;
            if (index < 0)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            // A result in row 0 has nothing above it and stays where it is.
            QLayoutItem* above = row > 0 ? grid->itemAtPosition(row - 1, 0) : nullptr;
            if (QWidget* name = above ? above->widget() : nullptr) {
                // Both widgets leave the grid before they are placed again, so neither is listed
                // twice. A name in row 6 with its result in row 7 ends up as columns 0 and 1 of
                // row 6.
                grid->removeWidget(name);
                grid->removeWidget(result);
                grid->addWidget(name, row - 1, 0);
                grid->addWidget(result, row - 1, 1);
            }
            break;
        }
    }
    return true;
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
        // Each label is reset first, because the page can come up again after Back and would
        // otherwise keep a count from the earlier run.
        SetDlgItemString(id, IDS_NOT_FOUND);
        if (counts[size_t(i)] < 1)
            continue;
        // For equal names the label says just that some were found, without a number.
        if (i == CGeometryCheck::SAME_NAMES) {
            SetDlgItemString(id, IDS_FOUND);
        } else {
            char text[128];
            // The resource text serves as the format and receives the count as an int. snprintf
            // cuts the result to 127 characters and a terminator.
            std::snprintf(text, sizeof text, ResText(IDS_COUNT_FOUND).c_str(), counts[size_t(i)]);
            SetDlgItemText(id, text);
        }
    }
    // The run changes which objects are selected, so the plan has to be drawn again.
    sheet->Window().Invalidate();
    sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // A wizard sized itself for the first page: it grows to show this one whole.
    for (QWidget* w = this; w && w != sheet; w = w->parentWidget())
        w->updateGeometry();
    // The layout is brought up to date first, so that sizeHint counts this page's labels.
    // expandedTo takes the larger value in each direction, so the sheet can grow here but not
    // shrink.
    sheet->layout()->activate();
    sheet->resize(sheet->size().expandedTo(sheet->sizeHint()));
    return true;
}
