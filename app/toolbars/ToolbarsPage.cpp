/*
 * Runs the page that lists the frame's menu bar and toolbars and carries out commands on the
 * chosen one. A list entry stores the address of its bar, and OnSelectionChanged turns the current
 * entry into m_pSelectedBar, applies its check mark as visibility and updates the buttons. The
 * command handlers then work on that bar or go through the frame's CToolbarSet, which may be null.
 * Check marks set from code are changed under m_filling, so that they are not taken for the user's
 * clicks.
 */
#include "app/toolbars/ToolbarsPage.h"

#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ToolbarSet.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolBar.h"
#include "app/toolbars/ZelToolbarCustomize.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"
#include "utilities/MessageBoxes.h"

#include <QListWidget>
#include <QMainWindow>

namespace {

constexpr int IDS_UNNAMED = 104;
constexpr int IDS_CONFIRM_DELETE = 109;
constexpr int IDS_CONFIRM_RESET = 111;
constexpr int IDS_CONFIRM_RESET_ALL = 112;
constexpr int IDS_CONFIRM_RESET_MENU = 32793;

const DLG_ITEM kItems[] = {
    {CToolbarsPage::IDC_BAR_LIST, DlgKind::ListBox, nullptr, 0, 0, nullptr, 220, 200, DLGF_OWNROW},
    {CToolbarsPage::IDC_SHOW_TIPS, DlgKind::Check, "&Yardımları Göster", 0, 0, nullptr, 0, 0, DLGF_OWNROW},
    {CToolbarsPage::IDC_NEW, DlgKind::Button, "Y&eni"},
    {CToolbarsPage::IDC_RENAME, DlgKind::Button, "Ye&niden Adlandır"},
    {CToolbarsPage::IDC_DELETE, DlgKind::Button, "&Sil"},
    {CToolbarsPage::IDC_RESET, DlgKind::Button, "S&ıfırla"},
    {CToolbarsPage::IDC_RESET_ALL, DlgKind::Button, "&Hepsini Sıfırla"},
    {CToolbarsPage::IDC_RESET_MENU, DlgKind::Button, "&Menü'yü Sıfırla"},
};

std::string BarTitle(const QWidget* bar)
{
    const std::string title = bar->windowTitle().toStdString();
    return title.empty() ? ResText(IDS_UNNAMED) : title;
}

int Ask(QWidget* owner, const std::string& text, const std::string& caption)
{
    return ModalDriver().MessageBox(owner, text, caption, MB_YESNO | MB_ICONQUESTION);
}

} // namespace

CToolbarsPage::CToolbarsPage(CZelToolbarCustomize& sheet)
    : CZelPropertyPage(IDD, kItems, "Toolbar'lar"), m_sheet(sheet)
{
    QListWidget* list = BarList();
    // The signal comes for any change of an entry's data, not just for its check box, hence the
    // m_filling test.
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!m_filling)
            OnSelectionChanged();
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnSelectionChanged(); });
}

QListWidget* CToolbarsPage::BarList() const
{
    return Item<QListWidget>(IDC_BAR_LIST);
}

QWidget* CToolbarsPage::BarOf(const QListWidgetItem* item)
{
    // The address is stored raw and does not clear itself, so an entry must leave the list when
    // its bar is deleted, as OnDelete does.
    return item ? reinterpret_cast<QWidget*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

QListWidgetItem* CToolbarsPage::EntryOf(const QWidget* bar) const
{
    QListWidget* list = BarList();
    for (int i = 0; i < list->count(); ++i)
        if (BarOf(list->item(i)) == bar)
            return list->item(i);
    return nullptr;
}

QListWidgetItem* CToolbarsPage::AddBarEntry(QWidget* bar)
{
    // The item joins the list in its constructor, so the setters below already emit itemChanged.
    // Unguarded, they would run OnSelectionChanged on whatever entry is current.
    m_filling = true;
    auto* item = new QListWidgetItem(QString::fromStdString(BarTitle(bar)), BarList());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(bar)));
    item->setCheckState(bar->isVisible() ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    return item;
}

bool CToolbarsPage::OnInitDialog()
{
    CZelPropertyPage::OnInitDialog();
    m_bToolTips = ToolTipsEnabled();
    CheckDlgButton(IDC_SHOW_TIPS, m_bToolTips ? BST_CHECKED : BST_UNCHECKED);
    // The permission is read here to hide the three controls, so SetUserToolbarsAllowed has to be
    // called before the page is initialised.
    if (!m_bUserToolbars)
        for (int id : {IDC_RENAME, IDC_NEW, IDC_DELETE}) {
            EnableItem(id, false);
            ShowItem(id, false);
        }
    // Emptying the list first keeps a repeated initialisation from listing bars twice.
    BarList()->clear();
    if (CToolbarSet* set = m_sheet.Frame().ToolbarSet()) {
        if (CZelMenuBar* menu = set->MenuBar())
            AddBarEntry(menu);
        for (CZelToolBar* bar : set->AllBars())
            AddBarEntry(bar);
    }
    UpdateButtons();
    return true;
}

void CToolbarsPage::ShowToolBar(QWidget* bar, bool shown)
{
    // Nothing is lost by returning early: OnInitDialog reads the visibility of each bar when it
    // fills the list.
    if (!IsCreated())
        return;
    if (QListWidgetItem* item = EntryOf(bar)) {
        m_filling = true;
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        m_filling = false;
    }
}

void CToolbarsPage::UpdateButtons()
{
    QWidget* bar = m_pSelectedBar;
    CToolbarSet* set = m_sheet.Frame().ToolbarSet();
    // The menu bar is in the list too but is no CZelToolBar. The cast gives null for it, which
    // disables reset, rename and delete.
    auto* kitBar = qobject_cast<CZelToolBar*>(bar);
    EnableItem(IDC_RESET, kitBar && kitBar->CanBeRestored());
    const bool user = m_bUserToolbars && kitBar && set && set->IsUserToolbar(kitBar);
    EnableItem(IDC_RENAME, user);
    EnableItem(IDC_DELETE, user);
}

