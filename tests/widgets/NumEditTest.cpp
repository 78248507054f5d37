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
    // Ctrl with a letter is a control character: taken back with a beep...
    SendKey(&edit, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(driver.BeepCount(), 2);
    EXPECT_EQ(edit.text(), "175");
    // ...but Ctrl+A selects the whole text, and what is typed next replaces it.
    edit.setCursorPosition(3);
    SendKey(&edit, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(driver.BeepCount(), 2);
    EXPECT_EQ(edit.selectedText(), "175");
    for (QChar ch : QString("0.3"))
        TypeChar(&edit, ch);
    EXPECT_EQ(edit.text(), "0.3");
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

TEST(NumEdit, ValuesBeyondTheModelLimitOrNotFiniteAreOutOfRange)
{
    struct Case {
        const char* text;
        bool inRange;
    } cases[] = {
        {"999999999.9", true},
        {"1000000000", true},   // the limit itself
        {"-1000000000", true},
        {"1000000000.5", false},
        {"2000000000", false},  // a column this wide saved a project that did not reopen
        {"-2e9", false},
        {"1e999", false},       // infinity
        {"", true},             // reads as 0
        {"abc", true},
    };
    for (const Case& c : cases) {
        CNumEdit edit;
        edit.setText(c.text);
        EXPECT_EQ(edit.IsInRange(), c.inRange) << c.text;
    }
    CNumEdit narrow;
    narrow.SetRange(0.0, 100.0);
    narrow.setText("100.5");
    EXPECT_FALSE(narrow.IsInRange());
    narrow.setText("-0.1");
    EXPECT_FALSE(narrow.IsInRange());
    narrow.setText("100");
    EXPECT_TRUE(narrow.IsInRange());
}

TEST(NumEdit, ADialogRefusesToCloseOnAValueBeyondTheLimitAndNamesIt)
{
    static const DLG_ITEM items[] = {
        {.id = 10, .kind = DlgKind::Edit, .allowed = "0123456789.-"},
        {.id = 11, .kind = DlgKind::Edit, .allowed = "0123456789.-"},
        {.id = 1, .kind = DlgKind::DefButton, .text = "Tamam"},
    };
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CZelDialog dlg(nullptr, 1, items);
    dlg.SetDlgItemText(10, "2000000000");
    dlg.SetDlgItemText(11, "5");
    EXPECT_FALSE(dlg.UpdateData(true));
    const auto boxes = driver.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Girilen değer -1000000000 ile 1000000000 arasında olmalıdır.");
    EXPECT_EQ(dlg.Item<CNumEdit>(10)->selectedText(), "2000000000");

    // A disabled field holds what the program put there: it is not the user's to fix.
    dlg.EnableItem(10, false);
    EXPECT_TRUE(dlg.UpdateData(true));
    dlg.EnableItem(10, true);
    dlg.SetDlgItemText(10, "990000000");
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

// A text that is not one number is refused when the dialog reads it, with the message and the
// text selected; reading the number it begins with would drop the rest without a word.
TEST(NumEdit, ADialogRefusesATextThatIsNotOneNumber)
{
    static const DLG_ITEM items[] = {
        {.id = 10, .kind = DlgKind::Edit, .allowed = "0123456789.-"},
        {.id = 11, .kind = DlgKind::Edit},
        {.id = 1, .kind = DlgKind::DefButton, .text = "Tamam"},
    };
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"0.20.3", false}, {"1,5", false}, {"12a", false}, {"--1", false}, {"-", false},  {".", false},
        {"1-2", false},    {" 0.3 ", true}, {"-.5", true},  {"1e3", true},  {"", true},   {"7.", true},
    };
    for (const Case& c : cases) {
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        CZelDialog dlg(nullptr, 1, items);
        dlg.SetDlgItemText(10, c.text);
        dlg.SetDlgItemText(11, "yazı");   // no character set: any text
        EXPECT_EQ(dlg.UpdateData(true), c.accepted) << c.text;
        const auto boxes = driver.Boxes();
        ASSERT_EQ(boxes.size(), c.accepted ? 0u : 1u) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(boxes[0].text, "Girilen değer -1000000000 ile 1000000000 arasında olmalıdır.");
            EXPECT_EQ(dlg.Item<CNumEdit>(10)->selectedText().toStdString(), c.text);
        }
    }
}
