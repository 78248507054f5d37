// The single footing settings sheet through the scripted driver: the next number or the
// footing's name, the debounced eccentricity of a placed footing, OK with a pending change,
// empty boxes.

#include "structure/dialogs/SingleFootingSettingsSheet.h"
#include "model/DrawWnd.h"
#include "model/Settings.h"
#include "platform/ScriptedModalDriver.h"
#include "structure/SbsmnCommand.h"
#include "support/SettingsRecordGuard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

using G = CSingleFootingGeneralPage;

class FootingSheetTest : public ::testing::Test {
protected:
    // Starts each test from the record's initial values. The body runs after the members are
    // built, so m_saved exists before the reset.
    FootingSheetTest() : scope(driver) { TheSettings().InitRecord(FOOTING_DEFAULTS); }
    static CRawRecord Defaults() { return TheSettings().Record(FOOTING_DEFAULTS); }
    // The cast is unchecked: d must be the footing sheet, so this belongs in a handler that
    // answers RunFootingSettingsSheet.
    static G& General(QDialog& d) { return static_cast<CSingleFootingSettingsSheet&>(d).General(); }

    CDrawWnd window{nullptr, 0, "footing"};
    CScriptedModalDriver driver;
    CModalDriverScope scope;

private:
    CSettingsRecordGuard m_saved{FOOTING_DEFAULTS};
};

}  // namespace

TEST_F(FootingSheetTest, NextNumberAndEmptyBoxes)
{
    window.SetNamingCounter(COUNTER_SINGLE_FOUNDATION, 1);
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME), "1");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME_PREFIX), "T");
        EXPECT_TRUE(d.findChild<QWidget*>(QString::number(G::IDC_ECCENTRICITY_X))->isEnabled());
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "7"}, {G::IDC_ELEVATION, ""},
                                                  {G::IDC_HEIGHT_BY_SIDE, "0.25"}})(d);
    });
    // Runs before the sheet opens, although the handler is already queued. Starting from -1 shows
    // that the emptied box really writes 0 and does not just leave the old value.
    Defaults().SetDouble(FootingField::Elevation, -1.0);
    // With no name in the request, the name box shows the naming counter, and OK stores the typed
    // 7 back there.
    FOOTING_SHEET_REQUEST request;
    request.window = &window;
    EXPECT_TRUE(RunFootingSettingsSheet(request));
    EXPECT_EQ(window.GetNamingCounter(COUNTER_SINGLE_FOUNDATION), 7);
    EXPECT_EQ(Defaults().GetDouble(FootingField::Elevation), 0.0);
    EXPECT_EQ(Defaults().GetDouble(FootingField::HeightBySide), 0.25);

    // Cancel writes nothing.
    const std::vector<uint8_t> before(Defaults().Data(), Defaults().Data() + Defaults().Size());
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{G::IDC_WIDTH, "9"}}));
    EXPECT_FALSE(RunFootingSettingsSheet(request));
    EXPECT_EQ(std::vector<uint8_t>(Defaults().Data(), Defaults().Data() + Defaults().Size()), before);
}

TEST_F(FootingSheetTest, CentredFootingEccentricityFollowsTheWidth)
{
    // Describes a placed footing: the sheet shows T3 in place of the counter, and greys the
    // eccentricity because it is worked out from the sizes. OK writes the new name through the
    // pointer, so the string must outlive the run.
    FOOTING_SHEET_REQUEST request;
    request.window = &window;
    std::string name = "T3";
    request.name = &name;
    request.placement = 0;
    request.boxWidth = 0.5;
    request.boxDepth = 0.4;
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_FALSE(d.findChild<QWidget*>(QString::number(G::IDC_ECCENTRICITY_X))->isEnabled());
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_NAME), "T3");
        CScriptedModalDriver::SetItem(d, G::IDC_WIDTH, "2");
        G& page = General(d);
        // Ticks are called by hand, so the test need not wait for a timer. The first leaves the
        // old 0; the second applies the width: (2 - 0.5) / 2 = 0.75.
        page.OnTimerTick();
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_ECCENTRICITY_X), "0") << "one tick: not yet";
        page.OnTimerTick();
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, G::IDC_ECCENTRICITY_X), "0.75");
        // A length typed just before OK is applied by OK.
        CScriptedModalDriver::SetItem(d, G::IDC_LENGTH, "1.4");
        // The name is typed in lower case to show that OK upper-cases it, t12 becoming T12.
        return CScriptedModalDriver::Press(IDOK, {{G::IDC_NAME, "t12"}})(d);
    });
    EXPECT_TRUE(RunFootingSettingsSheet(request));
    EXPECT_EQ(name, "T12");
    EXPECT_EQ(Defaults().GetDouble(FootingField::Width), 2.0);
    EXPECT_NEAR(Defaults().GetDouble(FootingField::EccentricityX), 0.75, 1e-12);
    // No tick follows the typed length, so OK itself has to finish the pending calculation: (1.4 -
    // 0.4) / 2 = 0.5. Eccentricities are computed, hence the small tolerance; the width is
    // compared exactly as typed.
    EXPECT_NEAR(Defaults().GetDouble(FootingField::EccentricityY), 0.5, 1e-12);
}
