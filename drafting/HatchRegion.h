#pragma once
// The area a hatch fills: an outer polygon less any number of hole polygons, and the plain
// routines that cut fill lines and pattern segments against it. These walk every edge of the
// region for every line; CHatchEdgeIndex (HatchEdgeIndex.h) gives the same answers through an
// index and is what the hatch uses. The walks stay as the reference the index is tested on.

#include "geometry/Records.h"

#include <cmath>
#include <cstddef>
#include <vector>

// One closed polygon (the last point joins the first).
struct HATCH_POLYGON {
    std::vector<POINT2D> points;

    int Count() const { return static_cast<int>(points.size()); }
};

struct HATCH_REGION {
    std::vector<POINT2D> outer;
    std::vector<HATCH_POLYGON> holes;

    void Free()
    {
        outer.clear();
        holes.clear();
    }
    int OuterCount() const { return static_cast<int>(outer.size()); }
    // The same counts and every point equal within 1e-7 (PointsEqual2D).
    bool Equals(const HATCH_REGION& other) const;
    // True when the point lies inside the outer polygon and inside no hole (a point on a
    // hole's edge is not in that hole). Points on the outer boundary are not reliably inside.
    bool Contains(const POINT2D& point) const;
};

// Appends every point where the segment crosses an edge of the closed polygon, except
// points equal to a or b and points already in the array (within 1e-7).
void CollectEdgeCrossings(const SEGMENT2D& segment, const POINT2D* vertices, int count,
                          std::vector<POINT2D>& points, const POINT2D& a, const POINT2D& b);

// Appends the pieces of the segment that lie inside the region. The segment's ends and its
// crossings with every edge, sorted along it, cut it into intervals; an interval whose
// midpoint lies in the region is kept, and neighbouring kept intervals make one piece. A
// region whose outer polygon has fewer than three points gives nothing.
void ClipSegmentToRegion(const SEGMENT2D& segment, const HATCH_REGION& region,
                         std::vector<SEGMENT2D>& out);

// Appends the pieces of the infinite line inside the region. The line is moved 1.7e-5 along
// its normal first, off the region's vertices; the pieces lie on the moved line. Crossings
// with the outer edges, then the holes' edges, each once per polygon (a vertex met by two
// edges of one polygon counts once); a crossing shared by two polygons, as where an opening
// lies flush with the edge or two openings share one, counts for each. An odd number loses
// the last one; the rest, sorted along the line, are taken in pairs.
void ClipLineToRegion(const LINE2D& line, const HATCH_REGION& region, std::vector<SEGMENT2D>& out);

// How far ClipLineToRegion moves the line.
inline constexpr double kHatchLineShift = 1.7e-5;

// Appends the crossing unless it equals one from points[ringStart] on (the crossings of the
// same polygon met so far).
void AppendRingCrossing(const POINT2D& crossing, std::vector<POINT2D>& points, size_t ringStart);
// The last steps of ClipLineToRegion, shared with the line index: the crossings of the moved
// line, each once per polygon and in the order of the edges met, lose the last one when their number is
// odd, are sorted along the line and taken in pairs.
void AppendLinePieces(const LINE2D& moved, std::vector<POINT2D>& crossings, std::vector<SEGMENT2D>& out);
// Sorts the points along the segment's direction (by their parameter on it).
void SortPointsAlongSegment(const SEGMENT2D& segment, std::vector<POINT2D>& points);
// Appends the pieces of the segment between the sorted points whose midpoints the predicate
// accepts, joining neighbouring kept intervals (the shared last step of both clippers).
// Intervals shorter than 1e-7 neither count nor break a piece.
template <class Inside>
void KeepInsideIntervals(const std::vector<POINT2D>& sorted, Inside inside,
                         std::vector<SEGMENT2D>& out)
{
    bool open = false;
    POINT2D start{};
    for (size_t k = 0; k + 1 < sorted.size(); ++k) {
        const POINT2D& p = sorted[k];
        const POINT2D& q = sorted[k + 1];
        if (std::fabs(q.x - p.x) <= 1e-7 && std::fabs(q.y - p.y) <= 1e-7)
            continue;
        const bool keep = inside(POINT2D{(p.x + q.x) * 0.5, (p.y + q.y) * 0.5});
        if (keep && !open) {
            start = p;
            open = true;
        } else if (!keep && open) {
            out.push_back(SEGMENT2D{start, p});
            open = false;
        }
    }
    if (open)
        out.push_back(SEGMENT2D{start, sorted.back()});
}
