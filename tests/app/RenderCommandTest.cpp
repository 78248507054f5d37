// Command 11390 as the user meets it: a project with a camera opened, the render settings
// sheet answered with "&Render", the picture traced into a picture window and saved as a BMP
// file that reads back with the sky above and the ground below; closing the window while a
// picture is made stops the picture first.

#include "app/CameraViewRenderer.h"
#include "app/MainFrame.h"
#include "app/PictureRenderSink.h"
#include "app/PictureWnd.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/RawBlock.h"
#include "model/SectionFields.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/Dib.h"
#include "platform/Profile.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/StringTable.h"
#include "render/CameraPath.h"
#include "render/CameraView.h"
#include "render/FaceModel.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "render/dialogs/CameraAnimDlg.h"
#include "render/dialogs/RenderSettingsSheet.h"
#include "structure/Column.h"
#include "support/TestEnvironment.h"
#include "utilities/FileRoutines.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QOpenGLWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class RenderCommandTest : public ::testing::Test {
protected:
    RenderCommandTest() : driverScope(driver), settings(TheSettings())
    {
        SetProfileFilePath(dir.File("profile.ini"));
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
    }
    ~RenderCommandTest() override
    {
        frame.reset();
        SetCurrentProject(nullptr);
        SetProfileFilePath({});
        TheSettings() = settings;
    }

    // The last light or camera of the story's drawing (the project below holds one camera).
    static CLightSource* LastLightIn(CDrawWnd& story)
    {
        CLightSource* found = nullptr;
        for (CDrawObject* object : story.GetObjects())
            if (object->GetType() == OBJ_LIGHT)
                found = dynamic_cast<CLightSource*>(object);
        return found;
    }

    // A project file of one story with a camera at (0, -10), 1.6 high, looking along +y.
    std::string ProjectWithCamera()
    {
        CProject project("KAMERALI");
        CProject* previous = CurrentProject();
        SetCurrentProject(&project);
        CDrawWnd* window = project.GetStory(0)->GetWindow();
        auto camera = std::make_unique<CLightSource>(window, CLightSource::KIND_CAMERA);
        camera->SetVertex(0, 0.0, -10.0, 1.6);
        camera->SetPlanAngle(90.0);
        camera->SetUpAngle(0.0);
        camera->SetTilt(0.0);
        camera->SetNumber(1);
        camera->AssignNewId();
        window->GetObjects().Add(camera.release());
        const std::string path = dir.File("kamera.prj");
        EXPECT_TRUE(project.Save(path));
        SetCurrentProject(previous);
        return path;
    }

    CTempDir dir;
    CScriptedModalDriver driver;
    CModalDriverScope driverScope;
    CSettings settings;
    std::unique_ptr<CMainFrame> frame;
};

int PressRender(QDialog& dialog)
{
    CScriptedModalDriver::SetItem(dialog, CRenderSettingsSheet::ID_RENDER, "");
    return dialog.result();
}

TEST_F(RenderCommandTest, RenderACameraViewAndSaveItAsBmp)
{
    ASSERT_TRUE(frame->OpenProject(ProjectWithCamera(), true));
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetInt(RenderField::ResolutionX, 640);
    record.SetInt(RenderField::ResolutionY, 480);
    record.SetByte(RenderField::Fog, 0);
    record.SetByte(RenderField::SkyBitmap, 0);
    record.SetText(RenderField::GroundTexture, RenderField::GroundTextureSize, "");
    record.SetDouble(RenderField::GroundLevel, 0.0);
    const size_t windowsBefore = CPictureWnd::PictureWindows().size();
    driver.AnswerDialog(&PressRender);
    frame->OnCommand(11390);
    ASSERT_EQ(CPictureWnd::PictureWindows().size(), windowsBefore + 1);
    CPictureWnd* window = CPictureWnd::PictureWindows().back();
    EXPECT_EQ(window->windowTitle().toStdString(), "RENDER, KAMERA 1, ZEMİN KAT");
    EXPECT_FALSE(window->IsRayTracing());
    EXPECT_FALSE(window->IsSaved());
    const std::string bmp = dir.File("resim.bmp");
    ASSERT_TRUE(window->SaveBitmap(bmp));
    const CDib dib(bmp);
    ASSERT_EQ(dib.Width(), 640u);
    ASSERT_EQ(dib.Height(), 480u);
    const QImage picture = dib.CreateBitmap();
    const QColor sky = picture.pixelColor(320, 10);
    const QColor ground = picture.pixelColor(320, 470);
    EXPECT_GT(sky.blue(), sky.green());
    EXPECT_EQ(sky.red(), 0);
    EXPECT_GT(ground.green(), ground.blue());
    EXPECT_GT(ground.green(), 100);
    window->close();
}

