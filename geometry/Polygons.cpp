/*
 * Answers point, segment and line questions about closed polygons, and measures, orients and
 * offsets them. The even-odd test alone cannot settle points on the boundary, so classification
 * and clipping pair it with the edge test. Offsetting first turns the polygon clockwise, which
 * puts the outside on the left of each edge, then splits it into edges, shifts them, intersects
 * neighbours and reads the vertices back from the edge starts. Clipping and offsetting rewrite the
 * caller's data in place, while the centroid and orientation routines work on copies.
 */
#include "geometry/Polygons.h"

#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/ItemList.h"
#include "geometry/PlanRoutines.h"
#include "geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool IsPointInPolygon(const POINT2D& point, const POINT2D* polygon, int n)
{
    if (n < 1)
        return false;
    const double px = point.x, py = point.y;
    const double tolY = Tol(py);
    bool inside = false;
    int i = 0;
    while (i < n) {
        const POINT2D& a = polygon[i];
        const POINT2D& b = polygon[(i + 1) % n];
        // Edges wholly above or below the ray are skipped. What remains either spans the ray, lies
        // on it or touches it with an end.
        if ((py < a.y - Tol(a.y) && py < b.y - Tol(b.y)) || (py > a.y + Tol(a.y) && py > b.y + Tol(b.y))) {
            ++i;
            continue;
        }
        // A vertex on the ray, not left of the point, counts as a whole crossing.
        int v = -1;
        if (std::fabs(py - a.y) <= Tol(a.y) && px <= a.x + Tol(a.x))
            v = i;
        else if (std::fabs(py - b.y) <= Tol(b.y) && px <= b.x + Tol(b.x))
            v = i + 1;
        if (v < 0) {
            if (std::fabs(b.y - a.y) > kEps) {
                // The x where the edge meets the ray. A vertical edge takes a.x directly, which
                // avoids dividing by a zero width.
                const double x = std::fabs(b.x - a.x) <= kEps ? a.x : a.x + (py - a.y) / ((b.y - a.y) / (b.x - a.x));
                if (x >= px - Tol(px))
                    inside = !inside;
            }
            ++i;
            continue;
        }
        // The boundary passes through the ray when the vertices before and after the run of
        // vertices on the ray lie on opposite sides of it.
        double before = 0.0;
        // v may be n when the edge ends at vertex 0; the modulo then makes the backward walk start
        // at vertex n - 1.
        for (int k = v, step = 0; step < n; ++step) {
            k = (k - 1 + n) % n;
            if (std::fabs(polygon[k].y - py) > tolY) {
                before = polygon[k].y;
                break;
            }
        }
        double after = 0.0;
        int f = v;
        for (int step = 0; step < n; ++step) {
            ++f;
            if (f > n - 1) {
                // Past the end of the array. A run that goes on through vertex 0 was counted
                // from there; otherwise vertex 0 is the vertex after the run.
                after = std::fabs(polygon[0].y - py) <= tolY ? before : polygon[0].y;
                break;
            }
            if (std::fabs(polygon[f].y - py) > tolY) {
                after = polygon[f].y;
                break;
            }
        }
        // Both heights are off the ray by more than the tolerance, so each test just says below or
        // above. In the diamond (0,-1), (1,0), (0,1), (-1,0) with the point (0,0), vertex 1 is on
        // the ray, before is -1 and after is 1: one crossing, inside. A spike that only touches
        // the ray has both on one side and does not count.
        if ((before <= py + tolY) != (after <= py + tolY))
            inside = !inside;
        // Resumes at the first vertex past the run, so its edges are not counted again. The i + 1
        // guarantees progress.
        i = std::max(f, i + 1);
    }
    return inside;
}

bool IsPointOnPolygonEdge(const POINT2D& point, const POINT2D* polygon, int n)
{
    if (n < 3)
        return false;
    for (int i = 0; i < n; ++i) {
        SEGMENT2D edge{polygon[i], polygon[(i + 1) % n]};
        if (PointOnSegment(edge, point))
            return true;
    }
    return false;
}

// The even-odd test comes first, so a boundary point can get code 1 instead of 2. In the square
// from (0,0) to (4,4), the point (4,2) crosses one edge and gives 1; (0,2) crosses two, counts as
// outside and gets 2 from the edge test.
bool ClassifyPointInPolygon(const POINT2D& point, const POINT2D* polygon, int n, uint8_t* code)
{
    uint8_t c;
    bool result;
    if (n < 3) {
        c = 0;
        result = false;
    } else if (IsPointInPolygon(point, polygon, n)) {
        c = 1;
        result = true;
    } else if (IsPointOnPolygonEdge(point, polygon, n)) {
        c = 2;
        result = true;
    } else {
        c = 3;
        result = false;
    }
    if (code)
        *code = c;
    return result;
}

