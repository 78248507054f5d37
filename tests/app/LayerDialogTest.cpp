/*
 * Drives the layer dialog through scripted steps that run while it is open, then checks what OK or
 * Cancel left behind. The dialog edits a working table of its own; OK gives it to the window, a
 * copy to the application and the previous table to the undo recorder, while Cancel drops it. The
 * fixture puts its own functions in the dialog's static hooks to catch the undo table and count
 * refreshes of the layer box. The last test lets the main frame install the real hooks instead and
 * checks undo and redo on the window.
 */
#include "app/DesignerApp.h"
#include "widgets/GridListCtrl.h"
#include "app/LayerDialog.h"
#include "app/MainFrame.h"
#include "model/UndoRecords.h"
#include "model/LayerTable.h"
#include "support/TestEnvironment.h"
#include "model/DrawWnd.h"
#include "support/DialogTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Gives the index of the first layer with this name, or -1. The grid lists the layers in table
// order, so the result serves as a grid row too.
int RowOf(const CLayerTable& table, const std::string& name)
{
    for (int i = 0; i < table.GetCount(); ++i)
        if (table.GetLayer(i)->GetName() == name)
            return i;
    return -1;
}

struct LayerDialogFixture : ::testing::Test {
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
    CDrawWnd window{nullptr, 0, "plan"};
    std::unique_ptr<CLayerTable> recorded;
    int refreshed = 0;

    void SetUp() override
    {
        // The recorder takes ownership of the previous table. Keeping it here lets a test look at
        // what undo would restore; it stays null if nothing was recorded.
        CLayerDialog::SetUndoRecorder([this](CDrawWnd&, std::unique_ptr<CLayerTable> previous) {
            recorded = std::move(previous);
        });
        CLayerDialog::SetLayerBoxRefresher([this](CDrawWnd&) { ++refreshed; });
        // Starts without an application table, so a table found there later can only have come
        // from the dialog.
        TheApp().SetLayerTable(nullptr);
    }
    void TearDown() override
    {
        // The hooks are static and capture this fixture, so they must be emptied before it is
        // destroyed.
        CLayerDialog::SetUndoRecorder({});
        CLayerDialog::SetLayerBoxRefresher({});
        TheApp().SetLayerTable(nullptr);
    }
};

// Works a button while the dialog stays open, so one step can press several in turn. The driver's
// own Press supplies the result that closes it.
void Press(CLayerDialog& dlg, int id)
{
    CScriptedModalDriver::SetItem(dlg, id, "");
}

// Goes through the cell editor as a user would, and Return commits the text, so the dialog's check
// for duplicate names runs. A failed assertion leaves only this helper, not the calling test.
void Rename(CGridListCtrl& grid, int row, const std::string& name)
{
    grid.SelectCell(row, CLayerDialog::COL_NAME);
    QLineEdit* editor = grid.EditCellText(row, CLayerDialog::COL_NAME, false);
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(name));
    SendKey(editor, Qt::Key_Return);
}

} // namespace

