// Device-independent bitmaps: the 24-bit file the picture window writes, reading it back,
// refusing damaged headers before any pixel is touched, and the fit and tile layouts.

#include "platform/Dib.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::string WriteTemp(const std::vector<uint8_t>& bytes, const char* name)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// A packed 40-byte-header bitmap (no file header) of the given depth with an optional table.
std::vector<uint8_t> Packed(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                            uint32_t colorsUsed, size_t tableBytes, size_t pixelBytes)
{
    std::vector<uint8_t> b(40 + tableBytes + pixelBytes, 0);
    PutInt32LE(b.data(), 40);
    PutInt32LE(b.data() + 4, width);
    PutInt32LE(b.data() + 8, height);
    b[12] = 1;
    b[14] = uint8_t(bits);
    PutInt32LE(b.data() + 16, int32_t(compression));
    PutInt32LE(b.data() + 32, int32_t(colorsUsed));
    return b;
}

} // namespace

TEST(Dib, TwentyFourBitFileHasPaddedBottomUpBgrRows)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));     // top row
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(2, 0, qRgb(7, 8, 9));
    image.setPixel(0, 1, qRgb(10, 11, 12));  // bottom row
    image.setPixel(1, 1, qRgb(13, 14, 15));
    image.setPixel(2, 1, qRgb(16, 17, 18));
    const std::vector<uint8_t> bmp = CDib::EncodeBmp24(image);
    EXPECT_EQ(CDib::RowSize24(3), 12u);
    ASSERT_EQ(bmp.size(), 54u + 24u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(GetInt32LE(&bmp[2]), 78);
    EXPECT_EQ(GetInt32LE(&bmp[10]), 54);
    EXPECT_EQ(GetInt32LE(&bmp[14]), 40);
    EXPECT_EQ(GetInt32LE(&bmp[18]), 3);
    EXPECT_EQ(GetInt32LE(&bmp[22]), 2);
    EXPECT_EQ(bmp[26], 1);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(GetInt32LE(&bmp[30]), 0);
    EXPECT_EQ(GetInt32LE(&bmp[34]), 24);
    // The bottom row comes first, blue green red, then three zero bytes of padding.
    const std::vector<uint8_t> rows(bmp.begin() + 54, bmp.end());
    const std::vector<uint8_t> expected = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0,
                                           3,  2,  1,  6,  5,  4,  9,  8,  7,  0, 0, 0};
    EXPECT_EQ(rows, expected);

    // Read back, the picture is the same.
    const CDib dib(WriteTemp(bmp, "tessaro_dib_round.bmp"));
    ASSERT_FALSE(dib.IsEmpty());
    EXPECT_EQ(dib.Width(), 3u);
    EXPECT_EQ(dib.Height(), 2u);
    EXPECT_EQ(dib.CreateBitmap(), image);
}

TEST(Dib, DamagedHeadersGiveAnEmptyBitmap)
{
    struct Case {
        const char* why;
        std::vector<uint8_t> packed;
    };
    const Case cases[] = {
        {"no pixels at all", Packed(2, 2, 24, 0, 0, 0, 0)},
        {"one byte short", Packed(2, 2, 24, 0, 0, 0, 15)},
        {"zero width", Packed(0, 2, 24, 0, 0, 0, 64)},
        {"zero height", Packed(2, 0, 24, 0, 0, 0, 64)},
        {"negative width", Packed(-2, 2, 24, 0, 0, 0, 64)},
        {"odd depth", Packed(2, 2, 7, 0, 0, 0, 64)},
        {"compressed", Packed(2, 2, 8, 1, 0, 1024, 64)},
        {"width beyond any picture", Packed(0x7fffffff, 1, 24, 0, 0, 0, 64)},
        {"rows that overflow a 32-bit size", Packed(40000, 40000, 32, 0, 0, 0, 64)},
        {"more colours than the depth holds", Packed(2, 2, 1, 0, 3, 12, 8)},
        {"colour table cut off", Packed(2, 2, 8, 0, 0, 1000, 0)},
        {"header size of no known header", [] { auto b = Packed(2, 2, 24, 0, 0, 0, 16); PutInt32LE(b.data(), 20); return b; }()},
        {"header larger than the data", [] { auto b = Packed(2, 2, 24, 0, 0, 0, 16); PutInt32LE(b.data(), 500); return b; }()},
        {"three bytes", {40, 0, 0}},
    };
    for (const Case& c : cases) {
        const CDib dib(c.packed);
        EXPECT_TRUE(dib.IsEmpty()) << c.why;
        EXPECT_TRUE(dib.CreateBitmap().isNull()) << c.why;
    }
    // The file reader refuses a file that does not start with "BM", and a truncated one.
    std::vector<uint8_t> file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    const std::vector<uint8_t> packed = Packed(2, 2, 24, 0, 0, 0, 16);
    file.insert(file.end(), packed.begin(), packed.end());
    EXPECT_FALSE(CDib(WriteTemp(file, "tessaro_dib_ok.bmp")).IsEmpty());
    file[0] = 'X';
    EXPECT_TRUE(CDib(WriteTemp(file, "tessaro_dib_bad.bmp")).IsEmpty());
    file[0] = 'B';
    file.resize(file.size() - 1);
    EXPECT_TRUE(CDib(WriteTemp(file, "tessaro_dib_short.bmp")).IsEmpty());
    EXPECT_TRUE(CDib(std::string()).IsEmpty());
    EXPECT_TRUE(CDib(std::string("/no/such/file.bmp")).IsEmpty());
}

