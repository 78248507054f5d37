#pragma once
// CBmpCommand: "BMP" places a picture of the bitmap defaults' file and size with one click at
// its lower left corner; "BMP SETTINGS" opens the bitmap settings dialog first. When the
// defaults name no existing file the user is told, the dialog opens, and the command tries
// once more before it gives up.

#include "drafting/PlacingCommand.h"

#include <cstdint>
#include <memory>

class CBitmapObject;

// The bitmap settings dialog on the bitmap defaults, installed by the application; true on OK.
using BitmapSettingsDialog = bool (*)(CDrawWnd* window);
// Returns the one installed before.
BitmapSettingsDialog SetBitmapSettingsDialog(BitmapSettingsDialog dialog);
bool RunBitmapSettingsDialog(CDrawWnd* window);

class CBmpCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_BMP = 13710,
        ID_BMP_SETTINGS = 13720,
        TOOLBAR_BMP = 15114,
    };
    enum : int { IDS_FILE_MISSING = 57824 };

    CBmpCommand(CDrawWnd* window, const std::string& name);
    ~CBmpCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    const CBitmapObject* GetObject() const { return m_object.get(); }
    int GetAttempts() const { return m_attempts; }

private:
    void RunSettingsDialog();

    std::unique_ptr<CBitmapObject> m_object;
    int m_attempts = 0;
};
