/*
 * Builds a page's controls from its item table, fills them on the first Create and not again, and
 * tells the sheet to drop the page when the page dies first.
 */
#include "widgets/ZelPropertyPage.h"

#include "widgets/ZelPropertySheet.h"

CZelPropertyPage::CZelPropertyPage(unsigned templateId, std::span<const DLG_ITEM> items,
                                   const std::string& caption)
    : m_templateId(templateId), m_caption(caption)
{
    if (!items.empty())
        CreateItems(items);
}

CZelPropertyPage::~CZelPropertyPage()
{
    if (m_pSheet)
        m_pSheet->ForgetPage(this);
}

bool CZelPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CZelPropertyPage::Create()
{
    if (m_created)
        return;
    m_created = true;
    OnInitDialog();
}
