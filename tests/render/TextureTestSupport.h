#pragma once
// BMP bytes for the texture tests, built field by field so that a test can damage any one.

#include "platform/LittleEndian.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct TEST_BMP {
    int32_t width = 4;
    int32_t height = 2;          // negative: rows stored top first
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    uint32_t headerSize = 40;
    uint32_t gap = 0;            // bytes between the colour table and the pixels
    int64_t offsetDelta = 0;     // added to the right pixel offset
    size_t cut = 0;              // bytes cut from the end of the file

    // Pixel rows as stored: row r has every byte r + 1 (a palette picture) or r + 1 in every
    // colour byte, so a test sees which row landed where.
    std::vector<uint8_t> Bytes() const
    {
        const uint32_t rows = uint32_t(height < 0 ? -height : height);
        const uint32_t stride = uint32_t((int64_t(width) * bits + 31) / 32 * 4);
        const uint32_t table = bits <= 8 ? (colorsUsed ? colorsUsed : 256u) * 4 : 0;
        const uint32_t offset = 14 + headerSize + table + gap;
        std::vector<uint8_t> b(offset + size_t(stride) * rows, 0);
        b[0] = 'B';
        b[1] = 'M';
        PutInt32LE(&b[2], int32_t(b.size()));
        PutInt32LE(&b[10], int32_t(int64_t(offset) + offsetDelta));
        PutInt32LE(&b[14], int32_t(headerSize));
        PutInt32LE(&b[18], width);
        PutInt32LE(&b[22], height);
        b[26] = 1;
        b[28] = uint8_t(bits);
        b[29] = uint8_t(bits >> 8);
        PutInt32LE(&b[30], int32_t(compression));
        PutInt32LE(&b[46], int32_t(colorsUsed));
        for (uint32_t i = 0; i < table / 4; ++i)
            b[14 + headerSize + 4 * i + 2] = uint8_t(i);   // red = index
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t i = 0; i < stride; ++i)
                b[offset + r * stride + i] = uint8_t(r + 1);
        b.resize(b.size() - std::min(cut, b.size()));
        return b;
    }
    bool Write(const std::string& path) const
    {
        const std::vector<uint8_t> b = Bytes();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return bool(out);
    }
};
