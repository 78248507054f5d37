#pragma once
// The library settings dialog as the LIBRARY command reaches it: the dialog lives in architecture/dialogs/ and
// installs itself here. Without it nothing opens and the answer is Cancel.

class CDrawWnd;

// The dialog for the library record of the settings; true on OK.
using LibrarySettingsDlgRunner = bool (*)(CDrawWnd* window);
LibrarySettingsDlgRunner SetLibrarySettingsDlgRunner(LibrarySettingsDlgRunner runner);
bool RunLibrarySettingsDlg(CDrawWnd* window);
