/*
 * Merges two polygons into one outline, and folds a concrete section polygon into a list of them.
 * The constructor brings both polygons to the same winding, which the direction test in
 * CollectOutside relies on. Run calls CollectOutside once per polygon to fill m_pieces with
 * directed edge pieces, then Chain links them end to start, marking each as used. The result
 * counts only when one outline comes out. MergeSectionPolygon uses this through UnitePolygons,
 * after a cheap box test.
 */
#include "render/PolygonUnion.h"

#include "geometry/Intersections.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "render/FaceModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

// Works on its own copy, so the caller's polygon keeps its corners and winding. An empty polygon
// passes through: neither loop runs and the area stays 0.
std::vector<POINT2D> CounterClockwise(std::vector<POINT2D> polygon)
{
    // Repeated corners would make zero-length edges.
    polygon.erase(std::unique(polygon.begin(), polygon.end(),
                              [](const POINT2D& a, const POINT2D& b) { return PointsEqual2D(a, b); }),
                  polygon.end());
    // A polygon given with its first corner repeated at the end loses the repeat, as the modulo
    // steps already supply the closing edge.
    while (polygon.size() > 1 && PointsEqual2D(polygon.front(), polygon.back()))
        polygon.pop_back();
    // Twice the signed area, measured from the first corner so that large coordinates cost little
    // precision. Corners (0, 0), (0, 1), (1, 0) sum to 0 - 1 + 0 = -1, which is clockwise, so they
    // are reversed.
    double area = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const POINT2D& a = polygon[i];
        const POINT2D& b = polygon[(i + 1) % polygon.size()];
        area += (a.x - polygon[0].x) * (b.y - polygon[0].y) - (b.x - polygon[0].x) * (a.y - polygon[0].y);
    }
    if (area < 0.0)
        std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

bool BoxesTouch(const BOX2D& a, const BOX2D& b)
{
    return a.xmin <= b.xmax + Tol(b.xmax) && b.xmin <= a.xmax + Tol(a.xmax) &&
           a.ymin <= b.ymax + Tol(b.ymax) && b.ymin <= a.ymax + Tol(a.ymax);
}

// The parameter of p along a -> b when p lies on the segment.
bool ParamOnSegment(const POINT2D& a, const POINT2D& b, const POINT2D& p, double& t)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // Too short to have a direction, and the divisions below need a length.
    if (length2 <= kEps * kEps)
        return false;
    // The projection as a fraction of the length: a = (0, 0), b = (4, 0), p = (1, 0) give 4 / 16 =
    // 0.25. It is written even when the answer turns out false, so callers read it only after
    // true.
    t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    // The cross product over the length is the distance of p from the endless line.
    const double across = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(length2);
    return across <= Tol(std::max(std::fabs(p.x), std::fabs(p.y))) && t > -kEps && t < kSegParamHigh;
}

} // namespace

CPolygonUnion::CPolygonUnion(const std::vector<POINT2D>& first, const std::vector<POINT2D>& second)
    : m_first(CounterClockwise(first)), m_second(CounterClockwise(second))
{
}

