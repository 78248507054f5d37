#pragma once
// CFreehandCommand ("FREEHAND"): records a stroke while the left button is held, one point
// each time the mouse has moved more than 5 pixels, and places it as a freehand line when the
// button is released. A stroke that never moved is dropped. The command stays for the next
// stroke until Esc or the right button.

#include "drafting/PlacingCommand.h"

#include <memory>

class CFreehandLine;

class CFreehandCommand : public CPlacingCommand {
public:
    enum : int32_t { ID_FREEHAND = 14330, CURSOR_FREEHAND = 26421, TOOLBAR_FREEHAND = 15127 };
    // Pixels the mouse must move before the next point is recorded.
    static constexpr double kStepPixels = 5.0;

    CFreehandCommand(CDrawWnd* window, const std::string& name);
    ~CFreehandCommand() override;

    void OnLButtonUp(POINT2D* point) override;
    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;

    const CFreehandLine* GetStroke() const { return m_stroke.get(); }

private:
    std::unique_ptr<CFreehandLine> m_stroke;
    POINT2D m_lastRecorded{};
};
