#include "view/DxfFile.h"

#include "platform/Cp1254.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 1 << 20;
// The longest single item appended without a check in between: a number printed in full
// ("%.6f" of 1.7e200 has over 200 digits) with its line end.
constexpr size_t kMaxNumber = 400;

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

CDxfFile::CDxfFile() : m_buffer(kBufferSize) {}

CDxfFile::~CDxfFile()
{
    Abandon();
}

bool CDxfFile::Open(const std::string& path)
{
    Abandon();
    m_path = path;
    m_failed = false;
    m_used = 0;
    m_written = 0;
    // A target that exists but may not be written is refused, as writing it in place would be.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return false;
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the permissions a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    m_fd = fd;
    m_tempPath = name.data();
    return true;
}

void CDxfFile::Flush(size_t need)
{
    if (m_fd >= 0 && !m_failed) {
        size_t done = 0;
        while (done < m_used) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_used - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_failed = true;
                break;
            }
            done += static_cast<size_t>(n);
        }
        m_written += done;
    } else {
        m_failed = true;
    }
    m_used = 0;
    if (need > m_buffer.size())
        m_buffer.resize(need);
}

void CDxfFile::AppendConverted(std::string_view utf8)
{
    if (IsAscii(utf8)) {
        Reserve(utf8.size() + 2);
        std::memcpy(m_buffer.data() + m_used, utf8.data(), utf8.size());
        m_used += utf8.size();
        return;
    }
    const std::string bytes = Utf8ToCp1254(utf8);
    Reserve(bytes.size() + 2);
    std::memcpy(m_buffer.data() + m_used, bytes.data(), bytes.size());
    m_used += bytes.size();
}

void CDxfFile::Line(std::string_view text)
{
    AppendConverted(text);
    Reserve(2);
    EndLine();
}

void CDxfFile::RawLine(std::string_view text)
{
    Reserve(text.size() + 2);
    std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
    m_used += text.size();
    EndLine();
}

void CDxfFile::Lines(std::string_view text)
{
    AppendConverted(text);
}

void CDxfFile::Int(int64_t value, int width)
{
    Reserve(48);
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const int n = static_cast<int>(r.ptr - digits);
    for (int i = n; i < width; ++i)
        m_buffer[m_used++] = ' ';
    std::memcpy(m_buffer.data() + m_used, digits, static_cast<size_t>(n));
    m_used += static_cast<size_t>(n);
    EndLine();
}

void CDxfFile::Fixed(double value)
{
    Reserve(kMaxNumber);
    char* out = m_buffer.data() + m_used;
    const auto r = std::to_chars(out, out + kMaxNumber - 2, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) {
        // Cannot happen within the reserved room; fall back to the C library all the same.
        const int n = std::snprintf(out, kMaxNumber - 2, "%.6f", value);
        m_used += static_cast<size_t>(n > 0 ? n : 0);
    } else {
        m_used += static_cast<size_t>(r.ptr - out);
    }
    EndLine();
}

bool CDxfFile::Commit()
{
    if (m_fd < 0)
        return false;
    Flush(0);
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    bool ok = closed && !m_failed;
    if (ok && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(m_tempPath.c_str());
        m_failed = true;
    }
    m_tempPath.clear();
    return ok;
}

void CDxfFile::Abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
