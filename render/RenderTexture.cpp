/*
 * Reads BMP files into memory and hands out single texels. Both constructors rely on ReadBmp and
 * set the failed mark when it refuses the file; GetTexel looks at that mark before it touches the
 * pixels. ReadBmp empties the object first and fills it only after the header, the offset and the
 * size have passed their checks, so a refused file leaves no half-read picture.
 */
#include "render/RenderTexture.h"

#include "model/PrivateProfileFile.h"
#include "platform/DibLayout.h"
#include "render/TextureDefinitions.h"
#include "utilities/FileRoutines.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

RENDER_TEXTURE::RENDER_TEXTURE(const std::string& textureName, const std::string& folder,
                               const std::string& programFolder)
    : name(textureName)
{
    if (!IsPlainFileName(textureName) || !ReadBmp(ResolvePathNoCase(programFolder + "/" + folder + "/" + textureName))) {
        failed = 1;
        return;
    }
    CPrivateProfileFile definitions;
    definitions.Load(programFolder + "/textures.ini");
    const TEXTURE_SIZE size =
        TextureSizeOfValue(definitions.GetString(kTextureSection, textureName, kTextureDefaultValue));
    width = size.width;
    seeThrough = size.seeThrough;
    // Keeps the picture's proportions, so it needs the pixel sizes ReadBmp has just set: width 2
    // with 128 by 64 pixels gives height 1.
    height = width * pixelHeight / pixelWidth;
}

RENDER_TEXTURE::RENDER_TEXTURE(const std::string& picturePath) : name(picturePath)
{
    // A stored path may name a device or a pipe, which would never end or block the read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(picturePath, error) || !ReadBmp(picturePath))
        failed = 1;
}

bool RENDER_TEXTURE::ReadBmp(const std::string& file)
{
    Free();
    std::vector<uint8_t> bytes;
    uint32_t pixelOffset = 0;
    if (!ReadBmpFileBytes(file, bytes, &pixelOffset))
        return false;
    const DIB_LAYOUT layout = ReadDibLayout(bytes.data(), bytes.size());
    if (!layout.valid || layout.core || (layout.bitsPerPixel != 8 && layout.bitsPerPixel != 24) ||
        layout.width > uint32_t(kMaxSide) || layout.height > uint32_t(kMaxSide))
        return false;
    // The pixels lie where the file header says, after the headers and the colour table.
    constexpr uint32_t kFileHeader = 14;
    // Both numbers are unsigned, so a smaller offset would wrap round in the subtraction below.
    if (pixelOffset < kFileHeader + layout.pixelsOffset)
        return false;
    const size_t start = pixelOffset - kFileHeader;
    const size_t size = layout.rowSize * layout.height;
    // Compares with the bytes left after start instead of adding start and size, so no sum can
    // overflow.
    if (start > bytes.size() || bytes.size() - start < size)
        return false;
    if (layout.bitsPerPixel == 8) {
        // All 256 entries exist from the start; those a shorter colour table does not fill stay
        // black.
        palette.assign(256 * 4, 0);
        std::memcpy(palette.data(), bytes.data() + layout.headerSize, layout.tableSize);
    }
    pixels.resize(size);
    for (uint32_t row = 0; row < layout.height; ++row) {
        // In a top-down file of three rows, stored row 0 comes from file row 2.
        const uint32_t from = layout.topDown ? layout.height - 1 - row : row;
        std::memcpy(pixels.data() + row * layout.rowSize, bytes.data() + start + from * layout.rowSize,
                    layout.rowSize);
    }
    pixelWidth = int32_t(layout.width);
    pixelHeight = rows = int32_t(layout.height);
    stride = int32_t(layout.rowSize);
    is24Bit = layout.bitsPerPixel == 24 ? 1 : 0;
    path = file;
    return true;
}

void RENDER_TEXTURE::Free()
{
    palette.clear();
    palette.shrink_to_fit();
    pixels.clear();
    pixels.shrink_to_fit();
    pixelWidth = pixelHeight = rows = stride = 0;
    is24Bit = 0;
}

int32_t RENDER_TEXTURE::GetTexel(int32_t column, int32_t row, uint8_t& red, uint8_t& green,
                                 uint8_t& blue) const
{
    red = green = blue = 0;
    if (failed || pixels.empty() || pixelWidth <= 0 || rows <= 0)
        return -1;
    if (column < 1)
        column = 1;
    // Runs after the raise to 1, so a picture one pixel wide still ends at column 0.
    column = std::min(column, pixelWidth - 1);
    row = std::clamp(row, 0, rows - 1);
    const size_t at = size_t(row) * size_t(stride);
    if (is24Bit) {
        const uint8_t* texel = pixels.data() + at + 3 * size_t(column);
        blue = texel[0];
        green = texel[1];
        red = texel[2];
        return -1;
    }
    const uint8_t index = pixels[at + size_t(column)];
    // The index is returned even when the palette has no such entry; the colour then stays black.
    if (palette.size() >= 4 * (size_t(index) + 1)) {
        blue = palette[4 * index];
        green = palette[4 * index + 1];
        red = palette[4 * index + 2];
    }
    return index;
}