void CToolbarsPage::OnSelectionChanged()
{
    QListWidgetItem* item = BarList()->currentItem();
    // With no current entry this becomes null, and UpdateButtons then disables the commands that
    // need a bar.
    m_pSelectedBar = BarOf(item);
    if (item && m_pSelectedBar) {
        const bool show = item->checkState() == Qt::Checked;
        if (m_pSelectedBar->isVisible() != show)
            m_pSelectedBar->setVisible(show);
    }
    UpdateButtons();
}

void CToolbarsPage::OnReset()
{
    auto* bar = qobject_cast<CZelToolBar*>(m_pSelectedBar.data());
    if (!bar || !bar->CanBeRestored())
        return;
    std::string text;
    FormatResString(text, IDS_CONFIRM_RESET, BarTitle(bar).c_str());
    if (Ask(this, text, ResText(IDS_APP_TITLE)) == IDYES)
        bar->RestoreOriginalState();
}

void CToolbarsPage::OnResetAll()
{
    if (Ask(this, ResText(IDS_CONFIRM_RESET_ALL), "?") != IDYES)
        return;
    QListWidget* list = BarList();
    // The cast skips the menu bar, which has no state of this kind; it is rebuilt by ResetMenu
    // below.
    for (int i = 0; i < list->count(); ++i)
        if (auto* bar = qobject_cast<CZelToolBar*>(BarOf(list->item(i))); bar && bar->CanBeRestored())
            bar->RestoreOriginalState();
    if (CToolbarSet* set = m_sheet.Frame().ToolbarSet())
        set->ResetMenu();
}

void CToolbarsPage::OnResetMenu()
{
    if (Ask(this, ResText(IDS_CONFIRM_RESET_MENU), "?") != IDYES)
        return;
    if (CToolbarSet* set = m_sheet.Frame().ToolbarSet())
        set->ResetMenu();
}

void CToolbarsPage::OnNew()
{
    std::string name;
    if (!m_sheet.Frame().AskToolbarName(name))
        return;
    CToolbarSet* set = m_sheet.Frame().ToolbarSet();
    if (!set) {
        ModalDriver().Beep();
        return;
    }
    CZelToolBar* bar = set->CreateUserToolbar(name);
    if (!bar)
        return;
    // A second entry for the same bar would be out of EntryOf's reach, since that returns the
    // first match, so an existing one is reused.
    QListWidgetItem* item = EntryOf(bar);
    if (!item)
        item = AddBarEntry(bar);
    m_filling = true;
    // The mark must be set before OnSelectionChanged runs, because that applies it as visibility
    // and would hide the new bar if it were unchecked.
    item->setCheckState(Qt::Checked);
    m_filling = false;
    BarList()->setCurrentItem(item);
    BarList()->scrollToItem(item);
    OnSelectionChanged();
}

void CToolbarsPage::OnRename()
{
    auto* bar = qobject_cast<CZelToolBar*>(m_pSelectedBar.data());
    if (!bar)
        return;
    // The prompt starts from the bar's own title, not from BarTitle, so the substitute text for
    // unnamed bars is not offered as a name.
    std::string name = bar->Title();
    if (!m_sheet.Frame().AskToolbarName(name))
        return;
    bar->SetTitle(name);
    if (QListWidgetItem* item = EntryOf(bar)) {
        item->setText(QString::fromStdString(BarTitle(bar)));
        BarList()->setCurrentItem(item);
        BarList()->scrollToItem(item);
    }
}

void CToolbarsPage::OnDelete()
{
    auto* bar = qobject_cast<CZelToolBar*>(m_pSelectedBar.data());
    CToolbarSet* set = m_sheet.Frame().ToolbarSet();
    if (!set) {
        ModalDriver().Beep();
        return;
    }
    if (!bar)
        return;
    std::string text;
    FormatResString(text, IDS_CONFIRM_DELETE, BarTitle(bar).c_str());
    if (Ask(this, text, ResText(IDS_APP_TITLE)) != IDYES)
        return;
    // The entry is found while the bar still exists, since DeleteUserToolbar destroys it. If that
    // call returns false, bar and entry both stay.
    QListWidgetItem* item = EntryOf(bar);
    if (!set->DeleteUserToolbar(bar))
        return;
    // Deleting the item also takes it out of the list. The first remaining row becomes current;
    // with an empty list OnSelectionChanged finds no entry and disables the buttons.
    delete item;
    m_pSelectedBar = nullptr;
    if (BarList()->count() > 0)
        BarList()->setCurrentRow(0);
    OnSelectionChanged();
}

bool CToolbarsPage::OnCommand(int id, int code)
{
    switch (id) {
    case IDC_BAR_LIST:
        if (code == LBN_SELCHANGE || code == NM_DBLCLK)
            OnSelectionChanged();
        // Other notifications of the list count as handled too, though they do nothing.
        return true;
    case IDC_SHOW_TIPS:
        m_bToolTips = IsDlgButtonChecked(IDC_SHOW_TIPS) == BST_CHECKED;
        EnableToolTips(m_bToolTips);
        return true;
    case IDC_NEW: OnNew(); return true;
    case IDC_RENAME: OnRename(); return true;
    case IDC_DELETE: OnDelete(); return true;
    case IDC_RESET: OnReset(); return true;
    case IDC_RESET_ALL: OnResetAll(); return true;
    case IDC_RESET_MENU: OnResetMenu(); return true;
    default: return false;
    }
}
