/*
 * Exercises the dialog base that builds its controls from a table: numbers in text boxes, check
 * box bytes, scroll bars, placing, columns, label letters and the modal run. CSampleDlg plays a
 * dialog of the program: OnInitDialog fills the controls when it opens, OnOK reads them back, and
 * OnCommand receives what the controls report. Tests of single controls use the dialog without
 * opening it, the column test calls PrepareModal to get a layout, and tests of a whole run queue
 * an answer on the driver before RunModal. The last test needs no dialog and compares painted
 * labels.
 */
#include "app/MainFrame.h"
#include "widgets/NumEdit.h"
#include "widgets/StaticText.h"
#include "widgets/ZelDialog.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The character set makes 101 a numeric edit, and .group = 100 places it and its label inside the
// group box. The label's id is -1 because nothing looks it up.
const DLG_ITEM kItems[] = {
    {.id = 100, .kind = DlgKind::Group, .text = "Ölçüler"},
    {.id = -1, .kind = DlgKind::Static, .text = "Genişlik :", .group = 100},
    {.id = 101, .kind = DlgKind::Edit, .group = 100, .allowed = "0123456789.-"},
    {.id = 102, .kind = DlgKind::Check3, .text = "Göster"},
    {.id = 103, .kind = DlgKind::VScroll},
    {.id = IDOK, .kind = DlgKind::DefButton, .text = "Tamam"},
    {.id = IDCANCEL, .kind = DlgKind::Button, .text = "İptal"},
    {.id = 25, .kind = DlgKind::Button, .text = "&Başka"},
};

// A dialog as the program writes them: values in, controls filled on open, read on OK.
class CSampleDlg : public CZelDialog {
public:
    explicit CSampleDlg(QWidget* parent = nullptr) : CZelDialog(parent, 999, kItems) {}
    // Shown when the dialog opens and overwritten by OnOK, so after Cancel it still holds the old
    // value.
    double m_width = 0.25;
    unsigned char m_show = 1;
    int m_changes = 0;
    int m_initCount = 0;

    // One line serves both directions: the flag in dx decides whether the byte goes to the box or
    // comes from it.
    void DoDataExchange(CDataExchange& dx) override { DDXCheck(dx, 102, &m_show); }
    bool OnInitDialog() override
    {
        CZelDialog::OnInitDialog();
        // Lets a test prove that one modal run fills the controls once.
        ++m_initCount;
        SetDlgItemDouble(101, m_width);
        return true;
    }
    void OnOK() override
    {
        // Read before the base class ends the dialog. With the keep flag, an emptied box leaves
        // m_width as it was.
        GetDlgItemDouble(101, &m_width, true);
        CZelDialog::OnOK();
    }
    bool OnCommand(int id, int code) override
    {
        // Counts the notifications that a rewritten box sends; the command is then still reported
        // as not handled.
        if (id == 101 && code == EN_CHANGE)
            ++m_changes;
        if (id == 25 && code == BN_CLICKED) {
            // The code given here becomes the result of RunModal.
            EndDialog(25);
            return true;
        }
        return false;
    }
};

} // namespace

TEST(ZelDialog, ShowsNumbersTidiedAndInfBeyondTheLimit)
{
    // 1e50 itself is still written out in full, with the digits of the nearest double. Beyond it
    // the sign is lost as well: -1e51 and NaN both show "inf".
    struct Case {
        double value;
        const char* shown;
    } cases[] = {
        {2.5, "2.5"}, {3.0, "3"}, {0.0, "0"}, {-2.5, "-2.5"}, {0.1, "0.1"},
        {1e50, "100000000000000007629769841091887003294964970946560"},
        {-1e50, "-100000000000000007629769841091887003294964970946560"},
        {1.0000001e50, "inf"}, {-1e51, "inf"}, {std::numeric_limits<double>::quiet_NaN(), "inf"},
    };
    CSampleDlg dlg;
    for (const Case& c : cases) {
        dlg.SetDlgItemDouble(101, c.value);
        EXPECT_EQ(dlg.GetDlgItemText(101), c.shown) << c.value;
    }
}

