#pragma once
// CCopyCommand: "COPY" puts copies of the selected objects, with the objects they depend on, on
// the program's clipboard, relative to a base point; "COPY FILE" also writes them to a block
// file; "COPY CONTOUR" puts the window's story contour there. Nothing in the drawing changes
// and no undo step is made.

#include "editing/EditingCommand.h"

class CCopyCommand : public CEditingCommand {
public:
    enum : int32_t { ID_COPY = 12490, ID_COPY_CONTOUR = 12510, ID_COPY_FILE = 12530 };
    enum : int {
        IDS_SELECT = 22370,
        CURSOR_BASE_POINT = 24100,
    };

    CCopyCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
    void FirstPoint() override;
    void Update() override {}
};
