/*
 * Moves one end of a two-ended member by changing the live object while the cursor drags it.
 * FirstPoint picks the member, saves the end's position and the delta and takes the member off the
 * screen. Update and the space bar then write straight into the object, so Cancel has to put both
 * saved values back. NextPoint checks the new end, passes the member from its old joint to the new
 * one and pushes the undo records. A non-null m_object means that a drag is under way.
 */
#include "editing/EndeditCommand.h"

#include "geometry/ObjectSet.h"
#include "geometry/Tolerance.h"
#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/Project.h"
#include "model/OutputDevice.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"

#include <cmath>

namespace {

// Its initialiser registers the command class during static initialisation; the constructor
// mentions the variable only so that it counts as used.
const bool registered =
    RegisterCommandClass<CEndeditCommand>("CEndeditCommand", {{CEndeditCommand::ID_ENDEDIT, "ENDEDIT"}});

// Inverting pixels undoes itself: the same band drawn a second time restores what was under it.
constexpr int kInvertScreen = 6;

// Each axis is compared on its own, so the tolerance is a square around the point, not a circle.
bool SamePoint(double x0, double y0, double x1, double y1)
{
    return std::fabs(x0 - x1) <= kEps && std::fabs(y0 - y1) <= kEps;
}

}  // namespace

CEndeditCommand::CEndeditCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    (void)registered;
    m_coordinateLocksApply = true;
    // Snaps stay off while the member is picked; FirstPoint turns them on for the new end.
    m_objectSnapsAllowed = false;
    m_cursorId = CURSOR_ENDEDIT;
}

void CEndeditCommand::Start()
{
    m_pointCount = 0;
    m_object = nullptr;
    ShowStatusMessageId(IDS_PICK);
}

// The tests overwrite one another, so their order settles ties. With thickness 0.3, a delta of
// 0.15 gives middle and 0 gives top; with thickness 0 and delta 0 all three tests match and top,
// the last, wins.
CEndeditCommand::DeltaMode CEndeditCommand::ModeOf(double thickness, double delta)
{
    DeltaMode mode = DELTA_FREE;
    if (std::fabs(delta - thickness) <= Tol(thickness))
        mode = DELTA_BOTTOM;
    if (std::fabs(delta - thickness / 2.0) <= Tol(thickness / 2.0))
        mode = DELTA_MIDDLE;
    if (std::fabs(delta) <= kEps)
        mode = DELTA_TOP;
    return mode;
}

// The cycle is top, middle, bottom, top. A free delta enters it at top and is not stepped back to;
// only Cancel restores it.
CEndeditCommand::DeltaMode CEndeditCommand::NextMode(DeltaMode mode)
{
    switch (mode) {
    case DELTA_FREE:
        return DELTA_TOP;
    case DELTA_TOP:
        return DELTA_MIDDLE;
    case DELTA_BOTTOM:
        return DELTA_TOP;
    case DELTA_MIDDLE:
        return DELTA_BOTTOM;
    }
    return DELTA_FREE;
}

void CEndeditCommand::FirstPoint()
{
    CDrawObject* object =
        m_window->HitTestTypes(&m_cursorPoint, {OBJ_WALL, OBJ_BEAM, OBJ_STRIP_FOUNDATION, OBJ_TIE_BEAM});
    // Ends 0 and 1 are read by index from here on, both as vertices and as nodes, so both must
    // exist.
    if (!object || object->GetVertexCount() < 2 || object->GetNodeCount() < 2) {
        ShowStatusMessageId(IDS_WRONG_OBJECT);
        return;
    }
    m_object = object;
    const double d0 = std::hypot(m_cursorPoint.x - object->X(0), m_cursorPoint.y - object->Y(0));
    const double d1 = std::hypot(m_cursorPoint.x - object->X(1), m_cursorPoint.y - object->Y(1));
    // The nearer end is taken, and the small allowance gives a tie to end 1: with d0 = d1 = 2, the
    // left side falls just below 2 and the result is 1.
    m_end = d1 - (std::fabs(d1) + 1.0) * kEps <= d0 ? 1 : 0;
    m_savedEnd = {object->X(m_end), object->Y(m_end)};
    // The joint the end leaves is joined again at the step's end.
    m_movedFrom = CLocalRegeneration();
    // Noted while the end is still at its old place; NextPoint notes the member again at its new
    // one.
    m_movedFrom.Note(*object);
    object->Erase();
    ShowStatusMessageId(IDS_NEW_END);
    m_basePoint = m_cursorPoint;
    m_rubberBandHidden = true;
    m_pointCount = 1;
    m_savedDelta = object->GetDelta();
    m_deltaMode = ModeOf(object->GetThickness(), m_savedDelta);
    m_objectSnapsAllowed = true;
    // SplitSnappedMembers reads this list, so snaps from before the drag must not remain in it.
    ClearSnapList();
}

