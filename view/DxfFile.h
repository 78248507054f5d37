#pragma once
// The output file of a DXF export: text lines, each ended by CR LF, numbers in the C locale,
// texts in code page 1254. Lines are gathered in a large buffer and written in blocks; every
// write and the close are checked. The file is written under a temporary name beside the
// target and renamed over it only when everything was written, so a failed export never
// leaves a partial file (nor destroys a file that was there).
//
// Writing an entity is a few dozen short lines: the appenders are inline, and a writer may
// reserve room for a whole entity once (Reserve) and then use the unchecked Put forms.
//
// A full buffer is handed on and filling goes on in another one, so that the system's copy of
// the bytes into the file runs beside the formatting of the next ones (on a writing thread).
//
// Entities whose lines are all numbers and fixed text need not be formatted by the caller: a
// deferred record (Defer) keeps their values and a formatter, and the lines are made at the
// record's place in the file on a formatting thread, while the caller goes on drawing. The
// buffers are written strictly in order, so the file holds the same bytes as if every line
// had been formatted at once. Small files (one buffer) are formatted by the caller at Commit
// and start no formatting thread.
//
// When the new file replaces a large one, the system drops the old file's cached pages as the
// last name goes; that need not hold up the caller: the old file is kept open across the
// rename and let go on a thread of its own.

#include <atomic>
#include <bit>
#include <charconv>
#include <condition_variable>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Bytes kept for the file's whole life (deferred records point at them): a run of a few
// lines copied into many entities. Short runs are copied in one fixed-size store.
struct DXF_KEPT_RUN {
    uint32_t size = 0;
    char bytes[96] = {};   // when the run fits, else in text
    std::string text;
};

// An entity to be formatted later at its place in the file. format writes its lines at out
// and returns the end: at most CDxfFile::kDeferredRoom bytes, plus the kept run's size, plus
// kPayloadGrowth bytes per byte of its payload. The payload (bytes the record carries beside
// its values: texts of varying length) is read where it was stored and never written as it is.
struct DXF_DEFERRED;
using DxfFormatter = char* (*)(char* out, const DXF_DEFERRED& record, const char* payload);

struct DXF_DEFERRED {
    DxfFormatter format = nullptr;
    const DXF_KEPT_RUN* run = nullptr;   // kept by the file (Keep), or null
    uint32_t position = 0;               // set by Defer
    uint32_t payload = 0;                // set by Defer
    int32_t integer = 0;
    double values[5] = {};

    static constexpr size_t kPayloadGrowth = 5;
};

class CDxfFile {
public:
    // The room one number may take ("%.6f" of 1.7e200 has over 200 digits) with its line end.
    static constexpr size_t kMaxNumberLine = 400;
    // The room of one deferred record: short lines and up to eight numbers printed in full.
    static constexpr size_t kDeferredRoom = 8 * kMaxNumberLine + 512;
    // Deferred records gathered before a buffer is handed on.
    static constexpr uint32_t kDeferredPerBuffer = 4096;

    CDxfFile();
    ~CDxfFile();
    CDxfFile(const CDxfFile&) = delete;
    CDxfFile& operator=(const CDxfFile&) = delete;

    // Creates the temporary file beside the target. False when the folder cannot be written
    // or the target exists and may not be written.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    // True once a write failed; later lines are dropped.
    bool Failed() const { return m_failed; }
    const std::string& GetPath() const { return m_path; }

    // A line of UTF-8 text, converted to code page 1254.
    void Line(std::string_view text);
    // Lines already ended by CR LF, UTF-8, converted to code page 1254.
    void Lines(std::string_view text);
    // A line of bytes copied as they are (ASCII, or text already in code page 1254).
    void RawLine(std::string_view text)
    {
        Reserve(text.size() + 2);
        PutRaw(text);
    }
    // An integer right-aligned in the width ("%3d", "%5d"; width 0 is "%d").
    void Int(int64_t value, int width = 0)
    {
        Reserve(32);
        PutInt(value, width);
    }
    // A group code as "%3d".
    void Code(int code)
    {
        Reserve(32);
        PutCode(code);
    }
    // A number with six decimals, exactly as "%.6f" prints it.
    void Fixed(double value)
    {
        Reserve(kMaxNumberLine);
        PutFixed(value);
    }
    // Code then value: a common pair.
    void Group(int code, std::string_view asciiValue)
    {
        Code(code);
        RawLine(asciiValue);
    }