TEST_F(RenderCommandTest, PerspectiveAndOpenGLViewsOpenFromTheSheetsCameraAndFollowIt)
{
    ASSERT_TRUE(frame->OpenProject(ProjectWithCamera(), true));
    CDrawWnd* story = CurrentProject()->GetStory(0)->GetWindow();
    CLightSource* camera = LastLightIn(*story);
    ASSERT_NE(camera, nullptr);
    struct CASE {
        unsigned id;
        int32_t mode;
        const char* title;
    };
    const CASE cases[] = {{11400, CPictureWnd::MODE_PERSPECTIVE, "PERSPEKTİF, KAMERA 1, ZEMİN KAT"},
                          {11670, CPictureWnd::MODE_OPENGL, "RENDER, KAMERA 1, ZEMİN KAT"}};
    for (const CASE& c : cases) {
        const size_t before = CPictureWnd::PictureWindows().size();
        // Cancel in the sheet opens nothing.
        driver.AnswerDialog([](QDialog& dialog) {
            dialog.reject();
            return int(IDCANCEL);
        });
        frame->OnCommand(c.id);
        EXPECT_EQ(CPictureWnd::PictureWindows().size(), before) << c.id;
        driver.AnswerDialog(&PressRender);
        frame->OnCommand(c.id);
        ASSERT_EQ(CPictureWnd::PictureWindows().size(), before + 1) << c.id;
        CPictureWnd* view = CPictureWnd::PictureWindows().back();
        EXPECT_EQ(view->GetMode(), c.mode) << c.id;
        EXPECT_EQ(view->windowTitle().toStdString(), c.title) << c.id;
        EXPECT_FALSE(view->AsksOnClose()) << c.id;
        EXPECT_EQ(view->GetCamera(), camera) << c.id;
        EXPECT_EQ(camera->GetPictureWindow(), static_cast<CCameraView*>(view)) << c.id;
        delete view;
        EXPECT_EQ(camera->GetPictureWindow(), nullptr) << c.id;
    }
}

