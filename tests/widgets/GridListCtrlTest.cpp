#include "widgets/GridListCtrl.h"
#include "widgets/ZelDialog.h"
#include "platform/StringTable.h"
#include "support/TestEnvironment.h"
#include "support/DialogTestSupport.h"

#include <QFontDatabase>
#include <QPainter>
#include <QApplication>
#include <QHeaderView>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A dialog with one grid: name (text), on (check), locked (read-only check), note (text).
class CGridDlg : public CZelDialog {
public:
    static constexpr DLG_ITEM kItems[] = {
        {.id = 1003, .kind = DlgKind::Grid, .width = 400, .height = 200},
        {.id = IDOK, .kind = DlgKind::DefButton, .text = "Tamam"},
    };
    CGridDlg() : CZelDialog(nullptr, 1, kItems)
    {
        grid = Item<CGridListCtrl>(1003);
        PrepareModal();
        grid->InsertColumnRelativeText("Ad", 0.4, false, 0, CGridListCtrl::kTextColumn);
        grid->InsertColumnRelativeText("Açık", 0.15, false, 2, CGridListCtrl::kCheckColumn);
        grid->InsertColumnRelativeText("Kilitli", 0.15, true, 2, CGridListCtrl::kCheckColumn);
        grid->InsertColumn("Not", false, 0, CGridListCtrl::kTextColumn);
    }
    CGridListCtrl* grid;
    std::vector<CCellInfo> commits;
    std::vector<std::pair<int, int>> commands;
    int answer = 1;
    std::string refusedName; // a name the dialog refuses, putting the old one back

    int OnCellInfo(CCellInfo& info) override
    {
        if (info.kind != CCellInfo::kCommit)
            return 0;
        EXPECT_TRUE(grid->IsFromControl(info));
        EXPECT_TRUE(CGridListCtrl::IsCheckNotify(info));
        commits.push_back(info);
        if (!refusedName.empty() && info.text == refusedName) {
            grid->SetCellText(info.row, info.column, "eski");
            return 0;
        }
        return answer;
    }
    bool OnCommand(int id, int code) override
    {
        commands.emplace_back(id, code);
        return true;
    }
    QPoint CellCentre(int row, int column) const { return grid->GetCellRect(row, column).center(); }
};

struct GridFixture : ::testing::Test {
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
    CGridDlg dlg;
    CGridListCtrl& grid = *dlg.grid;

    void SetUp() override
    {
        dlg.show();
        dlg.activateWindow();
        QApplication::processEvents();
        grid.SetRowCount(3);
        for (int r = 0; r < 3; ++r)
            grid.SetCellText(r, 0, "satır" + std::to_string(r));
    }
    void ClickCell(int row, int column) { Click(grid.viewport(), dlg.CellCentre(row, column)); }
};

} // namespace

TEST_F(GridFixture, RowsAreInsertedDeletedAndCountedWithTheirCells)
{
    grid.InsertRow(1);
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetCellText(0, 0), "satır0");
    EXPECT_EQ(grid.GetCellText(1, 0), "");   // the new row is empty and unticked
    EXPECT_FALSE(grid.GetCellCheck(1, 1));
    EXPECT_EQ(grid.GetCellText(2, 0), "satır1");
    EXPECT_EQ(grid.GetCellText(3, 0), "satır2");
    EXPECT_EQ(grid.GetItemData(1), 1);
    EXPECT_EQ(grid.GetItemCount(), 4);

    grid.DeleteRow(0);
    EXPECT_EQ(grid.GetCellText(0, 0), "");
    EXPECT_EQ(grid.GetCellText(1, 0), "satır1");

    grid.SetRowCount(3); // the same count: nothing
    EXPECT_EQ(grid.GetCellText(1, 0), "satır1");
    grid.SetRowCount(1); // fewer: rows go from the top
    ASSERT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetCellText(0, 0), "satır2");
    grid.SetRowCount(3);
    EXPECT_EQ(grid.GetItemData(2), 2);
    grid.AppendRow(77);
    EXPECT_EQ(grid.GetItemData(3), 77);
    grid.DeleteAllRows();
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetItemCount(), 0);
}

