/*
 * Checks the plan geometry routines against results worked out by hand: angles, rotations,
 * projections, segment edits, strip corners, clipping and small value helpers. Most tests run a
 * table of inputs and expected results through one routine, or make single calls where one case is
 * enough. There is no fixture, so tests share nothing, but inside a test many routines change
 * their arguments in place and a later check may start from what an earlier call left behind.
 * Cases near a tolerance pin which side of it a value falls on, so a changed tolerance or
 * comparison shows up here.
 */
#include "geometry/ArcGeometry.h"
#include "geometry/PlanRoutines.h"
#include "geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a segment in one expression, so that it can stand in a case table or directly in a call.
SEGMENT2D Seg(double x0, double y0, double x1, double y1)
{
    SEGMENT2D s;
    s.Set(x0, y0, x1, y1);
    return s;
}

}  // namespace

TEST(PlanRoutines, LineAngle)
{
    // Angles are in degrees, counterclockwise from the positive x axis, and coinciding points give
    // 90. In the last row the true direction leans left by 5e-5, about 90.00286 degrees, but that
    // lean is within the tolerance at x = 1000, so the expected angle is its mirror image,
    // 89.99714. The two differ by 0.0057, far more than the 1e-5 allowed by the check.
    struct Case {
        double x0, y0, x1, y1, angle;
    } cases[] = {
        {0, 0, 0, 0, 90},    {0, 0, 0, -1, 270},   {0, 0, -1, 0, 180},  {0, 0, 1, -1, 315},
        {0, 0, 1, 0, 0},     {0, 0, 0, 1, 90},     {0, 0, 1, 1, 45},    {0, 0, -1, 1, 135},
        {0, 0, -1, -1, 225}, {5, 5, 5, 5 + 5e-8, 90},
        {0, 0, 1, -1e-8, 0},            // down within tolerance: still 0, not 359.99...
        {0, 0, -1, -1e-8, 180},
        {1000, 0, 1000 - 5e-5, 1, 89.9971352},  // x within tol(1000) of the end: rightward
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LineAngle(c.x0, c.y0, c.x1, c.y1), c.angle, 1e-5) << c.x1 << "," << c.y1;
}

TEST(PlanRoutines, AngleNormalisationAndArcs)
{
    // A negative angle as small as -1e-7 must not wrap to nearly 360, while -1.1e-7 already does.
    // Just below 360 nothing is rounded up to a full turn: 359.9999639 stays as it is. The input
    // 1e12 reduces to 280, which rules out a result that drifts through repeated subtraction.
    struct Norm {
        double in, out;
    } norms[] = {
        {720, 0},           {-90, 270},        {359.99999, 359.99999}, {359.9999639, 359.9999639},
        {360, 0},           {-1e-7, -1e-7},    {-1.1e-7, 359.9999999}, {1e12, std::fmod(1e12, 360.0)},
    };
    for (const Norm& n : norms) {
        double a = n.in;
        NormalizeAngle(a);
        EXPECT_NEAR(a, n.out, 1e-7) << n.in;
    }

    // The two predicates differ at the ends of the arc: between leaves them out, inArc takes them
    // in. Arcs run counterclockwise from start to end, so 350 to 10 passes through 0 and leaves
    // out 180. Equal ends mean a full circle, which is why 30 to 30 holds 123, and 0 to 360 holds
    // 180. Ends outside 0 to 360 are reduced first: 370 to 420 acts as 10 to 60 and holds 45.
    struct Arc {
        double start, end, angle;
        bool between, inArc;
    } arcs[] = {
        {350, 10, 0, true, true},     {350, 10, 350, false, true},  {350, 10, 10, false, true},
        {350, 10, 180, false, false}, {30, 30, 123, true, true},    {30, 30, 30, false, true},
        {10, 80, 45, true, true},     {10, 80, 10, false, true},    {10, 80, 90, false, false},
        {370, 420, 45, true, true},   {-10, 10, 355, true, true},   {0, 360, 180, true, true},
    };
    for (const Arc& a : arcs) {
        EXPECT_EQ(IsAngleBetween(a.start, a.end, a.angle), a.between) << a.start << ".." << a.end << " " << a.angle;
        EXPECT_EQ(IsAngleInArc(a.start, a.end, a.angle), a.inArc) << a.start << ".." << a.end << " " << a.angle;
    }

    // The shorter way round counts: 10 and 350 are 340 apart by subtraction but 20 across zero, in
    // either order.
    EXPECT_DOUBLE_EQ(AngleDifference(10, 350), 20);
    EXPECT_DOUBLE_EQ(AngleDifference(350, 10), 20);
    EXPECT_DOUBLE_EQ(AngleDifference(90, 30), 60);
}

