#pragma once
// Writing a drawing window as an ASCII DXF file: HEADER, TABLES, BLOCKS and ENTITIES, every
// object drawn through the DXF device. The file is complete or not there at all: it is
// written under a temporary name and renamed over the target at the end.

#include "view/DxfDevice.h"

#include <string>

class CDrawWnd;

enum : int {
    IDS_CANNOT_OPEN_FILE = 20140,   // "Dosya Açılamadı."
    IDS_CANNOT_WRITE_FILE = 20141,  // "Dosya %s\nyazılamadı."
};

enum DXF_RESULT {
    DXF_WRITTEN = 0,
    DXF_CANCELLED = 1,      // the options dialog was cancelled
    DXF_CANNOT_OPEN = 2,    // message 20140 shown, nothing written
    DXF_WRITE_FAILED = 3,   // message 20141 shown, nothing left at the path
};

// The export options as the drafting settings keep them.
DXF_OPTIONS GetDxfOptions();
void SetDxfOptions(const DXF_OPTIONS& options);

// The options dialog (the application layer installs it): true on OK, the options chosen
// then stand in the settings. Without one installed the export uses the settings as they are.
using DxfOptionsDialog = bool (*)(CDrawWnd& window);
DxfOptionsDialog SetDxfOptionsDialog(DxfOptionsDialog dialog);

// The options dialog, then the export with the options chosen (DXF_CANCELLED on Cancel).
DXF_RESULT SaveDxf(CDrawWnd& window, const std::string& path);
// The export alone. The window's output device is the DXF device meanwhile and is put back
// at the end.
DXF_RESULT ExportDxf(CDrawWnd& window, const std::string& path, const DXF_OPTIONS& options);
