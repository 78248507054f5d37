/*
 * Builds a menu as a tree of entries, looking up each label's text as it is appended, and lists
 * the command ids depth first.
 */
#include "model/ContextMenu.h"

#include "platform/StringTable.h"

void CONTEXT_MENU::AppendItem(int32_t commandId, int32_t labelId)
{
    CONTEXT_MENU_ITEM item;
    item.kind = CONTEXT_MENU_ITEM::ITEM;
    item.commandId = commandId;
    item.labelId = labelId;
    item.label = ResText(labelId);
    items.push_back(std::move(item));
}

void CONTEXT_MENU::AppendSeparator()
{
    // A submenu counts as an item here, so a separator may follow it.
    if (items.empty() || items.back().kind == CONTEXT_MENU_ITEM::SEPARATOR)
        return;
    CONTEXT_MENU_ITEM item;
    item.kind = CONTEXT_MENU_ITEM::SEPARATOR;
    items.push_back(std::move(item));
}

void CONTEXT_MENU::AppendSubMenu(CONTEXT_MENU&& submenu, int32_t labelId)
{
    CONTEXT_MENU_ITEM item;
    item.kind = CONTEXT_MENU_ITEM::SUBMENU;
    item.labelId = labelId;
    item.label = ResText(labelId);
    item.items = std::move(submenu.items);
    // A moved-from vector has no promised contents, so the clear leaves the caller's menu surely
    // empty.
    submenu.items.clear();
    items.push_back(std::move(item));
}

namespace {

// Separators match neither branch. Item 5, a submenu of 7 and 8, then item 9 give 5, 7, 8, 9.
void CollectIds(const std::vector<CONTEXT_MENU_ITEM>& items, std::vector<int32_t>& ids)
{
    for (const CONTEXT_MENU_ITEM& item : items) {
        if (item.kind == CONTEXT_MENU_ITEM::ITEM)
            ids.push_back(item.commandId);
        else if (item.kind == CONTEXT_MENU_ITEM::SUBMENU)
            CollectIds(item.items, ids);
    }
}

} // namespace

std::vector<int32_t> CONTEXT_MENU::CommandIds() const
{
    std::vector<int32_t> ids;
    CollectIds(items, ids);
    return ids;
}
