#pragma once
// The door/window settings sheet as the door/window command reaches it: the sheet lives in
// app/ and installs itself here. Without it nothing opens and the answer is Cancel.

class CDrawWnd;

// The sheet for the door/window record of the settings; true on OK.
using DioSettingsSheetRunner = bool (*)(CDrawWnd* window);
DioSettingsSheetRunner SetDioSettingsSheetRunner(DioSettingsSheetRunner runner);
bool RunDioSettingsSheet(CDrawWnd* window);
