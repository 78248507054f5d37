// The surface textures dialog scripted over a program folder of its own: thirteen defined
// textures (and two the dialog does not list), paging by six, widths written at the next
// swatch click and kept by Cancel, the message when the file cannot be written, and a
// texture swatch choosing through it.

#include "render/dialogs/SurfaceTexturesDlg.h"

#include "model/PrivateProfileFile.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "render/TextureCache.h"
#include "render/TextureDefinitions.h"
#include "render/TextureTestSupport.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"
#include "widgets/TextureButton.h"

#include <QDialog>
#include <QGridLayout>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Gives the file name that is also the key in textures.ini, padded to two digits: 3 becomes
// T03.BMP.
std::string Key(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "T%02d.BMP", i);
    return name;
}

// Fixture with its own program folder holding the pictures and textures.ini, so that the dialog's
// writes land in a temporary place. The old folder is read before the body replaces it and is
// restored at the end. The driver is declared before the scope that refers to it, so it is built
// first and destroyed last.
class SurfaceTexturesDlgTest : public ::testing::Test {
protected:
    SurfaceTexturesDlgTest() : m_previous(GetProgramFolder()), m_scope(driver)
    {
        std::filesystem::create_directories(dir.File("TEXTURES"));
        std::string ini = "[Tessaro Texture Definitions]\r\n";
        TEST_BMP picture;
        for (int i = 1; i <= 13; ++i) {
            // Width and description follow the number, so a mixed-up entry shows: T08 is 16 pixels
            // wide and reads "Doku 8,8.5".
            picture.width = 2 * i;
            picture.Write(dir.File("TEXTURES/" + Key(i)));
            ini += Key(i) + "=Doku " + std::to_string(i) + "," + std::to_string(i) + ".5\r\n";
        }
        // This name has a picture on disk, so its absence from the list is not due to a missing
        // file. PLAIN.BMP has neither a picture nor a width after a comma.
        picture.Write(dir.File("TEXTURES/FIFTEENCHARS.BM"));
        ini += "FIFTEENCHARS.BM=Long,3\r\nPLAIN.BMP=No comma\r\n";
        // Binary mode keeps the \r\n as written. The temporary stream closes at the end of the
        // statement, so the file is complete before a dialog reads it.
        std::ofstream(dir.File("textures.ini"), std::ios::binary) << ini;
        SetProgramFolder(dir.Path());
    }
    ~SurfaceTexturesDlgTest() override
    {
        SetProgramFolder(m_previous);
        ClearRenderMeshes();
    }
    // Loads the file anew on each call, so it tells what is on disk and not what the dialog holds.
    std::string Value(const std::string& key) const
    {
        CPrivateProfileFile file;
        file.Load(dir.File("textures.ini"));
        return file.GetString(kTextureSection, key, "");
    }
    static std::vector<std::string> Shown(QDialog& dialog)
    {
        std::vector<std::string> names;
        // Swatch ids run downwards from the first, so counting down gives the names in reading
        // order.
        for (int id = CSurfaceTexturesDlg::IDC_SWATCH_FIRST; id >= CSurfaceTexturesDlg::IDC_SWATCH_LAST; --id)
            names.push_back(dialog.findChild<CTextureButton*>(QString::number(id))->GetName());
        return names;
    }

    CTempDir dir;
    CScriptedModalDriver driver;

private:
    std::string m_previous;
    CModalDriverScope m_scope;
};

