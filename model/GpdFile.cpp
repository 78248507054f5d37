/*
 * Writes and reads a text stream of key=value lines grouped in blocks. On the way out the typed
 * writers turn values into text and end in Put, which converts the line to code page 1254 and
 * throws the stream on failure. On the way in NextBlock collects the entries of one block, and the
 * typed getters look keys up there and convert the text, so they must be called before the next
 * NextBlock or Close. A bad number or a missing end line is not thrown but kept in m_error, where
 * the first error stays, and the caller has to ask for it.
 */
#include "model/GpdFile.h"
#include "geometry/Tolerance.h"

#include "utilities/NumberText.h"
#include "model/LineType.h"
#include "platform/Cp1254.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A key reads back only when it is not empty, holds no "=" or line break, and cannot be
// taken for a block line.
bool IsValidKey(const std::string& key)
{
    return !key.empty() && key.find('=') == std::string::npos && !HasLineBreak(key) &&
           key[0] != '@';
}

// Made on first use and kept for the life of the process, so number parsing expects a decimal
// point whatever locale the program has set.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

// Blocks up to this size are searched in order; larger ones get an index.
constexpr size_t kLinearSearchLimit = 16;

} // namespace

GPD_FILE::GPD_FILE(const std::string& path, int mode)
    : m_mode(mode == MODE_WRITE ? MODE_WRITE : MODE_READ)
{
    m_file = std::fopen(path.c_str(), m_mode == MODE_WRITE ? "wb" : "rb");
    if (!m_file) {
        m_error = ERR_OPEN;
        // Marks the end as reached, so that a loop testing AtEnd stops at once on a file that did
        // not open.
        m_atEnd = true;
        return;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 64 * 1024);
}

GPD_FILE::~GPD_FILE()
{
    if (m_file)
        std::fclose(m_file);
    // getline allocates this buffer with malloc, so it is released with free, also after Close.
    std::free(m_lineBuffer);
}

bool GPD_FILE::Close()
{
    bool ok = true;
    if (m_file) {
        // fwrite may have left lines in the 64 KB buffer, so a full disk can show up only at this
        // flush. An earlier write error also makes the result false.
        if (m_mode == MODE_WRITE)
            ok = m_error == ERR_NONE && std::fflush(m_file) == 0 && !std::ferror(m_file);
        // fclose stands first in the condition so that the file is closed even when ok is already
        // false.
        ok = std::fclose(m_file) == 0 && ok;
        m_file = nullptr;
    }
    m_entries.clear();
    m_index.clear();
    m_blockName.clear();
    m_atEnd = true;
    return ok;
}

// ---- writing ----------------------------------------------------------------------------

void GPD_FILE::Fail(int error)
{
    if (m_error == ERR_NONE)
        m_error = error;
    // The thrown pointer is the stream itself: the catcher must not delete it, and the stream must
    // outlive the handler.
    throw this;
}

void GPD_FILE::Put(const std::string& line)
{
    // After one error each further write throws too, so writing cannot go on past a lost line.
    if (!m_file || m_mode != MODE_WRITE || m_error != ERR_NONE)
        Fail(ERR_WRITE);
    const std::string bytes = Utf8ToCp1254(line) + "\r\n";
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        Fail(ERR_WRITE);
}

void GPD_FILE::WriteLine(const std::string& text)
{
    if (HasLineBreak(text))
        Fail(ERR_BAD_TEXT);
    Put(text);
}

void GPD_FILE::BeginBlock(const std::string& name)
{
    WriteLine("@BEGIN " + name);
}

void GPD_FILE::EndBlock(const std::string& name)
{
    WriteLine("@END " + name);
}

void GPD_FILE::WriteString(const std::string& key, const std::string& text)
{
    // Only the key is barred from holding "=". The reader splits at the first one, so "A=B=C"
    // comes back as key A with the text "B=C".
    if (!IsValidKey(key) || HasLineBreak(text))
        Fail(ERR_BAD_TEXT);
    Put(key + "=" + text);
}

void GPD_FILE::WriteBool(const std::string& key, uint8_t value)
{
    // The number is kept, not reduced to 1: a value of 2 is written as "2" and GetBool returns 2.
    if (value != 0)
        WriteString(key, std::to_string(unsigned(value)));
}

void GPD_FILE::WriteInt(const std::string& key, int32_t value)
{
    if (value != 0)
        WriteString(key, std::to_string(value));
}

