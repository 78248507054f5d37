#include "drafting/HatchLineIndex.h"

#include "geometry/Intersections.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBandsPerEdge = 4.0;

}  // namespace

CHatchLineIndex::CHatchLineIndex(const HATCH_REGION& region, double a, double b, double bandWidth)
    : m_a(a), m_b(b)
{
    int32_t rings = 0;
    auto addRing = [this, &rings](const std::vector<POINT2D>& ring) {
        const size_t n = ring.size();
        for (size_t k = 0; k < n; ++k)
            m_edges.push_back(EDGE{SEGMENT2D{ring[k], ring[(k + 1) % n]}, rings});
        ++rings;
    };
    addRing(region.outer);
    for (const HATCH_POLYGON& hole : region.holes)
        addRing(hole.points);
    if (m_edges.empty())
        return;
    // Each edge spans the values v = a*x + b*y between its ends; the line a*x + b*y + c = 0
    // can meet it only when -c lies in that span (widened by the crossing tests' tolerance).
    double low = kHuge, high = -kHuge, largest = 0.0;
    std::vector<double> from(m_edges.size()), to(m_edges.size());
    for (size_t e = 0; e < m_edges.size(); ++e) {
        const SEGMENT2D& s = m_edges[e].segment;
        const double v0 = a * s.start.x + b * s.start.y, v1 = a * s.end.x + b * s.end.y;
        from[e] = std::min(v0, v1);
        to[e] = std::max(v0, v1);
        low = std::min(low, from[e]);
        high = std::max(high, to[e]);
        largest = std::max({largest, std::fabs(s.start.x), std::fabs(s.start.y), std::fabs(s.end.x),
                            std::fabs(s.end.y)});
    }
    if (!std::isfinite(low) || !std::isfinite(high))
        return;
    const double pad = Tol(largest) * 8.0;
    low -= pad;
    high += pad;
    const double most = kBandsPerEdge * double(m_edges.size()) + 16.0;
    if (!std::isfinite(high - low))
        return;
    double width = std::max(bandWidth, (high - low) / most);
    if (!(width > 0.0) || !std::isfinite(width))
        width = std::max(high - low, 1e-9);
    m_low = low;
    m_width = width;
    m_bands = std::max(1, int(std::ceil((high - low) / width)) + 1);
    auto band = [this](double v) {
        // !(k > 0) also takes a NaN (an edge at an overflowing distance) to the first band.
        const double k = std::floor((v - m_low) / m_width);
        return !(k > 0.0) ? 0 : k >= double(m_bands) ? m_bands - 1 : int(k);
    };
    m_bandStart.assign(size_t(m_bands) + 1, 0);
    for (size_t e = 0; e < m_edges.size(); ++e)
        for (int k = band(from[e] - pad); k <= band(to[e] + pad); ++k)
            ++m_bandStart[size_t(k) + 1];
    for (int k = 0; k < m_bands; ++k)
        m_bandStart[size_t(k) + 1] += m_bandStart[size_t(k)];
    m_bandEdges.assign(size_t(m_bandStart.back()), 0);
    std::vector<int32_t> fill(m_bandStart.begin(), m_bandStart.end() - 1);
    // Edges go in in region order (outer first, then the holes), as the plain walk meets them.
    for (size_t e = 0; e < m_edges.size(); ++e)
        for (int k = band(from[e] - pad); k <= band(to[e] + pad); ++k)
            m_bandEdges[size_t(fill[size_t(k)]++)] = int32_t(e);
}

void CHatchLineIndex::ClipLine(const LINE2D& line, std::vector<SEGMENT2D>& out)
{
    if (m_bands == 0)
        return;
    LINE2D moved = line;
    moved.c += kHatchLineShift;
    const double v = -moved.c;
    if (v < m_low || v > m_low + m_width * m_bands)
        return;
    const double k = std::floor((v - m_low) / m_width);
    const size_t band = size_t(std::min(double(m_bands - 1), std::max(0.0, k)));
    m_points.clear();
    // A band lists the edges in region order, so each polygon's crossings follow each other.
    int32_t ring = -1;
    size_t ringStart = 0;
    for (int32_t i = m_bandStart[band]; i < m_bandStart[band + 1]; ++i) {
        const EDGE& edge = m_edges[size_t(m_bandEdges[size_t(i)])];
        POINT2D crossing;
        if (!IntersectLineSegment(moved, edge.segment, crossing))
            continue;
        if (edge.ring != ring) {
            ring = edge.ring;
            ringStart = m_points.size();
        }
        AppendRingCrossing(crossing, m_points, ringStart);
    }
    AppendLinePieces(moved, m_points, out);
}
