/*
 * Runs the selecting phase and the bookkeeping that commands with cutting or bounding objects
 * share. Closing a selection that is not empty fills the boundary slots, builds the lookups over
 * them and opens the replacement step; from then on a derived command asks Candidates for
 * boundaries near a box and hands replaced objects to RemoveReplaced. Cancel is also the normal
 * end of the picking phase: it closes the step and keeps its changes.
 */
#include "editing/BoundaryCommand.h"

#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "platform/StatusBar.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this many boundaries the plain walk is as quick as the index.
constexpr size_t kIndexFrom = 32;

}  // namespace

CBoundaryCommand::CBoundaryCommand(CDrawWnd* window, const std::string& name, int32_t captionId,
                                   int selectPromptId, int pickPromptId)
    : CEditingCommand(window, name), m_captionId(captionId), m_selectPromptId(selectPromptId),
      m_pickPromptId(pickPromptId)
{
    m_cursorId = CURSOR_SELECTION;
    m_objectSnapsAllowed = false;
}

CBoundaryCommand::~CBoundaryCommand() = default;

void CBoundaryCommand::Start()
{
    m_pointCount = 0;
    TakeSelection(m_selectPromptId, false, {8, 10, 9});
}

void CBoundaryCommand::ObjectsSelected()
{
    const std::vector<CDrawObject*>& selected = GetSelectedObjects();
    if (selected.empty()) {
        m_done = true;
        return;
    }
    ShowStatusMessageId(m_pickPromptId);
    m_boundaries = selected;
    m_position.Reserve(m_boundaries.size());
    // Slot numbers stay fixed from here on, because the pointer index and the box index both name
    // a boundary by its place in m_boundaries.
    for (size_t i = 0; i < m_boundaries.size(); ++i)
        m_position.Insert(m_boundaries[i], int32_t(i));
    if (m_boundaries.size() >= kIndexFrom) {
        std::vector<BOX2D> boxes;
        boxes.reserve(m_boundaries.size());
        for (CDrawObject* object : m_boundaries)
            boxes.push_back(object->GetBox());
        m_index = std::make_unique<CBoxGridIndex>(boxes);
    }
    m_step = std::make_unique<CReplacementStep>(*m_window, m_captionId);
    m_step->Open();
    m_cursorId = kPickCursor;
    SetCursor();
    m_picking = true;
}

void CBoundaryCommand::Cancel()
{
    // Before picking starts there is no step to close, so the base class ends the command.
    if (!m_picking) {
        CCommand::Cancel();
        return;
    }
    EraseBand();
    m_pointCount = 0;
    for (CDrawObject* object : m_boundaries)
        if (object)
            object->Deselect(true);
    m_step->Finish();
    m_step->RegenerateAround();
    RequestViewRefresh();
    m_picking = false;
    m_done = true;
}

std::vector<CDrawObject*> CBoundaryCommand::GetBoundaries() const
{
    std::vector<CDrawObject*> live;
    for (CDrawObject* object : m_boundaries)
        if (object)
            live.push_back(object);
    return live;
}

void CBoundaryCommand::Candidates(const BOX2D* box, const CDrawObject* self, std::vector<CDrawObject*>& out) const
{
    out.clear();
    if (!box || !m_index) {
        for (CDrawObject* object : m_boundaries)
            if (object && object != self)
                out.push_back(object);
        return;
    }
    // Crossings within tolerance of the box's border still count.
    BOX2D wide = *box;
    // The margin grows with the coordinates: a box whose largest absolute coordinate is 999 is
    // widened by 1000 * 1e-6 = 0.001 on each side.
    const double margin = (std::max({std::fabs(box->xmin), std::fabs(box->xmax), std::fabs(box->ymin),
                                     std::fabs(box->ymax)}) + 1.0) * 1e-6;
    wide.xmin -= margin;
    wide.ymin -= margin;
    wide.xmax += margin;
    wide.ymax += margin;
    m_index->Query(wide, m_found);
    for (int32_t id : m_found) {
        CDrawObject* object = m_boundaries[size_t(id)];
        if (object && object != self)
            out.push_back(object);
    }
}

void CBoundaryCommand::RemoveReplaced(CDrawObject* object)
{
    const int32_t position = m_position.Find(object);
    // m_position still knows replaced pointers, so the slot must be compared as well; a newer
    // object at a reused address then finds a null slot and is not taken for a boundary.
    if (position >= 0 && m_boundaries[size_t(position)] == object) {
        if (m_index)
            m_index->Remove(position);
        m_boundaries[size_t(position)] = nullptr;
        DropFromList(object);
    }
    // An object that was not a boundary skips the block above but still leaves through the step.
    m_step->Remove(object);
}