std::string GPD_FILE::DoubleText(double value)
{
    // The clamp also turns an infinity into a finite number, which GetDouble accepts when it is
    // read back.
    if (value > 3e50)
        value = 3e50;
    else if (value < -3e50)
        value = -3e50;
    return FormatNumber(value, "%9.20f");
}

void GPD_FILE::WriteDouble(const std::string& key, double value)
{
    // A value left out here comes back as the default given to GetDouble, so 5e-8 survives as zero
    // only if that default is 0.
    if (std::fabs(value) <= 1e-7)
        return;
    WriteString(key, DoubleText(value));
}

void GPD_FILE::WritePoint(const std::string& key, double x, double y)
{
    WriteDouble(key + "X", x);
    WriteDouble(key + "Y", y);
}

void GPD_FILE::WriteTriple(const std::string& key, double a, double b, double c)
{
    WriteDouble(key + "A", a);
    WriteDouble(key + "B", b);
    WriteDouble(key + "C", c);
}

void GPD_FILE::WriteIndexedInt(const std::string& key, int index, int32_t value)
{
    WriteInt(key + std::to_string(index), value);
}

void GPD_FILE::WriteIndexedDouble(const std::string& key, int index, double value)
{
    WriteDouble(key + std::to_string(index), value);
}

void GPD_FILE::WriteIndexedSegment(const std::string& key, int index, double x0, double y0,
                                   double x1, double y1)
{
    const std::string k = key + std::to_string(index);
    WriteDouble(k + "X", x0);
    WriteDouble(k + "Y", y0);
    WriteDouble(k + "2X", x1);
    WriteDouble(k + "2Y", y1);
}

// ---- reading ----------------------------------------------------------------------------

bool GPD_FILE::ReadLine(std::string& line)
{
    line.clear();
    if (!m_file || m_mode != MODE_READ || m_atEnd) {
        m_atEnd = true;
        return false;
    }
    // getline grows the buffer as needed and updates the capacity. It gives -1 at the end of the
    // file and also on a read error, so both end the reading here.
    const ssize_t n = ::getline(&m_lineBuffer, &m_lineCapacity, m_file);
    if (n <= 0) {
        m_atEnd = true;
        return false;
    }
    std::string bytes(m_lineBuffer, size_t(n));
    // The last line of a file may lack its line feed, so each end character is tested before it is
    // removed: "A=1" with CR LF is five bytes and leaves three.
    if (bytes.back() == '\n')
        bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = Cp1254ToUtf8(bytes);
    return true;
}

bool GPD_FILE::NextBlock()
{
    // The index holds positions in m_entries, so both must be emptied together.
    m_entries.clear();
    m_index.clear();
    m_blockName.clear();
    bool begun = false;
    std::string line;
    while (ReadLine(line)) {
        if (line.starts_with("@BEGIN")) {
            const size_t blank = line.find(' ');
            if (blank != std::string::npos)
                m_blockName = line.substr(blank + 1);
            begun = true;
        } else if (line.starts_with("@END")) {
            // Only the whole end line of this block ends it: a file cut inside
            // "@END DUMMY" must not pass for a complete one.
            if (line == "@END " + m_blockName || (m_blockName.empty() && line == "@END"))
                return true;
            if (m_error == ERR_NONE)
                m_error = ERR_NO_END;
            return false;
        } else if (const size_t eq = line.find('='); eq != std::string::npos) {
            // Lines without "=" that are no block line are skipped. An entry counts as a begun
            // block even without "@BEGIN", so a file ending after it is reported as cut short.
            m_entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
            begun = true;
        }
    }
    // A file that ends between blocks also gives false but sets no error. GetError is what tells a
    // normal end from a damaged one.
    if (begun && m_error == ERR_NONE)
        m_error = ERR_NO_END;
    return false;
}

