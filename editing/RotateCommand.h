#pragma once
// CRotateCommand: "ROTATE" turns the selected objects about a centre. After the centre a
// reference point fixes the base direction; the objects then turn live with the cursor, by
// the turn of the cursor about the centre, and are committed as MOVE commits them, in one
// undo record of the net angle.

#include "editing/EditingCommand.h"

class CRotateCommand : public CEditingCommand {
public:
    enum : int32_t { ID_ROTATE = 13180, CURSOR_ROTATE = 24230 };
    enum : int {
        IDS_SELECT = 22290,
        IDS_BASE_ANGLE = 22880,
        IDS_FINISH = 22890,
        IDS_GLOBAL = 20560,
        IDS_LOCAL = 20570,
    };
    // A total that reaches this is taken back by a full turn.
    static constexpr double kFullTurn = 359.9999639;

    CRotateCommand(CDrawWnd* window, const std::string& name);

    void Start() override;
    void ObjectsSelected() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;

    const POINT2D& GetCentre() const { return m_centre; }
    double GetTotalAngle() const { return m_totalAngle; }
    double GetBaseAngle() const { return m_baseAngle; }
    bool IsLocal() const { return m_local; }

protected:
    void DrawObjectBands() override;

private:
    // The fixed line from the centre to the reference point, inverted.
    void DrawReferenceLine();

    POINT2D m_centre{kPointNotGiven, kPointNotGiven};
    POINT2D m_reference{kPointNotGiven, kPointNotGiven};
    double m_previousAngle = 0.0;
    double m_totalAngle = 0.0;
    double m_baseAngle = 0.0;
    bool m_local = false;
};
