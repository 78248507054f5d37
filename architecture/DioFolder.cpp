#include "architecture/DioFolder.h"

#include "utilities/FileRoutines.h"

#include <cstdlib>
#include <sys/stat.h>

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
    std::string path = FileInFolder(GetUserDataFolder(folder), name);
    if (path.empty())
        path = FileInFolder(GetShippedDataFolder(folder), name);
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
