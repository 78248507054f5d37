#pragma once
// Glyph outlines of a stored font record, as closed polygons in font units of a font whose
// character height is 100 units (y upwards, origin on the baseline at the glyph's pen
// position). Curves are given by their points: a quadratic piece by its control point and its
// end, so that straight pieces through the points follow the outline.

#include "platform/LogFont.h"

#include <cstdint>
#include <vector>

// A point of an outline in font units.
struct GLYPH_POINT {
    double x;
    double y;
};

struct GLYPH_POLYGON {
    GLYPH_POINT start;
    // The points after the start, in order; the outline closes back to the start.
    std::vector<GLYPH_POINT> points;
};

// The outline of one character (a Unicode code point); empty for a blank or a character the
// font does not have; null when no font could be made. Outlines are kept for the last face
// asked for: the result stays valid until a character of another face is asked for.
const std::vector<GLYPH_POLYGON>* GetGlyphOutline(const LOGFONT& font, uint32_t codePoint);
