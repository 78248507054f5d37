// The coordinate bar's fields: fixing and freeing values with the keys, the two-value limit,
// the letters that move between fields, and the state of each drawing window.

#include "app/CoordBar.h"
#include "model/DrawWnd.h"
#include "platform/ModalDriver.h"
#include "platform/ScriptedModalDriver.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// A key press as the keyboard gives it, with its text.
void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys outside the branches below, such as Delete and Insert, keep an empty text, so the
    // receiver can know them only by their key code.
    QString text;
    // A letter is counted from the start of its alphabet: Key_G is 6 past Key_A, which gives "g",
    // or "G" with Shift held. Other modifiers do not change the text.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(char16_t((modifiers & Qt::ShiftModifier ? 'A' : 'a') + (key - Qt::Key_A)));
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        text = QChar(char16_t('0' + (key - Qt::Key_0)));
    else if (key == Qt::Key_Minus)
        text = "-";
    else if (key == Qt::Key_Period)
        text = ".";
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = "\r";
    else if (key == Qt::Key_Backspace)
        text = "\b";
    // sendEvent delivers before it returns, so the events can live on the stack and the caller can
    // check the result on its next line.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Sends presses only, with key code 0, so a handler has just the character to go by. Use KeyClick
// where the code or a modifier matters.
void KeyClicks(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The bar works on the state through the pointer given to Attach. The tests therefore read results
// from the state after a key, and call Refresh after changing the state themselves.
class CoordBarTest : public ::testing::Test {
protected:
    CoordBarTest() : bar(nullptr)
    {
        bar.Attach(&state);
        // Counts how often the bar hands the keyboard back, so that a test can tell one return
        // from none or several.
        bar.SetFocusBack([this] { ++focusBacks; });
        bar.show();
        // The fields take the keyboard only in the active window.
        bar.activateWindow();
        QApplication::setActiveWindow(&bar);
        // Lets the pending show and activation events run before the test body asks for focus.
        QApplication::processEvents();
    }
    // Adds to what the field already holds, so a test that needs an exact text clears the field
    // first.
    void Type(int field, const char* text)
    {
        bar.Field(field)->setFocus();
        KeyClicks(bar.Field(field), QString::fromUtf8(text));
    }
    // Sends the key straight to the field without focusing it. A test that depends on the focus
    // sets it itself.
    void Key(int field, Qt::Key key)
    {
        KeyClick(bar.Field(field), key);
    }

    // Declared before the bar so that it is destroyed after it, since the bar keeps a pointer to
    // it.
    COORDINATE_INPUT state;
    CCoordBar bar;
    int focusBacks = 0;
};

} // namespace