TEST(PlanRoutines, RotationsAndVectors)
{
    POINT2D out;
    RotateVector({1, 0}, out, 90);
    EXPECT_NEAR(out.x, 0, 1e-9);
    EXPECT_NEAR(out.y, 1, 1e-9);
    POINT2D p{2, 0};
    RotatePoint2DInPlace({1, 0}, p, 180);
    EXPECT_NEAR(p.x, 0, 1e-9);
    POINT2D m{1, 0};
    // The rotation comes before the move: (1, 0) turns to (0, 1), then shifts to (10, 21). Moving
    // first would give (-20, 11). The inverse below starts from this result and must undo the
    // steps in reverse order.
    RotateMovePoint(m, 10, 20, 90);
    EXPECT_NEAR(m.x, 10, 1e-9);
    EXPECT_NEAR(m.y, 21, 1e-9);
    UnrotateMovePoint(m, 10, 20, 90);
    EXPECT_NEAR(m.x, 1, 1e-9);
    EXPECT_NEAR(m.y, 0, 1e-9);

    POINT2D zero{0, 0};
    NormalizeVector(zero);  // guarded
    // A division by the zero length would give NaN, which compares unequal to 0 and fails here.
    EXPECT_EQ(zero.x, 0);
    POINT2D u{3, 4}, v{0, 2};
    // The vectors are normalised in place as a side effect: u becomes (0.6, 0.8) and v (0, 1), so
    // the product is 0.8. A caller that still needs the original lengths must keep copies.
    EXPECT_NEAR(UnitDot(u, v), 0.8, 1e-12);
    EXPECT_NEAR(u.x, 0.6, 1e-12);
    EXPECT_NEAR(SegmentAngleCos(Seg(0, 0, 2, 0), Seg(5, 5, 5, 9)), 0, 1e-12);
    EXPECT_DOUBLE_EQ(SqrtAbs(-16), 4);

    // The normal sits in elements 2 to 4. Here (0, 3, 4) has length 5, so element 3 becomes 0.6,
    // while element 0 of the target keeps its 7.
    double rec[5] = {9, 9, 0, 3, 4}, unit[5] = {7, 7, 1, 1, 1};
    UnitNormalOf(rec, unit);
    EXPECT_EQ(unit[0], 7);
    EXPECT_NEAR(unit[3], 0.6, 1e-12);
    // A normal this short gives 0 here instead of being scaled up to length 1.
    double tiny[5] = {0, 0, 1e-4, 0, 0};
    UnitNormalOf(tiny, unit);
    EXPECT_EQ(unit[2], 0);

    POINT3D s;
    // The angle that sets z is measured from the z axis; taken as a height above the xy plane, 90
    // degrees would give z = 2.
    SphericalToCartesianDeg(2, 90, 90, s);
    EXPECT_NEAR(s.y, 2, 1e-9);
    EXPECT_NEAR(s.z, 0, 1e-9);

    EXPECT_TRUE(PlanesEqual({0, 0, 1, -5}, {0, 0, 1, -5.0000005}));
    // Opposite signs throughout describe the same plane, so the side the normal points to does not
    // matter.
    EXPECT_TRUE(PlanesEqual({0, 0, 1, -5}, {0, 0, -1, 5}));
    EXPECT_FALSE(PlanesEqual({0, 0, 1, -5}, {0, 0, 1, -5.01}));

    // Points on one line fix no plane, so they count as not coplanar.
    const POINT3D collinear[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    EXPECT_FALSE(ArePointsCoplanar(collinear, 3));
    // The first three points are collinear, so the plane has to come from a later one. The last
    // two differ by (1, 1, 1), parallel to that line, which puts all five in one plane.
    const POINT3D quad[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {1, 0, 5}, {2, 1, 6}};
    EXPECT_TRUE(ArePointsCoplanar(quad, 5));
    // Far from the origin, the test is on distances.
    const POINT3D far[] = {{1000, 1000, 10}, {1100, 1000, 10}, {1100, 1100, 10}, {1000, 1100, 10.00000005}};
    EXPECT_TRUE(ArePointsCoplanar(far, 4));
    const POINT3D bent[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.001}};
    EXPECT_FALSE(ArePointsCoplanar(bent, 4));
    EXPECT_FALSE(ArePointsCoplanar(quad, 2));
    EXPECT_TRUE(ArePointsCollinear({0, 0}, {1, 1}, {3, 3}));
    EXPECT_FALSE(ArePointsCollinear({0, 0}, {1, 1}, {3, 3.01}));
}

