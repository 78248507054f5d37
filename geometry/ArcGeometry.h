#pragma once
// The plain arc record and the arc routines shared by drawing objects, intersections,
// distances and the slab, stair and load code: the pseudo-angle of a direction, its
// conversion to an angle, the circle through three points, arc length, end points and box.
//
// Pseudo-angle: a direction coded as t in [0, 4); the integer part is the quadrant minus one
// (0 from +x, 1 from +y, 2 from -x, 3 from -y) and the fraction tan(phi / 2) of the angle
// inside the quadrant. It grows with the angle and needs no trigonometry.

#include "geometry/Records.h"

#include <cstdint>

// Angle units of an arc record.
enum : int32_t { ARC_RADIANS = 0, ARC_DEGREES = 1, ARC_PSEUDO = 2 };

// Counter-clockwise from start to end; an end below the start passes angle 0. Routines that
// take a "circle" read only the centre and the radius.
struct ARC_RECORD {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    int32_t unit = ARC_RADIANS;
    double start = 0.0;
    double end = 0.0;
};

// (sqrt(t*t + 1) - 1) / t, the tangent of half the angle whose tangent is t; 0 for |t| < 1e-7.
double HalfAngleTangent(double t);
// Direction from centre to point: mode 0 pseudo-angle, 1 degrees, 2 radians, other 0;
// 0 when the points coincide within 1e-7.
double PseudoAngleOfDirection(int mode, const POINT2D& centre, const POINT2D& point);
// A pseudo-angle as radians for unit 1, degrees for any other unit.
double PseudoAngleToAngle(int unit, double t);
// The circle through p, q and r and the counter-clockwise arc from p to r (in either order)
// that passes q, in radians; 5 for collinear points (record unchanged).
int CircleThroughThreePoints(const POINT2D& p, const POINT2D& q, const POINT2D& r, ARC_RECORD& out);
// Radius times the counter-clockwise sweep in radians; 0 for a zero sweep and for unit 2.
double ArcLength(const ARC_RECORD& arc);
// The points at the start and end angles.
void ArcEndPoints(const ARC_RECORD& arc, POINT2D& start, POINT2D& end);
// The box of the arc of the circle from S to E, with the circle's extremes that the sweep
// passes.
void ArcBoxByQuadrants(const ARC_RECORD& circle, const POINT2D& s, const POINT2D& e, BOX2D& out);
void ArcBoundingBox(const ARC_RECORD& circle, const POINT2D& s, const POINT2D& e, BOX2D& box);
// Brings an arc's start and end angles (in the arc's unit) into the unit's range, each on its
// own, so that arcs stored past a full turn (350..370 after creation, 390..440 after a
// rotation) are tested like 350..10 and 30..80. Returns true when the stored sweep end - start
// is a full turn or more (the arc covers the whole circle).
bool NormalizeArcRange(int32_t unit, double& start, double& end);
// Fills the record when it is given.
void FillArcRecord(int32_t unit, ARC_RECORD* record, double cx, double cy, double radius,
                   double start, double end);
