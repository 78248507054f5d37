#pragma once
// CExtendCommand: "EXTEND" lengthens lines and arcs to the boundary objects the user selected:
// a clicked line reaches at both ends to the nearest crossing beyond each, an arc at the end
// nearer to the click. Every extension of one run is one undo step.

#include "editing/BoundaryCommand.h"

#include <memory>

class CExtendSearch;

class CExtendCommand : public CBoundaryCommand {
public:
    enum : int32_t { ID_EXTEND = 13210, CAPTION_EXTEND = 3460 };
    enum : int { IDS_SELECT_BOUNDARIES = 22270, IDS_PICK_OBJECT = 22280 };

    CExtendCommand(CDrawWnd* window, const std::string& name);
    ~CExtendCommand() override;

    // The boundaries are closed; with many, the search over them is built at once.
    void ObjectsSelected() override;
    void FirstPoint() override;
    void Update() override {}

    // True when the object was replaced by its extension.
    bool ExtendLine(CDrawObject* line);
    bool ExtendArc(CDrawObject* arc, double x, double y);

private:
    // The boundaries a line's extension may reach first (all of them when there are few).
    void LineCandidates(const CDrawObject& line);

    std::vector<CDrawObject*> m_candidates;
    std::unique_ptr<CExtendSearch> m_search;   // with many boundaries
    std::vector<int32_t> m_positions;
};
