#pragma once
// The record of an object's cached plan outline: a segment, the number of the edge it belongs
// to and a visible byte. For two-ended members the edge numbers are 0 the end at vertex 0,
// 1 the side right of the axis from vertex 0 to vertex 1, 2 the end at vertex 1, 3 the side
// left of the axis. Outlines are edited in place by joins, column cuts and openings.
//
// A piece keeps the segment it was built as (its carrier) from the first time a join or a cut
// moves one of its ends: every later crossing is taken on that line, not on the segment as
// it then stands, so that the cuts at the two ends of a member give the same numbers to the
// last bit whichever end is cut first. A regeneration visits the joints in the order of the
// set (and a local one in the order it reaches them), so without it the saved outline of a
// slab on those members would change with the order of the joints (after an undo re-made
// one, say).

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

struct OUTLINE_SEGMENT {
    SEGMENT2D segment;
    int32_t edge = 0;
    uint8_t visible = 1;
    SEGMENT2D carrier{};   // both ends alike until noted
};

// Notes the piece's carrier before one of its ends is moved (once: later calls keep it).
inline void NoteCarrier(OUTLINE_SEGMENT& piece)
{
    if (piece.carrier.start.x == piece.carrier.end.x && piece.carrier.start.y == piece.carrier.end.y)
        piece.carrier = piece.segment;
}

using OUTLINE_LIST = std::vector<OUTLINE_SEGMENT>;
