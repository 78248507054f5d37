#pragma once
// CCircleCommand ("CIRCLE"): places a circle from its centre and a point on its rim; a rim
// point on the centre is refused.

#include "drafting/PlacingCommand.h"

#include <memory>

class CCircle;

class CCircleCommand : public CPlacingCommand {
public:
    enum : int32_t { ID_CIRCLE = 12950, CURSOR_CIRCLE = 24060, TOOLBAR_CIRCLE = 15122 };
    enum : int { IDS_CENTRE = 22730, IDS_RADIUS = 22740 };

    CCircleCommand(CDrawWnd* window, const std::string& name);
    ~CCircleCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    const CCircle* GetCircle() const { return m_circle.get(); }

private:
    std::unique_ptr<CCircle> m_circle;
};