TEST(ZelDialog, ShowingTheSameValueAgainDoesNotRewriteTheBox)
{
    CSampleDlg dlg;
    dlg.SetDlgItemDouble(101, 4.5);
    // Taken after the first value, so whatever that one and the setup sent does not count.
    const int changes = dlg.m_changes;
    dlg.SetDlgItemDouble(101, 4.5);
    // An equal value sends no EN_CHANGE, so handlers that react to edits do not run for a mere
    // refresh.
    EXPECT_EQ(dlg.m_changes, changes);
    dlg.SetDlgItemDouble(101, 4.75);
    EXPECT_EQ(dlg.m_changes, changes + 1);
}

TEST(ZelDialog, ReadsNumbersAsAtofWithTheKeepFlag)
{
    // A standard atof may read "inf" as infinity and "0x10" as 16; here both give 0. The keep flag
    // leaves the target alone when the number read is 0 or as tiny as 5e-8, while "12abc" counts
    // as 12 either way.
    struct Case {
        const char* text;
        double plain;   // read without the keep flag (target was 9)
        double kept;    // read with the keep flag (target was 9)
    } cases[] = {
        {"2.5", 2.5, 2.5}, {"", 0.0, 9.0}, {"abc", 0.0, 9.0}, {"inf", 0.0, 9.0}, {"12abc", 12.0, 12.0},
        {"5e-8", 5e-8, 9.0}, {"-3", -3.0, -3.0}, {"1e3", 1000.0, 1000.0}, {"  7", 7.0, 7.0},
        {"0x10", 0.0, 9.0}, {"-.5", -0.5, -0.5},
    };
    CSampleDlg dlg;
    for (const Case& c : cases) {
        dlg.SetDlgItemText(101, c.text);
        // Neither target starts at a value that the texts yield, so 9 afterwards means nothing was
        // written.
        double plain = 9.0, kept = 9.0;
        dlg.GetDlgItemDouble(101, &plain, false);
        dlg.GetDlgItemDouble(101, &kept, true);
        EXPECT_DOUBLE_EQ(plain, c.plain) << c.text;
        EXPECT_DOUBLE_EQ(kept, c.kept) << c.text;
    }
}

TEST(ZelDialog, OpensCentredTenPixelsAboveTheMiddle)
{
    // (1024 - 300) / 2 = 362 and (768 - 200) / 2 - 10 = 274.
    EXPECT_EQ(CZelDialog::CentredPosition(QRect(0, 0, 1024, 768), QSize(300, 200)), QPoint(362, 274));
    // Odd differences lose their half before the 10 is taken off: 723 / 2 = 361 and 567 / 2 - 10 =
    // 273. In the larger case below, -201 / 2 = -100 and -103 / 2 - 10 = -61.
    EXPECT_EQ(CZelDialog::CentredPosition(QRect(0, 0, 1024, 768), QSize(301, 201)), QPoint(361, 273));
    // Larger than the screen: negative, not pulled back (halves truncate toward zero).
    EXPECT_EQ(CZelDialog::CentredPosition(QRect(0, 0, 800, 600), QSize(1001, 703)), QPoint(-100, -61));
}

