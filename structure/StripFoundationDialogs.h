#pragma once
// The strip foundation settings sheet as the structure commands reach it: the sheet lives in
// app/ and installs itself here. Without it nothing opens and the answer is Cancel.

class CDrawWnd;
class CStripFoundation;

// The sheet for the defaults (no foundation) or for one foundation; true on OK.
using StripFoundationSheetRunner = bool (*)(CDrawWnd* window, CStripFoundation* foundation);
StripFoundationSheetRunner SetStripFoundationSheetRunner(StripFoundationSheetRunner runner);
bool RunStripFoundationSheet(CDrawWnd* window, CStripFoundation* foundation);
