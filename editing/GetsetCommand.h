#pragma once
// CGetsetCommand: "GETSET" makes an object's values the defaults of its kind for new objects:
// the first selected object's, or the picked one's.

#include "model/Command.h"

class CGetsetCommand : public CCommand {
public:
    enum : int32_t { ID_GETSET = 13070, CURSOR_GETSET = 24430 };
    enum : int {
        IDS_TAKEN = 142,
        IDS_PICK = 22910,
    };

    CGetsetCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void NextPoint() override;
};
