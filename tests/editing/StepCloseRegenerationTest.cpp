// A watched step that placed an object leaves, as it closes, what a whole regeneration gives,
// whether a regeneration within the step already reached the object (then the close need not
// regenerate it again) or reached only something else (then the close must).

#include "EditingTestSupport.h"

#include "architecture/Wall.h"
#include "model/LocalRegeneration.h"
#include "model/ModelLimitGuard.h"
#include "model/UndoRecords.h"
#include "support/SavedPlanBytes.h"

#include <memory>

TEST_F(EditingTest, APlacingStepSavesAsAWholeRegenerationWhateverItRegeneratedBeforeItClosed)
{
    struct Case {
        const char* name;
        bool aroundWall;   // the step regenerates around its wall, or around a line far from it
    };
    const Case cases[] = {{"around the placed wall", true}, {"around a line it does not reach", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CModelLimitGuard guard(*window);
            // A wall from a corner of the rectangle, committed as a command drew it: joined
            // at the corner, not mitred there.
            auto* wall = new CWall(window, OBJ_WALL);
            wall->AssignNewId();
            wall->SetVertexXY(0, 10, 0);
            wall->SetVertexXY(1, 16, 3);
            wall->SetThickness(0.3);
            wall->SetDelta(0.15);
            wall->NormalizeDirection();
            ASSERT_EQ(wall->AddToDrawing(window, false), wall);
            window->DiscardRedo();
            window->PushUndo(std::make_unique<CCreateUndoRecord>(wall, true));
            CLocalRegeneration around;
            around.Note(c.aroundWall ? *static_cast<CDrawObject*>(wall) : *Object(plan.lines[0]));
            around.RegenerateAround(*window);
        }
        const SAVED_PLAN step = SavePlanBytes(*window);
        window->Regenerate();
        EXPECT_EQ(CompareSavedPlans(step, SavePlanBytes(*window)), "");
        EXPECT_EQ(CheckPlanConsistency(*window, true), "");
        window->Undo();
    }
}
