#include "editing/NodeEditCommand.h"

#include "model/CommandFactory.h"
#include "model/DrawObject.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/Node.h"
#include "model/ObjectClassification.h"
#include "model/ToolbarComboSeam.h"
#include "platform/StatusBar.h"

#include <memory>

namespace {

// Notes every object at the joint.
void NoteObjectsAt(CLocalRegeneration& around, const CDrawWnd& window, const CNode* node)
{
    if (!node)
        return;
    for (int list = 0; list < NODE_LIST_COUNT; ++list)
        for (int32_t id : node->GetList(list))
            if (const CDrawObject* object = window.FindObjectById(id))
                around.Note(*object);
}

// Clears the marks that the bands of the objects at the joints set as each is drawn once (the
// axes draw no band); the other objects of the plan are left alone.
void ClearBandMarks(const CDrawWnd& window, const std::vector<CNode*>& joints)
{
    for (const CNode* joint : joints)
        for (int list : {NODE_LIST_WALLS, NODE_LIST_STRIP_FOUNDATIONS, NODE_LIST_BEAMS, NODE_LIST_COLUMNS,
                         NODE_LIST_OTHERS})
            for (int32_t id : joint->GetList(list))
                if (CDrawObject* object = window.FindObjectById(id))
                    object->SetFlags(OBJF_RUBBER_BAND_DRAWN, false);
}

}  // namespace

CNodeEditCommand::CNodeEditCommand(CDrawWnd* window, const std::string& name) : CEditingCommand(window, name)
{
    m_jointTrackingAllowed = true;
    m_gridLockApplies = false;
}

std::vector<CNode*> CNodeEditCommand::SelectedJoints() const
{
    std::vector<CNode*> joints;
    for (int32_t id : m_window->GetSelectedNodeIds())
        if (CNode* joint = m_window->FindNodeById(id))
            joints.push_back(joint);
    return joints;
}

void CNodeEditCommand::StartJointSelection(int promptId)
{
    ShowStatusMessageId(promptId);
    m_states.clear();
    m_rightButtonUsed = false;
    m_pointCount = 0;
    m_firstResume = true;
    m_rubberBandHidden = true;
    m_window->StartCommand(std::unique_ptr<CCommand>(CreateCommand(ID_NODESEL, m_window)));
}

bool CNodeEditCommand::OnRightButton()
{
    // Handled once; after the joint selection it cancels like Esc.
    if (m_rightButtonUsed)
        return false;
    m_rightButtonUsed = true;
    return true;
}

void CNodeEditCommand::PrepareJoints()
{
    m_states.clear();
    const std::vector<CNode*> joints = SelectedJoints();
    for (CNode* joint : joints) {
        NODE_STATE state;
        if (const CNode* split = joint->SplitOffLockedObjects())
            for (int list = 0; list < NODE_LIST_COUNT; ++list)
                for (int32_t id : split->GetList(list))
                    state.leftBehind.push_back(id);
        joint->Erase();
        joint->EraseAttachedObjects();
        joint->SetAttachedHidden(true);
        state.before = joint->Clone();
        m_states.push_back(std::move(state));
        AddPoint(joint->GetX(), joint->GetY());
        joint->SetFlags(NODEF_ACTIVE, false);
    }
}

bool CNodeEditCommand::JointsSound()
{
    const std::vector<CNode*> joints = SelectedJoints();
    if (CheckNodes(std::vector<const CNode*>(joints.begin(), joints.end())))
        return true;
    ShowStatusMessageId(IDS_JOINTS_CLASH);
    return false;
}