TEST_F(GridFixture, CellsHoldTidiedNumbersAndUnsetCellsReadEmpty)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {{2.5, "2.5"}, {3.0, "3"}, {0.0, "0"}, {-0.125, "-0.125"}, {1234567.0, "1234567"}};
    for (const Case& c : cases) {
        grid.SetCellDouble(0, 3, c.value);
        EXPECT_EQ(grid.GetCellText(0, 3), c.text);
        EXPECT_DOUBLE_EQ(grid.GetCellDouble(0, 3), c.value);
    }
    grid.SetCellInt(1, 3, -42);
    EXPECT_EQ(grid.GetCellInt(1, 3), -42);
    EXPECT_EQ(grid.GetCellText(2, 3), "");
    EXPECT_DOUBLE_EQ(grid.GetCellDouble(2, 3), 0.0);
    EXPECT_EQ(grid.GetCellInt(2, 3), 0);
    // Check-box columns show the image of their state; the indexes are per column.
    grid.SetCellCheck(2, 1, true);
    EXPECT_EQ(grid.GetCellDisplayText(2, 1), "0");
    EXPECT_EQ(grid.GetCellDisplayText(1, 1), "1");
    grid.m_tickedImage[2] = 4;
    grid.m_untickedImage[2] = 5;
    EXPECT_EQ(grid.GetCellDisplayText(2, 2), "5");
    // Indexes wrap at the end: the row count addresses the first row.
    EXPECT_EQ(grid.GetCellText(3, 0), "satır0");
}

TEST_F(GridFixture, ColumnsTakeTheirShareOfTheWidthAndTheLastTheRest)
{
    const int client = grid.ClientWidth();
    EXPECT_EQ(client, grid.viewport()->width());
    EXPECT_EQ(grid.GetColumnWidth(0), int(client * 0.4));
    EXPECT_EQ(grid.GetColumnWidth(1), int(client * 0.15));
    EXPECT_EQ(grid.GetColumnWidth(3), client - int(client * 0.4) - 2 * int(client * 0.15));
}

TEST_F(GridFixture, AFirstClickSelectsASecondClickEditsATextCell)
{
    ClickCell(1, 0);
    EXPECT_EQ(grid.GetSelectedRow(), 1);
    EXPECT_EQ(grid.GetCurrentColumn(), 0);
    EXPECT_EQ(grid.CurrentEditor(), nullptr);
    EXPECT_EQ(dlg.commands.back(), std::make_pair(1003, int(CN_ROWCHANGED)));
    ClickCell(1, 0);
    ASSERT_NE(grid.CurrentEditor(), nullptr);
    EXPECT_EQ(grid.CurrentEditor()->text().toStdString(), "satır1");

    // Esc: nothing reported, the cell unchanged.
    grid.CurrentEditor()->setText("yeni");
    SendKey(grid.CurrentEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid.CurrentEditor(), nullptr);
    EXPECT_TRUE(dlg.commits.empty());
    EXPECT_EQ(grid.GetCellText(1, 0), "satır1");

    // Enter without a change reports nothing; with a change exactly once.
    grid.EditCellText(1, 0, false);
    SendKey(grid.CurrentEditor(), Qt::Key_Return);
    EXPECT_TRUE(dlg.commits.empty());
    grid.EditCellText(1, 0, false)->setText("yeni");
    SendKey(grid.CurrentEditor(), Qt::Key_Return);
    ASSERT_EQ(dlg.commits.size(), 1u);
    EXPECT_EQ(dlg.commits[0].row, 1);
    EXPECT_EQ(dlg.commits[0].column, 0);
    EXPECT_EQ(dlg.commits[0].text, "yeni");
    EXPECT_EQ(grid.GetCellText(1, 0), "yeni");
}

TEST_F(GridFixture, ARefusedCommitLeavesWhatTheOwnerPutBack)
{
    dlg.refusedName = "satır2";
    grid.SelectCell(0, 0);
    grid.EditCellText(0, 0, false)->setText("satır2");
    SendKey(grid.CurrentEditor(), Qt::Key_Return);
    ASSERT_EQ(dlg.commits.size(), 1u);
    EXPECT_EQ(grid.GetCellText(0, 0), "eski");
    EXPECT_EQ(grid.GetCellDisplayText(0, 0), "eski");
}

