/*
 * Holds a building project's stories and windows and keeps story numbers, elevations and window
 * links in step. Stories are listed from top to bottom, and m_baseStoryIndex marks the one
 * numbered 0, from which the numbers and elevations of the others are derived. Window indexes run
 * through the stories first and then through m_windows. Frames are opened, activated and closed
 * through ProjectHost. For editing, CopyTo fills a second project and TakeEditedStories moves its
 * stories back.
 */
#include "model/Project.h"

#include "model/ProjectHost.h"
#include "model/Story.h"
#include "platform/Cp1254.h"
#include "platform/StringTable.h"
#include "model/DrawWnd.h"

#include <algorithm>
#include <unordered_set>

namespace {
CProject* g_currentProject = nullptr;
} // namespace

CProject* CurrentProject()
{
    return g_currentProject;
}

void SetCurrentProject(CProject* project)
{
    g_currentProject = project;
}

CProject::CProject() = default;

CProject::CProject(const std::string& name) : m_name(Utf8Truncate(name, kNameField - 1))
{
    auto story = std::make_unique<CStory>(ResText(IDS_STORY_GROUND_FLOOR), this, true);
    story->SetHeight(CStory::kDefaultHeight);
    story->PutElevation(0.0);
    m_stories.push_back(std::move(story));
    RenumberStories();
}

CProject::~CProject()
{
    DeleteStories();
}

void CProject::DeleteStories()
{
    m_stories.clear();
}

void CProject::SetName(const std::string& name)
{
    m_name = Utf8Truncate(name, kNameField - 1);
}

// ---- stories ----------------------------------------------------------------------------

CStory* CProject::GetStory(int32_t index) const
{
    if (index < 0 || index >= GetStoryCount())
        return nullptr;
    return m_stories[size_t(index)].get();
}

int32_t CProject::IndexOfStory(const CStory* story) const
{
    for (size_t i = 0; i < m_stories.size(); ++i)
        if (m_stories[i].get() == story)
            return int32_t(i);
    // A story that is not found gives the story count, not -1; RemoveStory relies on this.
    return GetStoryCount();
}

void CProject::RenumberStories()
{
    for (size_t i = 0; i < m_stories.size(); ++i)
        m_stories[i]->SetNumber(m_baseStoryIndex - int32_t(i));
}

CStory* CProject::InsertStory(int32_t index, bool withWindow)
{
    index = std::clamp(index, 0, GetStoryCount());
    auto story = std::make_unique<CStory>(std::string(), this, withWindow);
    CStory* result = story.get();
    m_stories.insert(m_stories.begin() + index, std::move(story));
    // A story put in at or above the base's place pushes the base down one, so the index must
    // follow it: with base 1, inserting at 1 places the new story directly above the base, now at
    // 2. Elevations are not touched here; UpdateElevations sets them.
    if (index <= m_baseStoryIndex)
        ++m_baseStoryIndex;
    result->SetHeight(CStory::kDefaultHeight);
    RenumberStories();
    return result;
}

void CProject::RemoveStory(CStory* story)
{
    const int32_t index = IndexOfStory(story);
    if (index < GetStoryCount())
        RemoveStoryAt(index);
}

void CProject::RemoveStoryAt(int32_t index)
{
    CStory* story = GetStory(index);
    if (!story)
        return;
    // The frame is closed while the story still exists, because the erase below destroys it.
    if (CDrawWnd* window = story->GetWindow(); window && window->FrameExists())
        ProjectHost().CloseFrame(*window);
    m_stories.erase(m_stories.begin() + index);
    // Only removing a story above the base moves the base's place in the list.
    if (index < m_baseStoryIndex)
        --m_baseStoryIndex;
    RenumberStories();
}

