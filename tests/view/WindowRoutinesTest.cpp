// The routines between the program and its windows: the selected text of a list box, a line
// appended to a text control, menu entries from the string table, clipping a painter to a
// window, the key state and the message pump.

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "platform/MessagePump.h"
#include "view/DrawWndView.h"
#include "view/WindowRoutines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

// Each test drives the routines with real Qt widgets and reads the outcome from the widget, the
// image or the return value. Events are sent synchronously, except in the pump test, where a timer
// and a posted press wait until PumpMessages runs. The key state and the current project outlive a
// single call, so the tests release the keys they press and set the project back to null.
TEST(WindowRoutines, ListBoxTextAndAppendedLines)
{
    QListWidget list;
    std::string text = "old";
    // The string starts as "old", so an empty result shows that it is cleared and not merely left
    // alone.
    EXPECT_EQ(GetListBoxText(&list, text), 0);
    EXPECT_EQ(text, "");
    list.addItems({"Standart", "Aks"});
    EXPECT_EQ(GetListBoxText(&list, text), 0);   // no selection yet
    list.setCurrentRow(1);
    // The return value is the length of the text, 3 for "Aks", and 0 when no row is selected.
    EXPECT_EQ(GetListBoxText(&list, text), 3);
    EXPECT_EQ(text, "Aks");

    QPlainTextEdit edit;
    AppendLineToWindowText(&edit, "bir");
    EXPECT_EQ(edit.toPlainText().toStdString(), "bir");   // no line feed before the first
    AppendLineToWindowText(&edit, "iki");
    EXPECT_EQ(edit.toPlainText().toStdString(), "bir\niki");
    QLineEdit line;
    AppendLineToWindowText(&line, "tek");
    EXPECT_EQ(line.text().toStdString(), "tek");
}

TEST(WindowRoutines, MenusFromTheStringTableAndClipping)
{
    QMenu menu;
    menu.addAction("yer tutucu");
    LoadEmptyPopupMenu(menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    // 12345 comes back as the action's data; the text is checked only for being non-empty, so its
    // wording may change.
    AppendMenuString(menu, 12345, 21000);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->data().toInt(), 12345);
    EXPECT_FALSE(menu.actions()[0]->text().isEmpty());

    QWidget window;
    window.resize(50, 40);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ClipDCToClient(&window, &painter);
    // The fill covers the whole 100 x 100 image, so (70, 70) can stay white only through the clip
    // to the 50 x 40 window.
    painter.fillRect(0, 0, 100, 100, Qt::black);
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(70, 70), QColor(Qt::white));
}

TEST(WindowRoutines, KeyStateFollowsKeyEvents)
{
    InstallKeyStateTracker();
    QWidget target;
    EXPECT_EQ(IsKeyDown('A'), 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&target, &press);
    EXPECT_NE(IsKeyDown('A'), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&target, &release);
    EXPECT_EQ(IsKeyDown('A'), 0);
    // Qt::Key_A has the value of 'A', but Qt::Key_Escape differs from VK_ESCAPE, so this key needs
    // a translation.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&target, &escape);
    EXPECT_NE(IsKeyDown(VK_ESCAPE), 0);
    QKeyEvent escapeUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&target, &escapeUp);
    EXPECT_EQ(IsKeyDown(VK_ESCAPE), 0);
}

namespace {

// A drawing view that counts the mouse presses it is given.
class CCountingView : public CDrawWndView {
public:
    using CDrawWndView::CDrawWndView;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

TEST(WindowRoutines, PumpDeliversWaitingEventsButNoInputToTheDrawing)
{
    CProject project;
    SetCurrentProject(&project);
    CDrawWnd wnd(nullptr, 0, "plan");
    CCountingView view(wnd);
    view.resize(100, 100);
    view.show();
    bool timerRan = false;
    bool pumpingSeen = false;
    // The state is sampled inside the callback because it is true only while the pump runs.
    QTimer::singleShot(0, [&] {
        timerRan = true;
        pumpingSeen = IsPumpingMessages();
    });
    // Allocated with new because postEvent takes ownership and the queue deletes the event;
    // sendEvent does not, so the later press is a local.
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::postEvent(&view, press);
    PumpMessages(nullptr);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(pumpingSeen);
    EXPECT_FALSE(IsPumpingMessages());
    EXPECT_EQ(view.presses, 0);

    // Outside the pump the view gets its input.
    QMouseEvent direct(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &direct);
    EXPECT_EQ(view.presses, 1);
    // Cleared before the local project is destroyed, so that no pointer to it remains.
    SetCurrentProject(nullptr);
}