TEST(ZelDialog, RunsThroughTheDriverFillingAndReadingItsControls)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CSampleDlg dlg;
    driver.AnswerDialog([](QDialog& d) {
        auto& s = static_cast<CSampleDlg&>(d);
        // OnInitDialog has already run when the answer is called, so the controls can be read
        // here.
        EXPECT_EQ(s.m_initCount, 1);
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, 101), "0.25");
        EXPECT_EQ(CScriptedModalDriver::GetItem(d, 102), "1");
        // Press returns a function that fills in the items and then presses the button, so it is
        // called on d at once. OnOK then reads 1.5 from the box.
        return CScriptedModalDriver::Press(IDOK, {{101, "1.5"}, {102, "0"}})(d);
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_width, 1.5);
    EXPECT_EQ(dlg.m_show, 0);
    EXPECT_EQ(dlg.m_initCount, 1);

    // A cleared box keeps the value (keep flag); Cancel reads nothing.
    CSampleDlg again;
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{101, ""}}));
    EXPECT_EQ(RunModal(again), IDOK);
    EXPECT_DOUBLE_EQ(again.m_width, 0.25);
    // Cancel does not pass through OnOK, so the 7 typed here is dropped.
    CSampleDlg cancelled;
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL, {{101, "7"}}));
    EXPECT_EQ(RunModal(cancelled), IDCANCEL);
    EXPECT_DOUBLE_EQ(cancelled.m_width, 0.25);
}

TEST(ZelDialog, AnEndCodeOfTheDialogReachesTheCaller)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CSampleDlg dlg;
    driver.AnswerDialog([](QDialog& d) {
        CScriptedModalDriver::SetItem(d, 25, "");   // presses the button
        // The press has run OnCommand and EndDialog(25) by now, so result() is 25. The translation
        // to IDCANCEL covers a dialog that ended with 0.
        return d.result() == QDialog::Rejected ? IDCANCEL : d.result();
    });
    EXPECT_EQ(RunModal(dlg), 25);
}

TEST(ZelDialog, CheckBoxBytesCarryThreeStates)
{
    CSampleDlg dlg;
    for (unsigned char state : {0, 1, 2}) {
        unsigned char value = state;
        // A fresh CDataExchange loads the control from the byte; setting m_bSaveAndValidate turns
        // the direction round.
        CDataExchange load;
        CZelDialog::DDXCheck(load, dlg, 102, &value);
        // 77 is no state of a check box, so the value compared below must have come from the
        // control.
        value = 77;
        CDataExchange save;
        save.m_bSaveAndValidate = true;
        CZelDialog::DDXCheck(save, dlg, 102, &value);
        EXPECT_EQ(value, state);
    }
}

TEST(ZelDialog, ScrollBarsStepAndStayInTheirRange)
{
    CSampleDlg dlg;
    auto* bar = dlg.Item<QScrollBar>(103);
    ASSERT_NE(bar, nullptr);
    bar->setRange(0, 50);
    // Lines step by 1 and pages by 10, held to 0..50: 45 + 10 stops at 50 and 5 - 10 at 0.
    // SB_THUMBTRACK takes the thumb position, while SB_THUMBPOSITION and SB_TOP leave the bar
    // where it is.
    struct Case {
        int start, code, thumb, expected;
    } cases[] = {
        {50, SB_LINEDOWN, 0, 50}, {5, SB_PAGEUP, 0, 0}, {10, SB_LINEUP, 0, 9}, {10, SB_PAGEDOWN, 0, 20},
        {10, SB_THUMBTRACK, 33, 33}, {10, SB_THUMBPOSITION, 33, 10}, {10, SB_TOP, 0, 10}, {45, SB_PAGEDOWN, 0, 50},
    };
    for (const Case& c : cases) {
        bar->setValue(c.start);
        dlg.OnVScroll(c.code, c.thumb, bar);
        EXPECT_EQ(bar->value(), c.expected) << c.start << " " << c.code;
    }
    dlg.OnVScroll(SB_LINEDOWN, 0, nullptr); // the dialog's own scroll bars: nothing

    // What the user does to the scroll bar control itself (arrows, page areas, the ends)
    // steps it the same way: by 1 and by 10, within its range.
    struct Action {
        int start;
        QAbstractSlider::SliderAction action;
        int expected;
    } actions[] = {
        {10, QAbstractSlider::SliderSingleStepAdd, 11}, {10, QAbstractSlider::SliderSingleStepSub, 9},
        {10, QAbstractSlider::SliderPageStepAdd, 20},   {10, QAbstractSlider::SliderPageStepSub, 0},
        {45, QAbstractSlider::SliderPageStepAdd, 50},   {0, QAbstractSlider::SliderSingleStepSub, 0},
        {50, QAbstractSlider::SliderSingleStepAdd, 50},
    };
    for (const Action& a : actions) {
        bar->setValue(a.start);
        // Goes through the bar's own step sizes and not through OnVScroll, so the two must agree
        // on 1 and 10.
        bar->triggerAction(a.action);
        EXPECT_EQ(bar->value(), a.expected) << a.start << " " << a.action;
    }
}

