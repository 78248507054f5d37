// The dimension settings sheet through the scripted driver: what each page shows of the
// dimension defaults, the units it converts, and Cancel.

#include "drafting/dialogs/DimensionSettingsSheet.h"
#include "drafting/Dimension.h"
#include "drafting/DimensionCommand.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "support/ScreenshotSupport.h"
#include "support/TestEnvironment.h"
#include "support/SettingsRecordGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using G = CDimensionGeneralPage;
using A = CDimensionAdvancedPage;

class DimensionSheetTest : public ::testing::Test {
protected:
    DimensionSheetTest() : scope(driver)
    {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
    }
    static CRawRecord Defaults() { return TheSettings().Record(DIMENSION_DEFAULTS); }
    std::vector<uint8_t> Bytes() const
    {
        const CRawRecord r = Defaults();
        return {r.Data(), r.Data() + r.Size()};
    }

    CScriptedModalDriver driver;
    CModalDriverScope scope;

private:
    CSettingsRecordGuard m_saved{DIMENSION_DEFAULTS};
};

}  // namespace

// What the pages show of the record: millimetres for "mm" lengths (the text gap as kept),
// the radios of the record's values.
TEST_F(DimensionSheetTest, PagesShowTheDefaults)
{
    driver.AnswerDialog([&](QDialog& d) {
        SaveScreenshot(d, "dimension-settings-sheet.png");
        const std::map<int, std::string> shown = {
            {G::IDC_TEXT_HEIGHT, "150"}, {G::IDC_CHAIN_SPACING, "0.4"}, {G::IDC_DIGITS, "2"},
            {G::IDC_OFFSET_DISTANCE, "2"}, {G::IDC_MARK_CIRCLE, "1"}, {G::IDC_MARK_STROKE, "0"},
            {G::IDC_TEXT_ABOVE, "1"}, {G::IDC_EXTENSION_OBJECT, "1"}, {G::IDC_METRES, "1"},
            {G::IDC_CENTIMETRES, "0"}, {G::IDC_DETAIL, "1"}, {G::IDC_CONSIDER_PLASTERS, "0"},
            {A::IDC_TICK_SIZE, "75"}, {A::IDC_EXTENSION_OVERSHOOT, "200"},
            {A::IDC_LINE_OVERSHOOT, "100"}, {A::IDC_OBJECT_GAP, "0.25"}, {A::IDC_TEXT_GAP, "300"},
            {A::IDC_TEXT_OFFSET, "10"}};
        for (const auto& [id, text] : shown)
            EXPECT_EQ(CScriptedModalDriver::GetItem(d, id), text) << id;
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    const std::vector<uint8_t> before = Bytes();
    EXPECT_TRUE(RunDimensionSettingsSheet(nullptr));
    // OK on unchanged pages writes the same record back.
    EXPECT_EQ(Bytes(), before);
}

// Typed values and where they go: 150 mm -> 0.15; the text gap 300 stays 300; digits kept to
// 0..10; centimetres; the radios; Cancel changes nothing.
TEST_F(DimensionSheetTest, TypedValuesAndCancel)
{
    using namespace DimensionField;
    const struct {
        std::map<int, std::string> typed;
        double textHeight, textGap, tick;
        int32_t digits;
        uint8_t centimetres;
        int32_t mark, position, style;
    } cases[] = {
        {{{G::IDC_TEXT_HEIGHT, "150"}, {A::IDC_TEXT_GAP, "300"}}, 0.15, 300, 0.075, 2, 0, 29016, 1, 3},
        {{{G::IDC_CENTIMETRES, "1"}, {G::IDC_DIGITS, "99"}, {A::IDC_TICK_SIZE, "50"},
          {G::IDC_MARK_STROKE, "1"}, {G::IDC_TEXT_ON, "1"}, {G::IDC_EXTENSION_NONE, "1"}},
         0.15, 300, 0.05, 10, 1, 29017, 2, 0},
        {{{G::IDC_DIGITS, "-3"}, {A::IDC_TEXT_GAP, "125.5"}, {G::IDC_TEXT_HEIGHT, "-20"}},
         -0.02, 125.5, 0.075, 0, 0, 29016, 1, 3},
    };
    for (const auto& c : cases) {
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, c.typed));
        EXPECT_TRUE(RunDimensionSettingsSheet(nullptr));
        EXPECT_NEAR(Defaults().GetDouble(TextHeight), c.textHeight, 1e-12);
        EXPECT_DOUBLE_EQ(Defaults().GetDouble(TextGapMm), c.textGap);
        EXPECT_NEAR(Defaults().GetDouble(TickSize), c.tick, 1e-12);
        EXPECT_EQ(Defaults().GetInt(Digits), c.digits);
        EXPECT_EQ(Defaults().GetByte(InCentimetres), c.centimetres);
        EXPECT_EQ(Defaults().GetInt(EndMark), c.mark);
        EXPECT_EQ(Defaults().GetInt(TextPosition), c.position);
        EXPECT_EQ(Defaults().GetInt(ExtensionStyle), c.style);
    }
    const std::vector<uint8_t> before = Bytes();
    driver.AnswerDialog(CScriptedModalDriver::Press(
        IDCANCEL, {{G::IDC_TEXT_HEIGHT, "999"}, {G::IDC_DETAIL, "0"}, {A::IDC_TEXT_GAP, "1"}}));
    EXPECT_FALSE(RunDimensionSettingsSheet(nullptr));
    EXPECT_EQ(Bytes(), before);
}

// Centimetres chosen: new dimensions label in centimetres, an existing one keeps metres. The
// command reaches the sheet through its hook.
TEST_F(DimensionSheetTest, CentimetresForNewDimensionsOnly)
{
    CProject project;
    CProject* previous = CurrentProject();
    SetCurrentProject(&project);
    {
        CDrawWnd window(nullptr, 0, "plan");
        CDimension before(&window, 22);
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{G::IDC_CENTIMETRES, "1"}}));
        EXPECT_TRUE(RunDimensionSettingsDialog(&window));
        CDimension after(&window, 22);
        EXPECT_EQ(before.ValueText(1.5), "1.50");
        EXPECT_EQ(after.ValueText(1.5), "150");
    }
    SetCurrentProject(previous);
}
