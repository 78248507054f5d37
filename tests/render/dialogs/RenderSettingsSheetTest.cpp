// The render settings sheet scripted: no camera closes it with 21350, the chosen camera
// becomes the eye and names the picture, a page the user never saw stores nothing, and the
// sky path is stored at once unless it does not fit its record.

#include "render/dialogs/RenderSettingsSheet.h"

#include "model/ProjectTestSupport.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "render/dialogs/OpenGLSettingsDlg.h"
#include "render/dialogs/RenderGeneralPage.h"
#include "render/dialogs/RenderOpenGLPage.h"
#include "render/dialogs/RenderRayTracePage.h"

#include <QDialog>
#include <QListWidget>

namespace {

// Runs the render settings sheet on a small project whose cameras the tests place themselves, with
// each user action queued as a step before the sheet is called. Step turns a page number, a set of
// control values and a closing button into such an action; the checks then compare the returned
// button, the picture title, the message boxes and the render defaults record. The project has to
// be the current one while the sheet runs. Record fetches the record anew at each use, so a check
// after a run sees what that run stored.
class RenderSettingsSheetTest : public ProjectTest {
protected:
    RenderSettingsSheetTest()
    {
        project = std::make_unique<CProject>("Render");
        SetCurrentProject(project.get());
    }
    // The body of a destructor runs before the members are destroyed, so the current project is
    // reset while the project still exists and no dangling pointer is left behind.
    ~RenderSettingsSheetTest() override { SetCurrentProject(nullptr); }

    // The window's object list takes over the camera through release(), so the returned pointer
    // does not own it and must not be deleted. The height 1.6 is measured from the story, and the
    // three angles differ so that a mix-up between them would show in the record.
    CLightSource* AddCamera(CStory* story, int number, double x, double y)
    {
        auto camera = std::make_unique<CLightSource>(story->GetWindow(), CLightSource::KIND_CAMERA);
        camera->SetVertex(0, x, y, 1.6);
        camera->SetNumber(number);
        camera->SetTilt(5.0);
        camera->SetUpAngle(10.0);
        camera->SetPlanAngle(120.0);
        CLightSource* result = camera.get();
        story->GetWindow()->GetObjects().Add(camera.release());
        return result;
    }
    static CRawRecord Record() { return TheSettings().Record(RENDER_DEFAULTS); }

    // A step that may switch to a page, sets items, and ends with the button.
    static CScriptedModalDriver::DialogStep Step(int button, int page, std::map<int, std::string> items)
    {
        // The arguments are captured by value because the step runs later, inside the sheet's
        // modal run, when the arguments of Step are gone.
        return [=](QDialog& dialog) {
            // The cast holds only for the sheet itself. A dialog opened from within the sheet
            // needs another kind of step, such as Press.
            auto& sheet = static_cast<CRenderSettingsSheet&>(dialog);
            if (page >= 0)
                sheet.SetActivePage(page);
            // The map hands out its items by ascending id, not in the order they were written, so
            // a step must not depend on the order in which its controls are set.
            for (const auto& [id, value] : items)
                CScriptedModalDriver::SetItem(dialog, id, value);
            if (button == IDOK)
                dialog.accept();
            else if (button == IDCANCEL)
                dialog.reject();
            else
                CScriptedModalDriver::SetItem(dialog, button, "");
            // Qt's Rejected is 0, which differs from IDCANCEL, so it is translated; other results
            // pass through unchanged. A sheet that refused to close also still has the result 0
            // and is answered as cancelled.
            return dialog.result() == QDialog::Rejected ? IDCANCEL : dialog.result();
        };
    }

