#pragma once
// Closed plan polygons (outlines of columns, slabs, openings, hatches, roofs, wall and beam
// bodies): point in polygon, clipping a segment by a polygon, overlap, centroid, offsetting,
// orientation, and the tolerant exchange sort that puts points in order. A polygon is n
// POINT2D, closed implicitly: edge i runs from vertex i to vertex (i + 1) mod n.

#include "geometry/Records.h"
#include "geometry/Tolerance.h"

#include <cstdint>
#include <utility>
#include <vector>

class CItemList;

// The exchange sort: for each position i the running minimum starts at 1.7e200; every later
// element whose key is below it by more than its tolerance is exchanged into place at once.
// Among keys equal within the tolerance the first met stays in front.
template <class T, class Key>
void ExchangeSort(T* items, int n, Key key)
{
    for (int i = 0; i < n; ++i) {
        double minimum = kHuge;
        for (int j = i; j < n; ++j) {
            const double k = key(items[j]);
            if (k < minimum - Tol(minimum)) {
                std::swap(items[i], items[j]);
                minimum = k;
            }
        }
    }
}

// Even-odd test with a ray towards +x; vertices on the ray count as whole crossings. Points
// on the boundary are not reliably inside. False for n < 1.
bool IsPointInPolygon(const POINT2D& point, const POINT2D* polygon, int n);
// code 0 and false for n < 3; 1 and true inside; 2 and true on an edge; 3 and false outside.
bool ClassifyPointInPolygon(const POINT2D& point, const POINT2D* polygon, int n, uint8_t* code = nullptr);
bool IsPointOnPolygonEdge(const POINT2D& point, const POINT2D* polygon, int n);
// Removes from the segment the part the polygon covers: 0 nothing left, 1 one piece (the
// segment, possibly shortened), 2 two pieces (the segment and second). With a carrier (a
// segment on the same line), the new ends are taken where the polygon's edges cross the
// carrier's line.
int ClipSegmentByPolygon(const POINT2D* polygon, int n, SEGMENT2D& segment, SEGMENT2D& second,
                         const SEGMENT2D* carrier = nullptr);
// An edge of a crosses an edge of b, or a vertex of a lies inside b (one-sided).
bool PolygonsOverlap(const POINT2D* a, int na, const POINT2D* b, int nb);
// The area centroid; for a polygon without area (or fewer than 3 vertices) the mean of the
// vertices.
void PolygonCentroid(const POINT2D* polygon, int n, double& x, double& y);
// The mean point of the vertices (0, 0 for none), and their mean distance from it.
POINT2D VertexMean(const POINT2D* points, int n);
double MeanRadius(const POINT2D* points, int n);
// Normalises the polygon (lowest vertex first, clockwise) and moves every edge outwards by
// the distance (inwards for a negative one).
void OffsetPolygon(POINT2D* polygon, int n, double distance);
// Moves every edge to its left by the distance and rejoins neighbours.
void OffsetEdges(SEGMENT2D* edges, int n, double distance);
// As OffsetPolygon, only the edges with a non-zero flag move; flag i belongs to edge i of the
// caller's polygon.
void OffsetPolygonEdges(POINT2D* polygon, int n, double distance, const uint8_t* flags);
void OffsetFlaggedEdges(SEGMENT2D* edges, int n, double distance, const uint8_t* flags);
// 1 clockwise (or degenerate), 0 counter-clockwise.
int IsPolygonClockwise(const POINT2D* polygon, int n);
// Ascending by y when the first two points differ at least as much in y as in x, else by x.
void SortPointsAlongLine(POINT2D* points, int n);
void SortPointsByAngle(const POINT2D& origin, POINT2D* points, int n);
void SortPoints3DByDistance(const POINT3D& reference, POINT3D* points, int n);
// The area of a ring given with its first point repeated at the end; 0 for fewer than 3
// points or an open ring.
double PolygonArea(const POINT2D* points, int count);
// Appends the pieces of the line inside the polygon as SEGMENT2D records (std::malloc'd; the
// caller frees them, for example with DrainList).
void AddLinePiecesInPolygon(const LINE2D& line, const POINT2D* polygon, int count, CItemList* list);
