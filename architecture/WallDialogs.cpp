/*
 * Keeps one replaceable function pointer per wall dialog: each setter swaps a runner in and hands
 * back the previous one, and each run call answers false while no runner is installed.
 */
#include "architecture/WallDialogs.h"

#include <utility>

namespace {

WallSettingsSheetRunner g_sheet = nullptr;
WallParamsDialogRunner g_params = nullptr;

}  // namespace

WallSettingsSheetRunner SetWallSettingsSheetRunner(WallSettingsSheetRunner runner) { return std::exchange(g_sheet, runner); }

bool RunWallSettingsSheet(CDrawWnd* window) { return g_sheet && g_sheet(window); }

WallParamsDialogRunner SetWallParamsDialogRunner(WallParamsDialogRunner runner) { return std::exchange(g_params, runner); }

bool RunWallParamsDialog(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items)
{
    return g_params && g_params(window, items);
}
