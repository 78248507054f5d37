#include "model/GpdModelFile.h"

#include "utilities/MessageBoxes.h"
#include "model/GpdFile.h"
#include "model/ModelLimitGuard.h"
#include "model/ObjectFactory.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/SafeFileSave.h"
#include "model/Story.h"
#include "model/ZelFile.h"
#include "platform/ModalDriver.h"
#include "platform/StatusBar.h"
#include "model/DrawWnd.h"

#include <algorithm>
#include <array>

namespace {

// The blocks the reader makes objects of.
constexpr std::array<const char*, 20> kReadKeywords = {
    "TEXT", "COLUMN", "BEAM", "SSEDGE", "AXIS", "SLAB2", "LINE", "ARC", "CIRCLE", "FOUNDATION",
    "FSEDGE", "SHOLE", "CONBEAM", "PANEL", "SFOUND", "LOAD", "ROOFPLANE", "ROOF", "WALL", "ASEDGE",
};

void ReportUnreadable(const std::string& path)
{
    std::string text;
    FormatResString(text, ZEL_FILE::IDS_UNREADABLE_FILE, path.c_str());
    MessageBoxText(text, MB_ICONINFORMATION);
}

// The next block; false when the end of the file cut it short or it never came, or when
// something read so far was damaged (a number that is not finite or beyond the model limit).
bool BlockRead(GPD_FILE& file)
{
    return file.GetError() == GPD_FILE::ERR_NONE && file.NextBlock() &&
           file.GetError() == GPD_FILE::ERR_NONE;
}

// Makes the project current for the lifetime of the scope (objects and joints read take
// their ids from the current project).
class CCurrentProjectScope {
public:
    explicit CCurrentProjectScope(CProject* project) : m_previous(CurrentProject())
    {
        SetCurrentProject(project);
    }
    ~CCurrentProjectScope() { SetCurrentProject(m_previous); }
    CCurrentProjectScope(const CCurrentProjectScope&) = delete;
    CCurrentProjectScope& operator=(const CCurrentProjectScope&) = delete;

private:
    CProject* m_previous;
};

} // namespace

// ---- writing ----------------------------------------------------------------------------

void CProject::WriteGpd(GPD_FILE& file) const
{
    file.BeginBlock("PROJECT");
    file.WriteString("PROJECT_NAME", m_name);
    file.WriteInt("STORY_COUNT", GetStoryCount());
    file.WriteInt("BASE_STORY", m_baseStoryIndex);
    file.WriteInt("NEXT_HANDLE", m_nextObjectId);
    file.EndBlock("PROJECT");
    for (const auto& story : m_stories)
        story->WriteGpd(file);
}

void CStory::WriteGpd(GPD_FILE& file) const
{
    file.BeginBlock("STORY");
    file.WriteString("STORY_NAME", m_name);
    file.WriteInt("STORY_NUMBER", m_number);
    file.WriteDouble("ELEVATION", m_elevation);
    file.WriteDouble("HEIGHT", m_height);
    file.EndBlock("STORY");
    if (m_window) {
        m_window->WriteGraphWindow(file);
    } else {
        CDrawWnd empty(nullptr, kWindowIconId, m_name);
        empty.WriteGraphWindow(file);
    }
}

bool SaveGpdFile(const std::string& path)
{
    CProject* project = CurrentProject();
    if (!project)
        return false;
    project->EndStepsUnderWay();
    CSafeFileSave save(path);
    if (!save.IsOpen()) {
        MessageBoxFileNotWritten(path);
        return false;
    }
    bool written = false;
    {
        GPD_FILE file(save.GetTempPath(), GPD_FILE::MODE_WRITE);
        if (file.IsOpen()) {
            try {
                file.WriteLine(kGpdFileMagic);
                project->WriteGpd(file);
                written = file.Close();
            } catch (GPD_FILE*) {
                file.Close();
            }
        }
    }
    if (!written) {
        save.Abandon();
        MessageBoxRes(CProject::IDS_NOT_ENOUGH_DISK, MB_ICONINFORMATION);
        return false;
    }
    if (!save.Commit()) {
        MessageBoxFileNotWritten(path);
        return false;
    }
    ShowStatusMessageId(IDS_GPD_SAVED);
    return true;
}

