// The construction page of the stair editor on a shipped template: what OK stores (the
// railing's surface count at least 3), which boxes each construction method enables, which
// changes wake the tick, and the values a method ignores kept as they were.

#include "stair/dialogs/StairConstructionPage.h"

#include "stair/StairTestSupport.h"
#include "stair/dialogs/StairAreasPage.h"
#include "stair/dialogs/StairEditSheet.h"
#include "stair/dialogs/StairLineTypesPage.h"
#include "support/DialogTestSupport.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using P = CStairConstructionPage;

// Each test fills the page's boxes by control id, then stores them with accept() or a direct
// OnTimer() call and reads the definition back. The member order matters: the scope is built on
// the driver and the sheet holds a bare pointer to the definition, so each must be declared after
// what it uses and is destroyed before it.
class StairConstructionPageTest : public ::testing::Test {
protected:
    StairConstructionPageTest() : scope(driver) {}
    static std::unique_ptr<CStairDefinition> Shipped()
    {
        // The template is read under a local driver whose scope ends on return, apart from the
        // driver the tests use.
        CScriptedModalDriver quiet;
        CModalDriverScope quietScope(quiet);
        auto d = std::make_unique<CStairDefinition>();
        d->ReadText(SourceDir() + "/data/STAIR/DUZ.TWR");
        return d;
    }
    void Set(int id, const std::string& text) { CScriptedModalDriver::SetItem(sheet, id, text); }

    CScriptedModalDriver driver;
    CModalDriverScope scope;
    std::unique_ptr<CStairDefinition> definition = Shipped();
    CStairEditSheet sheet{nullptr, definition.get()};
};

TEST_F(StairConstructionPageTest, OkStoresEveryBoxAndAtLeastThreeRailingSurfaces)
{
    struct CASE {
        const char* typed;
        int32_t stored;
    };
    // Typed 0, 1 and 2 lie below the floor and are stored as 3; 3 sits on it; 6 shows that a
    // larger count passes through unchanged.
    const CASE cases[] = {{"0", 3}, {"1", 3}, {"2", 3}, {"3", 3}, {"6", 6}};
    for (const CASE& c : cases) {
        // A fresh definition and sheet for each row, so a count stored by the row before cannot
        // satisfy the next one. The definition is declared first because the sheet points into it.
        auto d = std::make_unique<CStairDefinition>();
        d->ReadText(SourceDir() + "/data/STAIR/DUZ.TWR");
        CStairEditSheet s(nullptr, d.get());
        s.PrepareModal();
        CScriptedModalDriver::SetItem(s, P::IDC_SURFACES, c.typed);
        CScriptedModalDriver::SetItem(s, P::IDC_D1, "0");   // a typed 0 is taken
        CScriptedModalDriver::SetItem(s, P::IDC_THICKNESS, "0.05");
        CScriptedModalDriver::SetItem(s, P::IDC_ELEVATION, "0.4");
        CScriptedModalDriver::SetItem(s, P::IDC_NUMBER_LIMIT, "-1");
        CScriptedModalDriver::SetItem(s, P::IDC_SECTION_LINE, "0");
        ClickItem(s, P::IDC_FINISH2_RATIO);
        CScriptedModalDriver::SetItem(s, P::IDC_FINISH2_PAR1, "0.25");
        // The method radios' ids are 10 apart, so adding 10 picks method 1, the value expected
        // below.
        ClickItem(s, P::IDC_METHOD_0 + 10);
        // No OnTimer() call comes before this, so accept() itself has to store the boxes.
        s.accept();
        EXPECT_EQ(d->GetRailingSurfaceCount(), c.stored) << "typed " << c.typed;
        EXPECT_EQ(d->GetD(0), 0.0);
        EXPECT_DOUBLE_EQ(d->GetThickness(), 0.05);
        EXPECT_DOUBLE_EQ(d->GetElevation(), 0.4);
        EXPECT_EQ(d->GetStepNumberLimit(), -1);
        EXPECT_FALSE(d->DrawsSectionLine());
        // Finish lines are indexed from 0: the FINISH2 controls fill index 1, just as the D1 box
        // fills GetD(0).
        EXPECT_EQ(d->GetFinishLine(1).method, STAIR_FINISH_RATIO);
        EXPECT_DOUBLE_EQ(d->GetFinishLine(1).par1, 0.25);
        EXPECT_EQ(d->GetConstructionMethod(), 1);
    }
}

