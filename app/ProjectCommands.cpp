// The main frame's project commands: new, open, close, save, save as, the recent files, a
// file dropped on the frame, open all stories, and the autosave of the timer.

#include "app/MainFrame.h"

#include "app/DesignerApp.h"
#include "app/MainStatusBar.h"
#include "app/PictureWnd.h"
#include "app/PreviewFileDlg.h"
#include "app/ProgressDlg.h"
#include "app/RecentFiles.h"
#include "app/ToolbarManager.h"
#include "widgets/ZelFileDlg.h"
#include "app/CoordBar.h"
#include "app/toolbars/ZelMenuBar.h"
#include "app/toolbars/ZelToolbarButton.h"
#include "model/Command.h"
#include "model/DrawWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/Story.h"
#include "platform/MessagePump.h"
#include "platform/StringTable.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"
#include "view/DrawWndFrame.h"
#include "render/TextureCache.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <filesystem>

namespace {

enum : int {
    IDS_PROJECT_CHANGED = 24910,     // "Proje değişti, kaydedilsin mi ?"
    IDS_NOT_FOUND = 24300,           // "%s Bulunamadı."
    IDS_UNKNOWN_FORMAT = 20250,      // "Dosya formatı tanınamadı."
    IDS_AUTOSAVE = 20880,            // "Otomatik kayıt !"
    IDS_PROJECT_FILTER = 21210,
    IDS_OPEN_PROJECT_TITLE = 21240,  // "Proje Yükle"
    IDS_SAVE_PROJECT_TITLE = 21250,  // "Proje Kaydet"
    IDS_UNNAMED_PROJECT = 21360,     // "İSİMSİZ PROJE"
    // The light and camera fields a new project resets (offsets in both records).
    kLightResetField1 = 12,
    kLightResetField2 = 20,
};

// The Project menu of the menu bar.
CZelToolbarMenuButton* ProjectMenu(CZelMenuBar* bar)
{
    if (!bar)
        return nullptr;
    for (CZelToolbarMenuButton* button : bar->Buttons())
        if (button->m_strText == "&Proje")
            return button;
    return nullptr;
}

// Removes the recent-file entries from every menu of the bar.
void RemoveRecentFileItems(std::vector<std::unique_ptr<CZelToolbarMenuButton>>& items)
{
    std::erase_if(items, [](const std::unique_ptr<CZelToolbarMenuButton>& item) {
        return item->m_nID >= ID_RECENT_FILE_FIRST && item->m_nID <= ID_RECENT_FILE_LAST;
    });
    for (auto& item : items)
        RemoveRecentFileItems(item->SubItems());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The project the frame owns

void CMainFrame::SetProject(std::unique_ptr<CProject> project)
{
    m_project = std::move(project);
    SetCurrentProject(m_project.get());
}

void CMainFrame::DeleteProject()
{
    CProject* current = CurrentProject();
    // Picture windows keep no reference into the project once it goes.
    for (CPictureWnd* picture : CPictureWnd::PictureWindows())
        picture->SetKeyboardTarget(nullptr);
    SetCurrentProject(nullptr);
    if (m_project.get() == current)
        m_project.reset();
    m_pActiveDrawWnd = nullptr;
    if (m_pCoordBar)
        m_pCoordBar->Attach(nullptr);
    // Every close, whatever follows it (an open that fails, for one), leaves no trace of the
    // project in the title or the layer box.
    ClearComboButtons(ID_LAYER_COMBO);
    UpdateTitle();
}

bool CMainFrame::ReleaseProject()
{
    // A window that refused to close (its own question was cancelled) stops the command: the
    // project it belongs to must not go while the window shows it.
    if (!CloseAllWindows())
        return false;
    DeleteProject();
    return true;
}

bool CMainFrame::AskToSaveProject()
{
    CProject* project = CurrentProject();
    if (!project || !project->IsModified())
        return true;
    const int answer = MessageBoxRes(IDS_PROJECT_CHANGED, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDNO)
        return true;
    // A save that was cancelled or failed keeps the project and stops the command.
    return SaveProject();
}

bool CMainFrame::SaveProject()
{
    CProject* project = CurrentProject();
    if (!project)
        return false;
    if (project->GetPath().empty())
        return SaveProjectAs();
    if (!project->Save(project->GetPath()))
        return false;
    project->SetModified(false);
    return true;
}

bool CMainFrame::SaveProjectAs()
{
    CProject* project = CurrentProject();
    if (!project)
        return false;
    // A save dialog: a new name is taken, an existing file is replaced after a question.
    CZelFileDlg dialog(false, "PRJ", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ResText(IDS_PROJECT_FILTER), this);
    dialog.SetTitle(ResText(IDS_SAVE_PROJECT_TITLE));
    if (dialog.DoModal() != IDOK)
        return false;
    const std::string path = dialog.GetPathName();
    // Path, title and recent files change only once the file is written.
    if (!project->Save(path))
        return false;
    project->SetPath(path);
    project->SetModified(false);
    UpdateRecentFiles(path);
    UpdateTitle();
    return true;
}

void CMainFrame::OnNewProject()
{
    if (!AskToSaveProject() || !ReleaseProject())
        return;
    SetProject(std::make_unique<CProject>(ResText(IDS_UNNAMED_PROJECT)));
    ShowMessage({});
    m_project->GetStory(0)->OpenWindow(true);
    UpdateTitle();
    for (SettingsRecord record : {LIGHT_DEFAULTS, LIGHT_DEFAULTS_2}) {
        CRawRecord light = TheSettings().Record(record);
        light.SetInt(kLightResetField1, 1);
        light.SetInt(kLightResetField2, 1);
    }
}

void CMainFrame::OnOpenProject()
{
    if (!AskToSaveProject()) {
        ShowMessage({});
        return;
    }
    CPreviewFileDlg dialog(true, "PRJ", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ResText(IDS_PROJECT_FILTER), this);
    dialog.SetTitle(ResText(IDS_OPEN_PROJECT_TITLE));
    if (dialog.DoModal() == IDOK && ReleaseProject())
        OpenProject(dialog.GetPathName(), true);
    ShowMessage({});
}

bool CMainFrame::OpenProject(const std::string& path, bool showMissing)
{
    if (!FileExists(path)) {
        if (showMissing) {
            std::string text;
            FormatResString(text, IDS_NOT_FOUND, path.c_str());
            MessageBoxText(text, MB_ICONINFORMATION);
        }
        return false;
    }
    std::unique_ptr<CProject> project;
    {
        CProgressScope progress(1);
        if (progress.get())
            progress->SetLine(path, 0);
        // An unreadable file is reported by the reader and leaves no stories.
        project = std::make_unique<CProject>(true, path);
    }
    if (project->GetStoryCount() == 0)
        return false;
    project->SetPath(path);
    SetProject(std::move(project));
    // The project's settings may size textures differently: OpenGL views read them afresh.
    ClearRenderMeshes();
    m_project->RedrawAllWindows(true);
    m_project->ShowWindows();
    // A file saved with no window open shows its first story.
    bool shown = false;
    for (int32_t i = 0; i < m_project->GetWindowCount() && !shown; ++i)
        if (CDrawWnd* window = m_project->GetWindow(i); window && window->FrameExists())
            shown = true;
    if (!shown)
        m_project->GetStory(0)->OpenWindow(true);
    UpdateTitle();
    // A project stored in formwork mode shows its windows as formwork plans.
    if (m_project->GetWorkingMode() == CProject::MODE_FORMWORK) {
        m_project->SetWorkingMode(CProject::MODE_ARCHITECTURAL);
        m_project->SetFormworkMode();
    }
    UpdateRecentFiles(path);
    return true;
}

void CMainFrame::OnCloseProject()
{
    if (!AskToSaveProject() || !ReleaseProject())
        return;
    UpdateTitle();
}

void CMainFrame::OnOpenAllStories()
{
    CProject* project = CurrentProject();
    if (!project)
        return;
    for (int32_t i = 0; i < project->GetStoryCount(); ++i)
        project->GetStory(i)->OpenWindow(false);
}

// ---------------------------------------------------------------------------------------------
// Recent files

void CMainFrame::UpdateRecentFiles(const std::string& path)
{
    RECENT_FILES entries = ReadRecentFiles();
    if (!path.empty()) {
        entries = PutFirstInRecentFiles(entries, path);
        WriteRecentFiles(entries);
    }
    CZelToolbarMenuButton* menu = ProjectMenu(m_pMenuBar);
    if (!menu)
        return;
    for (CZelToolbarMenuButton* button : m_pMenuBar->Buttons())
        RemoveRecentFileItems(button->SubItems());
    // Before the menu's last two entries (the separator and the exit).
    auto& items = menu->SubItems();
    size_t at = items.size() >= 2 ? items.size() - 2 : items.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].empty())
            continue;
        auto item = std::make_unique<CZelToolbarMenuButton>(unsigned(ID_RECENT_FILE_FIRST + i), nullptr, -1,
                                                            RecentFileMenuText(int(i), entries[i]));
        items.insert(items.begin() + std::ptrdiff_t(at++), std::move(item));
    }
    if (CZelPopupMenu* popup = m_pMenuBar->PopupOf(menu))
        popup->Rebuild();
}

