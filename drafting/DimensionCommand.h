#pragma once
// CDimensionCommand: "DIMENSION FREE" measures the points the user clicks: points, the right
// button, then two clicks for the dimension line. "DIMENSION SETTINGS" opens the dimension
// settings sheet and goes on as the free dimension in a plain drawing (as the outside one in
// a story window). "DIMENSION INSIDE" takes a line across walls and measures the wall bodies
// it cuts; "DIMENSION OUTSIDE" measures the selected walls, slab edges and columns along a
// line given by two clicks, or, with offset placement, by one click near the reference wall.

#include "drafting/PlacingCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDimension;

// The dimension settings sheet on the dimension defaults, installed by the application; true
// on OK.
using DimensionSettingsDialog = bool (*)(CDrawWnd* window);
// Returns the one installed before.
DimensionSettingsDialog SetDimensionSettingsDialog(DimensionSettingsDialog dialog);
bool RunDimensionSettingsDialog(CDrawWnd* window);

class CDimensionCommand : public CPlacingCommand {
public:
    enum : int32_t {
        ID_DIMENSION_INSIDE = 13270,
        ID_DIMENSION_SETTINGS = 13280,
        ID_DIMENSION_OUTSIDE = 13290,
        ID_DIMENSION_FREE = 13300,
        CURSOR_DIMENSION = 24330,
        TOOLBAR_DIMENSION = 15124,
    };
    enum : int {
        IDS_SELECT_OBJECTS = 22640,
        IDS_GIVE_DIRECTION = 22850,
        IDS_GIVE_LINE = 22650,
        IDS_INSIDE_LINE = 21760,
        IDS_GIVE_POINTS = 20050,
        IDS_RIGHT_BUTTON = 20420,
    };

    CDimensionCommand(CDrawWnd* window, const std::string& name);
    ~CDimensionCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void OnKey(uint32_t ch) override;
    void Cancel() override;
    bool OnRightButton() override;
    void DrawRubberBand() override;
    void LocalUndo() override;
    void ObjectsSelected() override;

    const CDimension* GetDimension() const { return m_dimension.get(); }

    // The crossings of the new inside dimension's line with the bodies of the window's walls
    // and slab edges (plaster included); each wall crossed becomes a parent.
    void FinishInside();
    // The selected objects become the outside dimension's parents and are measured; with
    // offset placement the line is first put beside the reference wall.
    void FinishOutside();
    // False when there is no reference wall to place the line by.
    bool PlaceFromReferenceWall();

private:
    int32_t NearestSelectedWall(const POINT2D& point) const;
    // The walls and columns picked stay selected otherwise, and the next pick over the same
    // walls would only deselect them.
    void DeselectPicked();
    void StartFree();
    void Finish(const POINT2D& point);
    void SetDrawingAids(bool on);

    std::unique_ptr<CDimension> m_dimension;
    std::vector<int32_t> m_selection;
    int32_t m_referenceWall = 0;
};
