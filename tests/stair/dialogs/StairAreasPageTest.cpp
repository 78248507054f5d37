// The areas page of the stair editor on the shipped L-shaped stair (two flights about a
// landing): the combo and its arrows, the driving boxes and radios, winders raising the riser
// count, the derived step measures, the break and balancing switches, and the riser options
// that the construction method offers.

#include "stair/dialogs/StairAreasPage.h"

#include "stair/StairArea.h"
#include "stair/StairTestSupport.h"
#include "stair/dialogs/StairConstructionPage.h"
#include "stair/dialogs/StairEditSheet.h"
#include "support/DialogTestSupport.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using P = CStairAreasPage;

// The member order matters. The driver and its scope come first, so they are in place while the
// definition is read and the sheet is built. The sheet holds a plain pointer to the definition, so
// it is declared after it and destroyed before it.
class StairAreasPageTest : public ::testing::Test {
protected:
    StairAreasPageTest() : scope(driver) { sheet.PrepareModal(); }
    static std::unique_ptr<CStairDefinition> Shipped(const char* name)
    {
        // Boxes raised while the file is read go to this local driver and do not appear among
        // those of the fixture.
        CScriptedModalDriver quiet;
        CModalDriverScope quietScope(quiet);
        auto d = std::make_unique<CStairDefinition>();
        d->ReadText(SourceDir() + "/data/STAIR/" + name);
        return d;
    }
    CStairAreasPage& Page() { return *sheet.AreasPage(); }
    void Set(int id, const std::string& text) { CScriptedModalDriver::SetItem(sheet, id, text); }
    // Reads the number back from the displayed text, which is why the tests compare it with a
    // tolerance. Text that is not a number gives 0.
    double Shown(int id) { return std::atof(Page().GetDlgItemText(id).c_str()); }
    CStairArea* Area(const char* name) { return definition->FindAreaByName(name); }

    CScriptedModalDriver driver;
    CModalDriverScope scope;
    std::unique_ptr<CStairDefinition> definition = Shipped("L_SAHANLIKLI.TWR");
    CStairEditSheet sheet{nullptr, definition.get()};
};

// The landing is an area of the stair too, but the combo must hold only the two flights.
TEST_F(StairAreasPageTest, ListsOnlyFlightsAndTheArrowsWrapAround)
{
    auto* combo = Page().Item<QComboBox>(P::IDC_AREA);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), "KOL1");
    EXPECT_EQ(combo->itemText(1).toStdString(), "KOL2");
    EXPECT_EQ(sheet.GetCurrentArea(), Area("KOL1"));
    struct CASE {
        int button;
        const char* shown;
    };
    // Starting at KOL1, the second step wraps from the last flight to the first, and the third
    // wraps back from the first to the last.
    const CASE steps[] = {{P::IDC_NEXT, "KOL2"}, {P::IDC_NEXT, "KOL1"}, {P::IDC_PREVIOUS, "KOL2"},
                          {P::IDC_PREVIOUS, "KOL1"}};
    for (const CASE& step : steps) {
        ClickItem(sheet, step.button);
        EXPECT_EQ(sheet.GetCurrentArea(), Area(step.shown)) << step.shown;
        EXPECT_EQ(combo->currentText().toStdString(), step.shown);
    }
    // Picking a name in the combo shows that flight, and the one left keeps what was typed.
    Set(P::IDC_SKEW_END, "1");
    combo->setCurrentIndex(1);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // has to emit it itself.
    emit combo->activated(1);
    EXPECT_EQ(sheet.GetCurrentArea(), Area("KOL2"));
    // The 1 was typed while KOL1 was current, so leaving that flight must have stored it there and
    // not in KOL2.
    EXPECT_EQ(Area("KOL1")->GetSkewEnd(), 1);
}

