#pragma once
// Fills planar polygons with holes into the current OpenGL context through GLU, the one way
// every OpenGL drawing of the program does it (the 3D view and the stair and door previews).
// Where outlines cross (a door poking out of its wall's top, a stair outline folding over
// itself) the tessellator gets the crossing points it needs, and the fill is the outline less
// its holes whichever way each ring runs, so a hole never adds area outside the outline.

#include "geometry/Records.h"

#include <deque>
#include <vector>

struct GLUtesselator;

class CGLPolygonTessellator {
public:
    // Called before each vertex goes to OpenGL, e.g. to set its texture coordinate.
    using VertexHook = void (*)(const POINT3D& point, const void* context);

    CGLPolygonTessellator();
    ~CGLPolygonTessellator();
    CGLPolygonTessellator(const CGLPolygonTessellator&) = delete;
    CGLPolygonTessellator& operator=(const CGLPolygonTessellator&) = delete;

    bool IsReady() const { return m_tess != nullptr; }
    // Fills the outline less the holes; the hook (if any) sees every vertex drawn.
    void Fill(const POINT3D* outline, size_t count, const std::vector<std::vector<POINT3D>>& holes,
              VertexHook hook = nullptr, const void* context = nullptr);
    // The same with holes given as rings of their own.
    void Fill(const POINT3D* outline, size_t count, const std::vector<const std::vector<POINT3D>*>& holes,
              VertexHook hook = nullptr, const void* context = nullptr);

private:
    void Ring(const POINT3D* points, size_t count, bool outline, const double normal[3]);
    static void Begin(unsigned mode, void* self);
    static void Vertex(void* point, void* self);
    static void End(void* self);
    static void Combine(const double coords[3], void* vertices[4], const float weights[4], void** out, void* self);
    static void Error(unsigned error, void* self);

    GLUtesselator* m_tess = nullptr;
    // Crossing points made during one polygon; a deque keeps their addresses while it grows.
    std::deque<POINT3D> m_made;
    // The input rings in the order wanted, copied so that they may be turned round.
    std::vector<POINT3D> m_points;
    VertexHook m_hook = nullptr;
    const void* m_context = nullptr;
    bool m_inPrimitive = false;
};