TEST(PlanRoutines, FeetAndDistances)
{
    POINT2D p{3, 4};
    ProjectPointOnLine(p, Seg(0, 0, 10, 0));
    EXPECT_NEAR(p.x, 3, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    POINT2D beyond{-2, 4};  // behind the start: measured from the far end, still right
    ProjectPointOnLine(beyond, Seg(0, 0, 10, 0));
    EXPECT_NEAR(beyond.x, -2, 1e-9);
    POINT2D onPoint{5, 5};
    ProjectPointOnLine(onPoint, Seg(1, 1, 1, 1));
    EXPECT_EQ(onPoint.x, 1);

    // The foot lies on the endless line through the segment, so it may fall outside the ends: (-3,
    // 4) lands on (-3, 0). A segment of no length gives its own point.
    struct Foot {
        SEGMENT2D s;
        POINT2D p, foot;
    } feet[] = {
        {Seg(0, 0, 10, 0), {3, 4}, {3, 0}},
        {Seg(0, 0, 10, 0), {-3, 4}, {-3, 0}},    // behind the start
        {Seg(0, 0, 10, 0), {0, 4}, {0, 0}},      // a right angle counts as ahead: distance 0
        {Seg(10, 0, 0, 0), {3, 4}, {3, 0}},
        {Seg(0, 0, 0, 10), {4, -3}, {0, -3}},
        {Seg(0, 0, 5, 5), {0, 2}, {1, 1}},
        {Seg(2, 2, 2, 2), {7, 7}, {2, 2}},
    };
    for (const Foot& f : feet) {
        POINT2D q = f.p;
        FootOfPerpendicular(f.s, q);
        EXPECT_NEAR(q.x, f.foot.x, 1e-9) << f.p.x << "," << f.p.y;
        EXPECT_NEAR(q.y, f.foot.y, 1e-9) << f.p.x << "," << f.p.y;
    }

    POINT2D q{3, 4};
    // The line is 0x + 1y - 1 = 0, that is y = 1, so the point drops straight down from y = 4.
    EXPECT_EQ(FootOnLine2D(q, LINE2D{0, 1, -1}), 1);
    EXPECT_NEAR(q.x, 3, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);

    EXPECT_NEAR(DistancePointSegment({3, 4}, Seg(0, 0, 10, 0)), 4, 1e-9);
    // Past an end the distance runs to that end, not to the line: 3 along and 4 across give 5,
    // where the line itself is 4 away.
    EXPECT_NEAR(DistancePointSegment({-3, 4}, Seg(0, 0, 10, 0)), 5, 1e-9);
    EXPECT_NEAR(DistancePointSegment({13, 4}, Seg(0, 0, 10, 0)), 5, 1e-9);
    EXPECT_NEAR(DistancePointSegment({4, 5}, Seg(1, 1, 1, 1)), 5, 1e-9);

    // Codes: 1 at the start, 2 at the end, 3 before the start, 4 past the end, 5 between. The
    // position along the segment decides, not the distance from it: (1, 5) is still 5 and (2.5,
    // 0.1) is 4.
    struct Where {
        POINT2D p;
        int code;
    } wheres[] = {{{1, 0}, 5}, {{-1, 0}, 3}, {{3, 0}, 4}, {{0, 0}, 1}, {{2, 0}, 2}, {{1, 5}, 5}, {{2.5, 0.1}, 4}};
    for (const Where& w : wheres)
        EXPECT_EQ(ClassifyPointOnSegment({0, 0}, {2, 0}, w.p), w.code) << w.p.x << "," << w.p.y;
}

TEST(PlanRoutines, MovingSegments)
{
    LINE2D line;
    EXPECT_EQ(SegmentLine(Seg(0, 1, 5, 1), line), GEO_OK);
    // The coefficients are scaled to a unit normal; taken straight from the segment's length of 5,
    // b would be 5 and c would be -5.
    EXPECT_DOUBLE_EQ(line.b, 1);
    EXPECT_DOUBLE_EQ(line.c, -1);
    EXPECT_EQ(SegmentLine(Seg(1, 1, 1, 1), line), GEO_POINTS_COINCIDE);

    SEGMENT2D s = Seg(0, 0, 4, 0);
    // A positive offset moves to the left of the direction of travel, here up.
    OffsetSegment(s, 2);
    EXPECT_NEAR(s.start.y, 2, 1e-9);
    EXPECT_NEAR(s.end.y, 2, 1e-9);
    EXPECT_NEAR(s.start.x, 0, 1e-9);

    SEGMENT2D m = Seg(0, 0, 4, 0);
    EXPECT_TRUE(MoveSegmentThroughPoint(m, {7, -3}));
    EXPECT_NEAR(m.start.y, -3, 1e-9);
    EXPECT_NEAR(m.end.y, -3, 1e-9);
    SEGMENT2D up = Seg(1, 1, 5, 1);  // above the origin: the line value grows away from it
    EXPECT_TRUE(MoveSegmentThroughPoint(up, {0, 4}));
    EXPECT_NEAR(up.start.y, 4, 1e-9);

    // Mode 0 splits the length of 2 between both ends, mode 1 puts it all on the start and mode 2
    // on the end; 7 changes nothing.
    struct Ext {
        int mode;
        POINT2D s, e;
    } exts[] = {{0, {-1, 0}, {5, 0}}, {1, {-2, 0}, {4, 0}}, {2, {0, 0}, {6, 0}}, {7, {0, 0}, {4, 0}}};
    for (const Ext& x : exts) {
        POINT2D a{0, 0}, b{4, 0};
        ExtendSegment(a, b, 2, x.mode);
        EXPECT_NEAR(a.x, x.s.x, 1e-9) << x.mode;
        EXPECT_NEAR(b.x, x.e.x, 1e-9) << x.mode;
        EXPECT_NEAR(a.y, 0, 1e-9);
    }

    // The ends swap when the segment runs left, or straight down when vertical. Running down to
    // the right is left alone.
    struct Orient {
        SEGMENT2D s;
        bool swapped;
    } orients[] = {
        {Seg(0, 0, 1, 0), false}, {Seg(0, 0, 0, 1), false}, {Seg(0, 0, 0, -1), true},
        {Seg(0, 0, -1, 0), true}, {Seg(0, 0, -1, -1), true}, {Seg(0, 0, 1, -1), false},
    };
    for (const Orient& o : orients) {
        SEGMENT2D t = o.s;
        OrientSegmentRightward(t);
        EXPECT_EQ(t.start.x == o.s.end.x && t.start.y == o.s.end.y, o.swapped) << o.s.end.x << "," << o.s.end.y;
    }

    EXPECT_TRUE(SegmentsEqual2D(Seg(0, 0, 1, 1), Seg(1, 1, 0, 0)));
    EXPECT_FALSE(SegmentsEqual2D(Seg(0, 0, 1, 1), Seg(1, 1, 0, 1)));
    SEGMENT3D a, b;
    a.Set(0, 0, 0, 1, 1, 1);
    b.Set(1, 1, 1, 0, 0, 0);
    EXPECT_TRUE(SegmentsEqual3D(a, b));

    POINT2D p;
    // Meeting at a shared end does not count as an intersection; the next pair crosses at (1, 1).
    EXPECT_EQ(IntersectSegmentsApart(Seg(0, 0, 2, 2), Seg(2, 2, 3, 0), p), 0);
    EXPECT_EQ(IntersectSegmentsApart(Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), p), 1);

    // A T: the stem ends on the bar. The bar is cut (flag A), the stem is not (flag B off).
    bool flagA = true, flagB = true;
    EXPECT_TRUE(IntersectSegmentsInterior(Seg(0, 0, 4, 0), Seg(2, 0, 2, 3), p, flagA, flagB));
    EXPECT_TRUE(flagA);
    EXPECT_FALSE(flagB);
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_FALSE(IntersectSegmentsInterior(Seg(0, 0, 4, 0), Seg(4, 0, 5, 3), p, flagA, flagB));  // ends meet
    EXPECT_FALSE(IntersectSegmentsInterior(Seg(0, 0, 4, 0), Seg(0, 1, 4, 1), p, flagA, flagB));  // parallel
    EXPECT_TRUE(IntersectSegmentsInterior(Seg(0, 0, 4, 0), Seg(2, -1, 2, 1), p, flagA, flagB));
    // The test does not set flagB again after the T turned it off, so the calls themselves must
    // write both flags.
    EXPECT_TRUE(flagA && flagB);
}

