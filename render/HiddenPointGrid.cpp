#include "render/HiddenPointGrid.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "render/CellLists.h"
#include "render/FaceModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A face seen from the side lies this far away in the hiding test: it hides nothing.
constexpr double kSideOnDepth = 1e50;
// Cells per axis at most.
constexpr double kMostPerAxis = 4096.0;

// The box the hiding test accepts a point in: each side widened by its own tolerance.
BOX2D Widened(const BOX2D& box)
{
    return {box.xmin - Tol(box.xmin), box.ymin - Tol(box.ymin), box.xmax + Tol(box.xmax),
            box.ymax + Tol(box.ymax)};
}

bool BoxHolds(const BOX2D& box, const POINT2D& p)
{
    return p.x >= box.xmin - Tol(box.xmin) && p.x <= box.xmax + Tol(box.xmax) &&
           p.y >= box.ymin - Tol(box.ymin) && p.y <= box.ymax + Tol(box.ymax);
}

double PlaneDepth(const PLANE3D& p, double x, double y)
{
    return std::fabs(p.b) <= kEps ? kSideOnDepth : -(p.a * x + p.c * y + p.d) / p.b;
}

// The plane's depth is linear, so over the widened box it is least at a corner; the margin
// covers the rounding of the depth at the point itself.
double NearestDepth(const PLANE3D& p, const BOX2D& box)
{
    if (std::fabs(p.b) <= kEps)
        return kSideOnDepth;
    double nearest = std::numeric_limits<double>::infinity();
    for (double x : {box.xmin, box.xmax})
        for (double y : {box.ymin, box.ymax})
            nearest = std::min(nearest, PlaneDepth(p, x, y));
    const double x = std::max(std::fabs(box.xmin), std::fabs(box.xmax));
    const double y = std::max(std::fabs(box.ymin), std::fabs(box.ymax));
    nearest -= 1e-9 * (1.0 + std::fabs(nearest) +
                       (std::fabs(p.a) * x + std::fabs(p.c) * y + std::fabs(p.d)) / std::fabs(p.b));
    // A bound that is not a number bounds nothing: the face is always tried.
    return std::isnan(nearest) ? -std::numeric_limits<double>::infinity() : nearest;
}

// Not yet worked out for the face.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

} // namespace

CHiddenPointGrid::CHiddenPointGrid(std::vector<POINT2D> points, std::vector<double> limits)
    : m_points(std::move(points)), m_limits(std::move(limits)), m_hidden(m_points.size(), 0)
{
    BOX2D all{kHuge, kHuge, -kHuge, -kHuge};
    int32_t finite = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const POINT2D& p = m_points[i];
        if (std::isnan(m_limits[i]))
            continue;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            m_odd.push_back(int32_t(i));
            continue;
        }
        all.xmin = std::min(all.xmin, p.x);
        all.ymin = std::min(all.ymin, p.y);
        all.xmax = std::max(all.xmax, p.x);
        all.ymax = std::max(all.ymax, p.y);
        ++finite;
    }
    if (finite == 0)
        return;
    // About one cell per point, in the points' proportions.
    const double width = std::max(all.xmax - all.xmin, kEps);
    const double height = std::max(all.ymax - all.ymin, kEps);
    const double columns = std::clamp(std::sqrt(double(finite) * width / height), 1.0, kMostPerAxis);
    const double rows = std::clamp(double(finite) / columns, 1.0, kMostPerAxis);
    m_columns = int32_t(std::ceil(columns));
    m_rows = int32_t(std::ceil(rows));
    m_xmin = all.xmin;
    m_ymin = all.ymin;
    m_cellWidth = width / m_columns;
    m_cellHeight = height / m_rows;
    FillCellLists(m_columns, m_rows, int32_t(m_points.size()),
                  [&](int32_t i, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1) {
                      const POINT2D& p = m_points[size_t(i)];
                      return !std::isnan(m_limits[size_t(i)]) &&
                             CellRange({p.x, p.y, p.x, p.y}, c0, r0, c1, r1);
                  },
                  m_starts, m_entries);
}

