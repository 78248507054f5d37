#pragma once
// CTrimstatCommand: "TRIMSTAT" switches, per end, whether a wall, beam, strip foundation or
// slab edge is mitred at its joint. Each click toggles the rule of the end nearer to it on
// the member under the click; the joints follow at the next regeneration. No undo record
// is made, but the project counts as modified so that the change is not lost on close.

#include "model/Command.h"

class CTrimstatCommand : public CCommand {
public:
    enum : int32_t { ID_TRIMSTAT = 12630 };
    enum : int {
        IDS_PICK = 24230,
        IDS_NOT_FOUND = 24240,
        IDS_CHANGED = 24250,
    };

    CTrimstatCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override {}

    // The member whose trim rule a click at the point switches, or null.
    static CDrawObject* FindMemberAt(CDrawWnd& window, const POINT2D& point);
    // Toggles the rule of the end of the member nearer to the point (the first on a tie).
    static void ToggleEndAt(CDrawObject& member, const POINT2D& point);
};
