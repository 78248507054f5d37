#pragma once
// CProject: the open building project: its stories (top story first) with their plan
// windows, the further 2D drawing windows, the section lines, the counters from which every
// object id and joint id of the project is taken, the working mode, name, path and the
// project information. The project file carries besides the model a copy of the global
// settings blocks, the application's pen-thickness table and layer table, so that a project
// opened on another installation brings its defaults with it.
//
// Windows are shared, not copied, by CopyTo (the story table works on a copy of the story
// list): a window lives as long as the last project that refers to it.
//
// The project currently open is reachable from the model through CurrentProject(); the
// application sets it when it opens, creates or closes a project.

#include "geometry/Records.h"
#include "model/DoubleTables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawWnd;
class CStory;
class GPD_FILE;
class ZEL_FILE;

// One section or elevation cut line: its vertices and the section settings it was made with.
struct SECTION_LINE {
    static constexpr size_t kSettingsSize = 664;
    std::vector<POINT2D> points;
    std::array<uint8_t, kSettingsSize> settings{};
};

class CProject {
public:
    enum : int32_t { MODE_ARCHITECTURAL = 0, MODE_FORMWORK = 1 };
    // Fixed fields of the file, their NUL included.
    static constexpr size_t kNameField = 1024;
    static constexpr size_t kInfoField = 50;
    static constexpr int kInfoTextCount = 7;
    // The text that opens every project file (its NUL follows it in the file).
    static constexpr const char* kFileHeader =
        "ZEL BUILDING DESIGNER PROJECT FILE\r\nVer 3 SubVer 37\r\nCopyright Korvana\r\n";
    // Bytes of the three raw blocks at the start of the file (settings, extra settings, pens).
    static constexpr size_t kRawBlocksSize = 11664 + 2048 + 4008;
    // Icon of a further (plain 2D) window.
    static constexpr int32_t kPlainWindowIconId = 1004;
    enum : int {
        IDS_STORY_GROUND_FLOOR = 20970,   // "ZEMİN KAT"
        IDS_NOT_ENOUGH_DISK = 25260,      // "Yeterli disk alanı yok. ..."
        IDS_BACKUP_FAILED = 25420,        // "Proje yedeklenirken hata! ..."
        IDS_PROJECT_SAVED = 25440,        // "Proje "%s" kaydedildi."
        IDS_BEYOND_MODEL_LIMIT = 25450,   // "Proje kaydedilmedi: "%s" içinde bir %s, ..."
        IDS_JOINT_KIND = 25451,           // "düğüm noktası"
        IDS_CONTOUR_KIND = 25452,         // "kontur noktası"
        IDS_CANNOT_WRITE_FILE = 20141,    // "Dosya %s\nyazılamadı."
    };

    // An empty project: no stories, counters at 1 (what a read that failed leaves, and what
    // the model needs of a project when it only takes ids and the working mode).
    CProject();
    // A new project of the name: one story "ZEMİN KAT" at 0.0, 2.8 high, with its window.
    explicit CProject(const std::string& name);
    // Reads a project file. With loadSettings the settings blocks, the pen-thickness table and
    // the layer table of the file replace the program's, once the whole file was read. A file
    // that cannot be read (its header, or damage anywhere) is reported with message 22940 and
    // leaves a project without stories, which the caller deletes; nothing of the program
    // changes then. Without reportUnreadable such a file is passed over silently (a preview).
    CProject(bool loadSettings, const std::string& path, bool reportUnreadable = true);
    virtual ~CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // ---- the project file ----
    // Writes the project file: into a temporary file beside the path, renamed over the path
    // once every write and the close succeeded (with the backup option the previous file is
    // first copied to the ".bak" name). On failure the previous file stays as it was, the
    // user is told, and false comes back. After a regular save (not an autosave) every
    // window counts as saved; clearing the modified flag is the caller's.
    bool Save(const std::string& path, bool autosave = false);
    // Every window ends the step its command has under way, as Esc would: the files written
    // from the project hold only committed steps, never a preview such as a joint dragged
    // along with the mouse. (The autosave waits for such a step instead of ending it.)
    void EndStepsUnderWay();
    // The text refusing a save because something of a window lies beyond the model limit
    // (naming the story, or the window, and the object's kind); empty when all fits.
    std::string FindBeyondModelLimit() const;
    // The backup name of a project path: the file name's extension replaced by ".bak" (".bak"
    // appended to a name without one).
    static std::string BackupPath(const std::string& path);

    // ---- the GPD2 model file ----
    void WriteGpd(GPD_FILE& file) const;
    // Replaces the stories by those of the file; false when the file ended before all were
    // read or was damaged (the stories read so far stay: read into a project aside).
    bool ReadGpd(GPD_FILE& file);
    // Takes the stories (with their windows, whose frames are then opened), name, base story
    // and id counters of a project that a GPD2 file was read into; its own stories go.
    void TakeGpdModel(CProject& source);

