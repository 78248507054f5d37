#pragma once
// What the stair editor picks in its 3D preview: a baluster as the segment from the walking
// surface to its top, and a stringer face that it can hide (its area's stringer switch for the
// contour). The 3D generator makes them beside the faces.

#include "geometry/Records.h"

#include <cstddef>
#include <cstdint>

class CStairRailingLine;

struct STAIR_PICK_SEGMENT {
    POINT3D lower;
    POINT3D upper;
    const CStairRailingLine* line = nullptr;
    int32_t baluster = 0;
};

struct STAIR_PICK_FACE {
    size_t face = 0;   // index into the definition's face list
    int32_t area = 0;  // index of the area
    int32_t contour = 0;
};
