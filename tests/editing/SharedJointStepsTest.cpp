// Steps that move some of the members meeting at a joint and leave the others: MOVE and
// ROTATE of walls, beams and columns, and WALLEDIT's angle, length and thickness, over the
// every-kind plan, whose beams stand on the walls' joints. Undoing such a step puts the moved
// members back while their neighbours still have the outlines the step gave them; a join made
// then marks an end as free for good. Oracle: saved bytes. After each step the plan saves as a
// whole regeneration leaves it, its undo as the plan was before it, its redo as after it.

#include "EditingTestSupport.h"

#include "architecture/WallDialogs.h"
#include "architecture/WallEditCommand.h"
#include "editing/MoveCommand.h"
#include "editing/RotateCommand.h"
#include "model/Project.h"
#include "support/AddedWall.h"
#include "support/ClearedPlan.h"
#include "support/SavedPlanBytes.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace {

// The wall parameters dialog's answer: the values the step chose.
WALL_PARAMS_CHOICE g_choice;

bool ChosenWallParams(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items)
{
    ApplyWallParams(*window, items, g_choice);
    return true;
}

}  // namespace

class SharedJointStepsTest : public EditingTest, public ::testing::WithParamInterface<unsigned> {
protected:
    SharedJointStepsTest() : m_previousParams(SetWallParamsDialogRunner(&ChosenWallParams)) {}
    ~SharedJointStepsTest() override { SetWallParamsDialogRunner(m_previousParams); }

    // The objects of the kinds a click may pick in the working mode (walls in the
    // architectural one, beams in the formwork one, columns in both).
    std::vector<CDrawObject*> Pickable(std::initializer_list<int32_t> types) const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* object : window->GetObjects())
            if (std::find(types.begin(), types.end(), object->GetType()) != types.end() &&
                object->GetExcludedMode() != project.GetWorkingMode() && object->IsLayerEditable())
                out.push_back(object);
        return out;
    }
    // One or two of them selected; false when there is none.
    bool SelectSome()
    {
        std::vector<CDrawObject*> all = Pickable({OBJ_WALL, OBJ_BEAM, OBJ_COLUMN});
        if (all.empty())
            return false;
        for (int n = std::uniform_int_distribution<int>(1, 2)(random); n > 0 && !all.empty(); --n) {
            const size_t at = std::uniform_int_distribution<size_t>(0, all.size() - 1)(random);
            all[at]->Select();
            all.erase(all.begin() + long(at));
        }
        window->RebuildSelection();
        return true;
    }
    POINT2D Near(double x, double y, int spread)
    {
        std::uniform_int_distribution<int> d(-spread, spread);
        return {x + d(random) / 10.0, y + d(random) / 10.0};
    }
    // One step; its name for the trace.
    std::string Step()
    {
        // Half the steps edit walls where they can be picked: their angle or length moves a
        // joint and the beams on it.
        const int kind = std::uniform_int_distribution<int>(0, 3)(random);
        const std::vector<CDrawObject*> walls = Pickable({OBJ_WALL});
        if (kind >= 2 && !walls.empty()) {
            // One or two walls picked at a third of their axis, then one value set.
            Start(CWallEditCommand::ID_WALLEDIT);
            for (int n = std::uniform_int_distribution<int>(1, 2)(random); n > 0; --n) {
                const CDrawObject* wall = walls[std::uniform_int_distribution<size_t>(0, walls.size() - 1)(random)];
                const double share = std::uniform_int_distribution<int>(0, 2)(random) / 3.0 + 1.0 / 6.0;
                Click(wall->X(0) + share * (wall->X(1) - wall->X(0)), wall->Y(0) + share * (wall->Y(1) - wall->Y(0)));
            }
            g_choice = WALL_PARAMS_CHOICE{};
            std::string what;
            switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0:
                g_choice.angleOn = true;
                g_choice.angle = std::uniform_int_distribution<int>(-12, 12)(random) * 15.0;
                what = "walledit angle " + std::to_string(g_choice.angle);
                break;
            case 1:
                g_choice.lengthOn = true;
                g_choice.length = std::uniform_int_distribution<int>(20, 120)(random) / 10.0;
                what = "walledit length " + std::to_string(g_choice.length);
                break;
            default:
                g_choice.thicknessOn = true;
                g_choice.thickness = std::uniform_int_distribution<int>(1, 6)(random) * 0.05;
                what = "walledit thickness " + std::to_string(g_choice.thickness);
                break;
            }
            // The right button opens the parameters dialog.
            RightClick(1, 29);
            return what;
        }
        if (!SelectSome())
            return "nothing to pick";
        if (kind == 0) {
            Start(CMoveCommand::ID_MOVE);
            const POINT2D a = Near(5, 3, 40), b = Near(a.x, a.y, 20);
            Click(a.x, a.y);
            Move((a.x + b.x) / 2, (a.y + b.y) / 2);
            Click(b.x, b.y);
            return "move";
        }
        Start(CRotateCommand::ID_ROTATE);
        EndSelection();
        const POINT2D c = Near(5, 3, 60), r = Near(c.x, c.y, 30), e = Near(c.x, c.y, 30), f = Near(c.x, c.y, 30);
        Click(c.x, c.y);
        Click(r.x, r.y);
        Move(e.x, e.y);
        Click(f.x, f.y);
        return "rotate";
    }
    // Whatever still runs is given up and nothing stays selected.
    void EndStep()
    {
        window->CancelCommands();
        window->DeselectAllObjects();
        window->RebuildSelection();
    }

    // Sixteen steps from the plan whole regenerated. After each step the plan saves as a whole
    // regeneration leaves it, its undo as the plan was before it, its redo as after it.
    void RunSteps()
    {
        window->Regenerate();
        window->ClearUndo();
        int recorded = 0;
        for (int i = 0; i < 16; ++i) {
            const SAVED_PLAN before = SavePlanBytes(*window);
            const int32_t records = window->GetUndoCurrent();
            const std::string what = Step();
            EndStep();
            SCOPED_TRACE(std::to_string(i) + " " + what);
            ASSERT_EQ(CheckPlanConsistency(*window, true), "");
            const SAVED_PLAN after = SavePlanBytes(*window);
            window->Regenerate();
            ASSERT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "a whole regeneration changed the step";
            if (window->GetUndoCurrent() == records) {
                ASSERT_EQ(CompareSavedPlans(before, after), "") << "a step left undone changed the plan";
                continue;
            }
            ++recorded;
            window->Undo();
            ASSERT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "undo";
            window->Redo();
            ASSERT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "redo";
            // Every other step stays undone, so that the next one starts from the plan before it.
            if (i % 2 == 1) {
                window->Undo();
                ASSERT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "undone again";
            }
        }
        EXPECT_GE(recorded, 8) << "most steps change the plan";
    }

    std::mt19937 random;

