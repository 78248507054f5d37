#pragma once
// CMoveCameraCmd ("MOVECAM"): picks a camera and drags it to a new place; the arrow keys,
// Home, End, Page Up and Page Down turn, tilt and raise it meanwhile. A picture window made
// from the camera follows it live. The second click ends the move as one undo step; Esc puts
// the camera back.

#include "drafting/PlacingCommand.h"

class CLightSource;

class CMoveCameraCmd : public CPlacingCommand {
public:
    enum : int32_t { ID_MOVECAM = 13520, CURSOR_DRAGGING = 24240 };
    enum : int { IDS_PICK_CAMERA = 25080, IDS_CAMERA_TARGET = 25090 };

    CMoveCameraCmd(CDrawWnd* window, const std::string& name);

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    bool OnKeyDown(int key, int repeat, uint32_t flags) override;
    void Cancel() override;
    void DrawRubberBand() override;

    CLightSource* GetCamera() const { return m_camera; }

private:
    void Follow();

    CLightSource* m_camera = nullptr;
    POINT3D m_position{};
    double m_direction = 0.0;
    double m_upAngle = 0.0;
    double m_tilt = 0.0;
    POINT2D m_lastPoint{};
};

// Steps of a camera key by its repeat count: 1, 2 after five repeats, 3 after ten.
int CameraKeySteps(int repeat);