TEST_F(LayerDialogFixture, EditsTheWindowsLayerTableEndToEnd)
{
    CLayerDialog dlg(window, nullptr);
    // This step runs inside RunModal below, while the working table exists.
    driver.AnswerDialog([this](QDialog& d) -> int {
        auto& dialog = static_cast<CLayerDialog&>(d);
        // The dialog has to be shown and laid out, because the clicks further down aim at cell
        // rectangles.
        d.show();
        QApplication::processEvents();
        CGridListCtrl& grid = *dialog.Grid();
        const CLayerTable& work = *dialog.WorkingTable();
        // A new window starts with 36 layers in rows 0 to 35, so the three added below take rows
        // 36 to 38.
        EXPECT_EQ(grid.GetRowCount(), 36);
        EXPECT_EQ(grid.GetCellText(0, 0), "Standart");
        EXPECT_EQ(grid.GetCellText(1, 0), "Eskiz");
        EXPECT_FALSE(grid.GetCellCheck(1, CLayerDialog::COL_ON));
        EXPECT_TRUE(grid.GetCellCheck(2, CLayerDialog::COL_ON));

        // Three new layers, each opened for its name.
        for (int i = 0; i < 3; ++i) {
            // From the second round on, New is pressed while the previous name is still being
            // edited. That layer must keep its proposed name, and the next one gets a number to
            // stay unique.
            Press(dialog, CLayerDialog::IDC_NEW);
            EXPECT_NE(grid.CurrentEditor(), nullptr);
        }
        EXPECT_EQ(grid.GetCellText(36, 0), "Yeni Katman");
        EXPECT_EQ(grid.GetCellText(37, 0), "Yeni Katman1");
        EXPECT_EQ(grid.GetCellText(38, 0), "Yeni Katman2");
        EXPECT_EQ(grid.GetSelectedRow(), 38);
        grid.EndCellEdit(true);

        // A duplicate name is refused and the old one stays; another name is taken.
        Rename(grid, 38, "Duvar");
        EXPECT_EQ(grid.GetCellText(38, 0), "Yeni Katman2");
        EXPECT_EQ(work.GetLayer(38)->GetName(), "Yeni Katman2");
        // The driver keeps all its boxes in order, so the later checks use the next indexes: 1 and
        // 2 for the refusals, 3 for the question.
        EXPECT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes().at(0).text, "Aynı isimde bir katman daha var !");
        Rename(grid, 38, "Zemin Kaplaması");
        EXPECT_EQ(work.GetLayer(38)->GetName(), "Zemin Kaplaması");

        // The first two layers cannot be deleted; another one after a Yes.
        grid.SelectCell(0, 0);
        Press(dialog, CLayerDialog::IDC_DELETE);
        grid.SelectCell(1, 0);
        Press(dialog, CLayerDialog::IDC_DELETE);
        EXPECT_EQ(driver.Boxes()[1].text, "Standart katman silinemez!");
        EXPECT_EQ(driver.Boxes()[2].text, "Eskiz katmanı silinemez!");
        const int kolon = RowOf(work, "Kolon");
        grid.SelectCell(kolon, 0);
        // The answer is queued before the press, since the question is asked and answered within
        // it.
        driver.AnswerBox(IDNO);
        Press(dialog, CLayerDialog::IDC_DELETE);
        EXPECT_EQ(RowOf(work, "Kolon"), kolon);
        EXPECT_EQ(driver.Boxes()[3].text, "\"Kolon\" Katmanını silmek istiyor musunuz?");
        EXPECT_EQ(driver.Boxes()[3].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        // Read before the deletion: the layer below moves up into the freed row, which also stays
        // selected.
        const std::string next = work.GetLayer(kolon + 1)->GetName();
        driver.AnswerBox(IDYES);
        Press(dialog, CLayerDialog::IDC_DELETE);
        EXPECT_EQ(RowOf(work, "Kolon"), -1);
        // 36 layers plus 3 new ones less the deleted one.
        EXPECT_EQ(grid.GetRowCount(), 38);
        EXPECT_EQ(grid.GetCellText(kolon, 0), next);
        EXPECT_EQ(grid.GetSelectedRow(), kolon);

        // A click on an on box switches the layer off; the buttons set every layer.
        const int duvar = RowOf(work, "Duvar");
        Click(grid.viewport(), grid.GetCellRect(duvar, CLayerDialog::COL_ON).center());
        EXPECT_FALSE(work.GetLayer(duvar)->IsOn());
        Press(dialog, CLayerDialog::IDC_ALL_LOCKED);
        for (int i = 0; i < work.GetCount(); ++i)
            EXPECT_TRUE(work.GetLayer(i)->IsLocked() && grid.GetCellCheck(i, CLayerDialog::COL_LOCKED));
        Press(dialog, CLayerDialog::IDC_ALL_ON);
        Press(dialog, CLayerDialog::IDC_ALL_OFF);
        EXPECT_FALSE(work.GetLayer(0)->IsOn());
        // Everything is switched on again before the last click, so that Duvar is the layer found
        // off after OK.
        Press(dialog, CLayerDialog::IDC_ALL_ON);
        Click(grid.viewport(), grid.GetCellRect(duvar, CLayerDialog::COL_ON).center());
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    // The working table is gone once the dialog has ended, so references taken to it in the step
    // must not be used here.
    EXPECT_EQ(dlg.WorkingTable(), nullptr);

    // The window has the edited table, sorted; the application a copy; undo the old one.
    const CLayerTable& table = window.GetLayerTable();
    EXPECT_EQ(table.GetCount(), 38);
    EXPECT_EQ(table.GetLayer(0)->GetName(), "Standart");
    EXPECT_EQ(table.GetLayer(1)->GetName(), "Eskiz");
    EXPECT_EQ(RowOf(table, "Kolon"), -1);
    // Sorting moves the renamed layer to its place by name, while Standart and Eskiz keep rows 0
    // and 1.
    EXPECT_GT(RowOf(table, "Zemin Kaplaması"), RowOf(table, "Yük"));
    EXPECT_LT(RowOf(table, "Yeni Katman"), RowOf(table, "Yeni Katman1"));
    EXPECT_FALSE(table.GetLayer(RowOf(table, "Duvar"))->IsOn());
    EXPECT_TRUE(table.GetLayer(RowOf(table, "Yay"))->IsOn());
    EXPECT_TRUE(table.GetLayer(0)->IsLocked());
    ASSERT_NE(TheApp().GetLayerTable(), nullptr);
    // The application must hold a separate table with the same content, not a pointer to the
    // window's own.
    EXPECT_NE(TheApp().GetLayerTable(), &table);
    EXPECT_EQ(TheApp().GetLayerTable()->GetCount(), 38);
    EXPECT_EQ(TheApp().GetLayerTable()->GetLayer(5)->GetName(), table.GetLayer(5)->GetName());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->GetCount(), 36);
    // The recorded table predates the edits, so the deleted layer is still in it.
    EXPECT_NE(RowOf(*recorded, "Kolon"), -1);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(LayerDialogFixture, CancelLeavesEveryTableAsItWas)
{
    const int before = window.GetLayerTable().GetCount();
    CLayerDialog dlg(window, nullptr);
    driver.AnswerDialog([](QDialog& d) {
        auto& dialog = static_cast<CLayerDialog&>(d);
        Press(dialog, CLayerDialog::IDC_NEW);
        // Changes the working table only; the window's first layer is still on after Cancel.
        Press(dialog, CLayerDialog::IDC_ALL_OFF);
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    EXPECT_EQ(RunModal(dlg), IDCANCEL);
    EXPECT_EQ(dlg.WorkingTable(), nullptr);
    EXPECT_EQ(window.GetLayerTable().GetCount(), before);
    EXPECT_TRUE(window.GetLayerTable().GetLayer(0)->IsOn());
    EXPECT_EQ(TheApp().GetLayerTable(), nullptr);
    EXPECT_EQ(recorded, nullptr);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(LayerDialogFixture, DeletingWithNoRowSelectedDoesNothing)
{
    CLayerDialog dlg(window, nullptr);
    driver.AnswerDialog([](QDialog& d) {
        auto& dialog = static_cast<CLayerDialog&>(d);
        // With no current choice, Delete must neither ask nor refuse: no box appears and all 36
        // layers stay.
        dialog.Grid()->clearSelection();
        Press(dialog, CLayerDialog::IDC_DELETE);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    RunModal(dlg);
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(window.GetLayerTable().GetCount(), 36);
}

TEST_F(LayerDialogFixture, TheMainFrameMakesTheChangeOneUndoableStep)
{
    // These hooks replace the fixture's, so the change is recorded in the window's undo list and
    // not in the member above.
    CMainFrame frame;   // installs the undo and layer-box hooks
    CLayerDialog dlg(window, nullptr);
    driver.AnswerDialog([](QDialog& d) {
        auto& dialog = static_cast<CLayerDialog&>(d);
        Press(dialog, CLayerDialog::IDC_NEW);
        // Closes the name editor that New opened, keeping the proposed name.
        dialog.Grid()->EndCellEdit(true);
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(window.GetLayerTable().GetCount(), 37);
    // Adding and naming the layer together make a single record, so one Undo goes from 37 layers
    // back to 36 and one Redo returns to 37.
    ASSERT_EQ(window.GetUndoTop(), 1);
    EXPECT_NE(dynamic_cast<const CLayerChangeUndoRecord*>(window.GetUndoRecord(0)), nullptr);
    window.Undo();
    EXPECT_EQ(window.GetLayerTable().GetCount(), 36);
    window.Redo();
    EXPECT_EQ(window.GetLayerTable().GetCount(), 37);
}
