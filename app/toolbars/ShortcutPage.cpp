/*
 * Lets the user rebind menu commands by pressing keys on a list. Key events reach
 * CShortcutListCtrl::event, and HandleKey gathers them into the list's public capture fields. The
 * page's OnKeyChanged then reads those fields and either reports a conflict or assigns the
 * combination through the manager. Rows carry their command id in Qt::UserRole, so later lookups
 * do not depend on row order. Each change to the manager is followed by BuildTable, which puts it
 * in force.
 */
#include "app/toolbars/ShortcutPage.h"

#include "app/toolbars/ShortcutManager.h"
#include "platform/StringTable.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <cmath>

namespace {

constexpr int IDS_COMMANDS_COLUMN = 25240;
constexpr int IDS_SHORTCUTS_COLUMN = 25250;

// The Custom entry only reserves the place and size of the list; the page's constructor supplies
// the actual widget under the same id.
const DLG_ITEM kItems[] = {
    {30, DlgKind::Static, "&Komutlar ve kısayolları :", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CShortcutPage::IDC_SHORTCUT_LIST, DlgKind::Custom, nullptr, 0, 0, nullptr, 360, 260, DLGF_OWNROW},
    {32, DlgKind::Static, "Çakıştığı Komut :"},
    {CShortcutPage::IDC_CONFLICT, DlgKind::Static, ""},
    {CShortcutPage::IDC_REMOVE, DlgKind::Button, "S&il"},
    {CShortcutPage::IDC_RESET, DlgKind::Button, "&Sıfırla"},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// CShortcutListCtrl

CShortcutListCtrl::CShortcutListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    // GetSelectedRow looks only at the first selected item, so it relies on there being one at
    // most.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setColumnCount(2);
}

void CShortcutListCtrl::ResetCapture()
{
    m_bCaptured = false;
    m_key = 0;
    m_bCtrl = m_bAlt = m_bShift = false;
}

int CShortcutListCtrl::GetSelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

bool CShortcutListCtrl::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // While the list has the focus every key is a combination to capture, not a shortcut.
        e->accept();
        return true;
    // Presses and releases end here and never reach QTreeWidget, so arrows and letters are
    // captured instead of moving the selection.
    case QEvent::KeyPress:
        HandleKey(static_cast<QKeyEvent*>(e), true);
        return true;
    case QEvent::KeyRelease:
        HandleKey(static_cast<QKeyEvent*>(e), false);
        return true;
    default:
        return QTreeWidget::event(e);
    }
}

// Modifiers follow their press and release until a named non-modifier key goes down; that key
// completes the combination and freezes it. Pressing Ctrl shows Ctrl alone, pressing K then
// completes Ctrl+K, and releasing both keys afterwards changes nothing. Auto-repeat of K does not
// start a new combination either.
void CShortcutListCtrl::HandleKey(QKeyEvent* event, bool down)
{
    // The first fresh press after a complete combination starts a new one.
    if (down && !event->isAutoRepeat() && m_bCaptured)
        ResetCapture();
    const uint16_t vk = CShortcutManager::VirtualKeyFromQt(event->key());
    if (!m_bCaptured) {
        if (vk == VK_SHIFT)
            m_bShift = down;
        else if (vk == VK_CONTROL)
            m_bCtrl = down;
        else if (vk == VK_MENU)
            m_bAlt = down;
        else {
            // A key without a virtual-key code gives 0 here, which leaves the combination
            // incomplete.
            m_key = vk;
            if (down && vk != 0)
                m_bCaptured = true;
        }
    }
    // The text must be written before the page is told, because OnKeyChanged blanks the cell again
    // when the combination is taken.
    const std::string text = CShortcutManager::ComposeKeyText(m_bCtrl, m_bAlt, m_bShift, m_key);
    if (QTreeWidgetItem* row = currentItem(); row && row->isSelected())
        row->setText(1, QString::fromStdString(text));
    if (m_pPage)
        m_pPage->OnKeyChanged();
}

// ---------------------------------------------------------------------------------------------
// CShortcutPage

