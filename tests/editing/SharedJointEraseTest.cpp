// ERASE of members and columns that share their joints with others, over the every-kind plan
// with more members on its corners: a wall and a beam going on from one corner to a column of
// their own, a tie beam and a panel from two corners outward, a tie beam from a third. Each
// seed erases one to three walls, beams, tie beams, panels or columns at a time (a slab in the
// beams goes with them or keeps them as the box is answered), and between the erasures moves
// some of the members and columns or drags a joint (the second variant also gives a wall
// another angle or length), so that later erasures take objects whose neighbours a step
// moved. An erased member's undo attaches its ends to joints whose other members still have
// the outlines they had without it; a join made then against those outlines could set a trim
// mark that no later join takes off (marks are only ever set).
// Oracle: saved bytes. After each step the plan saves as a whole regeneration leaves it, its
// undo as the plan was before it and its redo as it was after it; undoing every step kept
// gives every plan on the way back.

#include "EditingTestSupport.h"
#include "UndoTrail.h"

#include "architecture/WallDialogs.h"
#include "architecture/WallEditCommand.h"
#include "editing/EraseCommand.h"
#include "editing/MoveCommand.h"
#include "editing/StrnodeCommand.h"
#include "model/Project.h"
#include "model/TypeCodes.h"
#include "structure/Beam.h"
#include "structure/Column.h"
#include "support/SavedPlanBytes.h"

#include <algorithm>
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

class SharedJointErase : public EditingTest, public ::testing::WithParamInterface<unsigned> {
protected:
    SharedJointErase() : m_previousParams(SetWallParamsDialogRunner(&ChosenWallParams))
    {
        // Members that meet the rectangle's at its corners.
        const struct {
            int32_t type, subtype;
            POINT2D from, to;
        } members[] = {{OBJ_WALL, 0, {10, 0}, {14, 0}},      {OBJ_BEAM, 5, {10, 0}, {14, 0}},
                       {OBJ_TIE_BEAM, 5, {10, 6}, {13, 8}}, {OBJ_BEAM, CBeam::SUBTYPE_PANEL, {0, 6}, {3, 9}},
                       {OBJ_TIE_BEAM, 5, {0, 0}, {3, -3}}};
        for (const auto& m : members) {
            if (m.type == OBJ_WALL) {
                auto* wall = new CWall(window, OBJ_WALL);
                wall->AssignNewId();
                wall->SetVertexXY(0, m.from.x, m.from.y);
                wall->SetVertexXY(1, m.to.x, m.to.y);
                wall->SetThickness(0.2);
                wall->SetDelta(0.1);
                wall->NormalizeDirection();
                wall->AddToDrawing(window, false);
                continue;
            }
            auto* member = new CBeam(window, m.type, m.subtype);
            member->AssignNewId();
            member->SetVertexXY(0, m.from.x, m.from.y);
            member->SetVertexXY(1, m.to.x, m.to.y);
            member->SetThickness(0.25);
            member->SetDelta(0.125);
            window->GetObjects().Add(member);
            member->ConnectRestored();
        }
        auto* column = new CColumn(window);
        column->AssignNewId();
        column->SetOrigin({14, 0});
        window->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(0.4, 0.4, 0.2, 0.2);
        window->Regenerate();
        window->UpdateExtents();
    }

