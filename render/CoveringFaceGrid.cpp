#include "render/CoveringFaceGrid.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"
#include "render/CellLists.h"
#include "render/FaceModel.h"
#include "render/SectionEdge.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

// A point this far outside an outline still counts as on it: far below the tolerance of the
// hiding test, so that every point between two covered ends stays covered there.
constexpr double kOnOutline = 1e-9;
// The most entries per face on average.
constexpr int64_t kEntriesPerFace = 32;

} // namespace

bool CCoveringFaceGrid::ConvexTurn(const std::vector<POINT2D>& points,
                                   std::vector<POINT2D>& ring, double& turn)
{
    ring.clear();
    for (const POINT2D& p : points)
        if (ring.empty() || std::hypot(p.x - ring.back().x, p.y - ring.back().y) > kOnOutline)
            ring.push_back(p);
    while (ring.size() > 1 &&
           std::hypot(ring.front().x - ring.back().x, ring.front().y - ring.back().y) <= kOnOutline)
        ring.pop_back();
    const size_t n = ring.size();
    if (n < 3)
        return false;
    double area = 0.0, winding = 0.0;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const POINT2D& a = ring[i];
        const POINT2D& b = ring[(i + 1) % n];
        const POINT2D& c = ring[(i + 2) % n];
        area += a.x * b.y - b.x * a.y;
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        const double cross = ux * vy - uy * vx;
        winding += std::atan2(cross, ux * vx + uy * vy);
        if (std::fabs(cross) <= kOnOutline * std::hypot(ux, uy) * std::hypot(vx, vy))
            continue;
        const int s = cross > 0.0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    // Same-sign turns that wind more than once make a star, not a convex outline.
    if (sign == 0 || std::fabs(std::fabs(winding) - 2.0 * kPi) > 1e-6 || std::fabs(area) <= kEps)
        return false;
    turn = sign;
    return true;
}

