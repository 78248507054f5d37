// Line drawings through the camera: every polygon outline goes through ProjectSegment and is
// set into m_viewPicture pixel by pixel in the polygon's own colour. Nothing hides anything
// here, so a frame is a single walk over the outlines.
#include "render/Renderer.h"

#include "geometry/Geometry3D.h"
#include "geometry/PlanRoutines.h"
#include "render/FaceModel.h"

#include <cmath>
#include <cstdlib>

namespace {

double Dot(const POINT3D& a, const POINT3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Integer line walk, both end pixels included; whatever falls outside the bitmap is dropped.
// bgr is already in the bitmap's blue-green-red order.
void DrawPictureLine(RENDER_BITMAP& picture, int x0, int y0, int x1, int y1, const uint8_t bgr[3])
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        // Bitmap rows are stored bottom-up, screen rows top-down.
        const int row = picture.height - 1 - y0;
        if (x0 >= 0 && x0 < picture.width && row >= 0 && row < picture.height) {
            uint8_t* p = picture.Pixel(x0, row);
            p[0] = bgr[0];
            p[1] = bgr[1];
            p[2] = bgr[2];
        }
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

} // namespace

bool CRenderer::ProjectSegment(const SEGMENT3D& segment, int& x1, int& y1, int& x2, int& y2) const
{
    POINT3D a{segment.start.x - m_eye.x, segment.start.y - m_eye.y, segment.start.z - m_eye.z};
    POINT3D b{segment.end.x - m_eye.x, segment.end.y - m_eye.y, segment.end.z - m_eye.z};
    const bool aBehind = Dot(a, m_viewDirection) < 0.0;
    const bool bBehind = Dot(b, m_viewDirection) < 0.0;
    if (aBehind && bBehind)
        return false;
    if (aBehind || bBehind) {
        POINT3D crossing;
        IntersectSegmentWithPlane(SEGMENT3D{a, b}, m_imagePlane, crossing);
        (aBehind ? a : b) = crossing;
    }
    const POINT3D n{m_imagePlane.a, m_imagePlane.b, m_imagePlane.c};
    auto toScreen = [&](const POINT3D& p) {
        const double along = Dot(p, n);
        POINT3D onPlane{0.0, 0.0, 0.0};
        if (std::fabs(along) >= 1e-5) {
            const double k = -m_imagePlane.d / along;
            onPlane = {p.x * k, p.y * k, p.z * k};
        }
        POINT3D camera;
        m_inverseViewMatrix.TransformPoint(onPlane, camera);
        return POINT2D{camera.x / m_pixelSize + m_imageWidth / 2, m_imageHeight / 2 - camera.z / m_pixelSize};
    };
    SEGMENT2D screen{toScreen(a), toScreen(b)};
    BOX2D box;
    box.Set(0.0, 0.0, double(m_imageWidth), double(m_imageHeight));
    if (!ClipSegmentToBox(box, screen))
        return false;
    x1 = int(screen.start.x);
    y1 = int(screen.start.y);
    x2 = int(screen.end.x);
    y2 = int(screen.end.y);
    return true;
}

void CRenderer::DrawPerspective(bool rebuild, const CProject* project, uint32_t background)
{
    if (rebuild && project)
        BuildScene(*project);
    DrawPerspectiveLines(background);
}

void CRenderer::DrawFacesPerspective(const CFaceModel& model, uint32_t background)
{
    BuildSceneFromFaces(model);
    DrawPerspectiveLines(background);
}

void CRenderer::DrawPerspectiveLines(uint32_t background)
{
    // background is 0x00BBGGRR.
    const int backRed = int(background & 0xFF);
    const int backGreen = int((background >> 8) & 0xFF);
    const int backBlue = int((background >> 16) & 0xFF);
    m_viewPicture.Resize(m_imageWidth, m_imageHeight);
    for (int32_t y = 0; y < m_viewPicture.height; ++y)
        for (int32_t x = 0; x < m_viewPicture.width; ++x) {
            uint8_t* p = m_viewPicture.Pixel(x, y);
            p[0] = uint8_t(backBlue);
            p[1] = uint8_t(backGreen);
            p[2] = uint8_t(backRed);
        }
    for (const auto& story : m_stories)
        for (const auto& group : story->groups)
            for (const auto& polygon : group->polygons) {
                if (polygon->id <= 0)
                    continue;
                RENDER_POLYGON& p = *polygon;
                // A polygon coloured almost like the background would vanish: invert it. The
                // inverted colour stays on the polygon, so redrawing this scene looks the same.
                if (std::abs(p.red - backRed) < 5 && std::abs(p.green - backGreen) < 5 && std::abs(p.blue - backBlue) < 5) {
                    p.red = uint8_t(255 - p.red);
                    p.green = uint8_t(255 - p.green);
                    p.blue = uint8_t(255 - p.blue);
                }
                const uint8_t bgr[3] = {p.blue, p.green, p.red};
                const size_t n = p.vertices.size();
                for (size_t i = 0; i < n; ++i) {
                    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    if (ProjectSegment(SEGMENT3D{p.vertices[i], p.vertices[(i + 1) % n]}, x1, y1, x2, y2))
                        DrawPictureLine(m_viewPicture, x1, y1, x2, y2, bgr);
                }
            }
}
