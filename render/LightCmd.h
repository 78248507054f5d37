#pragma once
// CLightCmd: places light sources and cameras; the symbol follows the cursor from the start.
// A point light goes in at the first click; the other kinds take a second click, and Enter
// switches on and off the direction following the cursor in between. "LS SETTINGS" and "LS CSET" edit the light or camera
// defaults first and then place a point light or a camera. Each object is one undo step and
// takes the next number of its kind.

#include "drafting/PlacingCommand.h"

#include <memory>

class CLightSource;

class CLightCmd : public CPlacingCommand {
public:
    enum : int32_t {
        ID_LS_POINT = 13480,
        ID_LS_DIRECTED = 13490,
        ID_LS_CONE = 13500,
        ID_LS_CAMERA = 13510,
        ID_LS_SETTINGS = 13540,
        ID_LS_CSET = 13550,
        CURSOR_LIGHT = 24100,
        TOOLBAR_LIGHT = 15118,
    };
    enum : int {
        IDS_LIGHT_POINT = 22760,
        IDS_LIGHT_FINISH = 22770,
        IDS_CAMERA_POINT = 22780,
        IDS_CAMERA_FINISH = 22790,
    };

    CLightCmd(CDrawWnd* window, const std::string& name);
    ~CLightCmd() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    void DrawRubberBand() override;

    // The object being placed (null when none).
    const CLightSource* GetLight() const { return m_light.get(); }
    bool IsFollowingDirection() const { return m_followDirection; }

private:
    void Place();

    int32_t m_kind = 1;
    std::unique_ptr<CLightSource> m_light;
    bool m_followDirection = false;
};
