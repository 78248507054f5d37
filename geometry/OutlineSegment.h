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
//
// The carriers live in a table beside the pieces (`OUTLINE_LIST`); a piece holds only its
// number there, in bytes its alignment leaves over. A whole regeneration walks every piece of
// every member many times, and most pieces never get a carrier (end caps, pieces no join
// reaches), so keeping the pieces small is what keeps it fast.

#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct OUTLINE_SEGMENT {
    SEGMENT2D segment;
    int32_t edge = 0;
    uint32_t visible : 8 = 1;
    uint32_t carrier : 24 = 0;   // 1 + the carrier's place in its list's table; 0 none yet
};

// An object's outline: its pieces and the table of their carriers. Copies and moves take the
// table along; clearing the pieces clears it. A piece's carrier number holds only in the list
// it was noted in.
class OUTLINE_LIST : public std::vector<OUTLINE_SEGMENT> {
public:
    using std::vector<OUTLINE_SEGMENT>::vector;

    OUTLINE_LIST() = default;
    OUTLINE_LIST(const OUTLINE_LIST& other)
        : std::vector<OUTLINE_SEGMENT>(other), m_carriers(CopyOf(other.m_carriers))
    {
    }
    OUTLINE_LIST(OUTLINE_LIST&&) noexcept = default;
    OUTLINE_LIST& operator=(const OUTLINE_LIST& other)
    {
        if (this != &other) {
            std::vector<OUTLINE_SEGMENT>::operator=(other);
            m_carriers = CopyOf(other.m_carriers);
        }
        return *this;
    }
    OUTLINE_LIST& operator=(OUTLINE_LIST&&) noexcept = default;

    void clear() noexcept
    {
        std::vector<OUTLINE_SEGMENT>::clear();
        if (m_carriers)
            m_carriers->clear();
    }

    void swap(OUTLINE_LIST& other) noexcept
    {
        std::vector<OUTLINE_SEGMENT>::swap(other);
        m_carriers.swap(other.m_carriers);
    }

    // Puts pieces in place of the list's own, keeping the carrier table (the pieces' numbers
    // must have been noted in this list).
    void ReplacePieces(std::vector<OUTLINE_SEGMENT>& pieces) noexcept
    {
        std::vector<OUTLINE_SEGMENT>::swap(pieces);
    }

    // Notes the piece's carrier before one of its ends is moved (once: later calls keep it).
    // A piece shrunk to a point has no line yet: it is cut on itself and noted later.
    void NoteCarrier(OUTLINE_SEGMENT& piece)
    {
        if (piece.carrier != 0)
            return;
        const SEGMENT2D& s = piece.segment;
        if (s.start.x == s.end.x && s.start.y == s.end.y)
            return;
        // Sixteen million carriers would mean as many pieces in one member's outline; past
        // that a piece is cut on its own segment.
        if (!m_carriers)
            m_carriers = std::make_unique<std::vector<SEGMENT2D>>();
        if (m_carriers->size() >= kNoCarrier)
            return;
        m_carriers->push_back(s);
        piece.carrier = uint32_t(m_carriers->size());
    }

    // The line the piece's crossings are taken on: its carrier once noted, else the segment.
    const SEGMENT2D& CarrierOf(const OUTLINE_SEGMENT& piece) const
    {
        return piece.carrier != 0 ? (*m_carriers)[piece.carrier - 1] : piece.segment;
    }

    // The piece of side `edge` and which of its ends (`atEnd`) a join at `joint` moves. Taken
    // from where the pieces were built (their carriers), not where they stand: joins move the
    // ends, and a side mitred at a sharp angle is drawn out past its joint, or one mitred at
    // both joints may shrink to a point, so the end now nearest a joint need not be the one
    // at it. Chosen so, a joint joined again moves the same end to the same crossing (a join
    // changes nothing the second time), and the two joints of a member move one end each
    // whichever comes first (a local regeneration joins in its own order, a whole one in the
    // set's). Of several pieces (a side cut by an opening or a column) the one reaching
    // farthest towards the joint. `preferred` (0 the start, 1 the end, -1 none) breaks a tie
    // when a piece was built with both ends as far from the joint. Null when the side has no
    // piece.
    OUTLINE_SEGMENT* EndAtJoint(int32_t edge, const POINT2D& joint, int preferred, bool& atEnd);

    // The end of a side's pieces (0 the start, 1 the end) the member's axis from `first` to
    // `second` puts at `joint`, for a side built from the `first` end to the `second` (or the
    // other way when `backwards`); -1 when both are as far.
    static int AxisEndAt(const POINT2D& first, const POINT2D& second, const POINT2D& joint, bool backwards);

private:
    static constexpr size_t kNoCarrier = (size_t(1) << 24) - 1;
    using CARRIERS = std::unique_ptr<std::vector<SEGMENT2D>>;

    static CARRIERS CopyOf(const CARRIERS& carriers)
    {
        return carriers ? std::make_unique<std::vector<SEGMENT2D>>(*carriers) : nullptr;
    }

    // Held by pointer: every object has an outline list and most never note a carrier, so
    // the list stays one pointer bigger than a plain vector.
    CARRIERS m_carriers;
};
