// A footing no larger than its column keeps what it had when it is turned or moved: its
// corners go with the step, the rest of it (its labels among them) may stay where it was.
// Whatever the step left, its undo must give the plan back as it was saved before it, and its
// redo as it was saved after it, byte for byte: the kept place carries the footing whole, it
// does not work any part of it out again from the corners.

#include "FullPlanTestSupport.h"

#include "editing/MoveCommand.h"
#include "editing/RotateCommand.h"
#include "support/SavedPlanBytes.h"

#include <string>
#include <vector>

namespace {

class FootingPlaceUndo : public FullPlanTest {
protected:
    int32_t FootingId() const
    {
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_SINGLE_FOOTING)
                return object->GetId();
        return 0;
    }
    // The step given, then its undo and its redo compared with the plans saved around it.
    void ExpectExactUndo(const std::vector<int32_t>& picked, bool turn, const std::string& what)
    {
        SCOPED_TRACE(what);
        const SAVED_PLAN before = SavePlanBytes(*window);
        const int32_t undoBefore = window->GetUndoCurrent();
        SelectObjects(picked);
        if (turn) {
            RotateSelection(CRotateCommand::ID_ROTATE, {20.0, 12.0}, {24.0, 12.0}, {22.0, 16.0},
                            {17.0, 15.0});
        } else {
            RunFromTo(CMoveCommand::ID_MOVE, {3.0, 3.0}, {8.5, 11.3});
        }
        window->CancelCommands();
        window->DeselectAllObjects();
        window->RebuildSelection();
        ASSERT_NE(window->GetUndoCurrent(), undoBefore) << "the step was not taken";
        const SAVED_PLAN after = SavePlanBytes(*window);
        ASSERT_EQ(CheckPlanConsistency(*window, true), "");
        window->Regenerate();
        ASSERT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "a whole regeneration changed the plan";
        window->Undo();
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "undo";
        window->Redo();
        EXPECT_EQ(CompareSavedPlans(after, SavePlanBytes(*window)), "") << "redo";
    }
};

}  // namespace

// The footing turned alone, then each step in turn that carries it through the kept places
// of the move and turn records: turned or moved again, alone or with its column.
TEST_F(FootingPlaceUndo, StepsOverAFootingNoLargerThanItsColumnUndoToTheSavedByte)
{
    struct ROW {
        const char* what;
        bool withColumn;
        bool turn;
    };
    const ROW rows[] = {{"footing turned", false, true},
                        {"footing moved", false, false},
                        {"column and footing turned", true, true},
                        {"column and footing moved", true, false}};
    // The column made longer than the footing is wide.
    auto* column = static_cast<CColumn*>(Object(plan.columns[0]));
    ASSERT_NE(column, nullptr);
    const int32_t footing = FootingId();
    ASSERT_NE(footing, 0);
    column->SetXLength(10.3);
    window->Regenerate();
    window->ClearUndo();
    const SAVED_PLAN start = SavePlanBytes(*window);
    for (const ROW& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectExactUndo({footing}, true, "footing turned first");
        std::vector<int32_t> picked{footing};
        if (row.withColumn)
            picked.push_back(column->GetId());
        ExpectExactUndo(picked, row.turn, row.what);
        // Back to the plan the rows start from.
        window->Undo();
        window->Undo();
        ASSERT_EQ(CompareSavedPlans(start, SavePlanBytes(*window)), "");
    }
}
