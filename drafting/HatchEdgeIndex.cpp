/*
 * Answers whether a point lies in a region (inside the outer ring, outside the holes) and which
 * parts of a segment do. The constructor files the edges of all rings twice: in a grid of cells,
 * to find those near a segment, and in rows sorted towards both sides, for ray casts. ClipSegment
 * collects crossings from the cells, orders them and lets InsideAt judge the stretches between;
 * InsideAt uses a remembered answer for cells without edges and Contains for the others. The
 * queries share scratch members, so two must not run at once on one object.
 */
#include "drafting/HatchEdgeIndex.h"

#include "geometry/Intersections.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells per edge, and the grid's ceiling whatever the region.
constexpr double kCellsPerEdge = 4.0;
constexpr double kMaxCells = 4.0e6;

// Fills a CSR table: for each key range [from, to] of an item, the item's index.
template <class Range>
void BuildTable(int keys, int items, Range range, std::vector<int32_t>& start,
                std::vector<int32_t>& entries)
{
    // Counts are stored one place late so that the running sum turns them into starts. With 3
    // keys, item 0 on keys 0 to 1 and item 1 on keys 1 to 2, start becomes 0, 1, 3, 4 and entries
    // 0, 0, 1, 1. The range callback runs twice for an item and must give the same answer both
    // times.
    start.assign(size_t(keys) + 1, 0);
    for (int e = 0; e < items; ++e) {
        int from = 0, to = -1;
        range(e, from, to);
        for (int k = from; k <= to; ++k)
            ++start[size_t(k) + 1];
    }
    for (int k = 0; k < keys; ++k)
        start[size_t(k) + 1] += start[size_t(k)];
    entries.assign(size_t(start[size_t(keys)]), 0);
    // The next free slot of each key; start itself must stay unchanged for the readers.
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (int e = 0; e < items; ++e) {
        int from = 0, to = -1;
        range(e, from, to);
        for (int k = from; k <= to; ++k)
            entries[size_t(fill[size_t(k)]++)] = e;
    }
}

}  // namespace

