#pragma once
// What placing commands ask of the main frame beyond CMainFrameServices: the combo boxes of
// their context toolbar (filled and selected by command id) and a refresh of the picture
// windows at the frame's next idle time. The frame installs the real handlers; without them
// nothing is shown and every selection counts as made.

#include <cstdint>
#include <functional>
#include <string>

struct TOOLBAR_COMBO_SEAM {
    // Adds the text to every combo box of the command id.
    std::function<void(int32_t commandId, const std::string& text)> addItem;
    // Selects the text in every combo box of the command id, adding it where it is missing.
    std::function<void(int32_t commandId, const std::string& text)> selectItem;
    // The text of the command's combo box that changed last.
    std::function<std::string(int32_t commandId)> text;
    std::function<void()> refreshPictures;
    // Puts the text into the edit field of the command's combo boxes (typed-in values).
    std::function<void(int32_t commandId, const std::string& text)> setText;
    // Empties the lists of the command's combo boxes (a list filled anew keeps its order).
    std::function<void(int32_t commandId)> clearItems = nullptr;
};

// Installs the handlers and returns the previous ones.
TOOLBAR_COMBO_SEAM SetToolbarComboSeam(TOOLBAR_COMBO_SEAM seam);
void AddToolbarComboItem(int32_t commandId, const std::string& text);
void ClearToolbarComboItems(int32_t commandId);
void SelectToolbarComboItem(int32_t commandId, const std::string& text);
std::string ToolbarComboText(int32_t commandId);
void SetToolbarComboText(int32_t commandId, const std::string& text);
void RequestPictureRefresh();
