#include "model/PenThicknessFile.h"

#include "model/SafeFileSave.h"
#include "platform/LittleEndian.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr char kHeader[kPenFileHeaderSize] = "ZEL PEN THICKNESS 1";
// A pen wider than a metre is no pen: such a value comes from a damaged file.
constexpr double kMaxPenMm = 1000.0;
} // namespace

bool WritePenThicknessFile(const std::string& path, const PEN_TABLE& table)
{
    std::vector<uint8_t> bytes(kPenFileSize, 0);
    std::memcpy(bytes.data(), kHeader, kPenFileHeaderSize);
    for (int i = 0; i < kPenCount; ++i)
        PutDoubleLE(bytes.data() + kPenFileHeaderSize + 8 * size_t(i), table[size_t(i)]);
    return WriteFileSafely(path, bytes.data(), bytes.size());
}

PenFileResult ReadPenThicknessFile(const std::string& path, PEN_TABLE& table)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return PenFileResult::NotOpened;
    uint8_t header[kPenFileHeaderSize];
    // The header is compared as a text, up to its zero byte.
    if (std::fread(header, 1, kPenFileHeaderSize, file) != kPenFileHeaderSize ||
        std::strncmp(reinterpret_cast<const char*>(header), kHeader, kPenFileHeaderSize) != 0) {
        std::fclose(file);
        return PenFileResult::BadHeader;
    }
    std::vector<uint8_t> values(size_t(kPenCount) * 8);
    const size_t got = std::fread(values.data(), 1, values.size(), file);
    std::fclose(file);
    for (size_t i = 0; i < got / 8; ++i) {
        const double mm = GetDoubleLE(values.data() + 8 * i);
        if (std::isfinite(mm) && mm >= 0.0 && mm <= kMaxPenMm)
            table[i] = mm;
    }
    return PenFileResult::Read;
}