CHatchEdgeIndex::CHatchEdgeIndex(const HATCH_REGION& region, double cellHint)
{
    // Every early return leaves m_usable unset, and then Contains answers false and ClipSegment
    // gives nothing.
    if (region.OuterCount() < 3)
        return;
    auto addRing = [this](const std::vector<POINT2D>& ring, int id) {
        const size_t n = ring.size();
        for (size_t k = 0; k < n; ++k)
            m_edges.push_back(EDGE{SEGMENT2D{ring[k], ring[(k + 1) % n]}, id});
    };
    // Ring 0 is the outer boundary and the holes count from 1; Contains tells them apart by this
    // number alone.
    addRing(region.outer, 0);
    m_rings = 1;
    for (const HATCH_POLYGON& hole : region.holes)
        addRing(hole.points, m_rings++);

    double xmin = kHuge, ymin = kHuge, xmax = -kHuge, ymax = -kHuge;
    for (const EDGE& e : m_edges)
        for (const POINT2D& p : {e.segment.start, e.segment.end}) {
            xmin = std::min(xmin, p.x);
            ymin = std::min(ymin, p.y);
            xmax = std::max(xmax, p.x);
            ymax = std::max(ymax, p.y);
        }
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) || !std::isfinite(ymax))
        return;
    // A margin of tolerance, so that points on the outermost edges fall in the grid.
    const double margin = Tol(std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)})) * 4.0;
    m_x0 = xmin - margin;
    m_y0 = ymin - margin;
    const double w = xmax - xmin + 2.0 * margin, h = ymax - ymin + 2.0 * margin;
    // Leaving the margin aside, an 8 by 4 rectangle without holes has 4 edges and wants 4 x 4 + 16
    // = 32 cells, so a cell is sqrt(32 / 32) = 1 wide unless cellHint is larger.
    const double wanted = std::min(kMaxCells, kCellsPerEdge * double(m_edges.size()) + 16.0);
    double cell = std::sqrt(w * h / wanted);
    if (!(cell >= cellHint))
        cell = cellHint;
    // Limits a long, narrow region to about 2048 cells each way and keeps the size above zero for
    // the divisions in CellX and CellY.
    cell = std::max({cell, w / 2048.0, h / 2048.0, 1e-9});
    m_cell = cell;
    m_nx = std::max(1, int(std::ceil(w / cell)));
    m_ny = std::max(1, int(std::ceil(h / cell)));
    if (double(m_nx) * double(m_ny) > kMaxCells * 4.0)
        return;

    const int edgeCount = int(m_edges.size());
    // Each edge goes into every cell its box covers: count, then place.
    m_cellStart.assign(size_t(m_nx) * size_t(m_ny) + 1, 0);
    // The box of a slanting edge also covers cells the edge misses. That only costs extra tests,
    // while a cell without entries is sure to have no edge through it, which InsideAt relies on.
    auto forCells = [this](const SEGMENT2D& s, auto visit) {
        const int x0 = CellX(std::min(s.start.x, s.end.x)), x1 = CellX(std::max(s.start.x, s.end.x));
        const int y0 = CellY(std::min(s.start.y, s.end.y)), y1 = CellY(std::max(s.start.y, s.end.y));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                visit(y * m_nx + x);
    };
    for (const EDGE& e : m_edges)
        forCells(e.segment, [this](int c) { ++m_cellStart[size_t(c) + 1]; });
    for (size_t c = 0; c + 1 < m_cellStart.size(); ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_cellEdges.assign(size_t(m_cellStart.back()), 0);
    {
        std::vector<int32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
        for (int e = 0; e < edgeCount; ++e)
            forCells(m_edges[size_t(e)].segment, [&](int c) { m_cellEdges[size_t(fill[size_t(c)]++)] = e; });
    }
    std::vector<int32_t> rowEdges;
    BuildTable(m_ny, edgeCount, [this](int e, int& from, int& to) {
        const SEGMENT2D& s = m_edges[size_t(e)].segment;
        from = CellY(std::min(s.start.y, s.end.y));
        to = CellY(std::max(s.start.y, s.end.y));
    }, m_rowStart, rowEdges);
    m_rightward.reserve(rowEdges.size());
    for (const int32_t e : rowEdges) {
        const EDGE& edge = m_edges[size_t(e)];
        const POINT2D& a = edge.segment.start;
        const POINT2D& b = edge.segment.end;
        // Level edges never meet the ray (low == high).
        const double slope = b.y != a.y ? (b.x - a.x) / (b.y - a.y) : 0.0;
        m_rightward.push_back(ROW_EDGE{std::min(a.y, b.y), std::max(a.y, b.y), a.x, a.y, slope,
                                       std::min(a.x, b.x), std::max(a.x, b.x), edge.ring});
    }
    m_leftward = m_rightward;
    // Each row is sorted by itself, since the row starts index both lists. The partition searches
    // in Contains depend on exactly these orders.
    for (int row = 0; row < m_ny; ++row) {
        const auto from = size_t(m_rowStart[size_t(row)]), to = size_t(m_rowStart[size_t(row) + 1]);
        std::sort(m_rightward.begin() + long(from), m_rightward.begin() + long(to),
                  [](const ROW_EDGE& a, const ROW_EDGE& b) { return a.right > b.right; });
        std::sort(m_leftward.begin() + long(from), m_leftward.begin() + long(to),
                  [](const ROW_EDGE& a, const ROW_EDGE& b) { return a.left < b.left; });
    }

    // -1 means the side of the cell has not been asked for yet.
    m_cellState.assign(size_t(m_nx) * size_t(m_ny), -1);
    m_stamp.assign(m_edges.size(), 0);
    m_parity.assign(size_t(m_rings), 0);
    m_usable = true;
}

int CHatchEdgeIndex::CellX(double x) const
{
    // Clamping happens before the conversion to int, so a far coordinate cannot overflow. It also
    // puts outside points in a border cell, so callers for which that matters test the grid's
    // bounds first.
    const double c = std::floor((x - m_x0) / m_cell);
    return c < 0.0 ? 0 : c >= double(m_nx) ? m_nx - 1 : int(c);
}

int CHatchEdgeIndex::CellY(double y) const
{
    const double c = std::floor((y - m_y0) / m_cell);
    return c < 0.0 ? 0 : c >= double(m_ny) ? m_ny - 1 : int(c);
}