TEST(ZelDialog, ItemsAreReachedByIdAndDisabledOnlyWhenTheyExist)
{
    CSampleDlg dlg;
    EXPECT_NE(dlg.GetDlgItem(100), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(4711), nullptr);
    dlg.EnableItem(4711, false); // no such item: nothing
    dlg.EnableItem(101, false);
    EXPECT_FALSE(dlg.GetDlgItem(101)->isEnabled());
    // The label stands beside its field inside the group box.
    EXPECT_EQ(dlg.GetDlgItem(101)->parentWidget(), dlg.GetDlgItem(100));
}

TEST(ZelDialog, RunModalGivesTheKeyboardBackToTheDrawingWindow)
{
    CScriptedModalDriver driver;
    CModalDriverScope scope(driver);
    CMainFrame frame;
    QLineEdit drawing(&frame);
    QLineEdit elsewhere(&frame);
    // The drawing widget is registered but another field holds the focus. Merely restoring the
    // focus from before the dialog would give "elsewhere" and fail the test.
    frame.SetActiveDrawingWidget(&drawing);
    frame.show();
    frame.activateWindow();
    elsewhere.setFocus();
    // Activation and focus changes may wait in the event queue; without this the starting state
    // would not be sure.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &elsewhere);
    CSampleDlg dlg(&frame);
    driver.AnswerDialog(CScriptedModalDriver::Press(IDCANCEL));
    RunModal(dlg);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &drawing);
}

TEST(ZelDialog, ANewColumnStandsBesideTheEarlierItemsFromTheTop)
{
    const DLG_ITEM items[] = {
        {.id = 100, .kind = DlgKind::Group, .text = "Sol"},
        {.id = 101, .kind = DlgKind::Check, .text = "Bir", .group = 100},
        {.id = 102, .kind = DlgKind::Check, .text = "İki", .group = 100},
        {.id = -1, .kind = DlgKind::Static, .text = "Uzunluk :"},
        {.id = 103, .kind = DlgKind::Edit},
        {.id = 200, .kind = DlgKind::Group, .text = "Sağ", .flags = DLGF_NEWCOLUMN},
        {.id = 201, .kind = DlgKind::Check, .text = "Üç", .group = 200},
        {.id = 202, .kind = DlgKind::Check, .text = "Dört"},
        {.id = IDOK, .kind = DlgKind::DefButton, .text = "Tamam"},
    };
    // Item 200 carries the column flag and starts the second column. 202 has no flag and no group,
    // yet it stays in that column, below the group.
    CZelDialog dlg(nullptr, 998, items);
    // A unit after a first-column field keeps out of the second column.
    ASSERT_TRUE(dlg.SetItemUnit(103, "cm"));
    // Lays out the controls; the geometry read below depends on it.
    dlg.PrepareModal();
    // These four items belong to no group, so their rectangles share one coordinate system and can
    // be compared.
    const QRect left = dlg.GetDlgItem(100)->geometry();
    const QRect right = dlg.GetDlgItem(200)->geometry();
    const QRect field = dlg.GetDlgItem(103)->geometry();
    const QRect below = dlg.GetDlgItem(202)->geometry();
    EXPECT_EQ(right.top(), left.top());
    EXPECT_GT(right.left(), field.right());
    // The unit has no id of its own here, so it is found by its text.
    for (QLabel* label : dlg.findChildren<QLabel*>()) {
        if (label->text() == "cm") {
            EXPECT_LT(label->geometry().right(), right.left());
        }
    }
    EXPECT_GT(right.left(), left.right());
    EXPECT_GT(below.top(), right.bottom());
    EXPECT_EQ(below.left(), right.left());
    // Side by side, the dialog is no taller than its longer column.
    EXPECT_LT(dlg.height(), left.height() + field.height() + right.height() + below.height());
}

