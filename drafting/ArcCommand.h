#pragma once
// CArcCommand: places arcs. "ARC NORM": the centre, then a point that gives the radius and the
// start angle, then the end angle (counter-clockwise). "ARC 3P": the two ends, then a point the
// arc passes through. An arc without radius or sweep, or through three points on one line, is
// refused and the command waits for another point.

#include "drafting/PlacingCommand.h"

#include <memory>

class CArc;

class CArcCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_NORM = 12960,
        ID_3P = 12970,
        CURSOR_ARC = 24080,
        TOOLBAR_ARC = 15106,
    };
    enum : int {
        IDS_FIRST_POINT = 21600,
        IDS_SECOND_POINT = 21610,
        IDS_THIRD_POINT = 21620,
        IDS_CENTRE = 21630,
        IDS_RADIUS_AND_START = 21640,
        IDS_END_ANGLE = 21650,
        IDS_NO_SWEEP = 29411,
        IDS_COLLINEAR = 29412,
    };
    // Mode 1 "NORM", 0 "3P".
    enum : int { MODE_3P = 0, MODE_NORM = 1 };

    CArcCommand(CDrawWnd* window, const std::string& name);
    ~CArcCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    int GetMode() const { return m_mode; }
    const CArc* GetArc() const { return m_arc.get(); }

private:
    void NextPointNorm();
    void NextPoint3P();
    // The small cross that marks a given point of "3P".
    void DrawCross(const POINT2D& point);
    void Commit();

    int m_mode = MODE_NORM;
    std::unique_ptr<CArc> m_arc;
    POINT2D m_first{};
    POINT2D m_second{};
};