    // ---- stories ----
    int32_t GetStoryCount() const { return int32_t(m_stories.size()); }
    // Null for an index outside 0 .. count - 1.
    CStory* GetStory(int32_t index) const;
    // The index of the story, or the story count when it is not in the project.
    int32_t IndexOfStory(const CStory* story) const;
    // A new story with an empty name at the index (clamped to 0 .. count), 2.8 high; the base
    // story index follows when the story goes in at or above it; all stories renumbered. The
    // caller recomputes the elevations.
    CStory* InsertStory(int32_t index, bool withWindow);
    // Remove and delete a story (closing its window's frame); a story that is not in the
    // project changes nothing. Removing the base story keeps the base index, so the story
    // that moves into its place becomes the base story.
    void RemoveStory(CStory* story);
    void RemoveStoryAt(int32_t index);
    int32_t GetBaseStoryIndex() const { return m_baseStoryIndex; }
    void SetBaseStoryIndex(int32_t index) { m_baseStoryIndex = index; }
    // Number = base story index - array index, for every story.
    void RenumberStories();
    // Stacks the stories above and below the base story by their heights; the base story's
    // own elevation stays.
    void UpdateElevations();

    // ---- windows: stories' plan windows first, then the further windows ----
    int32_t GetWindowCount() const;
    CDrawWnd* GetWindow(int32_t index) const;
    const std::vector<std::shared_ptr<CDrawWnd>>& GetFurtherWindows() const { return m_windows; }
    void AddFurtherWindow(std::shared_ptr<CDrawWnd> window);
    // Takes a further window out of the project, closes its frame and deletes it (unless a
    // copy of the project still refers to it).
    void CloseWindow(CDrawWnd* window);
    // Points every window of the project back at this project's stories (the project that
    // the story table keeps after a copy).
    void ClaimWindows();
    // After a read: creates the frames of the windows that were open when the file was saved
    // and activates the one that was active.
    void ShowWindows();
    // Regenerates every story window and, with furtherWindows, every further window.
    void RedrawAllWindows(bool furtherWindows);

    // ---- state ----
    // The modified flag is set, or a window has unsaved changes.
    bool IsModified() const;
    void SetModified(bool modified) { m_modified = modified ? 1 : 0; }
    // 0 architectural, 1 formwork plan.
    int32_t GetWorkingMode() const { return m_workingMode; }
    void SetWorkingMode(int32_t mode) { m_workingMode = mode; }
    // To the formwork plan (nothing when already there): the windows get their formwork titles.
    void SetFormworkMode();
    // Switches between the two working modes (also undo records restoring the mode of their
    // time): story window titles, main frame title, every story window regenerated.
    void ToggleWorkingMode();

    // Takes the next object id (joint id) and advances the counter.
    int32_t TakeNextObjectId() { return m_nextObjectId++; }
    int32_t TakeNextNodeId() { return m_nextNodeId++; }
    int32_t GetNextObjectId() const { return m_nextObjectId; }
    void SetNextObjectId(int32_t id) { m_nextObjectId = id; }
    int32_t GetNextNodeId() const { return m_nextNodeId; }
    void SetNextNodeId(int32_t id) { m_nextNodeId = id; }

    const std::string& GetName() const { return m_name; }
    // Cut to 1023 characters.
    void SetName(const std::string& name);
    const std::string& GetPath() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }

    // Copies the project into another one made with CProject(name) for the story table:
    // stories (sharing their windows), section lines (deep), further windows (shared),
    // counters, texts, tables. The active window index and the modified flag stay.
    void CopyTo(CProject& destination) const;
    // Takes back an edited copy made by CopyTo: its stories (with their windows), name, base
    // story and id counters replace this project's. A window that only the stories left out
    // held has its frame closed and goes with them; every kept window points at its new story.
    void TakeEditedStories(CProject& copy);

    // ---- further fields ----
    // Project information: province, district, map sheet, block, parcel, purpose of use,
    // building type (each at most 49 characters).
    std::array<std::string, kInfoTextCount> infoTexts;
    double constructionArea = 0.0;
    double footprintArea = 0.0;
    double totalFloorArea = 0.0;
    int32_t totalStories = 1;
    int32_t storiesAboveGround = 1;
    std::vector<SECTION_LINE> sectionLines;
    CDoubleTable5 tableA;
    CDoubleTable5 tableB;
    std::array<int32_t, 3> reservedValues{1, 1, 1};
    std::array<uint8_t, 3> reservedFlags{};
    // Number given to the next section cut.
    int32_t nextSectionNumber = 1;
    // Window number of the window that was active when the file was saved; -1 once shown.
    int32_t activeWindowIndex = -1;

private:
    struct READ_GLOBALS;
    bool ReadFile(ZEL_FILE& file, READ_GLOBALS& globals);
    void WriteFile(ZEL_FILE& file) const;
    void DeleteStories();

    std::vector<std::shared_ptr<CDrawWnd>> m_windows;
    std::vector<std::unique_ptr<CStory>> m_stories;
    int32_t m_workingMode = MODE_ARCHITECTURAL;
    int32_t m_nextObjectId = 1;
    int32_t m_nextNodeId = 1;
    uint8_t m_modified = 0;
    std::string m_name;
    std::string m_path;
    int32_t m_baseStoryIndex = 0;
};

// The open project, null when none is open.
CProject* CurrentProject();
void SetCurrentProject(CProject* project);