    std::unique_ptr<CProject> project;
};

TEST_F(RenderSettingsSheetTest, WithoutACameraTheSheetSaysSoAndCloses)
{
    // The text serves as a marker: a run that picks no camera must leave the caller's title
    // untouched.
    std::string title = "kept";
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false), IDCANCEL);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].text, ResText(CRenderGeneralPage::IDS_NO_CAMERA));
    EXPECT_EQ(title, "kept");
    // Settings only: the sheet opens with an empty list and keeps the stored camera index.
    Record().SetInt(RenderField::CameraIndex, 3);
    driver.AnswerDialog(Step(IDOK, -1, {{CRenderGeneralPage::IDC_X_RESOLUTION, "320"}}));
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, true), IDOK);
    EXPECT_EQ(Record().GetInt(RenderField::CameraIndex), 3);
    EXPECT_EQ(Record().GetInt(RenderField::ResolutionX), 320);
    EXPECT_EQ(title, "kept");
}

TEST_F(RenderSettingsSheetTest, TheChosenCameraBecomesTheEyeAndNamesThePicture)
{
    CStory* ground = project->GetStory(0);
    CStory* upper = project->InsertStory(0, true);
    upper->SetName("1. KAT");
    // The eye height adds the elevation of the camera's story, so the elevations are brought up to
    // date before the sheet reads them.
    project->UpdateElevations();
    AddCamera(ground, 1, 3.0, 4.0);
    AddCamera(upper, 2, -1.0, 2.0);
    // A stored index beyond the list (a camera erased since) chooses the first camera.
    Record().SetInt(RenderField::CameraIndex, 7);
    std::string shownX;
    // The field is read before the inner step presses the button, so it shows the camera chosen on
    // opening and not one picked by the script.
    driver.AnswerDialog([&](QDialog& dialog) {
        shownX = CScriptedModalDriver::GetItem(dialog, CRenderGeneralPage::IDC_CAMERA_X);
        return Step(CRenderSettingsSheet::ID_RENDER, -1, {})(dialog);
    });
    std::string title;
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false), CRenderSettingsSheet::ID_RENDER);
    // Stories in project order: the upper story first.
    EXPECT_EQ(title, "RENDER, KAMERA 2, 1. KAT");
    // This is the x of camera 2, although it was added last: the list follows the stories, and the
    // upper story comes before the ground story.
    EXPECT_EQ(shownX, "-1.000");
    EXPECT_EQ(Record().GetInt(RenderField::CameraIndex), 0);
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::EyeX), -1.0);
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::EyeY), 2.0);
    // The camera's own height is relative to its story, while the stored eye is absolute, hence
    // 1.6 plus the elevation.
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::EyeZ), 1.6 + upper->GetElevation());
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::AngleY), 5.0);
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::AngleX), 10.0);
    // The stored angle is the plan angle less 90, so the 120 given by AddCamera becomes 30. Tilt
    // and upward angle go over unchanged, as 5 and 10.
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::AngleZ), 30.0);

    // The second camera, in the perspective mode.
    driver.AnswerDialog([&](QDialog& dialog) {
        // Row 1 is the ground story's camera. Changing the row must refresh the coordinate fields
        // at once, which the reading on the next line checks before OK is pressed.
        dialog.findChild<QListWidget*>(QString::number(CRenderGeneralPage::IDC_CAMERAS))->setCurrentRow(1);
        shownX = CScriptedModalDriver::GetItem(dialog, CRenderGeneralPage::IDC_CAMERA_X);
        return Step(IDOK, -1, {})(dialog);
    });
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_PERSPECTIVE, &title, false), IDOK);
    EXPECT_EQ(shownX, "3.000");
    EXPECT_EQ(title, "PERSPEKTİF, KAMERA 1, ZEMİN KAT");
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::EyeZ), 1.6 + ground->GetElevation());
}