TEST_F(RenderCommandTest, ClosingThePictureWindowWhileTracingStopsThePictureFirst)
{
    TheSettings().Record(RENDER_DEFAULTS).SetInt(RenderField::ResolutionX, 32);
    TheSettings().Record(RENDER_DEFAULTS).SetInt(RenderField::ResolutionY, 24);
    CRenderer renderer(CRenderer::KIND_RAY_TRACE, "BİR RESİM");
    auto* sink = static_cast<CPictureRenderSink*>(MakeRayTracePictureWindow(renderer));
    QPointer<CPictureWnd> window = sink->Window();
    // No: the window stays and the picture goes on.
    driver.AnswerBox(IDNO);
    window->close();
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(sink->PollStop());
    // Yes: the picture stops; the window closes once the renderer has finished.
    driver.AnswerBox(IDYES);
    window->close();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(sink->PollStop());
    EXPECT_EQ(driver.Boxes().back().text, ResText(CPictureRenderSink::IDS_CANCEL_QUESTION));
    driver.AnswerBox(IDNO);    // not saved
    window->EndRayTrace();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(RenderCommandTest, APictureWindowAndItsCameraKnowEachOther)
{
    CProject project("BAĞ");
    SetCurrentProject(&project);
    CLightSource camera(project.GetStory(0)->GetWindow(), CLightSource::KIND_CAMERA);
    {
        CPictureWnd window(nullptr, 20, 10, nullptr);
        window.SetCamera(&camera);
        EXPECT_EQ(camera.GetPictureWindow(), static_cast<CCameraView*>(&window));
        EXPECT_EQ(window.GetCamera(), &camera);
        // The camera changed: the window drops its renderer and asks for a refresh.
        frame->SetPictureWindowsNeedRefresh(false);
        camera.Regenerate();
        EXPECT_TRUE(frame->PictureWindowsNeedRefresh());
        window.ForgetCamera();
        EXPECT_EQ(window.GetCamera(), nullptr);
        window.SetCamera(&camera);
    }
    // The window went: the camera no longer points at it.
    EXPECT_EQ(camera.GetPictureWindow(), nullptr);
    SetCurrentProject(nullptr);
}

// A view of a large plan is costly to draw: opening one from the sheet draws it once, from
// one scene built for it, at the size it was shown with and from the chosen camera. The line
// view stands for both kinds (an OpenGL client area cannot be shown on the test platform):
// they open through the same window code.
TEST_F(RenderCommandTest, AViewOpensWithOneDrawOfOneScene)
{
    ASSERT_TRUE(frame->OpenProject(ProjectWithCamera(), true));
    // Shown and settled, as in the program: the view's show then sends it its resize events.
    frame->show();
    QApplication::processEvents();
    struct DRAWN {
        int width, height;
        double eyeY;
        bool rebuild;
    };
    static std::vector<DRAWN> drawn;
    const CPictureWnd::ViewRenderer previous = CPictureWnd::SetViewRenderer(
        [](CRenderer& renderer, int32_t, int width, int height, bool, uint32_t) {
            const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
            drawn.push_back({width, height, record.GetDouble(RenderField::EyeY), renderer.Stories().empty()});
            if (renderer.Stories().empty())
                renderer.BuildSceneFromFaces(CFaceModel());
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::white);
            return image;
        });
    for (unsigned id : {11400u}) {
        drawn.clear();
        driver.AnswerDialog(&PressRender);
        frame->OnCommand(id);
        QApplication::processEvents();
        CPictureWnd* view = CPictureWnd::PictureWindows().back();
        ASSERT_EQ(drawn.size(), 1u) << id;
        EXPECT_TRUE(drawn[0].rebuild) << id;
        EXPECT_DOUBLE_EQ(drawn[0].eyeY, -10.0) << id;
        EXPECT_EQ(QSize(drawn[0].width, drawn[0].height), view->widget()->size()) << id;
        // The scene stays for the moving camera and later refreshes.
        ASSERT_NE(view->GetRenderer(), nullptr) << id;
        EXPECT_FALSE(view->GetRenderer()->Stories().empty()) << id;
        delete view;
    }
    CPictureWnd::SetViewRenderer(previous);
}