void CEndeditCommand::Update()
{
    if (!m_object || !MayFollowCursor())
        return;
    // The band is drawn from the object's current geometry, so it has to be erased before the
    // vertex moves; afterwards the old outline could no longer be retraced.
    EraseBand();
    m_object->SetVertexXY(m_end, m_cursorPoint.x, m_cursorPoint.y);
    ShowBand();
}

void CEndeditCommand::DrawRubberBand()
{
    COutputDevice* device = m_window->GetOutputDevice();
    if (!device || !m_object)
        return;
    const int previous = device->SetROP2(kInvertScreen);
    DrawObjectBands();
    device->SetROP2(previous);
}

void CEndeditCommand::DrawObjectBands()
{
    if (m_object)
        m_object->DrawRubberBand();
}

void CEndeditCommand::OnKey(uint32_t ch)
{
    // Escape (27) and Ctrl+C (3) both abandon the edit.
    if (ch == 27 || ch == 3) {
        Cancel();
        m_done = true;
        return;
    }
    if (ch == ' ' && m_object && m_pointCount == 1) {
        // Erased before the delta changes, for the same reason as in Update. For a thickness of
        // 0.3, repeated presses from top set 0.15, 0.3 and 0.
        EraseBand();
        m_deltaMode = NextMode(m_deltaMode);
        const double t = m_object->GetThickness();
        if (m_deltaMode == DELTA_TOP) {
            m_object->SetDelta(0.0);
            ShowStatusMessageId(IDS_TOP);
        } else if (m_deltaMode == DELTA_MIDDLE) {
            m_object->SetDelta(t / 2.0);
            ShowStatusMessageId(IDS_MIDDLE);
        } else if (m_deltaMode == DELTA_BOTTOM) {
            m_object->SetDelta(t);
            ShowStatusMessageId(IDS_BOTTOM);
        }
        ShowBand();
        return;
    }
    CCommand::OnKey(ch);
}

void CEndeditCommand::NextPoint()
{
    CDrawObject* object = m_object;
    if (!object)
        return;
    if (!WithinModelLimit(m_cursorPoint)) {
        ShowStatusMessageId(IDS_BEYOND_LIMIT);
        return;
    }
    // Update has already written the dragged end into the object, so this compares the new end
    // with the fixed one. A refusal here or below keeps m_object, and the drag goes on.
    if (SamePoint(object->X(0), object->Y(0), object->X(1), object->Y(1))) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        return;
    }
    if (FindDuplicateObject(*object, *m_window)) {
        ShowStatusMessageId(IDS_DUPLICATE);
        return;
    }
    // Read before the column search, so that a refusal can put the vertex delta back and the undo
    // record can hold the old one.
    double oldDx = 0.0, oldDy = 0.0;
    GetVertexDelta(*object, m_end, &oldDx, &oldDy);
    const int32_t columnJoint = FindColumnNodeAtVertex(*object, m_end);
    // The column's joint already holds the member's other end (1 - m_end), and both ends would
    // share one joint.
    if (columnJoint != 0 && columnJoint == object->GetNodeId(1 - m_end)) {
        ShowStatusMessageId(IDS_SAME_POINTS);
        SetVertexDelta(*object, m_end, oldDx, oldDy);
        return;
    }
    EraseBand();
    m_secondPoint = m_cursorPoint;
    CNode* oldJoint = m_window->FindNodeById(object->GetNodeId(m_end));
    const int32_t oldJointId = oldJoint ? oldJoint->GetId() : 0;
    // Without an old joint, the position saved at the pick serves as the undo position and the
    // joint id is 0.
    const POINT2D before = oldJoint ? POINT2D{oldJoint->GetX(), oldJoint->GetY()} : m_savedEnd;
    CNode* newJoint = columnJoint ? m_window->FindNodeById(columnJoint) : nullptr;
    // A column's joint takes precedence; a node at the cursor is looked up or made only when there
    // is none.
    if (!newJoint)
        newJoint = m_window->FindOrCreateNode(m_cursorPoint.x, m_cursorPoint.y);
    if (oldJoint)
        oldJoint->Detach(*object);
    object->SetNodeId(m_end, newJoint->GetId());
    newJoint->Attach(*object);
    const POINT2D after{newJoint->GetX(), newJoint->GetY()};

    m_window->DiscardRedo();
    const int32_t undoBefore = m_window->GetUndoCurrent();
    const int32_t editedId = object->GetId();
    // A joint that cannot be made at either joint marks the ends there as free for good: the
    // marks the step changes (a split, the joins made again) go with its last record, this
    // one, so that undo takes them back (CDrawWnd::NoteTrimMarks).
    // Every record of the step is numbered, the splits' own records included.
    const int32_t firstRecord = m_window->GetUndoCurrent();
    SplitSnappedMembers();
    m_window->PushUndo(std::make_unique<CEndEditUndoRecord>(object->GetId(), before, after, m_savedDelta, oldDx,
                                                            oldDy, oldJointId));
    // Counts what the step pushed: from 5 to 7 is 2 records, which are grouped, while a lone
    // record needs no grouping.
    const int32_t pushed = m_window->GetUndoCurrent() - firstRecord;
    if (pushed > 1)
        m_window->NumberUndoGroup(pushed);
    m_movedFrom.Note(*object);
    // From here Cancel has nothing to restore. The split above had to come first, as it compares
    // members with m_object.
    m_object = nullptr;
    m_pointCount = 0;
    FinishMovingStep();
    KeepOpeningsInWalls(undoBefore, {editedId});
}