bool CMainFrame::OnRecentFile(unsigned id)
{
    if (id < ID_RECENT_FILE_FIRST || id > ID_RECENT_FILE_LAST)
        return false;
    if (AskToSaveProject() && ReleaseProject())
        OpenRecentFile(id, true);
    return true;
}

void CMainFrame::OpenRecentFile(unsigned id, bool showMissing)
{
    if (id < ID_RECENT_FILE_FIRST || id > ID_RECENT_FILE_LAST)
        return;
    const std::string path = ReadRecentFiles()[id - ID_RECENT_FILE_FIRST];
    if (!path.empty())
        OpenProject(path, showMissing);
}

// ---------------------------------------------------------------------------------------------
// Dropped files

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    OnDropFiles(paths);
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    const std::string path = paths.front().substr(0, 1023);
    // Only a project file by its exact extension.
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || path.substr(dot + 1) != "prj") {
        MessageBoxRes(IDS_UNKNOWN_FORMAT, MB_ICONINFORMATION);
        return;
    }
    if (AskToSaveProject() && ReleaseProject())
        OpenProject(path, true);
}

// ---------------------------------------------------------------------------------------------
// The project's windows

void CMainFrame::OnSelectProjectWindow(int index)
{
    CProject* project = CurrentProject();
    if (!project)
        return;
    CDrawWnd* window = project->GetWindow(index);
    if (!window)
        return;
    if (window->FrameExists())
        ActivateDrawFrame(*window);
    else
        CreateDrawFrame(*window, false);
}

