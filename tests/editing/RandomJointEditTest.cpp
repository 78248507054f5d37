// Joint edits mixed with the other editing steps, over the every-kind plan with drafting
// objects beside it: STRNODE and ROTNODE on joints taken straight from the set (now and then
// every joint at one place), END EDIT, MOVE, ERASE, OBJEDIT of walls, BREAK, FILLET and TRIM,
// with undo and redo in between. After every step, undo and redo the plan's links are sound,
// no joint is left holding nothing and it equals the plan that step left; undoing everything
// gives the first plan, and that plan saved and opened again is still the first plan. Run
// under the sanitizers, a joint freed by a merge and then read again stops the run.

#include "CutJoinTestSupport.h"
#include "UndoTrail.h"

#include "architecture/WallDialogs.h"
#include "editing/BreakCommand.h"
#include "editing/EndeditCommand.h"
#include "editing/EraseCommand.h"
#include "editing/FilletCommand.h"
#include "editing/MoveCommand.h"
#include "editing/ObjeditCommand.h"
#include "editing/RotnodeCommand.h"
#include "editing/StrnodeCommand.h"
#include "editing/TrimCommand.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "support/SavedPlanBytes.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

double g_wallThickness = 0.2;

bool ScriptedWallSheet(CDrawWnd*)
{
    TheSettings().Record(WALL_DEFAULTS).SetDouble(WallField::Thickness, g_wallThickness);
    return true;
}

class RandomJointEdits : public CutJoinTest {
protected:
    RandomJointEdits()
        : guard({DRAFTING_DEFAULTS, WALL_DEFAULTS}), m_previousSheet(SetWallSettingsSheetRunner(&ScriptedWallSheet))
    {
    }
    ~RandomJointEdits() override { SetWallSettingsSheetRunner(m_previousSheet); }

    int Pick(size_t count) { return std::uniform_int_distribution<int>(0, int(count) - 1)(random); }
    POINT2D Somewhere()
    {
        std::uniform_int_distribution<int> x(10, 390), y(10, 290);
        return {x(random) / 10.0, y(random) / 10.0};
    }
    // A point on a random line or wall: the axis, the share of the way along.
    POINT2D OnSome(std::initializer_list<int32_t> types, double share)
    {
        std::vector<CDrawObject*> found;
        for (CDrawObject* o : window->GetObjects())
            if (std::find(types.begin(), types.end(), o->GetType()) != types.end() && o->GetVertexCount() >= 2)
                found.push_back(o);
        if (found.empty())
            return Somewhere();
        const CDrawObject* o = found[size_t(Pick(found.size()))];
        return {o->X(0) + share * (o->X(1) - o->X(0)), o->Y(0) + share * (o->Y(1) - o->Y(0))};
    }
    // Joints selected straight in the set, as a window selection would take them: now and
    // then every joint at one place, so that joints sharing a place are edited together.
    POINT2D SelectJoints()
    {
        std::vector<CNode*> all;
        for (CNode* node : window->GetNodes())
            all.push_back(node);
        const CNode* first = all[size_t(Pick(all.size()))];
        const POINT2D base{first->GetX(), first->GetY()};
        const bool wholePlace = Pick(2) == 0;
        for (CNode* node : all)
            if (wholePlace ? std::hypot(node->GetX() - base.x, node->GetY() - base.y) < 1e-6 : Pick(8) == 0)
                node->Select();
        const_cast<CNode*>(first)->Select();
        window->RebuildSelection();
        return base;
    }
    void SelectSome()
    {
        std::vector<CDrawObject*> all;
        for (CDrawObject* object : window->GetObjects())
            all.push_back(object);
        for (int n = 1 + Pick(3); n > 0; --n)
            all[size_t(Pick(all.size()))]->Select();
        window->RebuildSelection();
    }

    // Lines from (x, y) to (x + 4, y) and on to (x + 4, y + 4), the corner on two joints.
    std::pair<int32_t, int32_t> MakeTwinJoints(double x, double y)
    {
        const int32_t first = AddLine(x, y, x + 4, y);
        const int32_t second = AddLine(x + 4, y, x + 4, y + 4);
        CDrawObject* line = window->FindObjectById(second);
        CNode* shared = window->FindNodeById(line->GetNodeId(0));
        CNode* own = window->CreateNode(x + 4, y);
        shared->Detach(*line);
        line->SetNodeId(0, own->GetId());
        own->Attach(*line);
        return {first, second};
    }