std::vector<CDrawObject*> CEndeditCommand::SplitSnappedMembers()
{
    std::vector<CDrawObject*> pieces;
    // Copies keep the loop independent of the command's own lists while the model changes; objects
    // and joints pair up by index, as far as the shorter list goes.
    const std::vector<CDrawObject*> objects = m_snappedObjects;
    const std::vector<CNode*> joints = m_snapJoints;
    for (size_t i = 0; i < objects.size() && i < joints.size(); ++i) {
        CDrawObject* member = objects[i];
        // The edited member itself is never cut by its own new end.
        if (!member || !joints[i] || member == m_object || member->GetType() != m_object->GetType())
            continue;
        // A member split earlier in this step may have gone meanwhile.
        if (m_window->FindObjectById(member->GetId()) != member)
            continue;
        // Noted whole before the cut, then again with its new piece, so both the old and the new
        // extents are covered.
        m_movedFrom.Note(*member);
        if (CDrawObject* piece = member->SplitAtNode(joints[i], true)) {
            m_window->PushUndo(std::make_unique<CCreateUndoRecord>(piece, true));
            piece->Draw();
            m_movedFrom.Note(*member);
            m_movedFrom.Note(*piece);
            pieces.push_back(piece);
        }
    }
    ClearSnapList();
    return pieces;
}

void CEndeditCommand::Cancel()
{
    if (m_object) {
        // The band goes first, while the object still has the geometry it was drawn with.
        if (m_pointCount != 0)
            EraseBand();
        m_object->SetVertexXY(m_end, m_savedEnd.x, m_savedEnd.y);
        m_object->SetDelta(m_savedDelta);
        // Joined again at its joints as before the drag, not rebuilt alone with bare ends.
        ShowAgainAfterCancel({m_object});
        m_object = nullptr;
    }
    ClearSnapList();
    m_pointCount = 0;
    m_done = true;
}

// Picks the object of highest priority under the cursor, leaving out the one being dragged.
// Starting at 0 rules out priorities of 0 or less, and on a tie the first one met stays.
void CEndeditCommand::PickObject()
{
    m_pickedObject = nullptr;
    int best = 0;
    const CProject* project = CurrentProject();
    const int32_t mode = project ? project->GetWorkingMode() : -1;
    // Passes only objects whose box contains the cursor, edges included.
    CBoxFilter filter;
    filter.AtMost(CBoxFilter::XMIN, m_cursorPoint.x)
        .AtLeast(CBoxFilter::XMAX, m_cursorPoint.x)
        .AtMost(CBoxFilter::YMIN, m_cursorPoint.y)
        .AtLeast(CBoxFilter::YMAX, m_cursorPoint.y);
    for (CDrawObject* object : m_window->GetObjects().Passing(filter)) {
        if (object == m_object || !object->IsLayerEditable() || object->GetExcludedMode() == mode)
            continue;
        const int priority = GetPickPriority(*object);
        // The hit test runs only for an object that would beat the best so far.
        if (priority <= best || !object->HitTestPoint(m_cursorPoint.x, m_cursorPoint.y))
            continue;
        m_pickedObject = object;
        best = priority;
    }
}
