// CRenderer's shading of the ray tracer: the colour of a polygon hit, of the ground, fog and
// sky, lighting by the sun and the light sources with their shadows, and the finishing of a
// colour. Positions are eye coordinates; colours 0..255 per channel, light colours 0..1.

#include "render/Renderer.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "render/RayContext.h"
#include "render/RayGeometry.h"
#include "render/RayTraceWork.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot(const POINT3D& a, const POINT3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void SetBase(RAY_CONTEXT& ray, double red, double green, double blue)
{
    ray.base[0] = red;
    ray.base[1] = green;
    ray.base[2] = blue;
}

} // namespace

void CRenderer::ShadeHit(const RENDER_POLYGON& polygon, const POINT3D& point, RAY_CONTEXT& ray) const
{
    SetBase(ray, polygon.red, polygon.green, polygon.blue);
    if (polygon.texture && !polygon.texture->failed) {
        int32_t column = 0, row = 0;
        const RENDER_TEXTURE_AXES& axes = polygon.TextureAxes();
        TextureCell(*polygon.texture, axes.origin, axes.u, axes.v, point, column, row);
        uint8_t red = 0, green = 0, blue = 0;
        polygon.texture->GetTexel(column, row, red, green, blue);
        SetBase(ray, red, green, blue);
    }
    Illuminate(polygon.id, point, GetFacingNormal(polygon), ray);
}

void CRenderer::ShadeBackground(const POINT3D& d, RAY_CONTEXT& ray) const
{
    const PLANE3D& ground = m_groundPlane;
    const double k = ground.a * d.x + ground.b * d.y + ground.c * d.z;
    if (std::fabs(k) >= 1e-5) {
        const double t = -ground.d / k;
        if (t >= 0.0) {
            const POINT3D p{t * d.x, t * d.y, t * d.z};
            SetBase(ray, 0.0, 135.0, 16.0);
            const RENDER_TEXTURE* texture = m_groundTexture;
            if (texture && !texture->failed) {
                // The texture runs along world x and y from the point (10000, 10000).
                const int32_t column = TexelIndex((p.x + m_eye.x - 10000.0) / texture->width * texture->pixelWidth,
                                                  texture->pixelWidth);
                const int32_t row = TexelIndex((p.y + m_eye.y - 10000.0) / texture->height * texture->pixelHeight,
                                               texture->pixelHeight);
                uint8_t red = 0, green = 0, blue = 0;
                texture->GetTexel(column, row, red, green, blue);
                SetBase(ray, red, green, blue);
            }
            Illuminate(0, p, m_groundNormal, ray);
            return;
        }
    }
    if (m_fog) {
        std::copy(m_fogColour, m_fogColour + 3, ray.colour);
        FinishColour(ray);
        return;
    }
    ShadeSky(d, ray);
    FinishColour(ray);
}

void CRenderer::ShadeSky(const POINT3D& d, RAY_CONTEXT& ray) const
{
    const RENDER_TEXTURE* sky = m_skyBitmap.get();
    if (sky && !sky->failed && sky->pixelWidth > 0) {
        const double angle = LineAngle(d.x, d.y, 0.0, 0.0);
        const int32_t column = TexelIndex(sky->pixelWidth * angle / 360.0, sky->pixelWidth);
        const int32_t row = TexelIndex(sky->pixelHeight * std::fabs(d.z), sky->pixelHeight);
        uint8_t red = 0, green = 0, blue = 0;
        sky->GetTexel(column, row, red, green, blue);
        ray.colour[0] = red;
        ray.colour[1] = green;
        ray.colour[2] = blue;
    } else {
        ray.colour[1] += 160.0 - 50.0 * d.z;
        ray.colour[2] += 230.0 - 80.0 * d.z;
    }
    if (m_night)
        for (double& c : ray.colour)
            c *= 0.25;
}

void CRenderer::Illuminate(int32_t polygonId, const POINT3D& p, const POINT3D& n, RAY_CONTEXT& ray) const
{
    for (size_t light = 0; light < m_lights.size(); ++light)
        AddLight(light, polygonId, p, n, ray);
    for (int i = 0; i < 3; ++i)
        ray.colour[i] = ray.base[i] * m_ambient + ray.colour[i];
    if (m_fog) {
        const double r = std::sqrt(Dot(p, p));
        if (r > m_fogNear) {
            const double f = r >= m_fogFar ? 1.0 : (r - m_fogNear) / (m_fogFar - m_fogNear);
            for (int i = 0; i < 3; ++i)
                ray.colour[i] = f * m_fogColour[i] + (1.0 - f) * ray.colour[i];
        }
    }
    FinishColour(ray);
}

