#pragma once
// CTrimCommand: "TRIM" cuts lines, arcs and circles back to the cutting objects the user
// selected: each click removes the piece between the neighbouring crossings (or a crossing and
// an end) on which it lies; a click on empty ground starts a fence whose second point trims
// every line, arc and circle it crosses. Every trim of one run is one undo step.

#include "editing/BoundaryCommand.h"

class CTrimCommand : public CBoundaryCommand {
public:
    enum : int32_t { ID_TRIM = 13200, CAPTION_TRIM = 3440 };
    enum : int { IDS_SELECT_CUTTERS = 22240, IDS_PICK_OBJECT = 22250 };

    CTrimCommand(CDrawWnd* window, const std::string& name);

    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;

    // Trim one object at the pick point; true when a piece went.
    bool TrimLine(CDrawObject* line, double x, double y);
    bool TrimArc(CDrawObject* arc, double x, double y);
    bool TrimCircle(CDrawObject* circle, double x, double y);

protected:
    void DrawObjectBands() override {}

private:
    bool TrimObject(CDrawObject* object, const POINT2D& pick);
    void GatherCrossings(const CDrawObject& object, std::vector<POINT2D>& points);
    // The fence from the first point to the cursor point.
    void TrimAlongFence();

    std::vector<CDrawObject*> m_candidates;
};
