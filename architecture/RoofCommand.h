#pragma once
// CRoofCommand: "ROOF" draws a hipped roof from its outline clicked counter-clockwise, each
// edge taking the slope (percent) in the toolbar's slope combo at the click that completes it;
// a click within the pick tolerance of the first point closes the outline exactly on it and
// puts the roof into the drawing (one undo step). An outline clicked clockwise is turned round
// first; one that encloses no area is refused. "ROOF SETTINGS" opens the roof settings dialog
// and goes on as "ROOF". Local undo takes back the last edge.

#include "drafting/PlacingCommand.h"

#include <memory>

class CRoof;

// The slope combo of the roof commands: -90 .. 90 in steps of 10, then the default slope,
// which is selected.
void FillRoofSlopeCombo(double defaultSlope);
// The combo's text as a slope in percent (text that is no number gives 0).
double ReadRoofSlopeCombo();

class CRoofCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_ROOF = 14050,
        ID_SETTINGS = 14060,
        ID_SLOPE_COMBO = 17020,
        CURSOR_ROOF = 24300,
        TOOLBAR_ROOF = 15105,
    };
    enum : int {
        IDS_OUTLINE = 22690,
        IDS_SAME_EDGES = 20540,
        IDS_POINTS_SAME = 20550,
    };

    CRoofCommand(CDrawWnd* window, const std::string& name);
    ~CRoofCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    // The roof settings dialog; afterwards the command goes on as "ROOF".
    void RunSettingsDialog();

    // The roof being drawn (null when none).
    const CRoof* GetRoof() const { return m_roof.get(); }
    const POINT2D& GetFirstPoint() const { return m_firstPoint; }

private:
    // True when B -> C runs along an edge already given, either way.
    bool RepeatsAnEdge(const POINT2D& b, const POINT2D& c) const;
    // Closes the outline with an edge from the base point to the first point; false (the edge
    // taken back) when the outline encloses no area.
    bool CloseOutline(double slope);

    // Built but not yet in the drawing: owned here until added.
    std::unique_ptr<CRoof> m_roof;
    POINT2D m_firstPoint;
};
