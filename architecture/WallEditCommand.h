#pragma once
// "WALLEDIT": changes the parameters of several walls at once. Clicks pick walls (the third
// of the axis clicked stays in place when the angle or length changes: start, middle or end);
// the right button opens the wall parameters dialog, which writes every ticked value into the
// picked walls that are still selected, as one undo step.

#include "model/Command.h"

#include <cstdint>
#include <vector>

class CWall;

// One picked wall: which part stays fixed (0 the start, 1 the end, 2 the middle), the wall's
// id, and its plan angle (degrees) and axis length when picked.
struct WALLEDIT_ITEM {
    int32_t mode = 0;
    int32_t wallId = 0;
    double angle = 0.0;
    double length = 0.0;
};

class CWallEditCommand : public CCommand {
public:
    enum : int32_t { ID_WALLEDIT = 14140 };
    enum : int {
        IDS_PICK_WALLS = 20700,
        IDS_PICKED_TWICE = 20710,
        IDS_FIXED_MIDDLE = 20720,
    };

    CWallEditCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    bool OnRightButton() override;

    const std::vector<WALLEDIT_ITEM>& GetItems() const { return m_items; }

private:
    std::vector<WALLEDIT_ITEM> m_items;
};

// What the wall parameters dialog asks for: a flag and a value per parameter.
struct WALL_PARAMS_CHOICE {
    enum Plaster : int32_t { PLASTER_ALL = 0, PLASTER_NONE = 1, PLASTER_PLASTERED = 2 };
    bool angleOn = false, lengthOn = false, thicknessOn = false, heightOn = false;
    bool plasterOn = false, colourOn = false, hatchOn = false;
    double angle = 0.0, length = 0.0, thickness = 0.0, height = 0.0, plasterThickness = 0.0;
    int32_t plaster = PLASTER_PLASTERED;
    int32_t colour = 0;
    int32_t hatchPattern = 0, hatchColour = 0, hatchBackground = 0;
};

// The choice the dialog starts from: the values of the wall (nothing ticked).
WALL_PARAMS_CHOICE WallParamsOf(const CWall& wall);
// False when a ticked value cannot be used (a length of 1e-7 or less, a negative thickness,
// height or plaster thickness).
bool IsWallParamsChoiceUsable(const WALL_PARAMS_CHOICE& choice);
// False when a ticked length would leave an opening of a listed wall (in the drawing and
// selected) outside the wall's ends.
bool WallParamsKeepOpeningsInside(CDrawWnd& window, const std::vector<WALLEDIT_ITEM>& items,
                                  const WALL_PARAMS_CHOICE& choice);
// Writes the choice into every listed wall that is still in the drawing and selected, each
// with a wall-parameter undo record, the records as one undo step, and regenerates the
// drawing. Returns the number of walls changed; a change that would leave an opening outside
// its wall (the walls' own ones or their neighbours' at the joints that move) changes nothing
// and says so.
int ApplyWallParams(CDrawWnd& window, std::vector<WALLEDIT_ITEM>& items, const WALL_PARAMS_CHOICE& choice);

// The three geometric edits of one item's wall. The angle and the length move the joints of
// the ends that are not fixed (and everything at those joints); the thickness keeps a wall
// aligned on a face or centred so.
void SetWallAngle(CDrawWnd& window, WALLEDIT_ITEM& item, double angle);
void SetWallLength(CDrawWnd& window, WALLEDIT_ITEM& item, double length);
void SetWallThickness(CWall& wall, double thickness);