int ClipSegmentByPolygon(const POINT2D* polygon, int n, SEGMENT2D& segment, SEGMENT2D& second,
                         const SEGMENT2D* carrier)
{
    bool startCovered = false, endCovered = false;
    if (n >= 3) {
        startCovered = IsPointInPolygon(segment.start, polygon, n) || IsPointOnPolygonEdge(segment.start, polygon, n);
        endCovered = IsPointInPolygon(segment.end, polygon, n) || IsPointOnPolygonEdge(segment.end, polygon, n);
        if (startCovered && endCovered)
            return 0;
    }
    // Distances are measured from an end that is not covered, so the nearest crossing bounds the
    // piece that stays attached to that end.
    const POINT2D reference = startCovered ? segment.end : segment.start;
    double nearest = kHuge, farthest = -kHuge;
    POINT2D nearPoint, farPoint;
    bool crossed = false;
    for (int i = 0; i < n; ++i) {
        const SEGMENT2D edge{polygon[i], polygon[(i + 1) % n]};
        POINT2D p;
        if (!IntersectSegments(segment, edge, p))
            continue;
        // Whether the edge is crossed is still decided by the segment itself; the carrier only
        // replaces the position of the crossing.
        if (carrier)
            IntersectSegmentLines(*carrier, edge, p);
        crossed = true;
        const double d = Distance2D(reference, p);
        if (d < nearest - Tol(nearest)) {
            nearest = d;
            nearPoint = p;
        }
        if (d > farthest + Tol(farthest)) {
            farthest = d;
            farPoint = p;
        }
    }
    if (!crossed)
        return 1;
    if (startCovered) {
        segment.start = nearPoint;
        return 1;
    }
    if (endCovered) {
        segment.end = nearPoint;
        return 1;
    }
    // Both ends are free, so everything between the nearest and farthest crossing goes. A segment
    // from x = 0 to 10 crossed at 3 and 7 becomes 0 to 3, with 7 to 10 in second. The old end must
    // be copied to second before it is overwritten.
    second.start = farPoint;
    second.end = segment.end;
    segment.end = nearPoint;
    return 2;
}

bool PolygonsOverlap(const POINT2D* a, int na, const POINT2D* b, int nb)
{
    POINT2D p;
    for (int i = 0; i < na; ++i) {
        const SEGMENT2D ea{a[i], a[(i + 1) % na]};
        for (int j = 0; j < nb; ++j) {
            const SEGMENT2D eb{b[j], b[(j + 1) % nb]};
            if (IntersectSegments(ea, eb, p))
                return true;
        }
    }
    // Needed when a lies wholly inside b, where no edges cross.
    for (int i = 0; i < na; ++i) {
        if (IsPointInPolygon(a[i], b, nb))
            return true;
    }
    return false;
}

POINT2D VertexMean(const POINT2D* points, int n)
{
    if (n <= 0)
        return {0.0, 0.0};
    double x = 0.0, y = 0.0;
    for (int i = 0; i < n; ++i) {
        x += points[i].x;
        y += points[i].y;
    }
    return {x / n, y / n};
}

double MeanRadius(const POINT2D* points, int n)
{
    if (n <= 0)
        return 0.0;
    const POINT2D mean = VertexMean(points, n);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += Distance2D(points[i], mean);
    return sum / n;
}

void PolygonCentroid(const POINT2D* polygon, int n, double& x, double& y)
{
    std::vector<POINT2D> copy(polygon, polygon + std::max(n, 0));
    if (n >= 3)
        NormalizePolygon(1, copy.data(), n);
    // Trapezoid sums, positive for a clockwise ring: the unit square gives area 1 and sx = sy =
    // 0.5, hence (0.5, 0.5). With fewer than 3 vertices the loop does not run and the area stays
    // 0.
    double area = 0.0, sx = 0.0, sy = 0.0;
    for (int i = 0; i < n && n >= 3; ++i) {
        const POINT2D& p = copy[static_cast<size_t>(i)];
        const POINT2D& q = copy[static_cast<size_t>((i + 1) % n)];
        area += 0.5 * (q.y + p.y) * (q.x - p.x);
        sx -= (p.x * p.x + p.x * q.x + q.x * q.x) * (q.y - p.y) / 6.0;
        sy += (p.y * p.y + p.y * q.y + q.y * q.y) * (q.x - p.x) / 6.0;
    }
    if (std::fabs(area) <= kEps) {
        // No area to weigh with: the mean of the vertices.
        const POINT2D mean = VertexMean(polygon, n);
        x = mean.x;
        y = mean.y;
        return;
    }
    x = sx / area;
    y = sy / area;
}

