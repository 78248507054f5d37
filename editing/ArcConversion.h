#pragma once
// CArcConversion: what "Duvara / Kirişe / Panele Dönüştür" make of a selected arc or circle.
// The curve is cut into equal chords and each chord becomes a wall, beam or panel with its
// kind's defaults, one after the other on shared joints (a circle closes on its first joint).
// A circle starts at its rim point, an arc at its start; both run counter-clockwise, and
// every piece lies on the same side of that run (the kind's alignment taken along it), so a
// wall with a face on the line keeps that face on the curve all round. Each piece pushes one
// creation record; a chord too short for two joints, or a piece already there, is left out.
// The curve itself stays. The drawing window's conversion entries call it.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CDrawObject;
class CDrawWnd;

class CArcConversion {
public:
    // The chord ends along an arc (type 9) or circle (type 10): pieces + 1 points, the last
    // equal to the first for a circle; empty for other kinds, no pieces or a curve without
    // radius or sweep.
    static std::vector<POINT2D> ChordPoints(const CDrawObject& curve, int32_t pieces);

    // Makes the pieces of the target kind (2 wall, 5 beam, 17 panel) in the curve's window;
    // the number of pieces created.
    static int32_t Convert(CDrawWnd& window, CDrawObject& curve, int32_t kind, int32_t pieces);
};
