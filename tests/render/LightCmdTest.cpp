// The light and camera commands driven through a drawing window's input: one click for a
// point light, two for the others with Enter turning the direction after the cursor, the
// numbering, Esc, the undo step and the settings hook.

#include "render/LightCmd.h"

#include "model/CommandFactory.h"
#include "model/CommandTestSupport.h"
#include "model/TypeCodes.h"
#include "platform/StringTable.h"
#include "render/LightDialogs.h"
#include "render/LightSource.h"
#include "support/SettingsRecordGuard.h"

#include <algorithm>

namespace {

class LightCmdTest : public CommandTest {
protected:
    LightCmdTest() { m_previous = SetLightDlgRunner(&RecordingDialog); }
    ~LightCmdTest() override { SetLightDlgRunner(m_previous); }
    static bool RecordingDialog(CDrawWnd*, int dialogId, int32_t kind)
    {
        s_dialogs.push_back({dialogId, kind});
        return true;
    }
    CLightCmd* Start(int32_t id)
    {
        std::unique_ptr<CCommand> command(CreateCommand(id, window.get()));
        EXPECT_NE(command, nullptr);
        auto* started = static_cast<CLightCmd*>(command.get());
        window->StartCommand(std::move(command));
        return started;
    }
    // Placed lights and cameras in the order they were made.
    std::vector<CLightSource*> Lights() const
    {
        std::vector<CLightSource*> out;
        for (CDrawObject* object : window->GetObjects())
            if (object->GetType() == OBJ_LIGHT)
                out.push_back(static_cast<CLightSource*>(object));
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->GetId() < b->GetId(); });
        return out;
    }

    CDefaultSettingsScope defaults{LIGHT_DEFAULTS, LIGHT_DEFAULTS_2};
    static inline std::vector<std::pair<int, int32_t>> s_dialogs;

private:
    LightDlgRunner m_previous = nullptr;
};

TEST_F(LightCmdTest, IdsNamesCursorAndToolbar)
{
    const struct {
        int32_t id;
        const char* name;
    } made[] = {{13480, "LS POINT"}, {13490, "LS DIRECTED"}, {13500, "LS CONE"},
                {13510, "LS CAMERA"}, {13540, "LS SETTINGS"}, {13550, "LS CSET"}};
    for (const auto& c : made) {
        const COMMAND_REGISTRATION* registration = FindCommand(c.id);
        ASSERT_NE(registration, nullptr) << c.name;
        EXPECT_STREQ(registration->name, c.name);
        EXPECT_STREQ(registration->className, "CLightCmd");
    }
    CLightCmd* command = Start(CLightCmd::ID_LS_CAMERA);
    EXPECT_EQ(command->GetCursorId(), 24100);
    EXPECT_EQ(command->GetContextToolbarId(), 15118);
    EXPECT_EQ(status.Last(), ResText(CLightCmd::IDS_CAMERA_POINT));
    Click(1, 1);
    EXPECT_EQ(status.Last(), ResText(CLightCmd::IDS_CAMERA_FINISH));
}

TEST_F(LightCmdTest, APointLightGoesInAtTheFirstClick)
{
    CLightCmd* command = Start(CLightCmd::ID_LS_POINT);
    EXPECT_EQ(status.Last(), ResText(CLightCmd::IDS_LIGHT_POINT));
    Click(3, 4);
    EXPECT_NE(window->GetCommand(), command);
    const auto lights = Lights();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->GetKind(), CLightSource::KIND_POINT);
    EXPECT_DOUBLE_EQ(lights[0]->X(0), 3.0);
    EXPECT_DOUBLE_EQ(lights[0]->GetHeight(), 2.5);
    EXPECT_EQ(lights[0]->GetNumber(), 1);
    EXPECT_EQ(window->GetUndoCurrent(), 1);
    EXPECT_EQ(TheSettings().Record(LIGHT_DEFAULTS).GetInt(LightDefaultsField::Number), 2);
    window->Undo();
    EXPECT_TRUE(Lights().empty());
}

