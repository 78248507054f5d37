// Splitting a roof into roof planes: one plane per generated face, lying at the roof's level
// with the face's eave as its reference line, so that its heights are those of the face.

#include "architecture/Roof.h"

#include "architecture/RoofPlane.h"
#include "drafting/ObjectCreation.h"

#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

enum : int32_t {
    IDS_UNDO_SPLIT_ROOF = 3540,
};

double PolygonPlanArea(const std::vector<POINT3D>& polygon)
{
    std::vector<POINT2D> plan;
    plan.reserve(polygon.size());
    for (const POINT3D& p : polygon)
        plan.push_back({p.x, p.y});
    if (!plan.empty())
        plan.push_back(plan.front());
    return PolygonArea(plan.data(), int(plan.size()));
}

double Cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The polygon cut into triangles by clipping ears (in plan); the polygon as it is when its
// corners lie in one plane. A lid is a handful of corners: the square cost does not matter.
std::vector<std::vector<POINT3D>> PlanarPieces(const std::vector<POINT3D>& polygon, double tolerance)
{
    const POINT3D& a = polygon[0];
    bool flat = true;
    // The plane through the first corner and the two that span the most area with it.
    double nx = 0.0, ny = 0.0, nz = 0.0, best = 0.0;
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        const POINT3D& b = polygon[i];
        const POINT3D& c = polygon[i + 1];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        const double size = std::hypot(cx, cy, cz);
        if (size > best) {
            best = size;
            nx = cx / size;
            ny = cy / size;
            nz = cz / size;
        }
    }
    for (const POINT3D& p : polygon)
        flat = flat && std::fabs(nx * (p.x - a.x) + ny * (p.y - a.y) + nz * (p.z - a.z)) <= tolerance;
    if (flat)
        return {polygon};
    std::vector<std::vector<POINT3D>> pieces;
    std::vector<POINT3D> left = polygon;
    double turn = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
        const POINT3D& p = left[i];
        const POINT3D& q = left[(i + 1) % left.size()];
        turn += Cross2(p.x, p.y, q.x, q.y);
    }
    const double sense = turn < 0.0 ? -1.0 : 1.0;
    while (left.size() > 3) {
        const size_t n = left.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            const POINT3D& p = left[(i + n - 1) % n];
            const POINT3D& q = left[i];
            const POINT3D& r = left[(i + 1) % n];
            if (sense * Cross2(q.x - p.x, q.y - p.y, r.x - q.x, r.y - q.y) <= 0.0)
                continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n)
                    continue;
                const POINT3D& t = left[k];
                empty = !(sense * Cross2(q.x - p.x, q.y - p.y, t.x - p.x, t.y - p.y) > 0.0 &&
                          sense * Cross2(r.x - q.x, r.y - q.y, t.x - q.x, t.y - q.y) > 0.0 &&
                          sense * Cross2(p.x - r.x, p.y - r.y, t.x - r.x, t.y - r.y) > 0.0);
            }
            if (empty)
                ear = i;
        }
        if (ear == n)
            ear = 0;   // no ear for rounding: cut the first corner off all the same
        pieces.push_back({left[(ear + n - 1) % n], left[ear], left[(ear + 1) % n]});
        left.erase(left.begin() + std::ptrdiff_t(ear));
    }
    pieces.push_back(left);
    return pieces;
}

}  // namespace

