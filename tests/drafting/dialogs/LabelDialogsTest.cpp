// The label and section level settings dialogs: what they show of the defaults and their
// rules for storing the entries back.

#include "model/CommandTestSupport.h"

#include "drafting/dialogs/LabelSettingsDlg.h"
#include "drafting/dialogs/LevelSettingsDlg.h"
#include "drafting/LevelMark.h"
#include "drafting/dialogs/SelevSettingsDlg.h"
#include "drafting/SectionLevelMark.h"
#include "drafting/Label.h"
#include "drafting/LabelCommand.h"
#include "model/CommandFactory.h"
#include "platform/ScriptedModalDriver.h"
#include "support/SettingsRecordGuard.h"

#include <QAbstractButton>
#include <QDialog>

#include <vector>

namespace {

// Runs the label, section level and level mark settings dialogs through a scripted driver and
// checks how their entries become stored defaults. A test queues its answer on the driver first
// and then calls the dialog's run function, which hands the open dialog to that answer and returns
// true for OK and false for Cancel. Results are read back either from the label defaults or from a
// mark built afterwards, which takes its values from the defaults. The expected numbers rest on
// the records' initial values, so the three settings scopes belong to every test here.
class LabelSettingsDlgTest : public CommandTest {
protected:
    LabelSettingsDlgTest() : m_scope(driver) {}

    CDefaultSettingsScope labels{LABEL_DEFAULTS};
    CDefaultSettingsScope sectionLevels{SECTION_LEVEL_DEFAULTS};
    CDefaultSettingsScope levels{LEVEL_DEFAULTS};
    // Declared ahead of the scope that refers to it, so it is constructed first and destroyed
    // last.
    CScriptedModalDriver driver;

private:
    CModalDriverScope m_scope;
};

}  // namespace

TEST_F(LabelSettingsDlgTest, ShowsTheDefaultsWithTheFullWidth)
{
    // Only the end mark is changed, to 2 for the open mark. The initial value is 4, the closed
    // mark, so the radio checked below can only have come from the record.
    LABEL_DEFAULTS_RECORD defaults = GetLabelDefaults();
    defaults.endMark = 2;
    SetLabelDefaults(defaults);
    std::map<int, std::string> shown;
    driver.AnswerDialog([&](QDialog& dialog) {
        for (int id : {CLabelSettingsDlg::IDC_HEIGHT, CLabelSettingsDlg::IDC_MARK_LENGTH,
                       CLabelSettingsDlg::IDC_MARK_WIDTH, CLabelSettingsDlg::IDC_MARK_PLUS,
                       CLabelSettingsDlg::IDC_MARK_OPEN, CLabelSettingsDlg::IDC_MARK_CLOSED})
            shown[id] = CScriptedModalDriver::GetItem(dialog, id);
        // Cancel is enough here, because the items were copied out while the dialog was still
        // open.
        return IDCANCEL;
    });
    EXPECT_FALSE(RunLabelSettingsDlg(window.get()));
    EXPECT_EQ(shown[CLabelSettingsDlg::IDC_HEIGHT], "0.35");
    // The record keeps half the width, so the dialog doubles it: a stored 0.15 shows as 0.3.
    EXPECT_EQ(shown[CLabelSettingsDlg::IDC_MARK_LENGTH], "0.4");
    EXPECT_EQ(shown[CLabelSettingsDlg::IDC_MARK_WIDTH], "0.3");
    EXPECT_EQ(shown[CLabelSettingsDlg::IDC_MARK_PLUS], "0");
    EXPECT_EQ(shown[CLabelSettingsDlg::IDC_MARK_OPEN], "1");
    EXPECT_EQ(shown[CLabelSettingsDlg::IDC_MARK_CLOSED], "0");
}