    // The objects of the kinds the step may take that a click can pick in the working mode.
    std::vector<CDrawObject*> Pickable(std::initializer_list<int32_t> types) const
    {
        std::vector<CDrawObject*> out;
        for (CDrawObject* object : window->GetObjects())
            if (std::find(types.begin(), types.end(), object->GetType()) != types.end() &&
                object->GetExcludedMode() != project.GetWorkingMode() && object->IsLayerEditable())
                out.push_back(object);
        return out;
    }
    // One to `most` of them selected; their ids and kinds for the trace.
    std::string SelectSome(std::initializer_list<int32_t> types, int most)
    {
        std::vector<CDrawObject*> all = Pickable(types);
        std::string picked;
        for (int n = std::uniform_int_distribution<int>(1, most)(random); n > 0 && !all.empty(); --n) {
            const size_t at = std::uniform_int_distribution<size_t>(0, all.size() - 1)(random);
            all[at]->Select();
            picked += " " + std::to_string(GetEffectiveType(*all[at])) + ":" + std::to_string(all[at]->GetId());
            all.erase(all.begin() + long(at));
        }
        window->RebuildSelection();
        return picked;
    }
    // A point about (x, y) on the tenth-unit grid, inside the window.
    POINT2D Near(double x, double y, int spread)
    {
        std::uniform_int_distribution<int> d(-spread, spread);
        return {std::max(0.2, x + d(random) / 10.0), std::max(0.2, y + d(random) / 10.0)};
    }
    // One step; its name for the trace.
    std::string Step(bool erase)
    {
        if (erase) {
            const std::string picked =
                SelectSome({OBJ_WALL, OBJ_BEAM, OBJ_TIE_BEAM, OBJ_COLUMN}, 3);
            // A beam a slab stands in asks whether the slab goes too; a column with a footing
            // likewise.
            for (int i = 0; i < 3; ++i)
                driver.AnswerBox(std::uniform_int_distribution<int>(0, 2)(random) ? IDYES : IDNO);
            Start(CEraseCommand::ID_ERASE);
            return "erase" + picked;
        }
        const int kind = std::uniform_int_distribution<int>(0, wallEdits ? 2 : 1)(random);
        const std::vector<CDrawObject*> walls = Pickable({OBJ_WALL});
        if (kind == 2 && !walls.empty()) {
            // A wall picked at a third of its axis given another angle or length: the joint
            // at its far end moves with the beams on it.
            Start(CWallEditCommand::ID_WALLEDIT);
            const CDrawObject* wall = walls[std::uniform_int_distribution<size_t>(0, walls.size() - 1)(random)];
            const double share = std::uniform_int_distribution<int>(0, 2)(random) / 3.0 + 1.0 / 6.0;
            Click(wall->X(0) + share * (wall->X(1) - wall->X(0)), wall->Y(0) + share * (wall->Y(1) - wall->Y(0)));
            g_choice = WALL_PARAMS_CHOICE{};
            if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
                g_choice.angleOn = true;
                g_choice.angle = std::uniform_int_distribution<int>(-6, 6)(random) * 15.0;
            } else {
                g_choice.lengthOn = true;
                g_choice.length = std::uniform_int_distribution<int>(20, 90)(random) / 10.0;
            }
            // The right button opens the parameters dialog.
            RightClick(1, 29);
            return "walledit " + std::to_string(wall->GetId()) + (g_choice.angleOn ? " angle " : " length ") +
                   std::to_string(g_choice.angleOn ? g_choice.angle : g_choice.length);
        }
        if (kind == 0) {
            const std::string picked = SelectSome({OBJ_WALL, OBJ_BEAM, OBJ_TIE_BEAM, OBJ_COLUMN}, 2);
            const POINT2D a = Near(7, 5, 40), b = Near(a.x, a.y, 15);
            RunFromTo(CMoveCommand::ID_MOVE, a, b);
            return "move" + picked;
        }
        // A joint at a member's end dragged a little.
        const std::vector<CDrawObject*> members = Pickable({OBJ_WALL, OBJ_BEAM, OBJ_TIE_BEAM});
        if (members.empty())
            return "strnode (no member)";
        const CDrawObject* member = members[std::uniform_int_distribution<size_t>(0, members.size() - 1)(random)];
        const CNode* joint = member->GetNode(std::uniform_int_distribution<int>(0, 1)(random));
        if (!joint)
            return "strnode (no joint)";
        const POINT2D from{joint->GetX(), joint->GetY()}, to = Near(from.x, from.y, 15);
        Start(CStrnodeCommand::ID_STRNODE);
        Click(from.x, from.y);
        EndSelection();
        Click(from.x, from.y);
        Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        Click(to.x, to.y);
        return "strnode " + std::to_string(from.x) + "," + std::to_string(from.y);
    }
    // Whatever still runs is given up, nothing stays selected, no answer is left over.
    void EndStep()
    {
        window->CancelCommands();
        window->DeselectAllObjects();
        window->RebuildSelection();
        driver.Clear();
    }

    // The test body: each seed's steps, each checked as it is made, undone and redone, and
    // at the end every step kept undone in turn.
    void Run();

    std::mt19937 random;
    // Among the steps between the erasures, walls given another angle or length.
    bool wallEdits = false;

private:
    WallParamsDialogRunner m_previousParams;
};

}  // namespace

void SharedJointErase::Run()
{
    const unsigned seed = GetParam();
    random.seed(seed);
    // Every fourth seed works in the formwork mode, where the walls cannot be picked.
    if (seed % 4 == 0)
        project.ToggleWorkingMode();
    window->Regenerate();
    window->ClearUndo();
    ASSERT_EQ(CheckPlanConsistency(*window, true), "");
    CUndoTrail trail(*window, true);
    int erased = 0;
    for (int i = 0; i < 30; ++i) {
        // Two erasures to one step that moves something.
        const bool erase = i % 3 != 2;
        const std::string what = Step(erase);
        EndStep();
        SCOPED_TRACE(std::to_string(i) + " " + what);
        ASSERT_EQ(CheckPlanConsistency(*window, true), "");
        if (!trail.Moved())
            continue;
        ASSERT_EQ(trail.Stepped(std::to_string(i) + " " + what), "");
        const SAVED_PLAN after = SavePlanBytes(*window);
        window->Regenerate();
        ASSERT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "a whole regeneration changed the step";
        trail.Undo();
        ASSERT_EQ(trail.Check(), "") << "undo";
        ASSERT_EQ(CheckPlanConsistency(*window, true), "") << "undo";
        trail.Redo();
        ASSERT_EQ(trail.Check(), "") << "redo";
        ASSERT_EQ(CheckPlanConsistency(*window, true), "") << "redo";
        if (!erase)
            continue;
        ++erased;
        // Every third erasure is kept while the plan has members enough; the others stay
        // undone, so that the plan keeps most of its members.
        if (erased % 3 != 0 || Pickable({OBJ_WALL, OBJ_BEAM, OBJ_TIE_BEAM, OBJ_COLUMN}).size() < 8) {
            trail.Undo();
            ASSERT_EQ(trail.Check(), "") << "undone again";
        }
    }
    EXPECT_GE(erased, 12) << "most erasures take something";
    ASSERT_EQ(trail.UndoAll(), "");
}

TEST_P(SharedJointErase, EachErasureUndoesAndRedoesToTheSavedBytes)
{
    Run();
}

// Walls given another angle or length at a corner the beams share: the beams at the moved
// joint turn, and the beams in line at their other joints (the bottom beams either side of
// (10, 0) in seed 31, step 5, the top wall turned by -60 degrees; seed 185, step 20, the right
// wall by 75 degrees) are built as a whole regeneration builds them, not left with the mitre
// the turned beam had given them.
TEST_P(SharedJointErase, WithWallEditsBetween)
{
    wallEdits = true;
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SharedJointErase, ::testing::Range(1u, 41u));
INSTANTIATE_TEST_SUITE_P(LongerRun, SharedJointErase, ::testing::Values(185u));