bool CHiddenPointGrid::CellRange(const BOX2D& box, int32_t& c0, int32_t& r0, int32_t& c1,
                                 int32_t& r1) const
{
    if (m_columns == 0 || !std::isfinite(box.xmin + box.ymin + box.xmax + box.ymax))
        return false;
    // Rounding, the division and the clamp all keep order, so a point inside a face's box
    // always falls in one of the cells the box reaches.
    const auto cell = [](double v, double origin, double size, int32_t count) {
        return int32_t(std::clamp(std::floor((v - origin) / size), 0.0, double(count - 1)));
    };
    c0 = cell(box.xmin, m_xmin, m_cellWidth, m_columns);
    c1 = cell(box.xmax, m_xmin, m_cellWidth, m_columns);
    r0 = cell(box.ymin, m_ymin, m_cellHeight, m_rows);
    r1 = cell(box.ymax, m_ymin, m_cellHeight, m_rows);
    return true;
}

bool CHiddenPointGrid::FaceHides(const FACE_POLYGON& face, const BOX2D& box,
                                 const BOX2D& g, size_t i) const
{
    const POINT2D& point = m_points[i];
    const BOX2D around{point.x - Tol(point.x), point.y - Tol(point.y), point.x + Tol(point.x),
                       point.y + Tol(point.y)};
    if (!(g.xmax >= around.xmin && g.xmin <= around.xmax && g.ymax >= around.ymin &&
          g.ymin <= around.ymax) ||
        !BoxHolds(box, point))
        return false;
    for (const auto& hole : face.holes)
        if (ClassifyPointInPolygon(point, hole->projected.data(), int(hole->projected.size())))
            return false;
    if (!ClassifyPointInPolygon(point, face.projected.data(), int(face.projected.size())))
        return false;
    return PlaneDepth(face.plane, point.x, point.y) < m_limits[i];
}

void CHiddenPointGrid::TryPoint(const FACE_POLYGON& face, const BOX2D& box,
                                const BOX2D& groupBox, double& nearest, size_t i)
{
    if (m_hidden[i])
        return;
    // The bound of the face's depth, worked out once a point is near.
    if (std::isnan(nearest))
        nearest = NearestDepth(face.plane, Widened(box));
    // No point of the face lies nearer than the bound: a limit not below it is not reached.
    if (nearest >= m_limits[i])
        return;
    if (FaceHides(face, box, groupBox, i))
        m_hidden[i] = 1;
}

void CHiddenPointGrid::MarkHidden(const CFaceModel& model)
{
    if (m_columns == 0 && m_odd.empty())
        return;
    for (const auto& group : model.Groups()) {
        if (group->box.xmin > group->box.xmax)
            continue;
        for (const auto& face : group->faces) {
            if (face->id == -1 || face->edgeOn)
                continue;
            const BOX2D box = BoxOfPoints(face->projected);
            const BOX2D wide = Widened(box);
            // A box that is not a number holds no point.
            if (!(wide.xmin <= wide.xmax && wide.ymin <= wide.ymax))
                continue;
            double nearest = kUnknown;
            for (int32_t i : m_odd)
                TryPoint(*face, box, group->box, nearest, size_t(i));
            int32_t c0, r0, c1, r1;
            if (!CellRange(wide, c0, r0, c1, r1)) {
                // A box without finite sides: every point is tried.
                for (size_t i = 0; i < m_points.size(); ++i)
                    if (!std::isnan(m_limits[i]))
                        TryPoint(*face, box, group->box, nearest, i);
                continue;
            }
            for (int32_t r = r0; r <= r1; ++r)
                for (int32_t c = c0; c <= c1; ++c) {
                    const size_t cell = size_t(r) * size_t(m_columns) + size_t(c);
                    for (int32_t k = m_starts[cell]; k < m_starts[cell + 1]; ++k)
                        TryPoint(*face, box, group->box, nearest, size_t(m_entries[size_t(k)]));
                }
        }
    }
}
