/*
 * Turns a pattern file of the HATCH folder into line segments. Read finds the file by bare name,
 * loads its bytes with a size cap and hands them to ReadText, which walks the tokens in file
 * order. Both clear the pattern first, so a failure leaves no segments from an earlier load. The
 * same bare-name test guards the lookup and filters the listing.
 */
#include "drafting/HatchPattern.h"

#include "platform/Cp1254.h"
#include "utilities/FileRoutines.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

bool IsBlank(char c)
{
    // A fixed set instead of isspace: bytes above 0x7F in code page text are not blanks, whatever
    // the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The tokens of the text one after the other.
class CTokenReader {
public:
    explicit CTokenReader(const std::string& text) : m_text(text) {}

    // False at the end of the text.
    bool Next(std::string& token)
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return false;
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !IsBlank(m_text[m_pos]))
            ++m_pos;
        token.assign(m_text, start, m_pos - start);
        return true;
    }

private:
    // Held by reference: the text has to outlive the reader.
    const std::string& m_text;
    size_t m_pos = 0;
};

// As the C library's atof: the number the token begins with, 0 for none; not finite gives 0.
double TokenNumber(const std::string& token)
{
    // "12abc" gives 12 and "abc" gives 0; "1e999" overflows to infinity and so gives 0.
    const double value = std::strtod(token.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

bool HasLongToken(const std::string& text)
{
    size_t run = 0;
    for (char c : text) {
        // A token of 127 characters passes; the 128th refuses the whole text before any of it is
        // parsed.
        run = IsBlank(c) ? 0 : run + 1;
        if (run > HATCH_PATTERN::kMaxTokenChars)
            return true;
    }
    return false;
}

std::string HatchFolder()
{
    return GetProgramFolder() + "/HATCH";
}

}  // namespace

void HATCH_PATTERN::Clear()
{
    name.clear();
    segments.clear();
    defaultScale = 1.0;
}

void HATCH_PATTERN::ReadText(const std::string& text)
{
    Clear();
    if (text.size() > kMaxFileBytes || HasLongToken(text))
        return;
    CTokenReader reader(text);
    std::string token;
    if (!reader.Next(token) || token != "TESSARO_HATCH_FILE")
        return;
    // The file is in the program's code page.
    if (!reader.Next(token))
        return;
    // From here on a header that breaks off leaves the name set and the segments empty.
    name = Cp1254ToUtf8(token);
    if (!reader.Next(token) || token != "DEFAULT_SCALE")
        return;
    if (!reader.Next(token))
        return;
    defaultScale = TokenNumber(token);
    if (defaultScale < -1e-7)
        defaultScale = 1.0;
    while (reader.Next(token) && token == "LINE") {
        double v[4];
        int got = 0;
        while (got < 4 && reader.Next(token))
            v[got++] = TokenNumber(token);
        // The file ended inside the record: the incomplete segment is dropped.
        if (got < 4)
            break;
        // Checked only once a further record is complete: 10000 segments are kept, a 10001st
        // empties the whole pattern.
        if (segments.size() == kMaxSegments) {
            Clear();
            return;
        }
        SEGMENT2D segment;
        segment.Set(v[0], v[1], v[2], v[3]);
        segments.push_back(segment);
    }
}

void HATCH_PATTERN::Read()
{
    Clear();
    const std::string path = FindPatternFile(fileName);
    if (path.empty())
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    // One byte more than allowed tells a file that is too long.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A 65536-byte file fits and is parsed; a longer one fills all 65537 bytes and ReadText
    // refuses it by size.
    text.resize(size_t(in.gcount()));
    ReadText(text);
}

bool IsBarePatternName(const std::string& name)
{
    if (name.empty() || name.size() > HATCH_PATTERN::kFileNameField - 1 || name == "." || name == "..")
        return false;
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

std::string FindPatternFile(const std::string& name)
{
    // With an empty program folder the path would become "/HATCH" at the root.
    if (!IsBarePatternName(name) || GetProgramFolder().empty())
        return {};
    CFileFinder finder;
    const std::string upper = FileNameUpper(name);
    // The finder's calls return true when there is nothing more, hence the inverted loop.
    bool none = finder.FindFirst(HatchFolder() + "/*");
    for (; !none; none = finder.FindNext())
        if (!finder.IsSubFolder() && FileNameUpper(finder.CurrentName()) == upper)
            return ResolvePathNoCase(HatchFolder()) + "/" + finder.CurrentName();
    return {};
}

std::vector<std::string> ListPatternFiles()
{
    std::vector<std::string> names;
    if (GetProgramFolder().empty())
        return names;
    CFileFinder finder;
    bool none = finder.FindFirst(HatchFolder() + "/*.sty");
    // Names that FindPatternFile would refuse are left out.
    for (; !none; none = finder.FindNext())
        if (!finder.IsSubFolder() && IsBarePatternName(finder.CurrentName()))
            names.push_back(finder.CurrentName());
    return names;
}
