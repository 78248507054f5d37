#pragma once
// A surface texture as the renderers use it: the pixels of an 8-bit or 24-bit BMP file, rows
// as stored (bottom row first, each padded to four bytes), with the size in world units that
// one copy of the picture covers. A texture that cannot be read is marked failed and holds no
// pixels; the surfaces that name it keep their colour.

#include <cstdint>
#include <string>
#include <vector>

struct RENDER_TEXTURE {
    static constexpr int32_t kMaxSide = 16384;

    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    double aspect = 1.0;              // set when OpenGL resamples it
    std::vector<uint8_t> palette;     // 256 entries of blue, green, red, unused; 8-bit only
    std::vector<uint8_t> pixels;
    uint8_t is24Bit = 0;
    uint8_t failed = 0;
    bool seeThrough = false;          // texels of palette index 3 let light and view pass
    int32_t rows = 0;
    int32_t stride = 0;               // bytes per row
    std::string name;                 // the name it was asked for
    std::string path;                 // the file it was read from
    double width = 1.0;               // world units of one copy
    double height = 1.0;

    RENDER_TEXTURE() = default;
    // A defined texture: folder/name under the program folder, sized by "textures.ini".
    RENDER_TEXTURE(const std::string& name, const std::string& folder, const std::string& programFolder);
    // A picture by its full path, without definition (the sky); 1 by 1 world unit.
    explicit RENDER_TEXTURE(const std::string& path);

    // Reads the bitmap: an uncompressed 8-bit or 24-bit BMP, sides 1 to 16384, every row
    // inside the file; top-down rows are turned. False (and nothing held) otherwise.
    bool ReadBmp(const std::string& path);
    void Free();
    // The colour of one pixel (rows from the bottom, as stored): the palette index for an
    // 8-bit texture, -1 for a 24-bit one; 0, 0, 0 and -1 without pixels. Column 0 reads
    // column 1 when the row has one; indexes outside the picture are held at its edge.
    int32_t GetTexel(int32_t column, int32_t row, uint8_t& red, uint8_t& green, uint8_t& blue) const;
};