// Either the riser count or the rise drives. The box of the driving value is enabled and the other
// one only shows what follows from it.
TEST_F(StairAreasPageTest, DrivingValuesAndTheirKeepRule)
{
    CStairArea* kol1 = Area("KOL1");
    ASSERT_DOUBLE_EQ(kol1->GetStoredRiserCount(), 8.0);
    EXPECT_EQ(Page().IsDlgButtonChecked(P::IDC_BY_COUNT), BST_CHECKED);
    EXPECT_TRUE(Page().GetDlgItem(P::IDC_COUNT)->isEnabled());
    EXPECT_FALSE(Page().GetDlgItem(P::IDC_RISE)->isEnabled());
    const double rise = kol1->GetRise();
    EXPECT_NEAR(Shown(P::IDC_RISE), rise, 1e-6);
    // This box shows twice the rise plus the tread.
    EXPECT_NEAR(Shown(P::IDC_B_2R), 2 * rise + kol1->GetTread(), 1e-3);

    // Typed 0 keeps the stored count; another count shows its rise at once.
    Set(P::IDC_COUNT, "0");
    EXPECT_DOUBLE_EQ(kol1->GetStoredRiserCount(), 8.0);
    Set(P::IDC_COUNT, "10");
    EXPECT_DOUBLE_EQ(kol1->GetStoredRiserCount(), 10.0);
    EXPECT_NEAR(Shown(P::IDC_RISE), kol1->GetRise(), 1e-6);
    EXPECT_NEAR(Shown(P::IDC_B_PLUS_R), kol1->GetTread() + kol1->GetRise(), 1e-3);
    EXPECT_TRUE(sheet.IsChanged());

    // The rise drives: the count and tread go to 0.
    Set(P::IDC_RISE, "0.17");
    // The rise is typed while the count still drives. The click then makes 0.17 the stored rise
    // and clears the other two stored values, so that no stale count competes with it.
    ClickItem(sheet, P::IDC_BY_RISE);
    EXPECT_DOUBLE_EQ(kol1->GetStoredRise(), 0.17);
    EXPECT_EQ(kol1->GetStoredRiserCount(), 0.0);
    EXPECT_EQ(kol1->GetStoredTread(), 0.0);
    EXPECT_FALSE(Page().GetDlgItem(P::IDC_COUNT)->isEnabled());
    EXPECT_TRUE(Page().GetDlgItem(P::IDC_RISE)->isEnabled());
    // OK stores the page once more, and that must not bring the derived count back as a stored
    // one.
    sheet.accept();
    EXPECT_DOUBLE_EQ(kol1->GetStoredRise(), 0.17);
    EXPECT_EQ(kol1->GetStoredRiserCount(), 0.0);
}

TEST_F(StairAreasPageTest, WindersRaiseTheRiserCountOnStore)
{
    struct CASE {
        const char *count, *begin, *end;
        double stored;
    };
    // A count no larger than begin plus end is raised to their sum plus one: 3 with 2 and 2
    // becomes 5, while 6 is already above 4 and stays. In the last row 600 winders would ask for
    // 601 risers, but the stored count stops at 500.
    const CASE cases[] = {
        {"3", "2", "2", 5.0},   // at most begin + end: one more than both
        {"4", "2", "2", 5.0},
        {"6", "2", "2", 6.0},
        {"9", "0", "0", 9.0},
        {"3", "600", "0", 500.0},   // a winder count beyond what files hold is cut
    };
    for (const CASE& c : cases) {
        Set(P::IDC_COUNT, c.count);
        Set(P::IDC_SKEW_BEGIN, c.begin);
        Set(P::IDC_SKEW_END, c.end);
        // The three boxes are filled one after another, so the count is checked only after a store
        // that sees all of them.
        Page().StoreCurrentArea();
        EXPECT_DOUBLE_EQ(Area("KOL1")->GetStoredRiserCount(), c.stored) << c.count << " " << c.begin << " " << c.end;
        // The raised count must also be written back to its box, or the page would show a value
        // other than the stored one.
        EXPECT_EQ(Page().GetDlgItemInt(P::IDC_COUNT), int(c.stored));
    }
}

