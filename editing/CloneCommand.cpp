/*
 * Places clones of the selected objects again and again until the command is cancelled. The
 * selection is kept as ids; a first point builds loose clones from them, Update drags these with
 * the cursor, and NextPoint adds them to the window as one undo group and sets the point count
 * back to 0 for another round. m_clones owns the clones only while they are dragged, and Cancel
 * throws away those not yet placed.
 */
#include "editing/CloneCommand.h"

#include "editing/UndoGroupBuilder.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/ObjectClassification.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

const bool registered = RegisterCommandClass<CCloneCommand>("CCloneCommand", {{CCloneCommand::ID_CLONE, "CLONE"}});

// The tolerance is relative to b: around 999 a difference up to 1000 * 1e-7 = 0.0001 counts as
// equal.
bool Differs(double a, double b)
{
    return std::fabs(a - b) > (std::fabs(b) + 1.0) * 1e-7;
}

}  // namespace

CCloneCommand::CCloneCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_objectSnapsAllowed = true;
    m_jointTrackingAllowed = true;
    m_coordinateLocksApply = true;
    m_cursorId = CURSOR_SELECTION;
}

CCloneCommand::~CCloneCommand() = default;

void CCloneCommand::Start()
{
    m_pointCount = 0;
    m_originGiven = false;
    TakeSelection(IDS_SELECT, false,
                  {8, 10, 9, 2, 5, 6, 3, 4, 11, 12, 15, 17, 19, 22, 23, 29, 30, 32, 31, 35, 34, 36, 40, 42, 41});
}

void CCloneCommand::ObjectsSelected()
{
    // Ids rather than pointers are kept because the sources are looked up anew in every round; one
    // that has gone by then is skipped.
    m_sourceIds.clear();
    for (const CDrawObject* object : GetSelectedObjects())
        m_sourceIds.push_back(object->GetId());
    if (m_sourceIds.empty()) {
        m_done = true;
        return;
    }
    ShowStatusMessageId(IDS_BASE_POINT);
    m_cursorId = CURSOR_POINT;
}

void CCloneCommand::FirstPoint()
{
    ShowStatusMessageId(IDS_TARGET_POINT);
    // The origin is set once and outlives the rounds. With the origin at (0, 0), a later round
    // begun at (12, 0) moves its fresh clones by 12, so they keep their place relative to the
    // cursor.
    if (!m_originGiven) {
        m_origin = m_cursorPoint;
        m_originGiven = true;
    }
    const bool moved = Differs(m_cursorPoint.x, m_origin.x) || Differs(m_cursorPoint.y, m_origin.y);
    m_clones.clear();
    for (int32_t id : m_sourceIds) {
        CDrawObject* source = m_window->FindObjectById(id);
        if (!source)
            continue;
        if (source->IsSelected())
            source->Deselect(true);
        std::unique_ptr<CDrawObject> clone = source->Clone();
        // The clone drops its links so that dragging it does not involve the neighbours of its
        // source.
        clone->ClearChildren();
        clone->ClearParents();
        if (moved)
            clone->Move(m_cursorPoint.x - m_origin.x, m_cursorPoint.y - m_origin.y, true);
        m_clones.push_back(std::move(clone));
    }
    m_basePoint = m_cursorPoint;
    m_secondPoint = m_cursorPoint;
    m_pointCount = 1;
    m_rubberBandHidden = true;
}

void CCloneCommand::Update()
{
    if (!MayFollowCursor())
        return;
    EraseBand();
    // Moves by the change since the last position, which m_secondPoint holds, because the clones
    // have already been moved that far.
    const double dx = m_cursorPoint.x - m_secondPoint.x;
    const double dy = m_cursorPoint.y - m_secondPoint.y;
    for (const std::unique_ptr<CDrawObject>& clone : m_clones)
        clone->Move(dx, dy, true);
    m_secondPoint = m_cursorPoint;
    ShowBand();
}

void CCloneCommand::NextPoint()
{
    EraseBand();
    m_secondPoint = m_cursorPoint;
    // The clones join the plan at their joints: the plan is brought up to date around them.
    CLocalRegeneration around;
    // Read before the group opens, so that the check of the openings below knows where this
    // placement began.
    const int32_t undoBefore = m_window->GetUndoCurrent();
    std::vector<int32_t> placed;
    {
        CUndoGroupBuilder group(*m_window, IDS_UNDO_CLONE);
        for (std::unique_ptr<CDrawObject>& clone : m_clones) {
            clone->AssignNewId();
            CDrawObject* object = clone.release();
            // True means the object was not added, so it is still owned here and must be deleted;
            // otherwise the window has it.
            if (AddObjectUnlessDuplicate(object, *m_window)) {
                delete object;
                continue;
            }
            // Links were cleared when the clone was made, so they are formed again once it stands
            // in the window.
            object->Reconnect();
            object->Draw();
            around.Note(*object);
            placed.push_back(object->GetId());
            group.PushCreated(object, true);
        }
        group.Finish();
    }
    m_clones.clear();
    around.RegenerateAround(*m_window);
    m_window->UpdateExtents();
    // A cloned opening that joined a standing wall must fit it, as after any other step.
    KeepOpeningsInWalls(undoBefore, placed);
    RequestViewRefresh();
    m_pointCount = 0;
    ShowStatusMessageId(IDS_BASE_POINT);
}

void CCloneCommand::Cancel()
{
    // The band is erased while the clones still exist, since they are what it draws.
    if (m_pointCount != 0)
        EraseBand();
    m_clones.clear();
    m_pointCount = 0;
    m_done = true;
}

void CCloneCommand::DrawObjectBands()
{
    for (const std::unique_ptr<CDrawObject>& clone : m_clones)
        clone->DrawRubberBand();
}
