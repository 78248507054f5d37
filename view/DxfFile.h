#pragma once
// The output file of a DXF export: text lines, each ended by CR LF, numbers in the C locale,
// texts in code page 1254. Lines are gathered in a large buffer and written in blocks; every
// write and the close are checked. The file is written under a temporary name beside the
// target and renamed over it only when everything was written, so a failed export never
// leaves a partial file (nor destroys a file that was there).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDxfFile {
public:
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
    // A line of bytes copied as they are (ASCII, or text already in code page 1254).
    void RawLine(std::string_view text);
    // Lines already ended by CR LF, UTF-8, converted to code page 1254.
    void Lines(std::string_view text);
    // An integer right-aligned in the width ("%3d", "%5d"; width 0 is "%d").
    void Int(int64_t value, int width = 0);
    // A group code as "%3d".
    void Code(int code) { Int(code, 3); }
    // A number with six decimals ("%.6f").
    void Fixed(double value);
    // Code then value: a common pair.
    void Group(int code, std::string_view asciiValue)
    {
        Code(code);
        RawLine(asciiValue);
    }

    // Writes what is left, closes and renames the file over the target. False when any write,
    // the close or the rename failed; the temporary file is then removed.
    bool Commit();
    // Closes and removes the temporary file.
    void Abandon();

    // Bytes written so far (buffered included).
    uint64_t GetSize() const { return m_written + m_used; }

private:
    void Reserve(size_t n)
    {
        if (m_used + n > m_buffer.size())
            Flush(n);
    }
    void Flush(size_t need);
    void EndLine()
    {
        m_buffer[m_used++] = '\r';
        m_buffer[m_used++] = '\n';
    }
    void AppendConverted(std::string_view utf8);

    std::vector<char> m_buffer;
    size_t m_used = 0;
    uint64_t m_written = 0;
    int m_fd = -1;
    bool m_failed = false;
    std::string m_path;
    std::string m_tempPath;
};
