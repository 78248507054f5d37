#pragma once
// The main frame's menus as a user opens them: the action of a command found in the menu
// bar's popups.

#include "app/MainFrame.h"
#include "app/toolbars/ZelMenuBar.h"

#include <QAction>

#include <functional>

// The action of a command in the frame's menus (the popups filled as when they open); null
// when no menu holds it.
inline QAction* FrameMenuAction(CMainFrame& frame, unsigned id)
{
    std::function<QAction*(CZelPopupMenu*)> find = [&](CZelPopupMenu* popup) -> QAction* {
        popup->Rebuild();
        for (QAction* action : popup->actions()) {
            if (auto* sub = qobject_cast<CZelPopupMenu*>(action->menu()))
                if (QAction* found = find(sub))
                    return found;
            if (action->data().toUInt() == id)
                return action;
        }
        return nullptr;
    };
    for (CZelToolbarMenuButton* button : frame.MenuBarOfFrame()->Buttons())
        if (CZelPopupMenu* popup = frame.MenuBarOfFrame()->PopupOf(button))
            if (QAction* found = find(popup))
                return found;
    return nullptr;
}
