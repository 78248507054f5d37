#pragma once
// The frame's menu bar as a bar of menu buttons: built from a menu resource, its entries keep
// the texts that the shortcut manager writes into them, its mnemonics and those of its popup
// menus follow the Turkish upper-casing, a popup holding the window-management commands lists
// the open child windows, and a maximised child window's icon and buttons sit at its ends.

#include "app/toolbars/MnemonicTable.h"
#include "app/toolbars/ToolbarFrameHost.h"
#include "app/toolbars/ZelToolbarButton.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <vector>

class QToolButton;

// Command ids of the Window list.
enum : unsigned {
    ID_WINDOW_LIST_FIRST = 3000,   // + index of the open child window
    ID_WINDOW_ACTIVE_UNLISTED = 2999,
    ID_WINDOW_MORE = 0xFF09,       // the dialog listing every child window
    ID_WINDOW_MANAGEMENT_FIRST = 57648,
    ID_WINDOW_MANAGEMENT_END = 57664,
};
constexpr int kMaxWindowListEntries = 21;

// True for the ids the Window list gives its window entries. They are numbered after the open
// windows and share their numbers with unrelated string-table texts, so no prompt or tip is
// looked up for them.
bool IsWindowListEntry(unsigned command);

// Appends the Window list to a popup's items: a separator, up to 21 child windows
// (3000 + i, checked when active), "Diğer Pencereler" right after the 21st, and the active
// window when the list does not hold it.
void AppendWindowList(std::vector<std::unique_ptr<CZelToolbarMenuButton>>& items, const CHILD_WINDOW_LIST& windows);

// A popup menu of a menu button (or of a sub-menu entry).
class CZelPopupMenu : public QMenu {
    Q_OBJECT
public:
    CZelPopupMenu(CZelToolbarMenuButton* button, QWidget* parent);

    // Fills the menu from the button's sub-items (and the Window list); runs when it opens.
    void Rebuild();
    // The items as they stand in the menu (the button's and the Window list's).
    const std::vector<CZelToolbarMenuButton*>& Items() const { return m_items; }
    QAction* ActionOf(const CZelToolbarMenuButton* item) const;
    int CurrentIndex() const;
    const CMnemonicTable& Mnemonics() const { return m_mnemonics; }
    CZelToolbarMenuButton* Button() const { return m_pButton; }

    // The popup's keys: Enter, Up/End, Down/Home and mnemonic characters. Returns true
    // when handled.
    bool HandleKey(int qtKey, char32_t character);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MoveTo(int index);
    void Invoke(int index);
    // Opens the entry's sub-menu or invokes its command.
    void Choose(int index);
    int NextSelectable(int from, int step) const;

    CZelToolbarMenuButton* m_pButton;
    std::vector<CZelToolbarMenuButton*> m_items;
    std::vector<std::unique_ptr<CZelToolbarMenuButton>> m_windowItems;
    std::vector<QAction*> m_actions;
    CMnemonicTable m_mnemonics;
};

class CZelMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit CZelMenuBar(QWidget* parent = nullptr);
    ~CZelMenuBar() override;

    // Replaces the buttons by the items of the menu (the default menu of the bar).
    void CreateFromMenu(const MENU_TEMPLATE& menu);
    std::vector<CZelToolbarMenuButton*> Buttons() const;
    // Shows the buttons' texts again (after the shortcut texts changed).
    void RecalcLayout();
    const CMnemonicTable& Mnemonics() const { return m_mnemonics; }
    QAction* ActionOf(const CZelToolbarMenuButton* button) const;
    CZelPopupMenu* PopupOf(const CZelToolbarMenuButton* button) const;

    // Alt and a character anywhere in the frame: opens the menu of that mnemonic.
    // Returns true when handled.
    bool OnMenuChar(char32_t character);

    // Shows a maximised child window's icon (with its system menu) and its minimise, restore
    // and close buttons on the bar; null removes them.
    void SetMaximizedChild(QWidget* child);
    bool HasChildButtons() const { return !m_childButtons.empty(); }
    const std::vector<std::unique_ptr<CZelToolbarButton>>& ChildButtons() const { return m_childButtons; }
    // Sends a child-window button's system command to the child.
    void OnChildButton(uint32_t systemCommand);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenButton(CZelToolbarMenuButton* button);

    std::vector<std::unique_ptr<CZelToolbarMenuButton>> m_buttons;
    std::vector<QAction*> m_actions;
    std::vector<CZelPopupMenu*> m_popups;
    CMnemonicTable m_mnemonics;
    std::vector<std::unique_ptr<CZelToolbarButton>> m_childButtons;
    QPointer<QWidget> m_pChild;
    bool m_swallowNextPress = false;
};
