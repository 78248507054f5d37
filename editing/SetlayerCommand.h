#pragma once
// CSetlayerCommand: "SETLAYER" moves the selected objects to a layer chosen in the
// change-layer dialog, in one undo step that keeps copies of them as they were.

#include "editing/EditingCommand.h"

#include <string>

class CSetlayerCommand : public CEditingCommand {
public:
    enum : int32_t { ID_SETLAYER = 14290 };
    enum : int {
        IDS_SELECT = 12,
        IDS_UNDO_SET_LAYER = 13,
    };

    CSetlayerCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;

    // The name of the layer all the objects lie on; empty when they lie on several (or there
    // are none).
    static std::string SharedLayerName(const CDrawWnd& window, const std::vector<CDrawObject*>& objects);
    // Puts the objects on the named layer in one undo step; false (nothing changed, nothing
    // pushed) for a name the window's layer table does not hold or no objects.
    static bool ChangeLayer(CDrawWnd& window, const std::vector<CDrawObject*>& objects,
                            const std::string& layerName);
};
