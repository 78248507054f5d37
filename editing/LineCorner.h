#pragma once
// The corner of two lines that CHAMFER and FILLET share: where the lines (extended when they do
// not reach) meet, and which side of it each line keeps: the side its pick lies on.

#include "geometry/Records.h"

// Lines given as segments and picks anywhere (each is moved onto its own line). On success the
// corner, and each line becomes (corner, its far end); false for parallel lines or a line left
// without length. The lines are changed only on success.
bool FindLineCorner(SEGMENT2D& first, POINT2D pick1, SEGMENT2D& second, POINT2D pick2, POINT2D& corner);
// The line reaches to the point (extended beyond the end that lies before it) and keeps the
// side of it the pick lies on: (point, far end). False when that side has no length.
bool KeepSideOfPoint(SEGMENT2D& line, POINT2D pick, const POINT2D& point);
