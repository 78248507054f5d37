#pragma once
// The ray tracer's geometric tests and texel rules: line against box, ray against plane,
// point in a projected polygon or its holes, the spot factor of a light, and the texel a
// point of a textured polygon reads. Boxes and points are in eye coordinates.

#include "geometry/Records.h"

#include <cstdint>

struct RENDER_LIGHT;
struct RENDER_POLYGON;
struct RENDER_TEXTURE;

// Whether the line through the origin along the direction meets the box (taken relative to
// the line's origin). Only prunes: the side of the origin is not looked at.
bool IntersectLineBox(const POINT3D& direction, const BOX3D& box);
// The box moved by -origin.
inline BOX3D RelativeBox(const BOX3D& box, const POINT3D& o)
{
    return {box.xmin - o.x, box.ymin - o.y, box.zmin - o.z, box.xmax - o.x, box.ymax - o.y, box.zmax - o.z};
}
// The ray {origin, direction} against the plane; false when parallel or behind the origin.
bool IntersectRayPlane(const POINT3D& origin, const POINT3D& direction, const PLANE3D& plane,
                       POINT3D& point);
// The 2D point lies within a projected hole's box (bounds included) and inside the hole.
bool IsInHole(const POINT2D& point, const RENDER_POLYGON& polygon);
// Inside the projected outline (n points) and in no hole: within the projected box (min x,
// max x, min y, max y; bounds included), and for other than a vertical quad inside the
// outline.
bool IsInsidePolygon(const POINT2D& point, const RENDER_POLYGON& polygon, const double box[4],
                     const POINT2D* outline, int n);

// The projection of a point with a dominant axis: (y, z), (x, z) or (x, y).
inline POINT2D ProjectWithAxis(const POINT3D& p, int axis)
{
    if (axis == 0)
        return {p.y, p.z};
    if (axis == 1)
        return {p.x, p.z};
    return {p.x, p.y};
}

// The directed or cone factor of a light for the direction from the light to the point:
// false when the point gets nothing from it.
bool ApplySpotFactor(const RENDER_LIGHT& light, double& factor, const POINT3D& direction);

// Column and row of the texture at the point of a polygon with that texture: repeats every
// world width and height, mirrored on the negative side of the origin.
void TextureCell(const RENDER_TEXTURE& texture, const POINT3D& origin, const POINT3D& u,
                 const POINT3D& v, const POINT3D& p, int32_t& column, int32_t& row);
// |trunc(value) mod size| as the texel index of a coordinate scaled to pixels; 0 for a value
// that is not finite.
int32_t TexelIndex(double value, int32_t size);
// The palette index that decides whether a see-through polygon lets a ray pass at the point
// (3 passes).
int32_t GetSeeThroughTexel(const RENDER_POLYGON& polygon, const POINT3D& point);
