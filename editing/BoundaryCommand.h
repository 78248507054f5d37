#pragma once
// CBoundaryCommand: the two-phase road of TRIM and EXTEND. The user selects the objects that
// cut or bound (lines, arcs, circles) and closes the selection; the undo step opens then,
// every later change joins it, and the end of the command closes it. The boundaries stay
// highlighted; an object that is replaced leaves them. Crossings with many boundaries come
// from a box index over them, in boundary order.

#include "editing/EditingCommand.h"
#include "editing/ReplacementStep.h"
#include "geometry/BoxGridIndex.h"
#include "geometry/PointerIndex.h"

#include <memory>
#include <vector>

class CBoundaryCommand : public CEditingCommand {
public:
    enum : int32_t { kPickCursor = 24100 };
    enum : int { IDS_NO_CROSSING = 22260 };

    ~CBoundaryCommand() override;

    void Start() override;
    void ObjectsSelected() override;
    // While selecting: done. Else the boundaries deselected, free joints removed, the step
    // closed, the drawing regenerated, done.
    void Cancel() override;

    // The boundaries still in the drawing, in selection order.
    std::vector<CDrawObject*> GetBoundaries() const;
    bool IsPicking() const { return m_picking; }
    // Records of the step so far, captions included (0 before the selection is closed).
    int32_t GetRecordCount() const { return m_step ? m_step->Count() : 0; }

protected:
    CBoundaryCommand(CDrawWnd* window, const std::string& name, int32_t captionId, int selectPromptId,
                     int pickPromptId);
    bool PicksAtClick() const override { return false; }
    // The boundaries that may meet the box (all of them when the box is null), ascending in
    // selection order; the object itself is left out.
    void Candidates(const BOX2D* box, const CDrawObject* self, std::vector<CDrawObject*>& out) const;
    // The object leaves the drawing into the step and leaves the boundaries.
    void RemoveReplaced(CDrawObject* object);
    // Every boundary by its selection position; a replaced one leaves a null slot.
    const std::vector<CDrawObject*>& BoundarySlots() const { return m_boundaries; }
    CReplacementStep& Step() { return *m_step; }

private:
    int32_t m_captionId;
    int m_selectPromptId;
    int m_pickPromptId;
    bool m_picking = false;
    std::vector<CDrawObject*> m_boundaries;   // null: replaced
    // Each boundary's position (kept after it is replaced: its slot is null then).
    CPointerIndex m_position;
    std::unique_ptr<CBoxGridIndex> m_index;
    std::unique_ptr<CReplacementStep> m_step;
    mutable std::vector<int32_t> m_found;
};
