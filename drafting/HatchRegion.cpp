/*
 * Cuts segments and infinite lines against a polygon with holes, in two different ways. A segment
 * is split at its crossings and each interval is judged by testing its midpoint with Contains. A
 * line is never tested for inside: its crossings are sorted and paired, so their number per
 * polygon has to be right. The line index calls the same crossing and pairing helpers, so a change
 * to them alters both paths.
 */
#include "drafting/HatchRegion.h"

#include "geometry/Intersections.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// Compares index by index: the same ring started at another vertex counts as different.
bool SamePoints(const std::vector<POINT2D>& a, const std::vector<POINT2D>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!PointsEqual2D(a[i], b[i]))
            return false;
    return true;
}

bool InHole(const POINT2D& point, const HATCH_POLYGON& hole)
{
    // A point on a hole's edge stays in the region, so a piece running along an opening's side is
    // not lost to that hole.
    return IsPointInPolygon(point, hole.points.data(), hole.Count()) &&
           !IsPointOnPolygonEdge(point, hole.points.data(), hole.Count());
}

void CollectLineCrossings(const LINE2D& line, const std::vector<POINT2D>& polygon,
                          std::vector<POINT2D>& points)
{
    const size_t n = polygon.size();
    // Duplicates are looked for from here on only, which keeps the crossings of earlier polygons
    // out of the comparison.
    const size_t ringStart = points.size();
    for (size_t k = 0; k < n; ++k) {
        const SEGMENT2D edge{polygon[k], polygon[(k + 1) % n]};
        POINT2D crossing;
        if (IntersectLineSegment(line, edge, crossing))
            AppendRingCrossing(crossing, points, ringStart);
    }
}

}  // namespace

bool HATCH_REGION::Equals(const HATCH_REGION& other) const
{
    if (!SamePoints(outer, other.outer) || holes.size() != other.holes.size())
        return false;
    for (size_t i = 0; i < holes.size(); ++i)
        if (!SamePoints(holes[i].points, other.holes[i].points))
            return false;
    return true;
}

bool HATCH_REGION::Contains(const POINT2D& point) const
{
    if (!IsPointInPolygon(point, outer.data(), OuterCount()))
        return false;
    for (const HATCH_POLYGON& hole : holes)
        if (InHole(point, hole))
            return false;
    return true;
}

void CollectEdgeCrossings(const SEGMENT2D& segment, const POINT2D* vertices, int count,
                          std::vector<POINT2D>& points, const POINT2D& a, const POINT2D& b)
{
    for (int i = 0; i < count; ++i) {
        const SEGMENT2D edge{vertices[i], vertices[(i + 1) % count]};
        POINT2D c;
        if (!IntersectSegments(segment, edge, c))
            continue;
        // The caller has already put both segment ends in the list.
        if (PointsEqual2D(c, a) || PointsEqual2D(c, b))
            continue;
        AppendPointUnique(c, points, true);
    }
}

void SortPointsAlongSegment(const SEGMENT2D& segment, std::vector<POINT2D>& points)
{
    const double dx = segment.end.x - segment.start.x;
    const double dy = segment.end.y - segment.start.y;
    // Compares dot products with the direction, without dividing by the length; a segment of zero
    // length just makes all keys equal.
    std::sort(points.begin(), points.end(), [&](const POINT2D& p, const POINT2D& q) {
        return (p.x - segment.start.x) * dx + (p.y - segment.start.y) * dy <
               (q.x - segment.start.x) * dx + (q.y - segment.start.y) * dy;
    });
}

void ClipSegmentToRegion(const SEGMENT2D& segment, const HATCH_REGION& region,
                         std::vector<SEGMENT2D>& out)
{
    if (region.OuterCount() < 3)
        return;
    // Across a 10 x 10 square with a hole from x = 4 to 6, a segment at y = 5 from x = -2 to 12
    // gives the sorted points -2, 0, 4, 6, 10, 12. The midpoints 2 and 8 lie inside, so the pieces
    // are 0 to 4 and 6 to 10.
    std::vector<POINT2D> points{segment.start, segment.end};
    CollectEdgeCrossings(segment, region.outer.data(), region.OuterCount(), points,
                         segment.start, segment.end);
    for (const HATCH_POLYGON& hole : region.holes)
        CollectEdgeCrossings(segment, hole.points.data(), hole.Count(), points, segment.start,
                             segment.end);
    SortPointsAlongSegment(segment, points);
    KeepInsideIntervals(points, [&](const POINT2D& m) { return region.Contains(m); }, out);
}

void ClipLineToRegion(const LINE2D& line, const HATCH_REGION& region, std::vector<SEGMENT2D>& out)
{
    LINE2D moved = line;
    moved.c += kHatchLineShift;
    std::vector<POINT2D> points;
    CollectLineCrossings(moved, region.outer, points);
    for (const HATCH_POLYGON& hole : region.holes)
        CollectLineCrossings(moved, hole.points, points);
    AppendLinePieces(moved, points, out);
}

void AppendRingCrossing(const POINT2D& crossing, std::vector<POINT2D>& points, size_t ringStart)
{
    // A vertex shared by two edges would otherwise count twice and shift every later pair.
    for (size_t k = ringStart; k < points.size(); ++k)
        if (PointsEqual2D(points[k], crossing))
            return;
    points.push_back(crossing);
}

void AppendLinePieces(const LINE2D& moved, std::vector<POINT2D>& points, std::vector<SEGMENT2D>& out)
{
    // Has to come before the sort: the crossing dropped is the last one met in edge order, not the
    // farthest along the line.
    if (points.size() % 2 != 0)
        points.pop_back();
    // Along the line's direction (b, -a).
    std::sort(points.begin(), points.end(), [&](const POINT2D& p, const POINT2D& q) {
        return p.x * moved.b - p.y * moved.a < q.x * moved.b - q.y * moved.a;
    });
    // Where two polygons meet, the pair between their crossings is empty.
    for (size_t k = 0; k + 1 < points.size(); k += 2)
        if (!PointsEqual2D(points[k], points[k + 1]))
            out.push_back(SEGMENT2D{points[k], points[k + 1]});
}
