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
    std::vector<int32_t> opaqueEntries;
    std::vector<int32_t> paneEntries;
    CRayBvh opaqueIndex;
    CRayBvh paneIndex;
    // Shadow rays: the enabled polygons of the shadow lists.
    std::vector<RAY_ENTRY> shadow;
    CRayBvh shadowIndex;

    double LightSide(const RENDER_POLYGON& polygon, size_t light) const;
};
