#pragma once
// The fillet and chamfer settings dialog as FILLET SETTINGS and CHAMFER SETTINGS reach it: it
// lives in editing/dialogs/ and installs itself here. Without it nothing opens and the answer
// is Cancel.

class CDrawWnd;

// Edits the two chamfer distances and the fillet radius of the settings; true on OK.
using FilletChamferDialogRunner = bool (*)(CDrawWnd* window);
FilletChamferDialogRunner SetFilletChamferDialogRunner(FilletChamferDialogRunner runner);
bool RunFilletChamferDialog(CDrawWnd* window);
