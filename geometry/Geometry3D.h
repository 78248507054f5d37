#pragma once
// 3D lines and planes: distances, intersections, and spherical coordinates
// (radius, azimuth, polar angle in radians, kept in a POINT3D as x, y, z).

#include "geometry/Records.h"

// Distance from the line: the given line for mode 1, else the line through the two points.
// Should the line have no direction, the distance to its origin (the first point).
double DistancePointLine3D(int mode, const POINT3D& point, const SEGMENT3D& twoPoints,
                           const LINE3D& line);
// 1 with the crossing point; 0 when the line is parallel to the plane.
int IntersectLineWithPlane(const LINE3D& line, const PLANE3D& plane, POINT3D& point);
// 1 when the crossing lies within the segment's range on every axis; the point is written
// whenever the line is not parallel. A degenerate segment meets the plane when its start
// lies on it.
int IntersectSegmentWithPlane(const SEGMENT3D& segment, const PLANE3D& plane, POINT3D& point);
// 59 for a negative azimuth or polar angle, 60 for a polar angle above pi, 1 for an angle
// that is not finite; a radius <= 1e-7 gives the origin.
int SphericalToCartesian(const POINT3D& spherical, POINT3D& point);
void CartesianToSpherical(const POINT3D& vector, POINT3D& spherical);
// The view records hold 3D vectors in their third to fifth doubles; so does the result.
void CrossProductOfNormals(const double a[5], const double b[5], double result[5]);

// Raises every point of a list by lift (a story's level in a 3D scene).
template <class Points>
void LiftPoints(Points& points, double lift)
{
    for (POINT3D& p : points)
        p.z += lift;
}
