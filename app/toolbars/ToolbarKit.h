#pragma once
// Shared state of the toolbar kit: the menu and toolbar resources the bars are built from,
// the text of a command (status prompt and tool tip), the filter of commands that toolbars
// and the customisation sheet leave out, the one image per command that all bars share, the
// tool-tip option and the customisation mode.

#include <QIcon>

#include <functional>
#include <string>
#include <vector>

class CZelToolbarCustomize;

// Command ids with a meaning of their own.
enum : unsigned {
    ID_SEPARATOR_COMMAND = 0,       // a separator
    ID_POPUP_COMMAND = 0xFFFFFFFFu, // an entry that opens a sub-menu
};

// One entry of a menu resource: id 0 is a separator, ID_POPUP_COMMAND a sub-menu.
struct MENU_TEMPLATE {
    unsigned id = 0;
    std::string text;
    std::vector<MENU_TEMPLATE> items;
    bool isDefault = false;
};

// Menu and toolbar resources by id. The main frame registers the program's own; tests
// register small ones. An id without a resource gives null.
void SetMenuResource(int resourceId, MENU_TEMPLATE menu);
const MENU_TEMPLATE* FindMenuResource(int resourceId);
void SetToolbarResource(int resourceId, std::vector<unsigned> commands);
const std::vector<unsigned>* FindToolbarResource(int resourceId);

// The string-table text of a command: its status prompt, a line break and its tool tip.
// Tests may install their own source; null restores the string table.
using CommandStringSource = std::function<std::string(unsigned command)>;
void SetCommandStringSource(CommandStringSource source);
std::string CommandString(unsigned command);
// The part after the first line break (the tool tip), empty when there is none.
std::string CommandTipText(unsigned command);
// The part before it (the status prompt).
std::string CommandPromptText(unsigned command);

// The compiled-in set of commands that toolbars built with shared images and the
// customisation sheet leave out: the structural commands (IsStructuralCommandId) unless
// another filter is installed.
void SetExcludedCommandFilter(std::function<bool(unsigned command)> filter);
bool IsExcludedCommand(unsigned command);

// The image list that every bar shares, and the map from command to image index. An image
// index that a button gets (>= 0) is recorded for its command; -1 asks the map.
int AddToolbarImage(const QIcon& icon);
QIcon ToolbarImage(int index);
int ToolbarImageCount();
void MapCommandImage(unsigned command, int image);
int CommandImage(unsigned command);            // -1 when the command has none
int ApplyImageMapRule(unsigned command, int image);
// Gives a command without an image a pictogram of its own, drawn in code, and returns it.
int EnsureCommandImage(unsigned command);
// Empties the image list and the map (tests).
void ResetToolbarImages();

// Tool tips on bars and popup menus (the toolbars page's "&Yardımları Göster").
bool ToolTipsEnabled();
void EnableToolTips(bool on);

// The kit's customisation mode: bars accept dropped buttons and let them be dragged away.
bool IsCustomizing();
CZelToolbarCustomize* ActiveCustomizeSheet();
void SetActiveCustomizeSheet(CZelToolbarCustomize* sheet);

// The drag format of toolbar buttons between bars and the customisation sheet.
extern const char* const kToolbarButtonMimeType;
