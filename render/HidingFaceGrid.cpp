#include "render/HidingFaceGrid.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "render/CellLists.h"
#include "render/FaceModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// The cells one face may take before it goes to the list every query reads.
constexpr int64_t kMostCellsPerFace = 64;
// A face seen from the side lies this far away in the hiding test: it hides nothing.
constexpr double kSideOnDepth = 1e50;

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

} // namespace

CHidingFaceGrid::CHidingFaceGrid(const CFaceModel& model)
{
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
            m_faces.push_back({face.get(), box, group->box, NearestDepth(face->plane, wide)});
        }
    }
    if (m_faces.empty())
        return;
    std::stable_sort(m_faces.begin(), m_faces.end(),
                     [](const FACE& a, const FACE& b) { return a.nearest < b.nearest; });

    // Cells about the size of a typical face, over the faces with a finite box.
    BOX2D all{kHuge, kHuge, -kHuge, -kHuge};
    std::vector<double> widths, heights;
    for (const FACE& f : m_faces) {
        const BOX2D wide = Widened(f.box);
        if (!std::isfinite(wide.xmin + wide.ymin + wide.xmax + wide.ymax))
            continue;
        all.xmin = std::min(all.xmin, wide.xmin);
        all.ymin = std::min(all.ymin, wide.ymin);
        all.xmax = std::max(all.xmax, wide.xmax);
        all.ymax = std::max(all.ymax, wide.ymax);
        widths.push_back(wide.xmax - wide.xmin);
        heights.push_back(wide.ymax - wide.ymin);
    }
    if (!widths.empty()) {
        const double width = std::max(all.xmax - all.xmin, kEps);
        const double height = std::max(all.ymax - all.ymin, kEps);
        SizeCellGrid(width, height, widths, heights, m_faces.size(), m_columns, m_rows);
        m_xmin = all.xmin;
        m_ymin = all.ymin;
        m_cellWidth = width / m_columns;
        m_cellHeight = height / m_rows;
    }

    // Faces over too many cells are looked at by every query instead; the cells list the
    // rest in the faces' nearest-first order.
    std::vector<uint8_t> large(m_faces.size(), 0);
    for (size_t i = 0; i < m_faces.size(); ++i) {
        int32_t c0, r0, c1, r1;
        if (!CellRange(Widened(m_faces[i].box), c0, r0, c1, r1) ||
            int64_t(c1 - c0 + 1) * int64_t(r1 - r0 + 1) > kMostCellsPerFace) {
            large[i] = 1;
            m_large.push_back(int32_t(i));
        }
    }
    FillCellLists(m_columns, m_rows, int32_t(m_faces.size()),
                  [&](int32_t i, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1) {
                      return !large[size_t(i)] &&
                             CellRange(Widened(m_faces[size_t(i)].box), c0, r0, c1, r1);
                  },
                  m_starts, m_entries);
}

bool CHidingFaceGrid::CellRange(const BOX2D& box, int32_t& c0, int32_t& r0, int32_t& c1,
                                int32_t& r1) const
{
    if (m_columns == 0 || !std::isfinite(box.xmin + box.ymin + box.xmax + box.ymax))
        return false;
    // Rounding, the division and the clamp all keep order, so a point inside a face's box
    // always falls in one of the face's cells.
    const auto cell = [](double v, double origin, double size, int32_t count) {
        return int32_t(std::clamp(std::floor((v - origin) / size), 0.0, double(count - 1)));
    };
    c0 = cell(box.xmin, m_xmin, m_cellWidth, m_columns);
    c1 = cell(box.xmax, m_xmin, m_cellWidth, m_columns);
    r0 = cell(box.ymin, m_ymin, m_cellHeight, m_rows);
    r1 = cell(box.ymax, m_ymin, m_cellHeight, m_rows);
    return true;
}

bool CHidingFaceGrid::FaceHides(const FACE& f, const POINT2D& point, const BOX2D& around,
                                double limit) const
{
    const BOX2D& g = f.groupBox;
    if (!(g.xmax >= around.xmin && g.xmin <= around.xmax && g.ymax >= around.ymin &&
          g.ymin <= around.ymax) ||
        !BoxHolds(f.box, point))
        return false;
    const FACE_POLYGON& face = *f.face;
    for (const auto& hole : face.holes)
        if (ClassifyPointInPolygon(point, hole->projected.data(), int(hole->projected.size())))
            return false;
    if (!ClassifyPointInPolygon(point, face.projected.data(), int(face.projected.size())))
        return false;
    return PlaneDepth(face.plane, point.x, point.y) < limit;
}

bool CHidingFaceGrid::WalkHides(const int32_t* begin, const int32_t* end, const POINT2D& point,
                                const BOX2D& around, double limit) const
{
    for (const int32_t* k = begin; k != end; ++k) {
        const FACE& f = m_faces[size_t(*k)];
        // This face and all after it lie at least as deep as the limit wherever they hold
        // the point.
        if (f.nearest >= limit)
            break;
        if (FaceHides(f, point, around, limit))
            return true;
    }
    return false;
}

bool CHidingFaceGrid::Hides(const POINT2D& point, double limit) const
{
    // Nothing is nearer than a limit that is not a number.
    if (m_faces.empty() || std::isnan(limit))
        return false;
    const BOX2D around{point.x - Tol(point.x), point.y - Tol(point.y), point.x + Tol(point.x),
                       point.y + Tol(point.y)};
    int32_t c, r, c1, r1;
    if (CellRange({point.x, point.y, point.x, point.y}, c, r, c1, r1)) {
        const size_t cell = size_t(r) * size_t(m_columns) + size_t(c);
        if (WalkHides(m_entries.data() + m_starts[cell], m_entries.data() + m_starts[cell + 1],
                      point, around, limit))
            return true;
    }
    return WalkHides(m_large.data(), m_large.data() + m_large.size(), point, around, limit);
}
