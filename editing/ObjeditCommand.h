#pragma once
// CObjeditCommand: "OBJEDIT" edits existing objects in their kinds' settings sheets. With a
// selection, the first object is edited in its sheet and the values the user changed there
// go, field by field, to every other selected object of the same type, each keeping its other
// values (and its alignment when the offset was not changed); one undo step. Without one,
// each picked object is edited on its own. The defaults for new objects stay as they were.

#include "editing/EditingCommand.h"

class CObjeditCommand : public CEditingCommand {
public:
    enum : int32_t { ID_OBJEDIT = 13470, CURSOR_OBJEDIT = 24400 };
    enum : int {
        IDS_PICK = 20630,
        IDS_UNDO_STAIR_EDIT = 3920,
    };

    CObjeditCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override {}

    // The side of its axis an offset puts the body on: 1 flush with the axis, 2 centred,
    // 3 flush on the far side, 0 none of these (the later tests win).
    static int Alignment(double width, double offset);

private:
    // The selection edited as one step.
    void EditSelection(const std::vector<CDrawObject*>& objects);
    // A stair-like object edited alone in its own sheet.
    void EditAlone(CDrawObject& object);
};
