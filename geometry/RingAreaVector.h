#pragma once
// Twice the area vector of a closed ring of 3D points (Newell's sum): its direction is the
// normal the ring turns counter-clockwise about, for concave rings too, and its length twice
// the ring's area.

#include "geometry/Records.h"

#include <cstddef>

template <typename Points>
POINT3D RingAreaVector(const Points& points, size_t count)
{
    POINT3D sum{0.0, 0.0, 0.0};
    for (size_t i = 0; i < count; ++i) {
        const POINT3D& p = points[i];
        const POINT3D& q = points[(i + 1) % count];
        sum.x += (p.y - q.y) * (p.z + q.z);
        sum.y += (p.z - q.z) * (p.x + q.x);
        sum.z += (p.x - q.x) * (p.y + q.y);
    }
    return sum;
}