void CProject::UpdateElevations()
{
    const int32_t b = m_baseStoryIndex;
    const CStory* base = GetStory(b);
    if (!base)
        return;
    // Going up, each story stands on the top of the one below: a base at 0 with height 3 and a
    // next story of height 2.8 give elevations 3 and then 5.8. The base itself is not changed.
    double v = base->GetElevation() + base->GetHeight();
    for (int32_t i = b - 1; i >= 0; --i) {
        m_stories[size_t(i)]->PutElevation(v);
        v += m_stories[size_t(i)]->GetHeight();
    }
    v = base->GetElevation();
    for (int32_t i = b + 1; i < GetStoryCount(); ++i) {
        // Going down, a story's own height is subtracted first, since its elevation is its floor:
        // below a base at 0, a height of 2.5 gives -2.5.
        v -= m_stories[size_t(i)]->GetHeight();
        m_stories[size_t(i)]->PutElevation(v);
    }
}

// ---- windows ----------------------------------------------------------------------------

int32_t CProject::GetWindowCount() const
{
    return GetStoryCount() + int32_t(m_windows.size());
}

CDrawWnd* CProject::GetWindow(int32_t index) const
{
    if (index < 0)
        return nullptr;
    if (index < GetStoryCount())
        return m_stories[size_t(index)]->GetWindow();
    // With three stories, index 4 is m_windows[1]. A story without a window gives null, so callers
    // must test the result.
    const size_t further = size_t(index - GetStoryCount());
    return further < m_windows.size() ? m_windows[further].get() : nullptr;
}

void CProject::AddFurtherWindow(std::shared_ptr<CDrawWnd> window)
{
    // Null is dropped here because RedrawAllWindows uses the entries without a test.
    if (window)
        m_windows.push_back(std::move(window));
}

void CProject::CloseWindow(CDrawWnd* window)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [window](const auto& w) { return w.get() == window; });
    if (it == m_windows.end())
        return;
    // The local pointer keeps the window alive until its frame is closed, although the list no
    // longer holds it. Story windows are not in this list, so they are left alone.
    std::shared_ptr<CDrawWnd> taken = std::move(*it);
    m_windows.erase(it);
    if (taken->FrameExists())
        ProjectHost().CloseFrame(*taken);
}

void CProject::ClaimWindows()
{
    for (const auto& story : m_stories)
        if (CDrawWnd* window = story->GetWindow())
            window->SetStory(story.get());
}

void CProject::ShowWindows()
{
    CProjectHost& host = ProjectHost();
    for (int32_t i = 0; i < GetWindowCount(); ++i) {
        CDrawWnd* window = GetWindow(i);
        if (window && window->WasOpenWhenSaved() && !window->FrameExists())
            host.CreateFrame(*window, false);
    }
    // Activation waits until the frames exist. The index is then set to -1, for which GetWindow
    // gives null, so a second call activates nothing unless it is set again.
    if (CDrawWnd* active = GetWindow(activeWindowIndex); active && active->FrameExists())
        host.ActivateFrame(*active);
    activeWindowIndex = -1;
}

void CProject::RedrawAllWindows(bool furtherWindows)
{
    for (const auto& story : m_stories)
        if (CDrawWnd* window = story->GetWindow())
            window->Regenerate();
    if (furtherWindows)
        for (const auto& window : m_windows)
            window->Regenerate();
}

// ---- state ------------------------------------------------------------------------------

bool CProject::IsModified() const
{
    if (m_modified)
        return true;
    // Unsaved changes in a window count as changes to the project, even when m_modified is false.
    for (int32_t i = 0; i < GetWindowCount(); ++i)
        if (const CDrawWnd* window = GetWindow(i); window && window->HasUnsavedChanges())
            return true;
    return false;
}

void CProject::SetFormworkMode()
{
    if (m_workingMode == MODE_FORMWORK)
        return;
    for (const auto& story : m_stories)
        if (CDrawWnd* window = story->GetWindow()) {
            window->RefreshStoryTitle();
            window->Invalidate();
        }
    m_workingMode = MODE_FORMWORK;
    ProjectHost().UpdateTitle();
}

