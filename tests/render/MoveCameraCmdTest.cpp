// MOVECAM: picking a camera, dragging it with its view following, the camera keys with their
// repeat counts, one undo step for the move, and Esc putting everything back.

#include "render/MoveCameraCmd.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/TypeCodes.h"
#include "platform/MessagePump.h"
#include "platform/StringTable.h"
#include "render/FakeCameraView.h"
#include "render/LightSource.h"
#include "support/SettingsRecordGuard.h"

namespace {

// Drives the MOVECAM command through the window's clicks, moves and keys and reads the result off
// the camera object itself. A first click picks a camera and hides it, moves and keys then change
// it while a tied view is told, and a second click ends the command with one undo step, whereas
// Esc restores the camera and records none. AddLight gives the objects one known pose, from which
// the expected numbers are counted, and Start hands a new command to the window.
class MoveCameraCmdTest : public CommandTest {
protected:
    CLightSource& AddLight(int32_t kind, double x, double y)
    {
        auto light = std::make_unique<CLightSource>(window.get(), kind);
        light->AssignNewId();
        // The third coordinate is the height, so the cameras start at 1.5.
        light->SetVertex(0, x, y, 1.5);
        light->SetPlanAngle(90.0);
        light->SetUpAngle(10.0);
        light->SetTilt(0.0);
        CLightSource* added = light.get();
        window->GetObjects().Add(light.release());
        // Nothing is regenerated here, so the extents are brought in line with the vertex before a
        // click has to find the object.
        added->UpdateExtents();
        return *added;
    }
    CMoveCameraCmd* Start()
    {
        std::unique_ptr<CCommand> command(CreateCommand(CMoveCameraCmd::ID_MOVECAM, window.get()));
        EXPECT_NE(command, nullptr);
        // Taken before the move, since the window owns the command afterwards. The pointer is good
        // only while that command is running; once it has ended, the tests ask the window for its
        // current command instead.
        auto* started = static_cast<CMoveCameraCmd*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }

    CDefaultSettingsScope defaults{LIGHT_DEFAULTS, LIGHT_DEFAULTS_2};
};

TEST_F(MoveCameraCmdTest, OnlyACameraIsPickedAndTheDragIsOneUndoStep)
{
    const COMMAND_REGISTRATION* registration = FindCommand(13520);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->name, "MOVECAM");
    EXPECT_STREQ(registration->className, "CMoveCameraCmd");
    AddLight(CLightSource::KIND_POINT, 5.0, 5.0);
    CLightSource& camera = AddLight(CLightSource::KIND_CAMERA, 10.0, 10.0);
    CFakeCameraView view;
    view.SetCamera(&camera);
    CMoveCameraCmd* command = Start();
    EXPECT_EQ(command->GetCursorId(), 24450);
    EXPECT_EQ(status.Last(), ResText(CMoveCameraCmd::IDS_PICK_CAMERA));
    // A point light and empty space pick nothing; the prompt stays.
    Click(5.0, 5.0);
    Click(20.0, 2.0);
    EXPECT_EQ(command->GetCamera(), nullptr);
    EXPECT_EQ(status.Last(), ResText(CMoveCameraCmd::IDS_PICK_CAMERA));
    Click(10.0, 10.0);
    ASSERT_EQ(command->GetCamera(), &camera);
    EXPECT_EQ(command->GetCursorId(), 24240);
    EXPECT_TRUE(camera.HasFlags(OBJF_HIDDEN));
    EXPECT_EQ(status.Last(), ResText(CMoveCameraCmd::IDS_CAMERA_TARGET));
    // The view follows every step of the drag.
    Move(12.0, 11.0);
    Move(14.0, 13.0);
    // Two moves give two calls, so the pick itself does not make the view follow.
    ASSERT_EQ(view.followed.size(), 2u);
    EXPECT_DOUBLE_EQ(view.followed[0].x, 12.0);
    EXPECT_DOUBLE_EQ(view.followed[1].y, 13.0);
    // The keys work in the middle of a drag: page up raises 1.5 by 0.2 to 1.7, and left turns 90
    // by 2 to 92. The click that follows sets the position and must keep both.
    window->OnKeyDown(VK_PRIOR, 1, 0);
    window->OnKeyDown(VK_LEFT, 1, 0);
    Click(15.0, 13.0);
    EXPECT_EQ(window->GetCommand()->IsIdle(), true);
    EXPECT_FALSE(camera.HasFlags(OBJF_HIDDEN));
    // The place comes from the final click at 15, not from the last move at 14.
    EXPECT_DOUBLE_EQ(camera.X(0), 15.0);
    EXPECT_DOUBLE_EQ(camera.Y(0), 13.0);
    EXPECT_NEAR(camera.GetHeight(), 1.7, 1e-12);
    EXPECT_DOUBLE_EQ(camera.GetDirection(), 92.0);
    EXPECT_EQ(window->GetUndoCurrent(), 1);

