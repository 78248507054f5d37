#pragma once
// The checked reading of a BMP picture's headers, shared by CDib and the render textures:
// the width, height, depth, compression, colour table and rows must fit in the bytes read,
// so a damaged or hostile file is refused before anything is allocated for it or drawn.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the headers of a packed bitmap (bitmap header, colour table, rows) say, once checked.
struct DIB_LAYOUT {
    bool valid = false;
    bool core = false;
    uint32_t headerSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;
    uint32_t bitsPerPixel = 0;
    uint32_t colorsUsed = 0;
    size_t tableSize = 0;     // bytes
    size_t rowSize = 0;
    size_t pixelsOffset = 0;  // from the start of the packed bytes
};

// The layout of packed bitmap bytes; valid only for an uncompressed bitmap of sides up to
// 32767 whose table and rows lie inside the bytes.
DIB_LAYOUT ReadDibLayout(const uint8_t* packed, size_t size);

// The bytes of a BMP file after its 14-byte file header, and the file header's pixel offset;
// false when the file cannot be read, does not start with "BM" or is larger than any picture
// the readers take.
bool ReadBmpFileBytes(const std::string& path, std::vector<uint8_t>& packed, uint32_t* pixelOffset = nullptr);
