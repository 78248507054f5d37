#pragma once
// CChamferCommand: "CHAMFER" joins two lines by a straight bevel: each line is cut back from
// their corner by its chamfer distance (the settings), and a line joins the two cuts; one
// undo step.

#include "editing/EditingCommand.h"

class CChamferCommand : public CEditingCommand {
public:
    enum : int32_t { ID_CHAMFER = 13960, CAPTION_CHAMFER = 3880, TOOLBAR_FILLET = 15113 };
    enum : int {
        IDS_FIRST_OBJECT = 23980,
        IDS_SECOND_OBJECT = 23990,
        IDS_PARALLEL = 24020,
        IDS_DISTANCE_TOO_LONG = 24030,
    };

    CChamferCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override {}
    void NextPoint() override;
    void Cancel() override;

    // The chamfer of the two picked lines at the picks with the settings' distances; false
    // (nothing changed, the prompt shown) on failure.
    bool Chamfer();

protected:
    bool PicksAtClick() const override { return false; }

private:
    void DeselectBoth();

    CDrawObject* m_first = nullptr;
    CDrawObject* m_second = nullptr;
};
