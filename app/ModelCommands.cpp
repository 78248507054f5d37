// The main frame's commands that bring a model or a picture in, or open a plain 2D drawing
// window, and the switch between the architectural and the formwork plan.

#include "app/MainFrame.h"

#include "app/PictureWnd.h"
#include "app/PreviewFileDlg.h"
#include "widgets/ZelFileDlg.h"
#include "model/DrawWnd.h"
#include "model/DrawingWindows.h"
#include "model/Story.h"
#include "platform/ModalDriver.h"
#include "model/GpdModelFile.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "render/LightSource.h"
#include "render/Renderer.h"
#include "render/dialogs/RenderSettingsSheet.h"
#include "platform/StringTable.h"
#include "platform/WaitCursor.h"
#include "structure/EarlierImport.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"
#include "view/MDIChildBase.h"

#include <algorithm>
#include <memory>

namespace {

enum : int {
    IDS_SAVE_GPD_TITLE = 23750,   // "Genel Proje Datası Kaydet"
    IDS_LOAD_GPD_TITLE = 23760,   // "Genel Proje Datası Yükle"
    IDS_BMP_FILTER = 21270,       // "BMP Dosyaları (*.bmp)|*.bmp|"
    IDS_LOAD_BMP_TITLE = 21430,   // "BMP Yükle"
    IDS_UNNAMED_PROJECT = 21360,  // "İSİMSİZ PROJE"
    IDS_RENDER_TITLE = 21370,     // "RENDER"
    IDS_PERSPECTIVE_TITLE = 21380, // "PERSPEKTİF"
    IDS_IMPORT_NO_UNDO = 24310,   // the import cannot be undone; go on?
};

} // namespace

void CMainFrame::OnSaveGpd()
{
    if (!CurrentProject())
        return;
    CZelFileDlg dialog(false, "GPD", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ResText(IDS_GPD_FILE_FILTER), this);
    dialog.SetTitle(ResText(IDS_SAVE_GPD_TITLE));
    if (dialog.DoModal() != IDOK)
        return;
    // The writer reports success and failure itself.
    SaveGpdFile(dialog.GetPathName());
}

bool CMainFrame::ReplaceWithEmptyProject()
{
    // The save question may keep the open project (Cancel, or a save that was not done).
    if (!AskToSaveProject() || !ReleaseProject())
        return false;
    UpdateTitle();
    SetProject(std::make_unique<CProject>(ResText(IDS_UNNAMED_PROJECT)));
    return true;
}

void CMainFrame::OnLoadGpd()
{
    // The file first: cancelling it changes nothing, even with a changed project.
    CZelFileDlg dialog(true, "GPD", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ResText(IDS_GPD_FILE_FILTER), this);
    dialog.SetTitle(ResText(IDS_LOAD_GPD_TITLE));
    if (dialog.DoModal() != IDOK)
        return;
    if (!ReplaceWithEmptyProject())
        return;
    {
        CWaitCursor wait;
        // A file that cannot be read is reported; the new empty project stays.
        LoadGpdFile(dialog.GetPathName());
    }
    UpdateTitle();
}

void CMainFrame::OnImportEarlier()
{
    if (MessageBoxRes(IDS_IMPORT_NO_UNDO, MB_YESNO) != IDYES)
        return;
    if (!ReplaceWithEmptyProject())
        return;
    {
        CWaitCursor wait;
        // Each reader reports its own missing file and unplaceable lines; the project keeps
        // what could be placed, has no path, and counts as changed.
        ImportEarlierProject(GetProgramFolder());
    }
    // Without a story file the empty project's own story is shown.
    CProject* project = CurrentProject();
    bool shown = false;
    for (int32_t i = 0; project && i < project->GetStoryCount() && !shown; ++i)
        shown = project->GetStory(i)->GetWindow() && project->GetStory(i)->GetWindow()->FrameExists();
    if (project && !shown && project->GetStoryCount() > 0)
        project->GetStory(0)->OpenWindow(true);
    UpdateTitle();
}

void CMainFrame::OnLoadBitmap()
{
    CPreviewFileDlg dialog(true, "BMP", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ResText(IDS_BMP_FILTER), this);
    dialog.SetTitle(ResText(IDS_LOAD_BMP_TITLE));
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    // No project is needed: the picture window stands on its own.
    auto* picture = new CPictureWnd(path);
    picture->SetKind(CMDIChildBase::KIND_PICTURE);
    picture->Create(path, false);
}

void CMainFrame::OnCameraView(int32_t mode)
{
    if (!CurrentProject())
        return;
    // The render settings sheet chooses the camera; only "&Render" opens the view.
    std::string title;
    CLightSource* camera = nullptr;
    const int32_t sheetMode = mode == CPictureWnd::MODE_PERSPECTIVE ? CRenderSettingsSheet::MODE_PERSPECTIVE
                                                                    : CRenderSettingsSheet::MODE_OPENGL;
    if (RunRenderSettingsSheet(sheetMode, &title, false, &camera) != CRenderSettingsSheet::ID_RENDER)
        return;
    const CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    const int width = std::max(settings.GetInt(RenderField::ResolutionX), 10);
    const int height = std::max(settings.GetInt(RenderField::ResolutionY), 10);
    auto* picture = new CPictureWnd(std::make_unique<CRenderer>(mode, title), width, height);
    picture->SetMode(mode);
    picture->SetAskOnClose(false);
    if (title.empty())
        title = ResText(mode == CPictureWnd::MODE_PERSPECTIVE ? IDS_PERSPECTIVE_TITLE : IDS_RENDER_TITLE);
    // The view follows its camera from its first picture on.
    if (camera)
        picture->SetCamera(camera);
    picture->Create(title, false);
}

void CMainFrame::OnNew2DWindow()
{
    CreateDrawingWindow("2D", false, false);
}

void CMainFrame::OnFormworkMode()
{
    CProject* project = CurrentProject();
    if (!project)
        return;
    // No command runs across the switch, and Enter does not repeat one from before it.
    for (int32_t i = 0; i < project->GetStoryCount(); ++i) {
        CDrawWnd* window = project->GetStory(i)->GetWindow();
        if (!window)
            continue;
        window->BeginDeviceDraw();
        POINT2D origin{0.0, 0.0};
        window->ApplyDrawingAids(&origin);
        window->SetLastRepeatableCommand(0);
        window->CancelCommands();
        window->EndDeviceDraw();
    }
    project->ToggleWorkingMode();
    UpdateTitle();
}
