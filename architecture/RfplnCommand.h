#pragma once
// CRfplnCommand: "RFPLN" draws one roof plane: two clicks give its reference line, then the
// clicks of its polygon follow; a click within the pick tolerance of the polygon's first
// vertex, once it has three, closes it and puts the plane into the drawing (one undo step).
// The slope (percent) comes from the toolbar's slope combo. "RFPLN SETTINGS" opens the roof
// plane settings dialog and goes on as "RFPLN". Local undo takes back the last polygon vertex.

#include "drafting/PlacingCommand.h"

#include <memory>

class CRoofPlane;

class CRfplnCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_RFPLN = 14070,
        ID_SETTINGS = 14080,
    };
    enum : int {
        IDS_FIRST_REFERENCE = 22440,
        IDS_SECOND_REFERENCE = 22450,
        IDS_POLYGON = 22460,
        IDS_POINTS_SAME = 20550,
    };

    CRfplnCommand(CDrawWnd* window, const std::string& name);
    ~CRfplnCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    // The roof plane settings dialog; afterwards the command goes on as "RFPLN".
    void RunSettingsDialog();

    // The plane being drawn (null when none).
    const CRoofPlane* GetPlane() const { return m_plane.get(); }

private:
    void ClosePolygon();
    void DrawReferenceLine();

    // Built but not yet in the drawing: owned here until added.
    std::unique_ptr<CRoofPlane> m_plane;
};