void CMainFrame::RequestIdleRefresh()
{
    if (m_idleRefreshPending)
        return;
    m_idleRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_idleRefreshPending = false;
        if (const CProject* project = CurrentProject())
            for (int32_t i = 0; i < project->GetWindowCount(); ++i)
                if (CDrawWnd* window = project->GetWindow(i); window && window->FrameExists())
                    window->Invalidate();
    });
}

void CMainFrame::SetPictureWindowsNeedRefresh(bool on)
{
    const bool scheduled = m_bRefreshPictureWindows;
    m_bRefreshPictureWindows = on;
    if (!on || scheduled)
        return;
    QTimer::singleShot(0, this, [this] {
        if (!m_bRefreshPictureWindows)
            return;
        m_bRefreshPictureWindows = false;
        // A copy: a window may go while others draw.
        const std::vector<CPictureWnd*> pictures = CPictureWnd::PictureWindows();
        for (CPictureWnd* picture : pictures)
            picture->Refresh();
    });
}

// ---------------------------------------------------------------------------------------------
// Autosave

bool CMainFrame::IsBusyForAutosave() const
{
    if (m_progressNesting > 0 || IsPumpingMessages() || QApplication::activeModalWidget())
        return true;
    const CProject* project = CurrentProject();
    if (!project)
        return false;
    for (int32_t i = 0; i < project->GetWindowCount(); ++i) {
        const CDrawWnd* window = project->GetWindow(i);
        if (!window)
            continue;
        if (window->GetTransparentCommand())
            return true;
        if (window->HasStepUnderWay())
            return true;
    }
    return false;
}

void CMainFrame::OnTimer()
{
    ++m_tickCount;
    CProject* project = CurrentProject();
    if (!project || m_autosaving)
        return;
    const GENERAL_OPTIONS& options = TheGeneralOptions();
    if (!IsAutosaveDue(m_tickCount, m_lastAutosaveTick, options.GetInt(GENERAL_OPTIONS::AutosaveMinutes)))
        return;
    if (!options.GetByte(GENERAL_OPTIONS::Autosave)) {
        m_lastAutosaveTick = m_tickCount;
        return;
    }
    // The user is in the middle of something: the next tick tries again.
    if (IsBusyForAutosave())
        return;
    Autosave();
}

void CMainFrame::Autosave()
{
    CProject* project = CurrentProject();
    const std::string path = AutosavePath(GetProgramFolder(), project->GetPath());
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // Ticks that arrive while the save pumps messages start no second save.
    m_lastAutosaveTick = m_tickCount + 100000;
    ShowMessageId(IDS_AUTOSAVE);
    m_autosaving = true;
    // The project's own path and its unsaved state stay as they are.
    project->Save(path, true);
    m_autosaving = false;
    m_lastAutosaveTick = m_tickCount;
}
