// The ARRAY and FASTCOPY dialogs as their menu entries open them: the values refused with the
// dialog kept open, the copies made on OK, the stories offered and ticked, the options kept.

#include "../EditingTestSupport.h"

#include "editing/ArrayDuplication.h"
#include "editing/EditingCommand.h"
#include "editing/FastCopy.h"
#include "editing/dialogs/ArrayDlg.h"
#include "editing/dialogs/FastCopyDlg.h"
#include "model/Project.h"
#include "model/Story.h"
#include "model/TypeCodes.h"
#include "platform/Profile.h"
#include "support/TestEnvironment.h"
#include "view/DialogCommand.h"
#include "widgets/GridListCtrl.h"

// Drives the two dialogs through their menu command ids, with a scripted answer queued before each
// start. The answer runs while the command holds its dialog open, enters values and presses OK;
// the test then compares the plan, the message boxes and the stored options with what they were
// before. An answer therefore has to be queued before Start, and whatever it captures by reference
// must live until Start returns.
class ArrayFastCopyDlgTest : public EditingTest {
protected:
    // The options a dialog stores on OK go to a profile in the temporary directory, so each test
    // starts without values left by another.
    ArrayFastCopyDlgTest() { SetProfileFilePath(dir.File("profile.ini")); }
    // This body runs before the member dir is destroyed, so the profile path is dropped while its
    // directory still exists.
    ~ArrayFastCopyDlgTest() override { SetProfileFilePath({}); }

    int Lines() const
    {
        int n = 0;
        for (CDrawObject* o : window->GetObjects())
            n += o->GetType() == OBJ_LINE ? 1 : 0;
        return n;
    }

    CTempDir dir;
};

TEST_F(ArrayFastCopyDlgTest, ArrayRefusesBadValuesAndKeepsTheDialogOpen)
{
    struct Case {
        const char* name;
        std::string count, x, y;
        int message;   // 0: the copies are made
    };
    const Case cases[] = {
        {"count 0", "0", "6", "0", CArrayDuplication::IDS_BAD_COUNT},
        // Read as 32 bits it would be 1.
        {"count 2^32 + 1", "4294967297", "6", "0", CArrayDuplication::IDS_TOO_MANY_COPIES},
        // Hours of work and all the memory: refused with the bound named.
        {"count beyond the bound", "1000001", "0.001", "0", CArrayDuplication::IDS_TOO_MANY_COPIES},
        {"no spacing", "3", "0", "0", CArrayDuplication::IDS_BAD_SPACING},
        // The last of these copies lay 2e9 m away and the project saved could not be reopened.
        {"copies beyond the model limit", "1000", "2000000", "0", CEditingCommand::IDS_BEYOND_LIMIT},
        {"spacing not finite", "3", "1e400", "0", CEditingCommand::IDS_BEYOND_LIMIT},
        {"three copies", "3", "6", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int lines = Lines();
        // The driver keeps the boxes of earlier cases, so a new one shows only as growth over this
        // count.
        const size_t boxes = driver.Boxes().size();
        SelectObjects({plan.lines[0]});
        bool stayedOpen = false;
        driver.AnswerDialog([&](QDialog& d) {
            const int result = CScriptedModalDriver::Press(
                IDOK, {{CArrayDlg::IDC_COUNT, c.count}, {CArrayDlg::IDC_SPACING_X, c.x},
                       {CArrayDlg::IDC_SPACING_Y, c.y}, {CArrayDlg::IDC_TYPE_BETWEEN, "1"}})(d);
            // Read before the reject below, which hides the dialog and would make a refused OK
            // look like a closed one.
            stayedOpen = d.isVisible() || result == IDCANCEL;
            // A refused OK leaves the dialog waiting; rejecting it lets the command end without
            // copies.
            if (result == IDCANCEL)
                d.reject();
            return result;
        });
        Start(CDialogCommand::ID_ARRAY);
        EXPECT_FALSE(Running());
        if (c.message) {
            // Must stop the case on failure: without a new box, back() would give an older case's
            // text or read an empty list.
            ASSERT_EQ(driver.Boxes().size(), boxes + 1);
            EXPECT_EQ(driver.Boxes().back().text, Text(c.message));
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(Lines(), lines);
            SelectObjects({});
        } else {
            EXPECT_EQ(driver.Boxes().size(), boxes);
            // The count is the number of copies, not the total: one selected line with count 3
            // adds three lines beside the original.
            EXPECT_EQ(Lines(), lines + 3);
            EXPECT_EQ(CArrayDlg::LoadValues().count, 3);
            EXPECT_DOUBLE_EQ(CArrayDlg::LoadValues().x, 6);
            EXPECT_EQ(CArrayDlg::LoadValues().type, CArrayDuplication::TYPE_BETWEEN);
        }
    }
}

TEST_F(ArrayFastCopyDlgTest, FastCopyOffersTheOtherStoriesAndCopiesIntoTheTickedOnes)
{
    CStory* second = project.InsertStory(1, true);
    second->SetName("2. KAT");
    CStory* third = project.InsertStory(2, true);
    third->SetName("3. KAT");
    // The flags start as the reverse of what the answer ticks, so the rows show that the ticks
    // come from the flags, and the checks at the end show that OK writes them back.
    second->GetWindow()->SetFastCopyTarget(false);
    third->GetWindow()->SetFastCopyTarget(true);
    std::vector<std::string> rows;
    driver.AnswerDialog([&](QDialog& d) {
        auto& dialog = static_cast<CFastCopyDlg&>(d);
        CGridListCtrl* grid = dialog.Item<CGridListCtrl>(CFastCopyDlg::IDC_GRID);
        // The rows are read before any tick is changed, so they record what the dialog offered.
        // Without a grid they stay empty and the comparison after the run fails instead of
        // crashing here.
        for (int r = 0; grid && r < grid->GetRowCount(); ++r)
            rows.push_back(grid->GetCellText(r, 0) + (grid->GetCellCheck(r, 1) ? " +" : " -"));
        // The second story ticked, the third not.
        if (grid && grid->GetRowCount() == 2) {
            grid->SetCellCheck(0, 1, true);
            grid->SetCellCheck(1, 1, false);
        }
        return CScriptedModalDriver::Press(IDOK, {{CFastCopyDlg::IDC_CONTOUR, "1"}})(d);
    });
    Start(CDialogCommand::ID_FASTCOPY);
    EXPECT_FALSE(Running());
    EXPECT_EQ(rows, (std::vector<std::string>{"2. KAT -", "3. KAT +"}));
    EXPECT_GT(second->GetWindow()->GetObjects().GetCount(), 0);
    EXPECT_EQ(third->GetWindow()->GetObjects().GetCount(), 0);
    EXPECT_TRUE(second->GetWindow()->IsFastCopyTarget());
    EXPECT_FALSE(third->GetWindow()->IsFastCopyTarget());
    EXPECT_TRUE(CFastCopyDlg::LoadOptions().contour);
    // The copies go into another story's window, so this window's undo history must not move.
    EXPECT_EQ(window->GetUndoCurrent(), 0);
}