// A resized view is drawn once, at its new size, from the scene it keeps (a large scene is
// costly to build), and the picture is the one a scene built afresh shows at that size. The
// scene stays for the camera's next move. The line view stands for both kinds, as above.
TEST_F(RenderCommandTest, AResizedViewDrawsOnceFromItsKeptScene)
{
    ASSERT_TRUE(frame->OpenProject(ProjectWithCamera(), true));
    CDrawWnd* story = CurrentProject()->GetStory(0)->GetWindow();
    CLightSource* camera = LastLightIn(*story);
    ASSERT_NE(camera, nullptr);
    // Columns before the camera, so that the pictures compared are not empty.
    for (const POINT2D at : {POINT2D{0.0, 0.0}, POINT2D{-3.0, 2.0}, POINT2D{3.0, 4.0}}) {
        auto* column = new CColumn(story);
        column->AssignNewId();
        column->SetOrigin(at);
        story->GetObjects().Add(column);
        column->ConnectNew();
        column->SetRectangle(0.5, 0.5, 0.25, 0.25);
    }
    story->Regenerate();
    frame->resize(900, 700);
    frame->show();
    QApplication::processEvents();
    struct DRAWN {
        QSize size;
        bool rebuild;
    };
    static std::vector<DRAWN> drawn;
    static CCameraViewRenderer lines;
    const CPictureWnd::ViewRenderer previous = CPictureWnd::SetViewRenderer(
        [](CRenderer& renderer, int32_t mode, int width, int height, bool, uint32_t background) {
            drawn.push_back({QSize(width, height), renderer.Stories().empty()});
            return lines.Draw(renderer, mode, width, height, background);
        });
    auto* view = new CPictureWnd(std::make_unique<CRenderer>(CPictureWnd::MODE_PERSPECTIVE, "YOL"), 320, 240,
                                 frame.get());
    view->SetMode(CPictureWnd::MODE_PERSPECTIVE);
    view->SetAskOnClose(false);
    view->SetCamera(camera);
    view->Create("YOL", false);
    struct CASE {
        const char* name;
        std::function<void()> prepare, resize;
    };
    const CASE cases[] = {
        {"border dragged", [&] { view->showNormal(); }, [&] { view->resize(view->size() + QSize(40, 30)); }},
        {"maximised", [&] { view->showNormal(); }, [&] { view->showMaximized(); }},
        // The old window handler drew a second time here and dropped the scene.
        {"main frame resized with the view maximised", [&] { view->showMaximized(); },
         [&] { frame->resize(frame->size() + QSize(60, 40)); }},
    };
    for (const CASE& c : cases) {
        frame->MdiArea()->setActiveSubWindow(view);
        c.prepare();
        QApplication::processEvents();
        const QSize before = view->widget()->size();
        drawn.clear();
        c.resize();
        QApplication::processEvents();
        const QSize client = view->widget()->size();
        ASSERT_NE(client, before) << c.name;
        ASSERT_EQ(drawn.size(), 1u) << c.name;
        EXPECT_EQ(drawn[0].size, client) << c.name;
        EXPECT_FALSE(drawn[0].rebuild) << c.name;
        ASSERT_NE(view->GetRenderer(), nullptr) << c.name;
        EXPECT_FALSE(view->GetRenderer()->Stories().empty()) << c.name;
        const QImage resized = view->Picture();
        ASSERT_EQ(resized.size(), client) << c.name;
        QImage plain(client, resized.format());
        plain.fill(resized.pixel(0, 0));
        EXPECT_FALSE(resized == plain) << c.name;
        // A scene built afresh shows the same picture at that size.
        view->Refresh();
        EXPECT_TRUE(drawn.back().rebuild) << c.name;
        EXPECT_TRUE(view->Picture() == resized) << c.name;
    }
    // The camera moves: drawn again from the same scene.
    drawn.clear();
    view->FollowCamera();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FALSE(drawn[0].rebuild);
    delete view;
    CPictureWnd::SetViewRenderer(previous);
}

