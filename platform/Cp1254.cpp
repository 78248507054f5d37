/*
 * Converts text between code page 1254 and UTF-8, and counts, cuts and upper-cases UTF-8 text. One
 * table serves both directions: bytes index it directly, and a hash map built from it gives the
 * way back. The functions that walk UTF-8 share one decoder, so they agree on where a character
 * ends and on how malformed bytes count. The single-byte upper-casing goes through the UTF-8 form,
 * so the Turkish rules are kept in one place.
 */
#include "platform/Cp1254.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Unicode code points of the bytes 0x80..0xFF; below 0x80 the code page is ASCII.
const char16_t kHighHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// Holds only the high half, so a caller must deal with ASCII before looking here. It is built on
// the first call and only read afterwards.
const std::unordered_map<char32_t, unsigned char>& ReverseTable()
{
    static const std::unordered_map<char32_t, unsigned char> table = [] {
        std::unordered_map<char32_t, unsigned char> t;
        for (int i = 0; i < 128; ++i)
            t[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
        return t;
    }();
    return table;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one character at i and advances i; a malformed byte decodes as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte's top bits give the number of continuation bytes: 0xC4 >> 5 is 6, so one
    // follows. A stray continuation byte gives -1. A sequence cut off by the end of the text is
    // malformed too; the caller must pass i inside the text.
    const int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload, 0x1F, 0x0F or 0x07. For C4 9E that is 4, and the
    // loop makes (4 << 6) | 0x1E = 0x11E.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C4 41 gives U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return c;
}

} // namespace

std::string Cp1254ToUtf8(std::string_view bytes)
{
    // Most texts of the files are plain ASCII, which reads as it is.
    if (std::all_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        return std::string(bytes);
    std::string out;
    // The extra eighth is only an estimate: a high byte becomes two or three bytes, and the string
    // grows if needed.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            AppendUtf8(out, kHighHalf[b - 0x80]);
    }
    return out;
}

std::string Utf8ToCp1254(std::string_view utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        char32_t c = NextCodePoint(utf8, i);
        auto it = ReverseTable().find(c);
        // U+FFFD is not in the table, so a malformed byte becomes '?' just like a character the
        // code page lacks.
        out += it == ReverseTable().end() ? '?' : char(it->second);
    }
    return out;
}

size_t Utf8Length(std::string_view utf8)
{
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++n)
        NextCodePoint(utf8, i);
    return n;
}

std::string Utf8Truncate(std::string_view utf8, size_t maxChars)
{
    size_t i = 0;
    // The index moves by whole characters, so the cut never splits a sequence; a text shorter than
    // maxChars comes back entire.
    for (size_t n = 0; n < maxChars && i < utf8.size(); ++n)
        NextCodePoint(utf8, i);
    return std::string(utf8.substr(0, i));
}

std::string ToUpperTurkish(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = NextCodePoint(utf8, i);
        // The Turkish pairs come before the general rule, which would turn 'i' into a plain 'I'.
        // The result can differ in byte length from the input, as 'i' takes one byte and its
        // capital two.
        switch (c) {
        case U'i': c = U'\u0130'; break;       // dotted capital I
        case U'\u0131': c = U'I'; break;       // dotless i
        case U'\u00E7': c = U'\u00C7'; break;  // ç
        case U'\u011F': c = U'\u011E'; break;  // ğ
        case U'\u00F6': c = U'\u00D6'; break;  // ö
        case U'\u015F': c = U'\u015E'; break;  // ş
        case U'\u00FC': c = U'\u00DC'; break;  // ü
        default:
            // 0xF7 is the division sign; subtracting 32 would make it the multiplication sign.
            if (c >= U'a' && c <= U'z')
                c -= 32;
            else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
                c -= 32; // the other Latin-1 small letters
            break;
        }
        AppendUtf8(out, c);
    }
    return out;
}

unsigned char ToUpperTurkish(unsigned char c)
{
    const char byte = char(c);
    const std::string upper = Utf8ToCp1254(ToUpperTurkish(Cp1254ToUtf8(std::string_view(&byte, 1))));
    // Falls back to the input byte unless exactly one byte came back; a '?' counts as a failed
    // conversion except when it was the input. 'i' (0x69) becomes U+0130 and returns as 0xDD.
    if (upper.size() != 1 || (upper[0] == '?' && c != '?'))
        return c;
    return static_cast<unsigned char>(upper[0]);
}