    // One undo takes back the drag and both keys together. The same reference is read after Undo
    // and Redo, so the step must restore values in this object and not swap in another.
    window->Undo();
    EXPECT_DOUBLE_EQ(camera.X(0), 10.0);
    EXPECT_DOUBLE_EQ(camera.Y(0), 10.0);
    EXPECT_DOUBLE_EQ(camera.GetHeight(), 1.5);
    EXPECT_DOUBLE_EQ(camera.GetDirection(), 90.0);
    EXPECT_DOUBLE_EQ(camera.GetUpAngle(), 10.0);
    window->Redo();
    EXPECT_DOUBLE_EQ(camera.X(0), 15.0);
    EXPECT_NEAR(camera.GetHeight(), 1.7, 1e-12);
    EXPECT_DOUBLE_EQ(camera.GetDirection(), 92.0);
    // The camera found by the pick box at its new place.
    Start();
    Click(15.0, 13.0);
    EXPECT_NE(static_cast<CMoveCameraCmd*>(window->GetCommand())->GetCamera(), nullptr);
}

TEST_F(MoveCameraCmdTest, EscPutsTheCameraBack)
{
    CLightSource& camera = AddLight(CLightSource::KIND_CAMERA, 10.0, 10.0);
    Start();
    Click(10.0, 10.0);
    // No view is tied to this camera, so the drag and the keys also have to work without one.
    Move(3.0, 4.0);
    window->OnKeyDown(VK_UP, 1, 0);
    window->OnKeyDown(VK_HOME, 1, 0);
    Key(27);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    EXPECT_DOUBLE_EQ(camera.X(0), 10.0);
    EXPECT_DOUBLE_EQ(camera.Y(0), 10.0);
    EXPECT_DOUBLE_EQ(camera.GetUpAngle(), 10.0);
    EXPECT_DOUBLE_EQ(camera.GetTilt(), 0.0);
    EXPECT_FALSE(camera.HasFlags(OBJF_HIDDEN));
    // A cancelled drag must leave no step behind, or the next undo would appear to do nothing.
    EXPECT_EQ(window->GetUndoCurrent(), 0);
    // Esc before a pick just ends.
    Start();
    Key(27);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
}

// Repeats are grouped by five, rounded up: 1 to 5 make one step, 6 makes two and 11 makes three. A
// step is 2 degrees or 0.2 of height, so right with 6 gives 90 - 4 = 86 and up with 11 gives 10 +
// 6 = 16. Angles stay within the full circle: end takes tilt 0 to 358, while down stops at 10 - 6
// = 4.
TEST_F(MoveCameraCmdTest, CameraKeysStepByTheirRepeatCount)
{
    struct Case {
        const char* name;
        int key;
        int repeat;
        double direction, upAngle, tilt, height;
    } cases[] = {
        {"left once", VK_LEFT, 1, 92.0, 10.0, 0.0, 1.5},
        {"right held past five", VK_RIGHT, 6, 86.0, 10.0, 0.0, 1.5},
        {"up held past ten", VK_UP, 11, 90.0, 16.0, 0.0, 1.5},
        {"down below zero wraps", VK_DOWN, 11, 90.0, 4.0, 0.0, 1.5},
        {"home", VK_HOME, 1, 90.0, 10.0, 2.0, 1.5},
        {"end wraps", VK_END, 1, 90.0, 10.0, 358.0, 1.5},
        {"page up", VK_PRIOR, 6, 90.0, 10.0, 0.0, 1.9},
        {"page down", VK_NEXT, 1, 90.0, 10.0, 0.0, 1.3},
    };
    for (const Case& c : cases) {
        CLightSource& camera = AddLight(CLightSource::KIND_CAMERA, 10.0, 10.0);
        CFakeCameraView view;
        view.SetCamera(&camera);
        Start();
        Click(10.0, 10.0);
        ASSERT_EQ(static_cast<CMoveCameraCmd*>(window->GetCommand())->GetCamera(), &camera) << c.name;
        window->OnKeyDown(c.key, c.repeat, 0);
        EXPECT_DOUBLE_EQ(camera.GetDirection(), c.direction) << c.name;
        EXPECT_DOUBLE_EQ(camera.GetUpAngle(), c.upAngle) << c.name;
        EXPECT_DOUBLE_EQ(camera.GetTilt(), c.tilt) << c.name;
        EXPECT_NEAR(camera.GetHeight(), c.height, 1e-12) << c.name;
        // A held key moves the camera by all its steps at once, so the view is told once whatever
        // the repeat count.
        EXPECT_EQ(view.followed.size(), 1u) << c.name;
        // The order matters: Esc ends the command while the camera it holds still exists, then the
        // view lets go, and only then is the camera removed and deleted. Remove does not free the
        // object, so the test does. With it gone, the next case's click at the same spot can find
        // only the new camera.
        Key(27);
        view.SetCamera(nullptr);
        window->GetObjects().Remove(&camera);
        delete &camera;
    }
    // Other keys change nothing.
    CLightSource& camera = AddLight(CLightSource::KIND_CAMERA, 10.0, 10.0);
    // Called on the camera directly, with no command running; false tells the caller that the key
    // was not a camera key.
    EXPECT_FALSE(camera.StepByKey(VK_INSERT, 1));
    EXPECT_EQ(CameraKeySteps(5), 1);
    EXPECT_EQ(CameraKeySteps(10), 2);
}

} // namespace