bool CHatchEdgeIndex::Contains(const POINT2D& point)
{
    if (!m_usable)
        return false;
    const double py = point.y, px = point.x;
    if (py < m_y0 || py >= m_y0 + m_cell * m_ny || px < m_x0 || px >= m_x0 + m_cell * m_nx)
        return false;
    // A ray along the row; an edge counts when the ray's line meets it in its half-open y
    // range (so a vertex on the ray counts once) on the ray's side of the point.
    const int row = CellY(py);
    bool inOuter = false;
    int oddHoles = 0;
    m_touched.clear();
    const auto from = size_t(m_rowStart[size_t(row)]), to = size_t(m_rowStart[size_t(row) + 1]);
    // The edges that reach right of the point lead the rightward list, those that reach left
    // of it the leftward one; both rays cross each ring as often, up to parity.
    const auto rightEnd = std::partition_point(m_rightward.begin() + long(from), m_rightward.begin() + long(to),
                                               [px](const ROW_EDGE& e) { return e.right > px; });
    const auto leftEnd = std::partition_point(m_leftward.begin() + long(from), m_leftward.begin() + long(to),
                                              [px](const ROW_EDGE& e) { return e.left < px; });
    // Takes the ray with fewer edges to test.
    const bool towardsRight = rightEnd - (m_rightward.begin() + long(from)) <= leftEnd - (m_leftward.begin() + long(from));
    const ROW_EDGE* edge = towardsRight ? m_rightward.data() + from : m_leftward.data() + from;
    const ROW_EDGE* const end = towardsRight ? m_rightward.data() + (rightEnd - m_rightward.begin())
                                             : m_leftward.data() + (leftEnd - m_leftward.begin());
    for (; edge != end; ++edge) {
        // Where one edge spans y 0 to 4 and the next 4 to 8, a ray at y = 4 counts only the
        // second.
        if (py < edge->low || py >= edge->high)
            continue;
        // The slope is x per y: an edge from (2,0) to (6,8) has slope 0.5 and meets y = 4 at x =
        // 4.
        const double x = edge->x + (py - edge->y) * edge->slope;
        if (towardsRight ? x <= px : x >= px)
            continue;
        if (edge->ring == 0) {
            inOuter = !inOuter;
        } else {
            uint8_t& parity = m_parity[size_t(edge->ring)];
            if (!parity)
                m_touched.push_back(edge->ring);
            parity ^= 1;
            // Counts the holes crossed an odd number of times so far, that is, those holding the
            // point. A hole crossed twice goes up and down again; inside two overlapping holes the
            // count is 2, which still means outside the region.
            oddHoles += parity ? 1 : -1;
        }
    }
    // Only the rings met are cleared, so a region with many holes does not pay for all of them at
    // each point. The next call needs every parity at zero.
    for (int32_t ring : m_touched)
        m_parity[size_t(ring)] = 0;
    return inOuter && oddHoles == 0;
}

bool CHatchEdgeIndex::InsideAt(const POINT2D& point)
{
    if (point.x < m_x0 || point.y < m_y0 || point.x >= m_x0 + m_cell * m_nx ||
        point.y >= m_y0 + m_cell * m_ny)
        return false;
    const int cx = CellX(point.x), cy = CellY(point.y);
    const size_t cell = size_t(cy) * size_t(m_nx) + size_t(cx);
    if (m_cellStart[cell] != m_cellStart[cell + 1])
        return Contains(point);
    // No edge passes through the cell: all of it lies on one side.
    int8_t& state = m_cellState[cell];
    // The centre stands for the whole cell and is tested once, on first need.
    if (state < 0)
        state = Contains(POINT2D{m_x0 + (cx + 0.5) * m_cell, m_y0 + (cy + 0.5) * m_cell}) ? 1 : 0;
    return state == 1;
}

void CHatchEdgeIndex::ClipSegment(const SEGMENT2D& segment, std::vector<SEGMENT2D>& out)
{
    if (!m_usable)
        return;
    const double sxmin = std::min(segment.start.x, segment.end.x), sxmax = std::max(segment.start.x, segment.end.x);
    const double symin = std::min(segment.start.y, segment.end.y), symax = std::max(segment.start.y, segment.end.y);
    if (sxmax < m_x0 || symax < m_y0 || sxmin > m_x0 + m_cell * m_nx || symin > m_y0 + m_cell * m_ny)
        return;
    // An edge lying in several cells is tested once per segment, because its stamp then equals the
    // current one. When the counter wraps to 0, old stamps could match again, so all are cleared
    // and counting restarts at 1.
    if (++m_currentStamp == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_currentStamp = 1;
    }
    m_points.clear();
    // Both ends go in first, so a segment that crosses nothing still forms one stretch to judge.
    m_points.push_back(segment.start);
    m_points.push_back(segment.end);
    const int x0 = CellX(sxmin), x1 = CellX(sxmax), y0 = CellY(symin), y1 = CellY(symax);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = size_t(y) * size_t(m_nx) + size_t(x);
            for (int32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                const int32_t e = m_cellEdges[size_t(k)];
                if (m_stamp[size_t(e)] == m_currentStamp)
                    continue;
                m_stamp[size_t(e)] = m_currentStamp;
                POINT2D c;
                if (!IntersectSegments(segment, m_edges[size_t(e)].segment, c))
                    continue;
                // A crossing at a corner is found on both edges that meet there and should count
                // as one point.
                AppendPointUnique(c, m_points, true);
            }
        }
    // Crossings arrive in cell order, not along the segment; the two ends alone are already in
    // order.
    if (m_points.size() > 2)
        SortPointsAlongSegment(segment, m_points);
    // A segment from x = 0 to 10 crossing a region between x = 2 and 6 has points 0, 2, 6, 10, and
    // only the stretch from 2 to 6 is inside.
    KeepInsideIntervals(m_points, [this](const POINT2D& m) { return InsideAt(m); }, out);
}
