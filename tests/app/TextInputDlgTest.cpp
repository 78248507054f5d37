/*
 * Tests a text input dialog bound to a caller's string, and the main frame's title and global
 * access. A scripted driver stands in for the user. Each answer is queued before RunModal, which
 * consumes it.
 */
#include "app/MainFrame.h"
#include "app/QtModalDriver.h"
#include "app/TextInputDlg.h"
#include "geometry/MessageBoxes.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(TextInputDlg, OkCopiesTheEntryWithinTheBufferAndCancelKeepsIt)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    std::string buffer = "1.5";

    // A limit of 6 leaves room for five characters, so 123456789 is cut to 12345.
    CTextInputDlg dialog(23730, buffer, 6, nullptr);
    EXPECT_EQ(CScriptedModalDriver::GetItem(dialog, 4090), "1.5");
    EXPECT_EQ(CScriptedModalDriver::GetItem(dialog, 4091), "Yeni değeri girin:");
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{4090, "123456789"}}));
    EXPECT_EQ(ModalDriver().RunModal(dialog), IDOK);
    EXPECT_EQ(buffer, "12345");   // never more than the buffer holds

    CTextInputDlg again(23730, buffer, 6, nullptr);
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{4090, "999"}}));
    EXPECT_EQ(ModalDriver().RunModal(again), IDCANCEL);
    EXPECT_EQ(buffer, "12345");
}

TEST(MainFrame, IsTitledWithTheApplicationTitle)
{
    CMainFrame frame;
    EXPECT_EQ(frame.windowTitle().toStdString(), "Tessaro");
    EXPECT_EQ(MainFrameWindow(), &frame);
}
