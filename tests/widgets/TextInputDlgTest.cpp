/*
 * Runs the one-field text dialog through queued answers and checks what reaches the caller's
 * string, then checks the main frame's title and status line. The dialog works on a string of the
 * caller and a size of which one place is held back: OK stores at most size - 1 characters, and
 * Cancel stores nothing. Each answer is queued before the RunModal that uses it.
 */
#include "app/MainFrame.h"
#include "app/QtModalDriver.h"
#include "widgets/TextInputDlg.h"
#include "utilities/MessageBoxes.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QStatusBar>

#include <gtest/gtest.h>

TEST(TextInputDlg, OkCopiesTheEntryWithinTheBufferAndCancelKeepsIt)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    std::string buffer = "1.5";

    CTextInputDlg dialog(23730, buffer, 6, nullptr);
    driver.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, 4090), "1.5");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, 4091), "Yeni değeri girin:");
        return CScriptedModalDriver::Press(IDOK, {{4090, "123456789"}})(d);
    });
    EXPECT_EQ(RunModal(dialog), IDOK);
    // Size 6 leaves 5 characters of "123456789".
    EXPECT_EQ(buffer, "12345");   // never more than the buffer holds

    CTextInputDlg again(23730, buffer, 6, nullptr);
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{4090, "999"}}));
    EXPECT_EQ(RunModal(again), IDCANCEL);
    EXPECT_EQ(buffer, "12345");
}

TEST(TextInputDlg, TheFieldTakesSizeMinusOneCharactersAndShowsALongerStartWhole)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    std::string small = "";
    CTextInputDlg four(23730, small, 4, nullptr);
    driver.AnswerDialog([](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>("4090");
        // insert() is held to the field's length limit just as typed keys are.
        edit->insert("abcdef"); // typing stops at the limit
        EXPECT_EQ(edit->text().toStdString(), "abc");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_EQ(RunModal(four), IDOK);
    EXPECT_EQ(small, "abc");

    // The caller's fault: a start longer than the field. Shown whole; OK copies the limit.
    std::string longer = "çok uzun bir metin";
    CTextInputDlg dlg(23730, longer, 5, nullptr);
    driver.AnswerDialog([](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>("4090");
        // QLineEdit cuts a text to its maximum length, so the limit has to make way for these 18
        // characters although the size is 5.
        EXPECT_EQ(edit->text().toStdString(), "çok uzun bir metin");
        // Moves to the end and drops any selection; otherwise the insert would replace the
        // selected text instead of trying to lengthen it.
        edit->end(false);
        edit->insert("x"); // no room to grow
        EXPECT_EQ(edit->text().toStdString(), "çok uzun bir metin");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    // 5 - 1 = 4 characters, the space included. The count is in characters, not bytes: "ç" takes
    // two bytes in UTF-8.
    EXPECT_EQ(longer, "çok ");
}

TEST(TextInputDlg, CancelLeavesTheBufferAsItWasAfterTyping)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    std::string buffer = "Kat 1";
    CTextInputDlg dlg(23730, buffer, 199, nullptr);
    driver.AnswerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("4090")->setText("başka");
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    EXPECT_EQ(RunModal(dlg), IDCANCEL);
    EXPECT_EQ(buffer, "Kat 1");
}

TEST(MainFrame, IsTitledWithTheApplicationTitle)
{
    CMainFrame frame;
    EXPECT_EQ(frame.windowTitle().toStdString(), "Tessaro KPX 99");
    EXPECT_EQ(MainFrameWindow(), &frame);
}

TEST(MainFrame, ShowsStatusMessagesOnOneLineWhileItExists)
{
    CRecordingStatusSink recorder;
    // The recorder is installed first, yet it stays empty while a frame exists: the frame takes
    // the messages. When the inner block destroys the frame, "after" goes to the recorder.
    CStatusSinkScope scope(recorder);
    {
        CMainFrame frame;
        ShowStatusMessage("\nObje oluşturma ileri alındı. - Duvar");
        EXPECT_EQ(frame.MessageText(), "Obje oluşturma ileri alındı. - Duvar");
        frame.ShowMessageId(20100);
        EXPECT_EQ(frame.MessageText(), "Tessaro");
        EXPECT_TRUE(recorder.messages.empty());
    }
    ShowStatusMessage("after");
    EXPECT_EQ(recorder.Last(), "after");
}