    std::string Step(int kind)
    {
        switch (kind) {
        case 0: {
            const POINT2D base = SelectJoints();
            Start(CStrnodeCommand::ID_STRNODE);
            EndSelection();
            const POINT2D to = Pick(3) == 0 ? OnSome({OBJ_LINE, OBJ_WALL}, Pick(2) ? 0.0 : 1.0) : Somewhere();
            Click(base.x, base.y);
            Move((base.x + to.x) / 2, (base.y + to.y) / 2);
            Click(to.x, to.y);
            return "strnode";
        }
        case 1: {
            const POINT2D base = SelectJoints();
            Start(CRotnodeCommand::ID_ROTNODE);
            EndSelection();
            const POINT2D centre = Somewhere(), to = Somewhere();
            Click(centre.x, centre.y);
            Click(base.x, base.y);
            Move(to.x, to.y);
            Click(to.x, to.y);
            return "rotnode";
        }
        case 2: {
            // END EDIT takes members, not lines.
            const POINT2D end = OnSome({OBJ_WALL}, Pick(2) ? 0.1 : 0.9);
            const POINT2D to = Pick(2) ? OnSome({OBJ_WALL, OBJ_LINE}, 0.5) : Somewhere();
            Start(CEndeditCommand::ID_ENDEDIT);
            Click(end.x, end.y);
            Move((end.x + to.x) / 2, (end.y + to.y) / 2);
            Click(to.x, to.y);
            return "endedit";
        }
        case 3: {
            SelectSome();
            Start(CMoveCommand::ID_MOVE);
            const POINT2D a = Somewhere(), b = Somewhere();
            Click(a.x, a.y);
            Move((a.x + b.x) / 2, (a.y + b.y) / 2);
            Click(b.x, b.y);
            return "move";
        }
        case 4:
            SelectSome();
            Start(CEraseCommand::ID_ERASE);
            return "erase";
        case 5: {
            for (CDrawObject* o : window->GetObjects())
                if (o->GetType() == OBJ_WALL && Pick(2) == 0)
                    o->Select();
            window->RebuildSelection();
            g_wallThickness = 0.1 + 0.05 * Pick(5);
            Start(CObjeditCommand::ID_OBJEDIT);
            return "objedit";
        }
        case 6: {
            Start(CBreakCommand::ID_BREAK);
            const POINT2D p = OnSome({OBJ_LINE}, 0.3), q = OnSome({OBJ_LINE}, 0.6), r = Somewhere();
            Click(p.x, p.y);
            Click(q.x, q.y);
            Click(r.x, r.y);
            return "break";
        }
        case 7: {
            TheSettings().Record(DRAFTING_DEFAULTS).SetDouble(DraftingField::FilletRadius, 0.25 * Pick(3));
            Start(CFilletCommand::ID_FILLET);
            const POINT2D p = OnSome({OBJ_LINE}, 0.4), q = OnSome({OBJ_LINE}, 0.6), r = Somewhere();
            Click(p.x, p.y);
            Click(q.x, q.y);
            Move(r.x, r.y);
            Click(r.x, r.y);
            return "fillet";
        }
        default: {
            for (CDrawObject* o : window->GetObjects())
                if (o->GetType() == OBJ_LINE && Pick(3) == 0)
                    o->Select();
            window->RebuildSelection();
            Start(CTrimCommand::ID_TRIM);
            EndSelection();
            const POINT2D p = OnSome({OBJ_LINE}, 0.2);
            Click(p.x, p.y);
            Key(27);
            return "trim";
        }
        }
    }

    void RunSequences(bool twins, bool savedBytes);

    CSettingsRecordGuard guard;
    std::mt19937 random;

private:
    WallSettingsSheetRunner m_previousSheet;
};

}  // namespace

