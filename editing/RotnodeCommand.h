#pragma once
// CRotnodeCommand: "ROTNODE" turns the selected joints about a centre. After the centre a
// reference point fixes the base direction; the joints then turn with the cursor and their
// objects follow; a column standing on a turned joint turns by the same angle. One undo
// record puts the joints and the columns back.

#include "editing/NodeEditCommand.h"

class CRotnodeCommand : public CNodeEditCommand {
public:
    enum : int32_t { ID_ROTNODE = 12640, CURSOR_ROTNODE = 24230 };
    enum : int {
        IDS_SELECT_JOINTS = 20680,
        IDS_BASE_ANGLE = 22880,
        IDS_FINISH = 22900,
        IDS_GLOBAL = 20560,
        IDS_LOCAL = 20570,
    };
    // A total that reaches this is taken back by a full turn.
    static constexpr double kFullTurn = 359.9999639;

    CRotnodeCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void Resume() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void DrawRubberBand() override;

    double GetTotalAngle() const { return m_totalAngle; }
    bool IsLocal() const { return m_local; }

private:
    bool m_local = false;
    double m_baseAngle = 0.0;
    double m_previousAngle = 0.0;
    double m_totalAngle = 0.0;
    POINT2D m_centre{0.0, 0.0};
    POINT2D m_reference{0.0, 0.0};
};
