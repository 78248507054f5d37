#pragma once
// CMoveCommand: "MOVE" drags the selected objects from a base point to a target point. The
// objects themselves follow the mouse (no copies); at the target they leave their old joints
// and join those at their new places, in one undo record of the whole displacement.

#include "editing/EditingCommand.h"

class CMoveCommand : public CEditingCommand {
public:
    enum : int32_t { ID_MOVE = 13190, CURSOR_MOVE = 24240 };
    enum : int {
        IDS_SELECT = 22300,
        IDS_TARGET_POINT = 20480,
    };

    CMoveCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;

    const POINT2D& GetLastPoint() const { return m_lastPoint; }

private:
    POINT2D m_lastPoint{kPointNotGiven, kPointNotGiven};
};
