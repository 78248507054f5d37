/*
 * Answers a ray's geometric questions with plain arithmetic and keeps no state between calls.
 * IntersectRayPlane yields a 3D point; projected to 2D, such a point is what IsInsidePolygon
 * checks against holes, box and outline in turn. GetSeeThroughTexel takes a 3D point through
 * TextureCell and TexelIndex to the palette index stored there.
 */
#include "render/RayGeometry.h"

#include "geometry/Polygons.h"
#include "render/Renderer.h"

#include <cmath>

namespace {

// The faces of one axis: a hit when the point on a face lies strictly inside the other two
// ranges. `along` is the direction's component on this axis.
bool HitsFacesOf(double along, double low, double high, double u, double uLow, double uHigh,
                 double v, double vLow, double vHigh)
{
    // The face is reached at t = face / along, so the callers first rule out components below
    // 1e-5. With face 2, along 0.5 and u 0.25, t is 4 and pu is 1. A point exactly on an edge does
    // not count.
    for (const double face : {low, high}) {
        const double t = face / along;
        const double pu = t * u;
        const double pv = t * v;
        if (uLow < pu && pu < uHigh && vLow < pv && pv < vHigh)
            return true;
    }
    return false;
}

} // namespace

bool IntersectLineBox(const POINT3D& d, const BOX3D& box)
{
    // A line almost parallel to the x faces cannot cross them, so it can only meet the box if x =
    // 0 lies between them. A box from x 2 to 5 is turned down here.
    if (std::fabs(d.x) < 1e-5) {
        if (!(box.xmin <= 0.0 && 0.0 <= box.xmax))
            return false;
    } else if (HitsFacesOf(d.x, box.xmin, box.xmax, d.y, box.ymin, box.ymax, d.z, box.zmin, box.zmax)) {
        return true;
    }
    if (std::fabs(d.y) < 1e-5) {
        if (!(box.ymin <= 0.0 && 0.0 <= box.ymax))
            return false;
    } else if (HitsFacesOf(d.y, box.ymin, box.ymax, d.x, box.xmin, box.xmax, d.z, box.zmin, box.zmax)) {
        return true;
    }
    if (std::fabs(d.z) < 1e-5)
        return false;
    return HitsFacesOf(d.z, box.zmin, box.zmax, d.x, box.xmin, box.xmax, d.y, box.ymin, box.ymax);
}

bool IntersectRayPlane(const POINT3D& o, const POINT3D& d, const PLANE3D& plane, POINT3D& point)
{
    const double k = d.x * plane.a + d.y * plane.b + d.z * plane.c;
    if (std::fabs(k) <= 1e-7)
        return false;
    // For the plane z = -3 (c 1, d 3), origin 0 and direction z -1, k is -1 and t is 3.
    const double t = -(o.x * plane.a + o.y * plane.b + o.z * plane.c + plane.d) / k;
    if (t < 0.0)
        return false;
    point = {o.x + t * d.x, o.y + t * d.y, o.z + t * d.z};
    return true;
}

bool IsInHole(const POINT2D& point, const RENDER_POLYGON& polygon)
{
    for (const auto& hole : polygon.holes) {
        if (point.x < hole->box[0] || point.x > hole->box[1] || point.y < hole->box[2] ||
            point.y > hole->box[3])
            continue;
        if (IsPointInPolygon(point, hole->projected.data(), int(hole->projected.size())))
            return true;
    }
    return false;
}

bool IsInsidePolygon(const POINT2D& point, const RENDER_POLYGON& polygon, const double box[4],
                     const POINT2D* outline, int n)
{
    // Holes come first because the vertical quad below returns true on the box test alone.
    if (!polygon.holes.empty() && IsInHole(point, polygon))
        return false;
    if (point.x < box[0] || point.x > box[1] || point.y < box[2] || point.y > box[3])
        return false;
    if (polygon.verticalQuad)
        return true;
    return IsPointInPolygon(point, outline, n);
}

bool ApplySpotFactor(const RENDER_LIGHT& light, double& factor, const POINT3D& direction)
{
    if (light.kind == RENDER_LIGHT::POINT)
        return true;
    const double k = light.direction[0] * direction.x + light.direction[1] * direction.y +
                     light.direction[2] * direction.z;
    if (k <= 0.0)
        return false;
    if (light.kind == RENDER_LIGHT::CONE && k <= light.coneCosine)
        return false;
    // The factor is multiplied, not set, and stays untouched when the light is refused: k 0.5 with
    // exponent 2 leaves a quarter of it.
    factor *= std::pow(k, light.exponent);
    return true;
}

int32_t TexelIndex(double value, int32_t size)
{
    if (size <= 0 || !std::isfinite(value))
        return 0;
    // For value -70.6 and size 64: trunc gives -70, fmod -6, fabs 6.
    return int32_t(std::fabs(std::fmod(std::trunc(value), double(size))));
}

void TextureCell(const RENDER_TEXTURE& texture, const POINT3D& o, const POINT3D& u, const POINT3D& v,
                 const POINT3D& p, int32_t& column, int32_t& row)
{
    const POINT3D r{p.x - o.x, p.y - o.y, p.z - o.z};
    const double along = r.x * u.x + r.y * u.y + r.z * u.z;
    const double across = r.x * v.x + r.y * v.y + r.z * v.z;
    column = TexelIndex(along / texture.width * texture.pixelWidth, texture.pixelWidth);
    row = TexelIndex(across / texture.height * texture.pixelHeight, texture.pixelHeight);
}

int32_t GetSeeThroughTexel(const RENDER_POLYGON& polygon, const POINT3D& point)
{
    const RENDER_TEXTURE* texture = polygon.texture;
    // Without a usable see-through texture the answer is 3, so the ray passes at every point of
    // the polygon.
    if (!texture || texture->failed || !texture->seeThrough)
        return 3;
    int32_t column = 0, row = 0;
    const RENDER_TEXTURE_AXES& axes = polygon.TextureAxes();
    TextureCell(*texture, axes.origin, axes.u, axes.v, point, column, row);
    uint8_t red = 0, green = 0, blue = 0;
    return texture->GetTexel(column, row, red, green, blue);
}
