#pragma once
// CStrnodeCommand: "STRNODE" shifts the selected joints by a displacement. Every object at a
// moved joint follows with its end there, so walls, beams and foundations stretch like a
// rubber net; one undo record puts the joints back.

#include "editing/NodeEditCommand.h"

class CStrnodeCommand : public CNodeEditCommand {
public:
    enum : int32_t { ID_STRNODE = 12610, CURSOR_STRNODE = 24270 };
    enum : int {
        IDS_SELECT_JOINTS = 20690,
        IDS_NEW_PLACES = 22700,
    };

    CStrnodeCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void Resume() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void DrawRubberBand() override;

    const POINT2D& GetDisplacement() const { return m_displacement; }

private:
    POINT2D m_displacement{0.0, 0.0};
    POINT2D m_firstPoint{0.0, 0.0};
    POINT2D m_currentPoint{0.0, 0.0};
};