TEST_F(GridFixture, ClicksToggleCheckBoxesOfEditableColumnsOnly)
{
    ClickCell(2, 1); // selects the row and toggles at once
    EXPECT_TRUE(grid.GetCellCheck(2, 1));
    ASSERT_EQ(dlg.commits.size(), 1u);
    EXPECT_EQ(dlg.commits[0].row, 2);
    EXPECT_EQ(dlg.commits[0].column, 1);
    EXPECT_EQ(dlg.commits[0].itemData, 2);
    EXPECT_EQ(dlg.commits[0].text, "");
    ClickCell(2, 1); // a second click opens no editor, toggles back
    EXPECT_EQ(grid.CurrentEditor(), nullptr);
    EXPECT_FALSE(grid.GetCellCheck(2, 1));

    ClickCell(2, 2); // read-only: no toggle, no report
    EXPECT_FALSE(grid.GetCellCheck(2, 2));
    EXPECT_EQ(dlg.commits.size(), 2u);

    // The keyboard never toggles: Left moves the current column, Space and Enter do not tick.
    SendKey(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.GetCurrentColumn(), 1);
    SendKey(&grid, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_FALSE(grid.GetCellCheck(2, 1));
    dlg.commands.clear();
    SendKey(&grid, Qt::Key_Return); // not a text column: a double-click for the owner
    EXPECT_EQ(dlg.commands, (std::vector<std::pair<int, int>>{{1003, NM_DBLCLK}}));
    EXPECT_EQ(dlg.commits.size(), 2u);
}

TEST_F(GridFixture, TabMovesToTheNextTextCellAndWrapsToTheNextRow)
{
    grid.SelectCell(0, 0);
    grid.EditCellText(0, 0, false);
    SendKey(grid.CurrentEditor(), Qt::Key_Tab); // skips the check boxes
    ASSERT_NE(grid.CurrentEditor(), nullptr);
    EXPECT_EQ(static_cast<CCellEdit*>(grid.CurrentEditor())->Row(), 0);
    EXPECT_EQ(static_cast<CCellEdit*>(grid.CurrentEditor())->Column(), 3);
    SendKey(grid.CurrentEditor(), Qt::Key_Tab); // wraps to the next row
    ASSERT_NE(grid.CurrentEditor(), nullptr);
    EXPECT_EQ(static_cast<CCellEdit*>(grid.CurrentEditor())->Row(), 1);
    EXPECT_EQ(static_cast<CCellEdit*>(grid.CurrentEditor())->Column(), 0);
    EXPECT_EQ(grid.GetSelectedRow(), 1);
    SendKey(grid.CurrentEditor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(static_cast<CCellEdit*>(grid.CurrentEditor())->Row(), 0);
    EXPECT_EQ(static_cast<CCellEdit*>(grid.CurrentEditor())->Column(), 3);
    SendKey(grid.CurrentEditor(), Qt::Key_Escape);

    // From the last text cell of the last row Tab does nothing more.
    grid.SelectCell(2, 3);
    grid.EditCellText(2, 3, false);
    SendKey(grid.CurrentEditor(), Qt::Key_Tab);
    EXPECT_EQ(grid.CurrentEditor(), nullptr);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
}

TEST_F(GridFixture, UpAndDownInTheEditorMoveTheSelectedRow)
{
    grid.SelectCell(1, 0);
    grid.EditCellText(1, 0, false);
    SendKey(grid.CurrentEditor(), Qt::Key_Down);
    EXPECT_EQ(grid.CurrentEditor(), nullptr);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    grid.EditCellText(2, 0, false);
    SendKey(grid.CurrentEditor(), Qt::Key_Down); // the last row: stays
    EXPECT_EQ(grid.GetSelectedRow(), 2);
}

TEST(GridListCtrl, AnEmptyListSaysSo)
{
    CGridListCtrl grid;
    grid.resize(300, 120);
    grid.InsertColumn("Ad", false, 0, CGridListCtrl::kTextColumn);
    QImage image(grid.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    grid.render(&image);
    // Some text is drawn in the middle of the client area.
    const QRect middle(grid.width() / 4, grid.height() / 3, grid.width() / 2, grid.height() / 2);
    bool ink = false;
    for (int y = middle.top(); y < middle.bottom() && !ink; ++y)
        for (int x = middle.left(); x < middle.right() && !ink; ++x)
            ink = QColor(image.pixel(x, y)) != grid.palette().color(QPalette::Base);
    EXPECT_TRUE(ink);

    // The text is string 25200, centred in the list's font and greyed: the viewport looks
    // exactly like that text drawn so, and not like another.
    QImage shown(grid.viewport()->size(), QImage::Format_RGB32);
    grid.viewport()->render(&shown);
    auto drawn = [&](const std::string& text) {
        QImage expected(shown.size(), QImage::Format_RGB32);
        QPainter p(&expected);
        p.fillRect(expected.rect(), grid.palette().color(QPalette::Base));
        p.setPen(grid.palette().color(QPalette::Disabled, QPalette::Text));
        p.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        p.drawText(expected.rect(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(text));
        p.end();
        return expected;
    };
    EXPECT_EQ(ResText(25200), "Listede eleman yok.");
    EXPECT_TRUE(shown == drawn(ResText(25200)));
    EXPECT_FALSE(shown == drawn("Listede eleman var."));
}

TEST_F(GridFixture, HitTestsFindCellsAndNothingOutsideTheRows)
{
    QRect rect;
    int column = -2;
    EXPECT_EQ(grid.HitTestCellRect(dlg.CellCentre(1, 3), &rect, &column), 1);
    EXPECT_EQ(column, 3);
    EXPECT_TRUE(rect.contains(dlg.CellCentre(1, 3)));
    EXPECT_EQ(grid.HitTestCellRect(QPoint(grid.viewport()->width() + 5, 5), &rect, &column), -1);
    EXPECT_EQ(grid.HitTestCell(QPoint(5, CCellListCtrl::kRowHeight * 10), &column), -1);
    EXPECT_EQ(column, -1);
    // A column narrower than 5 pixels opens no editor.
    grid.horizontalHeader()->resizeSection(0, 4);
    EXPECT_EQ(grid.EditCellText(0, 0, false), nullptr);
    EXPECT_NE(grid.EditCellText(0, 3, false), nullptr);
}

// A cell the owner filled with a number takes only a number: other text is refused with the
// message and stays in the editor, selected, until it is mended or the edit is cancelled. A
// text cell takes any text.
TEST_F(GridFixture, ANumberCellRefusesTextThatIsNotOneNumber)
{
    grid.SetCellDouble(0, 3, 0.2);
    grid.SetCellInt(1, 3, 4);
    struct Case {
        int row;
        int column;
        const char* typed;
        bool accepted;
    } cases[] = {
        {0, 3, "0.20.3", false}, {0, 3, "0.2x", false}, {1, 3, "4,5", false}, {0, 3, "2e9", false},
        {0, 3, "0.35", true},    {1, 3, "-12", true},   {2, 3, "0.20.3", true},   // never a number
        {0, 0, "0.20.3", true},
    };
    for (const Case& c : cases) {
        driver.Clear();
        dlg.commits.clear();
        const std::string before = grid.GetCellText(c.row, c.column);
        QLineEdit* editor = grid.EditCellText(c.row, c.column, false);
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        SendKey(editor, Qt::Key_Return);
        EXPECT_EQ(driver.Boxes().size(), c.accepted ? 0u : 1u) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(grid.CurrentEditor(), nullptr) << c.typed;
            EXPECT_EQ(grid.GetCellText(c.row, c.column), c.typed);
            continue;
        }
        EXPECT_EQ(grid.CurrentEditor(), editor) << c.typed;
        EXPECT_EQ(editor->selectedText().toStdString(), c.typed);
        EXPECT_EQ(grid.GetCellText(c.row, c.column), before) << c.typed;
        EXPECT_TRUE(dlg.commits.empty()) << c.typed;
        // Moving on is refused the same way; Esc gives the old value back.
        SendKey(editor, Qt::Key_Down);
        EXPECT_EQ(grid.CurrentEditor(), editor) << c.typed;
        SendKey(editor, Qt::Key_Escape);
        EXPECT_EQ(grid.CurrentEditor(), nullptr);
        EXPECT_EQ(grid.GetCellText(c.row, c.column), before);
    }
    // Ctrl+A in the editor selects all: the typed value replaces the old one.
    QLineEdit* editor = grid.EditCellText(0, 3, false);
    editor->setCursorPosition(1);
    SendKey(editor, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    for (QChar ch : QString("0.3"))
        TypeChar(editor, ch);
    SendKey(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(grid.GetCellDouble(0, 3), 0.3);
    // Tamam with the editor still open reads the dialog: the same refusal.
    driver.Clear();
    editor = grid.EditCellText(0, 3, false);
    editor->setText("1..2");
    EXPECT_FALSE(dlg.UpdateData(true));
    EXPECT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(grid.CurrentEditor(), editor);
    editor->setText("2");
    EXPECT_TRUE(dlg.UpdateData(true));
}

TEST(GridListCtrl, ColumnsSetBeforeTheLayoutTakeTheirShareOfTheLaidOutWidth)
{
    // As a sheet's page fills its grid before the page is laid out and shown.
    for (const bool filling : {false, true}) {
        CGridListCtrl grid;
        grid.resize(640, 200);
        grid.InsertColumnRelativeText("Parametre", 0.7, true, 0, CGridListCtrl::kTextColumn);
        if (filling)
            grid.InsertColumn("Değer", false, 0, CGridListCtrl::kTextColumn);
        else
            grid.InsertColumnRelativeText("Değer", 0.3, false, 0, CGridListCtrl::kTextColumn);
        grid.AppendRow();
        grid.SetCellText(0, 0, "ACI");
        grid.show();
        for (const int width : {260, 420}) {
            grid.resize(width, 200);
            const int client = grid.ClientWidth();
            EXPECT_EQ(grid.GetColumnWidth(0), int(client * 0.7)) << width;
            // Both columns in sight: nothing to scroll sideways.
            EXPECT_LE(grid.GetColumnWidth(0) + grid.GetColumnWidth(1), client) << width;
            EXPECT_GE(grid.GetColumnWidth(0) + grid.GetColumnWidth(1), client - 1) << width;
        }
    }
}
