/*
 * Runs a DXF export from the stored options to the finished file. SaveDxf lets an installed dialog
 * change the settings, then reads them back and passes them to ExportDxf. That function puts a DXF
 * device into the window, has the sections written in file order, and commits the file. Failures
 * come back as a result code after a message box.
 */
#include "view/DxfExport.h"

#include "utilities/MessageBoxes.h"
#include "model/DrawObject.h"
#include "model/Project.h"
#include "model/SectionSymbol.h"
#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "platform/WaitCursor.h"
#include "model/DrawWnd.h"
#include "view/DxfFile.h"

#include <utility>

namespace {

// Puts the window's previous device back however the export ends.
class CDeviceSwap {
public:
    CDeviceSwap(CDrawWnd& window, COutputDevice* device)
        : m_window(window), m_previous(window.SetOutputDevice(device))
    {
    }
    ~CDeviceSwap() { m_window.SetOutputDevice(m_previous); }
    CDeviceSwap(const CDeviceSwap&) = delete;
    CDeviceSwap& operator=(const CDeviceSwap&) = delete;

private:
    CDrawWnd& m_window;
    COutputDevice* m_previous;
};

} // namespace

DXF_OPTIONS GetDxfOptions()
{
    const CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    DXF_OPTIONS options;
    // Only a stored 1 turns an option on; 0, 2 or any other byte reads as false, whatever the
    // defaults in DXF_OPTIONS.
    options.objectsAsBlocks = drafting.GetByte(DraftingField::DxfObjectsAsBlocks) == 1;
    options.fontsAsOutlines = drafting.GetByte(DraftingField::DxfTextOutlines) == 1;
    return options;
}

void SetDxfOptions(const DXF_OPTIONS& options)
{
    CRawRecord drafting = TheSettings().Record(DRAFTING_DEFAULTS);
    drafting.SetByte(DraftingField::DxfObjectsAsBlocks, options.objectsAsBlocks ? 1 : 0);
    drafting.SetByte(DraftingField::DxfTextOutlines, options.fontsAsOutlines ? 1 : 0);
}

namespace {
DxfOptionsDialog g_optionsDialog = nullptr;
}

DxfOptionsDialog SetDxfOptionsDialog(DxfOptionsDialog dialog)
{
    // Hands back the dialog installed before, so a caller can restore it later.
    return std::exchange(g_optionsDialog, dialog);
}

DXF_RESULT SaveDxf(CDrawWnd& window, const std::string& path)
{
    if (g_optionsDialog && !g_optionsDialog(window))
        return DXF_CANCELLED;
    // The options are read only now because the dialog leaves its choices in the settings.
    return ExportDxf(window, path, GetDxfOptions());
}

DXF_RESULT ExportDxf(CDrawWnd& window, const std::string& path, const DXF_OPTIONS& options)
{
    // The drawing as committed: a step under way (a joint being dragged) ends first.
    window.EndStepUnderWay();
    CDxfFile file;
    if (!file.Open(path)) {
        MessageBoxRes(IDS_CANNOT_OPEN_FILE, MB_ICONINFORMATION);
        return DXF_CANNOT_OPEN;
    }
    bool written = false;
    {
        CDxfDevice device(&window, &file, options);
        // Declared after the device, so it is destroyed first: the window has its previous device
        // back before this one ceases to exist.
        CDeviceSwap swap(window, &device);
        CWaitCursor wait;

        device.WriteHeader();
        device.WriteTables();
        device.WriteBlocks();
        device.BeginEntities();
        CDxfDevice::ForEachExported(window, [&](CDrawObject* object) {
            // The blocks already hold the geometry, so an INSERT is enough here; without blocks
            // the object draws its entities now.
            if (options.objectsAsBlocks)
                device.WriteInsert(*object);
            else
                object->Render(false);
        });
        // The section marks lie in plan coordinates as the objects do.
        DrawSectionSymbols(window);
        // The offset is the objects' only: nothing written after them takes it.
        device.ClearOffset();
        device.Finish();
        // Write errors from the earlier steps surface here too, since the file remembers them
        // until Commit.
        written = file.Commit();
    }
    if (!written) {
        // Shown outside the block, when the wait cursor and the DXF device are already gone.
        MessageBoxFileNotWritten(path);
        return DXF_WRITE_FAILED;
    }
    return DXF_WRITTEN;
}
