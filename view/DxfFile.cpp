#include "view/DxfFile.h"

#include "platform/Cp1254.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBufferSize = 1 << 18;

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

const char CDxfFile::kCodes[100][4] = {
    "  0", "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8", "  9",
    " 10", " 11", " 12", " 13", " 14", " 15", " 16", " 17", " 18", " 19",
    " 20", " 21", " 22", " 23", " 24", " 25", " 26", " 27", " 28", " 29",
    " 30", " 31", " 32", " 33", " 34", " 35", " 36", " 37", " 38", " 39",
    " 40", " 41", " 42", " 43", " 44", " 45", " 46", " 47", " 48", " 49",
    " 50", " 51", " 52", " 53", " 54", " 55", " 56", " 57", " 58", " 59",
    " 60", " 61", " 62", " 63", " 64", " 65", " 66", " 67", " 68", " 69",
    " 70", " 71", " 72", " 73", " 74", " 75", " 76", " 77", " 78", " 79",
    " 80", " 81", " 82", " 83", " 84", " 85", " 86", " 87", " 88", " 89",
    " 90", " 91", " 92", " 93", " 94", " 95", " 96", " 97", " 98", " 99",
};

constexpr CDxfFile::SMALL_INTS CDxfFile::MakeSmallInts()
{
    SMALL_INTS table{};
    for (int value = 0; value < 1000; ++value) {
        char* entry = table.entries[value];
        const int digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
        for (int i = digits - 1, rest = value; i >= 0; --i, rest /= 10)
            entry[i] = static_cast<char>('0' + rest % 10);
        entry[digits] = '\r';
        entry[digits + 1] = '\n';
        entry[7] = static_cast<char>(digits + 2);
    }
    return table;
}

constinit const CDxfFile::SMALL_INTS CDxfFile::kSmallInts = MakeSmallInts();

const char CDxfFile::kDigitPairs[201] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

CDxfFile::CDxfFile()
    : m_buffer(new char[kBufferSize]), m_capacity(kBufferSize), m_spare(new char[kBufferSize])
{
}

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
    m_writeFailed = false;
    m_stop = false;
    m_writer = std::thread(&CDxfFile::WriterLoop, this);
    return true;
}

namespace {

bool WriteAll(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A descriptor that keeps the file at the path alive past its replacement, when letting it
// go is worth a thread: a regular file of some size with no other name. -1 otherwise.
int HoldReplacedFile(const std::string& path)
{
    // O_PATH opens nothing (no device or pipe is touched) and needs no permission.
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        st.st_size >= (1 << 20))
        return fd;
    ::close(fd);
    return -1;
}

// Closes the last hold on a replaced file away from the caller: that drops its pages.
void ReleaseLater(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

} // namespace

void CDxfFile::WriterLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_pending || m_stop; });
        if (!m_pending)
            return;
        const char* data = m_pending;
        const size_t size = m_pendingSize;
        lock.unlock();
        const bool ok = WriteAll(m_fd, data, size);
        lock.lock();
        if (!ok)
            m_writeFailed = true;
        m_pending = nullptr;
        m_changed.notify_all();
    }
}

void CDxfFile::WaitForWriter()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_pending; });
    if (m_writeFailed)
        m_failed = true;
}

void CDxfFile::StopWriter()
{
    if (!m_writer.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_writer.join();
    if (m_writeFailed)
        m_failed = true;
}

void CDxfFile::Flush(size_t need)
{
    if (m_fd < 0 || !m_writer.joinable()) {
        m_failed = true;
    } else {
        // The writer has the other buffer until its write is done.
        WaitForWriter();
        if (!m_failed && m_used > 0) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pending = m_buffer.get();
                m_pendingSize = m_used;
            }
            m_changed.notify_all();
            m_written += m_used;
            m_buffer.swap(m_spare);
        }
    }
    m_used = 0;
    if (need > m_capacity) {
        // A line longer than a buffer (never from drawing objects): both buffers grow.
        WaitForWriter();
        m_capacity = need;
        m_buffer.reset(new char[m_capacity]);
        m_spare.reset(new char[m_capacity]);
    }
}

void CDxfFile::AppendConverted(std::string_view utf8)
{
    if (IsAscii(utf8)) {
        Reserve(utf8.size() + 2);
        std::memcpy(m_buffer.get() + m_used, utf8.data(), utf8.size());
        m_used += utf8.size();
        return;
    }
    const std::string bytes = Utf8ToCp1254(utf8);
    Reserve(bytes.size() + 2);
    std::memcpy(m_buffer.get() + m_used, bytes.data(), bytes.size());
    m_used += bytes.size();
}

void CDxfFile::Line(std::string_view text)
{
    AppendConverted(text);
    Reserve(2);
    EndLine();
}

void CDxfFile::Lines(std::string_view text)
{
    AppendConverted(text);
}

char* CDxfFile::FormatFixedExact(char* out, double value)
{
    const auto r = std::to_chars(out, out + kMaxNumberLine - 2, value, std::chars_format::fixed, 6);
    char* end = r.ptr;
    if (r.ec != std::errc()) {
        // Cannot happen within the reserved room; the C library all the same.
        const int n = std::snprintf(out, kMaxNumberLine - 2, "%.6f", value);
        end = out + (n > 0 ? n : 0);
    }
    end[0] = '\r';
    end[1] = '\n';
    return end + 2;
}

bool CDxfFile::Commit()
{
    if (m_fd < 0)
        return false;
    Flush(0);
    StopWriter();
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    bool ok = closed && !m_failed;
    if (ok) {
        const int replaced = HoldReplacedFile(m_path);
        if (::rename(m_tempPath.c_str(), m_path.c_str()) == 0) {
            ReleaseLater(replaced);
        } else {
            ok = false;
            if (replaced >= 0)
                ::close(replaced);
        }
    }
    if (!ok) {
        ::unlink(m_tempPath.c_str());
        m_failed = true;
    }
    m_tempPath.clear();
    return ok;
}

void CDxfFile::Abandon()
{
    StopWriter();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
