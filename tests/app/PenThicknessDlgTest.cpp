// The pen thickness dialog: which clicks edit which colour, OK and Cancel, and saving and
// loading ".klm" files through the file dialogs.

#include "app/DesignerApp.h"
#include "app/PenThicknessDlg.h"
#include "widgets/TextInputDlg.h"
#include "widgets/ZelFileDlg.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class PenThicknessDlgTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = TheApp().PenThicknessTable(); }
    void TearDown() override { TheApp().PenThicknessTable() = m_saved; }
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};

private:
    std::array<double, CDesignerApp::kColorCount> m_saved;
};

} // namespace

TEST_F(PenThicknessDlgTest, OnlyAClickOnASwatchPicksItsColour)
{
    // A 90 by 120 grid: cells of 10 by 10, swatches 5 wide and 8 high from y + 1.
    const QSize grid(90, 120);
    struct Case {
        QPoint at;
        int colour;
    };
    const Case cases[] = {
        {{0, 111}, 0},     // row 12, column 1: colour index 0
        {{4, 118}, 0},     // last pixel of that swatch
        {{5, 115}, -1},    // the number half of the cell
        {{2, 110}, -1},    // the margin above the swatch
        {{2, 119}, -1},    // the margin below it
        {{83, 1}, 9},      // row 1, column 9
        {{13, 21}, 46},    // row 3, column 2
        {{83, 61}, 171},   // row 7, column 9
        {{88, 61}, -1},    // its number
        {{90, 61}, -1},    // past the last column
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPenGrid::ColorAt(grid, c.at), c.colour) << c.at.x() << "," << c.at.y();
}

TEST_F(PenThicknessDlgTest, AClickAsksForTheWidthAndOkKeepsWhatWasTyped)
{
    TheApp().PenThicknessTable().fill(0.5);
    driver.AnswerDialog([&](QDialog& d) {
        auto& pens = static_cast<CPenThicknessDlg&>(d);
        // Cells of 60 by 30 at the grid's smallest size; swatches 30 by 24 from y + 3.
        pens.Grid()->resize(540, 360);
        // Edits colour 0 to 0.7; a width of zero is ignored; the number half asks nothing.
        driver.AnswerDialog([](QDialog& input) {
            EXPECT_EQ(CScriptedModalDriver::GetItem(input, CTextInputDlg::IDC_TEXT), "0.5");
            return CScriptedModalDriver::Press(IDOK, {{CTextInputDlg::IDC_TEXT, "0.7"}})(input);
        });
        pens.Grid()->OnLButtonDown(QPoint(1, 11 * 30 + 4));
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CTextInputDlg::IDC_TEXT, "0"}}));
        pens.Grid()->OnLButtonDown(QPoint(8 * 60 + 1, 4));
        pens.Grid()->OnLButtonDown(QPoint(45, 11 * 30 + 4));
        EXPECT_EQ(pens.WorkingCopy()[0], 0.7);
        EXPECT_EQ(pens.WorkingCopy()[9], 0.5);
        EXPECT_EQ(TheApp().GetPenThickness(0), 0.5) << "only OK changes the application's table";
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    CPenThicknessDlg dialog(nullptr);
    EXPECT_EQ(RunModal(dialog), IDOK);
    EXPECT_EQ(TheApp().GetPenThickness(0), 0.7);
    EXPECT_TRUE(driver.AllAnswersUsed());
}

TEST_F(PenThicknessDlgTest, SavedTablesLoadBackAndCancelForgetsTheLoad)
{
    CTempDir dir;
    const std::string path = dir.File("pens.klm");
    TheApp().PenThicknessTable().fill(0.5);
    TheApp().PenThicknessTable()[400] = 1.25;   // a colour the grid does not show
    driver.AnswerDialog([&](QDialog& d) {
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, path}}));
        static_cast<CPenThicknessDlg&>(d).OnSave();
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    CPenThicknessDlg save(nullptr);
    RunModal(save);

    TheApp().PenThicknessTable().fill(0.3);
    driver.AnswerDialog([&](QDialog& d) {
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, path}}));
        static_cast<CPenThicknessDlg&>(d).OnLoad();
        EXPECT_EQ(static_cast<CPenThicknessDlg&>(d).WorkingCopy()[400], 1.25);
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    CPenThicknessDlg cancelled(nullptr);
    RunModal(cancelled);
    EXPECT_EQ(TheApp().GetPenThickness(400), 0.3);

    driver.AnswerDialog([&](QDialog& d) {
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, path}}));
        static_cast<CPenThicknessDlg&>(d).OnLoad();
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    CPenThicknessDlg loaded(nullptr);
    RunModal(loaded);
    EXPECT_EQ(TheApp().GetPenThickness(400), 1.25);
    EXPECT_EQ(TheApp().GetPenThickness(0), 0.5);
    EXPECT_TRUE(driver.Boxes().empty());

    // A file of another kind is reported and changes nothing.
    const std::string other = dir.File("other.klm");
    FILE* f = std::fopen(other.c_str(), "wb");
    std::fputs("not a pen file at all, really not", f);
    std::fclose(f);
    driver.AnswerDialog([&](QDialog& d) {
        driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, other}}));
        static_cast<CPenThicknessDlg&>(d).OnLoad();
        EXPECT_EQ(static_cast<CPenThicknessDlg&>(d).WorkingCopy()[400], 1.25);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    CPenThicknessDlg refused(nullptr);
    RunModal(refused);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, "Dosya Açılamadı.");
}
