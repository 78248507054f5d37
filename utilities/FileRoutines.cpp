/*
 * Finds, lists, reads and copies files for paths written the Windows way, with backslashes,
 * wildcards and any letter case, on a file system where case matters. FileNameUpper is the common
 * ground: ResolvePathNoCase compares path parts through it, and CFileFinder matches and sorts
 * names with it. FindFirst reads the matching entries into a list and FindNext moves an index
 * along it, so later changes in the folder do not show; both return true when there is nothing
 * more. The program folder is one string shared by the whole process. The descriptor routines at
 * the end carry on after short transfers and interrupted calls.
 */
#include "utilities/FileRoutines.h"

#include "platform/Cp1254.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty until SetProgramFolder is called. ListProgramFolderFiles puts its pattern directly behind
// it, so the separator must come from one of the two.
std::string g_programFolder;

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Windows-style wildcard match on upper-cased texts: "*" any run, "?" one character.
bool WildcardMatch(const char* pattern, const char* name)
{
    // star is the last "*" met and retry the place in the name where its run currently ends. On a
    // mismatch the run grows by one and matching resumes behind the star: "*AB" on "AAB" first
    // fails at the second A, then succeeds from there.
    const char* star = nullptr;
    const char* retry = nullptr;
    while (*name) {
        if (*pattern == '?' || (*pattern && *pattern == *name)) {
            ++pattern;
            ++name;
        } else if (*pattern == '*') {
            star = pattern++;
            retry = name;
        } else if (star) {
            pattern = star + 1;
            name = ++retry;
        } else {
            return false;
        }
    }
    // Stars left over may match nothing, so "A*" accepts "A".
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// The pattern must already have gone through FileNameUpper. For a name without a dot a closing
// ".*" is dropped: "*.*" becomes "*" and so accepts README.
bool NameMatches(const std::string& patternUpper, const std::string& name)
{
    const std::string upper = FileNameUpper(name);
    if (WildcardMatch(patternUpper.c_str(), upper.c_str()))
        return true;
    // "NAME.*" also matches NAME without an extension.
    if (patternUpper.size() >= 2 && patternUpper.ends_with(".*") && upper.find('.') == std::string::npos)
        return WildcardMatch(patternUpper.substr(0, patternUpper.size() - 2).c_str(), upper.c_str());
    return false;
}

} // namespace

void SetProgramFolder(const std::string& folder)
{
    g_programFolder = folder;
}

const std::string& GetProgramFolder()
{
    return g_programFolder;
}

// Plain a to z are raised first, so "i" becomes "I" before the Turkish rules, which pair it with a
// dotted capital, can see it.
std::string FileNameUpper(const std::string& utf8)
{
    std::string ascii = utf8;
    for (char& c : ascii)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return ToUpperTurkish(ascii);
}

// Walks the path part by part, replacing a part only when it does not exist as written and the
// folder holds a name equal but for case. A part with no match stays as given, so the result can
// name a file yet to be created. Repeated slashes shrink to one and a closing slash is kept.
std::string ResolvePathNoCase(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string result = p.starts_with("/") ? "/" : "";
    size_t pos = result.size();
    while (pos < p.size()) {
        size_t slash = p.find('/', pos);
        if (slash == std::string::npos)
            slash = p.size();
        const std::string part = p.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty())
            continue;
        std::string candidate = result + part;
        if (part != "." && part != ".." && !FileExists(candidate)) {
            const std::string folder = result.empty() ? "." : result;
            if (DIR* dir = ::opendir(folder.c_str())) {
                const std::string wanted = FileNameUpper(part);
                std::vector<std::string> matches;
                while (const dirent* e = ::readdir(dir))
                    if (FileNameUpper(e->d_name) == wanted)
                        matches.emplace_back(e->d_name);
                ::closedir(dir);
                if (!matches.empty()) {
                    // readdir gives no fixed order; sorting makes the choice repeatable when
                    // several names differ only in case, with "Data" taken before "data".
                    std::sort(matches.begin(), matches.end());
                    candidate = result + matches.front();
                }
            }
        }
        result = candidate;
        if (slash < p.size())
            result += '/';
    }
    return result;
}

