/*
 * Builds finished lines, circles, arcs and hatches from plain coordinates and moves layers between
 * windows by name. The line, circle and arc routines share one path: set the vertices, take an id,
 * fill the joint slots, Rejoin, set the appearance, then pass the object to AddCreatedObject.
 * Vertices come before joints because a joint is looked up at the vertex's position.
 */
#include "drafting/ObjectCreation.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Hatch.h"
#include "drafting/Line.h"
#include "geometry/PlanRoutines.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/LineType.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {


constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Angles closer than this make no arc.
constexpr double kSmallestArcAngle = 0.009999899;

POINT2D PointAt(const POINT2D& centre, double radius, double degrees)
{
    return {centre.x + radius * std::cos(degrees * kDegToRad),
            centre.y + radius * std::sin(degrees * kDegToRad)};
}

} // namespace

// Takes ownership and passes it to the window's object set; the returned pointer is only a
// reference to the object there. No id is assigned here, so the caller does that first. The box is
// measured last, when the geometry has its final shape.
CDrawObject* AddCreatedObject(CDrawWnd* window, std::unique_ptr<CDrawObject> object)
{
    CDrawObject* added = object.get();
    window->GetObjects().Add(object.release());
    // The object follows its joints now, as every regeneration makes it (a vertex joined to a
    // joint already standing within the tolerance takes that joint's place; an arc or circle
    // takes its radius and angles from its points): it saves the same before and after one.
    added->FollowNodes();
    added->Regenerate();
    added->FollowParents();
    added->FinishGeometry();
    added->UpdateExtents();
    return added;
}

CLine* CreateLineObject(CDrawWnd* window, int32_t colour, const std::string& lineType,
                        const POINT2D& start, const POINT2D& end)
{
    auto line = std::make_unique<CLine>(window);
    line->SetVertexXY(0, start.x, start.y);
    line->SetVertexXY(1, end.x, end.y);
    line->AssignNewId();
    line->ConnectVertexToNode(0);
    line->ConnectVertexToNode(1);
    line->Rejoin();
    line->SetColour(colour);
    line->SetLineThickness(1);
    line->SetLineType(FindLineType(lineType));
    return static_cast<CLine*>(AddCreatedObject(window, std::move(line)));
}

CCircle* CreateCircleObject(CDrawWnd* window, int32_t colour, const std::string& lineType,
                            const POINT2D& centre, double radius)
{
    auto circle = std::make_unique<CCircle>(window);
    circle->SetVertexXY(0, centre.x, centre.y);
    // Vertex 1 fixes the radius as a point: centre (2,3) with radius 5 puts it at (2,8).
    circle->SetVertexXY(1, centre.x, centre.y + radius);
    circle->AssignNewId();
    circle->ConnectVertexToNode(0);
    circle->ConnectVertexToNode(1);
    circle->Rejoin();
    circle->SetColour(colour);
    circle->SetRadius(radius);
    circle->SetLineType(FindLineType(lineType));
    return static_cast<CCircle*>(AddCreatedObject(window, std::move(circle)));
}

CArc* CreateArcObject(CDrawWnd* window, int32_t colour, const std::string& lineType,
                      const POINT2D& centre, double radius, double firstAngle,
                      double secondAngle)
{
    NormalizeAngle(firstAngle);
    NormalizeAngle(secondAngle);
    // A full turn ends here too: 0 and 360 both normalize to 0, so no arc is made.
    if (std::fabs(firstAngle - secondAngle) < kSmallestArcAngle)
        return nullptr;
    double endAngle = secondAngle;
    // The end is raised so that the mean of the two angles falls on the arc. From 350 to 10 the
    // end becomes 370 and the middle 360; without the raise the middle would be 180, on the
    // opposite side of the circle.
    while (endAngle < firstAngle)
        endAngle += 360.0;
    auto arc = std::make_unique<CArc>(window);
    const POINT2D first = PointAt(centre, radius, firstAngle);
    const POINT2D second = PointAt(centre, radius, secondAngle);
    const POINT2D middle = PointAt(centre, radius, (firstAngle + endAngle) / 2.0);
    // Vertex 3 is the centre, 1 the start, 0 the end and 2 the middle of the arc. The loop below
    // joins only 0 to 2, so the centre gets no joint.
    arc->SetVertexXY(3, centre.x, centre.y);
    arc->SetVertexXY(1, first.x, first.y);
    arc->SetVertexXY(0, second.x, second.y);
    arc->SetVertexXY(2, middle.x, middle.y);
    arc->AssignNewId();
    for (int i = 0; i < 3; ++i)
        arc->ConnectVertexToNode(i);
    arc->Rejoin();
    arc->SetColour(colour);
    arc->SetRadius(radius);
    arc->SetAngles(firstAngle, endAngle);
    arc->SetLineType(FindLineType(lineType));
    return static_cast<CArc*>(AddCreatedObject(window, std::move(arc)));
}

CHatch* CreateHatchFromPoints(CDrawWnd* window, const POINT2D* points, int n,
                              int32_t backgroundColour, int32_t hatchColour, int32_t bitmapPattern)
{
    // A negative count is sized as zero, and the points are then not read; n itself is passed on
    // unchanged.
    std::vector<double> x(static_cast<size_t>(std::max(n, 0))), y(x.size());
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = points[i].x;
        y[size_t(i)] = points[i].y;
    }
    return CreateHatchFromXY(window, x.data(), y.data(), n, backgroundColour, hatchColour,
                             bitmapPattern);
}

CLayer* MapObjectLayer(CDrawObject& object, const CDrawWnd& source, const CDrawWnd& target,
                       int32_t layerId)
{
    const CLayer* layer = source.GetLayerTable().FindById(layerId, false);
    if (!layer)
        return nullptr;
    // Layers are matched by name because ids belong to each window's own table: a layer with id 7
    // in the source may have id 3 in the target, and the object then gets 3.
    CLayer* mapped = target.GetLayerTable().FindByName(layer->GetName(), false);
    if (!mapped)
        return nullptr;
    object.SetLayerId(mapped->GetId());
    return mapped;
}

