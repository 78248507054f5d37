#pragma once
// CNodeselCommand ("@NODESEL"): selects joints for the joint-moving and joint-rotating
// commands underneath. A click toggles the nearest joint; a click beside any joint starts a
// rectangle that toggles every joint strictly inside it. The right button hands back.

#include "model/Command.h"

class CNode;

class CNodeselCommand : public CCommand {
public:
    enum : int32_t { IDS_SELECT_JOINTS = 20620, IDS_JOINTS_FOUND = 21010, CURSOR_JOINTS = 24460 };
    CNodeselCommand(CDrawWnd* window, const std::string& name);
    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    bool OnRightButton() override;

private:
    void End(bool redrawSelection);
};