TEST_F(CoordBarTest, EnterFixesATypedValueAndFreesItAgain)
{
    bar.Field(COORDINATE_INPUT::X)->clear();
    Type(COORDINATE_INPUT::X, "12.5");
    Key(COORDINATE_INPUT::X, Qt::Key_Return);
    EXPECT_EQ(state.locks[COORDINATE_INPUT::X], 1);
    EXPECT_DOUBLE_EQ(state.values[COORDINATE_INPUT::X], 12.5);
    EXPECT_EQ(focusBacks, 1);
    // The red background is the only sign of a fixed value that the user sees, so it is checked
    // along with the lock.
    EXPECT_EQ(bar.Field(COORDINATE_INPUT::X)->palette().color(QPalette::Base), QColor(255, 0, 0));
    // The same key toggles: Enter on a fixed field frees it.
    Key(COORDINATE_INPUT::X, Qt::Key_Return);
    EXPECT_EQ(state.locks[COORDINATE_INPUT::X], 0);
    EXPECT_NE(bar.Field(COORDINATE_INPUT::X)->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(CoordBarTest, KeysOnFixedAndFreeFields)
{
    struct CASE {
        const char* name;
        Qt::Key key;
        bool freed;        // the fixed field becomes free
    };
    const CASE cases[] = {
        {"Delete", Qt::Key_Delete, true},  {"Backspace", Qt::Key_Backspace, true},
        {"Insert", Qt::Key_Insert, true},  {"a digit", Qt::Key_7, true},
        {"minus", Qt::Key_Minus, false},   {"point", Qt::Key_Period, false},
        {"a letter without a field", Qt::Key_B, false},
    };
    for (const CASE& c : cases) {
        // Assigning in place keeps the address the bar is attached to, but the bar is not told of
        // the change, hence the Refresh below.
        state = COORDINATE_INPUT{};
        state.locks[COORDINATE_INPUT::LENGTH] = 1;
        state.values[COORDINATE_INPUT::LENGTH] = 3.0;
        bar.Refresh();
        const QString before = bar.Field(COORDINATE_INPUT::LENGTH)->text();
        bar.Field(COORDINATE_INPUT::LENGTH)->setFocus();
        Key(COORDINATE_INPUT::LENGTH, c.key);
        EXPECT_EQ(state.locks[COORDINATE_INPUT::LENGTH] == 0, c.freed) << c.name;
        if (!c.freed) {
            // A key that does not free the field must be swallowed too: neither the minus nor the
            // point may get into the fixed text.
            EXPECT_EQ(bar.Field(COORDINATE_INPUT::LENGTH)->text(), before) << c.name;
        }
    }
    // On a free field only numbers reach the text.
    state = COORDINATE_INPUT{};
    bar.Refresh();
    bar.Field(COORDINATE_INPUT::Y)->clear();
    // Eight characters are sent and the first four arrive; the operators and the space are
    // dropped.
    Type(COORDINATE_INPUT::Y, "-1.5+*/ ");
    EXPECT_EQ(bar.Field(COORDINATE_INPUT::Y)->text(), "-1.5");
}

TEST_F(CoordBarTest, AtMostTwoValuesAreFixed)
{
    state.locks[COORDINATE_INPUT::X] = 1;
    state.locks[COORDINATE_INPUT::LENGTH] = 1;
    bar.Refresh();
    // X and LENGTH already hold both places, so Enter on a third field leaves its lock at 0.
    Key(COORDINATE_INPUT::Y, Qt::Key_Return);
    EXPECT_EQ(state.locks[COORDINATE_INPUT::Y], 0);
    // "y" names a free field while two are fixed: nothing; "l" names a fixed one.
    bar.Field(COORDINATE_INPUT::X)->setFocus();
    KeyClick(bar.Field(COORDINATE_INPUT::X), Qt::Key_Y);
    EXPECT_FALSE(bar.Field(COORDINATE_INPUT::Y)->hasFocus());
    KeyClick(bar.Field(COORDINATE_INPUT::X), Qt::Key_L);
    EXPECT_TRUE(bar.Field(COORDINATE_INPUT::LENGTH)->hasFocus());
    // A field reached by its letter is emptied, ready for a new value.
    EXPECT_TRUE(bar.Field(COORDINATE_INPUT::LENGTH)->text().isEmpty());
}

// The limits themselves are allowed: -1000000000 is fixed, while -1.5e9 brings up the message and
// leaves both lock and value at 0.
TEST_F(CoordBarTest, AValueBeyondTheModelLimitIsRefusedAndNotFixed)
{
    struct CASE {
        int field;
        const char* text;
        bool fixed;
    } cases[] = {
        {COORDINATE_INPUT::X, "990000000", true},
        {COORDINATE_INPUT::Y, "-1000000000", true},
        {COORDINATE_INPUT::X, "2000000000", false},   // once saved, the project did not reopen
        {COORDINATE_INPUT::Y, "-1.5e9", false},
        {COORDINATE_INPUT::LENGTH, "1e999", false},   // not finite
        {COORDINATE_INPUT::ANGLE, "3e9", false},
    };
    for (const CASE& c : cases) {
        // A new driver for each case starts with no boxes, so the counts below belong to this case
        // alone.
        CScriptedModalDriver driver;
        CModalDriverScope scope(driver);
        state = COORDINATE_INPUT{};
        bar.Refresh();
        // Set directly, not typed, so the text skips the key filter and only the handling of Enter
        // is tested.
        bar.Field(c.field)->setText(c.text);
        Key(c.field, Qt::Key_Return);
        EXPECT_EQ(state.locks[size_t(c.field)], c.fixed ? 1 : 0) << c.text;
        if (c.fixed) {
            EXPECT_DOUBLE_EQ(state.values[size_t(c.field)], std::atof(c.text)) << c.text;
            EXPECT_TRUE(driver.Boxes().empty()) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(state.values[size_t(c.field)], 0.0) << c.text;
            // An assertion, because the next line reads the first box.
            ASSERT_EQ(driver.Boxes().size(), 1u) << c.text;
            EXPECT_EQ(driver.Boxes()[0].text, "Girilen değer -1000000000 ile 1000000000 arasında olmalıdır.");
            // The text stays selected for the user to fix.
            EXPECT_EQ(bar.Field(c.field)->selectedText(), c.text);
        }
    }
}

TEST_F(CoordBarTest, TextThatIsNoNumberFixesZeroAndGSwitchesBothLocalFlags)
{
    bar.Field(COORDINATE_INPUT::ANGLE)->setText("abc");
    Key(COORDINATE_INPUT::ANGLE, Qt::Key_Enter);
    EXPECT_EQ(state.locks[COORDINATE_INPUT::ANGLE], 1);
    EXPECT_DOUBLE_EQ(state.values[COORDINATE_INPUT::ANGLE], 0.0);

    // The flags start out different to show that "g" sets both to 1. If it flipped each one,
    // localY would end at 0. Shift+G then sets both to 0.
    state.localX = 0;
    state.localY = 1;
    KeyClick(bar.Field(COORDINATE_INPUT::X), Qt::Key_G);
    EXPECT_EQ(state.localX, 1);
    EXPECT_EQ(state.localY, 1);
    KeyClick(bar.Field(COORDINATE_INPUT::X), Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(state.localX, 0);
    EXPECT_EQ(state.localY, 0);
}

TEST_F(CoordBarTest, EachWindowShowsItsOwnFixedFields)
{
    // Local to the test, while the bar belongs to the fixture, so the bar has to be detached
    // before this goes out of scope.
    COORDINATE_INPUT other;
    other.locks[COORDINATE_INPUT::Y] = 1;
    other.values[COORDINATE_INPUT::Y] = 4.25;
    // X is fixed in the first state only, so its red must go when the bar changes over.
    state.locks[COORDINATE_INPUT::X] = 1;
    bar.Refresh();
    bar.Attach(&other);
    EXPECT_EQ(bar.Field(COORDINATE_INPUT::Y)->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_NE(bar.Field(COORDINATE_INPUT::X)->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Attach alone brings the fields up to date, with values written to three decimals: 4.25
    // becomes "4.250".
    EXPECT_EQ(bar.Field(COORDINATE_INPUT::Y)->text(), "4.250");
    // Without a window, Enter does nothing.
    bar.Attach(nullptr);
    Key(COORDINATE_INPUT::X, Qt::Key_Return);
    EXPECT_EQ(bar.FixedCount(), 0);
}