    // A record formatted later at this place of the file (see above): the caller fills in
    // what its formatter reads (run, integer, values) and, when it asked for some, the
    // payload's bytes (at payloadBytes, valid until the next call on the file).
    DXF_DEFERRED& Defer(DxfFormatter format, size_t payloadSize = 0,
                        char** payloadBytes = nullptr)
    {
        if (m_deferredCount == kDeferredPerBuffer)
            Flush(0);
        if (payloadSize)
            Reserve(payloadSize);
        DXF_DEFERRED* record = new (m_deferred + m_deferredCount++) DXF_DEFERRED;
        record->format = format;
        record->position = static_cast<uint32_t>(m_used);
        record->payload = static_cast<uint32_t>(payloadSize);
        if (payloadBytes)
            *payloadBytes = m_buffer + m_used;
        m_used += payloadSize;
        return *record;
    }
    // Keeps a run of bytes until the file is closed; deferred records may point at it.
    const DXF_KEPT_RUN* Keep(std::string_view bytes);
    // Copies a kept run at out (writing up to 96 bytes however short it is).
    static char* AppendKept(char* out, const DXF_KEPT_RUN& run)
    {
        if (run.size <= sizeof run.bytes)
            std::memcpy(out, run.bytes, sizeof run.bytes);
        else
            std::memcpy(out, run.text.data(), run.size);
        return out + run.size;
    }