TEST_F(SurfaceTexturesDlgTest, ThirteenEntriesScrollInThreePagesOfSix)
{
    int maximum = -1;
    std::vector<std::string> first, last;
    driver.AnswerDialog([&](QDialog& dialog) {
        auto* bar = dialog.findChild<QScrollBar*>(QString::number(CSurfaceTexturesDlg::IDC_SCROLL));
        maximum = bar->maximum();
        first = Shown(dialog);
        // The bar counts pages, not entries. Thirteen entries by six give pages 0 to 2, and page 2
        // starts at the thirteenth, leaving five swatches empty.
        bar->setValue(2);
        last = Shown(dialog);
        // Press() returns a step, which is run on the dialog at once to close it.
        return CScriptedModalDriver::Press(IDCANCEL)(dialog);
    });
    std::string name = "T02.BMP";
    EXPECT_FALSE(ChooseSurfaceTexture(nullptr, name));
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(first, (std::vector<std::string>{Key(1), Key(2), Key(3), Key(4), Key(5), Key(6)}));
    EXPECT_EQ(last, (std::vector<std::string>{Key(13), "", "", "", "", ""}));
    // The name is passed in and out; Cancel leaves it as it was.
    EXPECT_EQ(name, "T02.BMP");

    // The current texture's page is shown first, and its values under "Aktif Doku".
    std::map<int, std::string> shown;
    driver.AnswerDialog([&](QDialog& dialog) {
        first = Shown(dialog);
        for (int id : {CSurfaceTexturesDlg::IDC_DESCRIPTION, CSurfaceTexturesDlg::IDC_X_PIXELS,
                       CSurfaceTexturesDlg::IDC_Y_PIXELS, CSurfaceTexturesDlg::IDC_FILE_NAME,
                       CSurfaceTexturesDlg::IDC_WIDTH})
            shown[id] = CScriptedModalDriver::GetItem(dialog, id);
        return CScriptedModalDriver::Press(IDCANCEL)(dialog);
    });
    // Lower case on purpose: the entry is found whatever its case. T08 is the eighth entry, so the
    // second page is shown, beginning with T07.
    name = "t08.bmp";
    ChooseSurfaceTexture(nullptr, name);
    EXPECT_EQ(first[0], Key(7));
    EXPECT_EQ(shown[CSurfaceTexturesDlg::IDC_DESCRIPTION], "Doku 8");
    EXPECT_EQ(shown[CSurfaceTexturesDlg::IDC_X_PIXELS], "16");
    EXPECT_EQ(shown[CSurfaceTexturesDlg::IDC_Y_PIXELS], "2");
    EXPECT_EQ(shown[CSurfaceTexturesDlg::IDC_WIDTH], "8.5");
}

TEST_F(SurfaceTexturesDlgTest, AWidthIsWrittenAtTheNextSwatchClickAndSurvivesCancel)
{
    driver.AnswerDialog([&](QDialog& dialog) {
        // The first id less 2 is the third swatch; in general T0n on the first page is the first
        // id less n - 1.
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_SWATCH_FIRST - 2, "");   // T03
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_WIDTH, "10001.2");
        // Leaving T03 for T05 is what writes T03's width. The 9 typed next has no later swatch
        // click and is lost with Cancel.
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_SWATCH_FIRST - 4, "");   // T05
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_WIDTH, "9");
        return CScriptedModalDriver::Press(IDCANCEL)(dialog);
    });
    std::string name;
    EXPECT_FALSE(ChooseSurfaceTexture(nullptr, name));
    // The width is written with six decimals and the description before the comma is kept.
    EXPECT_EQ(Value("T03.BMP"), "Doku 3,10001.200000");
    // Cancel writes nothing more; every other line stays.
    EXPECT_EQ(Value("T05.BMP"), "Doku 5,5.5");
    EXPECT_EQ(Value("PLAIN.BMP"), "No comma");

    // OK writes the active width, takes the active name and empties the texture cache.
    TheTextureCache().Add("x", std::make_shared<RENDER_TEXTURE>());
    driver.AnswerDialog([&](QDialog& dialog) {
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_SWATCH_FIRST - 1, "");   // T02
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_WIDTH, "2.25");
        return CScriptedModalDriver::Press(IDOK)(dialog);
    });
    EXPECT_TRUE(ChooseSurfaceTexture(nullptr, name));
    EXPECT_EQ(name, "T02.BMP");
    EXPECT_EQ(Value("T02.BMP"), "Doku 2,2.250000");
    EXPECT_EQ(TheTextureCache().Count(), 0u);
}

