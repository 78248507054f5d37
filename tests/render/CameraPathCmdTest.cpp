// DEFPATH: the temporary camera and its preview, keys at clicks with the camera's turn, Enter
// only after four keys, the path sampled and put in as one undo step, Esc discarding it all.

#include "render/CameraPathCmd.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/TypeCodes.h"
#include "platform/MessagePump.h"
#include "platform/StringTable.h"
#include "render/CameraPath.h"
#include "render/FakeCameraView.h"
#include "render/MoveCameraCmd.h"
#include "support/SettingsRecordGuard.h"

namespace {

// Runs the command inside the window of CommandTest, with a fake view opener standing in for the
// preview so that each pose sent to it can be read back.
class CameraPathCmdTest : public CommandTest {
protected:
    // The window takes ownership of the command, so the returned pointer may be used only while
    // the command is running.
    CCameraPathCmd* Start()
    {
        std::unique_ptr<CCommand> command(CreateCommand(CCameraPathCmd::ID_DEFPATH, window.get()));
        EXPECT_NE(command, nullptr);
        auto* started = static_cast<CCameraPathCmd*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    // Picks the camera paths out of the window's objects by type code, which is what makes the
    // static_cast valid. The pointers are borrowed, so collect them again after an undo or redo.
    std::vector<CCameraPath*> Paths() const
    {
        std::vector<CCameraPath*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_CAMERA_PATH)
                out.push_back(static_cast<CCameraPath*>(object));
        return out;
    }

