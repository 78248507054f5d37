#pragma once
// Widening a box to hold a point for the object set's kept boxes: written so that a NaN
// coordinate makes its side NaN, which every filter of the set lets through.

#include "geometry/Records.h"

inline void WidenKeepingNaN(BOX2D& box, double x, double y)
{
    if (!(x >= box.xmin))
        box.xmin = x;
    if (!(x <= box.xmax))
        box.xmax = x;
    if (!(y >= box.ymin))
        box.ymin = y;
    if (!(y <= box.ymax))
        box.ymax = y;
}
