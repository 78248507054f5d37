/*
 * Converts between UTF-8 strings and fixed-size CP1254 fields, and passes raw blocks to and from a
 * ZEL_FILE.
 */
#include "model/RawBlock.h"

#include "model/ZelFile.h"
#include "platform/Cp1254.h"

#include <algorithm>

std::string RawFieldText(const uint8_t* field, size_t fieldSize)
{
    const char* p = reinterpret_cast<const char*>(field);
    // The length is bounded by the field, so one filled without a NUL is not overrun.
    return Cp1254ToUtf8(std::string_view(p, strnlen(p, fieldSize)));
}

void SetRawFieldText(uint8_t* field, size_t fieldSize, const std::string& utf8)
{
    if (fieldSize == 0)
        return;
    std::string bytes = Utf8ToCp1254(Utf8Truncate(utf8, fieldSize - 1));
    // Keeps room for the NUL: a 50-byte field takes at most 49.
    bytes.resize(std::min(bytes.size(), fieldSize - 1));
    // Clearing everything first terminates the text and removes remains of a longer one.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, bytes.data(), bytes.size());
}

bool ReadRawBytes(ZEL_FILE& file, uint8_t* bytes, size_t size)
{
    return file.ReadRaw(bytes, size);
}

void WriteRawBytes(ZEL_FILE& file, const uint8_t* bytes, size_t size)
{
    file.WriteRaw(bytes, size);
}
