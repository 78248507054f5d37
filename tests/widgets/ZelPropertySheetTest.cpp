/*
 * Opens a property sheet with three logging pages, as a tabbed sheet and as a wizard, while a
 * queued lambda acts as the user. The pages write to one log owned by the fixture, so its order
 * shows which page was created, activated, confirmed or cancelled, and when. Each lambda runs
 * while the sheet is open; page values and the stored page index are checked after RunModal or
 * RunWizard returns. A tabbed sheet creates its pages on opening, the wizard only as they are
 * reached.
 */
#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"
#include "platform/StringTable.h"
#include "support/TestEnvironment.h"

#include <QLayout>
#include <QPushButton>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The three pages share this table, so each has its own field 1001 and a test has to go through
// the right page to reach it.
const DLG_ITEM kPageItems[] = {
    {.id = -1, .kind = DlgKind::Static, .text = "Değer :"},
    {.id = 1001, .kind = DlgKind::Edit, .allowed = "0123456789.-"},
};

// A page that records what the sheet asks of it.
class CLogPage : public CZelPropertyPage {
public:
    // The base class is built before the members, so it reads name before the move into m_name
    // empties it. The log is held by reference and has to outlive the page.
    CLogPage(std::vector<std::string>& log, std::string name)
        : CZelPropertyPage(170, kPageItems, name), m_log(log), m_name(std::move(name)) {}
    bool OnInitDialog() override
    {
        m_log.push_back(m_name + " init");
        SetDlgItemDouble(1001, m_value);
        return true;
    }
    void OnOK() override
    {
        // Writes straight into m_value, so after the run the tests can read there what the field
        // gave.
        GetDlgItemDouble(1001, &m_value, true);
        m_log.push_back(m_name + " ok");
    }
    void OnCancel() override { m_log.push_back(m_name + " cancel"); }
    bool OnSetActive() override
    {
        m_log.push_back(m_name + " active");
        return true;
    }
    // Starts at 1 rather than 0, so a value that was kept can be told from one overwritten with
    // zero.
    double m_value = 1.0;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class CSampleSheet : public CZelPropertySheet {
public:
    // The base class is built first and the pages after it, so they are added in the body, once
    // they exist. The order of the calls gives the indexes 0, 1 and 2 used with SetActivePage.
    CSampleSheet(int* lastPage, std::vector<std::string>& log)
        : CZelPropertySheet(20100, lastPage, nullptr), a(log, "a"), b(log, "b"), c(log, "c")
    {
        AddPage(&a);
        AddPage(&b);
        AddPage(&c);
    }
    // Public, so that the scripts can reach a page that is not showing. As members of the derived
    // class they are destroyed before the CZelPropertySheet part.
    CLogPage a, b, c;
};

struct SheetFixture : ::testing::Test {
    CScriptedModalDriver driver;
    // Declared after driver because it refers to it; members are destroyed in reverse order, so
    // the scope ends first.
    CModalDriverScope scope{driver};
    std::vector<std::string> log;
    // The option outlives a test, and one test switches it off. Resetting it here also works when
    // an assertion has ended the test early.
    void TearDown() override { SetRememberLastSheetPage(true); }
};

} // namespace

