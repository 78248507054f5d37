#include "architecture/RoofDialogs.h"

namespace {

RoofDialogRunner g_roof = nullptr;
RoofDialogRunner g_plane = nullptr;

}  // namespace

void SetRoofSettingsDialogRunner(RoofDialogRunner runner) { g_roof = runner; }

bool RunRoofSettingsDialog(CDrawWnd* window) { return g_roof && g_roof(window); }

void SetRoofPlaneSettingsDialogRunner(RoofDialogRunner runner) { g_plane = runner; }

bool RunRoofPlaneSettingsDialog(CDrawWnd* window) { return g_plane && g_plane(window); }
