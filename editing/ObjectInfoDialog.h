#pragma once
// The object information sheet as OINFO reaches it: it lives in editing/dialogs/ and installs
// itself here. Without it nothing opens and the answer is Cancel.

class CDrawObject;

// Shows the object's values read-only; 1 (OK, or a left click in the sheet) or 2 (Cancel, or
// a right click).
using ObjectInfoDialogRunner = int (*)(const CDrawObject& object);
ObjectInfoDialogRunner SetObjectInfoDialogRunner(ObjectInfoDialogRunner runner);
int RunObjectInfoDialog(const CDrawObject& object);
