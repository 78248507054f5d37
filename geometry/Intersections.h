#pragma once
// Intersection points of the plan's curves (lines in their three forms, segments, circles,
// arcs) and of 3D segments and planes; the point list that collects results without
// duplicates; rows of points along arcs and circles for drawing.
//
// A circle is its centre and radius (the first three fields of an ARC_RECORD); arcs run
// counter-clockwise from start to end and pass angle 0 when the start is above the end.
// Results: 0 (or an unchanged count) means no intersection.

#include "geometry/Records.h"

#include <functional>
#include <vector>

struct ARC_RECORD;

// ---- lines and segments ----
// 0 for the same line (a, b, c within 1e-7) or parallel lines.
int IntersectLines(const LINE2D& l1, const LINE2D& l2, POINT2D& point);
// Within the segment's widened box; a degenerate segment counts when its start lies exactly
// on the line.
int IntersectLineSegment(const LINE2D& line, const SEGMENT2D& segment, POINT2D& point);
int IntersectParamLines(const PARAMLINE2D& l1, const PARAMLINE2D& l2, POINT2D& point);
// Both parameters within [-1e-7, 1.0000002]; coordinates within 1e-7 of 0 become 0.
int IntersectSegments(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point);
// The crossing of the lines through the two segments, reckoned as IntersectSegments does
// from a's start but with no limits; 0 for parallel lines.
int IntersectSegmentLines(const SEGMENT2D& a, const SEGMENT2D& b, POINT2D& point);
// Mode 0: the parameters are not limited (the lines through the segments); any other mode
// keeps both parameters within the segments. Every caller uses mode 0.
int IntersectSegments3D(int mode, const SEGMENT3D& a, const SEGMENT3D& b, POINT3D& point);
int IntersectLines3D(const LINE3D& a, const LINE3D& b, POINT3D& point);
// The relation of segment a to segment b: 2 a strictly on one side of b's line, 1 a's ends on
// opposite sides, 3..6, 8, 9 ends lying on the other segment, 7 / 10 b's line through a0 / a1,
// 0 otherwise.
int ClassifySegmentPair(const SEGMENT2D& a, const SEGMENT2D& b);

// ---- circles and arcs: count receives 0, 1 or 2; p is filled before q ----
// Returns the count.
int IntersectCircles(const ARC_RECORD& c1, const ARC_RECORD& c2, POINT2D& p, POINT2D& q, int& count);
// 1 when there is a point.
int IntersectCircleLine(const ARC_RECORD& circle, const PARAMLINE2D& line, POINT2D& p, POINT2D& q,
                        int& count);
// The points that lie in the segment's box; the first found is always in p.
bool IntersectCircleSegment(const ARC_RECORD& circle, const SEGMENT2D& segment, POINT2D& p,
                            POINT2D& q, int& count);
int IntersectArcParamLine(const ARC_RECORD& arc, const PARAMLINE2D& line, POINT2D& p, POINT2D& q,
                          int& count);
int IntersectArcLine(const ARC_RECORD& arc, const LINE2D& line, POINT2D& p, POINT2D& q, int& count);
bool IntersectArcSegment(const ARC_RECORD& arc, const SEGMENT2D& segment, POINT2D& p, POINT2D& q,
                         int& count);
// Both arcs with angles in degrees.
int IntersectArcs(const ARC_RECORD& a1, const ARC_RECORD& a2, POINT2D& p, POINT2D& q, int& count);
// The arc range test: the point's direction from the centre lies on the arc (an arc whose
// ends are equal within tolerance is the whole circle).
bool IsPointOnArcRange(const ARC_RECORD& arc, const POINT2D& point);

// ---- 3D ----
// 0 for parallel planes; else the line of both (direction N1 x N2, origin nearest the origin).
int IntersectPlanes(const PLANE3D& p1, const PLANE3D& p2, LINE3D& line);
int IntersectThreePlanes(const PLANE3D& p1, const PLANE3D& p2, const PLANE3D& p3, POINT3D& point);

// ---- point lists ----
// Appends the point unless unique is set and an equal point (PointsEqual2D) is in the list.
void AppendPointUnique(const POINT2D& point, std::vector<POINT2D>& list, bool unique);

// ---- points along arcs and circles ----
// n points along the arc (radians) from start to end, both ends included; n = 1 gives the
// centre. Axis points come out exact.
void MakeArcPoints(int n, POINT2D* points, double cx, double cy, double r, double start, double end);
void MakeCirclePoints(int n, POINT2D* points, double cx, double cy, double r);
// The arc (degrees, y up) as 39 pieces through 40 points on a y-down pixel surface: each
// piece goes to drawLine(x0, y0, x1, y1) with truncated coordinates. Nothing for |r| <= 1e-7.
void DrawArcPolyline(const std::function<void(int, int, int, int)>& drawLine, double cx, double cy,
                     double r, double start, double end);