TEST(PlanRoutines, StripCorners)
{
    // Corners go start left, start right, end right, end left, as seen along the segment. The left
    // side lies at the given distance and the right side at left minus width: 0.1 - 0.3 = -0.2 in
    // the first row. For the leftward third row, left means down, so its corners lie at -0.3 and
    // 0.
    struct Case {
        double x0, y0, x1, y1, width, left;
        POINT2D corners[4];
    } cases[] = {
        {0, 0, 4, 0, 0.3, 0.1, {{0, 0.1}, {0, -0.2}, {4, -0.2}, {4, 0.1}}},
        {0, 0, 0, 3, 0.2, 0.1, {{-0.1, 0}, {0.1, 0}, {0.1, 3}, {-0.1, 3}}},
        {4, 0, 0, 0, 0.3, 0.3, {{4, -0.3}, {4, 0}, {0, 0}, {0, -0.3}}},
        {1, 1, 1, 1, 0.2, 0.1, {{0.9, 1}, {1.1, 1}, {1.1, 1}, {0.9, 1}}},  // zero length: angle 90
    };
    for (const Case& c : cases) {
        double x[4], y[4];
        MakeStripCorners(x, y, c.x0, c.y0, c.x1, c.y1, c.width, c.left);
        POINT2D pts[4];
        MakeStripCornerPoints(pts, c.x0, c.y0, c.x1, c.y1, c.width, c.left);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(x[i], c.corners[i].x, 1e-9) << c.x1 << "," << c.y1 << " corner " << i;
            EXPECT_NEAR(y[i], c.corners[i].y, 1e-9) << c.x1 << "," << c.y1 << " corner " << i;
            // Both forms must agree to the last bit, so this compares exactly where the lines
            // above allow 1e-9.
            EXPECT_EQ(pts[i].x, x[i]);
            EXPECT_EQ(pts[i].y, y[i]);
        }
    }
}

