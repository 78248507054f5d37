/*
 * Turns trees of CZelToolbarMenuButton entries into Qt menus and handles much of their keyboard
 * use itself. CZelMenuBar makes its buttons from a menu template, and RecalcLayout gives them
 * actions and popups. A CZelPopupMenu fills itself from its button's sub-items whenever it is
 * about to show, so command states and the window list are fresh. Chosen commands go to the frame
 * host through SendCommand. An application-wide event filter opens menus on Alt+character, while
 * HandleKey serves an open popup; both look characters up in tables rebuilt together with the
 * entries.
 */
#include "app/toolbars/ZelMenuBar.h"

#include "app/toolbars/ToolbarKit.h"
#include "app/toolbars/ToolbarSet.h"
#include "app/toolbars/ZelToolBar.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int IDS_MORE_WINDOWS = 25410;

bool IsWindowManagementCommand(unsigned id)
{
    return id >= ID_WINDOW_MANAGEMENT_FIRST && id < ID_WINDOW_MANAGEMENT_END;
}

std::unique_ptr<CZelToolbarMenuButton> MakeEntry(unsigned id, const std::string& text, bool checked)
{
    auto entry = std::make_unique<CZelToolbarMenuButton>(id, nullptr, -1, text);
    if (checked)
        entry->m_nStyle |= TBBS_CHECKED;
    return entry;
}

// Gives the character a key event stands for, or 0 for keys without one, which callers take as
// nothing to look up.
char32_t CharacterOf(const QKeyEvent* event)
{
    const QString text = event->text();
    if (!text.isEmpty() && text[0].isPrint())
        return char32_t(text.toUcs4().value(0));
    // With Alt held some systems give no text: letters and digits still come as keys.
    const int key = event->key();
    // Letters come out in lower case: Key_C lies 2 above Key_A and gives 'c'. The digit keys below
    // have their character codes as key values.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return char32_t('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return char32_t(key);
    // Key values in this range are Unicode characters, so the key for "Ç" (0xC7) gives "ç".
    // Special keys such as Escape and the arrows start at 0x01000000 and fall through to 0.
    if (key > 0x7F && key < 0x10000)
        return QChar(key).toLower().unicode();
    return 0;
}

void SendCommand(unsigned command)
{
    if (CToolbarFrameHost* host = ToolbarFrameHost())
        host->OnKitCommand(command);
}

void ShowPrompt(unsigned command)
{
    if (CToolbarFrameHost* host = ToolbarFrameHost())
        host->ShowCommandPrompt(command);
}

} // namespace

bool IsWindowListEntry(unsigned command)
{
    // The ID_WINDOW_MORE entry does not count as a window here.
    return command == ID_WINDOW_ACTIVE_UNLISTED ||
           (command >= ID_WINDOW_LIST_FIRST && command < ID_WINDOW_LIST_FIRST + unsigned(kMaxWindowListEntries));
}

void AppendWindowList(std::vector<std::unique_ptr<CZelToolbarMenuButton>>& items, const CHILD_WINDOW_LIST& windows)
{
    items.push_back(MakeEntry(ID_SEPARATOR_COMMAND, {}, false));
    for (size_t i = 0; i < windows.titles.size() && i < size_t(kMaxWindowListEntries); ++i) {
        // The index is part of the command, so the entry for titles[2] carries
        // ID_WINDOW_LIST_FIRST + 2.
        items.push_back(MakeEntry(ID_WINDOW_LIST_FIRST + unsigned(i), Utf8Truncate(windows.titles[i], 254),
                                  int(i) == windows.active));
        // Filling the last slot also adds the entry for more windows, even when the count equals
        // the limit exactly.
        if (i + 1 == size_t(kMaxWindowListEntries))
            items.push_back(MakeEntry(ID_WINDOW_MORE, ResText(IDS_MORE_WINDOWS), false));
    }
    // An active window without an index in the list gets a checked entry of its own at the end.
    if (windows.hasActive && windows.active < 0)
        items.push_back(MakeEntry(ID_WINDOW_ACTIVE_UNLISTED, Utf8Truncate(windows.activeTitle, 254), true));
}

