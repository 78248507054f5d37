/*
 * Converts the font record to and from its 60 stored bytes and its face name between UTF-8 and
 * code page 1254. The fields are copied one by one at fixed offsets, so the stored form does not
 * depend on the machine's byte order.
 */
#include "platform/LogFont.h"

#include "platform/LittleEndian.h"
#include "platform/Cp1254.h"

#include <algorithm>
#include <cstring>

std::string LOGFONT::GetFaceName() const
{
    // Without a NUL, end is the field's end and all 32 bytes are used.
    const auto end = std::find(faceName.begin(), faceName.end(), '\0');
    return Cp1254ToUtf8(std::string_view(faceName.data(), size_t(end - faceName.begin())));
}

void LOGFONT::SetFaceName(const std::string& utf8)
{
    // One character becomes one byte, so cutting to 31 characters first leaves the last byte zero.
    const std::string bytes = Utf8ToCp1254(Utf8Truncate(utf8, kFaceSize - 1));
    // Clears what a longer name left behind; operator== compares the whole field, tail included.
    faceName.fill('\0');
    std::memcpy(faceName.data(), bytes.data(), std::min(bytes.size(), kFaceSize - 1));
}

std::array<uint8_t, LOGFONT::kFileSize> LOGFONT::ToBytes() const
{
    std::array<uint8_t, kFileSize> b{};
    // Five 4-byte numbers fill 0 to 19, eight single bytes 20 to 27, and the name 28 to 59.
    // FromBytes must mirror these offsets.
    PutInt32LE(&b[0], height);
    PutInt32LE(&b[4], width);
    PutInt32LE(&b[8], escapement);
    PutInt32LE(&b[12], orientation);
    PutInt32LE(&b[16], weight);
    b[20] = italic;
    b[21] = underline;
    b[22] = strikeOut;
    b[23] = charSet;
    b[24] = outPrecision;
    b[25] = clipPrecision;
    b[26] = quality;
    b[27] = pitchAndFamily;
    std::memcpy(&b[28], faceName.data(), kFaceSize);
    return b;
}

// No length is passed: the caller must supply at least kFileSize bytes.
LOGFONT LOGFONT::FromBytes(const uint8_t* b)
{
    LOGFONT f;
    f.height = GetInt32LE(&b[0]);
    f.width = GetInt32LE(&b[4]);
    f.escapement = GetInt32LE(&b[8]);
    f.orientation = GetInt32LE(&b[12]);
    f.weight = GetInt32LE(&b[16]);
    f.italic = b[20];
    f.underline = b[21];
    f.strikeOut = b[22];
    f.charSet = b[23];
    f.outPrecision = b[24];
    f.clipPrecision = b[25];
    f.quality = b[26];
    f.pitchAndFamily = b[27];
    // Kept byte for byte; GetFaceName never reads past the field.
    std::memcpy(f.faceName.data(), &b[28], kFaceSize);
    return f;
}

void InitDefaultLogFont(LOGFONT& font)
{
    // Made once: every text item drawn starts from it.
    static const LOGFONT kDefault = [] {
        LOGFONT f{};
        f.height = 26;
        f.weight = 400;
        f.charSet = 162;
        f.outPrecision = 4;
        f.quality = 6;
        f.pitchAndFamily = 18;
        f.SetFaceName("Times New Roman");
        return f;
    }();
    font = kDefault;
}
