#pragma once
// CDialogCommand: the menu commands that need no point input. Start does the whole work for
// the command's id (a dialog, a routine on the drawing, undo or redo), repaints the window and
// is done, so the idle command takes over at once.
//
// The action of each id is registered from the file that owns it, with the id's name, and the
// id joins the command factory under this class at the same time:
//
//     static const bool registered = RegisterDialogAction(13130, "DDLMODES", &RunLayerDialog);
//
// An id whose dialog does not exist yet has no action and so makes no command.

#include "model/Command.h"

class CDialogCommand : public CCommand {
public:
    enum : int32_t {
        ID_FASTCOPY = 12500, ID_PREF = 12600, ID_AXISBORDER = 12650, ID_ARRAY = 13090,
        ID_REGEN = 13100, ID_DDLMODES = 13130, ID_DDRMODES = 13140, ID_LIMITS = 13150,
        ID_PLOT = 13170, ID_RESETSET = 13410, ID_PENTHICK = 13570, ID_UNDO = 13600,
        ID_REDO = 13610, ID_GCHECK = 13680, ID_RENODES = 13690, ID_DEFAXIS = 13790,
        ID_CALCCONT = 13980, ID_TRIMINT = 14150, ID_EDRWSET = 14300,
    };
    // Only "DEFAXIS" of this group is repeated by Enter.
    CDialogCommand(CDrawWnd* window, const std::string& name);
    void Start() override;
};

using DialogAction = void (*)(CDrawWnd& window);
// Registers the action of an id and the id itself with the factory (name as the command's
// text name). Returns true, for static initialisers.
bool RegisterDialogAction(int32_t id, const char* name, DialogAction action);
// The action of an id, or null.
DialogAction FindDialogAction(int32_t id);
