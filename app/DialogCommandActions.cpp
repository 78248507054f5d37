// The one-shot commands whose dialogs live in the application layer: layers, plotting, pen
// thicknesses and the window's object drawing filter.

#include "app/LayerDialog.h"
#include "app/ObjectDrawSettingsDlg.h"
#include "app/PenThicknessDlg.h"
#include "app/PlotterSettingsDlg.h"
#include "app/DesignerApp.h"
#include "app/PrintView.h"
#include "widgets/RunModal.h"
#include "model/DrawWnd.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "view/DialogCommand.h"

namespace {

enum : int { IDS_PICK_PLOT_WINDOW = 20070 };

void RunLayerDialog(CDrawWnd& window)
{
    CLayerDialog dialog(window, MainFrameWindow());
    RunModal(dialog);
}

// The plotter settings; its window button ends it with the pick result, and the next two
// clicks in the drawing then pick the plot window and start "PLOT" again. Without a printer,
// OK prints the plot into a PDF file: an OK that printed nothing would leave the user
// waiting for paper.
void RunPlotDialog(CDrawWnd& window)
{
    CPlotterSettingsDlg dialog(&window, MainFrameWindow());
    dialog.SetBackFromPick(window.IsPlotWindowPick());
    window.SetPlotWindowPick(false);
    const int result = RunModal(dialog);
    if (result == CPlotterSettingsDlg::kPickResult) {
        window.SetPlotWindowPick(true);
        ShowStatusMessageId(IDS_PICK_PLOT_WINDOW);
    } else if (result == IDOK && !CPrintView::PrinterInstalled()) {
        CPrintView& view = TheApp().PrintView();
        view.SetWindowToPrint(&window);
        if (view.CheckPlotSetup())
            view.Print();
    }
}

void RunPenThicknessDialog(CDrawWnd& /*window*/)
{
    CPenThicknessDlg dialog(MainFrameWindow());
    RunModal(dialog);
}

void RunObjectDrawSettings(CDrawWnd& window)
{
    RunObjectDrawSettingsDialog(window);
}

const bool registered =
    RegisterDialogAction(CDialogCommand::ID_DDLMODES, "DDLMODES", &RunLayerDialog) &&
    RegisterDialogAction(CDialogCommand::ID_PLOT, "PLOT", &RunPlotDialog) &&
    RegisterDialogAction(CDialogCommand::ID_PENTHICK, "PENTHICK", &RunPenThicknessDialog) &&
    RegisterDialogAction(CDialogCommand::ID_EDRWSET, "EDRWSET", &RunObjectDrawSettings);

} // namespace
