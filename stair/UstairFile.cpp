/*
 * Loads a whole text file into memory and turns its significant lines into strings, numbers, flags
 * and node ids. Each typed read goes through ReadString to NextLine, which moves one shared
 * position and line counter forward and never back, so callers must ask for keys in the order the
 * file has them. Failures meet in Fail, which shows the current line number and throws the
 * reader's own address; the reader therefore has to outlive the handler that catches it.
 */
#include "stair/UstairFile.h"

#include "platform/Cp1254.h"
#include "platform/ModalDriver.h"
#include "stair/StairDefinition.h"
#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "utilities/MessageBoxes.h"
#include "utilities/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

USTAIR_FILE::USTAIR_FILE(std::string bytes) : m_bytes(std::move(bytes)) {}

std::unique_ptr<USTAIR_FILE> USTAIR_FILE::Open(const std::string& path, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (path.empty())
        return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    // One byte more than allowed tells an over-long file without reading it all.
    std::string bytes;
    // Chunks are weighed before they are appended, so bytes never grows past kMaxFileBytes. A file
    // of exactly 4194304 bytes passes; one more byte sets large and ends the loop.
    char buffer[64 * 1024];
    size_t n;
    bool large = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + n > kMaxFileBytes) {
            large = true;
            break;
        }
        bytes.append(buffer, n);
    }
    // The error state has to be read before fclose, which ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (large && tooLarge)
        *tooLarge = true;
    if (large || failed)
        return nullptr;
    return std::make_unique<USTAIR_FILE>(std::move(bytes));
}

int USTAIR_FILE::Close(std::unique_ptr<USTAIR_FILE> reader)
{
    reader.reset();
    return 0;
}

namespace {

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

// Position and line number move on before any test, so skipped and failing lines are counted too.
// The quote state starts anew on each line, so an unclosed quote reaches no further than its own
// line. Cleaned, KEY = "A B" // note becomes KEY=A B//note and, after the cut, KEY=A B.
bool USTAIR_FILE::NextLine(std::string& out, bool clean, std::string_view key)
{
    for (;;) {
        if (m_position >= m_bytes.size())
            return false;
        const size_t end = m_bytes.find('\n', m_position);
        const size_t stop = end == std::string::npos ? m_bytes.size() : end;
        std::string_view raw(m_bytes.data() + m_position, stop - m_position);
        m_position = end == std::string::npos ? m_bytes.size() : end + 1;
        ++m_lineNumber;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // The key may well be there: the line is what is wrong with the file.
        if (raw.size() > kMaxLineBytes)
            Fail(IDS_STAIR_BAD_FILE, key);

        std::string line;
        if (clean) {
            line.reserve(raw.size());
            bool quoted = false;
            for (const char c : raw) {
                if (c == '"')
                    quoted = !quoted;
                else if (quoted || !IsBlank(static_cast<unsigned char>(c)))
                    line.push_back(c);
            }
        } else {
            line.assign(raw);
        }
        if (line.empty() || line.starts_with("//"))
            continue;
        const size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.resize(comment);
        // Conversion comes last: kMaxLineBytes is measured on the file's single-byte text, while
        // keys and maxChars are compared with the UTF-8 result.
        out = Cp1254ToUtf8(line);
        return true;
    }
}

// The line is used up whether or not it fits, and the end of the file fails just like a wrong key.
// Only the first "=" separates, so K=a=b gives a=b.
void USTAIR_FILE::ReadString(std::string_view key, std::string& out, bool clean, size_t maxChars)
{
    out.clear();
    std::string line;
    if (!NextLine(line, clean, key) || !std::string_view(line).starts_with(key))
        Fail(IDS_STAIR_KEY_MISSING, key);
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
        out = line.substr(equals + 1);
    if (Utf8Length(out) > maxChars)
        Fail(IDS_STAIR_KEY_MISSING, key);
}

void USTAIR_FILE::ReadDouble(std::string_view key, double& value)
{
    std::string text;
    ReadString(key, text, true);
    value = AtofText(text);
    // A project file holds only finite numbers: a template may not bring in another.
    if (!std::isfinite(value))
        Fail(IDS_STAIR_KEY_MISSING, key);
}

// The sign is taken off by hand because from_chars accepts no leading plus. Text after the digits
// is ignored, so -12abc gives -12, and a value without digits gives 0 rather than a failure.
void USTAIR_FILE::ReadInt(std::string_view key, int32_t& value)
{
    std::string text;
    ReadString(key, text, true);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // 64 bits leave room to negate before the range test: -2147483648 passes, while 2147483648
    // fails naming the key.
    int64_t v = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), v);
    if (result.ec == std::errc::invalid_argument) {
        value = 0;
        return;
    }
    if (negative)
        v = -v;
    if (result.ec != std::errc() || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        Fail(IDS_STAIR_KEY_MISSING, key);
    value = static_cast<int32_t>(v);
}

