#include "architecture/RoofEdge.h"

#include "architecture/Roof.h"
#include "geometry/Geometry3D.h"
#include "geometry/Intersections.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace RoofConstants;

namespace {

POINT2D Plan(const POINT3D& p)
{
    return {p.x, p.y};
}

SEGMENT2D PlanSegment(const POINT3D& a, const POINT3D& b)
{
    SEGMENT2D s;
    s.Set(a.x, a.y, b.x, b.y);
    return s;
}

POINT3D Lifted(const POINT3D& p, double dz)
{
    return {p.x, p.y, p.z + dz};
}

// Equal within (|b| + 1) * 1e-7.
bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= Tol(b);
}

// The walk compares coarser: each coordinate within (|b| + 1) * 0.001 of b's.
bool WalkEqual(const POINT3D& a, const POINT3D& b)
{
    auto near = [](double u, double v) { return std::fabs(u - v) <= (std::fabs(v) + 1.0) * kWalkTolerance; };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// The vertical plane through the segment a-b: both ends and their midpoint lifted.
PLANE3D VerticalPlaneThrough(const POINT3D& a, const POINT3D& b, bool liftEnds)
{
    const POINT3D pa = liftEnds ? Lifted(a, kWallLift) : a;
    const POINT3D pb = liftEnds ? Lifted(b, kWallLift) : b;
    const POINT3D mid{(pa.x + pb.x) / 2.0, (pa.y + pb.y) / 2.0, (pa.z + pb.z) / 2.0 + kWallLift};
    PLANE3D plane;
    plane.FromPoints(pa, pb, mid);
    plane.Normalize();
    return plane;
}

// The line where the two planes meet; for parallel planes (consecutive edges on one line) the
// line of steepest rise of this face through their shared vertex.
LINE3D LineToNeighbour(const CRoofEdge& edge, const CRoofEdge& other)
{
    LINE3D line;
    if (IntersectPlanes(edge.plane, other.plane, line) == 0) {
        const POINT3D& s = edge.workingLine.start;
        const POINT3D& e = edge.workingLine.end;
        const POINT3D& os = other.workingLine.start;
        const POINT3D& oe = other.workingLine.end;
        auto same = [](const POINT3D& p, const POINT3D& q) {
            return NearlyEqual(p.x, q.x) && NearlyEqual(p.y, q.y);
        };
        // Every match counts: the last one found gives the vertex.
        POINT3D v{0.0, 0.0, 0.0};
        if (same(s, os))
            v = s;
        if (same(s, oe))
            v = s;
        if (same(e, os))
            v = e;
        if (same(e, oe))
            v = e;
        double inward = LineAngle(s.x, s.y, e.x, e.y) + 90.0;
        NormalizeAngle(inward);
        const double a = inward * kDegToRad;
        const POINT3D rise{v.x + kInnerDistance * std::cos(a), v.y + kInnerDistance * std::sin(a),
                           v.z + kInnerDistance * std::tan(edge.slope * kDegToRad)};
        line.FromPoints(v, rise);
    }
    line.NormalizeDirection();
    return line;
}

double SegmentLength(const SEGMENT3D& s)
{
    return Distance3D(s.start, s.end);
}

// Keys of the collinear point order: x for directions along the x axis, else y.
bool OrdersByX(const POINT3D& first, const POINT3D& second)
{
    const double angle = LineAngle(first.x, first.y, second.x, second.y);
    return std::fabs(angle) <= kEps || std::fabs(angle - 180.0) <= 1.81e-5 ||
           std::fabs(angle - 360.0) <= 3.61e-5;
}

// Index of the minimum and the maximum key; a later point wins the ties the rules give it.
void FindExtremes(const POINT3D* points, int n, bool byX, bool strictMaximum, int& minimum,
                  int& maximum)
{
    double low = kHuge;
    double high = -kHuge;
    minimum = 0;
    maximum = 0;
    for (int i = 0; i < n; ++i) {
        const double key = byX ? points[i].x : points[i].y;
        if (key <= low + Tol(low)) {
            low = key;
            minimum = i;
        }
        const bool higher = strictMaximum ? key > high + Tol(high) : key >= high - Tol(high);
        if (higher) {
            high = key;
            maximum = i;
        }
    }
}

SEGMENT3D Segment(const POINT3D& a, const POINT3D& b)
{
    SEGMENT3D s;
    s.start = a;
    s.end = b;
    return s;
}


// The key under which lines with the same plan ends (either way round) sort together.
double EndsKey(const ROOF_FACE_LINE& l)
{
    return l.start.x + l.end.x + l.start.y + l.end.y;
}

bool SameEnds(const ROOF_FACE_LINE& other, const ROOF_FACE_LINE& ridge)
{
    const double rx0 = ridge.start.x, ry0 = ridge.start.y, rx1 = ridge.end.x, ry1 = ridge.end.y;
    const bool same = NearlyEqual(other.start.x, rx0) && NearlyEqual(other.start.y, ry0) &&
                      NearlyEqual(other.end.x, rx1) && NearlyEqual(other.end.y, ry1);
    const bool opposite = NearlyEqual(other.start.x, rx1) && NearlyEqual(other.start.y, ry1) &&
                          NearlyEqual(other.end.x, rx0) && NearlyEqual(other.end.y, ry0);
    return same || opposite;
}

}  // namespace