// A picture side beyond the largest is refused with the range message and the sheet stays;
// the largest is taken. A long row of digits counts as too large, not as a wrapped number.
TEST_F(RenderSettingsSheetTest, APictureSideBeyondTheLargestIsRefused)
{
    // Without a camera the sheet would close with its own message and the size check would never
    // be reached.
    AddCamera(project->GetStory(0), 1, 0.0, 0.0);
    Record().SetInt(RenderField::ResolutionX, 640);
    Record().SetInt(RenderField::ResolutionY, 480);
    struct CASE {
        int id;
        const char* text;
    };
    // 8193 is the first value too large, and the last text does not fit in 32 bits. Both edits are
    // covered, so each must have the check.
    const CASE refused[] = {{CRenderGeneralPage::IDC_X_RESOLUTION, "8193"},
                            {CRenderGeneralPage::IDC_Y_RESOLUTION, "16384"},
                            {CRenderGeneralPage::IDC_X_RESOLUTION, "99999999999"}};
    for (const CASE& c : refused) {
        // Boxes add up over the cases, so each case compares with the number before its own run.
        const size_t boxes = driver.Boxes().size();
        bool stayed = false;
        driver.AnswerDialog([&](QDialog& dialog) {
            // Both sides are first set to valid values, which leaves the one under test as the
            // only reason to refuse.
            CScriptedModalDriver::SetItem(dialog, CRenderGeneralPage::IDC_X_RESOLUTION, "640");
            CScriptedModalDriver::SetItem(dialog, CRenderGeneralPage::IDC_Y_RESOLUTION, "480");
            CScriptedModalDriver::SetItem(dialog, c.id, c.text);
            dialog.accept();
            // Accepting is tried and must fail: a sheet still visible, or one without the Accepted
            // result, counts as having stayed. The step then returns IDCANCEL to end the run.
            stayed = dialog.isVisible() || dialog.result() != QDialog::Accepted;
            return IDCANCEL;
        });
        std::string title;
        RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false);
        EXPECT_TRUE(stayed) << c.text;
        ASSERT_EQ(driver.Boxes().size(), boxes + 1) << c.text;
        EXPECT_NE(driver.Boxes().back().text.find("8192"), std::string::npos) << driver.Boxes().back().text;
        // Neither side may change after a refusal, not even the valid one typed beside the bad
        // one.
        EXPECT_EQ(Record().GetInt(RenderField::ResolutionX), 640) << c.text;
        EXPECT_EQ(Record().GetInt(RenderField::ResolutionY), 480) << c.text;
    }
    const size_t boxes = driver.Boxes().size();
    driver.AnswerDialog(Step(IDOK, -1, {{CRenderGeneralPage::IDC_X_RESOLUTION, "8192"},
                                        {CRenderGeneralPage::IDC_Y_RESOLUTION, "8192"}}));
    std::string title;
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false), IDOK);
    EXPECT_EQ(driver.Boxes().size(), boxes);
    EXPECT_EQ(Record().GetInt(RenderField::ResolutionX), 8192);
    EXPECT_EQ(Record().GetInt(RenderField::ResolutionY), 8192);
}

TEST_F(RenderSettingsSheetTest, APageNeverShownStoresNothing)
{
    AddCamera(project->GetStory(0), 1, 0.0, 0.0);
    // Fog and brightness start at zero, so any other value found later must have come from the
    // page.
    Record().SetByte(RenderField::Fog, 0);
    Record().SetDouble(RenderField::Brightness, 0.0);
    std::string title;
    // The ray-trace page was made by the kit but never shown: its controls are not stored.
    driver.AnswerDialog(Step(CRenderSettingsSheet::ID_RENDER, -1, {{CRenderRayTracePage::IDC_FOG, "1"}}));
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false), CRenderSettingsSheet::ID_RENDER);
    EXPECT_EQ(Record().GetByte(RenderField::Fog), 0);
    // The same fog value is typed again, but this time page 1 is made active first. That visit is
    // the difference that lets its controls reach the record.
    driver.AnswerDialog(Step(CRenderSettingsSheet::ID_RENDER, 1,
                             {{CRenderRayTracePage::IDC_FOG, "1"}, {CRenderRayTracePage::IDC_BRIGHTNESS, "0.5"}}));
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false), CRenderSettingsSheet::ID_RENDER);
    EXPECT_EQ(Record().GetByte(RenderField::Fog), 1);
    EXPECT_DOUBLE_EQ(Record().GetDouble(RenderField::Brightness), 0.5);
    // Cancel stores nothing.
    driver.AnswerDialog(Step(IDCANCEL, 1, {{CRenderRayTracePage::IDC_FOG, "0"}}));
    EXPECT_EQ(RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false), IDCANCEL);
    EXPECT_EQ(Record().GetByte(RenderField::Fog), 1);
}

