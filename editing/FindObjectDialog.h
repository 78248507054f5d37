#pragma once
// The find dialog as FIND reaches it: it lives in editing/dialogs/ and installs itself here.
// Without it nothing opens.

class CDrawWnd;

using FindObjectDialogRunner = void (*)(CDrawWnd& window);
FindObjectDialogRunner SetFindObjectDialogRunner(FindObjectDialogRunner runner);
void RunFindObjectDialog(CDrawWnd& window);
