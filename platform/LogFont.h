#pragma once
// The stored font record: the 60-byte Windows LOGFONT layout that settings blocks, text
// objects and files keep. It stays the stored form; the drawing code maps it to a real font.

#include <array>
#include <cstdint>
#include <string>

struct LOGFONT {
    static constexpr size_t kFileSize = 60;
    static constexpr size_t kFaceSize = 32;

    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    // Code page 1254 bytes as stored, NUL-terminated within the field.
    std::array<char, kFaceSize> faceName{};

    // The face name as UTF-8, up to the first NUL (never past the field).
    std::string GetFaceName() const;
    // Stores a UTF-8 face name, cut to 31 characters, the rest of the field zero.
    void SetFaceName(const std::string& utf8);

    // The 60 bytes of the stored form (little-endian).
    std::array<uint8_t, kFileSize> ToBytes() const;
    static LOGFONT FromBytes(const uint8_t* bytes);

    bool operator==(const LOGFONT&) const = default;
};

// The program's default font: height 26, weight 400, Turkish character set, "Times New Roman".
void InitDefaultLogFont(LOGFONT& font);
