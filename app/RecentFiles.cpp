/*
 * Keeps the recent file list in the profile and works out the autosave path. A caller reads the
 * whole array, passes it through PutFirstInRecentFiles, which returns a changed copy, and writes
 * the result back; no list is held here between calls.
 */
#include "app/RecentFiles.h"

#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QSettings>
#include <QString>

namespace {

constexpr const char* kSection = "MRU";
constexpr int IDS_UNNAMED_AUTOSAVE = 20890;

bool SamePath(const std::string& a, const std::string& b)
{
    // Compared as QString and not byte by byte, so that letters outside ASCII, such as the Turkish
    // ones, are also matched without regard to case.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

RECENT_FILES PutFirstInRecentFiles(const RECENT_FILES& entries, const std::string& path)
{
    if (path.empty())
        return entries;
    // The entry the path replaces: its own place, or the oldest one for a new path.
    size_t found = entries.size() - 1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (SamePath(entries[i], path)) {
            found = i;
            break;
        }
    RECENT_FILES result = entries;
    // With {a, b, c, d}, opening c gives {c, a, b, d} and a new e gives {e, a, b, c}.
    for (size_t i = found; i > 0; --i)
        result[i] = entries[i - 1];
    result[0] = path;
    return result;
}

RECENT_FILES ReadRecentFiles()
{
    RECENT_FILES entries;
    auto profile = OpenProfile();
    profile->beginGroup(kSection);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = profile->value(QStringLiteral("mru%1").arg(i + 1)).toString().toStdString();
    profile->endGroup();
    return entries;
}

void WriteRecentFiles(const RECENT_FILES& entries)
{
    auto profile = OpenProfile();
    profile->beginGroup(kSection);
    for (size_t i = 0; i < entries.size(); ++i)
        profile->setValue(QStringLiteral("mru%1").arg(i + 1), QString::fromStdString(entries[i]));
    profile->endGroup();
    profile->sync();
}

std::string RecentFileMenuText(int index, const std::string& path)
{
    return "&" + std::to_string(index + 1) + "  " + path;
}

std::string AutosavePath(const std::string& programFolder, const std::string& projectPath)
{
    // Both separators count. Projects of the same file name in different folders share one
    // autosave file.
    const size_t slash = projectPath.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? ResText(IDS_UNNAMED_AUTOSAVE) : projectPath.substr(slash + 1);
    return programFolder + "/AUTOSAVE/" + name;
}
