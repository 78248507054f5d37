#pragma once
// CSegmentGridIndex: segments in a uniform grid over a fixed area, each in every cell it
// passes through (not the cells of its box, so a long diagonal segment costs its length, not
// its box). Queries give the entries of the cells a segment passes through, each once. The
// grid starts from a cell size fitted to the count; it is laid out again with finer cells
// whenever the entries double, so that cells stay short while entries are added.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CSegmentGridIndex {
public:
    // The area every segment lies in (segments outside are clamped onto its border cells).
    CSegmentGridIndex(double xmin, double ymin, double xmax, double ymax, int expectedCount);

    // Adds entry id (0, 1, 2, ... in any order; ids index the caller's own array).
    void Insert(int32_t id, const SEGMENT2D& segment);
    // Replaces the segment kept for id (a shortened segment; the cells it left keep the entry
    // until the next lay-out, which costs only a wasted candidate).
    void Update(int32_t id, const SEGMENT2D& segment) { m_segments[size_t(id)] = segment; }
    // The entries whose cells the segment passes through, each once, in no particular order.
    void Query(const SEGMENT2D& segment, std::vector<int32_t>& out);
    int32_t Count() const { return int32_t(m_segments.size()); }

private:
    void Layout(int count);
    // Calls visit(cell index) for every cell the segment passes through.
    template <class F>
    void ForEachCell(const SEGMENT2D& segment, F visit) const;

    double m_xmin, m_ymin, m_xmax, m_ymax;
    double m_cell = 1.0;
    int32_t m_nx = 1, m_ny = 1;
    int m_laidOutFor = 0;
    std::vector<std::vector<int32_t>> m_cells;
    std::vector<SEGMENT2D> m_segments;
    std::vector<uint32_t> m_seen;
    uint32_t m_stamp = 0;
};