std::vector<SEGMENT3D> SplitThreePointsIntoSegments(const POINT3D points[3])
{
    int minimum = 0;
    int maximum = 0;
    FindExtremes(points, 3, OrdersByX(points[0], points[1]), false, minimum, maximum);
    int middle = 0;
    while (middle < 3 && (middle == minimum || middle == maximum))
        ++middle;
    if (middle == 3)   // all three tied: no point lies between
        middle = minimum;
    return {Segment(points[minimum], points[middle]), Segment(points[middle], points[maximum])};
}

std::vector<SEGMENT3D> SplitFourPointsIntoSegments(const POINT3D points[4])
{
    const bool byX = OrdersByX(points[0], points[1]);
    int minimum = 0;
    int maximum = 0;
    FindExtremes(points, 4, byX, !byX, minimum, maximum);
    int left[2] = {minimum, minimum};
    int found = 0;
    for (int i = 0; i < 4 && found < 2; ++i)
        if (i != minimum && i != maximum)
            left[found++] = i;
    // The nearer of the two to the minimum comes second; the later one wins a tie.
    const double d0 = Distance3D(points[left[0]], points[minimum]);
    const double d1 = Distance3D(points[left[1]], points[minimum]);
    const int second = d1 <= d0 + Tol(d0) ? left[1] : left[0];
    const int third = second == left[1] ? left[0] : left[1];
    return {Segment(points[minimum], points[second]), Segment(points[second], points[third]),
            Segment(points[third], points[maximum])};
}

void CRoofEdge::PreparePlane()
{
    const POINT3D& s = workingLine.start;
    const POINT3D& e = workingLine.end;
    double inward = LineAngle(s.x, s.y, e.x, e.y) + 90.0;
    NormalizeAngle(inward);
    const double a = inward * kDegToRad;
    eaveMidpoint.Set((s.x + e.x) / 2.0, (s.y + e.y) / 2.0, 0.0);
    innerPoint.Set(eaveMidpoint.x + kInnerDistance * std::cos(a),
                   eaveMidpoint.y + kInnerDistance * std::sin(a),
                   kInnerDistance * std::tan(slope * kDegToRad));
    plane = PLANE3D{};
    plane.FromPoints({s.x, s.y, 0.0}, {e.x, e.y, 0.0}, innerPoint);
    plane.Normalize();
}

void CRoofEdge::IntersectNeighbours(const CRoofEdge& previous, const CRoofEdge& next)
{
    const POINT3D s = workingLine.start;
    const POINT3D e = workingLine.end;
    previousLine = LineToNeighbour(*this, previous);
    nextLine = LineToNeighbour(*this, next);

    ROOF_FACE_LINE eave = workingLine;
    eave.visible = 1;
    ROOF_FACE_LINE first;
    ROOF_FACE_LINE second;
    first.start = s;
    second.start = e;
    POINT3D apex;
    if (IntersectLines3D(previousLine, nextLine, apex) != 0 && apex.z > kEps) {
        first.end = apex;
        second.end = apex;
        apexFlag = 1;
    } else {
        // The hips end where they meet the vertical plane parallel to the eave through the
        // inner point.
        const double d = LineAngle(s.x, s.y, e.x, e.y) * kDegToRad;
        const double cx = kInnerDistance * std::cos(d);
        const double cy = kInnerDistance * std::sin(d);
        PLANE3D cut;
        cut.FromPoints({innerPoint.x + cx, innerPoint.y + cy, 0.0},
                       {innerPoint.x - cx, innerPoint.y - cy, 0.0}, innerPoint);
        if (IntersectLineWithPlane(previousLine, cut, first.end) == 0)
            first.end.Set(s.x, s.y, kFallbackHeight);
        if (IntersectLineWithPlane(nextLine, cut, second.end) == 0)
            second.end.Set(e.x, e.y, kFallbackHeight);
    }
    faceLines.push_back(eave);
    faceLines.push_back(first);
    faceLines.push_back(second);
    startHip = first;
    endHip = second;

    startHipWallPlane = VerticalPlaneThrough(startHip.start, startHip.end, true);
    endHipWallPlane = VerticalPlaneThrough(endHip.start, endHip.end, true);
    eaveWallPlane = VerticalPlaneThrough(s, e, false);
}

