// The section perspective dialog scripted: the project's sections and every story's cameras
// listed, OK cutting the chosen section seen from the chosen camera into a picture, and OK
// without effect when there is nothing to choose.

#include "render/dialogs/SectionViewDlg.h"

#include "model/DrawWnd.h"
#include "model/ProjectTestSupport.h"
#include "model/SectionFields.h"
#include "model/Story.h"
#include "render/LightSource.h"
#include "render/RayTraceSink.h"
#include "render/Renderer.h"
#include "render/SectionTestSupport.h"

#include <QDialog>
#include <QListWidget>

#include <cstring>

namespace {

// Stands in for the ray trace window and counts what the renderer sends it. ShowRows is counted
// per call, whatever number of rows the call covers, and PollStop returns false so that the trace
// runs to its end.
struct CCountingSink : CRayTraceSink {
    void ShowRows(int, int) override { ++rows; }
    bool PollStop() override { return false; }
    void EndPicture() override { ++pictures; }
    int rows = 0;
    int pictures = 0;
};

// The window maker is a plain function and can't carry state, so the fixture's sink reaches it
// through this pointer.
CCountingSink* g_sink = nullptr;
CRayTraceSink* CountingWindow(CRenderer&) { return g_sink; }

// Fixture with a project, fresh section defaults, a small picture size and the counting sink in
// place of the real window. The previous window maker is kept and put back at the end.
class SectionViewDlgTest : public ProjectTest {
protected:
    SectionViewDlgTest()
    {
        project = std::make_unique<CProject>("Kesit");
        SetCurrentProject(project.get());
        TheSettings().InitRecord(SECTION_DEFAULTS);
        CRawRecord render = TheSettings().Record(RENDER_DEFAULTS);
        // 32 by 24 is 768 pixels, which keeps the real ray trace in the test short.
        render.SetInt(RenderField::ResolutionX, 32);
        render.SetInt(RenderField::ResolutionY, 24);
        g_sink = &sink;
        m_previousMaker = SetRayTraceWindowMaker(&CountingWindow);
    }
    ~SectionViewDlgTest() override
    {
        // The maker goes back before the sink pointer is cleared, so CountingWindow is no longer
        // installed when it would return null.
        SetRayTraceWindowMaker(m_previousMaker);
        g_sink = nullptr;
        SetCurrentProject(nullptr);
    }
    void AddSection(const std::string& name)
    {
        SECTION_LINE line;
        line.points = {{-1, 0}, {6, 0}};
        const CRawRecord global = TheSettings().Record(SECTION_DEFAULTS);
        std::memcpy(line.settings.data(), global.Data(), line.settings.size());
        CRawRecord(line.settings.data(), line.settings.size()).SetText(SectionField::Name, SectionField::NameField, name);
        project->sectionLines.push_back(line);
    }
    void AddCamera(CStory* story, int number)
    {
        auto camera = std::make_unique<CLightSource>(story->GetWindow(), CLightSource::KIND_CAMERA);
        // Stands at y = -8, on the other side of the section line at y = 0 from the box at y = 2,
        // so the view looks across the cut.
        camera->SetVertex(0, 2.0, -8.0, 1.5);
        camera->SetNumber(number);
        // release() hands the camera to the window's object list; the unique_ptr no longer deletes
        // it.
        story->GetWindow()->GetObjects().Add(camera.release());
    }
    static std::vector<std::string> Rows(QDialog& dialog, int id)
    {
        std::vector<std::string> rows;
        auto* list = dialog.findChild<QListWidget*>(QString::number(id));
        for (int i = 0; list && i < list->count(); ++i)
            rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }

    std::unique_ptr<CProject> project;
    CCountingSink sink;

private:
    RayTraceWindowMaker m_previousMaker = nullptr;
};

} // namespace

TEST_F(SectionViewDlgTest, ListsSectionsAndCamerasAndCutsTheChosenPair)
{
    AddSection("A");
    AddSection("B");
    CStory* story = project->GetStory(0);
    // A box beyond the line for the cut to show.
    auto* box = new section_test::CBoxTestObject(story->GetWindow(), {1.0, 2.0, 3.0, 2.4}, 3.0);
    box->SetId(1);
    story->GetWindow()->GetObjects().Add(box);
    // The numbers 3 and 7 differ from the list positions, so the rows checked below must show the
    // camera's own number.
    AddCamera(story, 3);
    AddCamera(story, 7);
    host.active = story->GetWindow();
    std::vector<std::string> sections, cameras;
    driver.AnswerDialog([&](QDialog& dialog) {
        sections = Rows(dialog, CSectionViewDlg::IDC_SECTIONS);
        cameras = Rows(dialog, CSectionViewDlg::IDC_CAMERAS);
        // Picks the second camera; the section row stays as the dialog opened it.
        dialog.findChild<QListWidget*>(QString::number(CSectionViewDlg::IDC_CAMERAS))->setCurrentRow(1);
        CScriptedModalDriver::SetItem(dialog, IDOK, "");
        return IDOK;
    });
    RunSectionViewDlg(CRenderer::KIND_RAY_TRACE);
    EXPECT_EQ(sections, (std::vector<std::string>{"A", "B"}));
    const std::string storyName = story->GetName();
    EXPECT_EQ(cameras, (std::vector<std::string>{"3 - " + storyName, "7 - " + storyName}));
    EXPECT_EQ(sink.pictures, 1) << "the cut was ray traced into a picture";
    EXPECT_GT(sink.rows, 0);

    // Without a camera OK does nothing.
    SetCurrentProject(nullptr);
    // Destroys the first project with its story and cameras, which is why the current project is
    // cleared beforehand. The story pointer above must not be used from here on.
    project = std::make_unique<CProject>("Boş");
    SetCurrentProject(project.get());
    // The section is there, so the missing camera is the one thing that can hold OK back.
    AddSection("A");
    host.active = project->GetStory(0)->GetWindow();
    driver.AnswerDialog(CScriptedModalDriver::Press(IDOK));
    RunSectionViewDlg(CRenderer::KIND_RAY_TRACE);
    // The count still stands at 1 from the first part: no second picture was made.
    EXPECT_EQ(sink.pictures, 1);
    EXPECT_TRUE(driver.AllAnswersUsed());
}
