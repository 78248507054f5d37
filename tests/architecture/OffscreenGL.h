#pragma once
// An off-screen OpenGL context (OSMesa) with an RGBA picture the tests read back.

#include <GL/osmesa.h>

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

class COffscreenGL {
public:
    COffscreenGL(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width * height * 4))
    {
        m_context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        m_ok = m_context && OSMesaMakeCurrent(m_context, m_pixels.data(), GL_UNSIGNED_BYTE, width, height);
    }
    ~COffscreenGL()
    {
        if (m_context)
            OSMesaDestroyContext(m_context);
    }
    COffscreenGL(const COffscreenGL&) = delete;
    COffscreenGL& operator=(const COffscreenGL&) = delete;

    bool IsReady() const { return m_ok; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The colour at (x, y), y counted from the bottom as in OpenGL.
    struct RGB {
        int r, g, b;
    };
    RGB Pixel(int x, int y) const
    {
        const uint8_t* p = &m_pixels[size_t((y * m_width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // The picture top-down, for looking at it.
    QImage Image() const
    {
        QImage image(m_width, m_height, QImage::Format_RGBA8888);
        for (int y = 0; y < m_height; ++y)
            std::copy_n(&m_pixels[size_t((m_height - 1 - y) * m_width * 4)], m_width * 4, image.scanLine(y));
        return image;
    }

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    OSMesaContext m_context = nullptr;
    bool m_ok = false;
};
