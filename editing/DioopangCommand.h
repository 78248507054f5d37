#pragma once
// CDioopangCommand: "CDIOOPANG" sets one opening angle for every selected door and window.
// The angle typed into the number dialog goes into each one's own copy of its type, into
// every parameter marked as an opening angle; the type rebuilds the next time the door or
// window follows its wall. The whole change is one undo step.

#include "editing/EditingCommand.h"

class CDioopangCommand : public CEditingCommand {
public:
    enum : int32_t { ID_CDIOOPANG = 13530, TOOLBAR_SELECTION = 15104 };
    enum : int {
        IDS_SELECT = 25140,
        IDS_NOTHING_SELECTED = 25150,
        IDS_ASK_ANGLE = 25160,
        IDS_UNDO_OPENING_ANGLE = 4140,
    };

    CDioopangCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;

    // Writes the angle into every opening-angle parameter of the doors' and windows' types,
    // as one undo step.
    static void SetOpeningAngles(CDrawWnd& window, const std::vector<CDrawObject*>& objects,
                                 double angle);
};
