// The geometry check as GCHECK opens it: a wizard whose options page allows only Next, whose
// results page runs the checks and shows a count per check, and whose Back and Next run them
// again from a clean selection.

#include "../EditingTestSupport.h"

#include "editing/GeometryCheck.h"
#include "editing/dialogs/GeometryCheckSheet.h"
#include "view/DialogCommand.h"

#include <QPushButton>

class GeometryCheckSheetTest : public EditingTest {};

TEST_F(GeometryCheckSheetTest, RunsTheChosenChecksAndKeepsTheFaultsSelected)
{
    const int32_t shortWall = AddWall({.from = {20, 10}, .to = {20.1, 10}}).GetId();
    const int shortId = CGeometryCheck::kControlIds[CGeometryCheck::SHORT_WALLS];
    const int overlapId = CGeometryCheck::kControlIds[CGeometryCheck::OVERLAPPING_WALLS];
    std::vector<std::string> labels;
    driver.AnswerDialog([&](QDialog& d) {
        auto& sheet = static_cast<CGeometryCheckSheet&>(d);
        EXPECT_EQ(sheet.windowTitle().toStdString(), "Geometri Kontrolü");
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->isEnabled());
        EXPECT_FALSE(sheet.GetDlgItem(ID_WIZBACK)->isEnabled());
        EXPECT_FALSE(sheet.GetDlgItem(ID_WIZFINISH)->isEnabled());
        CGeometryCheckOptionsPage& options = sheet.OptionsPage();
        for (int id : CGeometryCheck::kControlIds)
            EXPECT_EQ(options.IsDlgButtonChecked(id), BST_CHECKED) << id;
        EXPECT_EQ(options.GetDlgItemText(CGeometryCheckOptionsPage::IDC_MIN_LENGTH), "0.15");

        CScriptedModalDriver::SetItem(d, ID_WIZNEXT, "");
        CGeometryCheckResultsPage& results = sheet.ResultsPage();
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZBACK)->isEnabled());
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZFINISH)->isEnabled());
        labels.push_back(results.GetDlgItemText(shortId));
        labels.push_back(results.GetDlgItemText(overlapId));
        EXPECT_TRUE(Object(shortWall)->IsSelected());

        // Back, the short walls' box cleared and the length at 0: the check runs again from a
        // clean selection and that label keeps "Bulunmadı.".
        CScriptedModalDriver::SetItem(d, ID_WIZBACK, "");
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_FALSE(sheet.GetDlgItem(ID_WIZBACK)->isEnabled());
        options.CheckDlgButton(shortId, BST_UNCHECKED);
        CScriptedModalDriver::SetItem(d, ID_WIZNEXT, "");
        labels.push_back(results.GetDlgItemText(shortId));
        EXPECT_FALSE(Object(shortWall)->IsSelected());
        EXPECT_EQ(sheet.Switches()[CGeometryCheck::SHORT_WALLS], 0);

        CScriptedModalDriver::SetItem(d, ID_WIZBACK, "");
        options.CheckDlgButton(shortId, BST_CHECKED);
        CScriptedModalDriver::SetItem(d, ID_WIZNEXT, "");
        return CScriptedModalDriver::Press(IDOK)(d);   // Finish
    });
    Start(CDialogCommand::ID_GCHECK);
    EXPECT_FALSE(Running());
    EXPECT_EQ(labels, (std::vector<std::string>{"1 adet bulundu !", "Bulunmadı.", "Bulunmadı."}));
    // The faults stay selected after the sheet closes.
    EXPECT_TRUE(Object(shortWall)->IsSelected());
}
