/*
 * Checks the line type table and the drawing tables built around it against fixed expected values.
 * One list of 22 rows is the reference for both the application-wide table and the copy of it that
 * a new CDrawTables holds. The later tests cover lookup by name, the state of a fresh set of
 * tables together with the view record that points into it, and the limits at which adding a line
 * type is refused.
 */
#include "model/DrawTables.h"

#include "model/LineType.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ExpectedLineType {
    int slot;
    const char* name;
    const char* description;
    std::vector<double> stored;
    // Sum of the absolute values in stored, so negative entries add to the length too: DASHDOT
    // gives 0.25 + 0.125 + 0.015 + 0.125 = 0.515.
    double total;
};

const std::vector<ExpectedLineType>& Expected()
{
    static const std::vector<ExpectedLineType> rows = {
        {0, "CONTINUOUS", "Solid Line", {}, 0},
        {1, "BORDER", "Border", {0.25, -0.125, 0.25, -0.125, 0, -0.125}, 0.875},
        {2, "BORDER2", "Border 2", {0.125, -0.0625, 0.125, -0.0625, 0.015, -0.0625}, 0.4525},
        {3, "BORDER4", "Border 4", {0.0625, -0.03125, 0.0625, -0.03125, 0.0075, -0.03125}, 0.22625},
        {4, "CENTER", "Center", {0.625, -0.125, 0.125, -0.125}, 1},
        {5, "CENTER2", "Center 2", {0.375, -0.0625, 0.0625, -0.0625}, 0.5625},
        {6, "CENTER4", "Center 4", {0.1875, -0.03125, 0.03125, -0.03125}, 0.28125},
        {7, "DASHDOT", "DashDot", {0.25, -0.125, 0.015, -0.125}, 0.515},
        {8, "DASHDOT2", "DashDot 2", {0.125, -0.0625, 0.015, -0.0625}, 0.265},
        {9, "DASHDOT4", "DashDot 4", {0.0625, -0.03125, 0.0075, -0.03125}, 0.1325},
        {10, "DASHED", "Dashed", {0.25, -0.125}, 0.375},
        {11, "DASHED2", "Dashed 2", {0.125, -0.0625}, 0.1875},
        {12, "DASHED4", "Dashed 4", {0.0625, -0.03125}, 0.09375},
        {13, "DOT", "Dot", {0.015, -0.125}, 0.14},
        {14, "DOT2", "Dot 2", {0.015, -0.0625}, 0.0775},
        {15, "DOT4", "Dot 4", {0.0075, -0.03125}, 0.03875},
        {16, "HIDDEN", "Hidden", {0.125, -0.0625}, 0.1875},
        {17, "HIDDEN2", "Hidden 2", {0.0625, -0.03125}, 0.09375},
        {18, "HIDDEN4", "Hidden 4", {0.03125, -0.015625}, 0.046875},
        {19, "PHANTOM", "Phantom", {0.625, -0.125, 0.125, -0.125, 0.125, -0.125}, 1.25},
        {20, "PHANTOM2", "Phantom 2", {0.3125, -0.0625, 0.0625, -0.0625, 0.0625, -0.0625}, 0.625},
        {21, "PHANTOM4", "Phantom 4", {0.15625, -0.03125, 0.03125, -0.03125, 0.03125, -0.03125}, 0.3125},
    };
    return rows;
}

// Compares a list with the reference rows by slot, so the order of the table is checked as well as
// its content.
void ExpectStandardTable(const CLineTypeList& list)
{
    // Must stop here on a wrong size, because the loop indexes the list by slot up to 21.
    ASSERT_EQ(list.size(), 22u);
    for (const ExpectedLineType& e : Expected()) {
        const LINETYPE& t = *list[size_t(e.slot)];
        EXPECT_EQ(t.name, e.name) << e.slot;
        EXPECT_EQ(t.description, e.description) << e.name;
        EXPECT_EQ(t.flags, 64) << e.name;
        EXPECT_EQ(t.alignment, 65) << e.name;
        EXPECT_EQ(t.elementCount, int(e.stored.size())) << e.name;
        // The elements must match exactly, while the total gets a tolerance because summing values
        // such as 0.015 can round.
        EXPECT_EQ(t.elements, e.stored) << e.name;
        EXPECT_NEAR(t.totalLength, e.total, 1e-12) << e.name;
    }
}

} // namespace

TEST(LineTypes, TheTwentyTwoStandardTypes)
{
    ExpectStandardTable(ApplicationLineTypes());
    CDrawTables tables;
    ExpectStandardTable(tables.GetLineTypes());
}