BOX2D CRoofEdge::RawFaceBox() const
{
    BOX2D box;
    box.Set(kHuge, kHuge, -kHuge, -kHuge);
    auto grow = [&box](const POINT3D& p) {
        box.xmin = std::min(box.xmin, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.xmax = std::max(box.xmax, p.x);
        box.ymax = std::max(box.ymax, p.y);
    };
    grow(workingLine.start);
    grow(workingLine.end);
    grow(endHip.end);
    if (apexFlag == 0)
        grow(startHip.end);
    return box;
}

bool CRoofEdge::RawFaceContains(const SEGMENT3D& segment) const
{
    POINT2D polygon[4] = {Plan(workingLine.start), Plan(workingLine.end), Plan(endHip.end),
                          Plan(startHip.end)};
    const int n = apexFlag == 0 ? 4 : 3;
    NormalizePolygon(2, polygon, n);
    const POINT2D mid{(segment.start.x + segment.end.x) / 2.0,
                      (segment.start.y + segment.end.y) / 2.0};
    return IsPointInPolygon(mid, polygon, n);
}

void CRoofEdge::TrimFace(const std::vector<int>* candidates, int index)
{
    const int n = roof ? roof->GetEdgeCount() : 0;
    const int k = index >= 0 ? index : (roof ? std::max(roof->IndexOfEdge(*this), 0) : 0);
    const int prev = k == 0 ? n - 1 : k - 1;
    const int next = k == n - 1 ? 0 : k + 1;
    const int count = candidates ? static_cast<int>(candidates->size()) : n;
    for (int c = 0; c < count; ++c) {
        const int j = candidates ? (*candidates)[size_t(c)] : c;
        if (j == k || j == prev || j == next)
            continue;
        const CRoofEdge& other = roof->GetEdge(j);
        LINE3D line;
        if (IntersectPlanes(plane, other.plane, line) == 0)
            continue;
        POINT3D points[4];
        int found = 0;
        const PLANE3D* walls[4] = {&endHipWallPlane, &startHipWallPlane, &other.startHipWallPlane,
                                   &other.endHipWallPlane};
        for (const PLANE3D* wall : walls) {
            if (IntersectLineWithPlane(line, *wall, points[found]) != 0)
                ++found;
        }
        if (found < 2)
            continue;
        std::vector<SEGMENT3D> pieces;
        if (found == 2) {
            pieces.push_back(Segment(points[0], points[1]));
        } else if (found == 3) {
            pieces = SplitThreePointsIntoSegments(points);
        } else {
            // On this edge's end and start hip walls, then on the other's end and start.
            const POINT3D ordered[4] = {points[0], points[1], points[3], points[2]};
            pieces = SplitFourPointsIntoSegments(ordered);
        }
        bool taken = false;
        SEGMENT3D best;
        double bestLength = -kHuge;
        for (const SEGMENT3D& piece : pieces) {
            if (!RawFaceContains(piece) || !other.RawFaceContains(piece))
                continue;
            const double length = SegmentLength(piece);
            if (length > bestLength + Tol(bestLength)) {
                best = piece;
                bestLength = length;
                taken = true;
            }
        }
        if (taken && bestLength > kEps) {
            ROOF_FACE_LINE ridge;
            ridge.start = best.start;
            ridge.end = best.end;
            faceLines.push_back(ridge);
        }
    }
    // Many ridge lines on one face (a long eave facing many others): find the lines with
    // equal ends through their sorted keys instead of comparing every pair.
    const int lines = static_cast<int>(faceLines.size());
    std::vector<int> byEnds;
    if (lines > 16) {
        for (int i = 3; i < lines; ++i)
            byEnds.push_back(i);
        std::sort(byEnds.begin(), byEnds.end(), [&](int a, int b) {
            return EndsKey(faceLines[size_t(a)]) < EndsKey(faceLines[size_t(b)]);
        });
    }
    for (int i = 3; i < lines; ++i)
        FitRidgeLine(i, lines > 16 ? &byEnds : nullptr);
}

void CRoofEdge::FitRidgeLine(int line)
{
    FitRidgeLine(line, nullptr);
}


void CRoofEdge::FitRidgeLine(int line, const std::vector<int>* byEnds)
{
    ROOF_FACE_LINE& ridge = faceLines[size_t(line)];
    for (int h = 1; h <= 2; ++h) {
        if (h == line)
            continue;
        ROOF_FACE_LINE& hip = faceLines[size_t(h)];
        const SEGMENT2D before = PlanSegment(hip.start, hip.end);
        if (PointOnSegment(before, Plan(ridge.start)))
            hip.end = ridge.start;
        if (PointOnSegment(before, Plan(ridge.end)))
            hip.end = ridge.end;
    }
    SEGMENT2D sight;
    sight.Set(eaveMidpoint.x, eaveMidpoint.y, (ridge.start.x + ridge.end.x) / 2.0,
              (ridge.start.y + ridge.end.y) / 2.0);
    const BOX2D sightBox{std::min(sight.start.x, sight.end.x), std::min(sight.start.y, sight.end.y),
                         std::max(sight.start.x, sight.end.x), std::max(sight.start.y, sight.end.y)};
    const double margin = 1e-6 * (1.0 + std::max({std::fabs(sightBox.xmin), std::fabs(sightBox.xmax),
                                                  std::fabs(sightBox.ymin), std::fabs(sightBox.ymax)}));
    // A line that crosses the sight segment from the eave midpoint, or ends on it, hides the
    // ridge; a line with the ridge's ends is hidden and shows the ridge. Taken one after the
    // other in index order, the last line that does either decides: look for it from the end.
    const int count = static_cast<int>(faceLines.size());
    int decided = -1;
    const double sdx = sight.end.x - sight.start.x;
    const double sdy = sight.end.y - sight.start.y;
    // Points farther than this from the sight line can neither lie on it nor let a line cross
    // it within the tolerances of the tests below.
    const double clear = 1e-5 * (1.0 + std::max({std::fabs(sightBox.xmin), std::fabs(sightBox.xmax),
                                                 std::fabs(sightBox.ymin), std::fabs(sightBox.ymax)})) *
                         std::hypot(sdx, sdy);
    auto side = [&](const POINT3D& p) {
        const double c = sdx * (p.y - sight.start.y) - sdy * (p.x - sight.start.x);
        return c > clear ? 1 : (c < -clear ? -1 : 0);
    };
    for (int t = count - 1; t >= 3 && decided < 0; --t) {
        if (t == line)
            continue;
        const ROOF_FACE_LINE& other = faceLines[size_t(t)];
        // A line whose box stays clear of the sight segment's can neither cross it nor end on
        // it, nor share the ridge's ends (the sight ends inside the ridge).
        if (std::max(other.start.x, other.end.x) < sightBox.xmin - margin ||
            std::min(other.start.x, other.end.x) > sightBox.xmax + margin ||
            std::max(other.start.y, other.end.y) < sightBox.ymin - margin ||
            std::min(other.start.y, other.end.y) > sightBox.ymax + margin)
            continue;
        if (SameEnds(other, ridge)) {
            decided = t;
            ridge.visible = 1;
            break;
        }
        const int startSide = side(other.start);
        if (startSide != 0 && startSide == side(other.end))
            continue;
        POINT2D crossing;
        if (IntersectSegments(PlanSegment(other.start, other.end), sight, crossing) != 0 ||
            PointOnSegment(sight, Plan(other.start)) || PointOnSegment(sight, Plan(other.end))) {
            decided = t;
            ridge.visible = 0;
        }
    }
    // Every line with the ridge's ends is hidden, wherever it stands.
    auto hideRepeat = [&](int t) {
        if (t != line && t >= 3 && SameEnds(faceLines[size_t(t)], ridge))
            faceLines[size_t(t)].visible = 0;
    };
    if (!byEnds) {
        for (int t = 3; t < count; ++t)
            hideRepeat(t);
        return;
    }
    const double key = EndsKey(ridge);
    const double reach = 4.0 * Tol(std::fabs(ridge.start.x) + std::fabs(ridge.end.x) +
                                   std::fabs(ridge.start.y) + std::fabs(ridge.end.y));
    auto first = std::lower_bound(byEnds->begin(), byEnds->end(), key - reach, [&](int t, double k) {
        return EndsKey(faceLines[size_t(t)]) < k;
    });
    for (auto it = first; it != byEnds->end() && EndsKey(faceLines[size_t(*it)]) <= key + reach; ++it)
        hideRepeat(*it);
}

namespace {

// The walk's step over one face line: taken when one of its ends is the current point and the
// other is not where the walk came from.
bool TakeOutlineLine(const ROOF_FACE_LINE& line, int i, POINT3D& current, POINT3D& previous, int& index)
{
    if (WalkEqual(line.start, current) && !WalkEqual(line.start, previous)) {
        previous = line.start;
        current = line.end;
        index = i;
        return true;
    }
    if (WalkEqual(line.end, current) && !WalkEqual(line.end, previous)) {
        previous = line.end;
        current = line.start;
        index = i;
        return true;
    }
    return false;
}

// The face lines' ends sorted by x: a step of a long walk looks only at the lines with an end
// near the current point (a long eave's face has thousands of lines), taking the first in
// index order as the plain scan does.
class OUTLINE_ENDS {
public:
    explicit OUTLINE_ENDS(const std::vector<ROOF_FACE_LINE>& lines)
    {
        m_ends.reserve(lines.size() * 2);
        for (size_t i = 0; i < lines.size(); ++i) {
            m_ends.push_back({lines[i].start.x, int(i)});
            m_ends.push_back({lines[i].end.x, int(i)});
        }
        std::sort(m_ends.begin(), m_ends.end(), [](const END& a, const END& b) { return a.x < b.x; });
    }
    bool Next(const std::vector<ROOF_FACE_LINE>& lines, POINT3D& current, POINT3D& previous, int& index)
    {
        // A little wider than the walk's tolerance: the exact test decides.
        const double reach = (std::fabs(current.x) + 1.0) * kWalkTolerance * 1.001;
        const auto from = std::lower_bound(m_ends.begin(), m_ends.end(), current.x - reach,
                                           [](const END& e, double x) { return e.x < x; });
        m_candidates.clear();
        for (auto it = from; it != m_ends.end() && it->x <= current.x + reach; ++it)
            if (it->line != index)
                m_candidates.push_back(it->line);
        std::sort(m_candidates.begin(), m_candidates.end());
        m_candidates.erase(std::unique(m_candidates.begin(), m_candidates.end()), m_candidates.end());
        for (int i : m_candidates)
            if (TakeOutlineLine(lines[size_t(i)], i, current, previous, index))
                return true;
        return false;
    }

private:
    struct END {
        double x;
        int line;
    };
    std::vector<END> m_ends;
    std::vector<int> m_candidates;
};

// Below this many lines the plain scan is quicker than sorting the ends.
constexpr int kIndexedWalkLines = 64;

}  // namespace

bool CRoofEdge::NextOutlineLine(POINT3D& current, POINT3D& previous, int& index) const
{
    for (int i = 0; i < static_cast<int>(faceLines.size()); ++i)
        if (i != index && TakeOutlineLine(faceLines[size_t(i)], i, current, previous, index))
            return true;
    return false;
}

bool CRoofEdge::WalkOutline(std::vector<POINT3D>& polygon) const
{
    polygon.clear();
    const int count = static_cast<int>(faceLines.size());
    if (count < 3)
        return false;
    const POINT3D start = faceLines[0].start;
    POINT3D current = start;
    POINT3D previous = faceLines[0].end;
    int index = 0;
    std::unique_ptr<OUTLINE_ENDS> ends;
    if (count > kIndexedWalkLines)
        ends = std::make_unique<OUTLINE_ENDS>(faceLines);
    for (int step = 0; step < 2 * count; ++step) {
        const bool stepped = ends ? ends->Next(faceLines, current, previous, index)
                                  : NextOutlineLine(current, previous, index);
        if (!stepped)
            break;
        polygon.push_back(current);
        if (WalkEqual(current, start))
            return true;
    }
    polygon.clear();
    return false;
}
