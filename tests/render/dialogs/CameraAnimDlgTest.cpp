// The camera animation: frame file names, the frames along a path (counts, the start frame,
// the angles turning from key to key), the dialog's preview and rendering runs scripted with
// stand-in views, and the render settings holding what they held before a run.

#include "render/dialogs/CameraAnimDlg.h"

#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "render/CameraAnimDialogs.h"
#include "render/CameraFlight.h"
#include "render/CameraPath.h"
#include "render/FakeCameraView.h"
#include "render/Renderer.h"
#include "support/SettingsRecordGuard.h"
#include "view/DialogCommand.h"
#include "widgets/ZelFileDlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(CameraAnimFrameNames, BaseAndNumberFillEightCharactersInTheChosenFolder)
{
    struct Case {
        const char* path;
        int frame;
        const char* name;
    } cases[] = {
        {"/anim/FLIGHT.BMP", 0, "/anim/FLI00000.bmp"},
        {"/anim/FLIGHT.BMP", 12, "/anim/FLI00012.bmp"},
        {"/a/X.BMP", 0, "/a/X0000000.bmp"},
        {"/a/.BMP", 0, "/a/00000000.bmp"},       // an empty base
        {"/a/AB CD.BMP", 7, "/a/AB000007.bmp"},  // the blank of the base turns to a zero
        {"/a/FLIGHT", 0, "/a/FLI00000.bmp"},
        {"/a/FLIGHT.BMP", 100000, "/a/FLI100000.bmp"},   // nothing is cut
        {"/a b/ZZ.BMP", 3, "/a b/ZZ000003.bmp"},        // blanks of the folder stay
        {"FLIGHT.BMP", 0, "FLIGHT.BMP"},                 // no folder: unchanged
    };
    for (const Case& c : cases) {
        const std::string base = CCameraAnimDlg::FrameBaseName(c.path);
        EXPECT_EQ(CCameraAnimDlg::MakeFrameName(base, c.path, c.frame), c.name) << c.path << " " << c.frame;
    }
}

class CameraAnimTest : public ::testing::Test {
protected:
    CameraAnimTest() : m_driverScope(driver)
    {
        m_previousProject = CurrentProject();
        SetCurrentProject(&project);
        project.GetStory(0)->SetElevation(3.0);
    }
    ~CameraAnimTest() override { SetCurrentProject(m_previousProject); }

    CDrawWnd& Window() { return *project.GetStory(0)->GetWindow(); }
    // Two keys 10 apart along x, the direction turning from 0 to 90.
    CCameraPath& AddPath(int keys = 2, bool select = true)
    {
        auto path = std::make_unique<CCameraPath>(&Window());
        for (int i = 0; i < keys; ++i)
            path->AddKey(10.0 * i, 0.0, 1.5, 0.0, 90.0 * i, 0.0);
        path->AssignNewId();
        if (select)
            path->SetFlags(OBJF_SELECTED, true);
        CCameraPath* added = path.get();
        Window().GetObjects().Add(path.release());
        return *added;
    }
    void SetAnimation(int frames, int start, int fps)
    {
        CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        record.SetInt(RenderField::AnimationFrames, frames);
        record.SetInt(RenderField::AnimationStart, start);
        record.SetInt(RenderField::AnimationFps, fps);
        record.SetInt(RenderField::ResolutionX, 32);
        record.SetInt(RenderField::ResolutionY, 24);
    }
    std::vector<uint8_t> RenderRecordBytes()
    {
        const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
        return {record.Data(), record.Data() + record.Size()};
    }

    CDefaultSettingsScope defaults{RENDER_DEFAULTS, LIGHT_DEFAULTS_2};
    CScriptedModalDriver driver;
    CProject project{"ANİMASYON"};
    CFakeCameraViewOpener opener;

private:
    CModalDriverScope m_driverScope;
    CProject* m_previousProject = nullptr;
};

TEST_F(CameraAnimTest, FramesFollowThePathAndTheStartFrameIsKeptInRange)
{
    struct Case {
        const char* name;
        int keys, frames, start;
        int count, first;
    } cases[] = {
        {"2 keys, 50 asked", 2, 50, 1, 51, 0},
        {"start 0 acts as 1", 2, 50, 0, 51, 0},
        {"start 60 of 50 becomes 49", 2, 50, 60, 51, 48},
        {"no frames asked count as one: 2 for two keys, 3 points", 2, 0, 1, 3, -1},
        {"one key gives no frames", 1, 50, 1, 0, 0},
    };
    for (const Case& c : cases) {
        CCameraPath& path = AddPath(c.keys, false);
        const CCameraFlight flight(path, c.frames, c.start);
        EXPECT_EQ(flight.FrameCount(), c.count) << c.name;
        EXPECT_EQ(flight.IsEmpty(), c.count == 0) << c.name;
        if (!flight.IsEmpty()) {
            EXPECT_EQ(flight.FirstRendered(), c.first) << c.name;
        }
    }
}

