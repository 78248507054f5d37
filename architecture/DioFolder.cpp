#include "architecture/DioFolder.h"

#include "utilities/FileRoutines.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace {

std::string FileInFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return "";
    const std::string path = ResolvePathNoCase(folder + "/" + name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return "";
    return path;
}

// A folder as a look-up saw it: an entry added, removed or renamed in it changes its times.
struct SEEN_FOLDER {
    std::string path;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
};

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

SEEN_FOLDER SeeFolder(const std::string& path)
{
    SEEN_FOLDER seen;
    seen.path = path;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        seen.exists = true;
        seen.device = info.st_dev;
        seen.inode = info.st_ino;
        seen.modified = info.st_mtim;
        seen.changed = info.st_ctim;
    }
    return seen;
}

bool Unchanged(const SEEN_FOLDER& seen)
{
    const SEEN_FOLDER now = SeeFolder(seen.path);
    return now.exists == seen.exists &&
           (!seen.exists || (now.device == seen.device && now.inode == seen.inode &&
                             SameTime(now.modified, seen.modified) && SameTime(now.changed, seen.changed)));
}

// The folders whose listings decide what the case-insensitive look-up of the name finds in
// the folder: the deepest existing one on the way to the folder, or the folder and each of
// its sub-folders on the way to the name as far as they exist (the one found, whatever its
// case: a new spelling beside it changes its parent).
void SeeFoldersOnTheWay(const std::string& folder, const std::string& name, std::vector<SEEN_FOLDER>& seen)
{
    if (folder.empty())
        return;
    std::string path = ResolvePathNoCase(folder);
    if (!SeeFolder(path).exists) {
        std::string above = path;
        while (true) {
            const size_t slash = above.find_last_of('/');
            if (slash == std::string::npos) {
                above = ".";
                break;
            }
            above = slash == 0 ? "/" : above.substr(0, slash);
            if (above == "/" || SeeFolder(above).exists)
                break;
        }
        seen.push_back(SeeFolder(above));
        return;
    }
    seen.push_back(SeeFolder(path));
    size_t start = 0;
    std::string normal = name;
    for (char& c : normal)
        if (c == '\\')
            c = '/';
    for (size_t slash = normal.find('/'); slash != std::string::npos; slash = normal.find('/', start)) {
        path = ResolvePathNoCase(path + "/" + normal.substr(start, slash - start));
        const SEEN_FOLDER sub = SeeFolder(path);
        if (!sub.exists)
            return;
        seen.push_back(sub);
        start = slash + 1;
    }
}

// What a look-up found, with the folders it saw; kept only when no entry of theirs changed in
// the last seconds (a folder's times can stay the same across two quick changes).
struct FOUND_FILE {
    std::string file;
    std::vector<SEEN_FOLDER> folders;
};

std::string LookUpDataFile(const std::string& userFolder, const std::string& shippedFolder, const std::string& name,
                           std::vector<SEEN_FOLDER>& seen)
{
    std::string path = FileInFolder(userFolder, name);
    SeeFoldersOnTheWay(userFolder, name, seen);
    if (path.empty()) {
        path = FileInFolder(shippedFolder, name);
        SeeFoldersOnTheWay(shippedFolder, name, seen);
    }
    return path;
}

bool SettledSince(const std::vector<SEEN_FOLDER>& folders, const timespec& now)
{
    constexpr time_t kSettled = 2;
    for (const SEEN_FOLDER& folder : folders)
        if (folder.exists && folder.modified.tv_sec + kSettled >= now.tv_sec)
            return false;
    return true;
}

} // namespace

std::string GetUserDataFolder(const std::string& folder)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0])
            return "";
        base = std::string(home) + "/.local/share";
    }
    return base + "/tessaro/" + folder;
}

std::string GetShippedDataFolder(const std::string& folder)
{
    const std::string& program = GetProgramFolder();
    return ResolvePathNoCase((program.empty() ? std::string(".") : program) + "/" + folder);
}

std::string FindDataFile(const std::string& folder, const std::string& name)
{
    if (!IsValidDioTypeName(name))
        return "";
    // Each placement of a door looks its type up: the file found is kept per folders and name
    // while the folders the look-up saw stay as they were and the file is still there, so that
    // a look-up costs a few stat calls instead of a case-insensitive walk of both folders.
    static std::mutex mutex;
    static std::unordered_map<std::string, FOUND_FILE> found;
    const std::string userFolder = GetUserDataFolder(folder);
    const std::string key = userFolder + '\0' + GetProgramFolder() + '\0' + folder + '\0' + name;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        auto it = found.find(key);
        if (it != found.end()) {
            bool valid = true;
            for (const SEEN_FOLDER& seen : it->second.folders)
                if (!(valid = Unchanged(seen)))
                    break;
            struct stat info;
            if (valid && (it->second.file.empty() ||
                          (::stat(it->second.file.c_str(), &info) == 0 && S_ISREG(info.st_mode))))
                return it->second.file;
            found.erase(it);
        }
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::vector<SEEN_FOLDER> seen;
    const std::string path = LookUpDataFile(userFolder, GetShippedDataFolder(folder), name, seen);
    if (SettledSince(seen, now)) {
        const std::lock_guard<std::mutex> lock(mutex);
        // A bounded store: names come from files and settings, a few dozen in practice.
        if (found.size() >= 256)
            found.clear();
        found[key] = FOUND_FILE{path, std::move(seen)};
    }
    return path;
}

std::string GetUserDioFolder()
{
    return GetUserDataFolder("DIO");
}

std::string GetShippedDioFolder()
{
    return GetShippedDataFolder("DIO");
}

bool IsValidDioTypeName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t end = name.find_first_of("/\\", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

std::string FindDioTypeFile(const std::string& name)
{
    return FindDataFile("DIO", name);
}
