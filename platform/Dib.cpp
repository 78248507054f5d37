#include "platform/Dib.h"

#include "platform/LittleEndian.h"

#include <QPainter>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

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

void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// What the header of a packed bitmap says, once checked against its size.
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
    if (colorsUsed != 0)
        return size_t(colorsUsed) * 4;
    switch (bitsPerPixel) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
    }
}

DIB_LAYOUT ReadLayout(const std::vector<uint8_t>& packed)
{
    DIB_LAYOUT layout;
    if (packed.size() < 4)
        return layout;
    const uint8_t* p = packed.data();
    layout.headerSize = U32(p);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t compression = 0;
    if (layout.headerSize == kCoreHeaderSize) {
        if (packed.size() < kCoreHeaderSize)
            return layout;
        layout.core = true;
        width = U16(p + 4);
        height = U16(p + 6);
        layout.bitsPerPixel = U16(p + 10);
    } else if (layout.headerSize >= kInfoHeaderSize && layout.headerSize <= 1024) {
        if (packed.size() < layout.headerSize)
            return layout;
        width = GetInt32LE(p + 4);
        height = GetInt32LE(p + 8);
        layout.bitsPerPixel = U16(p + 14);
        compression = U32(p + 16);
        layout.colorsUsed = U32(p + 32);
    } else {
        return layout;
    }
    if (compression != 0)
        return layout;
    switch (layout.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return layout;
    }
    if (height < 0) {
        layout.topDown = true;
        height = -height;
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return layout;
    if (layout.bitsPerPixel <= 8 && layout.colorsUsed > (1u << layout.bitsPerPixel))
        return layout;
    if (layout.colorsUsed > 256)
        return layout;
    layout.width = uint32_t(width);
    layout.height = uint32_t(height);
    layout.tableSize = TableSizeOf(layout.core, layout.bitsPerPixel, layout.colorsUsed);
    layout.rowSize = ((size_t(layout.width) * layout.bitsPerPixel + 31) / 32) * 4;
    layout.pixelsOffset = layout.headerSize + layout.tableSize;
    const size_t needed = layout.pixelsOffset + layout.rowSize * layout.height;
    layout.valid = needed <= packed.size();
    return layout;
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

bool CDib::Adopt(std::vector<uint8_t> packed)
{
    Free();
    const DIB_LAYOUT layout = ReadLayout(packed);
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
    if (path.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t header[kFileHeaderSize];
    bool ok = std::fread(header, 1, kFileHeaderSize, file) == kFileHeaderSize && header[0] == 'B' &&
              header[1] == 'M';
    if (ok) {
        // The rest of the file, read in blocks so that a size field of the header is never trusted.
        uint8_t block[65536];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
            bytes.insert(bytes.end(), block, block + n);
            if (bytes.size() > size_t(kMaxPixels) * 4 + 65536) {
                ok = false;
                break;
            }
        }
        ok = ok && !std::ferror(file);
    }
    std::fclose(file);
    return ok && Adopt(std::move(bytes));
}

void CDib::Free()
{
    m_packed.clear();
    m_packed.shrink_to_fit();
    m_width = m_height = 0;
    m_image = QImage();
}

size_t CDib::ColorTableSize() const
{
    const DIB_LAYOUT layout = ReadLayout(m_packed);
    return layout.valid ? layout.tableSize : 0;
}

std::vector<QRgb> CDib::CreatePalette() const
{
    std::vector<QRgb> palette;
    const DIB_LAYOUT layout = ReadLayout(m_packed);
    if (!layout.valid)
        return palette;
    size_t count = 0;
    if (!layout.core && layout.colorsUsed != 0)
        count = layout.colorsUsed;
    else if (layout.bitsPerPixel <= 8)
        count = size_t(1) << layout.bitsPerPixel;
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
    const DIB_LAYOUT layout = ReadLayout(m_packed);
    if (!layout.valid)
        return QImage();
    QImage image(int(layout.width), int(layout.height), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const std::vector<QRgb> palette = CreatePalette();
    const auto indexed = [&](size_t i) { return i < palette.size() ? palette[i] : qRgb(0, 0, 0); };
    for (uint32_t row = 0; row < layout.height; ++row) {
        const uint8_t* src = m_packed.data() + layout.pixelsOffset + layout.rowSize * row;
        const int y = layout.topDown ? int(row) : int(layout.height - 1 - row);
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (uint32_t x = 0; x < layout.width; ++x) {
            switch (layout.bitsPerPixel) {
            case 1: dst[x] = indexed((src[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: dst[x] = indexed((src[x / 2] >> (x % 2 ? 0 : 4)) & 15); break;
            case 8: dst[x] = indexed(src[x]); break;
            case 16: {
                const uint16_t v = U16(src + 2 * x);
                dst[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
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
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = uint32_t(std::max(0, image.width()));
    const uint32_t height = uint32_t(std::max(0, image.height()));
    const uint32_t rowSize = RowSize24(width);
    const uint32_t imageSize = rowSize * height;
    std::vector<uint8_t> bytes(54 + size_t(imageSize), 0);
    uint8_t* p = bytes.data();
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
