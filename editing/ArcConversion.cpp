#include "editing/ArcConversion.h"

#include "architecture/Wall.h"
#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "geometry/Tolerance.h"
#include "model/DrawWnd.h"
#include "model/LocalRegeneration.h"
#include "model/ObjectClassification.h"
#include "model/TypeCodes.h"
#include "model/UndoRecords.h"
#include "structure/Beam.h"
#include "structure/MemberOutline.h"

#include <cmath>
#include <memory>

namespace {

const bool installed = [] {
    SetArcConversion([](CDrawWnd& window, CDrawObject& curve, int32_t kind, int32_t pieces) {
        CArcConversion::Convert(window, curve, kind, pieces);
    });
    return true;
}();

// Centre, radius, start and counter-clockwise sweep (degrees) of the curve; false when it has
// none of either.
bool CurveOf(const CDrawObject& curve, POINT2D& centre, double& radius, double& start, double& sweep)
{
    if (const auto* arc = dynamic_cast<const CArc*>(&curve)) {
        centre = arc->GetCentre();
        radius = arc->GetRadius();
        start = arc->GetStartAngle();
        const double end = arc->GetEndAngle();
        // The arc runs counter-clockwise from start to end, across 0 when the end is smaller.
        sweep = end - start;
        if (std::fabs(sweep) <= Tol(start))
            return false;
        if (sweep < 0.0)
            sweep += 360.0;
        sweep = std::fmin(sweep, 360.0);
    } else if (const auto* circle = dynamic_cast<const CCircle*>(&curve)) {
        centre = {circle->X(0), circle->Y(0)};
        radius = circle->GetRadius();
        // From the rim point the user gave, so that the first joint lies where it was clicked.
        const double dx = circle->X(1) - centre.x, dy = circle->Y(1) - centre.y;
        start = std::fabs(dx) <= kEps && std::fabs(dy) <= kEps ? 0.0 : std::atan2(dy, dx) / kDegToRad;
        sweep = 360.0;
    } else {
        return false;
    }
    return std::isfinite(radius) && radius > kEps && std::isfinite(start) && std::isfinite(sweep) &&
           std::isfinite(centre.x) && std::isfinite(centre.y);
}

// Takes the piece into the window as the placing commands do; false (and the piece freed)
// when the same piece is there already.
bool AddWall(CDrawWnd& window, std::unique_ptr<CWall> wall, std::vector<CWall*>& added)
{
    // The alignment is taken along the curve's run; the stored direction then turns rightwards
    // and DELTA stays with it, so the body keeps its side of the curve.
    wall->ApplyRequestedDelta();
    wall->NormalizeDirection();
    if (AddObjectUnlessDuplicate(wall.get(), window))
        return false;
    CWall* placed = wall.release();
    placed->Rejoin();
    placed->Regenerate();
    placed->FollowParents();
    placed->FinishGeometry();
    placed->UpdateExtents();
    placed->Draw();
    window.PushUndo(std::make_unique<CCreateUndoRecord>(placed, true));
    added.push_back(placed);
    return true;
}

bool AddBeam(CDrawWnd& window, std::unique_ptr<CBeam> beam)
{
    beam->ApplyDrawnOffset();
    beam->OrientMember();
    if (FindDuplicateObject(*beam, window))
        return false;
    const int counter = beam->IsPanel() ? COUNTER_PANEL : COUNTER_BEAM;
    window.SetNamingCounter(counter, window.GetNamingCounter(counter) + 1);
    CBeam* placed = beam.release();
    window.GetObjects().Add(placed);
    FreeOffsetEnds(*placed);
    placed->Rejoin();
    placed->Regenerate();
    placed->FollowParents();
    placed->FinishGeometry();
    placed->UpdateExtents();
    placed->Render(false);
    window.PushUndo(std::make_unique<CCreateUndoRecord>(placed, true));
    return true;
}

} // namespace

std::vector<POINT2D> CArcConversion::ChordPoints(const CDrawObject& curve, int32_t pieces)
{
    (void)installed;
    POINT2D centre{};
    double radius = 0.0, start = 0.0, sweep = 0.0;
    if (pieces < 1 || !CurveOf(curve, centre, radius, start, sweep))
        return {};
    std::vector<POINT2D> points;
    points.reserve(size_t(pieces) + 1);
    for (int32_t i = 0; i <= pieces; ++i) {
        const double a = (start + sweep * double(i) / double(pieces)) * kDegToRad;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    // A closed curve ends exactly on its first point, so the last piece shares its joint.
    if (sweep >= 360.0)
        points.back() = points.front();
    return points;
}

int32_t CArcConversion::Convert(CDrawWnd& window, CDrawObject& curve, int32_t kind, int32_t pieces)
{
    if (kind != OBJ_WALL && kind != OBJ_BEAM && kind != OBJ_PANEL)
        return 0;
    const std::vector<POINT2D> points = ChordPoints(curve, pieces);
    int32_t made = 0;
    std::vector<CWall*> walls;
    std::vector<int32_t> placedIds;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        std::unique_ptr<CDrawObject> piece;
        if (kind == OBJ_WALL)
            piece = std::make_unique<CWall>(&window, OBJ_WALL);
        else
            piece = std::make_unique<CBeam>(&window, OBJ_BEAM, kind == OBJ_PANEL ? CBeam::SUBTYPE_PANEL : 5);
        piece->AssignNewId();
        piece->SetVertexXY(0, points[i].x, points[i].y);
        piece->SetVertexXY(1, points[i + 1].x, points[i + 1].y);
        if (kind == OBJ_WALL) {
            auto* wall = static_cast<CWall*>(piece.get());
            wall->AttachEndToNode(0);
            wall->AttachEndToNode(1);
        } else {
            auto* beam = static_cast<CBeam*>(piece.get());
            beam->AttachEndToNode(0);
            beam->AttachEndToNode(1);
        }
        // Ends so close that they found one joint make no piece.
        if (piece->GetNodeId(0) == piece->GetNodeId(1))
            continue;
        const int32_t id = piece->GetId();
        const bool placed =
            kind == OBJ_WALL
                ? AddWall(window, std::unique_ptr<CWall>(static_cast<CWall*>(piece.release())), walls)
                : AddBeam(window, std::unique_ptr<CBeam>(static_cast<CBeam*>(piece.release())));
        if (placed) {
            ++made;
            placedIds.push_back(id);
        }
    }
    // The new walls join their neighbours at once, as a regeneration would leave them.
    for (CWall* wall : walls)
        if (window.FindObjectById(wall->GetId()) == wall)
            wall->UpdateInPlace();
    // Each piece was cut at its joints when it came, before the next one stood there: the
    // pieces and what meets them are cut again around all of them, as a whole regeneration
    // (and the redo of the step) leaves them.
    CLocalRegeneration around;
    for (int32_t id : placedIds)
        if (const CDrawObject* piece = window.FindObjectById(id))
            around.Note(*piece);
    around.RegenerateAround(window);
    window.RemoveFreeNodes();
    return made;
}
