#pragma once
// The ray tracer's own records of a prepared scene: per polygon its projected outline,
// facing normal and group; per group its story and the list shadow rays test; the sides of
// the lights per polygon; and the index the accelerated search proposes polygons from.

#include "geometry/Records.h"
#include "render/RayBvh.h"

#include <cstdint>
#include <vector>

struct RENDER_GROUP;
struct RENDER_POLYGON;

struct RAY_POLYGON_WORK {
    RENDER_POLYGON* polygon = nullptr;
    int32_t group = 0;
    std::vector<POINT2D> outline;       // projected with the dominant axis
    double box[4] = {0.0, 0.0, 0.0, 0.0};   // of the outline: min x, max x, min y, max y
    POINT3D normal{0.0, 0.0, 0.0};      // facing the eye
};

struct RAY_GROUP_WORK {
    RENDER_GROUP* group = nullptr;
    int32_t story = 0;
    // The polygons shadow rays test: every polygon, or with approximate shadows the faces
    // seen from the eye.
    std::vector<RENDER_POLYGON*> shadowList;
};

// A polygon as the index proposes it.
struct RAY_ENTRY {
    const RENDER_POLYGON* polygon = nullptr;
    int32_t group = 0;
};

// What the exact tests read of a polygon (copied from it and its work record), kept in an
// index's leaf order: a ray reads its candidates from consecutive memory instead of
// following each polygon's pointers. The reference mode makes one on the spot, so both
// modes run the same arithmetic. The first cache line holds what every proposal reads (the
// plane, and what turns a polygon down before it); the box and the outline's length only a
// ray that meets the plane in range reads.
struct alignas(64) RAY_ITEM {
    PLANE3D plane{};
    const POINT2D* outline = nullptr;
    const RENDER_POLYGON* polygon = nullptr;
    int32_t id = 0;
    int32_t group = 0;
    int32_t entry = 0;              // primary rays: the entry number (scene order)
    uint8_t dominantAxis = 3;
    uint8_t verticalQuad = 0;
    uint8_t hasHoles = 0;
    uint8_t seeThrough = 0;
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    int32_t outlineCount = 0;
};

// The side of a plane a light is on, as the shadow tests divide it: the same expression for
// the prepared sides and for those a shadow ray works out on its way.
inline double LightSideOf(const PLANE3D& plane, const POINT3D& light)
{
    return -(plane.a * light.x + plane.b * light.y + plane.c * light.z + plane.d);
}

class CRayTraceWork {
public:
    std::vector<RAY_POLYGON_WORK> polygons;
    std::vector<RAY_GROUP_WORK> groups;
    std::vector<BOX3D> storyBoxes;
    size_t lightCount = 0;
    std::vector<double> lightSides;     // polygon index * lightCount + light

    // Primary rays: the enabled polygons of the visible lists in scene order; opaque ones and
    // see-through ones in separate indexes of entry numbers.
    std::vector<RAY_ENTRY> primary;
    std::vector<RAY_ITEM> opaqueItems;      // in the opaque index's leaf order
    std::vector<RAY_ITEM> paneItems;        // in the pane index's leaf order
    CRayBvh opaqueIndex;
    CRayBvh paneIndex;
    // Shadow rays: the enabled polygons of the shadow lists, in the index's leaf order.
    std::vector<RAY_ITEM> shadowItems;
    CRayBvh shadowIndex;

    double LightSide(const RENDER_POLYGON& polygon, size_t light) const;
    RAY_ITEM Item(const RENDER_POLYGON& polygon, int32_t group, int32_t entry) const;
};
