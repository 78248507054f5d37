/*
 * Parses the compiled-in text into a map from id to string on first use and serves lookups from
 * it; an unknown id gives a shared empty string, so a reference can be returned in either case.
 */
#include "platform/StringTable.h"

#include "platform/Cp1254.h"

#include <cstdlib>
#include <cstring>

extern const char* const kStringTableText;

namespace {

std::string Unescape(const char* begin, const char* end)
{
    std::string out;
    out.reserve(size_t(end - begin));
    for (const char* p = begin; p < end; ++p) {
        // A backslash at the very end has nothing to escape and is kept.
        if (*p == '\\' && p + 1 < end) {
            ++p;
            switch (*p) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: out += *p; break;
            }
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

const CStringTable& CStringTable::Builtin()
{
    static const CStringTable table(kStringTableText);
    return table;
}

CStringTable::CStringTable(const char* text)
{
    const char* p = text;
    while (*p) {
        const char* eol = std::strchr(p, '\n');
        if (!eol)
            eol = p + std::strlen(p);
        const char* end = eol;
        if (end > p && end[-1] == '\r')
            --end;
        if (p < end && *p != '#') {
            char* after = nullptr;
            // strtol skips white space, line ends included, so on a line of spaces it may read the
            // number of the next line; the test after < end rejects that. A repeated id keeps its
            // last text.
            long id = std::strtol(p, &after, 10);
            if (after != p && after < end && *after == '\t')
                m_texts[int(id)] = Utf8Truncate(Unescape(after + 1, end), kMaxTextChars);
        }
        p = *eol ? eol + 1 : eol;
    }
}

const std::string& CStringTable::Get(int id) const
{
    static const std::string empty;
    auto it = m_texts.find(id);
    return it == m_texts.end() ? empty : it->second;
}

const std::string& ResText(int id)
{
    return CStringTable::Builtin().Get(id);
}