TEST(ZelDialog, LabelsUnderlineTheirLetterOnlyWhereAControlTakesIt)
{
    // A label beside its field, one with a shown value between it and its field, one with
    // nothing after it, and "&&" as a plain ampersand.
    const DLG_ITEM items[] = {
        {.id = 300, .kind = DlgKind::Static, .text = "&Genişlik :"},
        {.id = 301, .kind = DlgKind::Edit, .allowed = "0123456789.-"},
        {.id = 302, .kind = DlgKind::Static, .text = "&Kalınlık :"},
        {.id = 303, .kind = DlgKind::Static, .text = "0.2"},
        {.id = 304, .kind = DlgKind::Edit, .allowed = "0123456789.-"},
        {.id = 305, .kind = DlgKind::Check, .text = "&Göster"},
        {.id = 306, .kind = DlgKind::Static, .text = "Kesit && &görünüş"},
        {.id = IDOK, .kind = DlgKind::DefButton, .text = "Tamam"},
    };
    CZelDialog dlg(nullptr, 998, items);
    auto label = [&](int id) { return dlg.Item<QLabel>(id); };
    EXPECT_EQ(label(300)->buddy(), dlg.GetDlgItem(301));
    // The search for the label's field passes over the static 303 with the shown value and ends at
    // the edit 304.
    EXPECT_EQ(label(302)->buddy(), dlg.GetDlgItem(304));
    // The default button that follows is not taken as the label's field.
    EXPECT_EQ(label(306)->buddy(), nullptr);
    // With no control to answer it, the mark before "g" is removed and "&&" becomes one "&". The
    // space after that "&" keeps it clear of the pattern searched for below.
    EXPECT_EQ(label(306)->text(), "Kesit & görünüş");
    // A field put in place later keeps its label.
    auto* edit = new CNumEdit;
    // The new edit takes the place of the old control 304, so the label's buddy has to be set to
    // it again, or the letter would lead nowhere.
    ASSERT_TRUE(edit->SubclassDlgItem(&dlg, 304, "0123456789."));
    EXPECT_EQ(label(302)->buddy(), edit);
    // No label of the dialog shows a mark before a letter that no control answers.
    for (QLabel* l : dlg.findChildren<QLabel*>())
        EXPECT_TRUE(l->buddy() || !l->text().contains(QRegularExpression("&\\S"))) << l->text().toStdString();
}

namespace {

// The right end of what a label draws: the last column with a dark pixel.
int InkRight(CStaticText& label)
{
    // At its preferred size the label shows the whole row, so the last sign is not cut off.
    label.resize(label.sizeHint());
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    // Stays -1 when nothing is drawn, which the caller's check for more than 0 catches. Grey below
    // 128 counts as ink, so the faint edge of smoothed letters does not shift the result.
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = std::max(right, x);
    return right;
}

} // namespace

TEST(ZelDialog, TabbedRowsOfTheInformationSheetLineUp)
{
    // Rows of the object information sheet: one, two or three tabs after names of different
    // lengths bring their "=" to the same column.
    const char* rows[] = {"Kot\t\t\t=", "Başlangıç Noktası:\t=", "Bitiş Noktası:\t\t=", "Yükseklik\t\t="};
    // Each row ends with the same "=", so equal right ends mean that the signs start in the same
    // column too.
    std::vector<int> ends;
    for (const char* row : rows) {
        CStaticText label(QString::fromUtf8(row));
        ends.push_back(InkRight(label));
        EXPECT_GT(ends.back(), 0) << row;
    }
    // Comparing with the first row is enough: if each equals it, they equal one another.
    for (size_t i = 1; i < ends.size(); ++i)
        EXPECT_EQ(ends[i], ends[0]) << rows[i];
}
