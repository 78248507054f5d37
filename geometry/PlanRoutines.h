#pragma once
// The small plan-geometry routines that drawing objects, commands and output devices share:
// line angles and angles in degrees, rotations, feet of perpendiculars and distances to
// segments, moving and lengthening segments, the corners of a strip (the body of a wall, beam
// or strip footing around its axis), tests against boxes, and a few value routines.
// Angles are degrees, counter-clockwise from +x. Every comparison follows Tolerance.h.

#include "geometry/Records.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct ARC_RECORD;

// ---- angles ----
// Direction of the line from (x0, y0) to (x1, y1) in [0, 360); 90 for a zero-length line.
double LineAngle(double x0, double y0, double x1, double y1);
// Into [-1e-7, 359.9999639) by steps of 360.
void NormalizeAngle(double& angle);
// Strictly inside the counter-clockwise arc from start to end (both ends excluded).
bool IsAngleBetween(double start, double end, double angle);
// On the counter-clockwise arc from start to end, ends included; equal ends: the full turn.
bool IsAngleInArc(double start, double end, double angle);
// The smallest of |a - b|, |a + 360 - b|, |a - b - 360|.
double AngleDifference(double a, double b);

// ---- rotations (counter-clockwise for a positive angle) ----
void RotateVector(const POINT2D& vector, POINT2D& out, double angle);
void RotateVectorSinCos(const POINT2D& vector, POINT2D& out, double sine, double cosine);
void RotatePoint2DInPlace(const POINT2D& centre, POINT2D& point, double angle);
// Rotates about the origin, then adds (dx, dy). Mind the order: offset before angle.
void RotateMovePoint(POINT2D& point, double dx, double dy, double angle);
// The inverse: subtracts (dx, dy), then rotates by -angle.
void UnrotateMovePoint(POINT2D& point, double dx, double dy, double angle);

// ---- vectors and 3D values ----
double VectorLength2D(double x, double y);
double VectorLength3D(double x, double y, double z);
double SqrtAbs(double x);
// Divides by the length; a zero vector is left as it is.
void NormalizeVector(POINT2D& v);
// Normalises both and returns their dot product.
double UnitDot(POINT2D& u, POINT2D& v);
// Cosine of the angle between the two segments' directions.
double SegmentAngleCos(const SEGMENT2D& a, const SEGMENT2D& b);
// The view records hold a 3D direction in their third to fifth doubles: out receives the
// direction at unit length, or zero when its squared length is <= 1e-7.
void UnitNormalOf(const double record[5], double out[5]);
void SphericalToCartesianDeg(double radius, double azimuth, double polar, POINT3D& out);
// Equal coefficients within tol of q's, also with all of q's signs reversed.
bool PlanesEqual(const PLANE3D& p, const PLANE3D& q);
// All points within 1e-7 of the plane through the first three non-collinear ones; false for
// fewer than 3 points or when all lie on one line.
bool ArePointsCoplanar(const POINT3D* points, int n);
bool ArePointsCollinear(const POINT2D& p0, const POINT2D& p1, const POINT2D& p2);

// ---- points and segments ----
// The perpendicular foot on the segment's line, measured from the end farther from the point.
void ProjectPointOnLine(POINT2D& point, const SEGMENT2D& segment);
// The same foot, measured from the segment's start (forwards or backwards).
void FootOfPerpendicular(const SEGMENT2D& segment, POINT2D& point);
// The foot on the line through the segment (not limited to it), by projection; the
// segment's start for a segment without length.
POINT2D FootOnCarrier(const SEGMENT2D& segment, const POINT2D& point);
// The foot on an implicit line; IntersectLines' result (1 found, 0 not).
int FootOnLine2D(POINT2D& point, const LINE2D& line);
double DistancePointSegment(const POINT2D& point, const SEGMENT2D& segment);
// 1 p equals a, 2 p equals b, 3 beyond a, 4 beyond b, 5 between.
int ClassifyPointOnSegment(POINT2D a, POINT2D b, POINT2D p);
// The normalised line through the segment; the normalisation's result code (2 when the ends
// coincide).
int SegmentLine(const SEGMENT2D& segment, LINE2D& line);
// Moves the segment to its left by the distance (right for a negative one).
void OffsetSegment(SEGMENT2D& segment, double distance);
// Moves the segment sideways onto the point; false (unchanged) when that fails.
bool MoveSegmentThroughPoint(SEGMENT2D& segment, const POINT2D& point);
// Mode 0 both ends outwards by half the length, 1 the start backwards, 2 the end forwards.
void ExtendSegment(POINT2D& start, POINT2D& end, double length, int mode);
// Swaps the ends when the segment points into the left half-plane (up counts as right).
void OrientSegmentRightward(SEGMENT2D& segment);
bool SegmentsEqual2D(const SEGMENT2D& a, const SEGMENT2D& b);
bool SegmentsEqual3D(const SEGMENT3D& a, const SEGMENT3D& b);
// 0 when the segments share an end point, else IntersectSegments.
int IntersectSegmentsApart(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point);
// flagA: the crossing lies strictly inside a and on b; flagB the other way round. False when
// parallel or neither flag is set; else the point and true.
bool IntersectSegmentsInterior(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point, bool& flagA,
                               bool& flagB);

