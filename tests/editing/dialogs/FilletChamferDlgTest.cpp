// The fillet and chamfer settings dialog: it shows the three settings, OK writes all three back,
// Cancel changes nothing, and the edits take only digits and the point.

#include "../EditingTestSupport.h"

#include "editing/FilletChamferDialog.h"
#include "editing/dialogs/FilletChamferDlg.h"
#include "support/SettingsRecordGuard.h"

#include "widgets/NumEdit.h"

// Queues a handler with AnswerDialog before each RunFilletChamferDialog call, since the handler is
// what reads, fills and closes the open dialog. The stored and typed values all differ, so a
// swapped or unwritten field fails a check. The Cancel run builds on the 0.125 that the OK run
// stored.
TEST_F(EditingTest, FilletChamferDialogShowsAndWritesTheSettings)
{
    CSettingsRecordGuard guard({DRAFTING_DEFAULTS});
    // The checks after the dialog read its new values through r without fetching it again, so r
    // must see the stored record, not a snapshot.
    CRawRecord r = TheSettings().Record(DRAFTING_DEFAULTS);
    r.SetDouble(DraftingField::ChamferDistance1, 0.25);
    r.SetDouble(DraftingField::ChamferDistance2, 0.5);
    r.SetDouble(DraftingField::FilletRadius, 0.75);
    std::vector<std::string> shown;
    driver.AnswerDialog([&shown](QDialog& d) {
        for (int id : {CFilletChamferDlg::IDC_CHAMFER_1, CFilletChamferDlg::IDC_CHAMFER_2, CFilletChamferDlg::IDC_RADIUS})
            shown.push_back(CScriptedModalDriver::GetItem(d, id));
        // Letters and signs are refused by the edits.
        auto* edit = static_cast<CFilletChamferDlg&>(d).Item<CNumEdit>(CFilletChamferDlg::IDC_RADIUS);
        // ASSERT_NE would not compile here, because its bare return clashes with the lambda's
        // returned value; the if guards the null case instead.
        EXPECT_NE(edit, nullptr);
        if (edit) {
            EXPECT_TRUE(edit->IsAccepted(U'7'));
            EXPECT_TRUE(edit->IsAccepted(U'.'));
            EXPECT_FALSE(edit->IsAccepted(U'a'));
            EXPECT_FALSE(edit->IsAccepted(U'-'));
        }
        return CScriptedModalDriver::Press(IDOK, {{CFilletChamferDlg::IDC_CHAMFER_1, "1"},
                                                  {CFilletChamferDlg::IDC_CHAMFER_2, "2.5"},
                                                  {CFilletChamferDlg::IDC_RADIUS, "0.125"}})(d);
    });
    EXPECT_TRUE(RunFilletChamferDialog(window));
    ASSERT_EQ(shown.size(), 3u);
    // Comparing as numbers keeps the test independent of how many decimals the edit shows.
    EXPECT_DOUBLE_EQ(std::atof(shown[0].c_str()), 0.25);
    EXPECT_DOUBLE_EQ(std::atof(shown[1].c_str()), 0.5);
    EXPECT_DOUBLE_EQ(std::atof(shown[2].c_str()), 0.75);
    EXPECT_DOUBLE_EQ(r.GetDouble(DraftingField::ChamferDistance1), 1.0);
    EXPECT_DOUBLE_EQ(r.GetDouble(DraftingField::ChamferDistance2), 2.5);
    EXPECT_DOUBLE_EQ(r.GetDouble(DraftingField::FilletRadius), 0.125);
    EXPECT_EQ(driver.ShownItems().back().text, "Fillet-Chamfer Ayarları");

    // The 9 is typed before Cancel, so a wrongly saved edit would replace the 0.125 checked below.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{CFilletChamferDlg::IDC_RADIUS, "9"}}));
    EXPECT_FALSE(RunFilletChamferDialog(window));
    EXPECT_DOUBLE_EQ(r.GetDouble(DraftingField::FilletRadius), 0.125);
}
