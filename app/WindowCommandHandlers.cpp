// The drawing window's own commands whose work needs the application layer: saving the
// drawing as DXF and printing it from the print preview.

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "widgets/RunModal.h"
#include "widgets/ZelFileDlg.h"
#include "model/DrawWnd.h"
#include "model/WindowCommands.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"
#include "view/DxfExport.h"

namespace {

enum : int { IDS_DXF_FILTER = 21190, IDS_SAVE_AS_DXF = 21200 };

// The file name, then the options and the export. A failed export has told the user and
// left any previous file as it was.
void SaveAsDxf(CDrawWnd& window)
{
    std::string filter, title;
    LoadResString(filter, IDS_DXF_FILTER);
    LoadResString(title, IDS_SAVE_AS_DXF);
    CZelFileDlg dialog(false, "DXF", "", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter,
                       MainFrameWindow());
    dialog.SetTitle(title);
    if (RunModal(dialog) != IDOK)
        return;
    SaveDxf(window, dialog.GetPathName());
}

void PrintWindow(CDrawWnd& window)
{
    CPrintView& view = TheApp().PrintView();
    view.SetWindowToPrint(&window);
    view.Print();
}

const bool installed = [] {
    SetWindowCommandHandler(CDrawWnd::ID_SAVE_DXF, &SaveAsDxf);
    SetWindowCommandHandler(CDrawWnd::ID_PRINT, &PrintWindow);
    // The main frame offers the active window the ids it does not carry out itself.
    CMainFrame::SetWindowCommandHandler(
        [](CDrawWnd& window, unsigned id) { return window.OnWindowCommand(int32_t(id)); },
        [](CDrawWnd& window, unsigned id) {
            const CDrawWnd::COMMAND_STATE state = window.GetCommandState(int32_t(id));
            CMainFrame::WINDOW_COMMAND_UI ui;
            ui.carried = HasWindowCommand(int32_t(id));
            ui.decides = state.handled;
            ui.enabled = state.enabled;
            ui.checked = state.checked;
            return ui;
        });
    return true;
}();

} // namespace