// The views the camera commands open follow their camera: each drawing stands where the camera
// stands now, quickly while it moves; the idle refresh builds the scene again at full quality.
TEST_F(RenderCommandTest, AnOpenedViewFollowsItsCameraLiveAndRefreshesAtIdle)
{
    CProject project("CANLI");
    SetCurrentProject(&project);
    project.GetStory(0)->SetElevation(3.0);
    CLightSource camera(project.GetStory(0)->GetWindow(), CLightSource::KIND_CAMERA);
    camera.SetVertex(0, 1.0, 2.0, 1.5);
    camera.SetPlanAngle(90.0);
    struct DRAWN {
        double x, y, z, angleZ;
        bool live;
        bool rebuild;
    };
    static std::vector<DRAWN> drawn;
    drawn.clear();
    const CPictureWnd::ViewRenderer previous = CPictureWnd::SetViewRenderer(
        [](CRenderer& renderer, int32_t, int width, int height, bool, uint32_t) {
            const CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
            drawn.push_back({record.GetDouble(RenderField::EyeX), record.GetDouble(RenderField::EyeY),
                             record.GetDouble(RenderField::EyeZ), record.GetDouble(RenderField::AngleZ),
                             renderer.IsLiveCamera(), renderer.Stories().empty()});
            // Something stands in the kept scene from now on.
            if (renderer.Stories().empty())
                renderer.BuildSceneFromFaces(CFaceModel());
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::white);
            return image;
        });
    const double globalEyeX = TheSettings().Record(RENDER_DEFAULTS).GetDouble(RenderField::EyeX);
    QPointer<QObject> opened = dynamic_cast<QObject*>(OpenCameraView(CCameraView::MODE_PERSPECTIVE, "YOL", 40, 30));
    ASSERT_FALSE(opened.isNull());
    auto* view = qobject_cast<CPictureWnd*>(opened.data());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "YOL");
    EXPECT_EQ(view->GetMode(), CCameraView::MODE_PERSPECTIVE);
    // A line view paints its picture; an OpenGL view has a context to draw a moving camera in.
    EXPECT_EQ(view->findChild<QOpenGLWidget*>(), nullptr);
    {
        CPictureWnd openGL(std::make_unique<CRenderer>(CRenderer::KIND_OPENGL, "GL"), 20, 10, nullptr);
        openGL.SetMode(CCameraView::MODE_OPENGL);
        EXPECT_NE(openGL.findChild<QOpenGLWidget*>(), nullptr);
        EXPECT_FALSE(openGL.IsShowingLiveFrame());
    }
    view->SetCamera(&camera);
    drawn.clear();
    view->FollowCamera();
    camera.SetVertex(0, 4.0, 5.0, 1.5);
    camera.SetPlanAngle(180.0);
    view->FollowCamera();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[1].x, 4.0);
    EXPECT_DOUBLE_EQ(drawn[1].y, 5.0);
    EXPECT_DOUBLE_EQ(drawn[1].z, 4.5);   // the story's elevation added
    EXPECT_DOUBLE_EQ(drawn[1].angleZ, 90.0);
    EXPECT_TRUE(drawn[1].live);
    EXPECT_FALSE(drawn[1].rebuild);
    EXPECT_FALSE(view->GetRenderer()->IsLiveCamera());
    // The global settings keep their eye.
    EXPECT_DOUBLE_EQ(TheSettings().Record(RENDER_DEFAULTS).GetDouble(RenderField::EyeX), globalEyeX);
    // The move ends: the view is drawn again from a new scene, once, when the program is idle.
    camera.Regenerate();
    frame->RefreshPictureWindows();
    QApplication::processEvents();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn[2].rebuild);
    EXPECT_FALSE(drawn[2].live);
    EXPECT_FALSE(frame->PictureWindowsNeedRefresh());
    view->CloseView();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(camera.GetPictureWindow(), nullptr);
    CPictureWnd::SetViewRenderer(previous);
    SetCurrentProject(nullptr);
}

// The animation as the user runs it: each frame is ray-traced into the one picture window and
// written as a numbered BMP file beside the chosen name; the window stays with the last frame
// and the render settings keep their camera.
TEST_F(RenderCommandTest, AnAnimationWritesItsFramesAsNumberedBmpFiles)
{
    CProject project("ANİMASYON");
    SetCurrentProject(&project);
    CDrawWnd* window = project.GetStory(0)->GetWindow();
    auto path = std::make_unique<CCameraPath>(window);
    path->AddKey(0.0, -10.0, 1.6, 0.0, 90.0, 0.0);
    path->AddKey(2.0, -10.0, 1.6, 0.0, 80.0, 0.0);
    path->AssignNewId();
    CCameraPath& added = *path;
    window->GetObjects().Add(path.release());
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetInt(RenderField::AnimationFrames, 2);
    record.SetInt(RenderField::AnimationStart, 1);
    record.SetInt(RenderField::ResolutionX, 16);
    record.SetInt(RenderField::ResolutionY, 12);
    const double eyeX = record.GetDouble(RenderField::EyeX);
    const size_t windowsBefore = CPictureWnd::PictureWindows().size();
    {
        CCameraAnimDlg dialog(*window, added, nullptr);
        dialog.RenderFrames(dir.File("FLIGHT.BMP"));
        ASSERT_NE(dialog.View(), nullptr);
    }
    for (const char* name : {"FLI00000.bmp", "FLI00001.bmp", "FLI00002.bmp"}) {
        const CDib frame(dir.File(name));
        ASSERT_FALSE(frame.IsEmpty()) << name;
        EXPECT_EQ(frame.Width(), 16u) << name;
        EXPECT_EQ(frame.Height(), 12u) << name;
    }
    EXPECT_FALSE(FileExists(dir.File("FLI00003.bmp")));
    ASSERT_EQ(CPictureWnd::PictureWindows().size(), windowsBefore + 1);
    const CPictureWnd* shown = CPictureWnd::PictureWindows().back();
    EXPECT_EQ(shown->windowTitle().toStdString(), ResText(21370) + " - 3/3");
    EXPECT_TRUE(shown->IsSaved());
    EXPECT_EQ(shown->Picture().width(), 16);
    EXPECT_DOUBLE_EQ(TheSettings().Record(RENDER_DEFAULTS).GetDouble(RenderField::EyeX), eyeX);
    EXPECT_TRUE(driver.Boxes().empty());
    SetCurrentProject(nullptr);
}

