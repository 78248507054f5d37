// The context-toolbar combo boxes and the picture refresh of the placing commands, through
// the toolbar manager and the main frame.

#include "app/MainFrame.h"
#include "app/ToolbarManager.h"
#include "model/ToolbarComboSeam.h"
#include "platform/ModalDriver.h"

namespace {

TOOLBAR_COMBO_SEAM FrameCombos()
{
    TOOLBAR_COMBO_SEAM seam;
    seam.addItem = [](int32_t id, const std::string& text) { SetComboButtonItem(unsigned(id), text); };
    seam.selectItem = [](int32_t id, const std::string& text) {
        // A box that lacks the text gets it, selected.
        if (!SelectComboButtonItem(unsigned(id), text)) {
            SetComboButtonItem(unsigned(id), text);
            SelectComboButtonItem(unsigned(id), text);
        }
    };
    seam.text = [](int32_t id) {
        std::string text;
        GetComboButtonText(unsigned(id), text);
        return text;
    };
    seam.setText = [](int32_t id, const std::string& text) { SetComboButtonText(unsigned(id), text); };
    seam.clearItems = [](int32_t id) { ClearComboButtons(unsigned(id)); };
    seam.refreshPictures = [] {
        if (auto* frame = dynamic_cast<CMainFrame*>(MainFrameWindow()))
            frame->SetPictureWindowsNeedRefresh(true);
    };
    return seam;
}

const bool g_installed = (SetToolbarComboSeam(FrameCombos()), true);

}  // namespace