    CDefaultSettingsScope defaults{LIGHT_DEFAULTS_2, RENDER_DEFAULTS};
    CFakeCameraViewOpener opener;
};

TEST_F(CameraPathCmdTest, ClicksMakeKeysAndEnterAfterFourPutsInTheSampledPath)
{
    const COMMAND_REGISTRATION* registration = FindCommand(13560);
    ASSERT_NE(registration, nullptr);
    EXPECT_STREQ(registration->name, "DEFPATH");
    EXPECT_STREQ(registration->className, "CCameraPathCmd");
    CCameraPathCmd* command = Start();
    EXPECT_EQ(command->GetCursorId(), 24100);
    EXPECT_EQ(status.Last(), ResText(CCameraPathCmd::IDS_PATH_POINTS));
    // The preview: a perspective view of the settings' size, tied to the temporary camera at
    // (10, -5), 1.8 high, looking along +y.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].mode, CCameraView::MODE_PERSPECTIVE);
    EXPECT_EQ(opener.opened[0].title, ResText(CCameraPathCmd::IDS_PATH_VIEW));
    EXPECT_EQ(opener.opened[0].width, 640);
    CFakeCameraView* view = opener.Last();
    ASSERT_EQ(view->camera, command->GetCamera());
    ASSERT_EQ(view->followed.size(), 1u);
    EXPECT_DOUBLE_EQ(view->followed[0].x, 10.0);
    EXPECT_DOUBLE_EQ(view->followed[0].y, -5.0);
    EXPECT_DOUBLE_EQ(view->followed[0].z, 1.8);
    EXPECT_DOUBLE_EQ(view->followed[0].direction, 90.0);

    // The preview follows the mouse before any key has been placed.
    Move(12.0, 2.0);
    EXPECT_DOUBLE_EQ(view->followed.back().x, 12.0);
    Click(12.0, 2.0);
    // These turns fall between the first and second click. Left takes the direction from 90 to 92,
    // Up at repeat 6 counts as two steps of 2 degrees and gives 4, and Prior lifts the camera from
    // 1.8 to 2.0. The key at x 14 records this pose, while the one at x 12 keeps 90.
    window->OnKeyDown(VK_LEFT, 1, 0);
    window->OnKeyDown(VK_UP, 6, 0);
    window->OnKeyDown(VK_PRIOR, 1, 0);
    Click(14.0, 4.0);
    Click(16.0, 4.0);
    // Enter after three keys does nothing, nor does another key.
    Key(13);
    Key('A');
    // The same pointer shows that the command was neither ended nor replaced, and no path has
    // reached the window yet.
    EXPECT_EQ(window->GetCommand(), command);
    EXPECT_TRUE(Paths().empty());
    Click(18.0, 6.0);
    // The path still belongs to the running command here, so its keys are checked before Enter
    // ends it.
    const CCameraPath* path = command->GetPath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Keys().size(), 4u);
    const CAMERA_KEY& second = path->Keys()[1];
    EXPECT_DOUBLE_EQ(second.x, 14.0);
    EXPECT_DOUBLE_EQ(second.direction, 92.0);
    EXPECT_DOUBLE_EQ(second.upAngle, 4.0);
    EXPECT_NEAR(second.z, 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(path->Keys()[0].direction, 90.0);
    Key(13);
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    EXPECT_TRUE(view->closed);
    // The temporary camera goes away with the command, so the view must no longer point to it.
    EXPECT_EQ(view->camera, nullptr);
    const auto paths = Paths();
    ASSERT_EQ(paths.size(), 1u);
    // Four keys make three segments, and six steps in each plus the starting point give 3 * 6 + 1
    // = 19.
    EXPECT_EQ(paths[0]->PathPoints().size(), 19u);   // 20 asked for four keys
    EXPECT_GT(paths[0]->GetId(), 0);
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    window->Undo();
    EXPECT_TRUE(Paths().empty());
    window->Redo();
    EXPECT_EQ(Paths().size(), 1u);
}

TEST_F(CameraPathCmdTest, TheBarsOkEndsThePathAndEscDiscardsIt)
{
    Start();
    for (int i = 0; i < 4; ++i)
        Click(2.0 + i, 3.0);
    // As the main frame passes a bar's command on.
    CCommand* running = window->GetCommand();
    // OK only marks the command as done; the path is put in once EndCommand has run.
    running->OnBarCommand(CCameraPathCmd::ID_BAR_OK, 0);
    ASSERT_TRUE(running->IsDone());
    window->EndCommand();
    EXPECT_TRUE(window->GetCommand()->IsIdle());
    EXPECT_EQ(Paths().size(), 1u);

    // 27 is Esc and 3 is the character Ctrl+C sends; both must cancel. The path from the first
    // half stays, so one path and undo position 1 are expected after each round.
    for (const uint32_t key : {27u, 3u}) {
        Start();
        Click(2.0, 3.0);
        Click(4.0, 3.0);
        // Forgets the drawing done by the clicks, so that the count below covers only what
        // cancelling draws: one MoveTo for each of the two keys.
        device.Clear();
        Key(key);
        EXPECT_TRUE(window->GetCommand()->IsIdle()) << key;
        EXPECT_TRUE(opener.Last()->closed) << key;
        // The two markers drawn over in the background colour.
        EXPECT_EQ(device.Count("MoveTo"), 2) << key;
        EXPECT_EQ(Paths().size(), 1u) << key;
        EXPECT_EQ(window->GetUndoCurrent(), 1) << key;
    }
}

TEST_F(CameraPathCmdTest, HoldingAKeyTurnsFasterAndTheViewFollows)
{
    CCameraPathCmd* command = Start();
    CFakeCameraView* view = opener.Last();
    // The steps for these repeat counts add up to 6, so at 2 degrees a step the camera turns 12
    // degrees, from 90 to 78.
    const int repeats[] = {1, 6, 11};
    double expected = 90.0;
    for (int repeat : repeats) {
        // Taken before the key press, to show that one press moves the view exactly once, however
        // many steps it covers.
        const size_t followed = view->followed.size();
        EXPECT_TRUE(command->OnKeyDown(VK_RIGHT, repeat, 0));
        expected -= 2.0 * CameraKeySteps(repeat);
        EXPECT_DOUBLE_EQ(command->GetCamera()->GetDirection(), expected) << repeat;
        EXPECT_EQ(view->followed.size(), followed + 1) << repeat;
    }
    EXPECT_DOUBLE_EQ(expected, 78.0);
    // False reports a key that the command does not handle.
    EXPECT_FALSE(command->OnKeyDown(VK_INSERT, 1, 0));
    Key(27);
}

} // namespace
