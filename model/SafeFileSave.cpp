/*
 * Replaces files by filling a temporary file beside the target and renaming it over the target.
 * CSafeFileSave owns that file through m_tempPath, which is empty whenever there is nothing to
 * commit or remove; CopyFileSafely and WriteFileSafely fill it and then commit. BackUpFile tries a
 * hard link first and falls back on CopyFileSafely.
 */
#include "model/SafeFileSave.h"

#include "utilities/FileRoutines.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

CSafeFileSave::CSafeFileSave(const std::string& target) : m_target(target)
{
    if (target.empty())
        return;
    std::string pattern = target + ".XXXXXX";
    // mkstemp writes the name it chose over the X's, so it needs a writable, NUL-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return;
    // mkstemp makes the file private: give it the target's permissions, or those a new file
    // would get.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so the old mask is put back at once. With a mask
        // of 022 the new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    m_tempPath = name.data();
}

CSafeFileSave::~CSafeFileSave()
{
    Abandon();
}

bool CSafeFileSave::Commit()
{
    if (m_tempPath.empty())
        return false;
    const bool ok = ::rename(m_tempPath.c_str(), m_target.c_str()) == 0;
    if (ok)
        m_tempPath.clear();
    else
        Abandon();
    return ok;
}

void CSafeFileSave::Abandon()
{
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

bool CopyFileSafely(const std::string& source, const std::string& destination)
{
    CSafeFileSave save(destination);
    if (!save.IsOpen())
        return false;
    return CopyFileData(source, save.GetTempPath()) == 1 && save.Commit();
}

bool BackUpFile(const std::string& source, const std::string& backup)
{
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A free temporary name beside the backup, then an atomic rename over it.
    std::random_device random;
    // Only a name already taken is worth another try; any other error leads straight to the copy.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temp = backup + "." + std::to_string(random() % 1000000000u);
        if (::link(source.c_str(), temp.c_str()) == 0) {
            const bool renamed = ::rename(temp.c_str(), backup.c_str()) == 0;
            // A backup that already is this file leaves the temporary name in place.
            ::unlink(temp.c_str());
            return renamed;
        }
        if (errno != EEXIST)
            break;
    }
    return CopyFileSafely(source, backup);
}

bool WriteFileSafely(const std::string& path, const void* data, size_t size)
{
    CSafeFileSave save(path);
    if (!save.IsOpen())
        return false;
    FILE* file = std::fopen(save.GetTempPath().c_str(), "wb");
    if (!file)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Each call stands before "&& ok", so the file is still closed after a failure. The fsync
    // precedes the rename, so the target's name is not given to bytes not yet flushed.
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok && save.Commit();
}
