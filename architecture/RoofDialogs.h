#pragma once
// The roof dialogs as the roof commands reach them: the roof settings dialog and the roof
// plane settings dialog live in architecture/dialogs/ and install themselves here. Without them nothing opens
// and the answer is Cancel.

class CDrawWnd;

using RoofDialogRunner = bool (*)(CDrawWnd* window);

// The roof settings dialog on the roof record of the settings; true on OK.
RoofDialogRunner SetRoofSettingsDialogRunner(RoofDialogRunner runner);
bool RunRoofSettingsDialog(CDrawWnd* window);

// The roof plane settings dialog on the roof plane record of the settings; true on OK.
RoofDialogRunner SetRoofPlaneSettingsDialogRunner(RoofDialogRunner runner);
bool RunRoofPlaneSettingsDialog(CDrawWnd* window);
