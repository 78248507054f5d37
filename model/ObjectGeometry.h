#pragma once
// The plan-geometry routines that take a drawing object: the centre line of a two-ended
// body (wall, beam, strip footing) and the centre, mean point and mean radius of an
// object's outline vertices. The geometry itself is in geometry/PlanRoutines.h and
// geometry/Polygons.h; these read the object's vertices, thickness and delta.

#include "geometry/Records.h"

class CDrawObject;

// The middle line of the object's body: its strip from vertex 0 to vertex 1 with the
// thickness as width and the delta as the part left of the axis, from the midpoint of the
// start corners to the midpoint of the end corners. False (segment unchanged) for an object
// with fewer than two vertices.
bool GetStripCentreLine(const CDrawObject& object, SEGMENT2D& segment);
// The area centroid of the object's vertices (PolygonCentroid).
void GetObjectCentroid(const CDrawObject& object, double& x, double& y);
// The mean point of the object's vertices.
void GetObjectVertexMean(const CDrawObject& object, POINT2D& mean);
// The mean distance of the object's vertices from their mean point.
double GetObjectMeanRadius(const CDrawObject& object);
