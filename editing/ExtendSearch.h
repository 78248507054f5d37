#pragma once
// CExtendSearch: which of many boundaries can give a line its nearest crossing beyond either
// end, without asking them all. Line boundaries count as infinite lines, so a box search cannot
// find them: they are grouped by direction instead, and within a group sorted by their offset
// across that direction. Along the extended line one group's crossings come in offset order, so
// a binary search finds where to start and the walk stops after the first crossing beyond the
// end. Arcs and circles count only where they are drawn and come from a box index along the
// line's extension. The answer holds every boundary whose crossing can be the one chosen (of
// boundaries on the very same line only the first), so walking it in boundary order gives
// what walking every boundary gives.

#include "geometry/BoxGridIndex.h"
#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDrawObject;

class CExtendSearch {
public:
    // The boundaries by position; a null slot is no boundary. The boundaries must not change
    // while the search is used; a slot may become null later.
    explicit CExtendSearch(const std::vector<CDrawObject*>& slots);
    ~CExtendSearch();

    // False when the line boundaries run in so many directions that the groups would not pay.
    bool IsUseful() const { return m_useful; }
    // Positions of the boundaries that may hold the nearest crossing beyond the start or the end
    // of the segment of the line being extended, ascending; the line itself and null slots are
    // left out.
    void Candidates(const std::vector<CDrawObject*>& slots, const CDrawObject& line,
                    std::vector<int32_t>& out) const;

private:
    struct ENTRY {
        double offset;
        LINE2D line;   // as the crossing reads it: one line, one crossing
        int32_t position;
        // The entries of this one's line (equal offset and line, ascending position) are
        // [runFirst, runEnd) of its group.
        int32_t runFirst = 0;
        int32_t runEnd = 0;
    };
    struct GROUP {
        POINT2D direction;   // unit, x > 0 or x == 0 and y > 0
        double largest = 0.0;   // the largest |offset|
        std::vector<ENTRY> entries;   // ascending offset
    };
    struct SIDE;

    void WalkSide(const std::vector<CDrawObject*>& slots, const CDrawObject& line, SIDE& side,
                  std::vector<int32_t>& out) const;

    bool m_useful = false;
    std::vector<GROUP> m_groups;
    std::vector<int32_t> m_others;   // positions of arcs, circles and degenerate lines
    BOX2D m_othersBox;
    std::unique_ptr<CBoxGridIndex> m_othersIndex;   // over m_others, when there are many
    mutable std::vector<int32_t> m_found;
    mutable std::vector<POINT2D> m_crossings;
};