TEST(Dib, PaletteBitmapsDecodeThroughTheirTable)
{
    // 8 bits, two colours used, top-down (negative height).
    std::vector<uint8_t> b = Packed(3, -1, 8, 0, 2, 8, 4);
    const uint8_t table[8] = {0, 0, 255, 0, 255, 0, 0, 0};   // red, blue (as B G R x)
    std::copy(table, table + 8, b.begin() + 40);
    b[48] = 0;
    b[49] = 1;
    b[50] = 7;   // beyond the table: black
    CDib dib(b);
    ASSERT_FALSE(dib.IsEmpty());
    EXPECT_EQ(dib.ColorTableSize(), 8u);
    EXPECT_EQ(dib.CreatePalette(), (std::vector<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));
    const QImage image = dib.CreateBitmap();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));

    // A 1-bit bitmap with the 12-byte core header and three-byte table entries.
    std::vector<uint8_t> core(12 + 6 + 4, 0);
    core[0] = 12;
    core[4] = 8;   // width 8
    core[6] = 1;   // height 1
    core[8] = 1;
    core[10] = 1;
    core[12 + 3] = 255;   // entry 1: blue
    core[18] = 0xA0;      // pixels 0 and 2 use entry 1
    CDib mono(core);
    ASSERT_FALSE(mono.IsEmpty());
    EXPECT_EQ(mono.ColorTableSize(), 6u);
    EXPECT_EQ(mono.CreateBitmap().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(mono.CreateBitmap().pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.CreateBitmap().pixel(2, 0), qRgb(0, 0, 255));
}

TEST(Dib, FitKeepsTheAspectAndTilesFollowTheLongerSide)
{
    struct Fit {
        int x, y, w, h;
        uint32_t width, height;
        QRect expected;
    };
    const Fit fits[] = {
        {0, 0, 100, 100, 200, 100, QRect(0, 25, 100, 50)},   // wide picture: centred vertically
        {10, 20, 100, 100, 100, 200, QRect(35, 20, 50, 100)},
        {0, 0, 100, 50, 100, 50, QRect(0, 0, 100, 50)},
    };
    for (const Fit& f : fits)
        EXPECT_EQ(CDib::FitRect(f.x, f.y, f.w, f.h, f.width, f.height), f.expected) << f.width << "x" << f.height;

    // A 10 by 10 picture into a 20 by 50 box: copies 20 high stacked from the top.
    EXPECT_EQ(CDib::TileRects(20, 50, 10, 10),
              (std::vector<QRect>{QRect(0, 0, 20, 20), QRect(0, 20, 20, 20), QRect(0, 40, 20, 20)}));
    EXPECT_EQ(CDib::TileRects(50, 20, 10, 10),
              (std::vector<QRect>{QRect(0, 0, 20, 20), QRect(20, 0, 20, 20), QRect(40, 0, 20, 20)}));
    // A step below one pixel ends instead of looping.
    EXPECT_LE(CDib::TileRects(1, 1000, 1000, 1).size(), 2u);
}