// Counts the requests to render the picture windows again.
class CRefreshCountingFrame : public CScriptedFrame {
public:
    void RefreshPictureWindows() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(LightCmdTest, APlacedOrChangedLightRefreshesThePictureWindows)
{
    CRefreshCountingFrame counting;
    CMainFrameServices* previous = SetMainFrameServices(&counting);
    Start(CLightCmd::ID_LS_POINT);
    Click(3, 4);
    EXPECT_EQ(counting.refreshes, 1);
    ASSERT_EQ(Lights().size(), 1u);
    Lights()[0]->Regenerate();
    EXPECT_EQ(counting.refreshes, 2);
    SetMainFrameServices(previous);
}

TEST_F(LightCmdTest, EnterTurnsTheDirectionAfterTheCursor)
{
    // Without Enter the direction stays the default.
    Start(CLightCmd::ID_LS_DIRECTED);
    Click(0, 0);
    Move(10, 0);
    Click(10, 0);
    // With Enter it follows the cursor; Enter again leaves it where it was.
    CLightCmd* command = Start(CLightCmd::ID_LS_CONE);
    Click(5, 5);
    Key(13);
    EXPECT_TRUE(command->IsFollowingDirection());
    Move(5, 1);
    EXPECT_DOUBLE_EQ(command->GetLight()->GetDirection(), 270.0);
    Key(13);
    Move(9, 5);
    Click(9, 5);
    const auto lights = Lights();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_DOUBLE_EQ(lights[0]->GetDirection(), 90.0);
    EXPECT_EQ(lights[1]->GetKind(), CLightSource::KIND_CONE);
    EXPECT_DOUBLE_EQ(lights[1]->GetDirection(), 270.0);
    EXPECT_DOUBLE_EQ(lights[1]->X(0), 5.0);
    // Each object is one undo step; one undo takes the last away.
    EXPECT_EQ(window->GetUndoCurrent(), 2);
    window->Undo();
    ASSERT_EQ(Lights().size(), 1u);
    EXPECT_EQ(Lights()[0]->GetKind(), CLightSource::KIND_DIRECTED);
}

TEST_F(LightCmdTest, CamerasAreNumberedInARowAndEscPlacesNothing)
{
    for (int i = 0; i < 3; ++i) {
        Start(CLightCmd::ID_LS_CAMERA);
        Click(i, 0);
        Click(i, 5);
    }
    for (const uint32_t key : {27u, 3u}) {
        CLightCmd* command = Start(CLightCmd::ID_LS_CAMERA);
        Click(7, 7);
        Key(key);
        EXPECT_NE(window->GetCommand(), command);
    }
    const auto cameras = Lights();
    ASSERT_EQ(cameras.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cameras[size_t(i)]->GetNumber(), i + 1);
    EXPECT_EQ(window->GetUndoCurrent(), 3);
    // The light record's numbers are its own.
    EXPECT_EQ(TheSettings().Record(LIGHT_DEFAULTS).GetInt(LightDefaultsField::Number), 1);
}

TEST_F(LightCmdTest, TheSettingsCommandsEditTheDefaultsAndGoOnPlacing)
{
    s_dialogs.clear();
    CLightCmd* lights = Start(CLightCmd::ID_LS_SETTINGS);
    EXPECT_EQ(lights->GetCommandId(), CLightCmd::ID_LS_POINT);
    EXPECT_EQ(window->GetLastRepeatableCommand(), CLightCmd::ID_LS_POINT);
    EXPECT_EQ(lights->GetLight()->GetKind(), CLightSource::KIND_POINT);
    CLightCmd* cameras = Start(CLightCmd::ID_LS_CSET);
    EXPECT_EQ(cameras->GetCommandId(), CLightCmd::ID_LS_CAMERA);
    EXPECT_EQ(cameras->GetLight()->GetKind(), CLightSource::KIND_CAMERA);
    EXPECT_EQ(s_dialogs, (std::vector<std::pair<int, int32_t>>{{10260, 1}, {10270, 4}}));
}

} // namespace

TEST_F(LightCmdTest, TheSymbolFollowsTheCursorBeforeTheFirstClick)
{
    // The symbol's strokes drawn so far (each drawing of it, and each erasing, draws them all).
    auto strokes = [&] {
        size_t n = 0;
        for (const RECORDED_CALL& call : device.Calls())
            n += call.op.rfind("Draw", 0) == 0 ? 1 : 0;
        return n;
    };
    struct Case {
        const char* name;
        int32_t id;
        bool secondClick;
    } cases[] = {{"point light", CLightCmd::ID_LS_POINT, false}, {"camera", CLightCmd::ID_LS_CAMERA, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightCmd* command = Start(c.id);
        device.Clear();
        Move(2, 3);
        ASSERT_NE(command->GetLight(), nullptr);
        EXPECT_DOUBLE_EQ(command->GetLight()->X(0), 2.0);
        EXPECT_DOUBLE_EQ(command->GetLight()->Y(0), 3.0);
        EXPECT_FALSE(command->IsRubberBandHidden());
        const size_t oneSymbol = strokes();
        EXPECT_GT(oneSymbol, 0u);
        // The next move draws it over (away) and again at the new place.
        Move(6, 1);
        EXPECT_DOUBLE_EQ(command->GetLight()->X(0), 6.0);
        EXPECT_EQ(strokes(), 3 * oneSymbol);
        // The click takes the symbol away and puts the object where it fell.
        Click(6, 1);
        if (c.secondClick)
            Click(6, 5);
        EXPECT_NE(window->GetCommand(), command);
        ASSERT_FALSE(Lights().empty());
        EXPECT_DOUBLE_EQ(Lights().back()->X(0), 6.0);
    }
    // Esc after a move takes the symbol away: it was drawn an even number of times.
    CLightCmd* command = Start(CLightCmd::ID_LS_POINT);
    device.Clear();
    Move(4, 4);
    const size_t oneSymbol = strokes();
    Key(27);
    EXPECT_NE(window->GetCommand(), command);
    EXPECT_EQ(strokes(), 2 * oneSymbol);
}