void CRenderer::AddLight(size_t index, int32_t polygonId, const POINT3D& p, const POINT3D& n,
                         RAY_CONTEXT& ray) const
{
    const RENDER_LIGHT& light = *m_lights[index];
    const POINT3D& L = light.position;
    const POINT3D v{p.x - L.x, p.y - L.y, p.z - L.z};
    const double length = std::sqrt(Dot(v, v));
    if (!(length > 0.0))
        return;
    const POINT3D e{v.x / length, v.y / length, v.z / length};
    double r = 0.0;
    if (std::fabs(e.x) > 1e-5)
        r = v.x / e.x;
    else if (std::fabs(e.y) > 1e-5)
        r = v.y / e.y;
    else
        r = v.z / e.z;
    if (r > light.farRange)
        return;
    const POINT3D q{-e.x, -e.y, -e.z};
    const double cosine = Dot(q, n);
    if (cosine < 0.0)
        return;
    const double ratio = light.nearRange / r;
    double factor = std::min(0.6 * ratio * ratio, 1.2);
    if (!ApplySpotFactor(light, factor, e))
        return;
    if (m_shadows && IsInShadow(index, polygonId, r, e, ray))
        return;
    for (int i = 0; i < 3; ++i)
        ray.colour[i] += ray.base[i] * light.colour[i] * factor * cosine;
}

bool CRenderer::BlocksLight(const RENDER_POLYGON& blocker, size_t light, double r, const POINT3D& e) const
{
    return BlocksLight(m_work->Item(blocker, 0, 0), m_work->LightSide(blocker, light), light, r, e);
}

bool CRenderer::BlocksLight(const RAY_ITEM& blocker, double lightSide, size_t light, double r, const POINT3D& e) const
{
    const PLANE3D& n = blocker.plane;
    const double k = n.a * e.x + n.b * e.y + n.c * e.z;
    if (std::fabs(k) < 1e-5)
        return false;
    const double t = lightSide / k;
    if (t < 0.0 || t > r)
        return false;
    const POINT3D& L = m_lights[light]->position;
    const POINT3D point{L.x + t * e.x, L.y + t * e.y, L.z + t * e.z};
    const POINT2D q = ProjectWithAxis(point, blocker.dominantAxis);
    if (blocker.hasHoles && IsInHole(q, *blocker.polygon))
        return false;
    if (q.x < blocker.box[0] || q.x > blocker.box[1] || q.y < blocker.box[2] || q.y > blocker.box[3])
        return false;
    if (!blocker.verticalQuad && !IsPointInPolygon(q, blocker.outline, blocker.outlineCount))
        return false;
    return !(blocker.seeThrough && GetSeeThroughTexel(*blocker.polygon, point) == 3);
}

bool CRenderer::IsInShadow(size_t light, int32_t polygonId, double r, const POINT3D& e, RAY_CONTEXT& ray) const
{
    const POINT3D& L = m_lights[light]->position;
    const CRayTraceWork& work = *m_work;
    RAY_CONTEXT::BLOCKER& cached = ray.blockers[light];
    // The cached blocker passes the same box tests as any other, so that no cache changes a
    // pixel.
    if (m_referenceMode) {
        if (!IntersectLineBox(e, RelativeBox(m_sceneBox, L)))
            return false;
        if (cached.polygon && cached.polygon->id != polygonId && cached.polygon->id != -1 &&
            GroupFacesLine(cached.group, L, e) && BlocksLight(*cached.polygon, light, r, e))
            return true;
        for (size_t g = 0; g < work.groups.size(); ++g) {
            if (!GroupFacesLine(int32_t(g), L, e))
                continue;
            for (const RENDER_POLYGON* blocker : work.groups[g].shadowList) {
                if (blocker->id == -1 || blocker->id == polygonId || blocker == cached.polygon ||
                    !BlocksLight(*blocker, light, r, e))
                    continue;
                cached = {blocker, int32_t(g), -1};
                return true;
            }
        }
        return false;
    }
    // The light's side is worked out here rather than read from the prepared ones: the same
    // bits, and one cache line fewer per proposal. The exact test comes first: it turns most
    // proposals down, the box tests rarely.
    const auto blocks = [&](const RAY_ITEM& blocker) {
        return blocker.id != polygonId && blocker.id != -1 &&
               BlocksLight(blocker, LightSideOf(blocker.plane, L), light, r, e) && GroupFacesLine(blocker.group, L, e);
    };
    bool blocked = cached.item >= 0 && blocks(work.shadowItems[size_t(cached.item)]);
    if (!blocked) {
        double tMax = r;
        // Any blocker will do, and blockers tend to stand near the lit point: the far end of
        // the ray from the light is searched first.
        work.shadowIndex.Traverse(L, e, tMax, ray.stack, [&](int32_t item) {
            const RAY_ITEM& blocker = work.shadowItems[size_t(item)];
            if (item == cached.item || !blocks(blocker))
                return true;
            cached = {blocker.polygon, blocker.group, item};
            blocked = true;
            return false;
        }, CRayBvh::ORDER::FarthestFirst);
    }
    // The scene's box decides as in the plain loops, but its test divides: it is asked only
    // of the rays that found a blocker, which most shadow rays do not.
    return blocked && IntersectLineBox(e, RelativeBox(m_sceneBox, L));
}

void CRenderer::FinishColour(RAY_CONTEXT& ray) const
{
    double excess = 0.0;
    for (double& c : ray.colour) {
        c = (c / 3.0 + 40.0) * m_brightness + c;
        // Negative, and not a number (damaged settings): 0.
        if (!(c > 0.0))
            c = 0.0;
        excess = std::max(excess, c - 255.0);
    }
    if (excess > 0.0) {
        for (double& c : ray.colour)
            c = std::max(c - excess, 0.0);
    }
    for (double& c : ray.colour)
        if (!std::isfinite(c))
            c = 0.0;
}