TEST_F(SheetFixture, EveryPageIsCreatedOnOpenAndEveryPageOkRuns)
{
    int last = 0;
    CSampleSheet sheet(&last, log);
    driver.AnswerDialog([](QDialog& d) {
        // The dialog handed to the script is the sheet being run, which is what makes this cast
        // valid.
        auto& s = static_cast<CSampleSheet&>(d);
        CScriptedModalDriver::SetItem(d, 1001, "x"); // the first page's field
        s.c.SetDlgItemText(1001, "3.5");             // a page never visited
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_EQ(RunModal(sheet), IDOK);
    // Only page a was ever active, yet b and c are confirmed too, in page order.
    EXPECT_EQ(log, (std::vector<std::string>{"a init", "b init", "c init", "a active", "a ok", "b ok", "c ok"}));
    EXPECT_DOUBLE_EQ(sheet.c.m_value, 3.5);
    EXPECT_DOUBLE_EQ(sheet.a.m_value, 1.0); // letters read as 0: kept
}

// A value beyond the model limit keeps the sheet open on its page: no page's OK runs.
TEST_F(SheetFixture, AValueBeyondTheModelLimitKeepsTheSheetOpen)
{
    int last = 0;
    CSampleSheet sheet(&last, log);
    int refused = 0;
    driver.AnswerDialog([&refused](QDialog& d) {
        auto& s = static_cast<CSampleSheet&>(d);
        s.a.SetDlgItemText(1001, "2000000000"); // the active page's field
        // A press that leaves the sheet open returns IDCANCEL. The script goes on with the same
        // sheet and presses again after correcting the value.
        refused = CScriptedModalDriver::Press(IDOK)(d);
        // Exactly the limit is still accepted; 2000000000 was beyond it.
        s.a.SetDlgItemText(1001, "1000000000");
        return CScriptedModalDriver::Press(IDOK)(d);
    });
    EXPECT_EQ(RunModal(sheet), IDOK);
    EXPECT_EQ(refused, IDCANCEL);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_NE(driver.Boxes()[0].text.find("1000000000"), std::string::npos);
    // "a ok" stands here once although OK was pressed twice, which shows that the refused press
    // reached no page.
    EXPECT_EQ(log, (std::vector<std::string>{"a init", "b init", "c init", "a active", "a ok", "b ok", "c ok"}));
    EXPECT_DOUBLE_EQ(sheet.a.m_value, 1e9);
}

TEST_F(SheetFixture, TheLastPageIsStoredOnCloseAndRestoredWhileTheOptionIsOn)
{
    // The blocks below share this value and depend on their order: the first leaves 2, the second
    // reads it and closes on the same page, the third leaves 1, and the last sets 7 itself.
    int last = 0;
    {
        CSampleSheet sheet(&last, log);
        driver.AnswerDialog([](QDialog& d) {
            static_cast<CSampleSheet&>(d).SetActivePage(2);
            return CScriptedModalDriver::Press(IDCANCEL)(d);
        });
        EXPECT_EQ(RunModal(sheet), IDCANCEL);
        EXPECT_EQ(last, 2); // also on Cancel
    }
    {
        CSampleSheet sheet(&last, log);
        // No page has the index -1, so the check also fails when the script never runs.
        int shown = -1;
        driver.AnswerDialog([&shown](QDialog& d) {
            shown = static_cast<CSampleSheet&>(d).GetActiveIndex();
            return CScriptedModalDriver::Press(IDOK)(d);
        });
        RunModal(sheet);
        EXPECT_EQ(shown, 2);
    }
    {
        // With the option off the sheet starts on its first page but still stores.
        SetRememberLastSheetPage(false);
        // last still holds 2 here, so starting on page 0 is due to the option and not to an empty
        // store.
        CSampleSheet sheet(&last, log);
        int shown = -1;
        driver.AnswerDialog([&shown](QDialog& d) {
            auto& s = static_cast<CSampleSheet&>(d);
            shown = s.GetActiveIndex();
            s.SetActivePage(1);
            return CScriptedModalDriver::Press(IDOK)(d);
        });
        RunModal(sheet);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(last, 1);
    }
    {
        // A remembered page the sheet does not have keeps the first page.
        SetRememberLastSheetPage(true);
        // The valid indexes are 0 to 2.
        last = 7;
        CSampleSheet sheet(&last, log);
        int shown = -1;
        driver.AnswerDialog([&shown](QDialog& d) {
            shown = static_cast<CSampleSheet&>(d).GetActiveIndex();
            return CScriptedModalDriver::Press(IDCANCEL)(d);
        });
        RunModal(sheet);
        EXPECT_EQ(shown, 0);
    }
}

TEST_F(SheetFixture, WithoutALastPageIntNothingIsStoredOrRestored)
{
    // Two sheets without the int, the first closed on another page: each starts on its first
    // page (no page is kept anywhere else).
    for (int round = 0; round < 2; ++round) {
        CSampleSheet sheet(nullptr, log);
        int shown = -1;
        driver.AnswerDialog([&shown](QDialog& d) {
            auto& s = static_cast<CSampleSheet&>(d);
            shown = s.GetActiveIndex();
            s.SetActivePage(1);
            return CScriptedModalDriver::Press(IDCANCEL)(d);
        });
        EXPECT_EQ(RunModal(sheet), IDCANCEL);
        EXPECT_EQ(shown, 0) << round;
        // Cancel reaches the pages in order and ends with c, even though c was never shown.
        EXPECT_EQ(log.back(), "c cancel");
    }
}

TEST_F(SheetFixture, AWizardCreatesPagesAsTheUserReachesThem)
{
    // A page other than the first, so that a wizard restoring it would be noticed.
    int last = 2;
    CSampleSheet sheet(&last, log);
    driver.AnswerDialog([this](QDialog& d) {
        auto& s = static_cast<CSampleSheet&>(d);
        EXPECT_EQ(s.GetActiveIndex(), 0); // the remembered page is not restored
        EXPECT_FALSE(s.b.IsCreated());
        EXPECT_FALSE(s.GetDlgItem(ID_WIZBACK)->isEnabled());
        // SetItem on a button acts as a click, here moving from a to b.
        CScriptedModalDriver::SetItem(d, ID_WIZNEXT, "");
        EXPECT_TRUE(s.b.IsCreated());
        EXPECT_FALSE(s.c.IsCreated());
        EXPECT_TRUE(s.GetDlgItem(ID_WIZBACK)->isEnabled());
        return CScriptedModalDriver::Press(IDOK)(d); // Finish
    });
    // The script presses IDOK, but a finished wizard reports ID_WIZFINISH. Page c was never
    // reached, so the log has neither an init nor an ok for it.
    EXPECT_EQ(sheet.RunWizard(), ID_WIZFINISH);
    EXPECT_EQ(log, (std::vector<std::string>{"a init", "a active", "b init", "b active", "a ok", "b ok"}));
}

TEST_F(SheetFixture, AnExtraButtonStandsLeftOfOkAndReportsItsClicks)
{
    struct CRenderSheet : CSampleSheet {
        using CSampleSheet::CSampleSheet;
        int clicks = 0;
        bool OnInitDialog() override
        {
            CZelPropertySheet::OnInitDialog();
            // Names the button to stand beside, then the new button's id 25 and its string 66,
            // whose text is compared below.
            AddButton(IDOK, 25, 66);
            return true;
        }
        bool OnCommand(int id, int code) override
        {
            // The comparison adds 1 for a click on button 25 and 0 for anything else. Returning
            // true for that id alone claims its commands and leaves others unhandled.
            clicks += id == 25 && code == BN_CLICKED;
            return id == 25;
        }
    };
    int last = 0;
    CRenderSheet sheet(&last, log);
    driver.AnswerDialog([](QDialog& d) {
        auto& s = static_cast<CRenderSheet&>(d);
        EXPECT_EQ(s.ExtraButtonCount(), 1);
        auto* extra = s.Item<QPushButton>(25);
        QWidget* ok = s.GetDlgItem(IDOK);
        EXPECT_NE(extra, nullptr);
        EXPECT_NE(ok, nullptr);
        // EXPECT_NE does not stop the script, and ASSERT_NE cannot be used in a lambda that
        // returns a value, so the pointers are tested again before use.
        if (extra && ok) {
            // Left of OK in its row, OK's size, an eighth of a button between them.
            d.adjustSize();
            // Forces the pending layout now, so the positions read next are final.
            if (d.layout())
                d.layout()->activate();
            // Both rectangles are mapped to the dialog, since positions relative to different
            // parents could not be compared.
            const QRect e(extra->mapTo(&d, QPoint(0, 0)), extra->size());
            const QRect o(ok->mapTo(&d, QPoint(0, 0)), ok->size());
            EXPECT_EQ(e.size(), ok->sizeHint().expandedTo(ok->minimumSizeHint()));
            EXPECT_EQ(e.center().y(), o.center().y());
            EXPECT_LT(e.right(), o.left());
            // QRect::right() is the last pixel inside, hence the extra 1. With a button at 10 that
            // is 80 wide, right() is 89; OK at 100 then leaves a gap of 10, exactly 80 / 8.
            EXPECT_GE(o.left() - e.right() - 1, ok->sizeHint().width() / 8);
            EXPECT_EQ(extra->text().toStdString(), ResText(66));
        }
        CScriptedModalDriver::SetItem(d, 25, "");
        EXPECT_EQ(s.clicks, 1);
        return CScriptedModalDriver::Press(IDCANCEL)(d);
    });
    RunModal(sheet);
}
