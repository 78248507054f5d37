#pragma once
// CLdimCommand: places level marks with one click each. "LDIM SETTINGS" edits the defaults
// first and then goes on as LDIM.

#include "drafting/PlacingCommand.h"

// The level mark settings dialog, installed by the application: true on OK.
using LevelSettingsDialog = bool (*)(CDrawWnd* window);
LevelSettingsDialog SetLevelSettingsDialog(LevelSettingsDialog dialog);
bool RunLevelSettingsDialog(CDrawWnd* window);

class CLdimCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_LDIM = 12760,
        ID_LDIM_SETTINGS = 12790,
        CURSOR_LDIM = 24360,
        TOOLBAR_LDIM = 15124,
    };
    enum : int { IDS_POINT = 21800 };

    CLdimCommand(CDrawWnd* window, const std::string& name);
    ~CLdimCommand() override;

    void Start() override;
    void FirstPoint() override;
};
