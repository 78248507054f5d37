// The DXF options dialog: it shows the settings, OK stores the choice, Cancel keeps it, and
// the export runs with what was chosen.

#include "app/DxfOptionsDlg.h"
#include "model/DrawObject.h"
#include "support/TestEnvironment.h"
#include "model/DrawWnd.h"
#include "view/DxfExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Keeps the settings' options as they were before the test.
class DxfOptionsDlgTest : public ::testing::Test {
protected:
    // The options are shared by the whole program, so each test puts back what it found and the
    // order of the tests does not matter.
    void SetUp() override { m_saved = GetDxfOptions(); }
    void TearDown() override { SetDxfOptions(m_saved); }
    CScriptedModalDriver driver;
    // Declared after the driver so that it ends first, while the driver it refers to still exists.
    CModalDriverScope scope{driver};
    CDrawWnd wnd{nullptr, 0, "plan"};

private:
    DXF_OPTIONS m_saved;
};

} // namespace

// The buttons form pairs: 101 and 102 turn objectsAsBlocks on and off, 103 and 104 do the same for
// fontsAsOutlines. In the first row pressing 102 clears the first option and leaves the second on.
TEST_F(DxfOptionsDlgTest, ShowsTheSettingsAndOkStoresTheChoice)
{
    struct Case {
        DXF_OPTIONS before;
        std::vector<int> checked, unchecked;
        std::map<int, std::string> press;
        DXF_OPTIONS after;
    };
    const Case cases[] = {
        {{true, true}, {101, 103}, {102, 104}, {{102, "1"}}, {false, true}},
        {{false, false}, {102, 104}, {101, 103}, {{101, "1"}, {103, "1"}}, {true, true}},
        {{true, false}, {101, 104}, {102, 103}, {}, {true, false}},
    };
    for (const Case& c : cases) {
        SetDxfOptions(c.before);
        // Queued before the dialog is opened, because RunDxfOptionsDialog returns only after this
        // step has answered it.
        driver.AnswerDialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "DXF Çıktı Seçenekleri");
            for (int id : c.checked)
                EXPECT_EQ(CScriptedModalDriver::GetItem(d, id), "1") << id;
            for (int id : c.unchecked)
                EXPECT_EQ(CScriptedModalDriver::GetItem(d, id), "0") << id;
            // Press builds a step, which is called here at once to make the row's choices and
            // close with OK.
            return CScriptedModalDriver::Press(IDOK, c.press)(d);
        });
        EXPECT_TRUE(RunDxfOptionsDialog(wnd));
        EXPECT_EQ(GetDxfOptions().objectsAsBlocks, c.after.objectsAsBlocks);
        EXPECT_EQ(GetDxfOptions().fontsAsOutlines, c.after.fontsAsOutlines);
    }

    SetDxfOptions({true, true});
    // Both options are switched off before Cancel, so a dialog that stored its choices early would
    // fail here.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{102, "1"}, {104, "1"}}));
    EXPECT_FALSE(RunDxfOptionsDialog(wnd));
    EXPECT_TRUE(GetDxfOptions().objectsAsBlocks);
    EXPECT_TRUE(GetDxfOptions().fontsAsOutlines);
}

TEST_F(DxfOptionsDlgTest, SaveDxfExportsWithTheChosenOptionsOrNotAtAll)
{
    CTempDir dir;
    const std::string path = dir.File("plan.dxf");
    SetDxfOptions({true, true});
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL));
    // Cancelling the options cancels the export as well: the result says so and no file is
    // created.
    EXPECT_EQ(SaveDxf(wnd, path), DXF_CANCELLED);
    EXPECT_FALSE(std::filesystem::exists(path));

    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{102, "1"}, {104, "1"}}));
    EXPECT_EQ(SaveDxf(wnd, path), DXF_WRITTEN);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(GetDxfOptions().objectsAsBlocks);
    EXPECT_FALSE(GetDxfOptions().fontsAsOutlines);
}
