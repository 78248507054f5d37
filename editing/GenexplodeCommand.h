#pragma once
// CGenexplodeCommand: "GENEXPLODE" replaces composite drafting objects (dimensions, level
// marks, labels, blocks, reinforcement bars, stairs) by the plain lines, arcs, circles, texts
// and hatches they draw, in one undo step.

#include "editing/EditingCommand.h"

class CGenexplodeCommand : public CEditingCommand {
public:
    enum : int32_t { ID_GENEXPLODE = 13700 };
    enum : int {
        IDS_SELECT = 23060,
        IDS_EXPLODED = 23070,
        IDS_UNDO_EXPLODE = 3600,
    };

    CGenexplodeCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
    // The explode itself: it needs no click.
    void FirstPoint() override;
    void Update() override {}
};
