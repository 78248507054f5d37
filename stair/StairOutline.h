#pragma once
// A walking surface the 3D generator keeps in its definition: a step or a landing of an area,
// its plan outline, the outline grown by 0.3 and its height. A step's surface lies in a plane.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

struct STAIR_OUTLINE {
    int32_t area = 0;   // the index of the area
    std::vector<POINT2D> outline;
    std::vector<POINT2D> offsetOutline;
    double z = 0.0;
    uint8_t landing = 0;
    PLANE3D plane;
};
