#pragma once
// CCurveCommand: places a curve of one of four kinds ("CURVE BEZIER", "CURVE NURBS",
// "CURVE CLOSED_BEZIER", "CURVE CLOSED_NURBS") from clicked points. A click on the last point
// again, or any click once 21 points are given, finishes a curve of at least three points; the
// finishing click adds none.

#include "drafting/PlacingCommand.h"

#include <memory>

class CCurve;

class CCurveCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_BEZIER = 13990,
        ID_NURBS = 14000,
        ID_CLOSED_BEZIER = 14010,
        ID_CLOSED_NURBS = 14020,
        CURSOR_CURVE = 24530,
        TOOLBAR_CURVE = 15107,
    };
    // Clicked points after which any click finishes the curve.
    static constexpr int kMaxClicks = 21;

    CCurveCommand(CDrawWnd* window, const std::string& name);
    ~CCurveCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    int32_t GetKind() const { return m_kind; }
    const CCurve* GetCurve() const { return m_curve.get(); }

private:
    void Commit();

    int32_t m_kind = 100;
    std::unique_ptr<CCurve> m_curve;
};
