#pragma once
// The line reader of the stair text files (templates and profiles): hands out significant
// lines one at a time, counts physical lines, and knows the key=value and field conventions.
// Record readers read their keys in a fixed order; a line that is not what a reader expects
// is reported with its line number, and the reader throws a pointer to itself, which the
// template read catches (CStairDefinition::ReadText).
//
// The file is read whole at opening (at most kMaxFileBytes) and its lines are code page 1254;
// the lines handed out are UTF-8.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CStairDefinition;

// Messages of the stair files.
enum : int {
    IDS_STAIR_BAD_FILE = 24600,        // "Hatalı merdiven dosyası !"
    IDS_STAIR_BAD_VERSION = 24610,
    IDS_STAIR_UNKNOWN_NAME = 24670,    // an expression names nothing: %s
    IDS_STAIR_DESCRIBE = 24760,        // the prompt of the template save
    IDS_STAIR_KEY_MISSING = 25110,     // line %d, key %s
    IDS_STAIR_NODE_MISSING = 25130,    // line %d, node name %s
};

class USTAIR_FILE {
public:
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    // Field widths of the values (characters).
    static constexpr size_t kValueChars = 255;
    static constexpr size_t kNameChars = 31;

    // A reader over the bytes of a whole file.
    explicit USTAIR_FILE(std::string bytes);

    // A reader of the file; none when the path is empty, the file cannot be opened, or it is
    // larger than kMaxFileBytes (*tooLarge then set). Nothing is shown.
    static std::unique_ptr<USTAIR_FILE> Open(const std::string& path, bool* tooLarge = nullptr);
    // Ends the reader; 0 (the file was closed when it was read), also for none.
    static int Close(std::unique_ptr<USTAIR_FILE> reader);

    // The physical lines read so far: the 1-based number of the line just read.
    int GetLineNumber() const { return m_lineNumber; }

    // The next significant line (comments and empty lines skipped, a "//" comment cut;
    // with clean, blanks outside double quotes and the quotes removed). False at the end of
    // the file, out unchanged. A line longer than kMaxLineBytes fails naming the key.
    bool NextLine(std::string& out, bool clean, std::string_view key = {});

    // The next significant line must begin with the key (a case-sensitive prefix test);
    // out is the value after its first "=" ("" without one). A value of more than maxChars
    // characters fails naming the key, as does a missing key (message 25110).
    void ReadString(std::string_view key, std::string& out, bool clean,
                    size_t maxChars = kValueChars);
    // ReadString cleaned, then the value's leading decimal number (0.0 when there is none).
    // A number beyond the range of a double fails naming the key.
    void ReadDouble(std::string_view key, double& value);
    void ReadInt(std::string_view key, int32_t& value);
    void ReadFlag(std::string_view key, uint8_t& value);

    // The index-th field (from 0) of the text split at the separator; false (out empty) when
    // the text has fewer than index separators.
    static bool GetField(std::string_view text, std::string& out, int index, char separator);

    // The names of field 0 of the value at "|", a "," list, looked up among the primary
    // (secondary) nodes of the definition; their ids are appended in list order. A name
    // naming no node fails with 25130.
    void ReadPrimaryNodeRefs(const CStairDefinition& definition, std::string_view value,
                             std::vector<int32_t>& ids);
    void ReadSecondaryNodeRefs(const CStairDefinition& definition, std::string_view value,
                               std::vector<int32_t>& ids);

    // Shows the text of the string id formatted with the line number and the argument, and
    // throws this reader.
    [[noreturn]] void Fail(int stringId, std::string_view argument);

private:
    std::string m_bytes;
    size_t m_position = 0;
    int m_lineNumber = 0;
};

// Kinds of contour, line-of-travel and railing segments.
enum : int { STAIR_SEGMENT_LINEAR = 0, STAIR_SEGMENT_ARC = 1, STAIR_SEGMENT_NURBS = 2 };

// Field 1 of the value at "|" is the segment kind: "ARC" 1, "NURBS" 2 with fields 2 and 3 as
// two integers (0 when missing), any other word 0. The integers are left alone unless NURBS.
int ParseSegmentKind(std::string_view value, int32_t& first, int32_t& second);

