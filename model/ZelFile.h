#pragma once
// ZEL_FILE: the binary stream behind every binary file of the program (project, block,
// settings, polygon section and door/window type files). A file starts with a header
// text and its NUL; values follow little-endian without padding.
//
// Writing is strict: a write that falls short throws the stream itself (ZEL_FILE*); the
// operation that writes the file catches it, reports and closes the stream. Writes are
// buffered, so the last of them reach the disk in Close, which reports that failure.
//
// A file is read through a small window that is refilled as the reading goes on (the file
// is never held whole: a project's objects take the memory instead, and the same few pages
// of the window stay warm). Its length is taken when it is opened. A large file has its next
// piece read by a thread of its own while the window is decoded (CFileReadAhead).
//
// Reading checks every read: a short read, a count larger than the bytes left, a string
// longer than its field or an unknown string flag put the stream into the damaged state
// (GetError() == ERR_DAMAGED); reads after that read nothing and give zeros. The caller
// ends its read, keeps its state unchanged and reports with ReportUnreadable().
// Strings are UTF-8 in memory and code page 1254 in the file.

#include "platform/LittleEndian.h"
#include "platform/LogFont.h"
#include "geometry/Records.h"
#include "geometry/SmallArray.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The allocator of the stream buffers: resize leaves new bytes as they are (file bytes are
// read into them right after, so zeros first would only cost a pass over memory), and a large
// buffer (a stream over bytes in memory) is asked for as huge pages (one page fault per 2 MiB
// instead of 512).
void* AllocateFileBuffer(size_t bytes);
void FreeFileBuffer(void* block, size_t bytes) noexcept;
template <class T>
struct CUninitAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = CUninitAllocator<U>;
    };
    CUninitAllocator() = default;
    template <class U>
    CUninitAllocator(const CUninitAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateFileBuffer(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreeFileBuffer(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const CUninitAllocator<U>&) const noexcept { return true; }
};
using ZEL_BUFFER = std::vector<uint8_t, CUninitAllocator<uint8_t>>;

class CFileReadAhead;

class ZEL_FILE {
public:
    enum : int { MODE_READ = 0, MODE_WRITE = 1 };
    enum : int {
        ERR_NONE = 0,
        ERR_OPEN = 1,      // the file could not be opened, or its header does not match
        ERR_DAMAGED = 2,   // a read ran past the end or found impossible data
    };
    // Message shown for a file that cannot be read: "Dosya %s\ntanınamayan bir formatta, ...".
    static constexpr int IDS_UNREADABLE_FILE = 22940;

    // Opens the file for reading (MODE_READ: checks the header) or writing (MODE_WRITE:
    // writes the header). With showMessage a header mismatch is reported in a box.
    ZEL_FILE(const std::string& path, int mode, const char* header, bool showMessage);
    // A read stream over bytes in memory, checked against the header like a file.
    ZEL_FILE(std::vector<uint8_t> bytes, const char* header);
    // A write stream into memory (the header first); Written() gives the bytes.
    explicit ZEL_FILE(const char* header);
    // A read stream over the bytes a write stream into memory took, checked against the
    // header: it takes them over without a copy and leaves the writer closed.
    ZEL_FILE(ZEL_FILE& written, const char* header);
    ~ZEL_FILE();
    ZEL_FILE(const ZEL_FILE&) = delete;
    ZEL_FILE& operator=(const ZEL_FILE&) = delete;

    // Closes the current file (if any) and opens the path again in that mode.
    void Open(int mode, const char* header);
    // Closes the file (the destructor does the same). In write mode returns false when the
    // buffered bytes could not be written or the file not closed cleanly (the file is then
    // incomplete): writers check it before they take the file for saved.
    bool Close();

    int GetError() const { return m_error; }
    bool IsOpen() const { return m_fd >= 0 || m_inMemory || m_memoryWrite; }
    // How many bytes a write stream into memory took so far (the header included): where
    // the next value written will start, which is where a read of the bytes reaches then.
    size_t WrittenSize() const { return m_memoryWrite ? m_pos : 0; }
    // The bytes a write stream into memory took so far (the header first).
    std::vector<uint8_t> Written() const
    {
        return m_memoryWrite ? std::vector<uint8_t>(m_data.begin(), m_data.begin() + ptrdiff_t(m_pos))
                             : std::vector<uint8_t>();
    }
    int GetMode() const { return m_mode; }
    const std::string& GetPath() const { return m_path; }
    // For readers that find impossible data themselves (a count out of range, an unknown
    // code): puts the stream into the damaged state.
    void SetDamaged() { Damage(); }
    // Shows message 22940 with the path (information icon).
    void ReportUnreadable() const;

    // Reading position and length of a read stream (bytes from the start of the file).
    size_t GetPosition() const { return m_base + m_pos; }
    size_t GetLength() const { return m_length; }
    size_t BytesLeft() const { return m_length - (m_base + m_pos); }

    // Readers: true when the value was read whole; on failure the stream is damaged and
    // numbers read as 0. Every double of the format is a finite number: an infinity or NaN
    // damages the stream like a short read.
    bool ReadDouble(double& value)
    {
        uint8_t b[8];
        const bool ok = Take(b, 8);
        value = ok ? GetDoubleLE(b) : 0.0;
        return ok && (std::isfinite(value) || RefuseValue(value));
    }
    // A coordinate, size or elevation of the model: beyond the model limit
    // (kModelCoordinateLimit, +-1e9) it damages the stream too.
    bool ReadCoordinate(double& value)
    {
        uint8_t b[8];
        if (!Take(b, 8)) {
            value = 0.0;
            return false;
        }
        value = GetDoubleLE(b);
        // !(|v| <= limit) also refuses NaN and the infinities.
        return std::fabs(value) <= kCoordinateLimit || RefuseValue(value);
    }
    bool ReadInt(int32_t& value)
    {
        uint8_t b[4];
        const bool ok = Take(b, 4);
        value = ok ? GetInt32LE(b) : 0;
        return ok;
    }
    bool ReadByte(uint8_t& value)
    {
        const bool ok = Take(&value, 1);
        if (!ok)
            value = 0;
        return ok;
    }
    bool ReadLogFont(LOGFONT& font);
    // Points and segments: finite doubles (the window's empty extents are stored as +-1.7e200).
    bool ReadPoint2D(POINT2D& point);
    bool ReadPoint3D(POINT3D& point);
    bool ReadSegment2D(SEGMENT2D& segment);
    // A box travels in the segment's form: xmin, ymin, xmax, ymax.
    bool ReadSegment2D(BOX2D& box);
    // The 48-byte SEGMENT3D.
    bool ReadRecord48(SEGMENT3D& segment);
    bool ReadRaw(void* buffer, size_t size);
    // A string of any length: nullopt for a null string (or a failed read).
    std::optional<std::string> ReadStringAlloc();
    // A string written into a fixed field of fieldSize bytes (its NUL included): a longer
    // stored string damages the stream. A null string reads as "".
    bool ReadString(std::string& text, size_t fieldSize);
    // The text of a stored string field of length bytes (CP1254, ending at its first NUL or
    // at the length) into text as UTF-8; ASCII, nearly every name, is copied as it is.
    static void DecodeStoredText(const char* bytes, size_t length, std::string& text);
    // Counted arrays; a count that is negative or larger than the bytes left damages the
    // stream and leaves the array empty. The points of point arrays are model coordinates
    // (within the model limit).
    bool ReadIntArray(std::vector<int32_t>& values);
    template <size_t N>
    bool ReadIntArray(CSmallArray<int32_t, N>& values)
    {
        return ReadCountedArray<4>(values, [this](int32_t* v, size_t n) { ReadInts(v, n); });
    }
    bool ReadByteArray(std::vector<uint8_t>& values);
    bool ReadPoint3DArray(std::vector<POINT3D>& points);
    bool ReadPoint2DArray(std::vector<POINT2D>& points);
    // Moves the reading position n bytes on.
    bool Skip(size_t n);

    // The model limit (kModelCoordinateLimit), here without the header of the geometry.
    static constexpr double kCoordinateLimit = 1e9;
    // The unread bytes of the window; empty unless the stream is reading soundly. A record
    // decoded from them (ZEL_RECORD) moves the position on with Consume (n <= the window).
    std::span<const uint8_t> Window() const
    {
        return m_readable != 0 ? std::span<const uint8_t>(m_window + m_pos, m_readable - m_pos)
                               : std::span<const uint8_t>();
    }
    void Consume(size_t n) { m_pos += n; }

    // Writers: each throws this stream (ZEL_FILE*) when the bytes cannot be written.
    void WriteDouble(double value)
    {
        uint8_t b[8];
        PutDoubleLE(b, value);
        Put(b, 8);
    }
    void WriteInt(int32_t value)
    {
        uint8_t b[4];
        PutInt32LE(b, value);
        Put(b, 4);
    }
    void WriteByte(uint8_t value) { Put(&value, 1); }
    void WriteLogFont(const LOGFONT& font);
    void WritePoint2D(const POINT2D& point);
    void WritePoint3D(const POINT3D& point);
    void WriteSegment2D(const SEGMENT2D& segment);
    void WriteSegment2D(const BOX2D& box);
    void WriteRecord48(const SEGMENT3D& segment);
    void WriteRaw(const void* buffer, size_t size);
    // A null pointer is written as the single byte 1, a text as 0, int32 length + 1 and
    // the code page 1254 bytes with their NUL.
    void WriteString(const char* utf8);
    void WriteString(const std::string& utf8);
    // A text for a fixed field of fieldSize bytes: cut to fieldSize - 1 bytes of the file.
    void WriteString(const std::string& utf8, size_t fieldSize);
    void WriteIntArray(std::span<const int32_t> values);
    void WriteByteArray(std::span<const uint8_t> values);
    void WritePoint3DArray(std::span<const POINT3D> points);
    void WritePoint2DArray(std::span<const POINT2D> points);

private:
    static constexpr size_t kWriteBufferSize = 64 * 1024;
    static constexpr size_t kReadWindowSize = 64 * 1024;

    // Reads run field by field: the common case (the bytes are in the window) stays inline
    // and tests one bound, m_readable, which is 0 unless the stream is a sound read stream.
    bool Take(void* out, size_t n)
    {
        if (m_pos + n <= m_readable && m_readable != 0) {
            std::memcpy(out, m_window + m_pos, n);
            m_pos += n;
            return true;
        }
        return TakeSlow(out, n);
    }
    bool TakeSlow(void* out, size_t n);
    // n int32 values, decoded straight from the window when it holds them all.
    void ReadInts(int32_t* values, size_t n)
    {
        if (m_pos + 4 * n <= m_readable && m_readable != 0) {
            const uint8_t* p = m_window + m_pos;
            for (size_t i = 0; i < n; ++i)
                values[i] = GetInt32LE(p + 4 * i);
            m_pos += 4 * n;
            return;
        }
        for (size_t i = 0; i < n; ++i)
            ReadInt(values[i]);
    }
    // Sets m_readable after the window, the mode or the error changed.
    void UpdateReadable()
    {
        m_readable = m_error == ERR_NONE && m_mode == MODE_READ && m_inMemory ? m_windowSize : 0;
    }
    // The next n bytes (n <= BytesLeft()) as one piece of the window, read in when they are
    // not there yet; null (the stream damaged) when the file ended early.
    const uint8_t* Contiguous(size_t n);
    // Keeps the unread bytes of the window, moved to its start, and reads on after them until
    // at least `need` bytes are there; false when the file ends first. The window moves to
    // the other of the two buffers, where the piece read ahead (if any) is.
    bool Refill(size_t need);
    // Has the thread read the piece after the window into the spare buffer, for a large file.
    void ReadAhead();
    void Put(const void* bytes, size_t n)
    {
        // A stream into memory fills its buffer here as well: it only goes the slow way to
        // grow, not for every value (the records read back by the model limit's check of each
        // step are written this way, a few hundred values an object).
        if ((m_fd >= 0 || m_memoryWrite) && !m_writeFailed && n <= m_data.size() - m_pos) {
            std::memcpy(m_data.data() + m_pos, bytes, n);
            m_pos += n;
            return;
        }
        PutSlow(bytes, n);
    }
    void PutSlow(const void* bytes, size_t n);
    bool ReadDoubles(double* const* values, int n, double limit);
    // Damages the stream and zeroes the value; false.
    bool RefuseValue(double& value);
    // A count, checked against the bytes left (each value takes Bytes) before anything is
    // allocated, and the values: fill(v) for each, or with a fill taking (values, count) all
    // at once.
    template <size_t Bytes, class Array, class Fill>
    bool ReadCountedArray(Array& values, Fill fill)
    {
        values.clear();
        int32_t n;
        if (!ReadInt(n))
            return false;
        if (n < 0 || size_t(n) > BytesLeft() / Bytes) {
            Damage();
            return false;
        }
        if constexpr (std::is_invocable_v<Fill, decltype(values.data()), size_t>) {
            // Every value is written (zeros on a short read): none is cleared first.
            if constexpr (requires { values.resize_for_overwrite(size_t(n)); })
                values.resize_for_overwrite(size_t(n));
            else
                values.resize(size_t(n));
            fill(values.data(), size_t(n));
        } else {
            values.resize(size_t(n));
            for (auto& v : values)
                fill(v);
        }
        return true;
    }
    void Damage();
    bool FlushBuffer();
    // The read stream over m_data, which holds the bytes: the header checked and passed.
    void StartMemoryRead(const char* header);

    int m_error = ERR_NONE;
    std::string m_path;
    int m_fd = -1;
    int m_mode = MODE_READ;
    bool m_showMessage = false;
    bool m_inMemory = false;
    bool m_memoryWrite = false;   // a write stream into memory: m_data grows with the bytes
    bool m_writeFailed = false;
    // Write mode: the buffer and the count of its bytes not yet written (m_pos); a stream
    // over memory: the bytes.
    ZEL_BUFFER m_data;
    // Read mode: the window (m_windowSize bytes from file offset m_base on, in m_data or in
    // one of the two buffers of a file) and the reading position in it.
    const uint8_t* m_window = nullptr;
    size_t m_windowSize = 0;
    ZEL_BUFFER m_buffers[2];
    int m_windowBuffer = 0;   // the buffer of the window; the other is filled next
    std::unique_ptr<CFileReadAhead> m_readAhead;
    bool m_readAheadFailed = false;
    size_t m_pos = 0;
    size_t m_base = 0;
    size_t m_length = 0;   // read mode: the bytes of the file (or of the memory stream)
    size_t m_readable = 0; // m_windowSize while reading soundly, else 0 (see Take)
    int m_readFd = -1;     // read mode over a file: where the window is refilled from
};
