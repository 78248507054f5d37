// The input hold of long work: clicks and keys reach no window while it lasts, Esc is
// remembered until taken, the modal dialog that started the work is held back too, and a box
// opened since (the work's own question) keeps its input.

#include "widgets/EscapeWatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class CCountingDialog : public QDialog {
public:
    int keys = 0;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

void PressKey(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

void Click(QWidget& widget)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

TEST(EscapeWatch, HoldsInputBackAndRemembersEsc)
{
    CCountingDialog starting;
    starting.setModal(true);
    starting.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &starting);
    CCountingDialog question;
    {
        CEscapeWatch watch;
        EXPECT_FALSE(watch.TakeEscape());
        PressKey(starting, Qt::Key_A);
        Click(starting);
        PressKey(starting, Qt::Key_Escape);
        EXPECT_EQ(starting.keys, 0);
        EXPECT_EQ(starting.clicks, 0);
        EXPECT_TRUE(watch.TakeEscape());
        EXPECT_FALSE(watch.TakeEscape()) << "taken once";
        // A box opened since keeps its input.
        question.setModal(true);
        question.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &question);
        PressKey(question, Qt::Key_Escape);
        Click(question);
        EXPECT_EQ(question.keys, 1);
        EXPECT_EQ(question.clicks, 1);
        EXPECT_FALSE(watch.TakeEscape());
        question.hide();
    }
    // The watch gone, input arrives again.
    PressKey(starting, Qt::Key_A);
    EXPECT_EQ(starting.keys, 1);
    starting.hide();
}

} // namespace