TEST_F(CameraAnimTest, TheAnglesTurnFromKeyToKeyInEqualSteps)
{
    // Three keys: the direction turns 0 -> 90 over the first segment, then stays (a key with
    // the same angles gives steps of 0); the up angle turns 350 -> 10 the short way.
    auto path = std::make_unique<CCameraPath>(&Window());
    path->AddKey(0.0, 0.0, 1.5, 350.0, 0.0, 0.0);
    path->AddKey(10.0, 0.0, 1.5, 10.0, 90.0, 0.0);
    path->AddKey(20.0, 0.0, 1.5, 10.0, 90.0, 0.0);
    CCameraFlight flight(*path, 20, 1);
    ASSERT_EQ(flight.FrameCount(), 21);
    std::vector<double> directions, ups;
    for (int i = 0; i < flight.FrameCount(); ++i) {
        directions.push_back(flight.Direction());
        ups.push_back(flight.UpAngle());
        EXPECT_TRUE(flight.Step()) << i;
    }
    // Each segment has 10.5 frames: 90 / 10.5 a frame until the first key is passed.
    EXPECT_DOUBLE_EQ(directions[0], 0.0);
    EXPECT_NEAR(directions[1], 90.0 / 10.5, 1e-9);
    EXPECT_NEAR(directions[11], 90.0 * 11 / 10.5, 1e-9);
    EXPECT_NEAR(directions[20], directions[12], 1e-9);
    EXPECT_NEAR(ups[1], 350.0 + 20.0 / 10.5, 1e-9);
    // The frame's camera: the point at the story's elevation, the direction less 90.
    CRawBlock<560> block;
    CRawRecord record(block.Data(), block.Size());
    flight.StoreFrame(record, 20, 3.0);
    EXPECT_NEAR(record.GetDouble(RenderField::EyeX), 20.0, 1e-12);
    EXPECT_NEAR(record.GetDouble(RenderField::EyeZ), 4.5, 1e-12);
    EXPECT_NEAR(record.GetDouble(RenderField::AngleZ), flight.Direction() - 90.0, 1e-12);

    // Keys all at one place: no steps, and no segment runs out.
    auto still = std::make_unique<CCameraPath>(&Window());
    still->AddKey(1.0, 1.0, 1.5, 0.0, 0.0, 0.0);
    still->AddKey(1.0, 1.0, 1.5, 0.0, 90.0, 0.0);
    CCameraFlight standing(*still, 10, 1);
    for (int i = 0; i < standing.FrameCount(); ++i)
        EXPECT_TRUE(standing.Step());
    EXPECT_DOUBLE_EQ(standing.Direction(), 0.0);
}

TEST_F(CameraAnimTest, TheCommandWantsASelectedPath)
{
    const DialogAction action = FindDialogAction(11460);
    ASSERT_NE(action, nullptr);
    AddPath(2, false);
    action(Window());
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, ResText(21460));
    // A selected path opens the dialog (cancelled here: nothing is stored).
    CCameraPath& path = AddPath(2, true);
    std::string title;
    driver.AnswerDialog([&](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        EXPECT_EQ(CScriptedModalDriver::GetItem(dialog, CCameraAnimDlg::IDC_FRAMES), "50");
        EXPECT_EQ(CScriptedModalDriver::GetItem(dialog, CCameraAnimDlg::IDC_START), "1");
        EXPECT_EQ(CScriptedModalDriver::GetItem(dialog, CCameraAnimDlg::IDC_FPS), "30");
        CScriptedModalDriver::SetItem(dialog, CCameraAnimDlg::IDC_FRAMES, "7");
        dialog.reject();
        return IDCANCEL;
    });
    action(Window());
    (void)path;
    EXPECT_EQ(title, "Kamera Animasyonu Görüntüle");
    EXPECT_EQ(TheSettings().Record(RENDER_DEFAULTS).GetInt(RenderField::AnimationFrames), 50);
}

TEST_F(CameraAnimTest, PreviewShowsEveryFrameFromTheStartAndLeavesTheSettings)
{
    CCameraPath& path = AddPath();
    SetAnimation(50, 1, 30);
    const std::vector<uint8_t> before = RenderRecordBytes();
    CCameraAnimDlg dialog(Window(), path, nullptr);
    dialog.OnInitDialog();
    dialog.SetDlgItemInt(CCameraAnimDlg::IDC_FRAMES, 4);
    dialog.SetDlgItemInt(CCameraAnimDlg::IDC_START, 3);
    dialog.SetDlgItemInt(CCameraAnimDlg::IDC_FPS, 1000);
    dialog.Preview();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].mode, CCameraView::MODE_PERSPECTIVE);
    EXPECT_EQ(opener.opened[0].title, ResText(21470));
    CFakeCameraView* view = opener.Last();
    // 4 frames asked of two keys give 5; from the third on each is shown and titled.
    const std::string t = ResText(21470);
    EXPECT_EQ(view->titles, (std::vector<std::string>{t + " - 3/5", t + " - 4/5", t + " - 5/5"}));
    ASSERT_EQ(view->followed.size(), 4u);   // the first frame, then the three shown
    EXPECT_DOUBLE_EQ(view->followed[0].x, 0.0);
    EXPECT_NEAR(view->followed.back().x, 10.0, 1e-9);
    EXPECT_NEAR(view->followed.back().z, 1.5, 1e-9);
    // The view stays, without the camera of the run.
    EXPECT_FALSE(view->closed);
    EXPECT_EQ(view->camera, nullptr);
    EXPECT_EQ(RenderRecordBytes(), before);
    EXPECT_TRUE(driver.Boxes().empty());
    // A new preview replaces the view; Cancel closes it.
    dialog.Preview();
    EXPECT_TRUE(view->closed);
    ASSERT_EQ(opener.views.size(), 2u);
    dialog.OnCancel();
    EXPECT_TRUE(opener.Last()->closed);
}