TEST_F(LabelSettingsDlgTest, KeepRulesOnOk)
{
    // One row holds the three typed texts, the radio to press and the record expected after OK.
    // The width is typed in full but expected as a half, so "0.4" gives 0.2.
    struct Case {
        const char* height;
        const char* length;
        const char* width;
        int radio;             // 0: none pressed
        double wantHeight, wantLength, wantHalfWidth;
        int32_t wantMark;
    };
    // The third row types a height of 1e-8, which counts as zero and leaves 0.35 in place. It
    // presses no radio either, so the end mark stays at its initial 4.
    const Case cases[] = {
        {"0.5", "0.6", "0.4", CLabelSettingsDlg::IDC_MARK_PLUS, 0.5, 0.6, 0.2, 1},
        // Zero keeps the height and the length, but flattens the mark.
        {"0", "0", "0", CLabelSettingsDlg::IDC_MARK_FILLED, 0.35, 0.4, 0.0, 3},
        {"0.00000001", "0.7", "1", 0, 0.35, 0.7, 0.5, 4},
    };
    for (const Case& c : cases) {
        // Starts each row from the initial record. Without this the second row would keep the 0.5
        // and 0.6 stored by the first one instead of 0.35 and 0.4.
        TheSettings().InitRecord(LABEL_DEFAULTS);
        std::map<int, std::string> items = {{CLabelSettingsDlg::IDC_HEIGHT, c.height},
                                            {CLabelSettingsDlg::IDC_MARK_LENGTH, c.length},
                                            {CLabelSettingsDlg::IDC_MARK_WIDTH, c.width}};
        // A 0 adds no entry to the map, so the dialog's own selection is what OK stores.
        if (c.radio)
            items[c.radio] = "1";
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, items));
        EXPECT_TRUE(RunLabelSettingsDlg(window.get()));
        const LABEL_DEFAULTS_RECORD got = GetLabelDefaults();
        EXPECT_DOUBLE_EQ(got.letterHeight, c.wantHeight) << c.height;
        EXPECT_DOUBLE_EQ(got.markLength, c.wantLength) << c.length;
        EXPECT_DOUBLE_EQ(got.markHalfWidth, c.wantHalfWidth) << c.width;
        EXPECT_EQ(got.endMark, c.wantMark);
    }
    // Cancel stores nothing.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CLabelSettingsDlg::IDC_HEIGHT, "9"}}));
    EXPECT_FALSE(RunLabelSettingsDlg(window.get()));
    // The last row left the height at 0.35, so the typed 9 would show up here if Cancel stored it.
    EXPECT_DOUBLE_EQ(GetLabelDefaults().letterHeight, 0.35);
}

// LABEL SETTINGS runs the installed dialog and goes on as LABEL.
TEST_F(LabelSettingsDlgTest, SettingsCommandGoesOnAsLabel)
{
    // The answer must be queued before the command is created and started, as the dialog opens on
    // that path.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CLabelSettingsDlg::IDC_HEIGHT, "0.8"}}));
    std::unique_ptr<CCommand> command(CreateCommand(CLabelCommand::ID_LABEL_SETTINGS, window.get()));
    ASSERT_NE(command, nullptr);
    // Taken before the move, which empties the unique pointer. The checks below use it to show
    // that the same object is still the window's command and has only changed its id.
    CCommand* started = command.get();
    window->StartCommand(std::move(command));
    EXPECT_EQ(started->GetCommandId(), CLabelCommand::ID_LABEL);
    EXPECT_DOUBLE_EQ(GetLabelDefaults().letterHeight, 0.8);
    EXPECT_EQ(window->GetCommand(), started);
}

