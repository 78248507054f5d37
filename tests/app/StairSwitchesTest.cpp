// The application object owns the stair switches that placed stairs draw by: installed at its
// construction, all off until a stair command turns one on.
#include "app/DesignerApp.h"
#include "stair/StairSwitches.h"

#include <gtest/gtest.h>

TEST(StairSwitchesTest, TheApplicationsSwitchesAreTheOnesStairsRead)
{
    CDesignerApp& app = TheApp();
    EXPECT_EQ(&StairSwitches(), &app.StairSwitches());
    const STAIR_SWITCHES& s = app.StairSwitches();
    EXPECT_EQ(s.showPrimaryNodes + s.showSecondaryNodes + s.primaryNodeDrag + s.secondaryNodeDrag, 0);
    // A test that installs its own puts the application's back.
    STAIR_SWITCHES own;
    STAIR_SWITCHES* previous = SetStairSwitches(&own);
    EXPECT_EQ(previous, &app.StairSwitches());
    EXPECT_EQ(&StairSwitches(), &own);
    SetStairSwitches(previous);
    EXPECT_EQ(&StairSwitches(), &app.StairSwitches());
}
