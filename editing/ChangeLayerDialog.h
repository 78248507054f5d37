#pragma once
// The change-layer dialog as SETLAYER reaches it: it lives in editing/dialogs/ and installs
// itself here. Without it nothing opens and the answer is Cancel.

#include <string>
#include <vector>

class CDrawObject;
class CDrawWnd;

// Offers the window's layers, the objects' shared layer chosen at first; true on OK with the
// chosen layer's name (empty when none was chosen).
using ChangeLayerDialogRunner = bool (*)(CDrawWnd* window, const std::vector<CDrawObject*>& objects,
                                         std::string& layerName);
ChangeLayerDialogRunner SetChangeLayerDialogRunner(ChangeLayerDialogRunner runner);
bool RunChangeLayerDialog(CDrawWnd* window, const std::vector<CDrawObject*>& objects,
                          std::string& layerName);
