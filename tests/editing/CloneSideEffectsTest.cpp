// A copy of an object is the same object again, not a new one: making it (for an undo record,
// for an edit that keeps the original to put back, for the clipboard, for a copying command)
// takes no name from the window's counters and changes nothing else the window saves; the
// copy keeps its original's name.

#include "FullPlanTestSupport.h"

#include "model/DrawObject.h"
#include "support/SavedPlanBytes.h"

#include <set>

namespace {

class CloneSideEffectsTest : public FullPlanTest {};

}  // namespace

TEST_F(CloneSideEffectsTest, ACopyOfAnyObjectKeepsItsOriginalsNameAndTakesNone)
{
    // Counters well apart, so that one taken by a copy shows which.
    for (int counter = 0; counter < NAMING_COUNTER_COUNT; ++counter)
        window->SetNamingCounter(counter, 10 * (counter + 1));
    const SAVED_PLAN before = SavePlanBytes(*window);
    std::set<int32_t> kinds;
    std::vector<std::unique_ptr<CDrawObject>> copies;
    for (CDrawObject* object : window->GetObjects()) {
        SCOPED_TRACE("object " + std::to_string(object->GetId()) + " of type " + std::to_string(object->GetType()));
        std::unique_ptr<CDrawObject> copy = object->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(), object->GetName());
        EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "");
        kinds.insert(object->GetType());
        copies.push_back(std::move(copy));
    }
    // Every kind the plan holds was copied, the named ones among them.
    for (int32_t kind : {OBJ_COLUMN, OBJ_DOOR_WINDOW, OBJ_SINGLE_FOOTING, OBJ_BEAM, OBJ_STRIP_FOUNDATION, OBJ_SLAB,
                         OBJ_AXIS, OBJ_WALL, OBJ_STAIR, OBJ_LIBRARY_OBJECT})
        EXPECT_TRUE(kinds.count(kind)) << "no object of type " << kind << " in the plan";
    copies.clear();
    EXPECT_EQ(CompareSavedPlans(before, SavePlanBytes(*window)), "") << "once the copies are gone";
}
