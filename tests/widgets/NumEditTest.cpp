#include "widgets/NumEdit.h"
#include "widgets/ZelDialog.h"
#include "support/TestEnvironment.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

TEST(NumEdit, AcceptsOnlyItsCharactersAndBeepsOnTheRest)
{
    struct Case {
        const char* allowed;
        const char* typed;
        const char* result;
        int beeps;
    } cases[] = {
        {"0123456789.-", "-12.5", "-12.5", 0},
        {"0123456789.-", "1a2", "12", 1},
        {"0123456789.", "-3", "3", 1},
        {"0123456789", "4.5", "45", 1},
        {"0123456789+-.", "+1-.", "+1-.", 0},
        {"0123456789.-", "1..2--", "1..2--", 0}, // only characters are filtered
        {"", "abç ", "abç ", 0},                  // no set: everything
    };
    for (const Case& c : cases) {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        CNumEdit edit;
        edit.SetAllowed(c.allowed);
        for (QChar ch : QString::fromUtf8(c.typed))
            TypeChar(&edit, ch);
        EXPECT_EQ(edit.text().toStdString(), c.result) << c.allowed << " " << c.typed;
        EXPECT_EQ(driver.BeepCount(), c.beeps) << c.allowed << " " << c.typed;
    }
}

TEST(NumEdit, ARefusedKeyKeepsTextAndSelectionAndBackspaceAlwaysPasses)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CNumEdit edit;
    edit.SetAllowed("0123456789.");
    edit.setText("12.75");
    edit.setSelection(1, 2);
    TypeChar(&edit, '-');
    EXPECT_EQ(edit.text(), "12.75");
    EXPECT_EQ(edit.selectionStart(), 1);
    EXPECT_EQ(edit.selectedText(), "2.");
    TypeChar(&edit, '9'); // a digit replaces the selection
    EXPECT_EQ(edit.text(), "1975");
    SendKey(&edit, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    EXPECT_EQ(edit.text(), "175");
    // Ctrl with a letter is a control character: taken back with a beep.
    SendKey(&edit, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(driver.BeepCount(), 2);
    EXPECT_EQ(edit.text(), "175");
}

TEST(NumEdit, TableEditsWithAllowedCharactersAreNumericEdits)
{
    static const DLG_ITEM items[] = {
        {.id = 10, .kind = DlgKind::Edit, .allowed = "0123456789"},
        {.id = 11, .kind = DlgKind::Edit},
    };
    CZelDialog dlg(nullptr, 1, items);
    ASSERT_NE(dlg.Item<CNumEdit>(10), nullptr);
    EXPECT_EQ(dlg.Item<CNumEdit>(10)->Allowed(), "0123456789");
    EXPECT_EQ(dlg.Item<CNumEdit>(11), nullptr);

    // Attaching a numeric edit to a plain item puts it in the item's place.
    auto* edit = new CNumEdit;
    dlg.SetDlgItemText(11, "42");
    EXPECT_TRUE(edit->SubclassDlgItem(&dlg, 11, "0123456789.-"));
    EXPECT_EQ(dlg.GetDlgItem(11), edit);
    EXPECT_EQ(edit->text(), "42");
    EXPECT_FALSE(CNumEdit().SubclassDlgItem(&dlg, 12, ""));
}