TEST_F(StairConstructionPageTest, EachMethodEnablesItsFinishBoxesAndBackAgain)
{
    sheet.PrepareModal();
    struct CASE {
        int method;
        bool d1d2, d3;
    };
    // Method 3 and back to 0 re-enables everything.
    const CASE cases[] = {{3, false, false}, {0, true, true}, {2, false, true}, {1, true, true}};
    // All rows run on one sheet, so each starts from the boxes the previous method left. Method 2
    // turns off D1 and D2 but leaves D3 on, and method 1 must then turn them on again.
    for (const CASE& c : cases) {
        ClickItem(sheet, P::IDC_METHOD_0 + 10 * c.method);
        auto* page = sheet.ConstructionPage();
        EXPECT_EQ(page->GetDlgItem(P::IDC_D1)->isEnabled(), c.d1d2) << "method " << c.method;
        EXPECT_EQ(page->GetDlgItem(P::IDC_D2)->isEnabled(), c.d1d2) << "method " << c.method;
        EXPECT_EQ(page->GetDlgItem(P::IDC_D3)->isEnabled(), c.d3) << "method " << c.method;
        EXPECT_EQ(page->CheckedMethod(), c.method);
    }
}

TEST_F(StairConstructionPageTest, DisabledFinishesKeepTheirValuesUnderMethodTwo)
{
    // Two different nonzero values, set before the sheet opens, so that a reset to 0 or a swap
    // would show.
    definition->SetD(0, 0.04);
    definition->SetD(1, 0.05);
    sheet.PrepareModal();
    ClickItem(sheet, P::IDC_METHOD_0 + 20);
    EXPECT_TRUE(sheet.IsChanged());
    sheet.OnTimer();
    EXPECT_EQ(definition->GetConstructionMethod(), 2);
    // GetD() reads the stored value, whereas GetD1() gives the one in effect: under method 2 the
    // first stays 0.04 while the second is 0.
    EXPECT_DOUBLE_EQ(definition->GetD(0), 0.04);
    EXPECT_DOUBLE_EQ(definition->GetD(1), 0.05);
    EXPECT_EQ(definition->GetD1(), 0.0);   // and have no effect
}

TEST_F(StairConstructionPageTest, TheElevationAndNumberLimitWaitForAnotherChange)
{
    sheet.PrepareModal();
    Set(P::IDC_ELEVATION, "1.5");
    Set(P::IDC_NUMBER_LIMIT, "4");
    EXPECT_FALSE(sheet.IsChanged());
    // With no change flagged the tick stores nothing, so the elevation stays 0 although its box
    // reads 1.5.
    sheet.OnTimer();
    EXPECT_EQ(definition->GetElevation(), 0.0);
    // This box does flag a change, and the tick that follows stores the whole page, including the
    // 1.5 and the 4 typed earlier.
    Set(P::IDC_LK1, "0.12");
    EXPECT_TRUE(sheet.IsChanged());
    sheet.OnTimer();
    EXPECT_DOUBLE_EQ(definition->GetElevation(), 1.5);
    EXPECT_EQ(definition->GetStepNumberLimit(), 4);
    EXPECT_DOUBLE_EQ(definition->GetLK1(), 0.12);
}

} // namespace

// The pictures stand beside the method radios, the finish and stringer boxes, the break
// values and the line type lists; a missing resource would leave a bare text.
TEST_F(StairConstructionPageTest, MethodsFinishesAndTheBreakShowTheirPictures)
{
    sheet.PrepareModal();
    for (int method = 0; method < 4; ++method) {
        auto* radio = sheet.ConstructionPage()->Item<QAbstractButton>(P::IDC_METHOD_0 + 10 * method);
        // An assertion that ends the test, since the next line dereferences the pointer.
        ASSERT_NE(radio, nullptr) << "method " << method;
        EXPECT_FALSE(radio->icon().isNull()) << "method " << method;
    }
    // Each id is paired with its page because the lookup goes through that page, not through the
    // sheet.
    const struct {
        CDlgItemHost* page;
        int id;
    } pictures[] = {
        {sheet.ConstructionPage(), P::IDC_FINISH_PICTURE},
        {sheet.ConstructionPage(), P::IDC_STRINGER_PICTURE},
        {sheet.AreasPage(), CStairAreasPage::IDC_BREAK_PICTURE},
        {sheet.LineTypesPage(), CStairLineTypesPage::IDC_PARTS_PICTURE},
    };
    for (const auto& c : pictures) {
        auto* label = c.page->Item<QLabel>(c.id);
        ASSERT_NE(label, nullptr) << "item " << c.id;
        // A label showing only text has a null pixmap, which is how a picture that failed to load
        // is noticed.
        EXPECT_FALSE(label->pixmap().isNull()) << "item " << c.id;
    }
}
