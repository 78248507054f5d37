/*
 * Keeps a packed bitmap's bytes and decodes them, on first drawing, into a 32-bit image that the
 * drawing methods then share. Adopt is the only way in: it stores bytes that ReadDibLayout
 * accepts, and the readers parse the layout again from m_packed, so the pixel loops rely on that
 * one check. Free drops bytes, size and decoded image together. FitRect and TileRects are pure
 * geometry, and EncodeBmp24 goes the opposite way, from an image to file bytes, without using any
 * object.
 */
#include "platform/Dib.h"

#include "platform/DibLayout.h"

#include "platform/LittleEndian.h"

#include <QPainter>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace {

uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

} // namespace

CDib::CDib(const std::string& path)
{
    Load(path);
}

CDib::CDib(std::vector<uint8_t> packed)
{
    Adopt(std::move(packed));
}

// The bytes arrive by value, so Free leaves them alone. Nothing is stored until the layout is
// accepted; a refused buffer therefore leaves the bitmap empty, not half filled.
bool CDib::Adopt(std::vector<uint8_t> packed)
{
    Free();
    const DIB_LAYOUT layout = ReadDibLayout(packed.data(), packed.size());
    if (!layout.valid)
        return false;
    m_packed = std::move(packed);
    m_width = layout.width;
    m_height = layout.height;
    return true;
}

bool CDib::Load(const std::string& path)
{
    Free();
    std::vector<uint8_t> bytes;
    return ReadBmpFileBytes(path, bytes) && Adopt(std::move(bytes));
}

void CDib::Free()
{
    m_packed.clear();
    m_packed.shrink_to_fit();
    m_width = m_height = 0;
    // Image() decodes only while m_image is null, so an image left here would be drawn in place of
    // the next bitmap.
    m_image = QImage();
}

size_t CDib::ColorTableSize() const
{
    const DIB_LAYOUT layout = ReadDibLayout(m_packed.data(), m_packed.size());
    return layout.valid ? layout.tableSize : 0;
}

std::vector<QRgb> CDib::CreatePalette() const
{
    std::vector<QRgb> palette;
    const DIB_LAYOUT layout = ReadDibLayout(m_packed.data(), m_packed.size());
    if (!layout.valid)
        return palette;
    // An explicit colour count wins; otherwise the depth decides, so 4 bits give 16 entries.
    // Deeper bitmaps without a count keep zero and return an empty palette.
    size_t count = 0;
    if (!layout.core && layout.colorsUsed != 0)
        count = layout.colorsUsed;
    else if (layout.bitsPerPixel <= 8)
        count = size_t(1) << layout.bitsPerPixel;
    // Core headers store three bytes per colour, the others four, of which the last is ignored.
    // Both begin with blue, hence the reversed indexes below.
    const size_t entry = layout.core ? 3 : 4;
    count = std::min(count, layout.tableSize / entry);
    const uint8_t* table = m_packed.data() + layout.headerSize;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = table + i * entry;
        palette.push_back(qRgb(e[2], e[1], e[0]));
    }
    return palette;
}

QImage CDib::CreateBitmap() const
{
    const DIB_LAYOUT layout = ReadDibLayout(m_packed.data(), m_packed.size());
    if (!layout.valid)
        return QImage();
    QImage image(int(layout.width), int(layout.height), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const std::vector<QRgb> palette = CreatePalette();
    // A table may be shorter than the depth allows: with 10 colours at 4 bits, the pixel values 10
    // to 15 come out black instead of reading past the palette.
    const auto indexed = [&](size_t i) { return i < palette.size() ? palette[i] : qRgb(0, 0, 0); };
    for (uint32_t row = 0; row < layout.height; ++row) {
        const uint8_t* src = m_packed.data() + layout.pixelsOffset + layout.rowSize * row;
        // Rows are stored bottom first unless the header's height was negative. In a bottom-up
        // bitmap 3 rows high, stored row 0 lands on y = 2.
        const int y = layout.topDown ? int(row) : int(layout.height - 1 - row);
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (uint32_t x = 0; x < layout.width; ++x) {
            switch (layout.bitsPerPixel) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: dst[x] = indexed((src[x / 8] >> (7 - x % 8)) & 1); break;
            // An even x takes the high half of the byte, an odd one the low half.
            case 4: dst[x] = indexed((src[x / 2] >> (x % 2 ? 0 : 4)) & 15); break;
            case 8: dst[x] = indexed(src[x]); break;
            case 16: {
                const uint16_t v = U16(src + 2 * x);
                // Five bits per channel with red on top, scaled so that 31 becomes 255; 16 becomes
                // 131.
                dst[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            // ReadDibLayout admits no other depth than 32 here; the fourth byte is ignored.
            default: dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]); break;
            }
        }
    }
    return image;
}

