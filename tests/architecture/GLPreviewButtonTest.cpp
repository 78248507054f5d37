// The preview control without a screen: its pixel format, its drags and the application's
// camera it takes and gives back. (Its picture is drawn by the routine the off-screen
// picture tests check.)

#include "architecture/dialogs/GLPreviewButton.h"

#include "support/TestEnvironment.h"

#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Delivers one mouse event to the widget synchronously, so its effect can be checked on the next
// line. `button` is the one that changed (NoButton for a move), while `buttons` holds those still
// down after the event, so a release passes NoButton there.
void Send(QWidget& w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p)
{
    QMouseEvent event(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

} // namespace

TEST(GLPreviewButtonTest, PixelFormatAsksForRgbDepthAndDoubleBuffering)
{
    const QSurfaceFormat format = CGLPreviewButton::SetupPixelFormat();
    EXPECT_EQ(format.redBufferSize(), 8);
    EXPECT_EQ(format.greenBufferSize(), 8);
    EXPECT_EQ(format.blueBufferSize(), 8);
    EXPECT_EQ(format.depthBufferSize(), 32);
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_EQ(CGLPreviewButton::SetupPixelFormat(24).depthBufferSize(), 24);

    // Depth 16 is refused even with a valid context, and an invalid context is refused even at the
    // accepted depth 24, so both conditions are needed.
    struct CASE {
        int depth;
        bool valid;
        bool accepted;
    } cases[] = {{32, true, true}, {24, true, true}, {16, true, false}, {24, false, false}};
    for (const CASE& c : cases) {
        // The default driver is shared and may already hold boxes, so the count is compared with
        // the one taken here: a refusal adds exactly one, an acceptance none.
        const size_t before = DefaultTestDriver().Boxes().size();
        QSurfaceFormat given = CGLPreviewButton::SetupPixelFormat(c.depth);
        EXPECT_EQ(CGLPreviewButton::CheckPixelFormat(given, c.valid), c.accepted) << c.depth;
        const auto boxes = DefaultTestDriver().Boxes();
        // This must stop the test on a mismatch, because boxes.back() below needs at least one
        // box.
        ASSERT_EQ(boxes.size(), before + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            EXPECT_EQ(boxes.back().text, "SetPixelFormat failed");
        }
    }
}

TEST(GLPreviewButtonTest, DragsTurnAndMoveTheCameraWhichGoesBackToTheApplication)
{
    // The order is distance, azimuth, polar.
    PREVIEW_CAMERA application{5.0, -90.0, 70.0};
    {
        CGLPreviewButton button(&application);
        button.resize(200, 150);
        EXPECT_EQ(button.Camera().distance, 5.0);
        EXPECT_EQ(button.cursor().shape(), Qt::OpenHandCursor);

        Send(button, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {50, 50});
        EXPECT_TRUE(button.IsLeftDragging());
        EXPECT_EQ(button.cursor().shape(), Qt::ClosedHandCursor);
        Send(button, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {60, 30});
        // One degree a pixel: the pointer went 10 right and 20 up, so polar is 70 + 20 = 90 and
        // azimuth is -90 - 10 = -100.
        EXPECT_EQ(button.Camera().polar, 90.0);
        EXPECT_EQ(button.Camera().azimuth, -100.0);
        Send(button, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {60, 30});
        EXPECT_FALSE(button.IsLeftDragging());
        EXPECT_EQ(button.cursor().shape(), Qt::OpenHandCursor);
        // Moving without a button does nothing.
        Send(button, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {0, 0});
        EXPECT_EQ(button.Camera().polar, 90.0);

        Send(button, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {10, 100});
        EXPECT_TRUE(button.IsRightDragging());
        Send(button, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {10, 130});
        // With the right button, 30 pixels down add 1.0 to the distance, from 5.0 to 6.0.
        EXPECT_EQ(button.Camera().distance, 6.0);
        Send(button, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {10, -500});
        // At that rate 630 pixels up would take 21 off and leave -15, so the distance stops at its
        // lower bound of 1.0.
        EXPECT_EQ(button.Camera().distance, 1.0);
        Send(button, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {10, -500});
        EXPECT_FALSE(button.IsRightDragging());
        // The application's camera changes only when the control goes.
        EXPECT_EQ(application.distance, 5.0);
    }
    // The control's destructor has run at the closing brace and written the camera back, so the
    // application's camera must outlive the control.
    EXPECT_EQ(application.distance, 1.0);
    EXPECT_EQ(application.polar, 90.0);
    EXPECT_EQ(application.azimuth, -100.0);

    // Without an application camera the control starts from the door/window defaults.
    CGLPreviewButton alone(nullptr);
    EXPECT_EQ(alone.Camera().distance, 3.0);
    EXPECT_EQ(alone.Camera().polar, 70.0);
}
