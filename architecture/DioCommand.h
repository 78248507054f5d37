#pragma once
// CDioCommand: places a door or window into a wall. A click on a wall puts a new door from
// the door/window record of the settings into it, centred where the click falls; the door
// then slides along that wall with the mouse; the space bar moves it across the wall (lower
// face, centred, upper face), the bar buttons flip it and put its annotation on the other
// side; the second click commits it as one undo step, Esc takes it out again. A wall shorter
// than the opening is refused with a message and another wall may be picked. "DIO SETTINGS"
// opens the settings sheet first and goes on as "DIO"; so does "DIO" when the settings name
// no type that loads.

#include "drafting/PlacingCommand.h"

class CDoorWindow;
class CWall;

class CDioCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_DIO = 12770,
        ID_SETTINGS = 12800,
        ID_ANNOTATION_SIDE = 13620,
        ID_MIRROR_ACROSS = 13630,
        ID_MIRROR_ALONG = 13640,
        CURSOR_DIO = 24160,
        TOOLBAR_DIO = 15104,
    };
    enum : int {
        IDS_NEED_WALL = 20180,
        IDS_PICK_WALL = 21700,
        IDS_FINISH = 21710,
    };

    CDioCommand(CDrawWnd* window, const std::string& name);
    ~CDioCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void OnBarCommand(int32_t commandId, int32_t code) override;

    CDoorWindow* GetDoor() const { return m_door; }
    CWall* GetWall() const { return m_wall; }
    int32_t GetAlignment() const { return m_alignment; }
    bool IsPlaced() const { return m_door != nullptr; }

protected:
    // The wall under a click hosts the door.
    bool PicksAtClick() const override { return true; }

private:
    // The door centred on the cursor's foot on the wall's axis, kept inside a wall long
    // enough for it, measured again and the wall's outline cut again.
    void SlideToCursor();
    void RefreshWall();
    void ChangeAlignment();

    CDoorWindow* m_door = nullptr;
    CWall* m_wall = nullptr;
    int32_t m_alignment = 1;
    // The window's door/window counter before the door being placed took its number.
    int32_t m_counterBefore = 0;
};

// Whether the door/window record names a type that loads.
bool DioDefaultsHaveType();
