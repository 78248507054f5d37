#pragma once
// A device-independent bitmap: the contents of a BMP file after its 14-byte file header (the
// bitmap header, the colour table and the pixel rows), drawn at its size, stretched, fitted
// into a box or tiled, and turned into a screen image or a palette. Picture windows, bitmap
// objects, the file preview and texture swatches use it.
//
// Loading checks the headers against the data before anything is drawn: the width, height,
// depth, compression, colour table and row size must fit in the bytes that were read, so a
// damaged or hostile file gives an empty bitmap, never a read past the data.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

class CDib {
public:
    CDib() = default;
    // Loads the BMP file (empty when it cannot be read).
    explicit CDib(const std::string& path);
    // Takes over a packed bitmap (bitmap header, colour table, pixel rows), as a thumbnail
    // renderer hands it back; empty when the bytes do not form a valid bitmap.
    explicit CDib(std::vector<uint8_t> packed);

    // Replaces the content with the file's; false (and empty) when the file cannot be read
    // or is not a valid uncompressed BMP.
    bool Load(const std::string& path);
    void Free();
    bool IsEmpty() const { return m_packed.empty(); }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    const std::vector<uint8_t>& Packed() const { return m_packed; }

    // Bytes of the colour table that follows the header.
    size_t ColorTableSize() const;

    void Draw(QPainter& painter, int x, int y) const;
    void DrawStretch(QPainter& painter, int x, int y, int w, int h) const;
    // Keeps the aspect ratio and centres the bitmap in the box.
    void DrawFit(QPainter& painter, int x, int y, int w, int h) const;
    // Fills the box at the painter's origin with copies, stacked along its longer side.
    void DrawTiled(QPainter& painter, int w, int h) const;

    // A screen image of the bitmap (null when empty).
    QImage CreateBitmap() const;
    // The palette entries of a bitmap with a colour table (1, 4 or 8 bits per pixel, or an
    // explicit colour count); empty for any other.
    std::vector<QRgb> CreatePalette() const;

    // Where DrawFit puts a bitmap of this size into the box.
    static QRect FitRect(int x, int y, int w, int h, uint32_t width, uint32_t height);
    // The copies DrawTiled draws into a box of w by h at the origin.
    static std::vector<QRect> TileRects(int w, int h, uint32_t width, uint32_t height);

    // A 24-bit bottom-up BMP file of the image, rows padded to four bytes.
    static std::vector<uint8_t> EncodeBmp24(const QImage& image);
    // Bytes of one padded 24-bit row of a picture this wide.
    static uint32_t RowSize24(uint32_t width) { return ((width * 24 + 31) / 32) * 4; }

private:
    bool Adopt(std::vector<uint8_t> packed);
    const QImage& Image() const;

    std::vector<uint8_t> m_packed;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    // The decoded image, made on first drawing.
    mutable QImage m_image;
};
