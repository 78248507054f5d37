// The toolbar combo boxes of the placing commands, reached through the kit's combo buttons.

#include "app/toolbars/ZelToolbarButton.h"
#include "model/ToolbarComboSeam.h"

namespace {

TOOLBAR_COMBO_SEAM KitCombos()
{
    TOOLBAR_COMBO_SEAM seam;
    seam.addItem = [](int32_t id, const std::string& text) {
        for (CZelToolbarComboBoxButton* button : CZelToolbarComboBoxButton::ButtonsOfCommand(unsigned(id)))
            button->AddItem(text);
    };
    seam.selectItem = [](int32_t id, const std::string& text) {
        for (CZelToolbarComboBoxButton* button : CZelToolbarComboBoxButton::ButtonsOfCommand(unsigned(id)))
            if (!button->SelectItem(text)) {
                button->AddItem(text);
                button->SelectItem(text);
            }
    };
    seam.text = [](int32_t id) {
        for (CZelToolbarComboBoxButton* button : CZelToolbarComboBoxButton::ButtonsOfCommand(unsigned(id)))
            if (std::optional<std::string> text = button->GetItemText(-1))
                return *text;
        return std::string();
    };
    return seam;
}

const bool g_installed = (SetToolbarComboSeam(KitCombos()), true);

}  // namespace
