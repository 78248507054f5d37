#include "view/DxfFile.h"

#include "platform/Cp1254.h"
#include "utilities/FileRoutines.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <type_traits>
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

namespace {

// Chunks of finished files, kept for the next export: fresh memory costs a page fault per
// page, which a large export would pay a thousand times over.
constexpr size_t kSpareChunks = 8;
// Formatted bytes a spare chunk may keep (an ordinary chunk needs about 300 KiB).
constexpr size_t kSpareOutBytes = size_t(2) << 20;

std::mutex g_spareMutex;
std::vector<std::unique_ptr<CDxfFile::CHUNK>> g_spareChunks;

std::unique_ptr<CDxfFile::CHUNK> NewChunk()
{
    {
        std::lock_guard<std::mutex> lock(g_spareMutex);
        if (!g_spareChunks.empty()) {
            auto chunk = std::move(g_spareChunks.back());
            g_spareChunks.pop_back();
            return chunk;
        }
    }
    auto chunk = std::make_unique<CDxfFile::CHUNK>();
    chunk->text.reset(new char[kBufferSize]);
    chunk->capacity = kBufferSize;
    // Raw room: records are made in it one by one and need no destruction.
    static_assert(std::is_trivially_destructible_v<DXF_DEFERRED> &&
                  alignof(DXF_DEFERRED) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    chunk->deferredBytes.reset(new char[sizeof(DXF_DEFERRED) * CDxfFile::kDeferredPerBuffer]);
    return chunk;
}

void KeepSpare(std::unique_ptr<CDxfFile::CHUNK> chunk)
{
    if (chunk->capacity != kBufferSize || chunk->outCapacity > kSpareOutBytes)
        return;
    std::lock_guard<std::mutex> lock(g_spareMutex);
    if (g_spareChunks.size() < kSpareChunks)
        g_spareChunks.push_back(std::move(chunk));
}

} // namespace

CDxfFile::CDxfFile()
{
    m_chunks.push_back(NewChunk());
    m_current = m_chunks.front().get();
    m_buffer = m_current->text.get();
    m_capacity = m_current->capacity;
    m_deferred = m_current->deferred();
}

CDxfFile::~CDxfFile()
{
    Abandon();
    for (auto& chunk : m_chunks)
        KeepSpare(std::move(chunk));
}

bool CDxfFile::Open(const std::string& path)
{
    Abandon();
    m_path = path;
    m_failed = false;
    m_written = 0;
    m_kept.clear();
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

    // Formatting threads beside the caller and the writer, a few at most: more would only
    // wait for the caller's drawing.
    const unsigned cores = std::thread::hardware_concurrency();
    m_formatterCount = std::min(4u, cores > 1 ? cores - 1 : 0u);
    // One chunk filling, one per formatter, two on their way to the disk.
    m_chunkLimit = m_formatterCount + 3;
    m_free.clear();
    m_toFormat.clear();
    m_toWrite.clear();
    for (size_t i = 1; i < m_chunks.size(); ++i)
        m_free.push_back(m_chunks[i].get());
    m_current = m_chunks.front().get();
    m_buffer = m_current->text.get();
    m_capacity = m_current->capacity;
    m_used = 0;
    m_deferred = m_current->deferred();
    m_deferredCount = 0;
    m_writeFailed = false;
    m_stop = false;
    m_backlog = 0;
    m_writer = std::thread(&CDxfFile::WriterLoop, this);
    return true;
}

const DXF_KEPT_RUN* CDxfFile::Keep(std::string_view bytes)
{
    DXF_KEPT_RUN& run = m_kept.emplace_back();
    run.size = static_cast<uint32_t>(bytes.size());
    if (run.size <= sizeof run.bytes)
        std::memcpy(run.bytes, bytes.data(), bytes.size());
    else
        run.text.assign(bytes);
    return &run;
}

namespace {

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
        m_writeWork.wait(lock, [this] { return (!m_toWrite.empty() && m_toWrite.front()->ready) || m_stop; });
        if (m_stop)
            return;
        CHUNK* chunk = m_toWrite.front();
        const bool skip = m_writeFailed;
        lock.unlock();
        bool ok = true;
        size_t size = 0;
        if (!skip) {
            const char* data = chunk->deferredCount ? chunk->out.get() : chunk->text.get();
            size = chunk->deferredCount ? chunk->outSize : chunk->used;
            ok = WriteAll(m_fd, data, size);
        }
        lock.lock();
        if (!ok)
            m_writeFailed = true;
        m_written.fetch_add(size, std::memory_order_relaxed);
        m_toWrite.pop_front();
        m_free.push_back(chunk);
        m_chunkWritten.notify_one();
    }
}

void CDxfFile::FormatterLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_formatWork.wait(lock, [this] { return !m_toFormat.empty() || m_stop; });
        if (m_stop)
            return;
        FormatWaitingChunk(lock);
    }
}

bool CDxfFile::FormatWaitingChunk(std::unique_lock<std::mutex>& lock)
{
    if (m_toFormat.empty())
        return false;
    CHUNK* chunk = m_toFormat.front();
    m_toFormat.pop_front();
    lock.unlock();
    Format(*chunk);
    lock.lock();
    chunk->ready = true;
    if (chunk == m_toWrite.front())
        m_writeWork.notify_one();
    return true;
}