// The section perspective as the user meets it, the plan maximised as it opens: the picture
// window stands at the picture's size, the picture fills its client area and the drawing of
// a row of columns wider than the view reaches both halves of it.
TEST_F(RenderCommandTest, TheSectionPerspectiveCoversItsWindow)
{
    const std::string path = dir.File("kesit.prj");
    {
        CProject project("KESİTLİ");
        SetCurrentProject(&project);
        CDrawWnd* window = project.GetStory(0)->GetWindow();
        for (int i = 0; i < 9; ++i) {
            auto* column = new CColumn(window);
            column->AssignNewId();
            column->SetOrigin({-8.0 + 2.0 * i, 2.0});
            window->GetObjects().Add(column);
            column->ConnectNew();
            column->SetRectangle(0.4, 0.4, 0.2, 0.2);
        }
        auto camera = std::make_unique<CLightSource>(window, CLightSource::KIND_CAMERA);
        camera->SetVertex(0, 0.0, -10.0, 1.6);
        camera->SetNumber(1);
        camera->AssignNewId();
        window->GetObjects().Add(camera.release());
        SECTION_LINE line;
        line.points = {{-10.0, 1.0}, {10.0, 1.0}};
        line.settings.fill(0);
        CRawRecord r(line.settings.data(), line.settings.size());
        r.SetByte(SectionSwitch::Columns, 1);
        r.SetByte(SectionSwitch::AllStories, 1);
        r.SetText(SectionField::Name, SectionField::NameField, "A");
        r.SetInt(SectionField::DirectionFlag, 1);
        project.sectionLines.push_back(line);
        ASSERT_TRUE(project.Save(path));
        SetCurrentProject(nullptr);
    }
    frame->resize(1200, 900);
    frame->show();
    ASSERT_TRUE(frame->OpenProject(path, true));
    ASSERT_NE(frame->MdiArea()->activeSubWindow(), nullptr);
    frame->MdiArea()->activeSubWindow()->showMaximized();
    CRawRecord record = TheSettings().Record(RENDER_DEFAULTS);
    record.SetInt(RenderField::ResolutionX, 320);
    record.SetInt(RenderField::ResolutionY, 240);
    for (size_t field : {RenderField::AngleX, RenderField::AngleY, RenderField::AngleZ})
        record.SetDouble(field, 0.0);
    const size_t before = CPictureWnd::PictureWindows().size();
    driver.AnswerDialog([](QDialog& dialog) {
        dialog.accept();
        return int(IDOK);
    });
    frame->OnCommand(11580);
    QApplication::processEvents();
    ASSERT_EQ(CPictureWnd::PictureWindows().size(), before + 1);
    CPictureWnd* window = CPictureWnd::PictureWindows().back();
    QApplication::processEvents();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_TRUE(frame->MdiArea()->viewport()->rect().contains(window->geometry()));
    ASSERT_EQ(window->Picture().size(), QSize(320, 240));
    EXPECT_EQ(window->widget()->size(), QSize(320, 240));
    const QImage& picture = window->Picture();
    int left = 0, right = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                ++(x < picture.width() / 2 ? left : right);
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
    // The plan stays maximised under it.
    EXPECT_EQ(frame->MdiArea()->subWindowList().front()->isMaximized(), true);
    window->close();
    SetCurrentProject(nullptr);
}

} // namespace