// ---------------------------------------------------------------------------------------------
// CZelPopupMenu

CZelPopupMenu::CZelPopupMenu(CZelToolbarMenuButton* button, QWidget* parent) : QMenu(parent), m_pButton(button)
{
    setTitle(QString::fromStdString(button->LabelText()));
    // The menu is filled before the set hears of it, so keys forwarded to the popup find its
    // entries. Before the first showing m_items is empty and HandleKey refuses every key.
    connect(this, &QMenu::aboutToShow, this, [this] {
        Rebuild();
        if (CToolbarFrameHost* host = ToolbarFrameHost())
            if (CToolbarSet* set = host->ToolbarSet())
                set->OnPopupOpened(this);
    });
    connect(this, &QMenu::aboutToHide, this, [this] {
        if (CToolbarFrameHost* host = ToolbarFrameHost())
            if (CToolbarSet* set = host->ToolbarSet())
                set->OnPopupClosed(this);
    });
}

void CZelPopupMenu::Rebuild()
{
    // Sub-menus of the previous filling go with their actions.
    for (QAction* a : actions())
        if (a->menu() && a->menu()->parent() == this)
            a->menu()->deleteLater();
    clear();
    // m_items holds bare pointers, some of them into m_windowItems, so it is emptied before those
    // entries are destroyed. Once refilled, m_items and m_actions run in parallel: the same index
    // means the same entry in both.
    m_items.clear();
    m_actions.clear();
    m_windowItems.clear();
    bool windowMenu = false;
    for (const auto& sub : m_pButton->SubItems()) {
        sub->OnMoveToBar(CZelToolbarMenuButton::Place::Popup);
        m_items.push_back(sub.get());
        windowMenu = windowMenu || IsWindowManagementCommand(sub->m_nID);
    }
    CToolbarFrameHost* host = ToolbarFrameHost();
    // A window management command among the sub-items marks this as the window menu. During
    // customisation the open windows are left out, so only the button's own entries appear.
    if (windowMenu && host && !IsCustomizing()) {
        AppendWindowList(m_windowItems, host->ChildWindows());
        for (const auto& item : m_windowItems)
            m_items.push_back(item.get());
    }
    for (CZelToolbarMenuButton* item : m_items) {
        QAction* action = nullptr;
        if (item->m_nID == ID_SEPARATOR_COMMAND) {
            action = addSeparator();
        } else if (item->m_nID == ID_POPUP_COMMAND || item->HasSubItems()) {
            // The sub-menu stays empty for now and fills itself on its own aboutToShow.
            auto* child = new CZelPopupMenu(item, this);
            action = addMenu(child);
        } else {
            action = addAction(QString::fromStdString(item->m_strText));
            const unsigned command = item->m_nID;
            action->setData(command);
            bool enabled = (item->m_nStyle & TBBS_DISABLED) == 0;
            bool checked = item->IsChecked();
            // The id alone does not settle it, since a sub-item could carry the same one; the
            // entry must also come from m_windowItems. Such entries keep the check mark that
            // AppendWindowList gave them instead of asking the host.
            const bool listEntry = item->m_nID >= ID_WINDOW_ACTIVE_UNLISTED && item->m_nID <= ID_WINDOW_MORE &&
                                   std::find_if(m_windowItems.begin(), m_windowItems.end(), [item](const auto& w) {
                                       return w.get() == item;
                                   }) != m_windowItems.end();
            if (host && !listEntry && !IsCustomizing())
                host->UpdateCommandUI(command, enabled, checked);
            // An unchecked entry is not made checkable. A toggle caused by choosing a checked one
            // does not last, as the next showing builds new actions.
            if (checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            action->setEnabled(enabled);
            // An entry's own image goes before the one registered for its command. The host can
            // still veto the icon; without a host it is shown.
            const int image = item->m_iImage >= 0 ? item->m_iImage : CommandImage(command);
            if (image >= 0 && (!host || host->IsImageMenuItem(command)))
                action->setIcon(ToolbarImage(image));
            if (item->m_bDefault)
                setDefaultAction(action);
            action->setToolTip(QString::fromStdString(ToolTipForButton(*item)));
            // The chosen entry's prompt goes with the menu, as when it is chosen by its key.
            connect(action, &QAction::triggered, this, [command] {
                ShowPrompt(0);
                SendCommand(command);
            });
            connect(action, &QAction::hovered, this, [command] { ShowPrompt(command); });
        }
        m_actions.push_back(action);
    }
    setToolTipsVisible(ToolTipsEnabled());
    std::vector<CZelToolbarButton*> buttons(m_items.begin(), m_items.end());
    // The table comes last because it must cover the final entries, the window list included.
    m_mnemonics.Rebuild(buttons);
}

QAction* CZelPopupMenu::ActionOf(const CZelToolbarMenuButton* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == item)
            return m_actions[i];
    return nullptr;
}