// Four seeded sequences of 60 steps. With twins, the first plan holds a corner on two joints
// at one place; with saved bytes, each state is also compared as the file saves it.
void RandomJointEdits::RunSequences(bool twins, bool savedBytes)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        random.seed(seed);
        ClearDrafts();
        for (int i = 0; i < 10; ++i) {
            const POINT2D a = Somewhere(), b = Somewhere();
            AddLine(a.x, a.y, b.x, b.y);
        }
        if (twins) {
            const POINT2D corner = Somewhere();
            MakeTwinJoints(corner.x, corner.y);
        }
        // The plan as an ended command leaves it: the drafts above were cleared and made
        // straight in the sets, which only ever widens the extents; ending a command has them
        // computed again from what stands when next read, as every state after a step is.
        window->UpdateExtents();
        window->ClearUndo();
        CUndoTrail trail(*window, savedBytes);
        int steps = 0;
        for (int i = 0; i < 60; ++i) {
            const int kind = Pick(14);
            std::string what;
            if ((kind == 9 || kind == 11 || kind == 13) && trail.CanUndo()) {
                trail.Undo();
                what = "undo";
            } else if ((kind == 10 || kind == 12) && trail.CanRedo()) {
                trail.Redo();
                what = "redo";
            } else {
                what = Step(kind % 9);
                window->CancelCommands();
                window->DeselectAllObjects();
                window->RedrawSelectionSets();
                window->RebuildSelection();
                if (trail.Moved()) {
                    ++steps;
                    const size_t at = trail.At();
                    ASSERT_EQ(trail.Stepped(std::to_string(i) + " " + what), "");
                    // The step is one undo step.
                    ASSERT_EQ(trail.At(), at + 1);
                } else {
                    what += " (nothing)";
                }
            }
            SCOPED_TRACE(std::to_string(i) + " " + what);
            ASSERT_EQ(CheckPlanConsistency(*window, true), "");
            ASSERT_EQ(trail.Check(), "");
        }
        EXPECT_GT(steps, 15);
        // Every step undone in turn gives back the plan before it.
        ASSERT_EQ(trail.UndoAll(), "");
        EXPECT_EQ(window->GetUndoCurrent(), 0);
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        const PLAN_SNAPSHOT firstPlan = TakePlanSnapshot(*window);
        if (savedBytes && trail.CanRedo()) {
            EXPECT_EQ(trail.RedoFirst(), "");
            trail.Undo();
        }

        CTempDir dir;
        const std::string path = dir.File("undone.prj");
        ASSERT_TRUE(project.Save(path));
        CProject opened(true, path);
        ASSERT_EQ(opened.GetStoryCount(), project.GetStoryCount());
        CDrawWnd& reopened = *opened.GetStory(project.IndexOfStory(story))->GetWindow();
        EXPECT_EQ(ComparePlans(firstPlan, TakePlanSnapshot(reopened)), "");
        SetCurrentProject(&project);
    }
}

TEST_F(RandomJointEdits, EveryStepUndoesAndTheFirstPlanSavesAndReopens)
{
    RunSequences(false, false);
}

// With two joints at one place, an end goes back to its own joint however the step took that
// joint away: emptied and swept (a fillet, a break or an erase of one of the two lines at the
// twin corner), merged into a joint dropped onto it, or taken along by a drag whose undo puts
// a copy back; it never joins the other joint at the place.
TEST_F(RandomJointEdits, EveryStepUndoesToTheSameSavedBytesWithTwoJointsAtOnePlace)
{
    RunSequences(true, true);
}

// The smallest case of the fault: two selected joints at one place, dragged together and
// taken back. The drag merges them into one; its undo puts back a copy of each, which must
// stay two joints as they were (each copy looked up afresh: a merge may free another), and
// its redo moves both again; given up with Esc, the drag leaves them two as well.
TEST_F(RandomJointEdits, TwoJointsAtOnePlaceDragAndUndo)
{
    ClearDrafts();
    const auto [a, b] = MakeTwinJoints(20, 20);
    const SAVED_PLAN before = SavePlanBytes(*window);

    // Both joints at (24, 20) selected and dragged towards (26, 22); with giveUp, Esc instead
    // of the last click.
    const auto dragBoth = [this](int32_t command, bool giveUp) {
        for (CNode* node : window->GetNodes())
            if (std::hypot(node->GetX() - 24, node->GetY() - 20) < 1e-9)
                node->Select();
        window->RebuildSelection();
        Start(command);
        EndSelection();
        if (command == CRotnodeCommand::ID_ROTNODE)
            Click(20, 20);
        Click(24, 20);
        Move(25, 21);
        if (giveUp)
            Key(27);
        else
            Click(26, 22);
    };
    for (int32_t command : {int32_t(CStrnodeCommand::ID_STRNODE), int32_t(CRotnodeCommand::ID_ROTNODE)}) {
        SCOPED_TRACE(command);
        dragBoth(command, false);
        ASSERT_FALSE(Running());
        ASSERT_EQ(CheckPlanConsistency(*window, false), "");
        // Both lines follow the dragged place.
        const CDrawObject* first = window->FindObjectById(a);
        const POINT2D end{first->X(1), first->Y(1)};
        EXPECT_NE(std::hypot(end.x - 24, end.y - 20), 0.0);
        EXPECT_NEAR(window->FindObjectById(b)->X(0), end.x, 1e-9);
        EXPECT_NEAR(window->FindObjectById(b)->Y(0), end.y, 1e-9);
        const SAVED_PLAN after = SavePlanBytes(*window);
        window->Undo();
        window->DeselectAllObjects();
        window->RedrawSelectionSets();
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        // The same drag given up with Esc leaves them two as well.
        dragBoth(command, true);
        ASSERT_FALSE(Running());
        window->DeselectAllObjects();
        window->RedrawSelectionSets();
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "Esc";
        window->Redo();
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "");
        window->Undo();
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        window->Redo();
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "");
        window->Undo();
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        window->DeselectAllObjects();
        window->RedrawSelectionSets();
    }
}
