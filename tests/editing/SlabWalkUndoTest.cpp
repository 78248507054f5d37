// A slab walks its members in the order of its list and keeps one side of them. A
// regeneration turns the walk round (side and all) when its first two members no longer
// meet; once the members meet again the walk meets either way round and stays as it is. Over
// seeded bays of beams (the slab's id given before some of its beams' ids, the list starting
// at any member, running either way, the slab on either side) next to the every-kind plan,
// seeded moves and turns of the bay or some of it and drags of a beam's end, with undo and
// redo between them: every step saves as a whole regeneration leaves it, every undo as the
// plan was before the step and every redo as it was after it; undoing everything gives every
// plan on the way back.
//
// Both ways a walk went wrong: the objects of a move were brought up to date one after
// another, so a slab followed its members while some still stood on their former joints and
// kept the walk turned round (the bay moved whole must keep its walk); an end
// dragged off its joint turned the walk, and its undo put the end back but not the walk.

#include "EditingTestSupport.h"
#include "UndoTrail.h"

#include "editing/EndeditCommand.h"
#include "editing/MoveCommand.h"
#include "editing/RotateCommand.h"
#include "model/Project.h"
#include "structure/Beam.h"
#include "structure/Slab.h"
#include "support/SavedPlanBytes.h"

#include <algorithm>
#include <random>

namespace {

class SlabWalkUndo : public EditingTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // The bay's corners, counter-clockwise, clear of the every-kind plan.
    static constexpr POINT2D kCorners[4] = {{20, 10}, {26, 10}, {26, 14}, {20, 14}};

    // Four beams round the bay and a slab in them; the slab takes its id after `before` of
    // the beams. The slab lists the beams from `start` on, backwards when asked.
    void BuildBay(int before, int start, bool backwards, int side)
    {
        auto* slab = new CSlab(window, CSlab::KIND_SLAB);
        std::vector<CBeam*> beams;
        for (int i = 0; i < 4; ++i) {
            if (i == before)
                slab->AssignNewId();
            auto* beam = new CBeam(window, OBJ_BEAM, 5);
            beam->AssignNewId();
            beam->SetVertexXY(0, kCorners[i].x, kCorners[i].y);
            beam->SetVertexXY(1, kCorners[(i + 1) % 4].x, kCorners[(i + 1) % 4].y);
            beam->SetThickness(0.25);
            beam->SetDelta(0.125);
            window->GetObjects().Add(beam);
            beam->ConnectRestored();
            beams.push_back(beam);
            bay.push_back(beam->GetId());
        }
        if (before == 4)
            slab->AssignNewId();
        window->Regenerate();
        for (int i = 0; i < 4; ++i)
            slab->AddParent(*beams[size_t((start + (backwards ? 4 - i : i)) % 4)], true);
        slab->SetSide(side);
        window->GetObjects().Add(slab);
        slab->FollowParents();
        bay.push_back(slab->GetId());
        window->Regenerate();
    }

    // One to five of the bay's objects selected, or all of them.
    void PickSomeOfTheBay()
    {
        std::vector<int32_t> ids = bay;
        std::shuffle(ids.begin(), ids.end(), random);
        if (std::uniform_int_distribution<int>(0, 2)(random) != 0)
            ids.resize(std::uniform_int_distribution<size_t>(1, ids.size())(random));
        SelectObjects(ids);
        wholeBay = ids.size() == bay.size();
    }
    // A point about the bay, on the tenth-unit grid.
    POINT2D NearTheBay()
    {
        std::uniform_int_distribution<int> x(150, 310), y(60, 180);
        return {x(random) / 10.0, y(random) / 10.0};
    }
    // A point a share of the way along a beam of the bay still standing.
    bool AlongABeam(double share, POINT2D& point)
    {
        std::vector<const CDrawObject*> beams;
        for (int32_t id : bay)
            if (const CDrawObject* beam = Object(id); beam && beam->GetType() == OBJ_BEAM)
                beams.push_back(beam);
        if (beams.empty())
            return false;
        const CDrawObject& b = *beams[std::uniform_int_distribution<size_t>(0, beams.size() - 1)(random)];
        point = {b.X(0) + share * (b.X(1) - b.X(0)), b.Y(0) + share * (b.Y(1) - b.Y(0))};
        return true;
    }