// The pointer leads into m_entries and is valid until NextBlock or Close clears them.
const std::string* GPD_FILE::Find(const std::string& key) const
{
    if (m_entries.size() <= kLinearSearchLimit) {
        for (const auto& [k, v] : m_entries)
            if (k == key)
                return &v;
        return nullptr;
    }
    // The index is built at the first lookup in a block of 17 or more entries. This changes the
    // object inside a const method, so two threads must not query one stream at the same time.
    if (m_index.empty()) {
        auto& index = const_cast<std::unordered_map<std::string, size_t>&>(m_index);
        index.reserve(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i)
            index.emplace(m_entries[i].first, i);   // the first of equal keys stays
    }
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

int32_t GPD_FILE::TextToInt(const std::string& text)
{
    // Parsing stops at the first character that does not fit: "12.7" gives 12. The wider type
    // leaves room to clamp, so "3000000000" becomes 2147483647 instead of wrapping.
    const long long v = strtoll_l(text.c_str(), nullptr, 10, CLocale());
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

double GPD_FILE::TextToDouble(const std::string& text)
{
    // The result may be infinite or not a number; GetDouble filters that, a direct caller has to
    // do it itself.
    return strtod_l(text.c_str(), nullptr, CLocale());
}

void GPD_FILE::GetString(const std::string& key, std::string& text) const
{
    const std::string* v = Find(key);
    text = v ? *v : std::string();
}

std::string GPD_FILE::GetStringAlloc(const std::string& key) const
{
    std::string text;
    GetString(key, text);
    return text;
}

void GPD_FILE::GetInt(const std::string& key, int32_t& value) const
{
    const std::string* v = Find(key);
    value = v ? TextToInt(*v) : 0;
}

bool GPD_FILE::GetCount(const std::string& key, int32_t& count, int32_t maxCount) const
{
    GetInt(key, count);
    // With the default limit 1000000 passes, 1000001 gives 0 and false, and -5 gives 0 and true.
    // No error is marked here, so the caller must act on the result.
    if (count > maxCount) {
        count = 0;
        return false;
    }
    if (count < 0)
        count = 0;
    return true;
}

void GPD_FILE::GetByte(const std::string& key, uint8_t& value, uint8_t defaultValue) const
{
    const std::string* v = Find(key);
    // The cast keeps the low eight bits, so "300" reads as 44. The default applies only to a
    // missing key.
    value = v ? uint8_t(TextToInt(*v)) : defaultValue;
}

uint8_t GPD_FILE::GetBool(const std::string& key) const
{
    const std::string* v = Find(key);
    return v ? uint8_t(TextToInt(*v)) : 0;
}

void GPD_FILE::GetDouble(const std::string& key, double& value, double defaultValue) const
{
    const std::string* v = Find(key);
    value = v ? TextToDouble(*v) : defaultValue;
    // A missing key takes the default without an error; m_error is mutable so that this const
    // query can mark one.
    if (!std::isfinite(value)) {
        value = defaultValue;
        if (m_error == ERR_NONE)
            m_error = ERR_BAD_NUMBER;
    }
}

void GPD_FILE::GetCoordinate(const std::string& key, double& value) const
{
    GetDouble(key, value, 0.0);
    // A value that is not a number would slip through this comparison, but GetDouble has already
    // replaced it with 0. Exactly the limit is still accepted.
    if (std::fabs(value) > kModelCoordinateLimit) {
        value = 0.0;
        if (m_error == ERR_NONE)
            m_error = ERR_BAD_NUMBER;
    }
}

void GPD_FILE::GetIndexedCoordinate(const std::string& key, int index, double& value) const
{
    GetCoordinate(key + std::to_string(index), value);
}

void GPD_FILE::GetPoint(const std::string& key, double& x, double& y) const
{
    GetCoordinate(key + "X", x);
    GetCoordinate(key + "Y", y);
}

void GPD_FILE::GetTriple(const std::string& key, double& a, double& b, double& c) const
{
    // Read with GetDouble, so the parts must be finite but are not held to the coordinate limit,
    // unlike those of GetPoint.
    GetDouble(key + "A", a, 0.0);
    GetDouble(key + "B", b, 0.0);
    GetDouble(key + "C", c, 0.0);
}

void GPD_FILE::GetIndexedInt(const std::string& key, int index, int32_t& value) const
{
    GetInt(key + std::to_string(index), value);
}

void GPD_FILE::GetIndexedDouble(const std::string& key, int index, double& value) const
{
    GetDouble(key + std::to_string(index), value, 0.0);
}

void GPD_FILE::GetIndexedSegment(const std::string& key, int index, double& x0, double& y0,
                                 double& x1, double& y1) const
{
    const std::string k = key + std::to_string(index);
    GetCoordinate(k + "X", x0);
    GetCoordinate(k + "Y", y0);
    GetCoordinate(k + "2X", x1);
    GetCoordinate(k + "2Y", y1);
}

const LINETYPE* GPD_FILE::GetLineType(const std::string& key) const
{
    // A missing key is looked up as the empty name.
    return FindLineType(GetStringAlloc(key));
}
