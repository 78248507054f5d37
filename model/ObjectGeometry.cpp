/*
 * Each function here unpacks a drawing object's vertices, or the strip built on its axis, for a
 * plan-geometry routine and keeps nothing between calls.
 */
#include "model/ObjectGeometry.h"

#include "geometry/PlanRoutines.h"
#include "geometry/Polygons.h"
#include "model/DrawObject.h"

bool GetStripCentreLine(const CDrawObject& object, SEGMENT2D& segment)
{
    // Checked before any coordinate is read, since vertex 1 is needed below.
    if (object.GetVertexCount() < 2)
        return false;
    POINT2D c[4];
    MakeStripCornerPoints(c, object.X(0), object.Y(0), object.X(1), object.Y(1), object.GetThickness(),
                          object.GetDelta());
    // Averaging each pair gives the middle of the body, not the axis: start corners (0, -1) and
    // (0, 3) give (0, 1).
    segment.Set((c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2, (c[2].x + c[3].x) / 2, (c[2].y + c[3].y) / 2);
    return true;
}

void GetObjectCentroid(const CDrawObject& object, double& x, double& y)
{
    const std::vector<POINT2D> points = object.GetVertexPoints();
    PolygonCentroid(points.data(), static_cast<int>(points.size()), x, y);
}

void GetObjectVertexMean(const CDrawObject& object, POINT2D& mean)
{
    const std::vector<POINT2D> points = object.GetVertexPoints();
    mean = VertexMean(points.data(), static_cast<int>(points.size()));
}

double GetObjectMeanRadius(const CDrawObject& object)
{
    const std::vector<POINT2D> points = object.GetVertexPoints();
    return MeanRadius(points.data(), static_cast<int>(points.size()));
}