// ReadInt's rules for text and range apply first; the low byte of its result is kept.
void USTAIR_FILE::ReadFlag(std::string_view key, uint8_t& value)
{
    int32_t v = 0;
    ReadInt(key, v);
    value = static_cast<uint8_t>(v);
}

// Skips index separators, then takes the text up to the next one or the end. With a|b, index 0
// gives a, index 1 gives b and index 2 returns false. An empty text still has an empty field 0.
bool USTAIR_FILE::GetField(std::string_view text, std::string& out, int index, char separator)
{
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t next = text.find(separator, start);
        if (next == std::string_view::npos) {
            out.clear();
            return false;
        }
        start = next + 1;
    }
    const size_t end = text.find(separator, start);
    out.assign(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    return true;
}

// The loop ends when GetField runs out of commas, so A,B|x looks up A and then B. An empty list
// still yields one empty name, which is looked up like the others. ids is not cleared first, and
// ids found before a failing name stay in it.
void USTAIR_FILE::ReadPrimaryNodeRefs(const CStairDefinition& definition, std::string_view value,
                                      std::vector<int32_t>& ids)
{
    std::string list, name;
    GetField(value, list, 0, '|');
    for (int i = 0; GetField(list, name, i, ','); ++i) {
        const CStairPrimaryNode* node = definition.FindPrimaryNodeByName(name);
        if (!node)
            Fail(IDS_STAIR_NODE_MISSING, name);
        ids.push_back(node->GetId());
    }
}

// Works as ReadPrimaryNodeRefs does, but over the secondary nodes.
void USTAIR_FILE::ReadSecondaryNodeRefs(const CStairDefinition& definition, std::string_view value,
                                        std::vector<int32_t>& ids)
{
    std::string list, name;
    GetField(value, list, 0, '|');
    for (int i = 0; GetField(list, name, i, ','); ++i) {
        const CStairSecondaryNode* node = definition.FindSecondaryNodeByName(name);
        if (!node)
            Fail(IDS_STAIR_NODE_MISSING, name);
        ids.push_back(node->GetId());
    }
}

void USTAIR_FILE::Fail(int stringId, std::string_view argument)
{
    std::string text;
    // The copy supplies the terminating null that a string_view does not promise and the
    // formatter's C string needs.
    const std::string arg(argument);
    FormatResString(text, stringId, m_lineNumber, arg.c_str());
    MessageBoxText(text, MB_ICONINFORMATION);
    throw this;
}

// For x|NURBS|3|5 first becomes 3 and second 5. A value without "|" leaves word empty and so
// counts as linear.
int ParseSegmentKind(std::string_view value, int32_t& first, int32_t& second)
{
    std::string word, number;
    USTAIR_FILE::GetField(value, word, 1, '|');
    if (word == "ARC")
        return STAIR_SEGMENT_ARC;
    if (word != "NURBS")
        return STAIR_SEGMENT_LINEAR;
    // Integers as the C runtime's conversion reads them; a missing one (or one beyond an
    // int32) is 0.
    const auto integer = [&](int index) {
        USTAIR_FILE::GetField(value, number, index, '|');
        int32_t v = 0;
        const char* begin = number.data() + (number.starts_with('+') ? 1 : 0);
        if (std::from_chars(begin, number.data() + number.size(), v).ec != std::errc())
            v = 0;
        return v;
    };
    first = integer(2);
    second = integer(3);
    return STAIR_SEGMENT_NURBS;
}