TEST_F(RenderSettingsSheetTest, TheOpenGLPageButtonEditsTheOpenGLViewSettings)
{
    // Mode 2 differs from the 0 that wireframe stores, so the check at the end cannot pass unless
    // the nested dialog wrote its value.
    Record().SetInt(RenderField::GlDisplayMode, 2);
    std::string title;
    // The sheet shows its OpenGL page and presses the button; the nested dialog takes wireframe.
    driver.AnswerDialog(Step(IDCANCEL, 2, {{CRenderOpenGLPage::IDC_OPENGL_SETTINGS, ""}}));
    // Answers are used in the order they were queued. The sheet's step presses the button, the
    // nested dialog opens inside that press and takes this second answer, and only then does the
    // sheet's step go on to cancel. The value stored by the nested OK survives that cancel.
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK, {{COpenGLSettingsDlg::IDC_WIREFRAME, "1"}}));
    RunRenderSettingsSheet(CRenderSettingsSheet::MODE_OPENGL, &title, true);
    EXPECT_EQ(Record().GetInt(RenderField::GlDisplayMode), 0);
}

// ChooseSky is a plain function with a fixed signature, so the test hands it the path of the
// current case through this variable.
std::string g_chosenSky;
// Takes the place of asking the user: it hands over the prepared path at once, and true reports
// that a choice was made.
bool ChooseSky(QWidget*, std::string& path)
{
    path = g_chosenSky;
    return true;
}

TEST_F(RenderSettingsSheetTest, AChosenSkyIsStoredAtOnceUnlessItDoesNotFit)
{
    AddCamera(project->GetStory(0), 1, 0.0, 0.0);
    // The chooser is shared beyond this test, so the one in place before is kept and put back at
    // the end.
    const auto previous = CRenderRayTracePage::SetSkyChooser(&ChooseSky);
    Record().SetText(RenderField::SkyPath, RenderField::SkyPathSize, "");
    struct CASE {
        const char* name;
        std::string path;
        bool stored;
    };
    // The lengths lie on both sides of the limit: a slash and 261 letters make 262 bytes, a slash
    // and 262 letters make 263.
    const CASE cases[] = {
        {"a path that fits", "/tmp/sky.bmp", true},
        {"262 bytes still fit", "/" + std::string(261, 's'), true},
        // It would be cut and name another file.
        {"263 bytes do not", "/" + std::string(262, 'l'), false},
    };
    for (const CASE& c : cases) {
        // Starting each case from a known text tells a refused path, which leaves "before", from
        // one that was cut and stored.
        Record().SetText(RenderField::SkyPath, RenderField::SkyPathSize, "before");
        g_chosenSky = c.path;
        const size_t boxes = driver.Boxes().size();
        std::string title;
        // Cancel keeps a path already chosen.
        driver.AnswerDialog(Step(IDCANCEL, 1, {{CRenderRayTracePage::IDC_CHOOSE_SKY, ""}}));
        RunRenderSettingsSheet(CRenderSettingsSheet::MODE_RENDER, &title, false);
        EXPECT_EQ(Record().GetText(RenderField::SkyPath, RenderField::SkyPathSize), c.stored ? c.path : "before") << c.name;
        // A path that fits must be stored silently, while one that is too long adds exactly one
        // message.
        EXPECT_EQ(driver.Boxes().size(), boxes + (c.stored ? 0 : 1)) << c.name;
        if (!c.stored) {
            EXPECT_EQ(driver.Boxes().back().text, ResText(CRenderRayTracePage::IDS_BAD_FILE_NAME)) << c.name;
        }
    }
    // The loop above uses EXPECT and no ASSERT, so a failed check cannot leave the test early and
    // skip this line.
    CRenderRayTracePage::SetSkyChooser(previous);
}

} // namespace