CShortcutPage::CShortcutPage(CShortcutManager& manager)
    : CZelPropertyPage(IDD, kItems, "Kısayol Tanımlama"), m_manager(manager)
{
    m_pList = new CShortcutListCtrl(this);
    m_pList->setMinimumSize(360, 260);
    SubclassDlgItemHelper(m_pList, this, IDC_SHORTCUT_LIST);
}

bool CShortcutPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    m_pList->SetOwner(this);
    m_pList->setHeaderLabels({QString::fromStdString(ResText(IDS_COMMANDS_COLUMN)),
                              QString::fromStdString(ResText(IDS_SHORTCUTS_COLUMN))});
    // The control may still be narrower than its minimum at this point. At the minimum of 360 the
    // columns get 216 and 122 pixels, which leaves about 6% of the width free.
    const int width = std::max(m_pList->width(), m_pList->minimumWidth());
    m_pList->setColumnWidth(0, int(std::lround(width * 0.6)));
    m_pList->setColumnWidth(1, int(std::lround(width * 0.34)));
    FillList();
    return true;
}

void CShortcutPage::FillList()
{
    m_pList->clear();
    SetDlgItemText(IDC_CONFLICT, {});
    for (const SHORTCUT_ENTRY& e : m_manager.Entries()) {
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(0, QString::fromStdString(CShortcutManager::GetCommandName(e.cmd)));
        row->setData(0, Qt::UserRole, unsigned(e.cmd));
        row->setText(1, QString::fromStdString(CShortcutManager::GetKeyText(e)));
    }
    // Starts with no row chosen, so keys pressed before the user picks a command assign nothing.
    m_pList->clearSelection();
    m_pList->setCurrentItem(nullptr);
}

// Runs after every key event on the list, releases included, so the same finished combination can
// arrive several times. Repeating it is harmless: the command then finds itself as the holder of
// the key, which is no conflict, and gets the same shortcut again.
void CShortcutPage::OnKeyChanged()
{
    SetDlgItemText(IDC_CONFLICT, {});
    const int rowIndex = m_pList->GetSelectedRow();
    if (!m_pList->m_bCaptured || rowIndex < 0)
        return;
    QTreeWidgetItem* row = m_pList->topLevelItem(rowIndex);
    const unsigned command = row->data(0, Qt::UserRole).toUInt() & 0xFFFF;
    const CShortcutListCtrl& l = *m_pList;
    if (const SHORTCUT_ENTRY* other = m_manager.FindByKey(l.m_bCtrl, l.m_bAlt, l.m_bShift, l.m_key);
        other && other->cmd != command) {
        // The manager is not touched on a conflict; the other command keeps its key.
        SetDlgItemText(IDC_CONFLICT, CShortcutManager::GetCommandName(other->cmd));
        row->setText(1, {});
        return;
    }
    m_manager.SetShortcut(command, l.m_bCtrl, l.m_bAlt, l.m_bShift, l.m_key);
    m_manager.BuildTable();
}

void CShortcutPage::OnRemove()
{
    const int rowIndex = m_pList->GetSelectedRow();
    if (rowIndex < 0)
        return;
    QTreeWidgetItem* row = m_pList->topLevelItem(rowIndex);
    const unsigned command = row->data(0, Qt::UserRole).toUInt() & 0xFFFF;
    if (!m_manager.FindByCommand(command))
        return;
    m_manager.ClearShortcut(command);
    m_manager.BuildTable();
    row->setText(1, {});
    // Without this, the next key release on the list would reach OnKeyChanged with the old
    // combination still complete and assign it again.
    m_pList->ResetCapture();
    SetDlgItemText(IDC_CONFLICT, {});
}

void CShortcutPage::OnReset()
{
    // The defaults have to be restored before FillList, which reads the rows from the manager's
    // entries.
    m_manager.ResetToDefaults();
    FillList();
    m_manager.BuildTable();
}

bool CShortcutPage::OnCommand(int id, int code)
{
    // Returning false reports the notification as not handled here; only clicks on the two buttons
    // are.
    if (code != BN_CLICKED)
        return false;
    if (id == IDC_REMOVE) {
        OnRemove();
        return true;
    }
    if (id == IDC_RESET) {
        OnReset();
        return true;
    }
    return false;
}