void CDxfFile::StartFormatter()
{
    try {
        m_formatters.emplace_back(&CDxfFile::FormatterLoop, this);
    } catch (const std::system_error&) {
        // No more threads: those there are (or the caller, see Flush) format what is left.
        m_formatterCount = static_cast<unsigned>(m_formatters.size());
    }
}

void CDxfFile::StopThreads(bool drain)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // What the formatters have not taken yet is formatted here: the caller has nothing
        // else to do, and they may be waiting for a free core.
        while (drain && !m_toWrite.empty() && m_writer.joinable())
            if (!FormatWaitingChunk(lock))
                m_chunkWritten.wait(lock);
        m_stop = true;
    }
    m_formatWork.notify_all();
    m_writeWork.notify_all();
    for (std::thread& formatter : m_formatters)
        formatter.join();
    m_formatters.clear();
    if (m_writer.joinable())
        m_writer.join();
    if (m_writeFailed)
        m_failed = true;
    m_toFormat.clear();
    m_toWrite.clear();
}

void CDxfFile::Format(CHUNK& chunk)
{
    // Mostly short entities: start with room for typical ones and grow when one may not fit.
    const size_t first = chunk.used + size_t(chunk.deferredCount) * 256 + kDeferredRoom;
    if (chunk.outCapacity < first) {
        chunk.out.reset(new char[first]);
        chunk.outCapacity = first;
    }
    char* p = chunk.out.get();
    size_t from = 0;
    auto room = [&](size_t n) {
        const size_t at = static_cast<size_t>(p - chunk.out.get());
        if (chunk.outCapacity - at >= n)
            return;
        const size_t capacity = std::max(chunk.outCapacity * 2, at + n);
        std::unique_ptr<char[]> grown(new char[capacity]);
        std::memcpy(grown.get(), chunk.out.get(), at);
        chunk.out = std::move(grown);
        chunk.outCapacity = capacity;
        p = chunk.out.get() + at;
    };
    for (uint32_t i = 0; i < chunk.deferredCount; ++i) {
        const DXF_DEFERRED& record = chunk.deferred()[i];
        const size_t span = record.position - from;
        room(span + kDeferredRoom + (record.run ? record.run->size + sizeof record.run->bytes : 0) +
             DXF_DEFERRED::kPayloadGrowth * record.payload);
        std::memcpy(p, chunk.text.get() + from, span);
        p += span;
        p = record.format(p, record, chunk.text.get() + record.position);
        from = record.position + record.payload;
    }
    room(chunk.used - from);
    std::memcpy(p, chunk.text.get() + from, chunk.used - from);
    p += chunk.used - from;
    chunk.outSize = static_cast<size_t>(p - chunk.out.get());
}

void CDxfFile::Flush(size_t need, bool last)
{
    if (m_fd < 0 || !m_writer.joinable()) {
        m_failed = true;
    } else {
        CHUNK* handed = m_current;
        handed->used = m_used;
        handed->deferredCount = m_deferredCount;
        const bool toFormat = m_deferredCount > 0;
        // Formatting threads start one at a time, when those there are fall behind (thread
        // starts and wakes are not free). With no formatter to take it (the last buffer, or
        // none could start) the caller formats it: it would only wait otherwise.
        if (toFormat && !last && m_formatters.size() < m_formatterCount &&
            (m_formatters.empty() || m_backlog > 0))
            StartFormatter();
        const bool formatHere = toFormat && (last || m_formatters.empty());
        if (formatHere)
            Format(*handed);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_writeFailed)
            m_failed = true;
        if (m_failed || (m_used == 0 && m_deferredCount == 0)) {
            // Nothing to hand on (or nothing more will be written): fill the same chunk again.
            handed = nullptr;
        } else {
            handed->ready = !toFormat || formatHere;
            m_toWrite.push_back(handed);
            if (!handed->ready) {
                m_toFormat.push_back(handed);
                m_backlog = m_toFormat.size() - 1;
                m_formatWork.notify_one();
            }
            else if (handed == m_toWrite.front())
                m_writeWork.notify_one();
            // The next chunk: a free one, a new one while under the limit, or wait for one.
            if (m_free.empty() && m_chunks.size() < m_chunkLimit) {
                m_chunks.push_back(NewChunk());
                m_free.push_back(m_chunks.back().get());
            }
            // Rather than sleep while the formatters are behind, format one of theirs here.
            while (m_free.empty())
                if (!FormatWaitingChunk(lock))
                    m_chunkWritten.wait(lock);
            m_current = m_free.front();
            m_free.pop_front();
            m_current->ready = false;
            if (m_writeFailed)
                m_failed = true;
        }
    }
    m_used = 0;
    m_deferredCount = 0;
    if (need > m_current->capacity) {
        // A line longer than a buffer (never from drawing objects): this buffer grows.
        m_current->text.reset(new char[need]);
        m_current->capacity = need;
    }
    m_buffer = m_current->text.get();
    m_capacity = m_current->capacity;
    m_deferred = m_current->deferred();
}

void CDxfFile::AppendConverted(std::string_view utf8)
{
    if (IsAscii(utf8)) {
        Reserve(utf8.size() + 2);
        std::memcpy(m_buffer + m_used, utf8.data(), utf8.size());
        m_used += utf8.size();
        return;
    }
    const std::string bytes = Utf8ToCp1254(utf8);
    Reserve(bytes.size() + 2);
    std::memcpy(m_buffer + m_used, bytes.data(), bytes.size());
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
    Flush(0, true);
    StopThreads(true);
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
    StopThreads(false);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