    std::string Step(int kind)
    {
        switch (kind) {
        case 0: {
            PickSomeOfTheBay();
            const POINT2D a = NearTheBay(), b = NearTheBay();
            RunFromTo(CMoveCommand::ID_MOVE, a, b);
            return "move";
        }
        case 1: {
            PickSomeOfTheBay();
            const POINT2D c = NearTheBay(), r = NearTheBay(), f = NearTheBay();
            RotateSelection(CRotateCommand::ID_ROTATE, c, r, f, f);
            return "rotate";
        }
        default: {
            // An end picked a quarter of the way along its beam, dragged somewhere about the
            // bay or onto the middle of another beam.
            POINT2D end{}, to = NearTheBay();
            if (!AlongABeam(std::uniform_int_distribution<int>(0, 1)(random) ? 0.25 : 0.75, end))
                return "endedit (no beam)";
            if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
                AlongABeam(0.5, to);
            RunFromTo(CEndeditCommand::ID_ENDEDIT, end, to);
            return "endedit";
        }
        }
    }

    std::mt19937 random;
    std::vector<int32_t> bay;   // the beams, then the slab
    bool wholeBay = false;      // the last step picked the slab with all its beams
};

TEST_P(SlabWalkUndo, EveryStepAndItsUndoLeaveTheWalkAsTheWholeRegeneration)
{
    random.seed(GetParam() + 1);
    project.ToggleWorkingMode();   // the formwork mode: the beams and the slab can be picked
    // Every bay once over the seeds 0 to 39: where the slab's id falls among its beams', which
    // beam its list starts at and which way round it runs.
    const unsigned bayCase = GetParam() % 40;
    BuildBay(int(bayCase % 5), int(bayCase / 5 % 4), bayCase / 20 != 0,
             std::uniform_int_distribution<int>(0, 1)(random) ? CSlab::SIDE_LEFT : CSlab::SIDE_RIGHT);
    ASSERT_EQ(CheckPlanConsistency(*window, true), "");
    window->ClearUndo();
    CUndoTrail trail(*window, true);
    for (int i = 0; i < 16; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 4)(random);
        std::string what;
        if (kind == 3 && trail.CanUndo()) {
            trail.Undo();
            what = "undo";
        } else if (kind == 4 && trail.CanRedo()) {
            trail.Redo();
            what = "redo";
        } else {
            wholeBay = false;
            const CDrawObject* slab = Object(bay.back());
            const std::vector<int32_t> walk = slab ? slab->GetWalk() : std::vector<int32_t>{};
            what = Step(kind % 3);
            // Moved together, the members meet as they met and point as they pointed: the
            // walk stays. (A turn may turn the members' directions, and the walk with them.)
            if (what == "move" && wholeBay && slab && trail.Moved())
                EXPECT_EQ(slab->GetWalk(), walk) << i << " " << what << " of the whole bay";
            window->CancelCommands();
            window->DeselectAllObjects();
            window->RebuildSelection();
            driver.Clear();
            // A step that would put an opening outside its wall is refused.
            if (!trail.Moved())
                what += " (nothing)";
            else
                ASSERT_EQ(trail.Stepped(std::to_string(i) + " " + what), "") << what;
        }
        SCOPED_TRACE(std::to_string(i) + " " + what);
        ASSERT_EQ(CheckPlanConsistency(*window, true), "");
        ASSERT_EQ(trail.Check(), "");
        const SAVED_PLAN local = SavePlanBytes(*window);
        window->Regenerate();
        ASSERT_EQ(CompareSavedPlans(local, SavePlanBytes(*window)), "") << "a whole regeneration changed the plan";
    }
    ASSERT_EQ(trail.UndoAll(), "");
    EXPECT_EQ(trail.RedoFirst(), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, SlabWalkUndo, ::testing::Range(0u, 40u));

}  // namespace
