// Splitting a roof into roof planes: one plane per generated face, lying at the roof's level
// with the face's eave as its reference line, so that its heights are those of the face.

#include "architecture/Roof.h"
#include "architecture/RoofPlane.h"

#include "geometry/Polygons.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/ToolbarComboSeam.h"
#include "model/UndoRecords.h"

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

    window->DiscardRedo();
    window->PushUndo(std::make_unique<CCaptionUndoRecord>(IDS_UNDO_SPLIT_ROOF));
    Erase();
    int32_t records = 3;
    for (size_t k = 0; k < edges.size(); ++k) {
        const CRoofEdge& edge = *edges[k];
        const std::vector<POINT3D>& outline = outlines[k];
        auto plane = std::make_unique<CRoofPlane>(window);
        plane->AssignNewId();
        plane->SetVertexXY(0, outline[0].x, outline[0].y);
        for (size_t i = 1; i < outline.size(); ++i)
            plane->AppendVertex(outline[i].x, outline[i].y, 0.0);
        plane->LoadDefaults();
        plane->SetTexture(m_roofTexture);
        plane->SetElevation(m_elevation);
        plane->SetThickness(m_thickness);
        plane->SetShowReference(0);
        plane->SetSlope(100.0 * std::tan(edge.slope * kDegToRad));
        SEGMENT2D reference;
        reference.Set(edge.workingLine.start.x, edge.workingLine.start.y, edge.workingLine.end.x,
                      edge.workingLine.end.y);
        plane->SetReferenceLine(reference);
        plane->FinishVertices();
        CRoofPlane* added = plane.release();
        window->GetObjects().Add(added);
        added->Regenerate();
        added->FollowParents();
        added->FinishGeometry();
        added->UpdateExtents();
        added->Draw();
        window->PushUndo(std::make_unique<CCreateUndoRecord>(added, true));
        ++records;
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