TEST(PlanRoutines, BoxesAndClipping)
{
    const BOX2D box{0, 0, 10, 5};
    EXPECT_TRUE(IsPointInBoxExact(box, {10, 5}));
    EXPECT_FALSE(IsPointInBoxExact(box, {10.0000001, 5}));
    // The tolerant test accepts 1e-6 beyond the edge and rejects 1e-5.
    EXPECT_TRUE(IsPointInBox({10.000001, 5}, box));
    EXPECT_FALSE(IsPointInBox({10.00001, 5}, box));
    EXPECT_TRUE(IsInsideSize(10, 5, 10, 0));
    EXPECT_FALSE(IsInsideSize(10, 5, -1, 0));

    // Clipping may reverse a segment: one that runs through from left to right comes back starting
    // at the right edge, so its direction cannot be relied on afterwards. When the result is false
    // the segment keeps its ends.
    struct Clip {
        SEGMENT2D in;
        bool result;
        SEGMENT2D out;
    } clips[] = {
        {Seg(1, 1, 2, 2), true, Seg(1, 1, 2, 2)},          // inside
        {Seg(-5, 2, 15, 2), true, Seg(10, 2, 0, 2)},       // through: right edge first, then left
        {Seg(5, 2, 15, 2), true, Seg(5, 2, 10, 2)},        // start inside
        {Seg(15, 2, 5, 2), true, Seg(5, 2, 10, 2)},        // end inside: the inside end comes first
        {Seg(-5, -5, 15, -5), false, Seg(-5, -5, 15, -5)}, // passes outside
        {Seg(8, 8, 14, 2), false, Seg(8, 8, 14, 2)},       // passes the corner outside
        {Seg(5, -5, 5, 10), true, Seg(5, 0, 5, 5)},        // bottom, then top
    };
    for (const Clip& c : clips) {
        SEGMENT2D s = c.in;
        EXPECT_EQ(ClipSegmentToBox(box, s), c.result) << c.in.start.x << "," << c.in.start.y;
        EXPECT_NEAR(s.start.x, c.out.start.x, 1e-9) << c.in.start.x;
        EXPECT_NEAR(s.start.y, c.out.start.y, 1e-9) << c.in.start.x;
        EXPECT_NEAR(s.end.x, c.out.end.x, 1e-9) << c.in.start.x;
        EXPECT_NEAR(s.end.y, c.out.end.y, 1e-9) << c.in.start.x;
    }

    POINT2D p;
    EXPECT_FALSE(IntersectHorizontalEdge(Seg(0, 0, 10, 0), Seg(-1, 0, 11, 0), p));  // horizontal
    EXPECT_TRUE(IntersectVerticalEdge(Seg(10, 0, 10, 5), Seg(5, 1, 15, 3), p));
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 2);

    EXPECT_TRUE(LineCrossesBox(LINE2D{1, 0, -5}, 0, 0, 10, 5));
    EXPECT_FALSE(LineCrossesBox(LINE2D{1, 0, -15}, 0, 0, 10, 5));

    // Each entry keeps the largest distance met so far for its corner, and the result tells
    // whether one of them grew. The distance is y + 1, giving 1 at the bottom and 6 at the top;
    // the lower line gives 2 and 7, so it grows again. The three calls depend on each other
    // through d.
    double d[4] = {0, 0, 0, 0};
    LINE2D line{0, 1, 1};  // y = -1, below the box
    EXPECT_TRUE(UpdateBoxCornerDistances(line, d, box));
    EXPECT_DOUBLE_EQ(d[0], 1);
    EXPECT_DOUBLE_EQ(d[2], 6);
    EXPECT_FALSE(UpdateBoxCornerDistances(line, d, box));  // nothing grew
    LINE2D lower{0, 1, 2};
    EXPECT_TRUE(UpdateBoxCornerDistances(lower, d, box));

    SEGMENT2D sides[4] = {Seg(0, 0, 10, 0), Seg(10, 0, 10, 5), Seg(10, 5, 0, 5), Seg(0, 5, 0, 0)};
    EXPECT_TRUE(SegmentCrossesQuad(Seg(5, 2, 15, 2), sides));
    // A segment wholly inside meets no side, so it does not count as crossing.
    EXPECT_FALSE(SegmentCrossesQuad(Seg(1, 1, 2, 2), sides));
    ARC_RECORD arc;
    // The left half circle about (10, 2) has its ends at (10, 3) and (10, 1), on the right side.
    // The next arc reaches no higher than y = 3 and stays inside.
    FillArcRecord(ARC_DEGREES, &arc, 10, 2, 1, 90, 270);
    EXPECT_TRUE(ArcCrossesQuad(arc, sides));
    FillArcRecord(ARC_DEGREES, &arc, 5, 2, 1, 0, 180);
    EXPECT_FALSE(ArcCrossesQuad(arc, sides));
}