bool CRoof::SplitIntoPlanes()
{
    CDrawWnd* window = m_window;
    if (!window || window->FindObjectById(m_id) != this)
        return false;
    // Every face first: a face that cannot close would be lost with the roof.
    std::vector<std::vector<POINT3D>> outlines;
    std::vector<const CRoofEdge*> edges;
    for (const auto& edge : m_edges) {
        if (edge->faceLines.size() < 3)
            continue;
        std::vector<POINT3D> outline;
        if (!edge->WalkOutline(outline))
            return false;
        // A face without area in plan (an upright gable) makes no plane.
        if (std::fabs(PolygonPlanArea(outline)) <= 1e-9 * (1.0 + OutlineDoubleArea()))
            continue;
        outlines.push_back(std::move(outline));
        edges.push_back(edge.get());
    }
    std::vector<std::vector<POINT3D>> lids;
    for (const std::vector<POINT3D>& step : m_stepFaces)
        if (std::fabs(PolygonPlanArea(step)) > 1e-9 * (1.0 + OutlineDoubleArea()))
            lids.push_back(step);

    window->DiscardRedo();
    window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_SPLIT_ROOF));
    Erase();
    int32_t records = 3;
    auto addPlane = [&](const std::vector<POINT3D>& outline, double slope, const SEGMENT2D& reference,
                        double elevation) {
        auto plane = std::make_unique<CRoofPlane>(window);
        plane->AssignNewId();
        plane->SetVertexXY(0, outline[0].x, outline[0].y);
        for (size_t i = 1; i < outline.size(); ++i)
            plane->AppendVertex(outline[i].x, outline[i].y, 0.0);
        plane->LoadDefaults();
        plane->SetTexture(m_roofTexture);
        plane->SetElevation(elevation);
        plane->SetThickness(m_thickness);
        plane->SetShowReference(0);
        plane->SetSlope(slope);
        plane->SetReferenceLine(reference);
        plane->FinishVertices();
        CDrawObject* added = AddCreatedObject(window, std::move(plane));
        added->Draw();
        window->PushUndo(std::make_unique<CCreateUndoRecord>(added, true));
        ++records;
    };
    for (size_t k = 0; k < edges.size(); ++k) {
        const CRoofEdge& edge = *edges[k];
        SEGMENT2D reference;
        reference.Set(edge.workingLine.start.x, edge.workingLine.start.y, edge.workingLine.end.x,
                      edge.workingLine.end.y);
        addPlane(outlines[k], 100.0 * std::tan(edge.slope * kDegToRad), reference, m_elevation);
    }
    // A part of the roof walled in by steps is closed by a lid through the steps' tops, or
    // the planes would leave a hole there. The tops need not lie in one plane: the lid then
    // goes over in triangles, each a plane rising from a level line through its lowest
    // corner. The upright steps themselves have no area in plan and no plane can stand
    // upright: they are not carried over.
    for (const std::vector<POINT3D>& lid : lids)
        for (const std::vector<POINT3D>& piece : PlanarPieces(lid, 1e-9 * (1.0 + std::sqrt(OutlineDoubleArea())))) {
            const POINT3D& a = piece[0];
            const POINT3D& b = piece[1];
            const POINT3D& c = piece[2];
            // The plane z = a.z + gx (x - a.x) + gy (y - a.y).
            const double det = Cross2(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
            if (std::fabs(det) <= 1e-12 * (1.0 + OutlineDoubleArea()))
                continue;
            const double gx = Cross2(b.z - a.z, b.y - a.y, c.z - a.z, c.y - a.y) / det;
            const double gy = Cross2(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z) / det;
            const double rise = std::hypot(gx, gy);
            const POINT3D low = *std::min_element(piece.begin(), piece.end(),
                                                  [](const POINT3D& p, const POINT3D& q) { return p.z < q.z; });
            SEGMENT2D reference;
            if (rise <= 1e-12)
                reference.Set(a.x, a.y, b.x, b.y);
            else
                reference.Set(low.x, low.y, low.x - gy / rise, low.y + gx / rise);
            addPlane(piece, 100.0 * rise, reference, m_elevation + (rise <= 1e-12 ? a.z : low.z));
        }

    Disconnect();
    std::vector<std::unique_ptr<CDrawObject>> removed;
    // Ids are unique in a window: the first object with the roof's id is the roof.
    removed.emplace_back(window->GetObjects().RemoveByKey(m_id));
    RequestPictureRefresh();
    // The record keeps the roof from here on: nothing of it may be touched after this.
    window->PushUndo(std::make_unique<CDeleteUndoRecord>(std::move(removed), true));
    window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_SPLIT_ROOF));
    window->NumberUndoGroup(records);
    window->UpdateExtents();
    return true;
}