void CProject::ToggleWorkingMode()
{
    const bool toFormwork = m_workingMode != MODE_FORMWORK;
    for (const auto& story : m_stories)
        if (CDrawWnd* window = story->GetWindow()) {
            if (toFormwork)
                window->RefreshStoryTitle();
            else
                window->ResetStoryTitle();
            window->Invalidate();
        }
    m_workingMode = toFormwork ? MODE_FORMWORK : MODE_ARCHITECTURAL;
    ProjectHost().UpdateTitle();
    // Regenerating needs a second loop: it runs after m_workingMode has changed, so the windows
    // are rebuilt under the new mode.
    for (const auto& story : m_stories)
        if (CDrawWnd* window = story->GetWindow())
            window->Regenerate();
}

// ---- copies -----------------------------------------------------------------------------

void CProject::CopyTo(CProject& destination) const
{
    // Copying onto itself would append the section line and window lists to themselves.
    if (&destination == this)
        return;
    destination.m_workingMode = m_workingMode;
    destination.m_name = m_name;
    destination.m_path = m_path;
    destination.m_nextObjectId = m_nextObjectId;
    destination.m_nextNodeId = m_nextNodeId;
    destination.infoTexts = infoTexts;
    destination.constructionArea = constructionArea;
    destination.footprintArea = footprintArea;
    destination.totalFloorArea = totalFloorArea;
    destination.totalStories = totalStories;
    destination.storiesAboveGround = storiesAboveGround;

    // The destination gets exactly as many stories as the source.
    while (destination.GetStoryCount() < GetStoryCount())
        destination.InsertStory(0, false);
    while (destination.GetStoryCount() > GetStoryCount())
        destination.RemoveStoryAt(0);
    for (int32_t i = 0; i < GetStoryCount(); ++i) {
        CStory& target = *destination.m_stories[size_t(i)];
        target.SetWindow(nullptr);
        m_stories[size_t(i)]->CopyDataTo(target);
        // Set after CopyDataTo, so the story belongs to the destination whatever the copy carried
        // over.
        target.SetProject(&destination);
    }
    // Set after the stories are matched, because InsertStory and RemoveStoryAt shift this index.
    destination.m_baseStoryIndex = m_baseStoryIndex;

    destination.sectionLines.insert(destination.sectionLines.end(), sectionLines.begin(),
                                    sectionLines.end());
    // Section lines and windows are added after those the destination already holds, unlike the
    // plain fields, which are replaced. The windows are shared pointers, so both projects then
    // hold the same window objects.
    destination.m_windows.insert(destination.m_windows.end(), m_windows.begin(), m_windows.end());
    tableA.CopyTo(destination.tableA);
    tableB.CopyTo(destination.tableB);
    destination.reservedValues = reservedValues;
    destination.reservedFlags = reservedFlags;
    destination.nextSectionNumber = nextSectionNumber;
}

void CProject::TakeEditedStories(CProject& copy)
{
    if (&copy == this)
        return;
    // The old stories stay alive here until their windows have been compared with the new ones.
    // Only stories, base index, name and id counters come over from the copy.
    std::vector<std::unique_ptr<CStory>> previous = std::move(m_stories);
    m_stories = std::move(copy.m_stories);
    copy.m_stories.clear();
    // The index is kept within the list: 5 with three stories becomes 2.
    m_baseStoryIndex = m_stories.empty() ? 0 : std::clamp(copy.m_baseStoryIndex, 0, GetStoryCount() - 1);
    copy.m_baseStoryIndex = 0;
    SetName(copy.m_name);
    // The larger counter wins, so ids given out in either project are not given out again: 120 and
    // 135 give 135.
    m_nextObjectId = std::max(m_nextObjectId, copy.m_nextObjectId);
    m_nextNodeId = std::max(m_nextNodeId, copy.m_nextNodeId);
    std::unordered_set<const CDrawWnd*> kept;
    for (const auto& story : m_stories) {
        story->SetProject(this);
        kept.insert(story->GetWindow());
    }
    // A window that a new story also uses keeps its frame; other open frames of the old stories
    // are closed.
    for (const auto& story : previous)
        if (CDrawWnd* window = story->GetWindow(); window && !kept.count(window) && window->FrameExists())
            ProjectHost().CloseFrame(*window);
    previous.clear();
    // Runs last, so that the remaining windows point to the new stories and not to the ones just
    // destroyed.
    ClaimWindows();
}
