/*
 * Lists the window titles and turns the user's choice into an index. Rows are added in the order
 * of the titles, so a row number is also the index into the caller's list.
 */
#include "app/WindowListDlg.h"

#include <QListWidget>

namespace {

const DLG_ITEM kItems[] = {
    {CWindowListDlg::IDC_LIST, DlgKind::ListBox, nullptr, 0, 0, nullptr, 320, 240, DLGF_OWNROW},
    {IDOK, DlgKind::DefButton, "Tamam"},
    {IDCANCEL, DlgKind::Button, "İptal"},
};

} // namespace

CWindowListDlg::CWindowListDlg(QWidget* parent, std::vector<std::string> titles, int active)
    : CZelDialog(parent, IDD, kItems), m_titles(std::move(titles)), m_active(active)
{
}

bool CWindowListDlg::OnInitDialog()
{
    CZelDialog::OnInitDialog();
    setWindowTitle(QString::fromUtf8("Pencereler"));
    auto* list = Item<QListWidget>(IDC_LIST);
    if (!list)
        return true;
    for (const std::string& title : m_titles)
        list->addItem(QString::fromStdString(title));
    // An index outside the list leaves the preselection alone.
    if (m_active >= 0 && m_active < list->count())
        list->setCurrentRow(m_active);
    // A double click chooses as OK does.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    return true;
}

void CWindowListDlg::OnOK()
{
    auto* list = Item<QListWidget>(IDC_LIST);
    // A current row that is not selected counts as no choice and gives -1.
    m_chosen = list && list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    CZelDialog::OnOK();
}