// Esc pressed while the preview runs is held back from the windows and asked about after the
// frame: Yes ends the preview there, No lets it run to the end.
TEST_F(CameraAnimTest, EscInThePreviewAsksWhetherToStop)
{
    CCameraPath& path = AddPath();
    struct Case {
        const char* name;
        int answer;
        size_t shown;
    } cases[] = {{"yes stops after the first frame", IDYES, 1}, {"no goes on", IDNO, 11}};
    for (const Case& c : cases) {
        CCameraAnimDlg dialog(Window(), path, nullptr);
        dialog.OnInitDialog();
        dialog.SetDlgItemInt(CCameraAnimDlg::IDC_FRAMES, 10);
        dialog.SetDlgItemInt(CCameraAnimDlg::IDC_FPS, 1000);
        QCoreApplication::postEvent(&dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        driver.Clear();
        driver.AnswerBox(c.answer);
        dialog.Preview();
        EXPECT_EQ(opener.Last()->titles.size(), c.shown) << c.name;
        ASSERT_EQ(driver.Boxes().size(), 1u) << c.name;
        EXPECT_EQ(driver.Boxes()[0].text, ResText(CCameraAnimDlg::IDS_STOP_QUESTION)) << c.name;
    }
}

TEST_F(CameraAnimTest, OkRendersTheFramesFromTheStartIntoNumberedFiles)
{
    CCameraPath& path = AddPath();
    SetAnimation(50, 1, 30);
    std::vector<uint8_t> before = RenderRecordBytes();
    CCameraAnimDlg* shown = nullptr;
    driver.AnswerDialog([&](QDialog& dialog) {
        shown = static_cast<CCameraAnimDlg*>(&dialog);
        CScriptedModalDriver::SetItem(dialog, CCameraAnimDlg::IDC_START, "60");
        dialog.accept();
        return IDOK;
    });
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{CZelFileDlg::IDC_FILE_NAME, "/tmp/anim/FLIGHT.BMP"}}));
    RunCameraAnimDlg(Window(), path);
    ASSERT_NE(shown, nullptr);
    // Start 60 of 50 frames: the start becomes 49, so frames 48, 49 and 50 of 51.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].mode, CCameraView::MODE_PICTURE);
    EXPECT_EQ(opener.opened[0].width, 32);
    const CFakeCameraView* view = opener.Last();
    const std::string r = ResText(21370);
    EXPECT_EQ(view->traced, (std::vector<std::string>{r + " - 49/51", r + " - 50/51", r + " - 51/51"}));
    EXPECT_EQ(view->saved, (std::vector<std::string>{"/tmp/anim/FLI00048.bmp", "/tmp/anim/FLI00049.bmp",
                                                     "/tmp/anim/FLI00050.bmp"}));
    EXPECT_FALSE(view->closed);
    // The record as before the run, but for the start frame that OK stored.
    CRawRecord(before.data(), before.size()).SetInt(RenderField::AnimationStart, 60);
    EXPECT_EQ(RenderRecordBytes(), before);
    EXPECT_TRUE(driver.AllAnswersUsed());
}

TEST_F(CameraAnimTest, AStoppedOrUnwritableFrameEndsTheRun)
{
    CCameraPath& path = AddPath();
    SetAnimation(4, 1, 30);
    struct Case {
        const char* name;
        int stopAt;
        bool failSave;
        size_t traced, saved;
    } cases[] = {
        {"stopped in the second frame: it is still saved", 2, false, 2, 2},
        {"the first frame cannot be written", 0, true, 1, 1},
        {"all five", 0, false, 5, 5},
    };
    for (const Case& c : cases) {
        opener.stopAtTrace = c.stopAt;
        opener.failSave = c.failSave;
        CCameraAnimDlg dialog(Window(), path, nullptr);
        dialog.RenderFrames("/tmp/anim/A.BMP");
        const CFakeCameraView* view = opener.Last();
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->traced.size(), c.traced) << c.name;
        EXPECT_EQ(view->saved.size(), c.saved) << c.name;
        EXPECT_EQ(view->saved.front(), "/tmp/anim/A0000000.bmp") << c.name;
    }
}

TEST_F(CameraAnimTest, APathWithoutAFolderRendersNothing)
{
    CCameraPath& path = AddPath();
    CCameraAnimDlg dialog(Window(), path, nullptr);
    dialog.RenderFrames("FLIGHT.BMP");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, ResText(21490));
    EXPECT_TRUE(opener.opened.empty());
}

} // namespace
