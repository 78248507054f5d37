#pragma once
// CBoxGridIndex: fixed boxes in a uniform grid, each in every cell its box covers; a box that
// would cover very many cells is kept aside and meets every query. A query gives the entries
// whose box meets the query box, each once, in ascending entry order, so that callers see
// them in the order of their own array. Entries can leave (a trimmed cutter) but not move.

#include "geometry/Records.h"

#include <cstdint>
#include <vector>

class CBoxGridIndex {
public:
    // Entry i is boxes[i].
    explicit CBoxGridIndex(const std::vector<BOX2D>& boxes);

    void Remove(int32_t id);
    // The entries whose box meets the box, borders included, ascending.
    void Query(const BOX2D& box, std::vector<int32_t>& out) const;
    int32_t Count() const { return int32_t(m_boxes.size()); }

private:
    bool CellRange(const BOX2D& box, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;

    std::vector<BOX2D> m_boxes;
    std::vector<uint8_t> m_removed;
    std::vector<int32_t> m_large;
    double m_xmin = 0.0, m_ymin = 0.0, m_cell = 1.0;
    int32_t m_nx = 1, m_ny = 1;
    std::vector<std::vector<int32_t>> m_cells;
    mutable std::vector<uint32_t> m_seen;
    mutable uint32_t m_stamp = 0;
};