// True for folders as well, which ResolvePathNoCase needs for the middle parts of a path.
bool FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return true;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// Returns 1 on success and 0 on failure. A source that cannot be opened leaves the destination
// untouched, but a later failure leaves it cut short. The paths must name different files, since
// opening the destination empties it before the first read.
int CopyFileData(const std::string& source, const std::string& destination)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return 0;
    FILE* out = std::fopen(destination.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return 0;
    }
    std::vector<char> block(64 * 1024);
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(block.data(), 1, block.size(), in);
        if (n > 0 && std::fwrite(block.data(), 1, n, out) != n) {
            ok = false;
            break;
        }
        // A short block means the end or a read error, and ferror tells which. A file of exactly
        // 64 KB takes a second read that returns 0.
        if (n < block.size()) {
            ok = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    // Buffered bytes that cannot be written fail the close.
    ok = std::fclose(out) == 0 && ok;
    return ok ? 1 : 0;
}

// Seeks to the end and back, so the caller's position is kept; the file must be seekable.
long GetFileLength(FILE* file)
{
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return length;
}

// A line longer than 1023 bytes arrives in pieces over several calls. An empty line returns true
// with empty text; false means nothing could be read. A CR is removed only together with the LF
// after it.
bool ReadTextLine(FILE* file, std::string& line)
{
    char buffer[1024];
    line.clear();
    if (!std::fgets(buffer, sizeof buffer, file))
        return false;
    line = buffer;
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    return true;
}

// The result is true only for an extension of at most three characters, yet the text is filled in
// either way: "a.jpeg" yields "jpeg" and false.
bool GetFileExtension(const std::string& name, std::string& extension)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        extension.clear();
        return false;
    }
    extension = name.substr(dot + 1);
    return Utf8Length(extension) <= 3;
}

// Returns true when nothing matches or the folder cannot be opened. Letter case is forgiven in the
// folder part too, through ResolvePathNoCase.
bool CFileFinder::FindFirst(const std::string& pattern)
{
    Close();
    std::string p = pattern;
    std::replace(p.begin(), p.end(), '\\', '/');
    const size_t slash = p.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : ResolvePathNoCase(p.substr(0, slash + 1));
    const std::string wildcard = FileNameUpper(slash == std::string::npos ? p : p.substr(slash + 1));
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return true;
    while (const dirent* e = ::readdir(dir)) {
        if (!NameMatches(wildcard, e->d_name))
            continue;
        m_entries.push_back({e->d_name, IsFolder(folder + "/" + e->d_name)});
    }
    ::closedir(dir);
    // Names equal but for case are ordered by their own bytes, so the listing does not depend on
    // readdir.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        const std::string ua = FileNameUpper(a.name), ub = FileNameUpper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return m_entries.empty();
}

bool CFileFinder::FindNext()
{
    // Adding 1 to the index, not taking 1 from the size, keeps an empty list from wrapping round.
    // At the end the index stays on the last entry.
    if (m_current + 1 >= m_entries.size())
        return true;
    ++m_current;
    return false;
}

void CFileFinder::Close()
{
    m_entries.clear();
    m_current = 0;
}

// The reference holds only until the next FindFirst or Close, which clear the list.
const std::string& CFileFinder::CurrentName() const
{
    static const std::string kNone;
    return m_current < m_entries.size() ? m_entries[m_current].name : kNone;
}

int CFileFinder::IsSubFolder() const
{
    if (m_current >= m_entries.size())
        return 0;
    const Entry& e = m_entries[m_current];
    if (e.name == "." || e.name == "..")
        return 0;
    return e.folder ? 16 : 0;
}

// The extension must be given with its dot, because the dot is part of what is compared.
bool CFileFinder::HasExtension(const std::string& extension) const
{
    const std::string& name = CurrentName();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    return FileNameUpper(name.substr(dot)) == FileNameUpper(extension);
}

std::vector<std::string> ListProgramFolderFiles(const std::string& pattern, bool cutExtension)
{
    std::vector<std::string> names;
    CFileFinder finder;
    if (finder.FindFirst(GetProgramFolder() + pattern))
        return names;
    // FindFirst already stands on the first match, so the name is taken before moving on. Names
    // cut to the same text are all kept.
    do {
        std::string name = finder.CurrentName();
        if (cutExtension) {
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos)
                name.erase(dot);
        }
        names.push_back(name);
    } while (!finder.FindNext());
    finder.Close();
    return names;
}

// On false, part of the data may already have been written.
bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Reads at the given offset without moving the descriptor's own position. A result below length
// means the end or an error, so callers must compare the two.
size_t ReadFileAt(int fd, void* buffer, size_t length, size_t offset)
{
    char* to = static_cast<char*>(buffer);
    size_t have = 0;
    while (have < length) {
        const ssize_t n = ::pread(fd, to + have, length - have, off_t(offset + have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;   // an error, or the file became shorter since it was opened
        have += size_t(n);
    }
    return have;
}