int CZelPopupMenu::CurrentIndex() const
{
    QAction* current = activeAction();
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (m_actions[i] == current)
            return int(i);
    return -1;
}

int CZelPopupMenu::NextSelectable(int from, int step) const
{
    const int n = int(m_items.size());
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // %. With 5 entries, stepping -1 from 0 gives -1, then 4. Callers pass n with step -1 to
        // start at the last entry and -1 with step +1 to start at the first. If all entries are
        // separators, the result is -1.
        const int i = ((from + step * k) % n + n) % n;
        if (m_items[size_t(i)]->m_nID != ID_SEPARATOR_COMMAND)
            return i;
    }
    return -1;
}

void CZelPopupMenu::MoveTo(int index)
{
    if (index < 0)
        return;
    // A negative index, as NextSelectable gives for a menu of separators, has returned by now, so
    // the lookup is in range.
    setActiveAction(m_actions[size_t(index)]);
    if (m_items[size_t(index)]->m_nID != ID_POPUP_COMMAND)
        ShowPrompt(m_items[size_t(index)]->m_nID);
}

void CZelPopupMenu::Invoke(int index)
{
    ShowPrompt(0);
    QAction* action = m_actions[size_t(index)];
    // A disabled entry leaves the menus open and sends nothing.
    if (!action->isEnabled())
        return;
    // Close the whole chain of menus first, as a chosen entry does, then send the command.
    for (QWidget* w = this; w; w = w->parentWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(w))
            menu->hide();
        // Popups are created with their opener as parent, so the walk goes from sub-menu to parent
        // menu to menu bar, where the highlighted title is released.
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            bar->setActiveAction(nullptr);
    }
    action->trigger();
}

void CZelPopupMenu::Choose(int index)
{
    // The index must be that of the current entry, because the Right key below acts on the active
    // action. HandleKey either passes CurrentIndex or calls MoveTo first.
    CZelToolbarMenuButton* item = m_items[size_t(index)];
    if (item->m_nID == ID_POPUP_COMMAND || item->HasSubItems()) {
        // The current entry holds a sub-menu: it opens as the Right key opens it.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QMenu::keyPressEvent(&right);
    } else {
        Invoke(index);
    }
}

