#pragma once
// The four most recent project files, newest first, kept in the profile's "MRU" section
// ("mru1" .. "mru4", each a full path or empty), and the autosave rules of the main frame.

#include <array>
#include <cstdint>
#include <string>

using RECENT_FILES = std::array<std::string, 4>;

enum : unsigned { ID_RECENT_FILE_FIRST = 4611, ID_RECENT_FILE_LAST = 4614 };

// The list with the path put first. Paths are compared without regard to letter case: a path
// already in the list moves to the front in its new spelling, the entries before it move one
// down; a new path pushes the oldest entry out. An empty path leaves the list as it is.
RECENT_FILES PutFirstInRecentFiles(const RECENT_FILES& entries, const std::string& path);

RECENT_FILES ReadRecentFiles();
void WriteRecentFiles(const RECENT_FILES& entries);
// The menu text of entry index (0..3): "&1  path".
std::string RecentFileMenuText(int index, const std::string& path);

// Autosave: the timer ticks every 100 ms, 600 ticks a minute.
constexpr int32_t kTicksPerMinute = 600;
// The tick count is at or past the next autosave point.
inline bool IsAutosaveDue(int32_t tickCount, int32_t lastAutosaveTick, int32_t minutes)
{
    return int64_t(tickCount) >= int64_t(lastAutosaveTick) + int64_t(minutes) * kTicksPerMinute;
}
// Where the project is autosaved: the "AUTOSAVE" folder of the program folder and the file
// name of the project's path, or "isimsiz.prj" (string 20890) for a project never saved.
std::string AutosavePath(const std::string& programFolder, const std::string& projectPath);
