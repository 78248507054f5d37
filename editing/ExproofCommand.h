#pragma once
// CExproofCommand: "EXPROOF" replaces the roof the user clicks by its roof planes, one per
// face, in one undo step. A click beside every roof is refused and the command waits for
// another; so does a roof that cannot be split without losing a face.

#include "model/Command.h"

class CExproofCommand : public CCommand {
public:
    enum : int32_t { ID_EXPROOF = 14040 };
    enum : int {
        IDS_PICK_ROOF = 22400,
        IDS_WRONG_OBJECT = 20320,
        IDS_SPLIT_DONE = 22590,
        IDS_SPLIT_FAILED = 22591,
    };

    CExproofCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override {}

protected:
    // The roof is looked for among the roofs alone.
    bool PicksAtClick() const override { return false; }
};
