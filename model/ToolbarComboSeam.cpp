/*
 * Forwards toolbar requests to one shared set of handlers. Each call tests its own handler first,
 * so a partly filled set works.
 */
#include "model/ToolbarComboSeam.h"

#include <utility>

namespace {
// Built on first use with empty handlers, so calls before any installation do nothing.
TOOLBAR_COMBO_SEAM& Installed()
{
    static TOOLBAR_COMBO_SEAM seam;
    return seam;
}
}  // namespace

TOOLBAR_COMBO_SEAM SetToolbarComboSeam(TOOLBAR_COMBO_SEAM seam)
{
    // Replaces the whole set, not single handlers; passing the returned set back in restores the
    // former state.
    return std::exchange(Installed(), std::move(seam));
}

void AddToolbarComboItem(int32_t commandId, const std::string& text)
{
    if (Installed().addItem)
        Installed().addItem(commandId, text);
}

void ClearToolbarComboItems(int32_t commandId)
{
    if (Installed().clearItems)
        Installed().clearItems(commandId);
}

void SelectToolbarComboItem(int32_t commandId, const std::string& text)
{
    if (Installed().selectItem)
        Installed().selectItem(commandId, text);
}

std::string ToolbarComboText(int32_t commandId)
{
    return Installed().text ? Installed().text(commandId) : std::string();
}

void SetToolbarComboText(int32_t commandId, const std::string& text)
{
    if (Installed().setText)
        Installed().setText(commandId, text);
}

void RequestPictureRefresh()
{
    if (Installed().refreshPictures)
        Installed().refreshPictures();
}