TEST_F(SurfaceTexturesDlgTest, AFileThatCannotBeWrittenIsReportedAndTheDialogGoesOn)
{
    // A sibling of the temporary folder, so the move is a plain rename.
    const std::string moved = dir.Path() + "-moved";
    driver.AnswerDialog([&](QDialog& dialog) {
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_SWATCH_FIRST, "");   // T01
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_WIDTH, "4");
        // The folder goes away under the dialog: the write cannot be made.
        std::filesystem::rename(dir.Path(), moved);
        // This click tries to write T01's width of 4 into the folder that has gone, which brings
        // up the message. The dialog stays open and still takes OK.
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_SWATCH_FIRST - 1, "");   // T02
        return CScriptedModalDriver::Press(IDOK)(dialog);
    });
    std::string name;
    const bool ok = ChooseSurfaceTexture(nullptr, name);
    // Moved back before the checks, because Value() reads through the original path and a failed
    // assertion would leave the test early.
    std::filesystem::rename(moved, dir.Path());
    EXPECT_TRUE(ok);
    // At least one, as the test does not fix how many messages come up; it must hold before the
    // first is read.
    ASSERT_GE(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, ResText(CSurfaceTexturesDlg::IDS_NOT_WRITTEN));
    EXPECT_EQ(Value("T01.BMP"), "Doku 1,1.5");
}

TEST_F(SurfaceTexturesDlgTest, ASwatchChoosesThroughTheDialog)
{
    CTextureButton swatch;
    swatch.SetTexture("T01.BMP");
    driver.AnswerDialog([&](QDialog& dialog) {
        CScriptedModalDriver::SetItem(dialog, CSurfaceTexturesDlg::IDC_SWATCH_LAST, "");   // T06
        return CScriptedModalDriver::Press(IDOK)(dialog);
    });
    // The click runs the dialog to its end, so the new name can be checked on the next line.
    swatch.click();
    // T01 lies on the first page, whose last swatch is T06.
    EXPECT_EQ(swatch.GetName(), "T06.BMP");
    EXPECT_TRUE(swatch.HasPicture());
    // Not clickable: nothing opens.
    swatch.SetClickable(false);
    // No answer is queued for this click; the unchanged name shows that nothing was chosen.
    swatch.click();
    EXPECT_EQ(swatch.GetName(), "T06.BMP");
}

} // namespace

TEST_F(SurfaceTexturesDlgTest, TheSixSwatchesReadAsTwoRowsOfThreeBesideTheScrollBar)
{
    struct CELL {
        // Row and column start at -1, so a widget that is not in the grid can't pass for one in
        // the first cell.
        int row = -1, column = -1, rows = 0, columns = 0;
    };
    std::vector<CELL> swatches;
    CELL bar;
    driver.AnswerDialog([&](QDialog& dialog) {
        auto* group = dialog.findChild<QWidget*>(QString::number(CSurfaceTexturesDlg::IDC_GROUP));
        // Without the group or its grid the list of swatches stays empty, and the size check below
        // ends the test.
        auto* grid = group ? qobject_cast<QGridLayout*>(group->layout()) : nullptr;
        if (grid) {
            auto cellOf = [&](int id) {
                CELL cell;
                const int index = grid->indexOf(dialog.findChild<QWidget*>(QString::number(id)));
                if (index >= 0)
                    grid->getItemPosition(index, &cell.row, &cell.column, &cell.rows, &cell.columns);
                return cell;
            };
            for (int i = 0; i < CSurfaceTexturesDlg::kSwatches; ++i)
                swatches.push_back(cellOf(CSurfaceTexturesDlg::IDC_SWATCH_FIRST - i));
            bar = cellOf(CSurfaceTexturesDlg::IDC_SCROLL);
        }
        return CScriptedModalDriver::Press(IDCANCEL)(dialog);
    });
    std::string name;
    ChooseSurfaceTexture(nullptr, name);
    ASSERT_EQ(swatches.size(), 6u);
    // Reading order: 112, 111, 110 on the top row, 109, 108, 107 under them.
    for (int i = 0; i < 6; ++i) {
        // For example i = 4, id 108, must be in row 1, column 1.
        EXPECT_EQ(swatches[size_t(i)].row, i / 3) << i;
        EXPECT_EQ(swatches[size_t(i)].column, i % 3) << i;
    }
    // The bar stands beside both rows.
    EXPECT_EQ(bar.row, 0);
    // The swatches take columns 0 to 2, so the bar is in the next one and spans two rows.
    EXPECT_EQ(bar.column, 3);
    EXPECT_EQ(bar.rows, 2);
}
