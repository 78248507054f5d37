/*
 * A tree widget used as a flat list, with one icon per row and a menu of its own. The dialog first
 * sets the image size, then adds icons, columns, rows and menu entries; the event handlers
 * afterwards turn user actions into Notify calls, which pass the control id and a code to the
 * host. m_menuHasItems decides whether the right button belongs to the menu or to the base class.
 */
#include "widgets/ActionListCtrl.h"

#include "widgets/DlgItemHost.h"
#include "widgets/IconResources.h"
#include "platform/StringTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace {

CActionListCtrl::MenuRunner& Runner()
{
    // Shared by every list of the program; as a function-local static it is built at the first
    // call, whichever code comes first.
    static CActionListCtrl::MenuRunner runner;
    return runner;
}

} // namespace

void CActionListCtrl::SetMenuRunner(MenuRunner runner)
{
    Runner() = std::move(runner);
}

CActionListCtrl::CActionListCtrl(QWidget* parent) : QTreeWidget(parent), m_menu(new QMenu(this))
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    setHeaderLabels({});
}

CActionListCtrl::~CActionListCtrl() = default;

int CActionListCtrl::ControlId() const
{
    // An object name that is not a number gives id 0.
    return objectName().toInt();
}

// The count only reserves room. Call this before AddIcon, which loads at the width set here;
// calling it again restarts the indexes at 0.
void CActionListCtrl::CreateImageList(int width, int height, int count)
{
    m_images.clear();
    m_images.reserve(size_t(count > 0 ? count : 0));
    m_imageSize = QSize(width, height);
}

int CActionListCtrl::AddIcon(int iconId)
{
    m_images.push_back(LoadIconResource(iconId, m_imageSize.width()));
    return int(m_images.size()) - 1;
}

void CActionListCtrl::SetImageList(bool /*small*/)
{
    setIconSize(m_imageSize);
}

void CActionListCtrl::AddColumn(int stringId, double fraction)
{
    const int column = m_columnCount++;
    setColumnCount(m_columnCount);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, QString::fromStdString(ResText(stringId)));
    head->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    // The width is taken from the list's size at this moment and does not follow later resizing:
    // 0.3 of a list 400 pixels wide gives 120.
    setColumnWidth(column, int(std::lround(width() * fraction)));
}

int CActionListCtrl::AddItem(const std::string& text, int image)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(text));
    // The index is kept beside the icon because GetItemImage cannot get it back from a QIcon. With
    // three images, index 3 is out of range: the row gets no icon and stores -1.
    if (image >= 0 && size_t(image) < m_images.size()) {
        item->setIcon(0, m_images[size_t(image)]);
        item->setData(0, Qt::UserRole, image);
    } else {
        item->setData(0, Qt::UserRole, -1);
    }
    return indexOfTopLevelItem(item);
}

void CActionListCtrl::SetItemTextId(int item, int column, int stringId)
{
    SetItemText(item, column, ResText(stringId));
}

void CActionListCtrl::SetItemText(int item, int column, const std::string& text)
{
    if (QTreeWidgetItem* row = topLevelItem(item))
        row->setText(column, QString::fromStdString(text));
}

std::string CActionListCtrl::GetItemText(int item, int column) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    return row ? row->text(column).toStdString() : std::string();
}

int CActionListCtrl::GetItemImage(int item) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    return row ? row->data(0, Qt::UserRole).toInt() : -1;
}

void CActionListCtrl::AddMenuItem(int commandId, int stringId)
{
    QAction* action = m_menu->addAction(QString::fromStdString(ResText(stringId)));
    action->setData(commandId);
    m_menuHasItems = true;
}

bool CActionListCtrl::IsSelected(int item) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    return row && row->isSelected();
}

int CActionListCtrl::GetFirstSelected() const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            return i;
    return -1;
}

void CActionListCtrl::SetSelected(int item, bool selected)
{
    if (QTreeWidgetItem* row = topLevelItem(item))
        row->setSelected(selected);
}

void CActionListCtrl::Notify(int code)
{
    // Without a host the action is dropped silently.
    if (CDlgItemHost* owner = CDlgItemHost::HostOf(this))
        owner->OnCommand(ControlId(), code);
}

void CActionListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class goes first, so the selection is up to date when the dialog hears of it. No
    // row is tested: a double click on empty space is reported too.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Notify(NOTIFY_DOUBLE_CLICK);
}

void CActionListCtrl::keyPressEvent(QKeyEvent* event)
{
    QTreeWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete && GetFirstSelected() >= 0)
        Notify(NOTIFY_DELETE_KEY);
}

void CActionListCtrl::mousePressEvent(QMouseEvent* event)
{
    // With a menu the right button belongs to it: the list itself never sees the press.
    if (event->button() != Qt::RightButton || !m_menuHasItems) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The press does not change the selection, so the menu acts on the rows selected before it;
    // without any, no menu opens.
    if (GetFirstSelected() < 0)
        return;
    const QPoint at = event->globalPosition().toPoint();
    // An installed runner replaces the menu's own loop; both return null when nothing is chosen,
    // and then nothing is sent.
    QAction* chosen = Runner() ? Runner()(*m_menu, at) : m_menu->exec(at);
    if (chosen)
        Notify(chosen->data().toInt());
}

void CActionListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class did not see the press, so it must not see the release either.
    if (event->button() == Qt::RightButton && m_menuHasItems) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CActionListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button was handled at its press; the dialog gets no menu of its own.
    event->accept();
}