bool CZelPopupMenu::HandleKey(int qtKey, char32_t character)
{
    if (m_items.empty())
        return false;
    const int n = int(m_items.size());
    const int current = CurrentIndex();
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (current < 0)
            return false;
        Choose(current);
        return true;
    }
    case Qt::Key_Up:
        // Without a current entry, Up begins at the end and Down at the start: n - 1 and 0, unless
        // a separator is there.
        MoveTo(NextSelectable(current < 0 ? n : current, -1));
        return true;
    case Qt::Key_End:
        MoveTo(NextSelectable(n, -1));
        return true;
    case Qt::Key_Down:
        MoveTo(NextSelectable(current < 0 ? -1 : current, +1));
        return true;
    case Qt::Key_Home:
        MoveTo(NextSelectable(-1, +1));
        return true;
    default:
        break;
    }
    if (character == 0)
        return false;
    // A character with a single entry chooses it at once. One with none returns false, which
    // leaves the key to QMenu.
    if (m_mnemonics.Count(character) < 2) {
        CZelToolbarButton* found = nullptr;
        if (!m_mnemonics.Lookup(character, found))
            return false;
        // The table was built from m_items in Rebuild, so the loop finds the entry and the index
        // is valid afterwards.
        int index = -1;
        for (int i = 0; i < n; ++i)
            if (m_items[size_t(i)] == found)
                index = i;
        MoveTo(index);
        Choose(index);
        return true;
    }
    // Several entries share the letter: each press moves to the next of them.
    const char32_t c = CMnemonicTable::Normalize(character);
    // The search starts behind the current entry and wraps round. With 5 entries and the letter at
    // 1 and 3, a press at 1 tries 2 and stops at 3; the next tries 4 and 0 and returns to 1.
    // Nothing is invoked, so Enter has to confirm.
    for (int k = 1; k <= n; ++k) {
        const int i = (std::max(current, -1) + k) % n;
        if (m_mnemonics.GetChar(m_items[size_t(i)]) == c) {
            MoveTo(i);
            break;
        }
    }
    return true;
}

void CZelPopupMenu::keyPressEvent(QKeyEvent* event)
{
    // Shift is allowed, while combinations with Ctrl or Alt go straight to QMenu, as do keys that
    // HandleKey does not use, such as Left and Escape.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && HandleKey(event->key(), CharacterOf(event))) {
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// CZelMenuBar

CZelMenuBar::CZelMenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName("59412");
    // Qt's own mnemonic matching is not Turkish-aware: the bar matches Alt+character itself.
    qApp->installEventFilter(this);
}

CZelMenuBar::~CZelMenuBar()
{
    qApp->removeEventFilter(this);
    // The popups point to entries of m_buttons. They are deleted here while those still exist;
    // left to the base class as child widgets, they would outlive them.
    clear();
    for (CZelPopupMenu* popup : m_popups)
        delete popup;
}

void CZelMenuBar::CreateFromMenu(const MENU_TEMPLATE& menu)
{
    // The old popups still refer to the buttons destroyed here, so RecalcLayout must run before
    // control returns to the event loop.
    m_buttons.clear();
    for (const MENU_TEMPLATE& item : menu.items) {
        auto button = std::make_unique<CZelToolbarMenuButton>(item.id, &item, -1, Utf8Truncate(item.text, 256));
        button->OnMoveToBar(CZelToolbarMenuButton::Place::MenuBar);
        button->m_pParentBar = this;
        m_buttons.push_back(std::move(button));
    }
    RecalcLayout();
}

std::vector<CZelToolbarMenuButton*> CZelMenuBar::Buttons() const
{
    std::vector<CZelToolbarMenuButton*> list;
    for (const auto& b : m_buttons)
        list.push_back(b.get());
    return list;
}

void CZelMenuBar::RecalcLayout()
{
    clear();
    // Deferred deletion lets a popup whose own signal led here finish its work first.
    for (CZelPopupMenu* popup : m_popups)
        popup->deleteLater();
    m_popups.clear();
    m_actions.clear();
    for (const auto& button : m_buttons) {
        QAction* action = nullptr;
        if (button->m_nID == ID_POPUP_COMMAND || button->HasSubItems()) {
            auto* popup = new CZelPopupMenu(button.get(), this);
            m_popups.push_back(popup);
            action = addMenu(popup);
        } else {
            action = addAction(QString::fromStdString(button->LabelText()));
            const unsigned command = button->m_nID;
            connect(action, &QAction::triggered, this, [command] { SendCommand(command); });
        }
        // One action is stored per button, in the same order, which ActionOf relies on.
        m_actions.push_back(action);
    }
    std::vector<CZelToolbarButton*> buttons;
    for (const auto& b : m_buttons)
        buttons.push_back(b.get());
    m_mnemonics.Rebuild(buttons);
}

