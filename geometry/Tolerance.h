#pragma once
// The one tolerance rule of every geometric comparison, its derived constants, the fixed
// numbers and the result codes of the geometry routines.
//
// The rule: one epsilon, 1e-7, in the unit of the compared value.
//  - zero test: |x| <= 1e-7 (lengths, squared lengths, cross products, determinants...);
//  - against a reference b: tol(b) = (|b| + 1) * 1e-7, always taken from the reference
//    (the second operand, the bound, the known value): a == b when |a - b| <= tol(b),
//    a <= b when a <= b + tol(b), a >= b when a >= b - tol(b), a < b when a < b - tol(b);
//  - ranges are closed and widened: lo - tol(lo) <= v <= hi + tol(hi);
//  - periodic values are kept in [-1e-7, period - tol(period)).

#include "geometry/Records.h"

#include <cmath>

constexpr double kEps = 1e-7;

// tol(b): the tolerance of a comparison against the reference value b.
constexpr double Tol(double b) { return ((b < 0 ? -b : b) + 1.0) * kEps; }

// The rule applied to fixed references (written out so that every routine uses the same bits).
constexpr double kTol1 = 2e-7;                    // tol(1): unit squared length, pseudo-angle 1
constexpr double kTol2 = 3e-7;                    // tol(2): pseudo-angle 2
constexpr double kTol3 = 4e-7;                    // tol(3): pseudo-angle 3
constexpr double kSegParamHigh = 1.0000002;       // 1 + tol(1): upper end of a segment parameter
constexpr double kPseudoBorder1 = 1.0000002;      // quadrant borders of pseudo-angles
constexpr double kPseudoBorder2 = 2.0000003;
constexpr double kPseudoBorder3 = 3.0000004;
constexpr double kPseudoHigh = 3.9999995;         // 4 - tol(4): upper end of the pseudo-angle range
constexpr double kBezierHalf = 0.50000015;        // 0.5 + tol(0.5)
constexpr double kDeg90High = 90.0000091;         // 90 + tol(90)
constexpr double kDeg180High = 180.0000181;       // 180 + tol(180)
constexpr double kDeg270High = 270.0000271;       // 270 + tol(270)
constexpr double kDeg180Low = 179.9999819;        // 180 - tol(180)
constexpr double kDeg360Low = 359.9999639;        // 360 - tol(360): upper end of the degree range
constexpr double kDeg360High = 360.0000361;       // 360 + tol(360): a full turn
constexpr double kRadHalfPiHigh = 1.5707965838796327;   // pi/2 + tol(pi/2)
constexpr double kRadPiHigh = 3.1415930677592656;       // pi + tol(pi)
constexpr double kRadThreeHalfPiHigh = 4.712389551638898; // 3pi/2 + tol(3pi/2)
constexpr double kRadTwoPiLow = 6.283184578881469;      // 2pi - tol(2pi): upper end of the radian range
constexpr double kRadTwoPiHigh = 6.283186035518531;     // 2pi + tol(2pi): a full turn

// Fixed numbers (the stored files and the tie-breaks were made with these digits).
constexpr double kPi = 3.1415926536;
constexpr double kHalfPi = 1.5707963268;
constexpr double kThreeHalfPi = 4.7123889804;
constexpr double kTwoPi = 6.2831853072;
constexpr double kDegToRad = 0.01745329252;
constexpr double kRadToDeg = 57.2957795131;
// An infinite distance / the start of a minimum search; -kHuge starts a maximum search.
constexpr double kHuge = 1.7e200;
// The model limit: no coordinate, size or elevation of a building lies beyond +-1e9 drawing
// units (metres). Readers take a file that holds one beyond it (or a number that is not
// finite) for damaged, so that the geometry never meets such values from outside.
constexpr double kModelCoordinateLimit = 1e9;

// Result codes of the geometry routines; 0 is success. A routine that fails leaves its
// output untouched unless it says otherwise.
enum GeoResult : int {
    GEO_OK = 0,
    GEO_INVALID_ARGUMENT = 1,       // invalid mode, too few points for the degree, degree too high
    GEO_POINTS_COINCIDE = 2,        // the two defining points coincide
    GEO_DEGENERATE_LINE = 3,        // normal within 1e-7 of zero
    GEO_OUT_OF_MEMORY = 3,          // (InterpolateBSpline)
    GEO_ZERO_DIRECTION = 4,         // squared direction length <= 1e-7
    GEO_LIST_NOT_EMPTY = 8,         // CItemList::Destroy
    GEO_LIST_NOT_DRAINED = 9,       // DrainList
    GEO_PLANE_POINTS_COINCIDE = 24,
    GEO_ZERO_NORMAL = 25,
    GEO_TOO_FEW_POLYGON_POINTS = 41,
    GEO_TOO_MANY_BEZIER_POINTS = 45,
    GEO_TOO_FEW_BEZIER_POINTS = 46,
    GEO_ZERO_AXIS = 57,
    GEO_NEGATIVE_ANGLE = 59,
    GEO_POLAR_ABOVE_PI = 60,
};

// |p - q| <= 1e-7 in x and in y (absolute).
inline bool PointsEqual2D(const POINT2D& p, const POINT2D& q)
{
    return std::fabs(p.x - q.x) <= kEps && std::fabs(p.y - q.y) <= kEps;
}

// Per coordinate |p - q| <= tol(q) (relative to the second point).
inline bool PointsEqual3D(const POINT3D& p, const POINT3D& q)
{
    return std::fabs(p.x - q.x) <= Tol(q.x) && std::fabs(p.y - q.y) <= Tol(q.y) &&
           std::fabs(p.z - q.z) <= Tol(q.z);
}

// |a - b| <= (|b| + 1) * eps.
inline bool IsNearlyEqual(double a, double b, double eps)
{
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * eps;
}

inline bool IsAbsWithin(double a, double b) { return std::fabs(a) <= b; }

// b wins inside its tolerance.
inline double TolerantMax(double a, double b) { return a <= b + Tol(b) ? b : a; }
inline double TolerantMin(double a, double b) { return a >= b - Tol(b) ? b : a; }

// v lies in the closed, widened range of the end values a and b, given in either order.
inline bool IsWithinRange(double v, double a, double b)
{
    return (a - Tol(a) <= v && v <= b + Tol(b)) || (b - Tol(b) <= v && v <= a + Tol(a));
}

// The point lies in the widened box spanned by the segment's ends in any order.
bool IsPointInSegmentBox(const SEGMENT2D& segment, const POINT2D& p);
// The segment's start is the minimum corner and its end the maximum corner; a degenerate
// segment accepts only points equal to its start.
bool IsPointInOrderedBox(const SEGMENT2D& segment, const POINT2D& p);