void CPolygonUnion::CollectOutside(const std::vector<POINT2D>& polygon,
                                   const std::vector<POINT2D>& other, bool isFirst)
{
    const size_t n = polygon.size(), m = other.size();
    for (size_t i = 0; i < n; ++i) {
        const POINT2D& a = polygon[i];
        const POINT2D& b = polygon[(i + 1) % n];
        // Both ends are cuts from the start, so an edge that meets nothing still gives one whole
        // piece.
        std::vector<double> cuts{0.0, 1.0};
        for (size_t j = 0; j < m; ++j) {
            // Each corner of the other polygon is the start of exactly one such edge, so testing
            // only f.start below covers them all.
            const SEGMENT2D f{other[j], other[(j + 1) % m]};
            POINT2D x;
            double t = 0.0;
            if (IntersectSegments({a, b}, f, x) && ParamOnSegment(a, b, x, t))
                cuts.push_back(t);
            // Corners of the other polygon on the edge (collinear runs have no crossing).
            if (ParamOnSegment(a, b, f.start, t))
                cuts.push_back(t);
        }
        // Duplicates may stay: cuts 0, 1, 0.25, 0.25 sort to 0, 0.25, 0.25, 1, and the empty piece
        // between the equal ones is skipped below.
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            // ParamOnSegment accepts values slightly past the ends; clamping keeps the pieces on
            // the edge.
            const double t0 = std::clamp(cuts[k], 0.0, 1.0), t1 = std::clamp(cuts[k + 1], 0.0, 1.0);
            const POINT2D p{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
            const POINT2D q{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
            if (PointsEqual2D(p, q))
                continue;
            // Between neighbouring cuts the edge does not change sides, so the midpoint speaks for
            // the whole piece.
            const POINT2D mid{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
            uint8_t code = 0;
            ClassifyPointInPolygon(mid, other.data(), int(m), &code);
            // Code 3 is treated as outside and 2 as on the boundary; a piece with another code is
            // dropped.
            bool keep = code == 3;
            if (code == 2 && isFirst) {
                // A shared boundary stays once when both insides lie on its same side.
                for (size_t j = 0; j < m; ++j) {
                    const POINT2D& c = other[j];
                    const POINT2D& d = other[(j + 1) % m];
                    double t = 0.0;
                    if (!ParamOnSegment(c, d, mid, t))
                        continue;
                    // With both polygons counter-clockwise the inside lies left of each edge, so
                    // equal directions mean insides on the same side. Two unit squares side by
                    // side run their common edge in opposite directions: the product is -1 and the
                    // edge vanishes from the union.
                    keep = (b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y) > 0.0;
                    break;
                }
            }
            if (keep)
                m_pieces.push_back({p, q, false});
        }
    }
}

// Starts a walk at each piece not yet used and follows ends to starts; the number of walks is the
// number of outlines.
int CPolygonUnion::Chain(std::vector<std::vector<POINT2D>>& outlines)
{
    // Pieces by their rounded start, so that a large merged outline chains in linear time;
    // the neighbouring cells are looked at too, as equal points may round apart.
    const double step = 1e-4;
    // Rounding down, not towards zero, keeps cells equally wide across the origin: -0.00005 falls
    // in cell -1, not in cell 0 with 0.00005.
    const auto cellOf = [step](const POINT2D& p) {
        return std::pair<int64_t, int64_t>{int64_t(std::floor(p.x / step)),
                                           int64_t(std::floor(p.y / step))};
    };
    std::map<std::pair<int64_t, int64_t>, std::vector<size_t>> starts;
    for (size_t i = 0; i < m_pieces.size(); ++i)
        starts[cellOf(m_pieces[i].start)].push_back(i);
    // The pointer stays valid while chaining, since m_pieces does not grow here.
    const auto findNext = [&](const POINT2D& point) -> Piece* {
        const auto [cx, cy] = cellOf(point);
        size_t best = m_pieces.size();
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = starts.find({cx + dx, cy + dy});
                if (it == starts.end())
                    continue;
                // The first in piece order, as a walk through the list would find it.
                for (size_t i : it->second)
                    if (i < best && !m_pieces[i].used && PointsEqual2D(m_pieces[i].start, point))
                        best = i;
            }
        return best < m_pieces.size() ? &m_pieces[best] : nullptr;
    };
    // Each step uses up a piece, so the walks end by themselves.
    for (Piece& first : m_pieces) {
        if (first.used)
            continue;
        first.used = true;
        std::vector<POINT2D> outline{first.start};
        POINT2D current = first.end;
        while (!PointsEqual2D(current, first.start)) {
            // The starting point is not added again at the end: the loop stops before pushing it.
            outline.push_back(current);
            Piece* next = findNext(current);
            if (!next)
                break;
            next->used = true;
            current = next->end;
        }
        outlines.push_back(std::move(outline));
    }
    return int(outlines.size());
}

bool CPolygonUnion::Run(std::vector<POINT2D>& outline)
{
    if (m_first.size() < 3 || m_second.size() < 3)
        return false;
    // Only the first pass may keep shared boundary pieces, so no stretch enters twice. If one
    // polygon lies strictly inside the other, its own pieces are all dropped and the outer outline
    // remains.
    CollectOutside(m_first, m_second, true);
    CollectOutside(m_second, m_first, false);
    if (m_pieces.size() < 3)
        return false;
    std::vector<std::vector<POINT2D>> outlines;
    if (Chain(outlines) != 1)
        return false;
    // Only reached on success, so the caller's outline is untouched after a false.
    outline = std::move(outlines.front());
    // Corners in the middle of a straight run are left out.
    for (size_t i = 0; outline.size() > 3 && i < outline.size();) {
        // After an erase i stays, as the next corner has moved into its place and must be tested
        // against the same predecessor. A triangle is not reduced further.
        const POINT2D& a = outline[(i + outline.size() - 1) % outline.size()];
        const POINT2D& c = outline[(i + 1) % outline.size()];
        if (ArePointsCollinear(a, outline[i], c))
            outline.erase(outline.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    return true;
}

bool UnitePolygons(std::vector<POINT2D>& first, const std::vector<POINT2D>& second)
{
    std::vector<POINT2D> outline;
    if (!CPolygonUnion(first, second).Run(outline))
        return false;
    first = std::move(outline);
    return true;
}

void MergeSectionPolygon(std::vector<SECTION_POLYGON>& list, const SECTION_POLYGON& polygon)
{
    // The merged entry keeps the new polygon's other fields; absorbed entries contribute only
    // their points.
    SECTION_POLYGON copy = polygon;
    if (copy.hatchKind != FACE_STYLE_CONCRETE) {
        list.push_back(std::move(copy));
        return;
    }
    BOX2D box = BoxOfPoints(copy.points);
    for (size_t i = 0; i < list.size();) {
        SECTION_POLYGON& listed = list[i];
        if (listed.hatchKind != FACE_STYLE_CONCRETE || !BoxesTouch(box, BoxOfPoints(listed.points)) ||
            !UnitePolygons(copy.points, listed.points)) {
            ++i;
            continue;
        }
        // The copy has grown, so later entries must be compared with its new extent.
        box = BoxOfPoints(copy.points);
        list.erase(list.begin() + std::ptrdiff_t(i));
    }
    list.push_back(std::move(copy));
}
