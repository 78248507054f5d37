/*
 * Shows the definition's variables as an editable grid beside the plan. Row i stands for variable
 * i from the fill in OnInitDialog to ReadBack, with no other link between them, so neither order
 * may change while the page is open. An edit just sets the sheet's changed flag; the values reach
 * the definition when ReadBack runs.
 */
#include "stair/dialogs/StairParamsPage.h"

#include "stair/StairDefinition.h"
#include "stair/StairVariable.h"
#include "stair/dialogs/StairEditSheet.h"
#include "stair/dialogs/StairProfilePreview.h"
#include "widgets/GridListCtrl.h"

#include <algorithm>

namespace {

using P = CStairParamsPage;

const DLG_ITEM kItems[] = {
    {P::IDC_PARAMS_GROUP, DlgKind::Group, "Parametreler :"},
    {P::IDC_PARAMS, DlgKind::Grid, nullptr, 0, P::IDC_PARAMS_GROUP, nullptr, 560, 260, DLGF_OWNROW},
    {P::IDC_PLAN_GROUP, DlgKind::Group, "2D Görüntü :"},
    {P::IDC_PLAN, DlgKind::Custom, nullptr, 0, P::IDC_PLAN_GROUP, nullptr, 300, 300, DLGF_OWNROW},
};

} // namespace

CStairParamsPage::CStairParamsPage(CStairEditSheet& sheet)
    : CZelPropertyPage(IDD, kItems, "Parametreler-2D Görüntü"), m_sheet(sheet)
{
    // The page is the preview's Qt parent and deletes it, so the raw pointer needs no delete.
    m_preview = new CStairProfilePreview(CStairProfilePreview::PLAN, this);
    SubclassDlgItemHelper(m_preview, this, IDC_PLAN);
    m_preview->setMinimumSize(300, 300);
}

CGridListCtrl* CStairParamsPage::Grid() const
{
    return Item<CGridListCtrl>(IDC_PARAMS);
}

bool CStairParamsPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    CStairDefinition* definition = m_sheet.GetDefinition();
    if (CGridListCtrl* grid = Grid()) {
        grid->InsertColumnRelative(IDS_PARAMETER, 0.7, true, CGridListCtrl::ALIGN_LEFT, CGridListCtrl::kTextColumn);
        grid->InsertColumnId(IDS_VALUE, false, CGridListCtrl::ALIGN_LEFT, CGridListCtrl::kTextColumn);
        if (definition) {
            const auto& variables = definition->Variables();
            grid->SetRowCount(int(variables.size()));
            for (size_t i = 0; i < variables.size(); ++i) {
                grid->SetCellText(int(i), 0, variables[i]->GetDescription());
                grid->SetCellDouble(int(i), 1, variables[i]->GetStoredValue());
            }
        }
    }
    // The preview gets the definition, and the grid its values, before the refresh, which stores
    // created pages and redraws the previews.
    m_preview->SetDefinition(definition);
    m_sheet.RefreshPages();
    return true;
}

void CStairParamsPage::OnOK()
{
    m_sheet.ApplyOnOK();
}

void CStairParamsPage::OnCancel()
{
    m_sheet.StopTimer();
}

int CStairParamsPage::OnCellInfo(CCellInfo& info)
{
    CGridListCtrl* grid = Grid();
    // Notifications of other kinds or from other controls return 0 and leave the changed flag
    // alone.
    if (!grid || !CGridListCtrl::IsCheckNotify(info) || !grid->IsFromControl(info))
        return 0;
    m_sheet.SetChanged();
    return 1;
}

void CStairParamsPage::ReadBack()
{
    CStairDefinition* definition = m_sheet.GetDefinition();
    CGridListCtrl* grid = Grid();
    if (!definition || !grid)
        return;
    const auto& variables = definition->Variables();
    // The smaller count keeps both indexes in range: with 12 rows and 10 variables, just rows 0 to
    // 9 are read.
    const int rows = std::min(grid->GetRowCount(), int(variables.size()));
    for (int i = 0; i < rows; ++i)
        variables[size_t(i)]->SetValue(grid->GetCellDouble(i, 1));
}

void CStairParamsPage::EndCellEdit()
{
    // Has to run before ReadBack, which reads the cells and would miss a value still being typed.
    if (CGridListCtrl* grid = Grid())
        grid->EndCellEdit(false);
}

void CStairParamsPage::InvalidatePreview()
{
    m_preview->update();
}
