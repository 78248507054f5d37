/*
 * Exercises the message boxes, the resource string loaders and the number prompt without a person
 * at the screen. A scripted driver stands in for the modal windows: a test queues answers, calls
 * the function, then reads back from the driver what was shown, with its text, flags, caption and
 * owner. Tests of plain string loading do without the driver. The application object is shared by
 * the tests, so a message owner set on it is reset before the test ends.
 */
#include "utilities/MessageBoxes.h"

#include "app/DesignerApp.h"
#include "app/MainFrame.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The driver is declared before the scope because members are built in that order and destroyed in
// reverse: the scope refers to a driver that exists for its whole life.
class MessageBoxes : public ::testing::Test {
protected:
    CScriptedModalDriver driver;
    CModalDriverScope scope{driver};
};

} // namespace

TEST_F(MessageBoxes, BoxesCarryTheTitleTheFlagsAndTheOwner)
{
    driver.AnswerBox(IDNO);
    EXPECT_EQ(MessageBoxRes(20220, 0x24), IDNO);
    EXPECT_EQ(MessageBoxText("hazır metin", 0x40), IDOK);   // unscripted OK box
    EXPECT_EQ(MessageBoxRes(999999, 0x30), IDOK);           // unknown id: empty text, box still shows
    // Queued right before the box that is to take it; the two boxes in between have no answer
    // waiting and report IDOK.
    driver.AnswerBox(IDCANCEL);
    EXPECT_EQ(MessageBoxResFor(nullptr, 24910, 0x23), IDCANCEL);

    const auto boxes = driver.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    const struct {
        const char* text;
        unsigned flags;
    } expected[] = {
        {"Bu işlemi geri alamazsınız.\nDevam etmek istiyor musunuz?", 0x24},
        {"hazır metin", 0x40},
        {"", 0x30},
        {"Proje değişti, kaydedilsin mi ?", 0x23},
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text, expected[i].text);
        EXPECT_EQ(boxes[i].flags, expected[i].flags);
        EXPECT_EQ(boxes[i].caption, "Tessaro");
        EXPECT_EQ(boxes[i].owner, nullptr);   // no main frame yet
    }
    EXPECT_TRUE(driver.AllAnswersUsed());
}

TEST_F(MessageBoxes, OwnerIsTheMainFrameOrTheWindowSetAsOwner)
{
    CMainFrame frame;
    QWidget other;
    MessageBoxRes(25390, 0x40);
    TheApp().SetMessageOwner(&other);
    MessageBoxRes(25390, 0x40);
    // The For variant takes its owner from the argument, and null means no owner here, even though
    // another window is set as message owner and a main frame exists.
    MessageBoxTextFor(nullptr, "x", 0x40);
    TheApp().ResetMessageOwner();
    MessageBoxText("y", 0x10);
    const auto boxes = driver.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].owner, &frame);
    EXPECT_EQ(boxes[1].owner, &other);
    EXPECT_EQ(boxes[2].owner, nullptr);
    EXPECT_EQ(boxes[3].owner, &frame);
}

// An owner destroyed before it was reset does not dangle: the boxes go to the main frame.
TEST_F(MessageBoxes, AnOwnerDestroyedFirstIsForgotten)
{
    CMainFrame frame;
    {
        // The inner block destroys this widget while it is still the message owner; no reset
        // happens before the next box.
        QWidget gone;
        TheApp().SetMessageOwner(&gone);
        MessageBoxRes(25390, 0x40);
        EXPECT_EQ(driver.Boxes().back().owner, &gone);
    }
    MessageBoxRes(25390, 0x40);
    EXPECT_EQ(driver.Boxes().back().owner, &frame);
    TheApp().ResetMessageOwner();
}

TEST(ResStrings, LoadAppendAndFormat)
{
    std::string buffer = "eski";
    EXPECT_EQ(LoadResString(buffer, 20100), "Tessaro");
    // The unknown id adds nothing, and the return value is the whole buffer, not the added part.
    EXPECT_EQ(AppendResString(buffer, 999999), "Tessaro");
    buffer += " - ";
    EXPECT_EQ(AppendResString(buffer, 20100), "Tessaro - Tessaro");
}

