#pragma once
// The closed box the ray tracer's tests and benchmark build their scenes from.

#include "render/Renderer.h"

#include <cstdint>
#include <utility>

// A closed box from corner a to corner b in a group of its own: its six faces, each in the
// grey level, wound outwards.
inline RENDER_GROUP* AddRenderBox(CRenderer& renderer, const POINT3D& a, const POINT3D& b, uint8_t grey)
{
    RENDER_GROUP* group = renderer.BeginGroup();
    group->closed = 1;
    const POINT3D faces[6][4] = {
        {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}},
        {{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}},
        {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}},
        {{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}},
        {{a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}},
        {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}},
    };
    for (const auto& face : faces) {
        auto polygon = NewRenderPolygon(0);
        polygon->vertices.assign(face, face + 4);
        polygon->red = polygon->green = polygon->blue = grey;
        renderer.AddPolygon(std::move(polygon), "", false);
    }
    return group;
}
