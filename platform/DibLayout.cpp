/*
 * Turns the headers of a packed bitmap into offsets and sizes that a decoder can use directly, and
 * reads such bytes from a file. ReadDibLayout refuses step by step and sets valid only in its last
 * test, so a refused layout may still have some fields filled in: test valid before using the
 * others. ReadBmpFileBytes looks at no more than the file header; its result still has to go
 * through ReadDibLayout.
 */
#include "platform/DibLayout.h"

#include "platform/LittleEndian.h"

#include <cstdio>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
// Larger pictures are refused: nothing the program shows or saves comes near this, and a
// damaged header must not make it allocate gigabytes.
constexpr int64_t kMaxSide = 32767;
constexpr int64_t kMaxPixels = int64_t(1) << 27;

uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p)
{
    return uint32_t(GetInt32LE(p));
}

size_t TableSizeOf(bool core, uint32_t bitsPerPixel, uint32_t colorsUsed)
{
    if (core) {
        switch (bitsPerPixel) {
        case 1: return 2 * 3;
        case 4: return 16 * 3;
        case 8: return 256 * 3;
        default: return 0;
        }
    }
    // A colour count is honoured at any depth: even a 24-bit bitmap with 16 colours has 64 table
    // bytes before its rows.
    if (colorsUsed != 0)
        return size_t(colorsUsed) * 4;
    switch (bitsPerPixel) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
    }
}

} // namespace

DIB_LAYOUT ReadDibLayout(const uint8_t* p, size_t size)
{
    DIB_LAYOUT layout;
    // The first four bytes hold the header's size, which tells the two header forms apart.
    if (size < 4)
        return layout;
    layout.headerSize = U32(p);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t compression = 0;
    if (layout.headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize)
            return layout;
        layout.core = true;
        width = U16(p + 4);
        height = U16(p + 6);
        layout.bitsPerPixel = U16(p + 10);
    } else if (layout.headerSize >= kInfoHeaderSize && layout.headerSize <= 1024) {
        if (size < layout.headerSize)
            return layout;
        width = GetInt32LE(p + 4);
        height = GetInt32LE(p + 8);
        layout.bitsPerPixel = U16(p + 14);
        compression = U32(p + 16);
        layout.colorsUsed = U32(p + 32);
    } else {
        return layout;
    }
    // With compression 0, 16-bit pixels are plain 5-5-5, the one form CDib decodes.
    if (compression != 0)
        return layout;
    switch (layout.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return layout;
    }
    if (height < 0) {
        layout.topDown = true;
        // The height is held in 64 bits, so negating even the lowest 32-bit value cannot overflow;
        // the side limit then refuses it.
        height = -height;
    }
    // Both limits are needed: two sides of 32767 pass the first but exceed the pixel limit, while
    // 16384 by 8192 just meets it.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return layout;
    if (layout.bitsPerPixel <= 8 && layout.colorsUsed > (1u << layout.bitsPerPixel))
        return layout;
    // For the deeper formats this is the only bound on the count; it keeps the table within 1024
    // bytes.
    if (layout.colorsUsed > 256)
        return layout;
    layout.width = uint32_t(width);
    layout.height = uint32_t(height);
    layout.tableSize = TableSizeOf(layout.core, layout.bitsPerPixel, layout.colorsUsed);
    // Rows are padded to four bytes: 10 pixels of 1 bit take 4 bytes.
    layout.rowSize = ((size_t(layout.width) * layout.bitsPerPixel + 31) / 32) * 4;
    layout.pixelsOffset = layout.headerSize + layout.tableSize;
    // Surplus bytes after the last row are accepted; one byte too few is not.
    const size_t needed = layout.pixelsOffset + layout.rowSize * layout.height;
    layout.valid = needed <= size;
    return layout;
}

bool ReadBmpFileBytes(const std::string& path, std::vector<uint8_t>& bytes, uint32_t* pixelOffset)
{
    bytes.clear();
    if (path.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t header[kFileHeaderSize];
    bool ok = std::fread(header, 1, kFileHeaderSize, file) == kFileHeaderSize && header[0] == 'B' &&
              header[1] == 'M';
    if (ok) {
        // This offset counts from the start of the file, so it is 14 more than the matching index
        // into bytes.
        if (pixelOffset)
            *pixelOffset = U32(header + 10);
        // The rest of the file, read in blocks so that a size field of the header is never trusted.
        uint8_t block[65536];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
            bytes.insert(bytes.end(), block, block + n);
            // Room for the largest picture at four bytes a pixel, plus headers. An endless source
            // stops here, at most one block over.
            if (bytes.size() > size_t(kMaxPixels) * 4 + 65536) {
                ok = false;
                break;
            }
        }
        // fread returns 0 at the end and on an error alike; only ferror tells them apart.
        ok = ok && !std::ferror(file);
    }
    std::fclose(file);
    if (!ok)
        bytes.clear();
    return ok;
}