// ---- reading ----------------------------------------------------------------------------

void CProject::TakeGpdModel(CProject& source)
{
    DeleteStories();
    m_stories = std::move(source.m_stories);
    source.m_stories.clear();
    SetName(source.m_name);
    m_baseStoryIndex = source.m_baseStoryIndex;
    m_nextObjectId = source.m_nextObjectId;
    m_nextNodeId = source.m_nextNodeId;
    for (const auto& story : m_stories) {
        story->SetProject(this);
        story->OpenWindow(false);
    }
}

bool CProject::ReadGpd(GPD_FILE& file)
{
    DeleteStories();
    if (!BlockRead(file))
        return false;
    std::string name;
    file.GetString("PROJECT_NAME", name);
    SetName(name);
    int32_t storyCount = 0;
    file.GetInt("STORY_COUNT", storyCount);
    file.GetInt("BASE_STORY", m_baseStoryIndex);
    file.GetInt("NEXT_HANDLE", m_nextObjectId);
    // Stories are made as their blocks come, so that a damaged count cannot make more stories
    // than the file holds.
    for (int32_t i = 0; i < storyCount; ++i) {
        m_stories.push_back(std::make_unique<CStory>(std::string(), this, true));
        if (!m_stories.back()->ReadGpd(file))
            return false;
    }
    return true;
}

bool CStory::ReadGpd(GPD_FILE& file)
{
    if (!BlockRead(file))
        return false;
    std::string name;
    file.GetString("STORY_NAME", name);
    SetName(name);
    m_number = 0;
    file.GetInt("STORY_NUMBER", m_number);
    file.GetCoordinate("ELEVATION", m_elevation);
    file.GetCoordinate("HEIGHT", m_height);
    const bool complete = m_window->ReadGraphWindow(file);
    if (m_project && m_project->GetWorkingMode() == CProject::MODE_FORMWORK) {
        std::string title;
        FormatResString(title, CDrawWnd::IDS_STORY_TITLE, m_name.c_str(), m_elevation + m_height);
        m_window->SetName(title);
    } else {
        m_window->SetName(m_name);
    }
    return complete;
}

bool ReadGpdObjects(GPD_FILE& file, CDrawWnd* window)
{
    bool complete = BlockRead(file);
    while (complete && file.GetBlockName() != "DUMMY") {
        const std::string& name = file.GetBlockName();
        const bool known = std::any_of(kReadKeywords.begin(), kReadKeywords.end(),
                                       [&name](const char* keyword) { return name == keyword; });
        if (known)
            if (GpdObjectCreator creator = FindGpdCreator(name))
                creator(file, window);
        complete = BlockRead(file);
    }
    // A damaged file is thrown away whole: its window is not worth regenerating.
    if (!complete)
        return false;
    window->PurgeDanglingIds();
    window->Regenerate();
    // Keys each within the limit may still add up beyond it (an origin plus a size): what a
    // saved project could not hold is damage here too.
    if (!CModelLimitGuard::Holds(*window)) {
        file.MarkDamaged();
        return false;
    }
    return true;
}

bool LoadGpdFile(const std::string& path)
{
    CProject* project = CurrentProject();
    if (!project)
        return false;
    GPD_FILE file(path, GPD_FILE::MODE_READ);
    std::string line;
    if (!file.IsOpen() || !file.ReadLine(line) || line != kGpdFileMagic) {
        file.Close();
        ReportUnreadable(path);
        return false;
    }
    // Read into a project aside, which stands in as the current one meanwhile; the open
    // project takes the model over only once the whole file was read.
    CProject read;
    read.SetWorkingMode(project->GetWorkingMode());
    read.SetNextObjectId(project->GetNextObjectId());
    read.SetNextNodeId(project->GetNextNodeId());
    bool complete = false;
    {
        CCurrentProjectScope scope(&read);
        // A model without stories is damage: taking it would leave the project none.
        complete = read.ReadGpd(file) && file.GetError() == GPD_FILE::ERR_NONE &&
                   read.GetStoryCount() > 0;
    }
    file.Close();
    if (!complete) {
        ReportUnreadable(path);
        return false;
    }
    project->TakeGpdModel(read);
    return true;
}
