#include "architecture/WallDialogs.h"

namespace {

WallSettingsSheetRunner g_sheet = nullptr;
WallParamsDialogRunner g_params = nullptr;

}  // namespace

void SetWallSettingsSheetRunner(WallSettingsSheetRunner runner) { g_sheet = runner; }

bool RunWallSettingsSheet(CDrawWnd* window) { return g_sheet && g_sheet(window); }

void SetWallParamsDialogRunner(WallParamsDialogRunner runner) { g_params = runner; }

bool RunWallParamsDialog(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items)
{
    return g_params && g_params(window, items);
}
