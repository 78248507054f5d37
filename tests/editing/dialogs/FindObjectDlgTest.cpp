// The find dialog as FIND opens it: "Bul" zooms to each object of the name in turn, an unknown
// name is answered with a box, "Seç" toggles the object found, and the dialog reopens where it
// was closed.

#include "../EditingTestSupport.h"

#include "editing/FindCommand.h"
#include "editing/dialogs/FindObjectDlg.h"
#include "platform/Profile.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

class FindObjectDlgTest : public EditingTest {
protected:
    FindObjectDlgTest() { SetProfileFilePath(m_dir.File("profile.ini")); }
    ~FindObjectDlgTest() override { SetProfileFilePath({}); }

private:
    CTempDir m_dir;
};

TEST_F(FindObjectDlgTest, FindsInTurnSelectsAndReopensWhereItWasClosed)
{
    Object(plan.columns[1])->SetName("k101");
    Object(plan.columns[3])->SetName("K101");
    const size_t start = window->GetZoomHistory().size();
    std::vector<size_t> zooms;
    driver.AnswerDialog([&](QDialog& d) {
        auto& dialog = static_cast<CFindObjectDlg&>(d);
        CScriptedModalDriver::SetItem(d, CFindObjectDlg::IDC_NAME, "K101");
        for (int i = 0; i < 3; ++i) {
            dialog.OnCommand(CFindObjectDlg::IDC_FIND, BN_CLICKED);
            zooms.push_back(window->GetZoomHistory().size() - start);
        }
        // The third find came back to the first object: Seç selects it, then deselects it.
        dialog.OnCommand(CFindObjectDlg::IDC_SELECT, BN_CLICKED);
        EXPECT_TRUE(Object(plan.columns[1])->IsSelected());
        dialog.OnCommand(CFindObjectDlg::IDC_SELECT, BN_CLICKED);
        EXPECT_FALSE(Object(plan.columns[1])->IsSelected());
        dialog.OnCommand(CFindObjectDlg::IDC_SELECT, BN_CLICKED);
        // A new text starts from the first object again; an unknown one gets the box.
        CScriptedModalDriver::SetItem(d, CFindObjectDlg::IDC_NAME, "YOK");
        dialog.OnCommand(CFindObjectDlg::IDC_FIND, BN_CLICKED);
        dialog.move(123, 77);
        dialog.OnCancel();
        return IDCANCEL;
    });
    Start(CFindCommand::ID_FIND);
    EXPECT_FALSE(Running());
    // Each find recorded the view it left.
    EXPECT_EQ(zooms, (std::vector<size_t>{1, 2, 3}));
    EXPECT_TRUE(Object(plan.columns[1])->IsSelected());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, Text(CFindObjectDlg::IDS_NOT_FOUND));

    QPoint reopened;
    driver.AnswerDialog([&](QDialog& d) {
        reopened = d.pos();
        return IDCANCEL;
    });
    Start(CFindCommand::ID_FIND);
    EXPECT_EQ(reopened, QPoint(123, 77));

    // A place off every screen (kept from a screen that has gone) opens the dialog inside.
    {
        std::unique_ptr<QSettings> profile = OpenProfile();
        profile->setValue("FindObject/Left", 2000000000);
        profile->setValue("FindObject/Top", -2000000000);
    }
    QRect shown;
    driver.AnswerDialog([&](QDialog& d) {
        shown = QRect(d.pos(), d.size());
        return IDCANCEL;
    });
    Start(CFindCommand::ID_FIND);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->availableGeometry().contains(shown.topLeft())) << shown.x() << "," << shown.y();
}
