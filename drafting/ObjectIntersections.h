#pragma once
// The crossings of two drafting objects (line 8, arc 9, circle 10) for the intersection snap
// and trimming, and of an object's extension with a boundary for extending. Points are
// appended to the list without duplicates (AppendPointUnique); other pairs add nothing.

#include "geometry/Records.h"

#include <vector>

class CDrawObject;

// Line/line segments, line/circle, line/arc (within the arc), arc/arc, arc/circle (the circle
// as an arc from 0 to 359.9999 degrees), circle/circle.
void IntersectObjects(const CDrawObject& object1, const CDrawObject& object2, std::vector<POINT2D>& list);
// Where the extension of a line or an arc meets the boundary, outside the object's own
// extent: a line's crossings outside its segment's box, an arc's crossings off its sweep.
// A circle is never extended.
void IntersectObjectsForExtend(const CDrawObject& object, const CDrawObject& boundary,
                               std::vector<POINT2D>& list);