// ---- strips: corners 0 left start, 1 right start, 2 right end, 3 left end ----
void MakeStripCorners(double x[4], double y[4], double x0, double y0, double x1, double y1,
                      double width, double leftPart);
void MakeStripCornerPoints(POINT2D corners[4], double x0, double y0, double x1, double y1,
                           double width, double leftPart);
// What a strip's corners take from its axis: the angle as LineAngle gives it, the unit
// direction worked out from that angle, and the length. Corners made from it are those the
// functions above make from the axis's ends, to the bit; a caller that makes many strips on
// one axis works the angle out once.
struct STRIP_AXIS {
    double angle = 0.0;
    double ux = 0.0;
    double uy = 0.0;
    double length = 0.0;
};
STRIP_AXIS MakeStripAxis(double x0, double y0, double x1, double y1);
void MakeStripCornerPoints(POINT2D corners[4], const STRIP_AXIS& axis, double x0, double y0,
                           double width, double leftPart);

// ---- boxes and quadrilaterals ----
bool IsInsideSize(int width, int height, int x, int y);
bool IsPointInBoxExact(const BOX2D& box, const POINT2D& point);
bool IsPointInBox(const POINT2D& point, const BOX2D& box);
// The box round the points; an empty list gives the inverted box (kHuge, kHuge, -kHuge, -kHuge).
BOX2D BoxOfPoints(const std::vector<POINT2D>& points);
// |line| at the corners (xmin, ymin), (xmax, ymin), (xmax, ymax), (xmin, ymax) into the four
// distances; true only when every one grew beyond the tolerance of the value it replaced.
bool UpdateBoxCornerDistances(const LINE2D& line, double distances[4], const BOX2D& box);
// The line meets an edge of the box with the corners (x0, y0) and (x1, y1).
bool LineCrossesBox(const LINE2D& line, double x0, double y0, double x1, double y1);
// Clips the segment to the box in place; false (unchanged) when nothing of it lies inside.
bool ClipSegmentToBox(const BOX2D& box, SEGMENT2D& segment);
bool IntersectHorizontalEdge(const SEGMENT2D& edge, const SEGMENT2D& segment, POINT2D& point);
bool IntersectVerticalEdge(const SEGMENT2D& edge, const SEGMENT2D& segment, POINT2D& point);
bool SegmentCrossesQuad(const SEGMENT2D& segment, const SEGMENT2D sides[4]);
bool ArcCrossesQuad(const ARC_RECORD& arc, const SEGMENT2D sides[4]);

// ---- values ----
void SwapDoubles(double& a, double& b);
void SwapInts(int32_t& a, int32_t& b);
void SwapPoint3D(POINT3D& a, POINT3D& b);
void KeepMin(double& value, double candidate);
void KeepMax(double& value, double candidate);
// The largest and smallest value under the tolerant ordering of the exchange sort; -1.7e200
// and 1.7e200 for no values.
double MaxOfN(std::initializer_list<double> values);
double MinOfN(std::initializer_list<double> values);
double MaxOfN(const std::vector<double>& values);
double MinOfN(const std::vector<double>& values);
