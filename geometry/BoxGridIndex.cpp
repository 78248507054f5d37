/*
 * Finds the boxes that meet a query box without testing them all. The constructor copies the
 * boxes, chooses a cell size and files each id either in the cells it covers or in the large list;
 * Query collects candidates from both and tests them against the copies. Filing and querying share
 * CellRange, so both clamp to the same border cells. Query is const but writes the mutable stamps,
 * so one index must not be queried from two threads at once.
 */
#include "geometry/BoxGridIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// An entry covering more cells than this goes to the list every query reads.
constexpr int64_t kMostCellsPerEntry = 64;

}  // namespace

CBoxGridIndex::CBoxGridIndex(const std::vector<BOX2D>& boxes)
    : m_boxes(boxes), m_removed(boxes.size(), 0), m_seen(boxes.size(), 0)
{
    if (boxes.empty())
        return;
    BOX2D all = boxes.front();
    double extent = 0.0;
    for (const BOX2D& b : boxes) {
        all.xmin = std::min(all.xmin, b.xmin);
        all.ymin = std::min(all.ymin, b.ymin);
        all.xmax = std::max(all.xmax, b.xmax);
        all.ymax = std::max(all.ymax, b.ymax);
        extent += std::max(b.xmax - b.xmin, b.ymax - b.ymin);
    }
    const double width = std::max(all.xmax - all.xmin, 1e-9);
    const double height = std::max(all.ymax - all.ymin, 1e-9);
    // About one cell per entry, and no smaller than the entries' mean size.
    const double n = double(boxes.size());
    // For 100 boxes of size 1 spread over 50 by 50 this is max(5, 1) = 5, a grid of 11 by 11.
    m_cell = std::max(std::sqrt(width * height / n), extent / n);
    if (!(m_cell > 0.0) || !std::isfinite(m_cell))
        m_cell = 1.0;
    // Caps the memory of a thin spread. 100 points along a line of length 1000 start with cells of
    // 0.0001, doubled to 3.2768 before the count fits 416.
    const double cells = 4.0 * n + 16.0;
    while ((width / m_cell + 1.0) * (height / m_cell + 1.0) > cells)
        m_cell *= 2.0;
    m_xmin = all.xmin;
    m_ymin = all.ymin;
    m_nx = int32_t(width / m_cell) + 1;
    m_ny = int32_t(height / m_cell) + 1;
    m_cells.resize(size_t(m_nx) * size_t(m_ny));
    for (int32_t id = 0; id < int32_t(boxes.size()); ++id) {
        int32_t x0, y0, x1, y1;
        if (!CellRange(boxes[size_t(id)], x0, y0, x1, y1) ||
            int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) > kMostCellsPerEntry) {
            m_large.push_back(id);
            continue;
        }
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                m_cells[size_t(y) * size_t(m_nx) + size_t(x)].push_back(id);
    }
}

bool CBoxGridIndex::CellRange(const BOX2D& box, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const
{
    const double fx0 = std::floor((box.xmin - m_xmin) / m_cell), fx1 = std::floor((box.xmax - m_xmin) / m_cell);
    const double fy0 = std::floor((box.ymin - m_ymin) / m_cell), fy1 = std::floor((box.ymax - m_ymin) / m_cell);
    if (!std::isfinite(fx0) || !std::isfinite(fx1) || !std::isfinite(fy0) || !std::isfinite(fy1))
        return false;
    // Clamped before the cast, since casting a double beyond the int32 range is undefined.
    x0 = int32_t(std::clamp(fx0, 0.0, double(m_nx - 1)));
    x1 = int32_t(std::clamp(fx1, 0.0, double(m_nx - 1)));
    y0 = int32_t(std::clamp(fy0, 0.0, double(m_ny - 1)));
    y1 = int32_t(std::clamp(fy1, 0.0, double(m_ny - 1)));
    return true;
}

// Only sets a flag; the id stays in its cells and Count does not change.
void CBoxGridIndex::Remove(int32_t id)
{
    if (id >= 0 && id < Count())
        m_removed[size_t(id)] = 1;
}

void CBoxGridIndex::Query(const BOX2D& box, std::vector<int32_t>& out) const
{
    out.clear();
    if (m_boxes.empty())
        return;
    // A new stamp makes all old marks stale without clearing them. When the counter wraps, old
    // marks could match again, so they are wiped and counting restarts at 1, as 0 means unseen.
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 1;
    }
    auto take = [&](int32_t id) {
        if (m_seen[size_t(id)] == m_stamp || m_removed[size_t(id)])
            return;
        m_seen[size_t(id)] = m_stamp;
        const BOX2D& b = m_boxes[size_t(id)];
        if (b.xmax >= box.xmin && b.xmin <= box.xmax && b.ymax >= box.ymin && b.ymin <= box.ymax)
            out.push_back(id);
    };
    for (int32_t id : m_large)
        take(id);
    int32_t x0, y0, x1, y1;
    if (CellRange(box, x0, y0, x1, y1)) {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                for (int32_t id : m_cells[size_t(y) * size_t(m_nx) + size_t(x)])
                    take(id);
    }
    // The cells yield ids in grid order, not in entry order.
    std::sort(out.begin(), out.end());
}
