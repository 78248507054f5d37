#pragma once
// The record of an object's cached plan outline: a segment, the number of the edge it belongs
// to and a visible byte. For two-ended members the edge numbers are 0 the end at vertex 0,
// 1 the side right of the axis from vertex 0 to vertex 1, 2 the end at vertex 1, 3 the side
// left of the axis. Outlines are edited in place by joins, column cuts and openings.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

struct OUTLINE_SEGMENT {
    SEGMENT2D segment;
    int32_t edge = 0;
    uint8_t visible = 1;
};

using OUTLINE_LIST = std::vector<OUTLINE_SEGMENT>;