TEST(LineTypes, FindByExactNameWithFallBack)
{
    EXPECT_EQ(FindLineType("DASHED")->name, "DASHED");
    // The match is case-sensitive: "Dashed" is only the description of slot 10, so the lookup
    // falls back to slot 0.
    EXPECT_EQ(FindLineType("Dashed")->name, "CONTINUOUS");
    EXPECT_EQ(FindLineType("")->name, "CONTINUOUS");
    // Compares pointers: the lookup hands out the table's own entry, not a copy.
    EXPECT_EQ(FindLineType("PHANTOM4"), ApplicationLineTypes()[21].get());
    // An empty list has no first entry to fall back on, so the result is null.
    EXPECT_EQ(FindLineType(CLineTypeList(), "DASHED"), nullptr);
}

TEST(DrawTables, NewSetIsComplete)
{
    CDrawTables tables;
    const VIEW_RECORD& view = tables.GetView();
    EXPECT_EQ(view.tables, &tables);
    EXPECT_EQ(view.lineTypeCount, 22);
    // The view must point at the very objects the tables own, and the slot after the last one used
    // stays null.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(view.lineTypes[size_t(i)], tables.GetLineTypes()[size_t(i)].get()) << i;
    EXPECT_EQ(view.lineTypes[22], nullptr);
    EXPECT_EQ(view.curveMode, 64);
    EXPECT_EQ(view.currentLineType, 0);
    EXPECT_EQ(view.lineTypeState.patternLength, 0.0);

    ASSERT_EQ(tables.GetViewports().size(), 1u);
    const VIEWPORT& vp = *tables.GetViewports()[0];
    EXPECT_EQ(view.viewports[0], &vp);
    EXPECT_EQ(vp.name, "*ACTIVE");
    EXPECT_EQ(vp.viewCentre.x, 6.243341);
    EXPECT_EQ(vp.viewCentre.y, 4.5);
    EXPECT_EQ(vp.viewHeight, 9.0);
    EXPECT_EQ(vp.aspectRatio, 1.387409);
    EXPECT_EQ(vp.viewDirection.z, 1.0);
    EXPECT_EQ(vp.upperRight.x, 1.0);

    const DRAWING_SETTINGS& ds = tables.GetDrawingSettings();
    EXPECT_EQ(ds.limitsMin.x, 0.0);
    EXPECT_EQ(ds.limitsMax.x, 12.0);
    EXPECT_EQ(ds.limitsMax.y, 9.0);
    // A new drawing has inverted extents, with the maximum below the minimum, until SetExtents
    // gives real ones.
    EXPECT_LT(ds.extentsMax.x, ds.extentsMin.x);

    tables.SetExtents({1, 2, 3}, {4, 5, 6});
    tables.SetLimits({-4, -5}, {26, 21});
    EXPECT_EQ(tables.GetDrawingSettings().extentsMin.y, 2.0);
    EXPECT_EQ(tables.GetDrawingSettings().extentsMax.z, 6.0);
    EXPECT_EQ(tables.GetDrawingSettings().limitsMin.x, -4.0);
    EXPECT_EQ(tables.GetDrawingSettings().limitsMax.y, 21.0);
}

TEST(DrawTables, LineTypesBeyondTheLimitsAreRefused)
{
    CDrawTables tables;
    // One element more than the 12 a line type may have; the calls below pass a smaller count to
    // use just the start of the array.
    const double thirteen[13] = {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1};
    EXPECT_EQ(AddLineType(tables, "LONG", "Long", thirteen, 13), 0);
    EXPECT_EQ(AddLineType(tables, "DASHED", "Again", thirteen, 2), 0);   // names stay unique
    // AddLineType returns the new number of types, or 0 when it refuses. Starting at 22, the loop
    // adds T0 to T25, 26 types, and ends at 48.
    int count = 22;
    for (int i = 0; count < VIEW_RECORD::kLineTypeSlots; ++i)
        count = AddLineType(tables, "T" + std::to_string(i), "", thirteen, 12);
    EXPECT_EQ(count, 48);
    // The name is new and two elements are allowed, so the full table is what causes this refusal.
    EXPECT_EQ(AddLineType(tables, "ONEMORE", "", thirteen, 2), 0);
    EXPECT_EQ(tables.GetLineTypes().size(), 48u);
    // Names and descriptions are cut to 10 characters.
    EXPECT_EQ(MakeLineType("ABCDEFGHIJKL", "abcdefghijkl", thirteen, 1)->name, "ABCDEFGHIJ");
}
