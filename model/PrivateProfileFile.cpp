/*
 * Keeps an INI file as a list of raw text lines and answers queries by parsing those lines afresh
 * each time. Load fills the list, FindSection narrows it to a line range, and GetString, GetKeys
 * and WriteString walk that range. Callers pass and receive UTF-8, while the list stays in code
 * page 1254. WriteString needs an earlier Load, which supplies the path and decides whether
 * writing is refused.
 */
#include "model/PrivateProfileFile.h"

#include "model/SafeFileSave.h"
#include "platform/Cp1254.h"
#include "utilities/FileRoutines.h"

#include <cstdio>

namespace {

std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

bool CPrivateProfileFile::Load(const std::string& path)
{
    m_path = path;
    m_lines.clear();
    m_refused = false;
    m_finalNewline = true;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A missing file succeeds with no lines, so a later WriteString can create it. A file that
    // exists but will not open sets m_refused through the comma expression and gives false.
    if (!file)
        return !FileExists(path) || (m_refused = true, false);
    std::string bytes;
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.append(block, n);
        // Stopping here bounds the memory used to the limit plus one block, however large the file
        // is.
        if (bytes.size() > kMaxFileBytes)
            break;
    }
    const bool failed = std::ferror(file) != 0 || bytes.size() > kMaxFileBytes;
    std::fclose(file);
    if (failed) {
        m_refused = true;
        return false;
    }
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        // Records whether the last line had a line end: "a\nb" gives two lines and false, "a\n"
        // gives one line and true.
        m_finalNewline = !last;
        start = end + 1;
    }
    return true;
}

CPrivateProfileFile::LINE_PARTS CPrivateProfileFile::Parse(const std::string& line)
{
    LINE_PARTS parts;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';')
        return parts;
    if (trimmed[0] == '[') {
        const size_t close = trimmed.find(']');
        parts.section = true;
        // The name starts after the bracket, hence close - 1: in "[ab]" close is 3 and the length
        // 2. Without a closing bracket the rest of the line is the name.
        parts.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return parts;
    }
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return parts;
    parts.entry = true;
    parts.name = Trim(trimmed.substr(0, equals));
    parts.value = Trim(trimmed.substr(equals + 1));
    // A value in matching quotes is read without them.
    if (parts.value.size() >= 2 && (parts.value.front() == '"' || parts.value.front() == '\'') &&
        parts.value.back() == parts.value.front())
        parts.value = parts.value.substr(1, parts.value.size() - 2);
    return parts;
}

bool CPrivateProfileFile::SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && FileNameUpper(Cp1254ToUtf8(a)) == FileNameUpper(Cp1254ToUtf8(b));
}

void CPrivateProfileFile::FindSection(const std::string& section, size_t& first, size_t& end) const
{
    const std::string wanted = Utf8ToCp1254(section);
    first = std::string::npos;
    end = m_lines.size();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const LINE_PARTS parts = Parse(m_lines[i]);
        if (!parts.section)
            continue;
        // The next header of any name ends the range, so a repeated section further down is never
        // reached. A header with nothing below it gives first equal to end.
        if (first != std::string::npos) {
            end = i;
            return;
        }
        if (SameName(parts.name, wanted))
            first = i + 1;
    }
}

std::string CPrivateProfileFile::GetString(const std::string& section, const std::string& key,
                                           const std::string& defaultValue, size_t maxBytes) const
{
    size_t first, end;
    FindSection(section, first, end);
    if (first == std::string::npos)
        return defaultValue;
    const std::string wanted = Utf8ToCp1254(key);
    for (size_t i = first; i < end; ++i) {
        const LINE_PARTS parts = Parse(m_lines[i]);
        // The cut is made on code page 1254 text, one byte per character, before conversion, so it
        // cannot split a UTF-8 sequence. The first of duplicate keys wins.
        if (parts.entry && SameName(parts.name, wanted))
            return Cp1254ToUtf8(parts.value.substr(0, maxBytes));
    }
    return defaultValue;
}

std::vector<std::string> CPrivateProfileFile::GetKeys(const std::string& section, size_t bufferBytes) const
{
    std::vector<std::string> keys;
    size_t first, end;
    FindSection(section, first, end);
    if (first == std::string::npos)
        return keys;
    size_t used = 1;   // the final terminator
    for (size_t i = first; i < end; ++i) {
        const LINE_PARTS parts = Parse(m_lines[i]);
        if (!parts.entry || parts.name.empty())
            continue;
        // With 8 bytes, "AB" brings used from 1 to 4 and "CDE" to 8, which still fits; the first
        // key that does not fit ends the list, even if a shorter one follows.
        if (used + parts.name.size() + 1 > bufferBytes)
            break;
        used += parts.name.size() + 1;
        keys.push_back(Cp1254ToUtf8(parts.name));
    }
    return keys;
}

bool CPrivateProfileFile::WriteString(const std::string& section, const std::string& key,
                                      const std::string& value)
{
    // After a refused Load the list is empty, and writing it would replace content that was never
    // read.
    if (m_refused || m_path.empty())
        return false;
    const std::string name = Utf8ToCp1254(key);
    const std::string line = name + "=" + Utf8ToCp1254(value);
    std::vector<std::string> lines = m_lines;
    size_t first, end;
    FindSection(section, first, end);
    if (first == std::string::npos) {
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + Utf8ToCp1254(section) + "]");
        lines.push_back(line);
    } else {
        size_t at = std::string::npos;
        // Starts at the header line, so a key added to an empty section goes right below it.
        // Otherwise it follows the last non-blank line, comments included, which keeps the blank
        // lines before the next section below the new key.
        size_t lastEntry = first - 1;
        for (size_t i = first; i < end; ++i) {
            const LINE_PARTS parts = Parse(m_lines[i]);
            if (!Trim(m_lines[i]).empty())
                lastEntry = i;
            if (parts.entry && SameName(parts.name, name)) {
                at = i;
                break;
            }
        }
        if (at != std::string::npos)
            lines[at] = Parse(m_lines[at]).name + "=" + Utf8ToCp1254(value);
        else
            lines.insert(lines.begin() + std::ptrdiff_t(lastEntry + 1), line);
    }
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        if (i + 1 < lines.size() || m_finalNewline)
            bytes += "\r\n";
    }
    // The size limit also applies to writing, so the result can be loaded again. m_lines changes
    // only after the file is written, so a failure leaves both as they were.
    if (bytes.size() > kMaxFileBytes || !WriteFileSafely(m_path, bytes.data(), bytes.size()))
        return false;
    m_lines = std::move(lines);
    return true;
}