void CNodeEditCommand::CommitJoints(double angle)
{
    // Where each joint ended up is read before any merge: merging one joint frees the others
    // at its place, and a selected joint may be among them. The merges then go by id.
    std::vector<int32_t> ids;
    for (const CNode* joint : SelectedJoints()) {
        const size_t i = ids.size();
        ids.push_back(joint->GetId());
        if (i < m_states.size())
            m_states[i].after = {joint->GetX(), joint->GetY()};
    }
    std::vector<int32_t> merged;
    for (size_t i = 0; i < ids.size(); ++i) {
        CNode* joint = m_window->FindNodeById(ids[i]);
        if (!joint)
            continue;
        joint = m_window->MergeDuplicateNodes(joint);
        merged.push_back(joint->GetId());
        joint->SetFlags(NODEF_ACTIVE, true);
        joint->SetAttachedHidden(false);
        joint->Deselect();
        joint->Erase();
        // It no longer follows the crossing of the objects that fixed it.
        joint->ClearDefiningObjects();
        if (angle != 0.0)
            if (CDrawObject* column = joint->GetFirstColumn()) {
                const double was = column->GetPlanAngle();
                column->SetPlanAngle(was + angle);
                if (i < m_states.size()) {
                    m_states[i].turnedColumn = column->GetId();
                    m_states[i].columnAngleBefore = was;
                    m_states[i].columnAngleAfter = column->GetPlanAngle();
                }
            }
    }
    // The objects that came along, those left behind at the places the joints were moved
    // from and those of the joints they merged with are joined again, as the undo record does.
    CLocalRegeneration around;
    for (int32_t id : merged)
        NoteObjectsAt(around, *m_window, m_window->FindNodeById(id));
    for (const NODE_STATE& state : m_states) {
        if (state.before)
            NoteObjectsAt(around, *m_window, m_window->FindNodeAt(state.before->GetX(), state.before->GetY()));
        NoteObjectsAt(around, *m_window, m_window->FindNodeAt(state.after.x, state.after.y));
    }
    around.RegenerateAround(*m_window);
    // A joint that held only objects locked for editing left them behind and came away empty.
    m_window->RemoveFreeNodes();
    m_window->DiscardRedo();
    const int32_t undoBefore = m_window->GetUndoCurrent();
    std::vector<int32_t> touched;
    for (int32_t id : merged)
        if (const CNode* joint = m_window->FindNodeById(id))
            for (int list = 0; list < NODE_LIST_COUNT; ++list)
                for (int32_t object : joint->GetList(list))
                    touched.push_back(object);
    // The trim marks the joins made again changed go with the record (CDrawWnd::NoteTrimMarks).
    auto record = std::make_unique<CNodeEditUndoRecord>(std::move(m_states));
    m_window->PushUndo(std::move(record));
    m_states.clear();
    m_pointCount = 0;
    m_done = true;
    FreePointList();
    KeepOpeningsInWalls(undoBefore, touched);
    RequestPictureRefresh();
}

void CNodeEditCommand::Cancel()
{
    for (CNode* joint : SelectedJoints())
        joint->Draw();
    m_done = true;
    FreePointList();
    if (m_pointCount == 0) {
        m_states.clear();
        return;
    }
    EraseBand();
    // Every joint goes back from its copy (the saved position of the joint selection may be
    // older than the copy), taking its objects along.
    // Positions first, then the objects and the merges.
    const std::vector<CNode*> joints = SelectedJoints();
    for (size_t i = 0; i < joints.size(); ++i)
        if (i < m_states.size() && m_states[i].before)
            MoveJoint(joints[i], {m_states[i].before->GetX(), m_states[i].before->GetY()});
    // Joints back at one place stay as many as they were; only the objects split off as
    // locked join their joint again, and the joints that held them go.
    for (size_t i = 0; i < joints.size(); ++i) {
        CNode* joint = joints[i];
        joint->MoveAttachedObjects();
        joint->SetFlags(NODEF_ACTIVE, true);
        joint->Deselect();
        if (i < m_states.size())
            TakeBackLeftBehind(*m_window, *joint, m_states[i].leftBehind);
        joint->SetAttachedHidden(false);
    }
    std::vector<int32_t> ids;
    for (const CNode* joint : joints)
        ids.push_back(joint->GetId());
    m_window->RemoveFreeNodes();
    for (NODE_STATE& state : m_states)
        if (state.before)
            state.before->Clear();
    m_states.clear();
    m_pointCount = 0;
    // Only the objects at the joints moved, and came back with them.
    CLocalRegeneration around;
    for (int32_t id : ids)
        NoteObjectsAt(around, *m_window, m_window->FindNodeById(id));
    around.RegenerateAround(*m_window);
}

void CNodeEditCommand::DrawJointBands()
{
    const std::vector<CNode*> joints = SelectedJoints();
    ClearBandMarks(*m_window, joints);
    for (CNode* joint : joints)
        joint->DrawAttachedRubberBands();
    ClearBandMarks(*m_window, joints);
}

void CNodeEditCommand::MoveJoint(CNode* joint, const POINT2D& to)
{
    m_window->MoveNode(joint, to.x, to.y);
}