TEST(ResStrings, FormatPassesDoublesAndManyArgumentsIntact)
{
    std::string out;
    // The return value is the length in bytes, so a letter such as İ counts as two in UTF-8. The
    // number is padded to five places: " 2.80" gives two blanks after the comma, while "-0.50"
    // below fills the field and leaves one.
    EXPECT_EQ(FormatResString(out, 21000, "ZEMİN KAT", 2.8), int(std::string("ZEMİN KAT TAVANI,  2.80 KOTU").size()));
    EXPECT_EQ(out, "ZEMİN KAT TAVANI,  2.80 KOTU");
    // A long argument is not cut.
    const std::string name(2000, 'K');
    FormatResString(out, 21000, name.c_str(), -0.5);
    EXPECT_EQ(out, name + " TAVANI, -0.50 KOTU");
    // A text without conversions comes back as it is.
    EXPECT_EQ(FormatResString(out, 20100, 1.5, 7), 7);
    EXPECT_EQ(out, "Tessaro");
}

TEST(ResStrings, AppLoadersLimitTheirTexts)
{
    std::string buffer = "x";
    // The earlier content is replaced, not extended.
    TheApp().LoadStringTo(20220, buffer);
    EXPECT_EQ(buffer, "Bu işlemi geri alamazsınız.\nDevam etmek istiyor musunuz?");
    EXPECT_EQ(TheApp().LoadStringAlloc(999999), "");
}

// With keepOnZero an entry that comes out as zero returns the current value 12.5: "0", "abc", an
// empty entry and even "1e-8". Without it the same kind of entry gives 0.0. Cancelling returns
// 12.5 whatever was typed. A number with trailing text counts up to that text, so "-3.5xyz" is
// -3.5, and "inf" is not accepted as a number.
TEST_F(MessageBoxes, AskNumber)
{
    struct Case {
        bool keepOnZero;
        bool ok;
        const char* entry;
        double expected;
        bool cancelled;
    } cases[] = {
        {false, true, "2.75", 2.75, false}, {true, true, "0", 12.5, false},   {false, true, "0", 0.0, false},
        {true, true, "", 12.5, false},      {true, true, "abc", 12.5, false}, {false, true, "abc", 0.0, false},
        {true, false, "99", 12.5, true},    {false, false, "", 12.5, true},   {true, true, "1e-8", 12.5, false},
        {false, true, "-3.5xyz", -3.5, false}, {false, true, "inf", 0.0, false},
    };
    for (const Case& c : cases) {
        driver.Clear();
        driver.AnswerInput(c.ok, c.entry);
        // Starts as the opposite of the expected value, so the check fails if AskNumber leaves the
        // flag untouched.
        bool cancelled = !c.cancelled;
        EXPECT_DOUBLE_EQ(AskNumber(c.keepOnZero, nullptr, 12.5, -1, &cancelled), c.expected) << c.entry;
        EXPECT_EQ(cancelled, c.cancelled) << c.entry;
        ASSERT_EQ(driver.ShownItems().size(), 1u);
        // A prompt id of -1 selects the standard prompt 23730; an id given by the caller is used
        // as it is, as the last case shows.
        EXPECT_EQ(driver.ShownItems()[0].id, 23730);
        EXPECT_EQ(driver.ShownItems()[0].text, "Yeni değeri girin:");
        EXPECT_EQ(driver.ShownItems()[0].initial, "12.5");
    }
    // The entry starts from the current value, written as the program writes numbers.
    const struct {
        double current;
        const char* initial;
    } starts[] = {{12.5, "12.5"}, {3.0, "3"}, {-0.25, "-0.25"}, {0.0, "0"}, {1234567.125, "1234567.125"}};
    for (const auto& c : starts) {
        driver.Clear();
        driver.AnswerInput(false);
        AskNumber(false, nullptr, c.current);
        ASSERT_EQ(driver.ShownItems().size(), 1u);
        // 1234567.125 must keep all its digits; six significant digits, the default of %g, would
        // turn it into 1.23457e+06.
        EXPECT_EQ(driver.ShownItems()[0].initial, c.initial) << c.current;
    }
    // Without a cancelled flag, and with a prompt of the caller.
    driver.Clear();
    driver.AnswerInput(false);
    EXPECT_DOUBLE_EQ(AskNumber(false, nullptr, 4.0, 25390), 4.0);
    EXPECT_EQ(driver.ShownItems()[0].id, 25390);
}
