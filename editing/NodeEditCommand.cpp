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
    for (CNode* joint : SelectedJoints()) {
        joint->SplitOffLockedObjects();
        joint->Erase();
        joint->EraseAttachedObjects();
        joint->SetAttachedHidden(true);
        NODE_STATE state;
        state.before = joint->Clone();
        m_states.push_back(std::move(state));
        AddPoint(joint->GetX(), joint->GetY());
        joint->SetFlags(NODEF_ACTIVE, false);
    }
    m_window->NoteHiddenObjects();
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
    const std::vector<CNode*> joints = SelectedJoints();
    std::vector<int32_t> merged;
    for (size_t i = 0; i < joints.size(); ++i) {
        CNode* joint = m_window->MergeDuplicateNodes(joints[i]);
        merged.push_back(joint->GetId());
        if (i < m_states.size()) {
            m_states[i].after = {joint->GetX(), joint->GetY()};
            m_states[i].angleChange = angle;
        }
        joint->SetFlags(NODEF_ACTIVE, true);
        joint->SetAttachedHidden(false);
        joint->Deselect();
        joint->Erase();
        // It no longer follows the crossing of the objects that fixed it.
        joint->ClearDefiningObjects();
        if (angle != 0.0)
            if (CDrawObject* column = joint->GetFirstColumn())
                column->SetPlanAngle(column->GetPlanAngle() + angle);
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
    m_window->DiscardRedo();
    const int32_t undoBefore = m_window->GetUndoCurrent();
    std::vector<int32_t> touched;
    for (int32_t id : merged)
        if (const CNode* joint = m_window->FindNodeById(id))
            for (int list = 0; list < NODE_LIST_COUNT; ++list)
                for (int32_t object : joint->GetList(list))
                    touched.push_back(object);
    m_window->PushUndo(std::make_unique<CNodeEditUndoRecord>(std::move(m_states)));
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
    // Positions first, then the objects and the merges, so that the joints' position index
    // is rebuilt once rather than once per joint.
    const std::vector<CNode*> joints = SelectedJoints();
    for (size_t i = 0; i < joints.size(); ++i)
        if (i < m_states.size() && m_states[i].before)
            joints[i]->SetPosition(m_states[i].before->GetX(), m_states[i].before->GetY());
    for (CNode* joint : joints) {
        joint->MoveAttachedObjects();
        joint->SetFlags(NODEF_ACTIVE, true);
        joint->Deselect();
        // The objects split off as locked join it again.
        m_window->MergeDuplicateNodes(joint);
        joint->SetAttachedHidden(false);
    }
    for (NODE_STATE& state : m_states)
        if (state.before)
            state.before->Clear();
    m_states.clear();
    m_pointCount = 0;
    // Only the objects at the joints moved, and came back with them.
    CLocalRegeneration around;
    for (const CNode* joint : joints)
        NoteObjectsAt(around, *m_window, joint);
    around.RegenerateAround(*m_window);
}

void CNodeEditCommand::DrawJointBands()
{
    m_window->ClearMarks();
    for (CNode* joint : SelectedJoints())
        joint->DrawAttachedRubberBands();
    m_window->ClearMarks();
}