    // Room for n more bytes without a check.
    void Reserve(size_t n)
    {
        if (m_used + n > m_capacity)
            Flush(n);
    }
    // The unchecked forms (after Reserve). PutBytes copies bytes as they are (several lines
    // at once, or the start of one); the others end their line with CR LF.
    void PutBytes(std::string_view bytes)
    {
        std::memcpy(m_buffer + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
    }
    void PutRaw(std::string_view text)
    {
        std::memcpy(m_buffer + m_used, text.data(), text.size());
        m_used += text.size();
        EndLine();
    }
    void PutCode(int code)
    {
        if (code >= 0 && code < 100) {
            std::memcpy(m_buffer + m_used, kCodes[code], 3);
            m_used += 3;
            EndLine();
        } else {
            PutInt(code, 3);
        }
    }
    void PutInt(int64_t value, int width = 0)
    {
        SetCursor(FormatInt(Cursor(), value, width));
    }
    void PutFixed(double value);

    // Writing through a cursor: a writer that reserved room takes the position, appends with
    // the static forms below (each returns the new position) and hands it back. Keeps the
    // position in a register across a whole entity.
    char* Cursor() { return m_buffer + m_used; }
    void SetCursor(char* end) { m_used = static_cast<size_t>(end - m_buffer); }
    static char* Append(char* out, std::string_view bytes)
    {
        std::memcpy(out, bytes.data(), bytes.size());
        return out + bytes.size();
    }
    // A number as "%.6f" prints it, with CR LF; at most kMaxNumberLine bytes.
    static char* FormatFixed(char* out, double value);
    // An integer right-aligned in the width ("%3d", "%5d"; width 0 is "%d"), with CR LF; at
    // most 32 bytes (16 are stored for the small ones, whatever their length).
    static char* FormatInt(char* out, int64_t value, int width = 0);

    // Writes what is left, closes and renames the file over the target. False when any write,
    // the close or the rename failed; the temporary file is then removed.
    bool Commit();
    // Closes and removes the temporary file.
    void Abandon();

    // Bytes written so far (buffered included; deferred records count once formatted).
    uint64_t GetSize() const { return m_written.load(std::memory_order_relaxed) + m_used; }

    // A buffer on its way to the file: text, the deferred records to be formatted into it,
    // and the formatted bytes.
    struct CHUNK {
        std::unique_ptr<char[]> text;
        size_t capacity = 0;
        size_t used = 0;
        // Room for kDeferredPerBuffer records (made in place by Defer).
        std::unique_ptr<char[]> deferredBytes;
        DXF_DEFERRED* deferred() { return reinterpret_cast<DXF_DEFERRED*>(deferredBytes.get()); }
        uint32_t deferredCount = 0;
        std::unique_ptr<char[]> out;
        size_t outCapacity = 0;
        size_t outSize = 0;
        bool ready = false;   // formatted (or nothing to format): may be written
    };

private:
    static const char kCodes[100][4];
    // "0\r\n" .. "999\r\n", each in 8 bytes, its length in the last one: colours and
    // other small values go out in one store.
    struct SMALL_INTS {
        char entries[1000][8];
    };
    static const SMALL_INTS kSmallInts;
    static constexpr SMALL_INTS MakeSmallInts();
    static const char kDigitPairs[201];  // "00" "01" ... "99"

    // Hands the current buffer on and takes a free one with room for need bytes.
    void Flush(size_t need, bool last = false);
    // Makes the chunk's file bytes (its text with the deferred records formatted in place).
    static void Format(CHUNK& chunk);
    // The writing thread: writes ready chunks in order.
    void WriterLoop();
    // A formatting thread: formats handed-on chunks in any order.
    void FormatterLoop();
    void StartFormatter();
    // Formats the oldest chunk no formatter has taken, on the calling thread (the lock is
    // let go meanwhile); false when there is none.
    bool FormatWaitingChunk(std::unique_lock<std::mutex>& lock);
    // Ends the threads; with drain, after everything handed on was written.
    void StopThreads(bool drain);
    void EndLine()
    {
        m_buffer[m_used++] = '\r';
        m_buffer[m_used++] = '\n';
    }
    void AppendConverted(std::string_view utf8);
    static char* FormatFixedExact(char* out, double value);

    // The buffer being filled (the current chunk's text).
    CHUNK* m_current = nullptr;
    char* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    DXF_DEFERRED* m_deferred = nullptr;
    uint32_t m_deferredCount = 0;
    std::atomic<uint64_t> m_written{0};
    int m_fd = -1;
    bool m_failed = false;
    std::string m_path;
    std::string m_tempPath;
    std::deque<DXF_KEPT_RUN> m_kept;

    std::vector<std::unique_ptr<CHUNK>> m_chunks;   // taken from the spare ones or made
    size_t m_chunkLimit = 2;                        // made at most (bounds the memory)
    unsigned m_formatterCount = 0;                  // formatting threads at most
    size_t m_backlog = 0;                           // chunks left waiting at the last hand-over
    std::thread m_writer;
    std::vector<std::thread> m_formatters;
    std::mutex m_mutex;
    std::condition_variable m_formatWork;   // a chunk to format, or stop
    std::condition_variable m_writeWork;    // the next chunk in order is ready, or stop
    std::condition_variable m_chunkWritten;     // a chunk was written
    std::deque<CHUNK*> m_free;
    std::deque<CHUNK*> m_toFormat;
    std::deque<CHUNK*> m_toWrite;      // in file order
    bool m_writeFailed = false;        // set by the writer
    bool m_stop = false;
};

[[gnu::always_inline]] inline char* CDxfFile::FormatFixed(char* out, double value)
{
    // Drawing coordinates: round the value scaled by 1e6 to an integer and print its digits.
    // The scaling errs by at most 2^-9 below 1e7, so the rounding is certain unless the
    // scaled value lies within 0.004 of a half; those and everything else take the exact
    // general routine (which prints what "%.6f" prints).
    const double magnitude = std::fabs(value);
    if (magnitude < 1e7) {
        const double scaled = magnitude * 1e6;
        const uint64_t whole = static_cast<uint64_t>(scaled);   // exact below 2^53
        const double fraction = scaled - static_cast<double>(whole);
        if (std::fabs(fraction - 0.5) > 0.004) {
            const uint64_t n = whole + (fraction > 0.5 ? 1 : 0);
            // Sign and up to four integer digits without branches: coordinates mix them at
            // random, so branches would be mispredicted often.
            char* p = out;
            *p = '-';
            p += std::signbit(value) ? 1 : 0;
            const uint32_t integer = static_cast<uint32_t>(n / 1000000);
            if (integer < 10000) {
                // Up to four digits: the zero-padded four, shifted past the leading zeros
                // (at least one digit stays); bytes beyond them are overwritten below.
                uint16_t high;
                uint16_t low;
                std::memcpy(&high, kDigitPairs + 2 * (integer / 100), 2);
                std::memcpy(&low, kDigitPairs + 2 * (integer % 100), 2);
                const uint32_t digits = 1 + (integer >= 10) + (integer >= 100) + (integer >= 1000);
                const uint32_t word = (uint32_t(high) | uint32_t(low) << 16) >> (8 * (4 - digits));
                std::memcpy(p, &word, 4);
                p += digits;
            } else {
                p = std::to_chars(p, p + 24, integer).ptr;
            }
            const uint32_t decimals = static_cast<uint32_t>(n % 1000000);
            // ".dddddd\r" assembled in a register and stored at once (little-endian).
            static_assert(std::endian::native == std::endian::little);
            const uint32_t rest = decimals % 10000;
            uint16_t pair[3];
            std::memcpy(&pair[0], kDigitPairs + 2 * (decimals / 10000), 2);
            std::memcpy(&pair[1], kDigitPairs + 2 * (rest / 100), 2);
            std::memcpy(&pair[2], kDigitPairs + 2 * (rest % 100), 2);
            const uint64_t word = uint64_t('.') | uint64_t(pair[0]) << 8 |
                                  uint64_t(pair[1]) << 24 | uint64_t(pair[2]) << 40 |
                                  uint64_t('\r') << 56;
            std::memcpy(p, &word, 8);
            p[8] = '\n';
            return p + 9;
        }
    }
    return FormatFixedExact(out, value);
}

[[gnu::always_inline]] inline char* CDxfFile::FormatInt(char* out, int64_t value, int width)
{
    if (static_cast<uint64_t>(value) < 1000 && width <= 8) {
        // Spaces for the widest padding, then the digits over them where they begin.
        const char* small = kSmallInts.entries[value];
        const int digits = small[7] - 2;
        const int pad = width > digits ? width - digits : 0;
        std::memcpy(out, "        ", 8);
        std::memcpy(out + pad, small, 8);
        return out + pad + small[7];
    }
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const size_t n = static_cast<size_t>(r.ptr - digits);
    for (size_t i = n; i < static_cast<size_t>(width); ++i)
        *out++ = ' ';
    std::memcpy(out, digits, n);
    out[n] = '\r';
    out[n + 1] = '\n';
    return out + n + 2;
}

inline void CDxfFile::PutFixed(double value)
{
    m_used = static_cast<size_t>(FormatFixed(m_buffer + m_used, value) - m_buffer);
}
