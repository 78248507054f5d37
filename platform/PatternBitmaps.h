#pragma once
// The hatch pattern bitmaps 25000 to 25061: monochrome 8 x 8 pixels, one byte per row from
// the top, the high bit leftmost. A 1 bit is white (drawn in the background colour), a 0 bit
// black (drawn in the foreground colour). 25000 is blank, 25001 (the default, the same as
// 25035) a sparse dot pattern, 25002 a half-tone checkerboard; the others are plain patterns
// of lines, grids, dots and bricks.

#include <array>
#include <cstdint>

enum : unsigned {
    IDB_PATTERN_FIRST = 25000,
    IDB_PATTERN_LAST = 25061,
    IDB_PATTERN_BLANK = 25000,
    IDB_PATTERN_DEFAULT = 25001,
};

using PATTERN_BITS = std::array<uint8_t, 8>;

// The bitmap of a pattern id (its low 16 bits count); an id outside 25000..25061 gives the
// blank pattern.
const PATTERN_BITS& PatternBitmap(unsigned id);
