#pragma once
// Pieces the view commands share: the two-point band that follows the cursor, the inverted
// line band, the end of a band command, and the "two points are the same" test.

#include "geometry/Records.h"

class CCommand;
class CDrawWnd;

// Equal within the tolerance rule of the second point, x tested first, then y.
bool SamePoint(const POINT2D& base, const POINT2D& second);
// The inverted line from a to b on the window's device (R2_NOT, previous mode put back).
void DrawInvertedLine(CDrawWnd& window, const POINT2D& a, const POINT2D& b);
