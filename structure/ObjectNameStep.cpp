#include "structure/ObjectNameStep.h"

namespace {

size_t CharCount(const std::string& utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void AppendUtf8(std::string& out, uint32_t ch)
{
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

}  // namespace

NAME_KEY ApplyNameKey(std::string& name, uint32_t ch)
{
    const size_t chars = CharCount(name);
    if (ch == 8) {
        if (chars <= 1)
            return NAME_KEY::Unchanged;
        size_t end = name.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
        name.erase(end);
        return NAME_KEY::Changed;
    }
    if (ch < 32 || ch == 127 || ch > 0x10FFFF)
        return NAME_KEY::Unchanged;
    if (chars == kShortNameChars)
        return NAME_KEY::Unchanged;
    if (chars >= kMaxObjectNameChars)
        return NAME_KEY::Refused;
    AppendUtf8(name, ch);
    return NAME_KEY::Changed;
}
