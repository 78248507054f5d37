#pragma once
// The point array that profile records begin with. Profiles of doors, windows and stair
// railings share this head, so one routine frees it for all of them.

#include "geometry/Records.h"

#include <vector>

// Frees the points and leaves the array empty.
inline void FreePointArray(std::vector<POINT2D>& points)
{
    std::vector<POINT2D>().swap(points);
}
