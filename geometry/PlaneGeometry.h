#pragma once
// 2D routines under plan drawing, snapping, hit testing and editing: distances, line forms,
// angles (degrees, radians and the pseudo-angle of arcs), quadrants, points on circles,
// rotation, point on segment, canonical polygon start and orientation, convexity. Every
// comparison follows the tolerance rule of Tolerance.h.

#include "geometry/Records.h"

struct ARC_RECORD;

double Distance2D(const POINT2D& p, const POINT2D& q);
double Distance3D(const POINT3D& p, const POINT3D& q);
// Signed distance from the infinite line through the segment, positive on the side away
// from the origin; the distance to the start for a segment shorter than 1e-7 in x and y; the
// value of the unnormalised line when the segment is too short to normalise.
double SignedDistanceToSegmentLine(const POINT2D& p, const SEGMENT2D& segment);
// Perpendicular distance from the line; 0 for a line without direction.
double DistancePointParamLine(const POINT2D& p, const PARAMLINE2D& line);
// The distance to the nearer end of the arc (the end point wins a tie within tolerance).
double DistanceToNearerArcEnd(const ARC_RECORD& arc, const POINT2D& p);
// Distance from the arc: from its circle where the point's direction lies within the sweep,
// else from the nearer end.
double DistancePointArc(const ARC_RECORD& arc, const POINT2D& p);

// Mode 0 fills the parametric line from the implicit one (3 for a degenerate line), mode 1
// the implicit from the parametric one; any other mode returns 1.
int ConvertLine2D(int mode, LINE2D& implicit, PARAMLINE2D& parametric);

inline double RadiansToDegrees(double a) { return a * 57.2957795131; }
// 1..4; the +x and +y axes and the zero vector belong to 1, -x to 2, -y to 4.
int QuadrantOfVector(const POINT2D& v);
// Every caller passes mode 0: the quadrant of the vector; the angle is not used.
int ClassifyAngle(int mode, const POINT2D& vector, double angle);
// The point of the circle at the angle: mode 0 degrees, 2 pseudo-angle, other radians.
void PointOnCircle(int mode, const POINT2D& centre, double radius, double angle, POINT2D& point);
// Counter-clockwise about the centre by degrees; a copy for |angle| <= 1e-7.
POINT2D& RotatePoint2D(const POINT2D& centre, const POINT2D& point, double angle, POINT2D& result);

bool PointOnSegment(const SEGMENT2D& segment, const POINT2D& p);
// The vertex a normalised polygon starts at: the lowest, among equally low ones (within
// tolerance) the leftmost, among those the last scanned.
int PolygonStartIndex(const POINT2D* points, int n);
// Rotates the closed polygon to start at its lowest (then leftmost) vertex; mode 1 makes it
// clockwise, mode 2 counter-clockwise (by reversing vertices 1..n-1), mode 0 only rotates,
// modes above 2 do nothing. Returns 1 when it reversed the order.
int NormalizePolygon(int mode, POINT2D* points, int n);
// 41 for fewer than 3 points; else kind 2 convex (turns one way), 1 turns both ways, 0 none.
int ClassifyPolygonConvexity(const POINT2D* points, int n, int& kind);
// Box of the arc of the circle (centre and radius of the record) from start to end when both
// lie in the same quadrant of the centre: the circle's box when the arc goes nearly all the
// way round, else the box of the two points.
void ArcBoxInOneQuadrant(BOX2D& box, const POINT2D& start, const POINT2D& end, int quadrant,
                         const ARC_RECORD& circle);

// Brings a periodic value into [low, high) by steps of period (low = -1e-7, high = period -
// tol(period)); a value that is not finite gives 0.
double NormalizePeriodic(double value, double period, double high);