TEST(PlanRoutines, Values)
{
    double a = 1, b = 2;
    SwapDoubles(a, b);
    EXPECT_EQ(a, 2);
    int32_t i = 1, j = 2;
    SwapInts(i, j);
    EXPECT_EQ(j, 1);
    POINT3D p{1, 2, 3}, q{4, 5, 6};
    SwapPoint3D(p, q);
    EXPECT_EQ(p.z, 6);
    double v = 5;
    KeepMin(v, 3);
    KeepMin(v, 4);
    EXPECT_EQ(v, 3);
    KeepMax(v, 9);
    EXPECT_EQ(v, 9);

    EXPECT_EQ(MaxOfN({3, 9, -2, 7}), 9);
    EXPECT_EQ(MinOfN({3, 9, -2, 7}), -2);
    // No limit on the count.
    std::vector<double> many(500);
    for (size_t k = 0; k < many.size(); ++k)
        many[k] = std::sin(static_cast<double>(k)) * 100;
    // Sines scaled by 100 cannot reach 1000, so the largest value is known, and it lies deep in
    // the list.
    many[321] = 1000;
    EXPECT_EQ(MaxOfN(many), 1000);
    // Within the tolerance the first met value stands.
    EXPECT_EQ(MinOfN({1.00000005, 1.0, 5}), 1.00000005);
    // With no values the starting bound comes back, so a caller must expect -kHuge or kHuge for an
    // empty list.
    EXPECT_EQ(MaxOfN({}), -kHuge);
    EXPECT_EQ(MinOfN({}), kHuge);
}
