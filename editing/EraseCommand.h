#pragma once
// CEraseCommand: "ERASE" deletes the selected objects with the objects that cannot stay
// without them (a wall's doors), in one undo record; joints left unused go.

#include "editing/EditingCommand.h"

class CEraseCommand : public CEditingCommand {
public:
    enum : int32_t { ID_ERASE = 13260 };
    enum : int { IDS_SELECT = 22750 };

    CEraseCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
    void FirstPoint() override {}
    void Update() override {}
};
