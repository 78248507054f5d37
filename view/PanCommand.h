#pragma once
// CPanCommand ("@PAN"): drags the view. The first click starts a line band, the second click
// moves the drawing by the drag; the move is one zoom-history record and one undo step.

#include "model/Command.h"

class CPanCommand : public CCommand {
public:
    enum : int32_t { IDS_PAN_UNDO = 3520 };
    CPanCommand(CDrawWnd* window, const std::string& name);
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
};

