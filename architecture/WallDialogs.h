#pragma once
// The wall dialogs as the wall commands reach them: the wall settings sheet and the wall
// parameters dialog live in architecture/dialogs/ and install themselves here. Without them nothing opens and
// the answer is Cancel.

#include <vector>

class CDrawWnd;
struct WALLEDIT_ITEM;

// The wall settings sheet for the wall record of the settings; true on OK.
using WallSettingsSheetRunner = bool (*)(CDrawWnd* window);
WallSettingsSheetRunner SetWallSettingsSheetRunner(WallSettingsSheetRunner runner);
bool RunWallSettingsSheet(CDrawWnd* window);

// The wall parameters dialog for the picked walls; true on OK.
using WallParamsDialogRunner = bool (*)(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items);
WallParamsDialogRunner SetWallParamsDialogRunner(WallParamsDialogRunner runner);
bool RunWallParamsDialog(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items);
