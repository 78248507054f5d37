/*
 * Shows the buttons of one category and lets them be dragged away. The sheet fills the category
 * combo and supplies each category's buttons; the page only makes list items that refer to them.
 * Choosing a category refills one of two views, and a new current item in either view goes to
 * OnSelectButton, which updates the description. A drag asks the item's button for its data
 * through PrepareDrag.
 */
#include "app/toolbars/CustomizePage.h"

#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "app/toolbars/ZelToolbarCustomize.h"

#include <QComboBox>
#include <QMimeData>

namespace {

const DLG_ITEM kItems[] = {
    {-1, DlgKind::Static, "&Kategori :"},
    {CCustomizePage::IDC_CATEGORY, DlgKind::Combo, nullptr, 0, 0, nullptr, 200},
    {-1, DlgKind::Static, "Düğmeler:", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CCustomizePage::IDC_BUTTON_GRID, DlgKind::Custom, nullptr, 0, 0, nullptr, 300, 160, DLGF_OWNROW},
    {CCustomizePage::IDC_COMMAND_LIST, DlgKind::Custom, nullptr, 0, 0, nullptr, 300, 160, DLGF_OWNROW},
    {-1, DlgKind::Static, "Tanımlama :", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CCustomizePage::IDC_DESCRIPTION, DlgKind::Static, "", 0, 0, nullptr, 300, 0, DLGF_OWNROW | DLGF_WRAP},
    {-1, DlgKind::Static,
     "Bir düğmeyi bir toolbar'a eklemek için kategoriyi seçin ve düğmeyi toolbar'ın üzerine sürükleyin.", 0, 0,
     nullptr, 300, 0, DLGF_OWNROW | DLGF_WRAP},
};

} // namespace

CButtonDragList::CButtonDragList(QWidget* parent) : QListWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

CZelToolbarButton* CButtonDragList::ButtonOf(const QListWidgetItem* item)
{
    // The item holds the button's address as an integer and does not own the button, so an item
    // must not be used after the list that owns its button has changed.
    return item ? reinterpret_cast<CZelToolbarButton*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

QStringList CButtonDragList::mimeTypes() const
{
    return {kToolbarButtonMimeType};
}

QMimeData* CButtonDragList::mimeData(const QList<QListWidgetItem*>& items) const
{
    // Selection is single, so the first item is the one dragged. When no data is returned, Qt
    // starts no drag.
    CZelToolbarButton* button = items.isEmpty() ? nullptr : ButtonOf(items.first());
    return button ? button->PrepareDrag() : nullptr;
}

CCustomizePage::CCustomizePage(CZelToolbarCustomize& sheet)
    : CZelPropertyPage(IDD, kItems, "Komutlar"), m_sheet(sheet)
{
    m_pGrid = new CButtonDragList(this);
    m_pGrid->setViewMode(QListView::IconMode);
    m_pGrid->setIconSize(QSize(16, 16));
    m_pGrid->setGridSize(QSize(26, 26));
    m_pGrid->setMovement(QListView::Static);
    // A static icon view turns dragging off; the grid is where buttons are dragged from.
    m_pGrid->setDragEnabled(true);
    m_pGrid->setDragDropMode(QAbstractItemView::DragOnly);
    m_pGrid->setMinimumSize(300, 160);
    // The template declares the grid and the list as custom items; this ties the widgets made here
    // to their ids.
    SubclassDlgItemHelper(m_pGrid, this, IDC_BUTTON_GRID);
    m_pList = new CButtonDragList(this);
    m_pList->setMinimumSize(300, 160);
    SubclassDlgItemHelper(m_pList, this, IDC_COMMAND_LIST);
    connect(m_pGrid, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { OnSelectButton(CButtonDragList::ButtonOf(item)); });
    connect(m_pList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { OnSelectButton(CButtonDragList::ButtonOf(item)); });
}

bool CCustomizePage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    auto* combo = Item<QComboBox>(IDC_CATEGORY);
    m_sheet.FillCategoryCombo(combo);
    // An empty combo gets -1, which sends OnSelectCategory to its early return.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    // Called directly because setting an index that is already current sends no change signal, and
    // the first category would then stay unfilled.
    OnSelectCategory();
    return true;
}

void CCustomizePage::OnSelectCategory()
{
    // Both views are emptied because only one is filled below. This deletes the items but not the
    // buttons they refer to.
    m_pGrid->clear();
    m_pList->clear();
    auto* combo = Item<QComboBox>(IDC_CATEGORY);
    if (!combo || combo->currentIndex() < 0) {
        update();
        return;
    }
    m_strSelCategory = combo->currentText().toStdString();
    const CZelToolbarCustomize::ButtonList* buttons = m_sheet.Category(m_strSelCategory);
    // The category of all commands is shown as a list of texts, the others as a grid of pictures;
    // just one of the views is visible at a time.
    const bool all = m_strSelCategory == m_sheet.AllCommandsName();
    m_pGrid->setVisible(!all);
    m_pList->setVisible(all);
    if (!buttons)
        return;
    for (const auto& button : *buttons) {
        // Constructing the item with a view appends it there and gives the view ownership.
        auto* item = new QListWidgetItem(all ? m_pList : m_pGrid);
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(button.get())));
        if (all) {
            item->setText(QString::fromStdString(button->m_strText));
        } else {
            // The grid shows pictures only; a command without one gets its drawn pictogram.
            int image = button->m_iImage >= 0 ? button->m_iImage : EnsureCommandImage(button->m_nID);
            item->setIcon(ToolbarImage(image));
            item->setToolTip(QString::fromStdString(button->m_strText));
        }
    }
}

void CCustomizePage::OnSelectButton(CZelToolbarButton* button)
{
    // A null button, as when no item is current, empties the description. Separators and pop-ups
    // are described by their own text, since their ids are general markers and name no particular
    // command.
    m_pSelButton = button;
    if (!button)
        m_strDescription.clear();
    else if (button->m_nID == ID_SEPARATOR_COMMAND || button->m_nID == ID_POPUP_COMMAND)
        m_strDescription = button->m_strText;
    else
        m_strDescription = CommandPromptText(button->m_nID);
    SetDlgItemText(IDC_DESCRIPTION, m_strDescription);
}

bool CCustomizePage::OnCommand(int id, int code)
{
    // Only a changed category is taken here; other notifications return false.
    if (id == IDC_CATEGORY && code == CBN_SELCHANGE) {
        OnSelectCategory();
        return true;
    }
    return false;
}
