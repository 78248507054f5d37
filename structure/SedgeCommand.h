#pragma once
// CSedgeCommand ("SEDGE"): draws slab edges point after point, each edge from the previous
// point to the next, until the user cancels. The working mode chooses the kind of edge
// (CSlabEdgeKind). An edge whose points snapped onto the crossing of a member of the kind's
// crossing type splits that member there; the edge with its splits is one undo step. An edge
// equal to one already drawn ends the command; the chain's local undo takes back the last
// edge and goes on from its start.

#include "drafting/PlacingCommand.h"

#include <memory>
#include <vector>

class CSlabEdgeKind;

class CSedgeCommand : public CPlacingCommand {
public:
    enum : int32_t { ID_SEDGE = 14350, TOOLBAR_SLAB = 15123, CURSOR_SEDGE = 216 };
    enum : int {
        IDS_FIRST_POINT = 122,
        IDS_SECOND_POINT = 123,
        IDS_SAME_JOINTS = 24260,
    };

    CSedgeCommand(CDrawWnd* window, const std::string& name);
    ~CSedgeCommand() override;

    void Start() override;
    void FirstPoint() override;
    void Update() override;
    void NextPoint() override;
    void Cancel() override;
    void DrawRubberBand() override;
    void LocalUndo() override;

    // The edge being drawn (not in the drawing); null when none.
    const CDrawObject* GetEdge() const { return m_edge.get(); }
    const std::vector<POINT2D>& GetChainPoints() const { return m_chainPoints; }
    const CSlabEdgeKind& GetEdgeKind() const { return *m_kind; }

private:
    const CSlabEdgeKind* m_kind;
    std::unique_ptr<CDrawObject> m_edge;
    std::vector<POINT2D> m_chainPoints;
};