QAction* CZelMenuBar::ActionOf(const CZelToolbarMenuButton* button) const
{
    for (size_t i = 0; i < m_buttons.size() && i < m_actions.size(); ++i)
        if (m_buttons[i].get() == button)
            return m_actions[i];
    return nullptr;
}

CZelPopupMenu* CZelMenuBar::PopupOf(const CZelToolbarMenuButton* button) const
{
    for (CZelPopupMenu* popup : m_popups)
        if (popup->Button() == button)
            return popup;
    return nullptr;
}

void CZelMenuBar::OpenButton(CZelToolbarMenuButton* button)
{
    QAction* action = ActionOf(button);
    if (!action)
        return;
    // Activating the title opens its popup, and aboutToShow fills it. The Home key below needs
    // that order, as an unfilled popup has no entry to highlight.
    setActiveAction(action);
    // The first entry is highlighted, as a Home key in the opened menu does.
    if (CZelPopupMenu* popup = PopupOf(button))
        popup->HandleKey(Qt::Key_Home, 0);
}

bool CZelMenuBar::OnMenuChar(char32_t character)
{
    // Callers treat a true result as a used key, so false is returned for an unknown character and
    // for a button without a menu.
    CZelToolbarButton* found = nullptr;
    if (!m_mnemonics.Lookup(character, found))
        return false;
    auto* button = dynamic_cast<CZelToolbarMenuButton*>(found);
    if (!button || !(button->m_nID == ID_POPUP_COMMAND || button->HasSubItems()))
        return false; // the framework's own handling runs
    OpenButton(button);
    return true;
}

void CZelMenuBar::keyPressEvent(QKeyEvent* event)
{
    // Keyboard mode (a title highlighted, no menu open): characters go through the table.
    const bool plain = !(event->modifiers() & Qt::ControlModifier);
    if (plain && activeAction() && event->key() != Qt::Key_Escape) {
        const char32_t c = CharacterOf(event);
        // Character keys have values from Key_Space up to below Key_Escape. Arrows and Enter lie
        // above and stay with QMenuBar, which moves between titles.
        if (c != 0 && event->key() >= Qt::Key_Space && event->key() < Qt::Key_Escape &&
            OnMenuChar(c)) {
            event->accept();
            return;
        }
    }
    QMenuBar::keyPressEvent(event);
}

bool CZelMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // The bar lays itself out again when a corner widget is shown or hidden (a maximised
    // child window's buttons appear after they were set), so those events go to it.
    if (watched && (watched == cornerWidget(Qt::TopLeftCorner) || watched == cornerWidget(Qt::TopRightCorner)))
        return QMenuBar::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // The press that went with a handled Alt+character reaches the menu that just opened;
    // it must not choose an entry there.
    if (type == QEvent::KeyPress && m_swallowNextPress && widget) {
        m_swallowNextPress = false;
        return true;
    }
    // Keys count only for widgets in the bar's own window, so other windows and dialogs are
    // unaffected. An open menu is excluded because it handles its keys itself.
    if (!widget || !isVisibleTo(window()) || widget->window() != window() || qobject_cast<QMenu*>(widget))
        return false;
    // Shift is not in the mask, so Alt+Shift with a letter still works. Ctrl together with Alt,
    // the way Windows reports AltGr, does not match, and typing characters with AltGr opens no
    // menu.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::AltModifier || type != QEvent::ShortcutOverride)
        return false;
    const char32_t c = CharacterOf(key);
    if (c == 0 || !OnMenuChar(c))
        return false;
    // Accepting the override keeps Qt from running a shortcut for this key and makes it arrive as
    // an ordinary press, which m_swallowNextPress then catches.
    key->accept();
    m_swallowNextPress = true;
    return true;
}

