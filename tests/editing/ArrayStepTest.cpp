// ARRAY steps over the every-kind plan with the kinds it lacks set apart beside it, seeded:
// all the objects of one kind, a random pick or everything the plan started with, copied 1 to
// 12 times by a spacing or a total distance. Some spacings lay the copies on the plan's own
// joints (the rectangle's width or depth), so that copied walls, beams and columns join the
// standing ones and copies that fall on a standing object are not made; others lay them
// anywhere. After every step the plan's links are sound and it saves byte for byte as a whole
// regeneration leaves it; one undo gives the plan before the step, one redo the plan after it,
// and undoing everything gives every plan on the way back. Every third seed works in the
// formwork mode.

#include "FullPlanTestSupport.h"
#include "UndoTrail.h"

#include "editing/ArrayDuplication.h"
#include "model/Project.h"
#include "support/SavedPlanBytes.h"

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

class ArrayStep : public FullPlanTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 random;

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // The objects picked from the ids given that still stand, as a click picks: those on a
    // layer that is off or locked are left out.
    void Pick(const std::vector<int32_t>& ids)
    {
        for (int32_t id : ids)
            if (CDrawObject* object = Object(id); object && object->IsLayerEditable())
                object->Select();
        window->RebuildSelection();
    }

    // Eight steps of the seed; with plansAround each undo must give the plan before its step
    // and each redo the plan after it, byte for byte, and undoing everything every plan on
    // the way back (otherwise undo and redo need only leave the links sound).
    void Steps(bool plansAround)
    {
        const unsigned seed = GetParam();
        random.seed(seed);
        if (seed % 3 == 0)
            project.ToggleWorkingMode();
        // Only the objects the plan started with are picked: the plan grows with the copies of
        // each step, not with copies of copies.
        std::map<int32_t, std::vector<int32_t>> byKind;
        std::vector<int32_t> everything;
        for (CDrawObject* object : window->GetObjects()) {
            byKind[object->GetType()].push_back(object->GetId());
            everything.push_back(object->GetId());
        }
        std::vector<int32_t> kinds;
        for (const auto& [kind, ids] : byKind)
            kinds.push_back(kind);
        const int counts[] = {1, 2, 3, 5, 8, 12};
        // Spacings between copies: on the rectangle's joints (10 by 6), half way along it, anywhere.
        const POINT2D onJoints[] = {{10, 0}, {0, 6}, {-10, 0}, {0, -6}, {10, 6}, {5, 0}, {0, 3}};
        window->ClearUndo();
        CUndoTrail trail(*window, true);
        for (int i = 0; i < 8; ++i) {
            std::string what;
            switch (Between(0, 3)) {
            case 0:
            case 1: {
                const int32_t kind = kinds[(seed * 8 + unsigned(i)) % kinds.size()];
                Pick(byKind[kind]);
                what = "kind " + std::to_string(kind);
                break;
            }
            case 2: {
                std::vector<int32_t> some;
                for (int32_t id : everything)
                    if (Between(0, 3) == 0)
                        some.push_back(id);
                Pick(some);
                what = "a pick of " + std::to_string(some.size());
                break;
            }
            default:
                Pick(everything);
                what = "everything";
            }
            const int count = counts[Between(0, 5)];
            POINT2D spacing = onJoints[Between(0, 6)];
            if (Between(0, 2) == 0)
                spacing = {Between(-300, 300) / 10.0, Between(-300, 300) / 10.0};
            if (spacing.x == 0 && spacing.y == 0)
                spacing.x = 0.1;
            // By a total distance the step between copies is the same.
            const bool total = Between(0, 1) == 0;
            const double x = total ? spacing.x * count : spacing.x;
            const double y = total ? spacing.y * count : spacing.y;
            what += ", " + std::to_string(count) + " copies " + std::to_string(spacing.x) + " " +
                    std::to_string(spacing.y) + (total ? " in all" : " apart");
            CArrayDuplication::Run(*window, count, x, y,
                                   total ? CArrayDuplication::TYPE_TOTAL : CArrayDuplication::TYPE_BETWEEN);
            window->DeselectAllObjects();
            window->RebuildSelection();
            SCOPED_TRACE(std::to_string(i) + " " + what);
            // Nothing pickable, or every copy fell on a standing object (or left an opening
            // outside its wall): no step.
            if (!trail.Moved())
                continue;
            ASSERT_EQ(CheckPlanConsistency(*window, true), "");
            const SAVED_PLAN step = SavePlanBytes(*window);
            window->Regenerate();
            ASSERT_EQ(CompareSavedPlans(step, SavePlanBytes(*window)), "")
                << "the step differs from what a whole regeneration makes of it";
            ASSERT_EQ(trail.Stepped(what), "");
            trail.Undo();
            if (plansAround)
                ASSERT_EQ(trail.Check(), "") << "undo";
            ASSERT_EQ(CheckPlanConsistency(*window, true), "") << "undo";
            trail.Redo();
            if (plansAround)
                ASSERT_EQ(trail.Check(), "") << "redo";
            ASSERT_EQ(CheckPlanConsistency(*window, true), "") << "redo";
            // The next step starts from the plan as a whole regeneration leaves it, whatever
            // the redo left.
            if (!plansAround)
                window->Regenerate();
        }
        if (!plansAround)
            return;
        ASSERT_EQ(trail.UndoAll(), "");
        ASSERT_EQ(window->GetUndoCurrent(), 0);
        EXPECT_EQ(trail.RedoFirst(), "");
    }
};

TEST_P(ArrayStep, EveryStepSavesAsAWholeRegeneration)
{
    Steps(false);
}

// The undo of a step hands the notes of every record to one local regeneration: the copies
// that joined the standing corners are among the records that do not regenerate themselves.
TEST_P(ArrayStep, EveryUndoAndRedoGivesThePlansAround)
{
    Steps(true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ArrayStep, ::testing::Range(1u, 25u));

}  // namespace