// The section level settings dialog shows millimetres and stores metres; decimals are cut
// to 20 and unchecked groups fall back to their last choice.
TEST_F(LabelSettingsDlgTest, SectionLevelSettingsInMillimetres)
{
    std::map<int, std::string> shown;
    // The items are read before anything is typed, so the map holds the values the dialog opened
    // with. The step then types the new ones and returns the result of the OK press.
    driver.AnswerDialog([&](QDialog& dialog) {
        for (int id : {CSelevSettingsDlg::IDC_SIZE, CSelevSettingsDlg::IDC_LENGTH,
                       CSelevSettingsDlg::IDC_HEIGHT, CSelevSettingsDlg::IDC_OFFSET_X,
                       CSelevSettingsDlg::IDC_DECIMALS, CSelevSettingsDlg::IDC_STYLE_5,
                       CSelevSettingsDlg::IDC_SIDE_ABOVE})
            shown[id] = CScriptedModalDriver::GetItem(dialog, id);
        return CScriptedModalDriver::Press(IDOK, {{CSelevSettingsDlg::IDC_SIZE, "500"},
                                                  {CSelevSettingsDlg::IDC_LENGTH, "-1500"},
                                                  {CSelevSettingsDlg::IDC_OFFSET_Y, "0"},
                                                  {CSelevSettingsDlg::IDC_DECIMALS, "25"},
                                                  {CSelevSettingsDlg::IDC_STYLE_2, "1"},
                                                  {CSelevSettingsDlg::IDC_SIDE_BELOW, "1"},
                                                  {CSelevSettingsDlg::IDC_PROPORTION_2, "1"},
                                                  {CSelevSettingsDlg::IDC_FILL_FILLED, "1"}})(dialog);
    });
    EXPECT_TRUE(RunSelevSettingsDlg(window.get()));
    // Lengths are shown as metres times 1000, so a stored 0.4 reads "400".
    EXPECT_EQ(shown[CSelevSettingsDlg::IDC_SIZE], "400");
    EXPECT_EQ(shown[CSelevSettingsDlg::IDC_LENGTH], "2000");
    EXPECT_EQ(shown[CSelevSettingsDlg::IDC_HEIGHT], "200");
    EXPECT_EQ(shown[CSelevSettingsDlg::IDC_OFFSET_X], "100");
    EXPECT_EQ(shown[CSelevSettingsDlg::IDC_DECIMALS], "2");
    EXPECT_EQ(shown[CSelevSettingsDlg::IDC_STYLE_5], "1");
    EXPECT_EQ(shown[CSelevSettingsDlg::IDC_SIDE_ABOVE], "1");
    // Built after OK, so its getters show what the dialog stored. The 500 typed for the size comes
    // back as 0.5, and the length of -1500 keeps its sign as -1.5.
    const CSectionLevelMark made(window.get());
    EXPECT_DOUBLE_EQ(made.GetTriangleSize(), 0.5);
    EXPECT_DOUBLE_EQ(made.GetLineLength(), -1.5);
    // This offset was not typed: the 100 shown on opening goes back as 0.1.
    EXPECT_DOUBLE_EQ(made.GetTextOffsetX(), 0.1);
    // Zero is a valid offset and is stored, unlike a zero height or length in the label dialog.
    EXPECT_DOUBLE_EQ(made.GetTextOffsetY(), 0.0);
    EXPECT_EQ(made.GetDecimals(), 20);
    EXPECT_EQ(made.GetTextStyle(), 2);
    EXPECT_EQ(made.GetSide(), 2);
    EXPECT_EQ(made.GetProportion(), 2);
    EXPECT_EQ(made.GetFill(), 2);
}

