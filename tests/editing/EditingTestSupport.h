#pragma once
// The editing command tests: the every-kind plan in a story window fed by scripted input (ten
// pixels a unit, world (0, 0) at the bottom left of a 400 x 300 window), the status messages
// and modal boxes recorded, and helpers to select objects, run a command and compare states.

#include "architecture/WallCommandTestSupport.h"
#include "support/EditingPlan.h"

#include "model/UndoRecord.h"

#include <string>
#include <vector>

class EditingTest : public WallCommandTest {
protected:
    EditingTest()
    {
        plan = BuildEveryKindPlan(*window);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        first = TakePlanSnapshot(*window);
    }

    CDrawObject* Object(int32_t id) const { return window->FindObjectById(id); }
    // Selects the objects in the window, as a click in the idle command does.
    void SelectObjects(const std::vector<int32_t>& ids)
    {
        for (int32_t id : ids)
            if (CDrawObject* object = Object(id))
                object->Select();
        window->RebuildSelection();
    }
    // The right button ends the selection (one press, no context menu).
    void EndSelection() { window->OnRightButtonUp(); }
    // A command given a first and a second point, the mouse passing half way between them
    // as it does while the user drags (MOVE, END EDIT).
    void RunFromTo(int32_t commandId, POINT2D from, POINT2D to)
    {
        Start(commandId);
        Click(from.x, from.y);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        Click(to.x, to.y);
    }
    // ROTATE of the selection: the centre, the reference direction, the mouse over one point
    // and the click at another.
    void RotateSelection(int32_t commandId, POINT2D centre, POINT2D reference, POINT2D over, POINT2D to)
    {
        Start(commandId);
        EndSelection();
        Click(centre.x, centre.y);
        Click(reference.x, reference.y);
        Move(over.x, over.y);
        Click(to.x, to.y);
    }
    bool Running() const { return window->GetCommand() && !window->GetCommand()->IsIdle(); }
    // The text of a status message id.
    static std::string Text(int id) { return ResText(id); }
    bool NearJoint(double x, double y) const
    {
        for (CNode* node : window->GetNodes())
            if (std::fabs(node->GetX() - x) < 1e-9 && std::fabs(node->GetY() - y) < 1e-9)
                return true;
        return false;
    }
    // The records of the last step, as the history numbers them.
    int32_t LastGroupSize() const
    {
        const int32_t top = window->GetUndoCurrent();
        if (top == 0)
            return 0;
        return window->GetUndoRecord(top - 1)->GetGroupIndex() + 1;
    }
    // Undo, then the plan as it was; redo, then the plan as it was after the step.
    void ExpectUndoRedo(const PLAN_SNAPSHOT& before, const std::string& what)
    {
        const PLAN_SNAPSHOT after = TakePlanSnapshot(*window);
        window->Undo();
        EXPECT_EQ(ComparePlans(before, TakePlanSnapshot(*window)), "") << what << ": undo";
        EXPECT_EQ(CheckPlanConsistency(*window, false), "") << what << ": undo";
        window->Redo();
        EXPECT_EQ(ComparePlans(after, TakePlanSnapshot(*window)), "") << what << ": redo";
        EXPECT_EQ(CheckPlanConsistency(*window, false), "") << what << ": redo";
    }

    EVERY_KIND_PLAN plan;
    PLAN_SNAPSHOT first;
};
