#pragma once
// The program's menu bar (menu 150) as one resource: every menu, sub-menu and entry with its
// command id and the status text the bar shows while the entry is highlighted. The toolbar
// resources (the three main toolbars, the object toolbars and the command categories of the
// customisation sheet) are listed beside it.

#include "app/toolbars/ToolbarKit.h"

#include <string>
#include <vector>

// Standard ids of the status bar and of the MDI window commands.
enum : unsigned {
    ID_VIEW_STATUS_BAR = 59393,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE = 57652,
    ID_APP_EXIT = 57665,
};

// The menu tree of the main frame.
MENU_TEMPLATE MainMenuTemplate();

// The status text and tool tip of a command of the menu tree ("text\ntip"); empty for an id
// the tree does not hold.
std::string MenuCommandString(unsigned command);

// Every command id of the menu tree, in menu order (each once).
std::vector<unsigned> MenuCommandIds();

// The toolbar ids: three main toolbars, the object toolbars in creation order and the
// customisation categories.
const std::vector<int>& MainToolbarIds();
const std::vector<int>& ObjectToolbarIds();
const std::vector<int>& CategoryToolbarIds();

// Registers menu 150, the toolbar resources and the command texts with the toolbar kit.
void RegisterShellResources();
