#pragma once
// What the drawing windows and their commands ask of the main frame without knowing it: the
// coordinate bar, the context toolbars and the active-layer box, starting a command by its
// id, which window is active, and the state of the Shift and Ctrl keys. The main frame
// installs its implementation; until then (and in tests that install none) the defaults here
// answer: nothing is shown, no key is held, every window counts as active.

#include <cstdint>
#include <string>

class CDrawWnd;

class CMainFrameServices {
public:
    // Key codes of the keys the commands ask about.
    enum : int { KEY_SHIFT = 16, KEY_CONTROL = 17 };

    virtual ~CMainFrameServices() = default;

    // ---- keys ----
    virtual bool IsKeyDown(int /*key*/) { return false; }

    // ---- commands ----
    // Runs the menu or toolbar command of the id for the window (the repeat of the last
    // command, a context-menu choice).
    virtual void OnDrawingCommand(CDrawWnd& /*window*/, int32_t /*commandId*/) {}
    // The window is the frame's active drawing window (only it picks on the timer).
    virtual bool IsActiveDrawingWindow(const CDrawWnd& /*window*/) { return true; }
    // The frame is minimised (the numpad zoom keys do nothing then).
    virtual bool IsMinimised() { return false; }
    // The object clipboard holds objects ("Yapıştır" is offered).
    virtual bool ClipboardHasObjects() { return false; }
    // Closes an open toolbar popup when the client pixel of the window lies outside it.
    virtual void CloseToolbarPopup(CDrawWnd& /*window*/, int32_t /*px*/, int32_t /*py*/) {}
    // The settings dialog of the primitive objects for the window (the dialog installed with
    // SetPrimitiveSettingsDialog).
    virtual void RunPrimitiveSettings(CDrawWnd& window);

    // ---- coordinate bar: boxes X, Y, length, angle (COORDINATE_INPUT's order) ----
    // Shows the values and locks of the active window's COORDINATE_INPUT again.
    virtual void RefreshCoordinateBoxes() {}
    // Empties the box.
    virtual void ClearCoordinateBox(int /*box*/) {}
    // Gives the box the keyboard focus.
    virtual void FocusCoordinateBox(int /*box*/) {}
    // One of the four boxes has the keyboard focus (the user is typing into it).
    virtual bool CoordinateBoxHasFocus() { return false; }
    // The click that the window is handling is the one that took the keyboard back from a
    // coordinate box (the window system moved the focus just before it): it gives no point.
    virtual bool ClickTookKeyboardFromBox() { return false; }

    // ---- control bars ----
    virtual bool HasControlBar(int32_t /*barId*/) { return false; }
    virtual void ShowControlBar(int32_t /*barId*/, bool /*show*/) {}
    // Selects the name in every active-layer combo box of the toolbars.
    virtual void SelectActiveLayerName(const std::string& /*name*/) {}

    // ---- picture windows ----
    // The scene changed (a light placed, a camera moved): the picture windows that show a view
    // render again at the next idle time.
    virtual void RefreshPictureWindows() {}
};

// The primitive settings dialog, which lives above the model: the dialog installs it from its
// own file; RunPrimitiveSettings runs it (nothing while none is installed).
using PrimitiveSettingsDialog = bool (*)(CDrawWnd& window);
PrimitiveSettingsDialog SetPrimitiveSettingsDialog(PrimitiveSettingsDialog dialog);
// Runs the installed dialog and gives its answer; false (Cancel) when none is installed.
bool RunPrimitiveSettingsDialogHook(CDrawWnd& window);

// The installed services; never null (the defaults above until the frame installs its own).
CMainFrameServices& MainFrameServices();
// Installs services (not owned) and returns the previous ones; nullptr puts the defaults back.
CMainFrameServices* SetMainFrameServices(CMainFrameServices* services);