TEST_F(StairAreasPageTest, SlopeAndTheSwitchesThatEnableTheirBoxes)
{
    CStairArea* kol1 = Area("KOL1");
    // The slope is shown as the ratio of rise to tread, not as an angle.
    EXPECT_NEAR(Shown(P::IDC_SLOPE), kol1->GetRise() / kol1->GetTread(), 1e-3);

    ClickItem(sheet, P::IDC_SKEW_NONLINEAR);
    EXPECT_TRUE(Page().GetDlgItem(P::IDC_MIN_TREAD)->isEnabled());
    ClickItem(sheet, P::IDC_SKEW_LINEAR);
    EXPECT_FALSE(Page().GetDlgItem(P::IDC_MIN_TREAD)->isEnabled());
    EXPECT_TRUE(Page().GetDlgItem(P::IDC_BREAK_RATIO)->isEnabled());
    // The break is on in the shipped stair, as the enabled ratio box above shows, so this click
    // turns it off and must disable all five boxes that describe it.
    ClickItem(sheet, P::IDC_HAS_BREAK);
    for (int id : {P::IDC_BREAK_RATIO, P::IDC_BREAK_ANGLE, P::IDC_BREAK_DELTA, P::IDC_BREAK_EXTENSION, P::IDC_BREAK_ARROW})
        EXPECT_FALSE(Page().GetDlgItem(id)->isEnabled()) << id;
    // The timer handler is called directly, so the stored switches can be checked without waiting
    // for a real timer.
    sheet.OnTimer();
    EXPECT_FALSE(kol1->HasBreak());
    EXPECT_EQ(kol1->GetSkewMethod(), STAIR_SKEW_LINEAR);
}

TEST_F(StairAreasPageTest, TheConstructionMethodOffersTheRiserOptions)
{
    struct CASE {
        int method;
        bool top, first, last;
    };
    // The order makes the first and last riser boxes change at every step after the first, from
    // off to on, off and on again. A page that missed a change of method would fail.
    const CASE cases[] = {{3, false, false, false}, {0, true, true, true}, {2, true, false, false}, {1, true, true, true}};
    for (const CASE& c : cases) {
        // The radio belongs to the construction page, while the boxes checked are on the areas
        // page, so the change has to cross pages. The ids of the methods lie 10 apart: method 2 is
        // IDC_METHOD_0 + 20.
        ClickItem(sheet, CStairConstructionPage::IDC_METHOD_0 + 10 * c.method);
        EXPECT_EQ(Page().GetDlgItem(P::IDC_TOP_TREAD)->isEnabled(), c.top) << c.method;
        EXPECT_EQ(Page().GetDlgItem(P::IDC_FIRST_RISER)->isEnabled(), c.first) << c.method;
        EXPECT_EQ(Page().GetDlgItem(P::IDC_LAST_RISER)->isEnabled(), c.last) << c.method;
    }
}

// A definition without areas or variables: an empty grid, an empty combo, no current area,
// and OK stores nothing.
TEST(StairAreasPageEmpty, AnEmptyDefinitionOpensAndClosesQuietly)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CStairDefinition definition;
    CStairEditSheet sheet(nullptr, &definition);
    sheet.PrepareModal();
    EXPECT_EQ(sheet.GetCurrentArea(), nullptr);
    EXPECT_EQ(sheet.AreasPage()->Item<QComboBox>(P::IDC_AREA)->count(), 0);
    // With no entries there is nothing to wrap around to, and the arrow must leave the current
    // area null.
    ClickItem(sheet, P::IDC_NEXT);
    EXPECT_EQ(sheet.GetCurrentArea(), nullptr);
    // Marking the sheet as changed makes the timer and OK run with a pending change although there
    // is no area to store.
    sheet.SetChanged();
    sheet.OnTimer();
    sheet.accept();
    // Covers the whole run, from opening the sheet to closing it with OK.
    EXPECT_TRUE(driver.Boxes().empty());
}

} // namespace
