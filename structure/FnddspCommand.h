#pragma once
// CFnddspCommand ("FNDDSP"): shifts the selected strip foundations sideways onto a line given
// by two points. Each end keeps its joint; its offset from the joint becomes the way from the
// joint to its foot on the line. The edit is one undo step.

#include "model/Command.h"

class CFnddspCommand : public CCommand {
public:
    enum : int32_t {
        ID_FNDDSP = 13750,
        CURSOR_FNDDSP = 24100,
    };
    enum : int {
        IDS_SELECT = 23520,
        IDS_FIRST_POINT = 21600,
        IDS_SECOND_POINT = 21610,
        IDS_SAME_POINTS = 20330,
        IDS_UNDO = 3720,
    };

    CFnddspCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
    void ObjectsSelected() override;

private:
    void MoveOntoLine();
};