private:
    WallParamsDialogRunner m_previousParams;
};

TEST_P(SharedJointStepsTest, EachStepAndItsUndoSaveAsAWholeRegenerationAndThePlanBefore)
{
    const unsigned seed = GetParam();
    random.seed(seed);
    // Every fourth seed works in the formwork mode: the beams and columns are picked, the
    // walls are not.
    if (seed % 4 == 0)
        project.ToggleWorkingMode();
    RunSteps();
}

// The same steps over walls alone: a grid of rooms with one diagonal wall, of thicknesses,
// axis places and plaster drawn from the seed. Its joints hold four, three or two walls,
// walls in line across them and walls meeting at sharp angles: a wall the step turns comes
// to lie in line with, or passes, the walls at its far joint, which the step leaves as
// they are where it can.
TEST_P(SharedJointStepsTest, OverAGridOfWallsAlone)
{
    random.seed(GetParam());
    RemoveEveryObject(*window);
    window->RemoveFreeNodes();
    const double xs[] = {1.0, 3.5, 6.0, 9.0};
    const double ys[] = {0.5, 2.5, 5.0};
    auto add = [this](POINT2D a, POINT2D b) {
        CWall* wall = MakeWallOfWindow(window, a, b);
        const double thickness = std::uniform_int_distribution<int>(1, 6)(random) * 0.05;
        wall->SetThickness(thickness);
        wall->SetDelta(thickness * std::uniform_int_distribution<int>(0, 2)(random) / 2.0);
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
            wall->SetFlags2(OBJF2_PLASTER, true);
            wall->SetPlasterThickness(0.02);
        }
        wall->AddToDrawing(window, false);
    };
    for (double y : ys)
        for (size_t i = 0; i + 1 < std::size(xs); ++i)
            add({xs[i], y}, {xs[i + 1], y});
    for (double x : xs)
        for (size_t j = 0; j + 1 < std::size(ys); ++j)
            add({x, ys[j]}, {x, ys[j + 1]});
    add({xs[1], ys[0]}, {xs[2], ys[1]});
    ASSERT_EQ(CheckPlanConsistency(*window, true), "");
    RunSteps();
}

// Seeds 155 and 371 turn or lengthen a wall at a corner whose beams then meet the beams at
// their far joints otherwise (beams left in line there, once mitred against the turned one).
INSTANTIATE_TEST_SUITE_P(Seeds, SharedJointStepsTest, ::testing::Range(1u, 401u));
