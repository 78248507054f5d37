/*
 * Checks the plane and arc routines against values worked out by hand, mostly as tables of cases
 * run through one loop. Arc builds the arc records and ExpectPoint compares points; no test leaves
 * state behind for another. A pseudo-angle counts whole quadrants and adds the tangent of half the
 * angle within the quadrant, so 0 to 4 is a full turn and 0.5 stands for about 53.13 degrees. Mode
 * numbers are not uniform: PointOnCircle and PseudoAngleToAngle take 0 for degrees, while
 * PseudoAngleOfDirection takes 0 for the pseudo-angle and 1 for degrees.
 */
#include "geometry/ArcGeometry.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The tolerance holds for each coordinate by itself, so the accepted region is a square, not a
// disc. Both checks are non-fatal, so a failure in x still lets y be reported.
void ExpectPoint(const POINT2D& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// The helper reduces no angles, so a test can hand over ranges such as 390 to 440 or -10 to 10 as
// they are and leave the reduction to the routine it checks.
ARC_RECORD Arc(double cx, double cy, double r, int32_t unit, double s, double e)
{
    ARC_RECORD a;
    FillArcRecord(unit, &a, cx, cy, r, s, e);
    return a;
}

}  // namespace

TEST(PlaneGeometry, Distances)
{
    SEGMENT2D forward, backward, point;
    forward.Set(0, 0, 10, 0);
    backward.Set(10, 0, 0, 0);
    // Only 5e-8 long, so it counts as a point: from (1, 1) to (4, 5) is 3 across and 4 up, hence
    // the 5 below.
    point.Set(1, 1, 1 + 5e-8, 1);
    EXPECT_DOUBLE_EQ(SignedDistanceToSegmentLine({5, 3}, forward), 3);
    EXPECT_DOUBLE_EQ(SignedDistanceToSegmentLine({5, 3}, backward), 3);  // independent of direction
    EXPECT_DOUBLE_EQ(SignedDistanceToSegmentLine({5, -3}, forward), -3);
    EXPECT_DOUBLE_EQ(SignedDistanceToSegmentLine({4, 5}, point), 5);  // unsigned, to the start
    SEGMENT2D shortOne;  // too short to normalise: the unnormalised value (distance x length)
    shortOne.Set(0, 1, 2e-4, 1);
    EXPECT_NEAR(SignedDistanceToSegmentLine({0, 4}, shortOne), 3 * 2e-4, 1e-15);

    // The direction (2, 0) is not of unit length, yet the result is 4 and not 8, so the length is
    // divided out. With (1e-4, 0) the direction is too short to use and the result is 0 although
    // the point is 4 away, so a 0 does not prove that a point lies on the line.
    EXPECT_DOUBLE_EQ(DistancePointParamLine({3, 4}, {0, 0, 2, 0}), 4);
    EXPECT_DOUBLE_EQ(DistancePointParamLine({3, 4}, {0, 0, 1e-4, 0}), 0);
    EXPECT_NEAR(DistancePointParamLine({0, 2}, {0, 0, 1, 1}), std::sqrt(2.0), 1e-12);

    EXPECT_DOUBLE_EQ(Distance2D({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(Distance3D({1, 1, 1}, {3, 3, 2}), 3);

    const ARC_RECORD quarter = Arc(0, 0, 1, ARC_DEGREES, 0, 90);
    EXPECT_NEAR(DistancePointArc(quarter, {2, 0}), 1, 1e-12);
    EXPECT_NEAR(DistancePointArc(quarter, {0.5, 0.5}), 1 - std::sqrt(0.5), 1e-12);
    // The point lies at 225 degrees, outside 0 to 90, so the circle itself does not count: to the
    // end (1, 0) it is 2 across and 1 up, which gives sqrt(5).
    EXPECT_NEAR(DistancePointArc(quarter, {-1, -1}), std::sqrt(5.0), 1e-9);  // outside: to an end
    // The ends (1, 0) and (0, 1) are sqrt(2) and 2 away, and the smaller value counts.
    EXPECT_NEAR(DistanceToNearerArcEnd(quarter, {0, -1}), std::sqrt(2.0), 1e-9);
    // Through angle 0, in radians and in pseudo-angles.
    const ARC_RECORD wrapping = Arc(0, 0, 2, ARC_RADIANS, 3 * kPi / 2, kPi / 2);
    // The start is larger than the end, so the arc runs from 270 degrees through 0 to 90. (3, 0)
    // faces it and is 3 - 2 away; (-3, 0) does not and is measured to an end, (0, 2) or (0, -2),
    // giving sqrt(9 + 4).
    EXPECT_NEAR(DistancePointArc(wrapping, {3, 0}), 1, 1e-9);
    EXPECT_NEAR(DistancePointArc(wrapping, {-3, 0}), std::sqrt(13.0), 1e-9);
    // Arcs stored past a full turn (350..370 when created, 390..440 after a rotation) are
    // measured as the arcs they draw; 0..360 is the whole circle.
    EXPECT_NEAR(DistancePointArc(Arc(0, 0, 1, ARC_DEGREES, 350, 370), {2, 0}), 1, 1e-9);
    // 390 to 440 draws 30 to 80 degrees, which holds the point at 45 degrees. It is 2 from the
    // centre, so 2 - 1 = 1.
    EXPECT_NEAR(DistancePointArc(Arc(0, 0, 1, ARC_DEGREES, 390, 440), {std::sqrt(2.0), std::sqrt(2.0)}), 1, 1e-9);
    EXPECT_NEAR(DistancePointArc(Arc(0, 0, 1, ARC_DEGREES, -10, 10), {2, 0}), 1, 1e-9);
    // If 0 to 360 were reduced to 0 to 0, the point would be measured to the end (1, 0) and give 3
    // instead of 1.
    EXPECT_NEAR(DistancePointArc(Arc(0, 0, 1, ARC_DEGREES, 0, 360), {-2, 0}), 1, 1e-9);
    // Pseudo-angles 3 and 1 are 270 and 90 degrees, the same right half as above, this time with
    // the point inside the circle.
    const ARC_RECORD pseudo = Arc(0, 0, 2, ARC_PSEUDO, 3, 1);
    EXPECT_NEAR(DistancePointArc(pseudo, {1, 1}), 2 - std::sqrt(2.0), 1e-9);
}

TEST(PlaneGeometry, LineConversions)
{
    // The line y = 2, written as 0x + 1y - 2 = 0. Mode 0 fills the parametric form, here with the
    // point of the line nearest the origin and a unit direction.
    LINE2D line{0, 1, -2};
    PARAMLINE2D param;
    ASSERT_EQ(ConvertLine2D(0, line, param), GEO_OK);
    ExpectPoint({param.x, param.y}, 0, 2);
    ExpectPoint({param.dx, param.dy}, 1, 0);
    // Three times the same coefficients describe the same line, so the factor must drop out of
    // both the point and the direction.
    LINE2D scaled{0, 3, -6};
    ASSERT_EQ(ConvertLine2D(0, scaled, param), GEO_OK);
    ExpectPoint({param.x, param.y}, 0, 2);
    ExpectPoint({param.dx, param.dy}, 1, 0);
    // With a = 0 and b = 5e-8 no usable normal is left. The second call passes a good line with an
    // unknown mode, so each error code is tied to one cause.
    LINE2D none{0, 5e-8, 1};
    EXPECT_EQ(ConvertLine2D(0, none, param), GEO_DEGENERATE_LINE);
    EXPECT_EQ(ConvertLine2D(5, line, param), GEO_INVALID_ARGUMENT);

    PARAMLINE2D through{1, 2, 1, 1};
    LINE2D back;
    // Mode 1 fills the first argument from the second. The argument order stays the same in both
    // modes, so the mode alone decides which record is overwritten. (3, 4) is (1, 2) plus twice
    // the direction.
    ASSERT_EQ(ConvertLine2D(1, back, through), GEO_OK);
    EXPECT_DOUBLE_EQ(back.Evaluate({1, 2}), 0);
    EXPECT_DOUBLE_EQ(back.Evaluate({3, 4}), 0);

    LINE2D dir;
    // The result 0 at (7, 5) fits the direction (1, 0) through the point (0, 5), the line y = 5.
    // Taken the other way round the line would be x = 1, and (7, 5) would not lie on it.
    dir.FromPointDirection({1, 0}, {0, 5});
    EXPECT_DOUBLE_EQ(dir.Evaluate({7, 5}), 0);
}

TEST(PlaneGeometry, QuadrantsAndPseudoAngles)
{
    // The axes belong to fixed quadrants: +x and +y to 1, -x to 2, -y to 4, and the zero vector to
    // 1. Components of 1e-8 or less count as 0, so (1, -1e-9) gives 0 and not a value just under
    // 4. For (1, 1), half of 45 degrees gives tan(22.5 degrees), about 0.414.
    struct Case {
        POINT2D v;
        int quadrant;
        double pseudo;
    } cases[] = {
        {{0, 0}, 1, 0},      {{1, 0}, 1, 0},     {{1, 1}, 1, std::tan(kPi / 8)},
        {{0, 1}, 1, 1},      {{-1, 1}, 2, 1 + std::tan(kPi / 8)},
        {{-1, 0}, 2, 2},     {{-1, -1}, 3, 2 + std::tan(kPi / 8)},
        {{0, -1}, 4, 3},     {{1, -1}, 4, 3 + std::tan(kPi / 8)},
        {{-1e-8, -1}, 4, 3}, {{1, -1e-9}, 1, 0}, {{-1e-8, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuadrantOfVector(c.v), c.quadrant) << c.v.x << "," << c.v.y;
        // The same third argument goes with every vector, so in mode 0 the quadrant can come from
        // the vector alone.
        EXPECT_EQ(ClassifyAngle(0, c.v, 123), c.quadrant);
        EXPECT_NEAR(PseudoAngleOfDirection(0, {0, 0}, c.v), c.pseudo, 1e-9) << c.v.x << "," << c.v.y;
    }
    EXPECT_EQ(PseudoAngleOfDirection(0, {0, 0}, {0, 1}), 1.0);  // exact
    EXPECT_NEAR(PseudoAngleOfDirection(1, {0, 0}, {-1, -1}), 225, 1e-6);
    EXPECT_NEAR(PseudoAngleOfDirection(2, {0, 0}, {1, -1}), 7 * kPi / 4, 1e-9);
    // An unknown mode returns 0 rather than an error, which a caller cannot tell from the
    // direction +x.
    EXPECT_EQ(PseudoAngleOfDirection(9, {0, 0}, {1, 1}), 0);

    // Within a quadrant the angle is twice the arctangent: 0.5 gives 53.13 degrees, and 1.5 gives
    // 90 more. 4.5 wraps to 0.5, but -0.5 becomes 0 and is not wrapped. 2.0000002 must snap to
    // 180, since unsnapped it would be about 2.3e-5 degrees too large and miss the 1e-6 allowed
    // below.
    struct Back {
        double t, degrees, radians;
    } back[] = {
        {0, 0, 0},        {-0.5, 0, 0},      {1, 90, kHalfPi},          {2.0000002, 180, kPi},
        {3, 270, kThreeHalfPi},               {0.5, 53.130102354, 0.927295218},
        {1.5, 143.130102354, kHalfPi + 0.927295218},
        {4.5, 53.130102354, 0.927295218},     {5, 90, kHalfPi},          {4.00000005, 0, 0},
    };
    for (const Back& b : back) {
        EXPECT_NEAR(PseudoAngleToAngle(0, b.t), b.degrees, 1e-6) << b.t;
        EXPECT_NEAR(PseudoAngleToAngle(1, b.t), b.radians, 1e-8) << b.t;
    }
}

TEST(PlaneGeometry, PointOnCircle)
{
    // For t = 0.5 the point is ((1 - t*t) / (1 + t*t), 2t / (1 + t*t)) = (0.75 / 1.25, 1 / 1.25) =
    // (0.6, 0.8), and each further quadrant turns it by 90 degrees. Pseudo-angles wrap both ways
    // here: 5.5 acts as 1.5 and -0.5 as 3.5, unlike in PseudoAngleToAngle.
    struct Case {
        int mode;
        double angle;
        double x, y;
    } cases[] = {
        {2, 0, 1, 0},        {2, 0.5, 0.6, 0.8},  {2, 1, 0, 1},   {2, 1.99999999, -1, 0},
        {2, 2, -1, 0},       {2, 3.0000001, 0, -1}, {2, 3.9999999, 1, 0},
        {2, 2.5, -0.6, -0.8}, {2, 3.5, 0.8, -0.6}, {2, 5.5, -0.8, 0.6}, {2, -0.5, 0.8, -0.6},
        {0, -90, 0, -1},     {0, 450, 0, 1},      {0, 180, -1, 0}, {0, 45, std::sqrt(0.5), std::sqrt(0.5)},
        {1, kPi, -1, 0},     {1, -kHalfPi, 0, -1}, {1, 7 * kPi / 4, std::sqrt(0.5), -std::sqrt(0.5)},
    };
    for (const Case& c : cases) {
        POINT2D p;
        PointOnCircle(c.mode, {0, 0}, 1, c.angle, p);
        EXPECT_NEAR(p.x, c.x, 1e-6) << "mode " << c.mode << " angle " << c.angle;
        EXPECT_NEAR(p.y, c.y, 1e-6) << "mode " << c.mode << " angle " << c.angle;
    }
    POINT2D p;
    PointOnCircle(0, {10, 20}, 2, 90, p);
    ExpectPoint(p, 10, 22, 1e-8);
    PointOnCircle(0, {0, 0}, -2, 0, p);  // the radius keeps its sign in angle units
    ExpectPoint(p, -2, 0);
    PointOnCircle(2, {0, 0}, -2, 0, p);  // but not for pseudo-angles
    ExpectPoint(p, 2, 0);
    PointOnCircle(0, {0, 0}, 1, 1e300, p);  // far-off angles end, and on the circle
    EXPECT_NEAR(p.x * p.x + p.y * p.y, 1, 1e-9);
    // An angle that is not finite ends at once and counts as 0, in every mode.
    for (int mode : {0, 1, 2})
        for (double angle : {double(INFINITY), -double(INFINITY), double(NAN)}) {
            // A preset that is no valid answer shows that the point is really written. Angle 0 on
            // this circle is (1 + 2, 1) = (3, 1).
            p.Set(7, 7);
            PointOnCircle(mode, {1, 1}, 2, angle, p);
            EXPECT_EQ(p.x, 3) << mode << " " << angle;
            EXPECT_EQ(p.y, 1) << mode << " " << angle;
        }
}

TEST(PlaneGeometry, RotationAndPointOnSegment)
{
    POINT2D r;
    ExpectPoint(RotatePoint2D({1, 0}, {2, 0}, 90, r), 1, 1);
    // The comparison is exact: a real turn by 5e-8 degrees would move y by about 9e-10, so such a
    // small angle must leave the point untouched.
    RotatePoint2D({1, 0}, {2, 0}, 5e-8, r);
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, 0);

    // The tolerance grows with the coordinate as 1e-7 * (1 + |x|): 4e-7 at 3 and 1.1e-6 at 10,
    // which is why 10.000001 is accepted and 10.00001 is not.
    struct Case {
        SEGMENT2D s;
        POINT2D p;
        bool on;
    } cases[] = {
        {{{0, 0}, {10, 10}}, {5, 5.0000004}, true},   // slope test
        {{{0, 0}, {10, 10}}, {0, 0.5}, false},        // x of the start, not the start
        {{{0, 0}, {10, 10}}, {10, 10}, true},
        {{{0, 0}, {10, 10}}, {11, 11}, false},        // outside the box
        {{{0, 0}, {10, 10}}, {5, 5.01}, false},
        {{{3, 0}, {3, 10}}, {3.0000003, 5}, true},    // vertical: tol(3) = 4e-7
        {{{3, 0}, {3, 10}}, {3.0000005, 5}, false},
        {{{3, 10}, {3, 0}}, {3, 10.000001}, true},    // either order of the ends
        {{{3, 10}, {3, 0}}, {3, 10.00001}, false},
        {{{0, 2}, {10, 2}}, {-1e-7, 2}, true},        // horizontal
        {{{0, 2}, {10, 2}}, {5, 2.0000004}, false},
        {{{1, 1}, {1, 1}}, {1.0000001, 1}, true},     // degenerate: tolerance of the point
        {{{1, 1}, {1, 1}}, {1.000001, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOnSegment(c.s, c.p), c.on) << c.p.x << "," << c.p.y;
}

TEST(PlaneGeometry, NormalizePolygon)
{
    // The known modes start the polygon at the vertex with the smallest x, then the smallest y.
    // Mode 0 keeps the direction, mode 1 makes it clockwise and mode 2 counter-clockwise. The
    // result is 1 when the order had to be reversed; the chosen first vertex stays first even
    // then.
    struct Case {
        int mode;
        std::vector<POINT2D> in;
        std::vector<POINT2D> out;
        int result;
    } cases[] = {
        {0, {{2, 0}, {1, 0}, {1, 1}}, {{1, 0}, {1, 1}, {2, 0}}, 0},
        {1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {2, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0},
        {2, {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {1, {{1, 1}, {0, 0}, {2, 0}}, {{0, 0}, {1, 1}, {2, 0}}, 1},   // three points: the area sign
        {1, {{1, 1}, {2, 0}, {0, 0}}, {{0, 0}, {1, 1}, {2, 0}}, 0},
        {3, {{2, 0}, {1, 0}}, {{2, 0}, {1, 0}}, 0},                   // unknown mode: unchanged
        {0, {{5, 5}, {0, 5e-8}, {0, 0}}, {{0, 0}, {5, 5}, {0, 5e-8}}, 0},  // equal within tol: last wins
        {1, {{4, 4}}, {{4, 4}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<POINT2D> pts = c.in;
        EXPECT_EQ(NormalizePolygon(c.mode, pts.data(), static_cast<int>(pts.size())), c.result);
        for (size_t i = 0; i < pts.size(); ++i) {
            // Vertices are moved and never recomputed, so they must match exactly.
            EXPECT_EQ(pts[i].x, c.out[i].x) << "mode " << c.mode << " vertex " << i;
            EXPECT_EQ(pts[i].y, c.out[i].y) << "mode " << c.mode << " vertex " << i;
        }
    }
}

TEST(PlaneGeometry, Convexity)
{
    const POINT2D square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const POINT2D squareCw[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The corner at (1, 1) turns the other way from the rest, which makes the kind 1. The kind is
    // 2 for a convex polygon in either direction and 0 when no corner turns at all.
    const POINT2D ell[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const POINT2D line[] = {{0, 0}, {1, 0}, {2, 0}};
    int kind = -1;
    EXPECT_EQ(ClassifyPolygonConvexity(square, 4, kind), 0);
    EXPECT_EQ(kind, 2);
    ClassifyPolygonConvexity(squareCw, 4, kind);
    EXPECT_EQ(kind, 2);
    ClassifyPolygonConvexity(ell, 6, kind);
    EXPECT_EQ(kind, 1);
    ClassifyPolygonConvexity(line, 3, kind);
    EXPECT_EQ(kind, 0);
    // The preset shows that a refused polygon leaves the caller's kind alone; the return value
    // carries only the status.
    kind = 7;
    EXPECT_EQ(ClassifyPolygonConvexity(square, 2, kind), GEO_TOO_FEW_POLYGON_POINTS);
    EXPECT_EQ(kind, 7);
}

TEST(ArcGeometry, CircleThroughThreePointsAndLength)
{
    ARC_RECORD a;
    ASSERT_EQ(CircleThroughThreePoints({1, 0}, {0, 1}, {-1, 0}, a), 0);
    EXPECT_NEAR(a.cx, 0, 1e-12);
    EXPECT_NEAR(a.cy, 0, 1e-12);
    EXPECT_NEAR(a.radius, 1, 1e-12);
    EXPECT_EQ(a.unit, ARC_RADIANS);
    EXPECT_NEAR(a.start, 0, 1e-9);
    EXPECT_NEAR(a.end, kPi, 1e-9);
    // Arcs run counter-clockwise, so with the points in reverse order the last one becomes the
    // start and the range is again 0 to pi.
    ASSERT_EQ(CircleThroughThreePoints({-1, 0}, {0, 1}, {1, 0}, a), 0);
    EXPECT_NEAR(a.start, 0, 1e-9);
    EXPECT_NEAR(a.end, kPi, 1e-9);
    // The lower half: from (-1, 0) through (0, -1) to (1, 0).
    ASSERT_EQ(CircleThroughThreePoints({-1, 0}, {0, -1}, {1, 0}, a), 0);
    EXPECT_NEAR(a.start, kPi, 1e-9);
    EXPECT_NEAR(a.end, 0, 1e-9);
    // Points on one line have no circle: the call returns 5, and the record keeps its old centre.
    ARC_RECORD kept = Arc(7, 7, 7, ARC_DEGREES, 1, 2);
    EXPECT_EQ(CircleThroughThreePoints({0, 0}, {1, 1}, {2, 2}, kept), 5);
    EXPECT_EQ(kept.cx, 7);

    // From 3 pi / 2 to pi / 2 the sweep passes 0 and is pi, times radius 2. Equal ends give 0, not
    // a full circle as in ArcBoundingBox. A range in pseudo-angles also gives 0, so that 0 says
    // nothing about the size of the arc.
    struct Len {
        ARC_RECORD arc;
        double length;
    } lengths[] = {
        {Arc(0, 0, 2, ARC_RADIANS, 3 * kPi / 2, kPi / 2), kPi * 2},
        {Arc(0, 0, 2, ARC_RADIANS, kPi / 2, 3 * kPi / 2), kPi * 2},
        {Arc(0, 0, 1, ARC_DEGREES, 350, 10), 20 * kDegToRad},
        {Arc(0, 0, 1, ARC_DEGREES, 10, 10), 0},
        {Arc(0, 0, 1, ARC_PSEUDO, 0, 2), 0},
    };
    for (const Len& l : lengths)
        EXPECT_NEAR(ArcLength(l.arc), l.length, 1e-8) << l.arc.start << ".." << l.arc.end;

    POINT2D s, e;
    ArcEndPoints(Arc(1, 1, 2, ARC_DEGREES, 90, 180), s, e);
    ExpectPoint(s, 1, 3, 1e-8);
    ExpectPoint(e, -1, 1, 1e-8);
    ArcEndPoints(Arc(0, 0, 1, ARC_PSEUDO, 1, 3), s, e);
    ExpectPoint(s, 0, 1);
    ExpectPoint(e, 0, -1);
    ArcEndPoints(Arc(0, 0, 1, ARC_RADIANS, kPi, 0), s, e);
    ExpectPoint(s, -1, 0, 1e-9);
    ExpectPoint(e, 1, 0);
}

TEST(ArcGeometry, BoxByQuadrants)
{
    const ARC_RECORD circle = Arc(0, 0, 1, ARC_DEGREES, 0, 0);
    const double h = std::sqrt(0.5);
    struct Case {
        // The arc runs counter-clockwise from s to e, and each axis it crosses pushes one side of
        // the box out to the radius. With both ends in one quadrant their order decides: (1, 0) to
        // (0.6, 0.8) is short, while the reverse crosses all four axes.
        POINT2D s, e;
        BOX2D box;
    } cases[] = {
        {{h, h}, {-h, h}, {-h, h, h, 1}},          // 1 -> 2 passes +y
        {{h, h}, {-h, -h}, {-1, -h, h, 1}},        // 1 -> 3 passes +y and -x
        {{h, -h}, {h, h}, {h, -h, 1, h}},          // 4 -> 1 passes +x
        {{-h, h}, {h, h}, {-1, -1, 1, h}},         // 2 -> 1 passes -x, -y, +x
        {{1, 0}, {0.6, 0.8}, {0.6, 0, 1, 0.8}},    // one quadrant, short
        {{0.6, 0.8}, {1, 0}, {-1, -1, 1, 1}},      // one quadrant, nearly the whole circle
        {{-0.6, -0.8}, {0.6, -0.8}, {-0.6, -1, 0.6, -0.8}},  // 3 -> 4 passes -y
        {{0.6, -0.8}, {0.8, -0.6}, {0.6, -0.8, 0.8, -0.6}},
        {{0.8, -0.6}, {0.6, -0.8}, {-1, -1, 1, 1}},
        {{1, 0}, {1, 0}, {-1, -1, 1, 1}},          // equal ends: the circle
    };
    for (const Case& c : cases) {
        BOX2D box;
        ArcBoundingBox(circle, c.s, c.e, box);
        EXPECT_NEAR(box.xmin, c.box.xmin, 1e-12) << c.s.x << "," << c.s.y << " -> " << c.e.x << "," << c.e.y;
        EXPECT_NEAR(box.ymin, c.box.ymin, 1e-12) << c.s.x << "," << c.s.y << " -> " << c.e.x << "," << c.e.y;
        EXPECT_NEAR(box.xmax, c.box.xmax, 1e-12) << c.s.x << "," << c.s.y << " -> " << c.e.x << "," << c.e.y;
        EXPECT_NEAR(box.ymax, c.box.ymax, 1e-12) << c.s.x << "," << c.s.y << " -> " << c.e.x << "," << c.e.y;
    }
    ARC_RECORD record;
    // Five different numbers, so that two swapped fields would show up.
    FillArcRecord(ARC_DEGREES, &record, 1, 2, 3, 4, 5);
    EXPECT_EQ(record.unit, ARC_DEGREES);
    EXPECT_EQ(record.cx, 1);
    EXPECT_EQ(record.cy, 2);
    EXPECT_EQ(record.radius, 3);
    EXPECT_EQ(record.start, 4);
    EXPECT_EQ(record.end, 5);
    FillArcRecord(ARC_RADIANS, nullptr, 9, 9, 9, 9, 9);  // no record: the call is allowed
    EXPECT_EQ(record.unit, ARC_DEGREES);
}

// Values that are not finite or huge never make a reduction loop run on, and the half-angle
// tangent of far-apart points stays finite (its square overflowed before).
TEST(PlaneGeometry, NonFiniteAndHugeValuesEndAtOnce)
{
    // The square of 1e200 is beyond the range of a double. As the tangent grows the angle nears 90
    // degrees, and half of that has the tangent 1.
    EXPECT_NEAR(HalfAngleTangent(1e200), 1.0, 1e-12);
    EXPECT_NEAR(HalfAngleTangent(-1e160), -1.0, 1e-12);
    EXPECT_EQ(HalfAngleTangent(INFINITY), 1.0);
    EXPECT_EQ(HalfAngleTangent(-INFINITY), -1.0);
    EXPECT_NEAR(HalfAngleTangent(1.0), std::sqrt(2.0) - 1.0, 1e-15);

    // Points 1e82 apart: a direction just short of +y, finite, in the pseudo-angle range.
    const double t = PseudoAngleOfDirection(0, {0, 0}, {1, 1e82});
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_NEAR(t, 1.0, 1e-6);
    EXPECT_NEAR(PseudoAngleOfDirection(1, {0, 0}, {1e-3, 1e300}), 90.0, 1e-6);

    for (int unit : {0, 1}) {
        EXPECT_EQ(PseudoAngleToAngle(unit, INFINITY), 0.0);
        EXPECT_EQ(PseudoAngleToAngle(unit, NAN), 0.0);
        // Only finiteness is asked for: near 1e300 neighbouring doubles lie far more than a full
        // turn apart, so the reduced angle carries no meaning.
        EXPECT_TRUE(std::isfinite(PseudoAngleToAngle(unit, 1e300)));
    }
    double start = INFINITY, end = NAN;
    NormalizeArcRange(ARC_DEGREES, start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 0.0);
}

// The tangent of half the angle: tan(2a) gives tan(a) on both sides of 0; below 1e-7 the
// value is 0 (the division by t would lose every digit).
TEST(PlaneGeometry, HalfAngleTangentHalvesTheAngle)
{
    // The angles stay within 45 degrees of 0 because tan(2a) changes sign beyond that, and halving
    // would then give a different angle.
    for (const double degrees : {-44.0, -30.0, -1.0, 0.5, 10.0, 22.5, 40.0}) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(HalfAngleTangent(std::tan(2.0 * a)), std::tan(a), 1e-12) << degrees;
    }
    EXPECT_EQ(HalfAngleTangent(0.0), 0.0);
    EXPECT_EQ(HalfAngleTangent(9e-8), 0.0);
    EXPECT_EQ(HalfAngleTangent(-9e-8), 0.0);
    EXPECT_NEAR(HalfAngleTangent(2e-7), 1e-7, 1e-10);
}
