#pragma once
// CNodeEditCommand: what the joint-moving commands STRNODE and ROTNODE share. The joints
// worked on are the window's selected joints, chosen with "@NODESEL" started on top of the
// command. Before the drag each joint leaves its locked objects behind on a joint of its
// own and keeps a copy of itself; the objects at the joints follow them live; the commit
// merges each joint with the joints at its new place and pushes one undo record of the
// copies; Esc puts every joint back from its copy.

#include "editing/EditingCommand.h"
#include "model/Node.h"
#include "model/UndoRecords.h"

#include <vector>

class CNodeEditCommand : public CEditingCommand {
public:
    enum : int32_t { ID_NODESEL = 11600 };
    enum : int { IDS_JOINTS_CLASH = 20340 };

    CNodeEditCommand(CDrawWnd* window, const std::string& name);

    bool OnRightButton() override;
    void Cancel() override;

    // The window's selected joints that are still in its joint set, in selection order.
    std::vector<CNode*> SelectedJoints() const;
    const std::vector<NODE_STATE>& GetStates() const { return m_states; }

protected:
    // The joint selection on top, the accumulators cleared.
    void StartJointSelection(int promptId);
    // Each selected joint leaves its locked objects behind, is erased with its objects,
    // which are hidden, keeps a copy of itself and becomes inactive.
    void PrepareJoints();
    // Every selected joint passes the joint check; else the refusal is shown.
    bool JointsSound();
    // Each joint at its new place: merged with the joints there, active, deselected, no
    // longer fixed at a crossing; with angle, a column on it turns with it. The objects show,
    // the drawing regenerates and one undo record of the copies is pushed.
    void CommitJoints(double angle);
    // Moves every selected joint by the function and lets its objects follow.
    template <class Place>
    void MoveJoints(Place place)
    {
        const std::vector<CNode*> joints = SelectedJoints();
        for (CNode* joint : joints) {
            MoveJoint(joint, place(POINT2D{joint->GetX(), joint->GetY()}));
        }
        for (CNode* joint : joints)
            joint->MoveAttachedObjects();
    }
    // Through the window, which keeps its joints' position index current.
    void MoveJoint(CNode* joint, const POINT2D& to);
    // Every selected joint's objects as rubber bands, each object once.
    void DrawJointBands();

    bool m_firstResume = true;
    bool m_rightButtonUsed = false;
    std::vector<NODE_STATE> m_states;
};
