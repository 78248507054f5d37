#pragma once
// Curves: Bezier curves of up to 30 control points, the uniform cubic B-spline of camera
// paths, and interpolating B-splines (chord-length parameters, averaged knots) with their
// banded linear system.

#include "geometry/Records.h"

#include <cstdint>
#include <memory>
#include <vector>

class CItemList;

// A B-spline curve. Control points are dimension doubles each, point after point.
struct BSPLINE {
    int32_t lastControl = 0;  // number of control points - 1
    int32_t lastKnot = 0;     // number of knots - 1 (control points + degree)
    int32_t degree = 0;
    int32_t polynomial = 1;   // 0: rational, the last coordinate is the weight
    int32_t open = 1;         // 0 when the first and last interpolated points coincide
    int32_t straight = 0;     // a degree-1 curve made from exactly two points
    int32_t planar = 1;       // evaluated points get z = 0
    int32_t dimension = 2;
    std::vector<double> controlPoints;
    std::vector<double> knots;

    // The point at t; exactly the first or last control point at the first or last knot.
    int Evaluate(POINT3D& point, double t) const;
};

// The records of SampleCubicBSpline's lists: control points and samples alike. Samples are
// allocated with std::malloc, so the owner may free the list with DrainList.
struct BSPLINE_SAMPLE {
    int32_t number;
    double x, y, z;
};

// m points of the Bezier curve of the n control points at t = j / (m - 1) (a single point is
// the first control point). 45 for n > 30, 46 for n < 3; nothing written then.
int BezierPoints(const POINT2D* control, int n, int m, POINT2D* points);
// n! as a double; 1 for negative n.
double FactorialOf(int n);
// Samples the uniform cubic B-spline of the first n control records of the list into new
// records appended to samples. count: requested on entry (raised to a multiple of n - 2),
// produced on return, k * (n - 3) + 1. 1 when a list is missing; fewer than 4 control points
// append nothing and give count 0.
int SampleCubicBSpline(int n, CItemList* control, int& count, CItemList* samples);
// The planar B-spline of the degree through the points' x and y. 0 with the record; 1 for
// n < degree + 1, degree < 1 or degree + 1 > 8; 2 for points without length or a singular
// system; 3 when memory runs out. On failure the record is null.
int InterpolateBSpline(const POINT3D* points, int n, int degree, std::unique_ptr<BSPLINE>& record);
// The knot span of t in knots[0..m] for order k (degree + 1): the largest span with
// knots[span] <= t (with side -1: < t), kept between k - 1 and m - k.
int FindKnotSpan(const double* knots, int m, int k, double t, int side);
// The degree + 1 non-zero basis functions N[span - degree .. span](t) into values[0..degree].
void BSplineBasis(const double* knots, int span, int degree, double t, double* values);

// Band matrices: n rows of 2p + 1 doubles with the diagonal in the middle; entry (i, j),
// counted from 1 with |i - j| <= p, is element (i - 1)(2p + 1) + p + (j - i). Places outside
// the matrix are neither read nor written.
//
// Factorises in place into L (unit diagonal, below) and U (on and above) without row
// exchanges; 1 as soon as a pivot is within 1e-11 of zero or not a number. n = 1 or p = 0
// returns 0 at once.
int FactorBandLU(double* matrix, int n, int p);
// Solves with a factorised band matrix: forward substitution with L, back substitution with U.
void BandSolve(const double* matrix, int n, int p, const double* rhs, double* solution);
