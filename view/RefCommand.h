#pragma once
// CRefCommand ("@REF PERP", "@REF PARL"): takes a reference angle from an object's segment
// or from two points, so that the running command's points follow it perpendicular or
// parallel. Given again in the same mode it switches the reference off.

#include "model/Command.h"

class CRefCommand : public CCommand {
public:
    enum : int {
        IDS_PICK_REFERENCE = 20520,
        IDS_REFERENCE_SECOND_POINT = 20530,
        IDS_SAME_POINTS = 20330,
    };
    CRefCommand(CDrawWnd* window, const std::string& name);
    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    bool IsPerpendicular() const { return m_perpendicular; }

private:
    // Locks the angle (plus 90 in perpendicular mode) and sets the mode's reference flag.
    void ApplyAngle(double angle);

    bool m_perpendicular = false;
    int32_t m_counter = 0;
};