CCoveringFaceGrid::CCoveringFaceGrid(const CFaceModel& model)
{
    std::vector<POINT2D> ring;
    for (const auto& group : model.Groups())
        for (const auto& face : group->faces) {
            if (face->id == -1 || face->edgeOn || !face->holes.empty() ||
                std::fabs(face->plane.b) <= kEps || face->projected.size() < 3)
                continue;
            double turn = 0.0;
            // A damaged solid's face with a point not finite has no cell.
            const bool finite = std::all_of(
                face->projected.begin(), face->projected.end(),
                [](const POINT2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
            if (!finite || !ConvexTurn(face->projected, ring, turn))
                continue;
            const BOX2D box = BoxOfPoints(face->projected);
            double nearest = kHuge;
            for (const POINT3D& v : face->vertices)
                nearest = std::min(nearest, v.y);
            m_faces.push_back({face.get(), box, nearest, turn});
        }
    if (m_faces.empty())
        return;
    std::stable_sort(m_faces.begin(), m_faces.end(),
                     [](const FACE& a, const FACE& b) { return a.nearest < b.nearest; });

    // Cells about the size of a typical face, so that each face lies in a few of them.
    m_box = m_faces.front().box;
    std::vector<double> widths, heights;
    for (const FACE& f : m_faces) {
        m_box.xmin = std::min(m_box.xmin, f.box.xmin);
        m_box.ymin = std::min(m_box.ymin, f.box.ymin);
        m_box.xmax = std::max(m_box.xmax, f.box.xmax);
        m_box.ymax = std::max(m_box.ymax, f.box.ymax);
        widths.push_back(f.box.xmax - f.box.xmin);
        heights.push_back(f.box.ymax - f.box.ymin);
    }
    const double width = std::max(m_box.xmax - m_box.xmin, kEps);
    const double height = std::max(m_box.ymax - m_box.ymin, kEps);
    SizeCellGrid(width, height, widths, heights, m_faces.size(), m_columns, m_rows);
    m_cellWidth = width / m_columns;
    m_cellHeight = height / m_rows;

    // Counted, then filled in the faces' nearest-first order.
    const auto range = [this](const BOX2D& box, int32_t& c0, int32_t& r0, int32_t& c1,
                              int32_t& r1) {
        c0 = CellOf({box.xmin, box.ymin}) % m_columns;
        r0 = CellOf({box.xmin, box.ymin}) / m_columns;
        c1 = CellOf({box.xmax, box.ymax}) % m_columns;
        r1 = CellOf({box.xmax, box.ymax}) / m_columns;
    };
    // Faces far larger than the typical one could fill cells by the thousand each: the
    // largest are left out until the entries fit the budget. A face left out only covers
    // nothing, which is always safe.
    std::vector<int64_t> sizes;
    int64_t total = 0;
    for (const FACE& f : m_faces) {
        int32_t c0, r0, c1, r1;
        range(f.box, c0, r0, c1, r1);
        sizes.push_back(int64_t(c1 - c0 + 1) * int64_t(r1 - r0 + 1));
        total += sizes.back();
    }
    int64_t largest = INT64_MAX;
    const int64_t budget = kEntriesPerFace * int64_t(m_faces.size()) + 65536;
    if (total > budget) {
        std::sort(sizes.begin(), sizes.end());
        // Faces of one size go in or out together.
        int64_t sum = 0, below = 0;
        largest = 0;
        for (int64_t size : sizes) {
            if (sum + size > budget) {
                if (size == largest)
                    largest = below;
                break;
            }
            if (size != largest) {
                below = largest;
                largest = size;
            }
            sum += size;
        }
    }
    const auto tooLarge = [largest](int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
        return int64_t(c1 - c0 + 1) * int64_t(r1 - r0 + 1) > largest;
    };
    FillCellLists(m_columns, m_rows, int32_t(m_faces.size()),
                  [&](int32_t i, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1) {
                      range(m_faces[size_t(i)].box, c0, r0, c1, r1);
                      return !tooLarge(c0, r0, c1, r1);
                  },
                  m_starts, m_entries);
}

int32_t CCoveringFaceGrid::CellOf(const POINT2D& point) const
{
    const auto cell = [](double v, double origin, double size, int32_t count) {
        const double k = std::floor((v - origin) / size);
        return int32_t(std::clamp(k, 0.0, double(count - 1)));
    };
    return cell(point.y, m_box.ymin, m_cellHeight, m_rows) * m_columns +
           cell(point.x, m_box.xmin, m_cellWidth, m_columns);
}

bool CCoveringFaceGrid::CoversPoint(const FACE& f, const POINT2D& point, double depth) const
{
    if (point.x < f.box.xmin - kOnOutline || point.x > f.box.xmax + kOnOutline ||
        point.y < f.box.ymin - kOnOutline || point.y > f.box.ymax + kOnOutline)
        return false;
    const std::vector<POINT2D>& points = f.face->projected;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const POINT2D& a = points[i];
        const POINT2D& b = points[(i + 1) % n];
        const double cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        // A point on the inner side passes whatever the side's length, so the length is
        // measured only for a point outside.
        if (f.turn * cross >= 0.0)
            continue;
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= kOnOutline)
            continue;
        if (f.turn * cross < -kOnOutline * length)
            return false;
    }
    // As the hiding test measures it, with a margin for the rounding of the pieces' ends.
    const PLANE3D& p = f.face->plane;
    const double faceDepth = -(p.a * point.x + p.c * point.y + p.d) / p.b;
    return faceDepth < depth - Tol(depth) - kEps;
}

bool CCoveringFaceGrid::Covers(const SECTION_EDGE& edge) const
{
    if (m_faces.empty())
        return false;
    const POINT2D& start = edge.segment.start;
    const POINT2D& end = edge.segment.end;
    const double startDepth = edge.DepthAt(start), endDepth = edge.DepthAt(end);
    if (!std::isfinite(start.x + start.y + end.x + end.y + startDepth + endDepth))
        return false;
    const double farthest = std::max(startDepth, endDepth);
    const int32_t cell = CellOf(start);
    for (int32_t k = m_starts[size_t(cell)]; k < m_starts[size_t(cell) + 1]; ++k) {
        const FACE& f = m_faces[size_t(m_entries[size_t(k)])];
        // The plane's depth over the face never comes nearer than its nearest vertex.
        if (f.nearest >= farthest)
            break;
        if (CoversPoint(f, start, startDepth) && CoversPoint(f, end, endDepth))
            return true;
    }
    return false;
}
