#include "model/ZelFile.h"
#include "geometry/ObjectPool.h"
#include "geometry/Tolerance.h"
#include "model/FileReadAhead.h"

#include "platform/LittleEndian.h"
#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"
#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cfloat>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Buffers from this size on are mapped on their own, in whole huge pages.
constexpr size_t kMappedBuffer = 2 * kHugePage;

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

size_t MappedLength(size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

void* AllocateFileBuffer(size_t bytes)
{
    if (bytes < kMappedBuffer)
        return ::operator new(bytes);
    const size_t length = MappedLength(bytes);
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, length, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeFileBuffer(void* block, size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kMappedBuffer)
        ::operator delete(block);
    else
        ::munmap(block, MappedLength(bytes));
}

ZEL_FILE::ZEL_FILE(const std::string& path, int mode, const char* header, bool showMessage)
    : m_path(path), m_showMessage(showMessage)
{
    Open(mode, header);
}

ZEL_FILE::ZEL_FILE(std::vector<uint8_t> bytes, const char* header)
    : m_mode(MODE_READ), m_inMemory(true), m_data(bytes.begin(), bytes.end())
{
    StartMemoryRead(header);
}

ZEL_FILE::ZEL_FILE(ZEL_FILE& written, const char* header) : m_mode(MODE_READ), m_inMemory(true)
{
    if (written.m_memoryWrite) {
        m_data = std::move(written.m_data);
        m_data.resize(written.m_pos);
    }
    written.Close();
    StartMemoryRead(header);
}

void ZEL_FILE::StartMemoryRead(const char* header)
{
    const size_t n = std::strlen(header) + 1;
    if (m_data.size() < n || std::memcmp(m_data.data(), header, n) != 0) {
        m_error = ERR_OPEN;
        m_inMemory = false;
        m_data.clear();
        return;
    }
    m_length = m_data.size();
    m_window = m_data.data();
    m_windowSize = m_data.size();
    m_pos = n;
    UpdateReadable();
}

ZEL_FILE::ZEL_FILE(const char* header) : m_mode(MODE_WRITE), m_memoryWrite(true)
{
    Put(header, std::strlen(header) + 1);
}

ZEL_FILE::~ZEL_FILE()
{
    // As Close: the buffered tail still reaches the file when the owner did not close it.
    Close();
}

void ZEL_FILE::Open(int mode, const char* header)
{
    Close();
    m_error = ERR_NONE;
    m_mode = mode;
    m_writeFailed = false;
    m_data.clear();
    m_pos = 0;
    if (m_path.empty() || (mode != MODE_READ && mode != MODE_WRITE)) {
        m_error = ERR_OPEN;
        return;
    }
    const size_t headerSize = std::strlen(header) + 1;
    if (mode == MODE_READ) {
        m_readFd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (m_readFd < 0 || ::fstat(m_readFd, &st) != 0 || !S_ISREG(st.st_mode)) {
            Close();
            m_error = ERR_OPEN;
            return;
        }
#ifdef POSIX_FADV_SEQUENTIAL
        ::posix_fadvise(m_readFd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
        m_length = size_t(st.st_size);
        // The NUL after the header text belongs to the header.
        if (m_length < headerSize || !Refill(headerSize) ||
            std::memcmp(m_window, header, headerSize) != 0) {
            Close();
            m_error = ERR_OPEN;
            if (m_showMessage)
                ReportUnreadable();
            return;
        }
        m_pos = headerSize;
        m_inMemory = true;
        UpdateReadable();
        return;
    }
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_error = ERR_OPEN;
        return;
    }
    // Buffered, never thrown from here: a failure shows in the first flush or in Close. While
    // writing, m_pos counts the bytes of the buffer not yet written.
    m_data.resize(std::max(kWriteBufferSize, headerSize));
    std::memcpy(m_data.data(), header, headerSize);
    m_pos = headerSize;
}

bool ZEL_FILE::Close()
{
    bool ok = true;
    // The thread reading ahead is done with its buffer and the descriptor before they go.
    m_readAhead.reset();
    m_readAheadFailed = false;
    if (m_fd >= 0) {
        // Devices cannot be synchronised (EINVAL); that is no loss of data.
        ok = !m_writeFailed && FlushBuffer() && (::fsync(m_fd) == 0 || errno == EINVAL);
        ok = (::close(m_fd) == 0) && ok;
        m_fd = -1;
    }
    if (m_readFd >= 0) {
        ::close(m_readFd);
        m_readFd = -1;
    }
    m_inMemory = false;
    m_memoryWrite = false;
    m_data.clear();
    m_data.shrink_to_fit();
    for (ZEL_BUFFER& buffer : m_buffers) {
        buffer.clear();
        buffer.shrink_to_fit();
    }
    m_window = nullptr;
    m_windowSize = 0;
    m_windowBuffer = 0;
    m_pos = 0;
    m_base = 0;
    m_length = 0;
    m_readable = 0;
    return ok;
}

void ZEL_FILE::ReportUnreadable() const
{
    std::string text;
    FormatResString(text, IDS_UNREADABLE_FILE, m_path.c_str());
    MessageBoxText(text, MB_ICONINFORMATION);
}

// ---- reading ----------------------------------------------------------------------------

void ZEL_FILE::Damage()
{
    if (m_error == ERR_NONE)
        m_error = ERR_DAMAGED;
    // Nothing is left to read.
    if (m_mode == MODE_READ) {
        m_pos = m_windowSize;
        m_length = m_base + m_pos;
    } else {
        m_pos = m_data.size();
    }
    m_readable = 0;
}

namespace {

// Files from this length on are read ahead on a thread, in pieces of kReadAheadSize.
constexpr size_t kReadAheadFrom = 1024 * 1024;
constexpr size_t kReadAheadSize = 256 * 1024;
// Room before a piece read ahead for the unread bytes of the window, which go in front of it
// (the rest of a record cut by the window's end).
constexpr size_t kKeptRoom = 4096;

// The buffer holds at least n bytes; those it held are kept.
void GrowTo(ZEL_BUFFER& buffer, size_t n)
{
    if (buffer.size() < n)
        buffer.resize(n);
}

} // namespace

bool ZEL_FILE::Refill(size_t need)
{
    if (m_readFd < 0)
        return false;
    const size_t kept = m_windowSize - m_pos;
    const size_t base = m_base + m_pos;
    const size_t end = m_base + m_windowSize;
    const size_t want = std::min(std::max({kReadWindowSize, need, kept}), m_length - base);
    // The piece read ahead counts when it starts at the window's end (not after a skip); a
    // piece cut short means the file ends there, as a read of its own would have found.
    size_t ahead = 0;
    bool endReached = false;
    if (m_readAhead && m_readAhead->Pending()) {
        const bool follows = m_readAhead->Offset() == end;
        const size_t length = m_readAhead->Length();
        const size_t got = m_readAhead->Wait();
        if (follows) {
            ahead = got;
            endReached = got < length;
        }
    }
    // The new window: the kept bytes, then the piece read ahead where the thread put it
    // (kKeptRoom on), or moved on when they do not fit in front of it.
    ZEL_BUFFER& next = m_buffers[1 - m_windowBuffer];
    size_t front = kKeptRoom - std::min(kept, kKeptRoom);
    GrowTo(next, front + std::max(kept + ahead, want));
    if (kept > kKeptRoom && ahead > 0)
        std::memmove(next.data() + kept, next.data() + kKeptRoom, ahead);
    if (kept > 0)
        std::memcpy(next.data() + front, m_window + m_pos, kept);
    size_t have = kept + ahead;
    if (!endReached && have < want) {
        const size_t n = ReadFileAt(m_readFd, next.data() + front + have, want - have, base + have);
        endReached = n < want - have;
        have += n;
    }
    m_windowBuffer = 1 - m_windowBuffer;
    m_window = next.data() + front;
    m_windowSize = have;
    m_base = base;
    m_pos = 0;
    UpdateReadable();
    if (!endReached)
        ReadAhead();
    return have >= need;
}

void ZEL_FILE::ReadAhead()
{
    const size_t offset = m_base + m_windowSize;
    if (m_length < kReadAheadFrom || offset >= m_length || m_readAheadFailed)
        return;
    if (!m_readAhead) {
        m_readAhead = std::make_unique<CFileReadAhead>();
        if (!m_readAhead->Start()) {
            m_readAhead.reset();
            m_readAheadFailed = true;
            return;
        }
    }
    // The buffer of the last window is free now: nothing points into it any more.
    ZEL_BUFFER& spare = m_buffers[1 - m_windowBuffer];
    const size_t length = std::min(kReadAheadSize, m_length - offset);
    GrowTo(spare, kKeptRoom + length);
    m_readAhead->Request(m_readFd, spare.data() + kKeptRoom, length, offset);
    // The records still to decode become objects and joints, which take at least their
    // bytes in the object pool: the pool's next region is populated beside the decoding.
    m_readAhead->PreparePages(ObjectPool::RegionAhead(BytesLeft()));
}

bool ZEL_FILE::TakeSlow(void* out, size_t n)
{
    if (m_error != ERR_NONE || m_mode != MODE_READ || !m_inMemory || n > BytesLeft()) {
        Damage();
        return false;
    }
    uint8_t* to = static_cast<uint8_t*>(out);
    while (n > 0) {
        if (m_pos == m_windowSize && !Refill(1)) {
            Damage();
            return false;
        }
        const size_t k = std::min(n, m_windowSize - m_pos);
        std::memcpy(to, m_window + m_pos, k);
        m_pos += k;
        to += k;
        n -= k;
    }
    return true;
}

const uint8_t* ZEL_FILE::Contiguous(size_t n)
{
    if (m_windowSize - m_pos >= n)
        return m_window + m_pos;
    if (!Refill(n)) {
        Damage();
        return nullptr;
    }
    return m_window + m_pos;
}

bool ZEL_FILE::ReadLogFont(LOGFONT& font)
{
    uint8_t b[LOGFONT::kFileSize];
    if (!Take(b, sizeof b))
        return false;
    font = LOGFONT::FromBytes(b);
    return true;
}

bool ZEL_FILE::RefuseValue(double& value)
{
    static_assert(kCoordinateLimit == kModelCoordinateLimit);
    value = 0.0;
    Damage();
    return false;
}

bool ZEL_FILE::ReadDoubles(double* const* values, int n, double limit)
{
    uint8_t b[48];
    bool ok = Take(b, size_t(n) * 8);
    for (int i = 0; i < n; ++i) {
        const double v = ok ? GetDoubleLE(b + 8 * i) : 0.0;
        // !(|v| <= limit) also refuses NaN.
        if (ok && !(std::fabs(v) <= limit))
            ok = false;
        *values[i] = v;
    }
    if (!ok) {
        for (int i = 0; i < n; ++i)
            *values[i] = 0.0;
        Damage();
    }
    return ok;
}

bool ZEL_FILE::ReadPoint2D(POINT2D& p)
{
    double* v[] = {&p.x, &p.y};
    return ReadDoubles(v, 2, DBL_MAX);
}

bool ZEL_FILE::ReadPoint3D(POINT3D& p)
{
    double* v[] = {&p.x, &p.y, &p.z};
    return ReadDoubles(v, 3, DBL_MAX);
}

bool ZEL_FILE::ReadSegment2D(SEGMENT2D& s)
{
    double* v[] = {&s.start.x, &s.start.y, &s.end.x, &s.end.y};
    return ReadDoubles(v, 4, DBL_MAX);
}

bool ZEL_FILE::ReadSegment2D(BOX2D& b)
{
    double* v[] = {&b.xmin, &b.ymin, &b.xmax, &b.ymax};
    return ReadDoubles(v, 4, DBL_MAX);
}

bool ZEL_FILE::ReadRecord48(SEGMENT3D& s)
{
    double* v[] = {&s.start.x, &s.start.y, &s.start.z, &s.end.x, &s.end.y, &s.end.z};
    return ReadDoubles(v, 6, DBL_MAX);
}

bool ZEL_FILE::ReadRaw(void* buffer, size_t size)
{
    return Take(buffer, size);
}

std::optional<std::string> ZEL_FILE::ReadStringAlloc()
{
    uint8_t flag;
    if (!ReadByte(flag) || flag != 0)
        return std::nullopt;
    int32_t length;
    if (!ReadInt(length))
        return std::nullopt;
    if (length < 0 || size_t(length) > BytesLeft()) {
        Damage();
        return std::nullopt;
    }
    const uint8_t* bytes = Contiguous(size_t(length));
    if (!bytes)
        return std::nullopt;
    const char* p = reinterpret_cast<const char*>(bytes);
    m_pos += size_t(length);
    // The text ends at its NUL, which the length counts.
    return Cp1254ToUtf8(std::string_view(p, strnlen(p, size_t(length))));
}

bool ZEL_FILE::ReadString(std::string& text, size_t fieldSize)
{
    text.clear();
    uint8_t flag;
    if (!ReadByte(flag))
        return false;
    if (flag == 1)   // a null text: nothing follows
        return true;
    if (flag != 0) {
        Damage();
        return false;
    }
    int32_t length;
    if (!ReadInt(length))
        return false;
    if (length < 0 || size_t(length) > fieldSize || size_t(length) > BytesLeft()) {
        Damage();
        return false;
    }
    const uint8_t* bytes = Contiguous(size_t(length));
    if (!bytes)
        return false;
    m_pos += size_t(length);
    DecodeStoredText(reinterpret_cast<const char*>(bytes), size_t(length), text);
    return true;
}

void ZEL_FILE::DecodeStoredText(const char* bytes, size_t length, std::string& text)
{
    // The text ends at its NUL, which the length counts. ASCII is the same in both code
    // pages and goes into the caller's string without a temporary.
    const std::string_view stored(bytes, strnlen(bytes, length));
    if (IsAscii(stored))
        text.assign(stored);
    else
        text = Cp1254ToUtf8(stored);
}

bool ZEL_FILE::ReadIntArray(std::vector<int32_t>& values)
{
    return ReadCountedArray<4>(values, [this](int32_t* v, size_t n) { ReadInts(v, n); });
}

bool ZEL_FILE::ReadByteArray(std::vector<uint8_t>& values)
{
    values.clear();
    int32_t n;
    if (!ReadInt(n))
        return false;
    if (n < 0 || size_t(n) > BytesLeft()) {
        Damage();
        return false;
    }
    const uint8_t* bytes = Contiguous(size_t(n));
    if (!bytes)
        return false;
    values.assign(bytes, bytes + n);
    m_pos += size_t(n);
    return true;
}

bool ZEL_FILE::ReadPoint3DArray(std::vector<POINT3D>& points)
{
    return ReadCountedArray<24>(points, [this](POINT3D& p) {
        double* v[] = {&p.x, &p.y, &p.z};
        ReadDoubles(v, 3, kModelCoordinateLimit);
    }) && m_error == ERR_NONE;
}

bool ZEL_FILE::ReadPoint2DArray(std::vector<POINT2D>& points)
{
    return ReadCountedArray<16>(points, [this](POINT2D& p) {
        double* v[] = {&p.x, &p.y};
        ReadDoubles(v, 2, kModelCoordinateLimit);
    }) && m_error == ERR_NONE;
}

bool ZEL_FILE::Skip(size_t n)
{
    if (m_error != ERR_NONE || m_mode != MODE_READ || !m_inMemory || n > BytesLeft()) {
        Damage();
        return false;
    }
    if (n <= m_windowSize - m_pos) {
        m_pos += n;
    } else {
        // Past the window: it is read in again from there when needed (a piece read ahead
        // for the old window's end is not used).
        m_base += m_pos + n;
        m_pos = 0;
        m_windowSize = 0;
        UpdateReadable();
    }
    return true;
}

// ---- writing ----------------------------------------------------------------------------

bool ZEL_FILE::FlushBuffer()
{
    if (m_mode != MODE_WRITE || m_pos == 0)
        return true;
    const bool ok = WriteAll(m_fd, m_data.data(), m_pos);
    m_pos = 0;
    return ok;
}

void ZEL_FILE::PutSlow(const void* bytes, size_t n)
{
    if (m_memoryWrite) {
        // Doubled as it fills, from a size that holds a small record whole.
        constexpr size_t kFirstSize = 512;
        if (m_pos + n > m_data.size())
            m_data.resize(std::max({m_pos + n, 2 * m_data.size(), kFirstSize}));
        std::memcpy(m_data.data() + m_pos, bytes, n);
        m_pos += n;
        return;
    }
    if (m_fd < 0 || m_mode != MODE_WRITE || m_writeFailed) {
        m_writeFailed = true;
        throw this;
    }
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (m_pos + n > m_data.size()) {
        if (!FlushBuffer() || (n >= m_data.size() && !WriteAll(m_fd, p, n))) {
            m_writeFailed = true;
            throw this;
        }
        if (n >= m_data.size())
            return;
    }
    std::memcpy(m_data.data() + m_pos, p, n);
    m_pos += n;
}

void ZEL_FILE::WriteLogFont(const LOGFONT& font)
{
    const auto b = font.ToBytes();
    Put(b.data(), b.size());
}

namespace {

// Several doubles as the bytes of the file, put into the buffer at once: every object writes
// its points and its box.
template <class... Doubles>
std::array<uint8_t, 8 * sizeof...(Doubles)> DoubleBytes(Doubles... values)
{
    std::array<uint8_t, 8 * sizeof...(Doubles)> bytes;
    uint8_t* out = bytes.data();
    ((PutDoubleLE(out, double(values)), out += 8), ...);
    return bytes;
}

} // namespace

void ZEL_FILE::WritePoint2D(const POINT2D& p)
{
    const auto b = DoubleBytes(p.x, p.y);
    Put(b.data(), b.size());
}

void ZEL_FILE::WritePoint3D(const POINT3D& p)
{
    const auto b = DoubleBytes(p.x, p.y, p.z);
    Put(b.data(), b.size());
}

void ZEL_FILE::WriteSegment2D(const SEGMENT2D& s)
{
    const auto b = DoubleBytes(s.start.x, s.start.y, s.end.x, s.end.y);
    Put(b.data(), b.size());
}

void ZEL_FILE::WriteSegment2D(const BOX2D& box)
{
    const auto b = DoubleBytes(box.xmin, box.ymin, box.xmax, box.ymax);
    Put(b.data(), b.size());
}

void ZEL_FILE::WriteRecord48(const SEGMENT3D& s)
{
    const auto b = DoubleBytes(s.start.x, s.start.y, s.start.z, s.end.x, s.end.y, s.end.z);
    Put(b.data(), b.size());
}

void ZEL_FILE::WritePoint3DArray(std::span<const POINT3D> points)
{
    WriteInt(int32_t(points.size()));
    for (const POINT3D& p : points)
        WritePoint3D(p);
}

void ZEL_FILE::WritePoint2DArray(std::span<const POINT2D> points)
{
    WriteInt(int32_t(points.size()));
    for (const POINT2D& p : points)
        WritePoint2D(p);
}

void ZEL_FILE::WriteRaw(const void* buffer, size_t size)
{
    Put(buffer, size);
}

namespace {

// A text already in code page 1254: flag 0, length with the NUL, the bytes and the NUL. The
// stored text ends at its first NUL, as a reader sees it.
void WriteStoredText(ZEL_FILE& file, std::string_view bytes)
{
    // find, not strnlen: an empty view may have no data pointer at all.
    bytes = bytes.substr(0, bytes.find('\0'));
    file.WriteByte(0);
    file.WriteInt(int32_t(bytes.size() + 1));
    if (!bytes.empty())
        file.WriteRaw(bytes.data(), bytes.size());
    file.WriteByte(0);
}

// Names are mostly ASCII, the same bytes in both encodings: they go out without a converted
// copy.
void WriteUtf8Text(ZEL_FILE& file, std::string_view utf8)
{
    if (IsAscii(utf8))
        WriteStoredText(file, utf8);
    else
        WriteStoredText(file, Utf8ToCp1254(utf8));
}

} // namespace

void ZEL_FILE::WriteString(const char* utf8)
{
    if (!utf8) {
        WriteByte(1);
        return;
    }
    WriteUtf8Text(*this, utf8);
}

void ZEL_FILE::WriteString(const std::string& utf8)
{
    WriteUtf8Text(*this, utf8);
}

void ZEL_FILE::WriteString(const std::string& utf8, size_t fieldSize)
{
    if (fieldSize == 0)
        WriteStoredText(*this, {});
    else if (IsAscii(utf8))
        WriteStoredText(*this, std::string_view(utf8).substr(0, fieldSize - 1));
    else
        WriteUtf8Text(*this, Utf8Truncate(utf8, fieldSize - 1));
}

void ZEL_FILE::WriteIntArray(std::span<const int32_t> values)
{
    // The count and the values in pieces of the buffer's size, not one put per value.
    uint8_t b[256];
    PutInt32LE(b, int32_t(values.size()));
    size_t n = 4;
    for (int32_t v : values) {
        if (n == sizeof b) {
            Put(b, n);
            n = 0;
        }
        PutInt32LE(b + n, v);
        n += 4;
    }
    Put(b, n);
}

void ZEL_FILE::WriteByteArray(std::span<const uint8_t> values)
{
    WriteInt(int32_t(values.size()));
    if (!values.empty())
        Put(values.data(), values.size());
}
