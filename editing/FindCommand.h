#pragma once
// CFindCommand: "FIND" opens the find dialog, in which the user looks objects up by name and
// zooms to them, and ends when it closes.

#include "model/Command.h"

class CFindCommand : public CCommand {
public:
    enum : int32_t { ID_FIND = 13800, CURSOR_FIND = 24480 };

    CFindCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
};
