#pragma once
// CExtendCommand: "EXTEND" lengthens lines and arcs to the boundary objects the user selected:
// a clicked line reaches at both ends to the nearest crossing beyond each, an arc at the end
// nearer to the click. Every extension of one run is one undo step.

#include "editing/BoundaryCommand.h"

class CExtendCommand : public CBoundaryCommand {
public:
    enum : int32_t { ID_EXTEND = 13210, CAPTION_EXTEND = 3460 };
    enum : int { IDS_SELECT_BOUNDARIES = 22270, IDS_PICK_OBJECT = 22280 };

    CExtendCommand(CDrawWnd* window, const std::string& name);

    void FirstPoint() override;
    void Update() override {}

    // True when the object was replaced by its extension.
    bool ExtendLine(CDrawObject* line);
    bool ExtendArc(CDrawObject* arc, double x, double y);

private:
    std::vector<CDrawObject*> m_candidates;
};
