/*
 * Files segment ids in the cells of a uniform grid and collects the ids near a query segment.
 * Insert and Query find their cells through the same ForEachCell walk, so segments that cross
 * share a cell. The ids returned are candidates only; the caller still has to test the geometry.
 * Layout rebuilds all cells from m_segments, which is why a segment must be stored there before it
 * is filed.
 */
#include "geometry/SegmentGridIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// At most this many cells, whatever the count (a few entries a cell at most sizes).
constexpr double kMaxCells = 4.0e6;

}  // namespace

CSegmentGridIndex::CSegmentGridIndex(double xmin, double ymin, double xmax, double ymax, int expectedCount)
    : m_xmin(xmin), m_ymin(ymin), m_xmax(std::max(xmax, xmin)), m_ymax(std::max(ymax, ymin))
{
    Layout(std::max(expectedCount, 1));
}

void CSegmentGridIndex::Layout(int count)
{
    m_laidOutFor = std::max(count, 1);
    const double w = std::max(m_xmax - m_xmin, 1e-9), h = std::max(m_ymax - m_ymin, 1e-9);
    // About one cell per entry over the area.
    const double cells = std::min(double(m_laidOutFor), kMaxCells);
    // An area of 100 x 100 for 100 entries gives a cell side of 10, hence 10 x 10 cells.
    m_cell = std::sqrt(w * h / cells);
    if (!(m_cell > 0.0) || !std::isfinite(m_cell))
        m_cell = std::max(w, h);
    // Holds each axis to about 2000 cells. A flat area of 100 x 1e-9 for 100 entries would
    // otherwise get a side near 3e-5 and millions of columns; here the side becomes 0.05.
    m_cell = std::max({m_cell, w / std::sqrt(kMaxCells), h / std::sqrt(kMaxCells)});
    m_nx = int32_t(std::clamp(std::ceil(w / m_cell), 1.0, kMaxCells));
    m_ny = int32_t(std::clamp(std::ceil(h / m_cell), 1.0, kMaxCells / m_nx));
    m_cells.assign(size_t(m_nx) * size_t(m_ny), {});
    for (size_t id = 0; id < m_segments.size(); ++id)
        ForEachCell(m_segments[id], [&](size_t cell) { m_cells[cell].push_back(int32_t(id)); });
}

template <class F>
void CSegmentGridIndex::ForEachCell(const SEGMENT2D& s, F visit) const
{
    auto column = [&](double x) {
        return std::clamp(int32_t(std::floor((x - m_xmin) / m_cell)), 0, m_nx - 1);
    };
    auto row = [&](double y) {
        return std::clamp(int32_t(std::floor((y - m_ymin) / m_cell)), 0, m_ny - 1);
    };
    const POINT2D& a = s.start;
    const POINT2D& b = s.end;
    const int32_t c0 = column(std::min(a.x, b.x)), c1 = column(std::max(a.x, b.x));
    const double dx = b.x - a.x;
    for (int32_t c = c0; c <= c1; ++c) {
        // The part of the segment inside this column, widened a little so that a segment
        // running along a cell border is found from both sides.
        double ylo, yhi;
        // The whole y range applies when there is one column, or when dx is too small to divide
        // by.
        if (c0 == c1 || std::fabs(dx) < 1e-12) {
            ylo = std::min(a.y, b.y);
            yhi = std::max(a.y, b.y);
        } else {
            // The segment is cut at the column's borders: with cell side 10 and origin 0, (5, 0)
            // to (25, 10) spans x 10 to 20 in column 1, so y runs from 2.5 to 7.5.
            const double xl = std::max(std::min(a.x, b.x), m_xmin + c * m_cell);
            const double xr = std::min(std::max(a.x, b.x), m_xmin + (c + 1) * m_cell);
            const double yl = a.y + (xl - a.x) / dx * (b.y - a.y);
            const double yr = a.y + (xr - a.x) / dx * (b.y - a.y);
            ylo = std::min(yl, yr);
            yhi = std::max(yl, yr);
        }
        const double margin = m_cell * 1e-6;
        const int32_t r0 = row(ylo - margin), r1 = row(yhi + margin);
        for (int32_t r = r0; r <= r1; ++r)
            visit(size_t(r) * size_t(m_nx) + size_t(c));
    }
}

void CSegmentGridIndex::Insert(int32_t id, const SEGMENT2D& segment)
{
    if (size_t(id) >= m_segments.size()) {
        m_segments.resize(size_t(id) + 1);
        m_seen.resize(size_t(id) + 1, 0);
    }
    m_segments[size_t(id)] = segment;
    // A grid laid out for 4 is rebuilt at the 9th entry. Layout files the new segment too, so
    // returning here avoids listing it twice.
    if (int(m_segments.size()) > 2 * m_laidOutFor) {
        Layout(int(m_segments.size()));
        return;
    }
    ForEachCell(segment, [&](size_t cell) { m_cells[cell].push_back(id); });
}

void CSegmentGridIndex::Query(const SEGMENT2D& segment, std::vector<int32_t>& out)
{
    out.clear();
    // An id is already in out when its m_seen equals the current stamp, which saves clearing
    // m_seen for each query. When the counter wraps to 0, old marks could match again, so they are
    // reset. Since this state is written, queries on one index must not run at the same time.
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 1;
    }
    ForEachCell(segment, [&](size_t cell) {
        for (int32_t id : m_cells[cell]) {
            if (m_seen[size_t(id)] != m_stamp) {
                m_seen[size_t(id)] = m_stamp;
                out.push_back(id);
            }
        }
    });
}
