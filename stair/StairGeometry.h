#pragma once
// Geometry shared by the stair generators: B-splines measured and walked along their sample
// polygon, the tread lengths of nonlinear winder balancing and the side lines of a railing
// band along a line, an arc or a polyline.

#include "geometry/Records.h"

#include <vector>

struct ARC_RECORD;
struct BSPLINE;

// The n + 1 points of the curve at t = i / n; none for n < 1.
std::vector<POINT2D> SampleNurbs(const BSPLINE& curve, int n);
// The same walks along a polygon already sampled.
double PolygonLength(const std::vector<POINT2D>& points);
void PolygonPointAtLength(const std::vector<POINT2D>& points, POINT2D& out, double s);
double PolygonAngleAtLength(const std::vector<POINT2D>& points, double s);

// The length of the polygon through the n + 1 points at t = i / n; 0 for n < 1.
double NurbsLength(const BSPLINE& curve, int n);
// The point at distance s along that polygon; out unchanged when s is never reached or n < 1.
void NurbsPointAtLength(const BSPLINE& curve, POINT2D& out, double s, int n);
// The direction (degrees) of the polygon side on which s is reached; 0 when it never is.
double NurbsAngleAtLength(const BSPLINE& curve, int n, double s);

// k tread lengths of sum S, the smallest `minimum`, largest first. One length is the sum itself
// reduced to [minimum]; k < 1 gives no lengths.
std::vector<double> NonlinearTreadSeries(int k, double sum, double minimum);

// The band of the width along p1 to p2: its left and right sides, each end moved onto the start
// and end line where the side crosses them.
void OffsetStripSides(const LINE2D& startLine, const LINE2D& endLine, const POINT2D& p1,
                      const POINT2D& p2, double width, SEGMENT2D& left, SEGMENT2D& right);
// The arc (degrees) grown by d, its ends on the two lines (the crossing nearer to the moved end
// point when there are two).
void OffsetArcSide(const ARC_RECORD& arc, double d, double startAngle, double endAngle,
                   const POINT2D& start, const POINT2D& end, const LINE2D& startLine,
                   const LINE2D& endLine, ARC_RECORD& outArc, POINT2D& outStart, POINT2D& outEnd);
// The polyline moved sideways by d, its first and last points on the two lines.
void OffsetPolylineEnds(const std::vector<POINT2D>& points, double d, const LINE2D& startLine,
                        const LINE2D& endLine, std::vector<POINT2D>& out);

// The mean of two directions (degrees) taken on the circle, so that 350 and 10 give 0.
double MeanDirection(double a, double b);
