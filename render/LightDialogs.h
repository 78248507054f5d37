#pragma once
// The hook through which the light and camera commands reach their settings dialog, which
// edits the defaults record of a kind (lights for kinds 1 to 3, cameras for 4). The dialog
// folder installs the runner; with none installed nothing opens and the answer is Cancel.

#include <cstdint>

class CDrawWnd;

enum : int { IDD_LIGHT_SETTINGS = 10260, IDD_CAMERA_SETTINGS = 10270 };

// Runs the dialog of that id on the defaults of the kind; true on OK.
using LightDlgRunner = bool (*)(CDrawWnd* window, int dialogId, int32_t kind);
// Returns the runner it replaces.
LightDlgRunner SetLightDlgRunner(LightDlgRunner runner);
bool RunLightDlg(CDrawWnd* window, int dialogId, int32_t kind);
