#pragma once
// GPD_FILE: the line-oriented key=value text stream of the GPD2 model file. A file is a run
// of named blocks:
//     @BEGIN NAME
//     KEY=VALUE
//     @END NAME
// Writers leave out zero values (a reader takes its default for a missing key), clamp
// doubles to +-3e50 and print them with "%9.20f" tidied; a line that cannot be written
// throws the stream (GPD_FILE*). The reader holds one block at a time and answers typed
// queries by key (exact, case-sensitive; the first of two equal keys counts).
// Lines end with CR LF when written; a CR before the line feed is dropped when read.
// Texts are UTF-8 in memory and code page 1254 in the file. Numbers use the C locale.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CDrawObject;
struct LINETYPE;

// The GPD2 block keyword of an object ("COLUMN", "BEAM", ...; empty for kinds without one).
std::string GetGpdKeyword(const CDrawObject& object);

class GPD_FILE {
public:
    enum : int { MODE_READ = 0, MODE_WRITE = 1 };
    enum : int {
        ERR_NONE = 0,
        ERR_OPEN = 1,       // the file could not be opened
        ERR_WRITE = 2,      // a line could not be written (disk full, ...)
        ERR_BAD_TEXT = 3,   // a key or value that would not read back: refused, not written
        ERR_NO_END = 4,     // the file ended inside a block (no whole "@END" line)
        ERR_BAD_NUMBER = 5, // a number that is not finite, or a coordinate beyond the limit
        ERR_DAMAGED = 6,    // a block that cannot make the object it names
    };

    // MODE_WRITE creates or truncates the file; any other mode opens it for reading.
    GPD_FILE(const std::string& path, int mode);
    ~GPD_FILE();
    GPD_FILE(const GPD_FILE&) = delete;
    GPD_FILE& operator=(const GPD_FILE&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    int GetError() const { return m_error; }
    // An object's reader found its block unusable: the file is damaged (the first error
    // found stays).
    void MarkDamaged()
    {
        if (m_error == ERR_NONE)
            m_error = ERR_DAMAGED;
    }
    // Closes the file and forgets the current block. When writing, false when the last
    // lines could not be written or the file not closed cleanly.
    bool Close();

    // ---- writing: each throws this stream when its line cannot be written ----
    void WriteLine(const std::string& text);
    void BeginBlock(const std::string& name);
    void EndBlock(const std::string& name);
    void BeginObjectBlock(const CDrawObject& object) { BeginBlock(GetGpdKeyword(object)); }
    void EndObjectBlock(const CDrawObject& object) { EndBlock(GetGpdKeyword(object)); }
    // Written also when empty. A text holding a line break (which would not read back) is
    // refused: the stream throws with ERR_BAD_TEXT.
    void WriteString(const std::string& key, const std::string& text);
    void WriteBool(const std::string& key, uint8_t value);
    void WriteInt(const std::string& key, int32_t value);
    // Nothing for |value| <= 1e-7; clamped to +-3e50; "%9.20f" tidied.
    void WriteDouble(const std::string& key, double value);
    void WritePoint(const std::string& key, double x, double y);
    void WriteTriple(const std::string& key, double a, double b, double c);
    void WriteIndexedInt(const std::string& key, int index, int32_t value);
    void WriteIndexedDouble(const std::string& key, int index, double value);
    void WriteIndexedSegment(const std::string& key, int index, double x0, double y0, double x1,
                             double y1);

    // The text a double is written as: clamped, printed with "%9.20f" and tidied.
    static std::string DoubleText(double value);

    // ---- reading ----
    // The next line without its line end; false at the end of the file.
    bool ReadLine(std::string& line);
    // Reads the next block. True when it ended with its whole end line ("@END " and the
    // block's name, as written); false when the end of the file ended it (ERR_NO_END when
    // the block had begun; the entries read stay) or an end line of another name came
    // (ERR_NO_END too: the file is damaged).
    bool NextBlock();
    // True once the end of the file was reached.
    bool AtEnd() const { return m_atEnd; }
    const std::string& GetBlockName() const { return m_blockName; }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return m_entries; }

    // "" when the key is missing.
    void GetString(const std::string& key, std::string& text) const;
    std::string GetStringAlloc(const std::string& key) const;
    // 0 when the key is missing.
    void GetInt(const std::string& key, int32_t& value) const;
    // A count of indexed entries: 0 when missing or negative. A count beyond maxCount can only
    // come from a damaged file; it reads as 0 and the result is false, so that no reader
    // allocates for it.
    static constexpr int32_t kMaxCount = 1000000;
    bool GetCount(const std::string& key, int32_t& count, int32_t maxCount = kMaxCount) const;
    void GetByte(const std::string& key, uint8_t& value, uint8_t defaultValue) const;
    uint8_t GetBool(const std::string& key) const;
    // A number that is not finite (a damaged or forged file: "1E999", "nan") reads as the
    // default and marks the file ERR_BAD_NUMBER; readers check GetError() after a block.
    void GetDouble(const std::string& key, double& value, double defaultValue) const;
    // A coordinate, size or elevation of the model (default 0): also one beyond the model
    // limit (kModelCoordinateLimit, +-1e9) reads as 0 and marks the file ERR_BAD_NUMBER.
    void GetCoordinate(const std::string& key, double& value) const;
    void GetIndexedCoordinate(const std::string& key, int index, double& value) const;
    // Points and segments are coordinates, bounded as GetCoordinate; each missing part reads
    // as 0.
    void GetPoint(const std::string& key, double& x, double& y) const;
    void GetTriple(const std::string& key, double& a, double& b, double& c) const;
    void GetIndexedInt(const std::string& key, int index, int32_t& value) const;
    void GetIndexedDouble(const std::string& key, int index, double& value) const;
    void GetIndexedSegment(const std::string& key, int index, double& x0, double& y0, double& x1,
                           double& y1) const;
    // The line type named by the value; the first line type when the name is unknown.
    const LINETYPE* GetLineType(const std::string& key) const;

    // Conversions as the reader applies them (C locale; 0 for text without a number).
    static int32_t TextToInt(const std::string& text);
    static double TextToDouble(const std::string& text);

private:
    const std::string* Find(const std::string& key) const;
    void Put(const std::string& line);
    [[noreturn]] void Fail(int error);

    FILE* m_file = nullptr;
    int m_mode = MODE_READ;
    mutable int m_error = ERR_NONE;   // typed queries mark bad numbers
    bool m_atEnd = false;
    std::vector<std::pair<std::string, std::string>> m_entries;   // UTF-8, file order
    std::unordered_map<std::string, size_t> m_index;              // key -> first entry
    std::string m_blockName;
    char* m_lineBuffer = nullptr;   // reused by getline
    size_t m_lineCapacity = 0;
};
