#pragma once
// A right-button menu as the commands build it: items with their command ids and labels,
// separators and submenus. The model builds it without knowing any widget; the window's widget
// shows it (CDrawWndHost::ShowContextMenu) and hands back the command id the user chose.

#include <cstdint>
#include <string>
#include <vector>

struct CONTEXT_MENU_ITEM {
    enum Kind : int { ITEM, SEPARATOR, SUBMENU };
    Kind kind = ITEM;
    int32_t commandId = 0;   // ITEM only
    int32_t labelId = 0;     // string-table id of the label (ITEM, SUBMENU)
    std::string label;       // the label's text
    std::vector<CONTEXT_MENU_ITEM> items;   // SUBMENU only
};

struct CONTEXT_MENU {
    std::vector<CONTEXT_MENU_ITEM> items;

    bool IsEmpty() const { return items.empty(); }
    void Clear() { items.clear(); }
    // An item labelled with the string-table text of the id.
    void AppendItem(int32_t commandId, int32_t labelId);
    // A separator, only after an item (never two in a row, never first).
    void AppendSeparator();
    // Takes the built submenu's items.
    void AppendSubMenu(CONTEXT_MENU&& submenu, int32_t labelId);
    // The command ids of every item, submenus included, in menu order ("-" separators as 0
    // are left out); for tests and the keyboard accelerators of the widget.
    std::vector<int32_t> CommandIds() const;
};