void CZelMenuBar::SetMaximizedChild(QWidget* child)
{
    m_pChild = child;
    m_childButtons.clear();
    // The old corner widgets go in every case, so a null child leaves the bar without buttons and
    // a new child does not add to those of the last.
    delete cornerWidget(Qt::TopLeftCorner);
    delete cornerWidget(Qt::TopRightCorner);
    setCornerWidget(nullptr, Qt::TopLeftCorner);
    setCornerWidget(nullptr, Qt::TopRightCorner);
    if (!child)
        return;
    auto system = std::make_unique<CZelToolbarSystemMenuButton>();
    system->m_pChildWindow = child;
    auto* icon = new QToolButton(this);
    icon->setObjectName("child_system_menu");
    icon->setAutoRaise(true);
    icon->setIcon(child->windowIcon().isNull() ? style()->standardIcon(QStyle::SP_TitleBarMenuButton)
                                               : child->windowIcon());
    icon->setIconSize(QSize(style()->pixelMetric(QStyle::PM_SmallIconSize), style()->pixelMetric(QStyle::PM_SmallIconSize)));
    auto* systemMenu = new QMenu(icon);
    const std::pair<uint32_t, const char*> systemEntries[] = {
        {SC_RESTORE, "&Önceki Boyut"}, {SC_MINIMIZE, "Simge &Durumuna Küçült"}, {SC_CLOSE, "&Kapat\tCtrl+F4"}};
    for (const auto& [command, text] : systemEntries) {
        QAction* a = systemMenu->addAction(QString::fromUtf8(text));
        const uint32_t sc = command;
        connect(a, &QAction::triggered, this, [this, sc] { OnChildButton(sc); });
    }
    icon->setMenu(systemMenu);
    icon->setPopupMode(QToolButton::InstantPopup);
    setCornerWidget(icon, Qt::TopLeftCorner);
    // The system menu button goes in first, followed by minimise, restore and close, the order in
    // which they appear on the bar.
    m_childButtons.push_back(std::move(system));

    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const std::pair<uint32_t, QStyle::StandardPixmap> buttons[] = {
        {SC_MINIMIZE, QStyle::SP_TitleBarMinButton},
        {SC_RESTORE, QStyle::SP_TitleBarNormalButton},
        {SC_CLOSE, QStyle::SP_TitleBarCloseButton}};
    for (const auto& [command, pixmap] : buttons) {
        auto* b = new QToolButton(box);
        b->setObjectName(QString::number(command));
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(pixmap));
        // Each pass makes its own copy, so the lambda keeps its command after the loop has ended.
        const uint32_t sc = command;
        connect(b, &QToolButton::clicked, this, [this, sc] { OnChildButton(sc); });
        row->addWidget(b);
        m_childButtons.push_back(std::make_unique<CZelToolbarMenuButtonsButton>(command));
    }
    setCornerWidget(box, Qt::TopRightCorner);
    // A child widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    box->show();
    icon->show();
}

void CZelMenuBar::OnChildButton(uint32_t systemCommand)
{
    // The child is read at the time of the click, so the buttons act on the one set last, and do
    // nothing when none is set.
    QWidget* child = m_pChild;
    if (!child)
        return;
    switch (systemCommand) {
    case SC_MINIMIZE: child->showMinimized(); break;
    case SC_RESTORE: child->showNormal(); break;
    // close() sends a close event, which the child can refuse, so the window may still be open
    // afterwards.
    case SC_CLOSE: child->close(); break;
    default: break;
    }
}