namespace {

std::vector<SEGMENT2D> EdgesOf(const POINT2D* polygon, int n)
{
    std::vector<SEGMENT2D> edges(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        edges[static_cast<size_t>(i)] = {polygon[i], polygon[(i + 1) % n]};
    return edges;
}

void MoveEdgeLeft(SEGMENT2D& edge, double distance)
{
    // The left normal is the edge's direction plus 90 degrees. An edge running straight up has
    // direction 90, so it moves at 180, towards -x.
    const double t = (LineAngle(edge.start.x, edge.start.y, edge.end.x, edge.end.y) + 90.0) * kDegToRad;
    double ox = std::cos(t), oy = std::sin(t);
    // Axis-parallel edges move exactly along one axis.
    if (std::fabs(ox) <= kEps)
        ox = 0.0;
    if (std::fabs(oy) <= kEps)
        oy = 0.0;
    edge.start.x += distance * ox;
    edge.start.y += distance * oy;
    edge.end.x += distance * ox;
    edge.end.y += distance * oy;
}

// Joins each edge to the next where their infinite lines meet. Moving an end along its own line
// leaves that line unchanged, so corners can be handled one after another. Parallel or degenerate
// neighbours keep their ends, and a gap between them may remain.
void RejoinEdges(SEGMENT2D* edges, int n)
{
    for (int i = 0; i < n; ++i) {
        SEGMENT2D& e = edges[i];
        SEGMENT2D& next = edges[(i + 1) % n];
        LINE2D l1, l2;
        POINT2D meet;
        if (l1.FromPoints(e.start, e.end) != GEO_OK || l2.FromPoints(next.start, next.end) != GEO_OK)
            continue;
        if (IntersectLines(l1, l2, meet)) {
            e.end = meet;
            next.start = meet;
        }
    }
}

}  // namespace

// An edge that is not flagged stays on its line, but its ends still slide to meet moved
// neighbours. A zero distance returns before rejoining and leaves the edges untouched.
void OffsetFlaggedEdges(SEGMENT2D* edges, int n, double distance, const uint8_t* flags)
{
    if (std::fabs(distance) <= kEps || n <= 0)
        return;
    for (int i = 0; i < n; ++i) {
        if (!flags || flags[i])
            MoveEdgeLeft(edges[i], distance);
    }
    RejoinEdges(edges, n);
}

void OffsetEdges(SEGMENT2D* edges, int n, double distance)
{
    OffsetFlaggedEdges(edges, n, distance, nullptr);
}

void OffsetPolygonEdges(POINT2D* polygon, int n, double distance, const uint8_t* flags)
{
    if (n <= 0)
        return;
    // The flags follow their edges through the normalisation: edge i of the caller becomes
    // edge i - first after the rotation, and edge n - 1 - j of the rotated polygon becomes
    // edge j after a reversal.
    const int first = PolygonStartIndex(polygon, n);
    // The start index must be taken before this call, which reorders the vertices. The caller's
    // polygon stays reordered even when the distance is zero.
    const bool reversed = NormalizePolygon(1, polygon, n) == 1;
    std::vector<uint8_t> moved(static_cast<size_t>(n), 1);
    if (flags) {
        for (int j = 0; j < n; ++j) {
            // With n = 4, first = 1 and a reversal, new edge 0 is rotated edge 3, which takes
            // flags[(3 + 1) % 4], the caller's flag 0.
            const int rotatedEdge = reversed ? n - 1 - j : j;
            moved[static_cast<size_t>(j)] = flags[(rotatedEdge + first) % n];
        }
    }
    std::vector<SEGMENT2D> edges = EdgesOf(polygon, n);
    OffsetFlaggedEdges(edges.data(), n, distance, moved.data());
    for (int i = 0; i < n; ++i)
        polygon[i] = edges[static_cast<size_t>(i)].start;
}

void OffsetPolygon(POINT2D* polygon, int n, double distance)
{
    OffsetPolygonEdges(polygon, n, distance, nullptr);
}

int IsPolygonClockwise(const POINT2D* polygon, int n)
{
    if (n < 3)
        return 1;
    std::vector<POINT2D> copy(polygon, polygon + n);
    std::rotate(copy.begin(), copy.begin() + PolygonStartIndex(polygon, n), copy.end());
    // A triangle is decided by twice its signed area, which is positive when counter-clockwise.
    if (n == 3) {
        const POINT2D &a = copy[0], &b = copy[1], &c = copy[2];
        const double s = a.x * b.y + b.x * c.y + c.x * a.y - b.x * a.y - c.x * b.y - a.x * c.y;
        return s <= kEps ? 1 : 0;
    }
    // From the lowest vertex the ring lies upwards, so comparing the directions to its two
    // neighbours settles the orientation. In the square (0,0), (4,0), (4,4), (0,4) the next vertex
    // lies along +x and the previous along +y; the next has the smaller angle, so the result is 0.
    const double a1 = PseudoAngleOfDirection(0, copy[0], copy[static_cast<size_t>(n - 1)]);
    const double a2 = PseudoAngleOfDirection(0, copy[0], copy[1]);
    return a2 < a1 - Tol(a1) ? 0 : 1;
}

void SortPointsAlongLine(POINT2D* points, int n)
{
    if (n < 2)
        return;
    // Only the first two points choose the axis; the rest are taken to lie on the same line. For
    // (5,0), (1,1), (3,0.5) x differs more, giving the order 1, 3, 5.
    const bool byY = std::fabs(points[1].y - points[0].y) >= std::fabs(points[1].x - points[0].x);
    if (byY)
        ExchangeSort(points, n, [](const POINT2D& p) { return p.y; });
    else
        ExchangeSort(points, n, [](const POINT2D& p) { return p.x; });
}

void SortPointsByAngle(const POINT2D& origin, POINT2D* points, int n)
{
    ExchangeSort(points, n, [&origin](const POINT2D& p) { return LineAngle(origin.x, origin.y, p.x, p.y); });
}

void SortPoints3DByDistance(const POINT3D& reference, POINT3D* points, int n)
{
    ExchangeSort(points, n, [&reference](const POINT3D& p) { return Distance3D(reference, p); });
}

double PolygonArea(const POINT2D* points, int count)
{
    if (count < 3 || !PointsEqual2D(points[0], points[count - 1]))
        return 0.0;
    double mx = kHuge, my = kHuge;
    for (int i = 0; i < count; ++i) {
        mx = std::min(mx, points[i].x);
        my = std::min(my, points[i].y);
    }
    // Measured from the smallest corner, so that far-off coordinates keep their digits.
    double sum = 0.0;
    // Each term is twice a signed trapezoid area. The ring (0,0), (4,0), (4,3), (0,3), (0,0) sums
    // to -24, giving 12; the sign depends only on direction. The wrap from the repeated last point
    // adds nothing.
    for (int i = 0; i < count; ++i) {
        const POINT2D& p = points[i];
        const POINT2D& q = points[(i + 1) % count];
        sum += (p.x - mx + q.x - mx) * ((p.y - my) - (q.y - my));
    }
    return std::fabs(sum) / 2.0;
}

void AddLinePiecesInPolygon(const LINE2D& line, const POINT2D* polygon, int count, CItemList* list)
{
    if (!list || count < 2)
        return;
    BOX2D box{kHuge, kHuge, -kHuge, -kHuge};
    for (int i = 0; i < count; ++i) {
        KeepMin(box.xmin, polygon[i].x);
        KeepMin(box.ymin, polygon[i].y);
        KeepMax(box.xmax, polygon[i].x);
        KeepMax(box.ymax, polygon[i].y);
    }
    // A cheap rejection before the edges are intersected one by one.
    if (!LineCrossesBox(line, box.xmin, box.ymin, box.xmax, box.ymax))
        return;
    std::vector<POINT2D> crossings;
    for (int i = 0; i < count; ++i) {
        const SEGMENT2D edge{polygon[i], polygon[(i + 1) % count]};
        POINT2D p;
        if (IntersectLineSegment(line, edge, p))
            crossings.push_back(p);
    }
    // Pieces are made from pairs, so an odd count loses the crossing found last in edge order,
    // before sorting.
    if (crossings.size() % 2 == 1)
        crossings.pop_back();
    const int n = static_cast<int>(crossings.size());
    if (n < 2)
        return;
    const bool byX = std::fabs(crossings[1].x - crossings[0].x) > std::fabs(crossings[1].y - crossings[0].y);
    if (byX)
        ExchangeSort(crossings.data(), n, [](const POINT2D& p) { return p.x; });
    else
        ExchangeSort(crossings.data(), n, [](const POINT2D& p) { return p.y; });
    // Sorted crossings alternate between entering and leaving: x = 1, 3, 6, 8 gives the pieces 1
    // to 3 and 6 to 8. If an allocation fails, the pieces already appended stay in the list.
    for (int i = 0; i + 1 < n; i += 2) {
        auto* piece = static_cast<SEGMENT2D*>(std::malloc(sizeof(SEGMENT2D)));
        if (!piece)
            return;
        piece->start = crossings[static_cast<size_t>(i)];
        piece->end = crossings[static_cast<size_t>(i + 1)];
        list->AddTail(piece);
    }
}