// The level mark settings dialog: whole millimetres and degrees, offsets in millimetres.
TEST_F(LabelSettingsDlgTest, LevelSettingsInWholeMillimetres)
{
    std::map<int, std::string> shown;
    driver.AnswerDialog([&](QDialog& dialog) {
        for (int id : {CLevelSettingsDlg::IDC_SIZE, CLevelSettingsDlg::IDC_HEIGHT,
                       CLevelSettingsDlg::IDC_ANGLE, CLevelSettingsDlg::IDC_TYPE_1,
                       CLevelSettingsDlg::IDC_SIGN, CLevelSettingsDlg::IDC_FRAME_OFF})
            shown[id] = CScriptedModalDriver::GetItem(dialog, id);
        // The fraction in "250.9" is there to show that the size is cut to a whole number and not
        // rounded.
        return CScriptedModalDriver::Press(IDOK, {{CLevelSettingsDlg::IDC_SIZE, "250.9"},
                                                  {CLevelSettingsDlg::IDC_ANGLE, "-45"},
                                                  {CLevelSettingsDlg::IDC_OFFSET_X, "50"},
                                                  {CLevelSettingsDlg::IDC_TYPE_5, "1"},
                                                  {CLevelSettingsDlg::IDC_NO_SIGN, "1"},
                                                  {CLevelSettingsDlg::IDC_FRAME_ON, "1"}})(dialog);
    });
    EXPECT_TRUE(RunLevelSettingsDlg(window.get()));
    EXPECT_EQ(shown[CLevelSettingsDlg::IDC_SIZE], "200");
    EXPECT_EQ(shown[CLevelSettingsDlg::IDC_HEIGHT], "200");
    EXPECT_EQ(shown[CLevelSettingsDlg::IDC_ANGLE], "0");
    EXPECT_EQ(shown[CLevelSettingsDlg::IDC_TYPE_1], "1");
    EXPECT_EQ(shown[CLevelSettingsDlg::IDC_SIGN], "1");
    EXPECT_EQ(shown[CLevelSettingsDlg::IDC_FRAME_OFF], "1");
    const CLevelMark made(window.get());
    // The dialog takes the full size and the mark keeps a radius: 250.9 is cut to 250 mm, which is
    // 0.25 m, and half of that is 0.125. Rounding to 251 would give 0.1255.
    EXPECT_DOUBLE_EQ(made.GetRadius(), 0.125);
    EXPECT_DOUBLE_EQ(made.GetPlanAngle(), -45.0);
    EXPECT_DOUBLE_EQ(made.GetTextOffsetX(), 0.05);
    EXPECT_EQ(made.GetSymbolType(), 5);
    EXPECT_FALSE(made.ShowsSign());
    EXPECT_TRUE(made.HasFrame());
}

// Every choice of the three dialogs that has a picture shows it beside its text.
TEST_F(LabelSettingsDlgTest, ChoicesShowTheirPictures)
{
    using D = CSelevSettingsDlg;
    // The three run functions share one signature, so a single loop can open each dialog and look
    // up its own list of radios. Types 2 to 4 of the level mark are reached as offsets from the
    // first id, which needs those ids to stay consecutive.
    const struct {
        bool (*run)(CDrawWnd*);
        std::vector<int> radios;
    } dialogs[] = {
        {&RunLabelSettingsDlg,
         {CLabelSettingsDlg::IDC_MARK_PLUS, CLabelSettingsDlg::IDC_MARK_OPEN, CLabelSettingsDlg::IDC_MARK_FILLED,
          CLabelSettingsDlg::IDC_MARK_CLOSED}},
        {&RunLevelSettingsDlg,
         {CLevelSettingsDlg::IDC_TYPE_1, CLevelSettingsDlg::IDC_TYPE_1 + 1, CLevelSettingsDlg::IDC_TYPE_1 + 2,
          CLevelSettingsDlg::IDC_TYPE_1 + 3, CLevelSettingsDlg::IDC_TYPE_5, CLevelSettingsDlg::IDC_FRAME_ON,
          CLevelSettingsDlg::IDC_FRAME_OFF}},
        {&RunSelevSettingsDlg,
         {D::IDC_STYLE_1, D::IDC_STYLE_2, D::IDC_STYLE_3, D::IDC_STYLE_4, D::IDC_STYLE_5, D::IDC_SIDE_ABOVE,
          D::IDC_SIDE_BELOW, D::IDC_PROPORTION_1, D::IDC_PROPORTION_2, D::IDC_PROPORTION_3, D::IDC_FILL_OUTLINE,
          D::IDC_FILL_FILLED}},
    };
    for (const auto& d : dialogs) {
        std::vector<int> pictures;
        driver.AnswerDialog([&](QDialog& dialog) {
            // A radio that is not found counts as one without a picture, so a wrong id fails the
            // test instead of dereferencing null.
            for (int id : d.radios) {
                auto* radio = dialog.findChild<QAbstractButton*>(QString::number(id));
                pictures.push_back(radio && !radio->icon().isNull() ? 1 : 0);
            }
            return IDCANCEL;
        });
        EXPECT_FALSE(d.run(window.get()));
        // An answer that never ran would leave the vector empty. Stopping here keeps the loop
        // below from passing without a single check, and keeps both indexes in step.
        ASSERT_EQ(pictures.size(), d.radios.size());
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_NE(pictures[i], 0) << d.radios[i];
    }
}