const QImage& CDib::Image() const
{
    if (m_image.isNull() && !IsEmpty())
        m_image = CreateBitmap();
    return m_image;
}

void CDib::Draw(QPainter& painter, int x, int y) const
{
    if (!IsEmpty())
        painter.drawImage(QPoint(x, y), Image());
}

void CDib::DrawStretch(QPainter& painter, int x, int y, int w, int h) const
{
    if (!IsEmpty())
        painter.drawImage(QRect(x, y, w, h), Image());
}

// The axis with the smaller scale is filled and the other centred. A 200 by 100 picture in a 100
// by 100 box has scales 0.5 and 1, so it is drawn 100 by 50 with y moved down by 25.
QRect CDib::FitRect(int x, int y, int w, int h, uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return QRect(x, y, 0, 0);
    if (double(h) / height > double(w) / width) {
        const int drawn = int(double(w) * height / width);
        return QRect(x, y + int((h - drawn) * 0.5), w, drawn);
    }
    const int drawn = int(double(h) * width / height);
    return QRect(x + int((w - drawn) * 0.5), y, drawn, h);
}

void CDib::DrawFit(QPainter& painter, int x, int y, int w, int h) const
{
    if (!IsEmpty())
        painter.drawImage(FitRect(x, y, w, h, m_width, m_height), Image());
}

std::vector<QRect> CDib::TileRects(int w, int h, uint32_t width, uint32_t height)
{
    std::vector<QRect> tiles;
    if (width == 0 || height == 0 || w <= 0 || h <= 0)
        return tiles;
    if (double(h) / height > double(w) / width) {
        // The height of a copy scaled to the box's width. For a 200 by 100 picture in a box 100
        // wide and 250 high it is 50, giving tiles at 0, 50, 100, 150 and 200. Since p is whole,
        // each advance equals int(step), the tile's own height, so copies meet without gaps. The
        // last one may reach past the box.
        const double step = double(height) / width * w;
        for (int p = 0; p < h; p = int(p + step)) {
            tiles.push_back(QRect(0, p, w, int(step)));
            if (int(p + step) <= p)
                break;   // a step below one pixel would never get past p
        }
    } else {
        const double step = double(width) / height * h;
        for (int p = 0; p < w; p = int(p + step)) {
            tiles.push_back(QRect(p, 0, int(step), h));
            if (int(p + step) <= p)
                break;
        }
    }
    return tiles;
}

void CDib::DrawTiled(QPainter& painter, int w, int h) const
{
    if (IsEmpty())
        return;
    for (const QRect& tile : TileRects(w, h, m_width, m_height))
        painter.drawImage(tile, Image());
}

std::vector<uint8_t> CDib::EncodeBmp24(const QImage& source)
{
    // The row loop reads scan lines as QRgb, which needs this 32-bit format. A null image stays
    // null and yields just the 54 header bytes.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = uint32_t(std::max(0, image.width()));
    const uint32_t height = uint32_t(std::max(0, image.height()));
    const uint32_t rowSize = RowSize24(width);
    const uint32_t imageSize = rowSize * height;
    // The zero fill also supplies the row padding and the header fields not written below, such as
    // the compression. A width of 5 takes 15 pixel bytes in a 16-byte row.
    std::vector<uint8_t> bytes(54 + size_t(imageSize), 0);
    uint8_t* p = bytes.data();
    // Low byte first this is 66, 77: the letters "BM" that ReadBmpFileBytes looks for.
    PutU16(p, 19778);
    PutInt32LE(p + 2, int32_t(54 + imageSize));
    PutInt32LE(p + 10, 54);
    PutInt32LE(p + 14, 40);
    PutInt32LE(p + 18, int32_t(width));
    PutInt32LE(p + 22, int32_t(height));
    PutU16(p + 26, 1);
    PutU16(p + 28, 24);
    PutInt32LE(p + 34, int32_t(imageSize));
    for (uint32_t row = 0; row < height; ++row) {
        // Bottom row first.
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(int(height - 1 - row)));
        uint8_t* dst = p + 54 + size_t(row) * rowSize;
        for (uint32_t x = 0; x < width; ++x) {
            dst[3 * x] = uint8_t(qBlue(src[x]));
            dst[3 * x + 1] = uint8_t(qGreen(src[x]));
            dst[3 * x + 2] = uint8_t(qRed(src[x]));
        }
    }
    return bytes;
}
