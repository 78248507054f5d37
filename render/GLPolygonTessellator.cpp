#include "render/GLPolygonTessellator.h"

#include "geometry/RingAreaVector.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

using TessCallback = void (*)();

void AreaVector(const POINT3D* points, size_t count, double out[3])
{
    const POINT3D sum = RingAreaVector(points, count);
    out[0] = sum.x;
    out[1] = sum.y;
    out[2] = sum.z;
}

} // namespace

CGLPolygonTessellator::CGLPolygonTessellator() : m_tess(gluNewTess())
{
    if (!m_tess)
        return;
    gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&Begin));
    gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&Vertex));
    gluTessCallback(m_tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(&End));
    gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&Combine));
    gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(&Error));
}

CGLPolygonTessellator::~CGLPolygonTessellator()
{
    if (m_tess)
        gluDeleteTess(m_tess);
}

void CGLPolygonTessellator::Fill(const POINT3D* outline, size_t count,
                                 const std::vector<std::vector<POINT3D>>& holes, VertexHook hook,
                                 const void* context)
{
    std::vector<const std::vector<POINT3D>*> rings;
    rings.reserve(holes.size());
    for (const auto& hole : holes)
        rings.push_back(&hole);
    Fill(outline, count, rings, hook, context);
}

void CGLPolygonTessellator::Fill(const POINT3D* outline, size_t count,
                                 const std::vector<const std::vector<POINT3D>*>& holes, VertexHook hook,
                                 const void* context)
{
    if (!m_tess || count < 3)
        return;
    double normal[3];
    AreaVector(outline, count, normal);
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(length > 0.0))
        return;   // no area to fill
    for (double& v : normal)
        v /= length;
    m_hook = hook;
    m_context = context;
    m_made.clear();
    // Every ring is copied first: the tessellator keeps the addresses until the polygon ends.
    size_t total = count;
    for (const auto* hole : holes)
        total += hole->size();
    m_points.clear();
    m_points.reserve(total);
    // Rings are fed with the outline counter-clockwise and the holes clockwise about the
    // outline's normal: only what lies inside the outline and in no hole counts positive. An
    // outline alone that folds over itself is filled wherever it winds.
    gluTessProperty(m_tess, GLU_TESS_WINDING_RULE,
                    holes.empty() ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_POSITIVE);
    gluTessNormal(m_tess, normal[0], normal[1], normal[2]);
    gluTessBeginPolygon(m_tess, this);
    Ring(outline, count, true, normal);
    for (const auto* hole : holes)
        if (hole->size() >= 3)
            Ring(hole->data(), hole->size(), false, normal);
    gluTessEndPolygon(m_tess);
    if (m_inPrimitive) {
        glEnd();
        m_inPrimitive = false;
    }
}

void CGLPolygonTessellator::Ring(const POINT3D* points, size_t count, bool outline, const double normal[3])
{
    double area[3];
    AreaVector(points, count, area);
    const bool counterClockwise = area[0] * normal[0] + area[1] * normal[1] + area[2] * normal[2] >= 0.0;
    const bool reverse = counterClockwise != outline;
    const size_t first = m_points.size();
    for (size_t i = 0; i < count; ++i)
        m_points.push_back(points[reverse ? count - 1 - i : i]);
    gluTessBeginContour(m_tess);
    for (size_t i = first; i < m_points.size(); ++i)
        gluTessVertex(m_tess, &m_points[i].x, &m_points[i]);
    gluTessEndContour(m_tess);
}

void CGLPolygonTessellator::Begin(unsigned mode, void* self)
{
    static_cast<CGLPolygonTessellator*>(self)->m_inPrimitive = true;
    glBegin(mode);
}

void CGLPolygonTessellator::Vertex(void* point, void* self)
{
    const auto* tess = static_cast<const CGLPolygonTessellator*>(self);
    const auto* p = static_cast<const POINT3D*>(point);
    if (tess->m_hook)
        tess->m_hook(*p, tess->m_context);
    glVertex3d(p->x, p->y, p->z);
}

void CGLPolygonTessellator::End(void* self)
{
    static_cast<CGLPolygonTessellator*>(self)->m_inPrimitive = false;
    glEnd();
}

void CGLPolygonTessellator::Combine(const double coords[3], void* /*vertices*/[4], const float /*weights*/[4],
                                    void** out, void* self)
{
    auto* tess = static_cast<CGLPolygonTessellator*>(self);
    tess->m_made.push_back({coords[0], coords[1], coords[2]});
    *out = &tess->m_made.back();
}

void CGLPolygonTessellator::Error(unsigned /*error*/, void* /*self*/)
{
    // A ring the tessellator cannot take leaves that polygon unfilled; its outline is still
    // drawn by whoever draws edges, and the next polygon starts afresh.
}
