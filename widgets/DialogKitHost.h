#pragma once
// What the dialog kit asks of the program around it, and what it keeps between dialogs.
// The application installs its host while it exists; without one (the kit on its own, as in
// its tests) colour swatches are black, pens read 0.5 mm and keep no change, and no window
// takes the keyboard back after a modal dialog.

#include <cstdint>

class QWidget;
struct PREVIEW_CAMERA;

class CDialogKitHost {
public:
    virtual ~CDialogKitHost() = default;
    // The colour of a colour index 0..500 (0x00BBGGRR).
    virtual uint32_t GetColorRef(int index) = 0;
    // Millimetres of the printed pen of a colour index, and its change.
    virtual double GetPenThickness(int index) = 0;
    virtual void SetPenThickness(int index, double mm) = 0;
    // The widget of the active drawing window, which gets the keyboard back after a modal
    // dialog; null when none is active.
    virtual QWidget* ActiveDrawingWidget() = 0;
    // The application's camera of a kind of 3D preview (PREVIEW_KIND), which a preview
    // starts from and leaves where the user turned it; null keeps each preview's to itself.
    virtual PREVIEW_CAMERA* PreviewCamera(int kind)
    {
        (void)kind;
        return nullptr;
    }
};

// The installed host, or null.
CDialogKitHost* DialogKitHost();
// The installed host's preview camera of the kind, or null.
PREVIEW_CAMERA* ApplicationPreviewCamera(int kind);
// Installs a host (not owned; null for none) and returns the previous one.
CDialogKitHost* SetDialogKitHost(CDialogKitHost* host);

// The page each kind of settings sheet showed last: 0 at start, kept while the program runs,
// never saved. Each sheet kind has its own slot number below kSheetPageSlots.
constexpr int kSheetPageSlots = 27;
int* SheetLastPageSlot(int sheet);
