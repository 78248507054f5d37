#include "geometry/ArcGeometry.h"
#include "geometry/Intersections.h"
#include "geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

SEGMENT2D Seg(double x0, double y0, double x1, double y1)
{
    SEGMENT2D s;
    s.Set(x0, y0, x1, y1);
    return s;
}

ARC_RECORD Circle(double cx, double cy, double r)
{
    ARC_RECORD a;
    FillArcRecord(ARC_DEGREES, &a, cx, cy, r, 0, 0);
    return a;
}

ARC_RECORD ArcDeg(double cx, double cy, double r, double s, double e)
{
    ARC_RECORD a;
    FillArcRecord(ARC_DEGREES, &a, cx, cy, r, s, e);
    return a;
}

}  // namespace

TEST(Intersections, SegmentParameterWindows)
{
    struct Case {
        SEGMENT2D a, b;
        int result;
        POINT2D point;
    } cases[] = {
        {Seg(0, 0, 1, 0), Seg(1.0000001, -1, 1.0000001, 1), 1, {1.0000001, 0}},
        {Seg(0, 0, 1, 0), Seg(1.000001, -1, 1.000001, 1), 0, {}},
        {Seg(0, 0, 1, 0), Seg(-1e-7, -1, -1e-7, 1), 1, {0, 0}},  // -1e-7 snapped to 0
        {Seg(0, 0, 1, 0), Seg(-2e-7, -1, -2e-7, 1), 0, {}},
        {Seg(5e-8, 0, 5e-8, 2), Seg(-1, 1, 1, 1), 1, {0, 1}},       // meets at (5e-8, 1)
        {Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), 1, {1, 1}},
        {Seg(0, 0, 1, 0), Seg(0, 1, 1, 1), 0, {}},                  // parallel
        {Seg(0, 0, 1e-4, 0), Seg(0, -1e-4, 0, 1e-4), 0, {}},        // cross product 1e-8: "parallel"
    };
    for (const Case& c : cases) {
        POINT2D p{99, 99};
        EXPECT_EQ(IntersectSegments(c.a, c.b, p), c.result) << c.b.start.x;
        if (c.result) {
            EXPECT_NEAR(p.x, c.point.x, 1e-12);
            EXPECT_NEAR(p.y, c.point.y, 1e-12);
        }
    }
}

TEST(Intersections, LinesInTheirForms)
{
    LINE2D a{1, 0, -2}, b{0, 1, -3}, same{1, 0, -2 + 5e-8}, parallel{2, 0, 7};
    POINT2D p;
    ASSERT_EQ(IntersectLines(a, b, p), 1);
    EXPECT_DOUBLE_EQ(p.x, 2);
    EXPECT_DOUBLE_EQ(p.y, 3);
    EXPECT_EQ(IntersectLines(a, same, p), 0);
    EXPECT_EQ(IntersectLines(a, parallel, p), 0);

    LINE2D horizontal{0, 1, -1};
    EXPECT_EQ(IntersectLineSegment(horizontal, Seg(3, 0, 3, 5), p), 1);
    EXPECT_DOUBLE_EQ(p.x, 3);
    EXPECT_EQ(IntersectLineSegment(horizontal, Seg(3, 2, 3, 5), p), 0);
    EXPECT_EQ(IntersectLineSegment(horizontal, Seg(3, 1, 3, 1), p), 1);  // a point on the line
    EXPECT_EQ(IntersectLineSegment(horizontal, Seg(3, 1 + 1e-12, 3, 1 + 1e-12), p), 0);  // exact test

    PARAMLINE2D l1{0, 0, 1, 1}, l2{2, 0, -1, 1}, l3{5, 5, 2, 2};
    ASSERT_EQ(IntersectParamLines(l1, l2, p), 1);
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, 1);
    EXPECT_EQ(IntersectParamLines(l1, l3, p), 0);
}

TEST(Intersections, ClassifySegmentPair)
{
    struct Case {
        SEGMENT2D a, b;
        int result;
    } cases[] = {
        {Seg(0, 1, 2, 1), Seg(0, 0, 2, 0), 2},    // one side
        {Seg(1, -1, 1, 1), Seg(0, 0, 2, 0), 1},   // opposite sides
        {Seg(0, 0, 2, 0), Seg(-1, 0, 3, 0), 3},   // a within b
        {Seg(0, 0, 1, 1), Seg(0, 0, 2, 0), 4},    // shared start, not collinear
        {Seg(1, 1, 1, 0), Seg(0, 0, 2, 0), 5},    // a1 on b
        {Seg(-1, 0, 3, 0), Seg(0, 0, 2, 0), 6},   // b within a
        {Seg(-1, 0, 1, 0), Seg(0, 0, 5, 0), 5},   // collinear overlap: a1 on b
        {Seg(0, 0, 5, 5), Seg(9, 1, 9, 3), 2},    // a wholly on one side of b's line
        {Seg(9, 0, 9, 5), Seg(9, 8, 9, 9), 0},    // collinear, apart
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifySegmentPair(c.a, c.b), c.result) << c.a.start.x << "," << c.a.start.y;
    // b's line through a's end points without b reaching them.
    EXPECT_EQ(ClassifySegmentPair(Seg(0, 0, 0, 5), Seg(1, 0, 2, 0)), 7);
    EXPECT_EQ(ClassifySegmentPair(Seg(0, 5, 0, 0), Seg(1, 0, 2, 0)), 10);
    // b standing on a: the side product is within 1e-7 of zero only for a short b.
    EXPECT_EQ(ClassifySegmentPair(Seg(0, 0, 2, 0), Seg(1, 0, 1, 3)), 1);
    EXPECT_EQ(ClassifySegmentPair(Seg(0, 0, 2, 0), Seg(1, 0, 1, 1e-4)), 8);   // b0 on a
    EXPECT_EQ(ClassifySegmentPair(Seg(0, 0, 2, 0), Seg(1, 1e-4, 1, 0)), 9);   // b1 on a
}

TEST(Intersections, CirclesAndSegments)
{
    POINT2D p, q;
    int count = -1;
    EXPECT_EQ(IntersectCircles(Circle(0, 0, 1), Circle(2, 0, 1), p, q, count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    EXPECT_EQ(IntersectCircles(Circle(0, 0, 1), Circle(1, 0, 1), p, q, count), 2);
    EXPECT_NEAR(p.x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(p.y), std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(q.y, -p.y, 1e-12);
    EXPECT_EQ(IntersectCircles(Circle(0, 0, 1), Circle(0, 0, 1), p, q, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(IntersectCircles(Circle(0, 0, 1), Circle(5, 0, 1), p, q, count), 0);
    EXPECT_EQ(IntersectCircles(Circle(0, 0, 3), Circle(1, 0, 1), p, q, count), 0);  // one inside the other

    EXPECT_TRUE(IntersectCircleSegment(Circle(0, 0, 1), Seg(0, 0, 5, 0), p, q, count));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    EXPECT_TRUE(IntersectCircleSegment(Circle(0, 0, 1), Seg(-5, 0, 5, 0), p, q, count));
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(p.x, -1, 1e-12);
    EXPECT_NEAR(q.x, 1, 1e-12);
    EXPECT_TRUE(IntersectCircleSegment(Circle(0, 0, 1), Seg(-5, 1, 5, 1), p, q, count));  // tangent
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_FALSE(IntersectCircleSegment(Circle(0, 0, 1), Seg(2, 2, 2, 2), p, q, count));
    EXPECT_EQ(count, 0);

    PARAMLINE2D line{0, 0, 0, 3};  // direction not unit: normalised on a copy
    EXPECT_EQ(IntersectCircleLine(Circle(0, 0, 2), line, p, q, count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(p.y, -2, 1e-12);
    EXPECT_NEAR(q.y, 2, 1e-12);
    PARAMLINE2D none{0, 0, 0, 0};
    EXPECT_EQ(IntersectCircleLine(Circle(0, 0, 2), none, p, q, count), 0);
}

TEST(Intersections, ArcsAgainstSegmentsLinesAndArcs)
{
    POINT2D p, q;
    int count = 0;
    // Equal ends: the whole circle.
    EXPECT_TRUE(IntersectArcSegment(ArcDeg(0, 0, 1, 90, 90), Seg(-2, 0, 2, 0), p, q, count));
    EXPECT_EQ(count, 2);
    // The upper half only meets the upper crossing of a vertical segment.
    EXPECT_TRUE(IntersectArcSegment(ArcDeg(0, 0, 1, 0, 180), Seg(0, -2, 0, 2), p, q, count));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_FALSE(IntersectArcSegment(ArcDeg(0, 0, 1, 0, 180), Seg(-2, -0.5, 2, -0.5), p, q, count));
    EXPECT_FALSE(IntersectArcSegment(ArcDeg(0, 0, 1, 0, 90), Seg(5, 5, 6, 6), p, q, count));
    // A short segment wholly inside the arc's box but not reaching the circle.
    EXPECT_FALSE(IntersectArcSegment(ArcDeg(0, 0, 1, 0, 90), Seg(0.1, 0.1, 0.2, 0.2), p, q, count));
    // Radians and pseudo-angles are converted for the range test.
    ARC_RECORD rad;
    FillArcRecord(ARC_RADIANS, &rad, 0, 0, 1, 0, kPi);
    EXPECT_TRUE(IntersectArcSegment(rad, Seg(0, -2, 0, 2), p, q, count));
    EXPECT_EQ(count, 1);
    ARC_RECORD pseudo;
    FillArcRecord(ARC_PSEUDO, &pseudo, 0, 0, 1, 2, 4);
    EXPECT_TRUE(IntersectArcSegment(pseudo, Seg(0, -2, 0, 2), p, q, count));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(p.y, -1, 1e-12);

    // Arcs kept past a full turn (350..370 from creation, 390..440 after a rotation) are the
    // same arcs as 350..10 and 30..80.
    EXPECT_TRUE(IntersectArcSegment(ArcDeg(0, 0, 1, 350, 370), Seg(0.5, 0.05, 2, 0.05), p, q, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(IntersectArcSegment(ArcDeg(0, 0, 1, 390, 440), Seg(0, 0, 2, 2), p, q, count));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(IntersectArcSegment(ArcDeg(0, 0, 1, 390, 440), Seg(0, 0, -2, -2), p, q, count));

    LINE2D vertical{1, 0, 0};  // x = 0
    EXPECT_EQ(IntersectArcLine(ArcDeg(0, 0, 1, 0, 180), vertical, p, q, count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(p.y, 1, 1e-12);
    LINE2D bad{0, 0, 1};
    EXPECT_EQ(IntersectArcLine(ArcDeg(0, 0, 1, 0, 180), bad, p, q, count), 0);

    EXPECT_EQ(IntersectArcs(ArcDeg(0, 0, 1, 0, 180), ArcDeg(1, 0, 1, 0, 180), p, q, count), 1);
    EXPECT_NEAR(p.x, 0.5, 1e-12);
    EXPECT_NEAR(p.y, std::sqrt(0.75), 1e-12);
    EXPECT_EQ(IntersectArcs(ArcDeg(0, 0, 1, 0, 360), ArcDeg(1, 0, 1, 90, 270), p, q, count), 2);
}

TEST(Intersections, Planes)
{
    LINE3D line;
    PLANE3D x0{1, 0, 0, -2}, y0{0, 1, 0, -3}, z0{0, 0, 1, -4};
    ASSERT_EQ(IntersectPlanes(x0, y0, line), 1);
    EXPECT_NEAR(line.x, 2, 1e-12);
    EXPECT_NEAR(line.y, 3, 1e-12);
    EXPECT_NEAR(line.z, 0, 1e-12);
    EXPECT_EQ(line.dz, 1);
    PLANE3D x1{2, 0, 0, 7};
    EXPECT_EQ(IntersectPlanes(x0, x1, line), 0);

    POINT3D p;
    ASSERT_EQ(IntersectThreePlanes(x0, y0, z0, p), 1);
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);
    EXPECT_NEAR(p.z, 4, 1e-12);
    EXPECT_EQ(IntersectThreePlanes(x0, x1, z0, p), 0);
}

TEST(Intersections, Segments3D)
{
    POINT3D p;
    SEGMENT3D a, b;
    a.Set(0, 0, 0, 2, 0, 2);
    b.Set(1, -1, 1, 1, 1, 1);
    ASSERT_EQ(IntersectSegments3D(0, a, b, p), 1);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.z, 1, 1e-12);
    b.Set(1, -1, 5, 1, 1, 5);  // crosses in plan, passes above
    p.Set(7, 7, 7);
    EXPECT_EQ(IntersectSegments3D(0, a, b, p), 0);
    EXPECT_EQ(p.x, 7);  // left unchanged
    // Parallel in plan: a vertical segment crossing a sloped one above the same plan line.
    a.Set(0, 0, 0, 4, 0, 4);
    b.Set(2, 0, -1, 2, 0, 5);
    ASSERT_EQ(IntersectSegments3D(0, a, b, p), 1);
    EXPECT_NEAR(p.x, 2, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_NEAR(p.z, 2, 1e-9);
    b.Set(1, 0, 1, 3, 0, 3);  // on a's own line
    EXPECT_EQ(IntersectSegments3D(0, a, b, p), 0);
    EXPECT_EQ(p.x, 0);

    LINE3D la{0, 0, 0, 1, 1, 0}, lb{0, 4, 0, 1, -1, 0};
    ASSERT_EQ(IntersectLines3D(la, lb, p), 1);  // two direction steps away: not limited
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
}

// Mode 0 finds the crossing of the lines whatever the lengths of their direction vectors, also
// for lines that are parallel in plan (in one vertical plane); other modes keep to the
// segments.
TEST(Intersections, Lines3DDoNotDependOnTheDirectionLengths)
{
    const struct {
        LINE3D a, b;
        double x, y, z;
    } cases[] = {
        {{0, 0, 0, 1, 0, 1}, {0, 0, 4, 1, 0, -1}, 2, 0, 2},      // parallel in plan
        {{0, 0, 0, 2, 0, 2}, {0, 0, 4, 2, 0, -2}, 2, 0, 2},
        {{0, 0, 0, 0.1, 0, 0.1}, {0, 0, 4, 0.5, 0, -0.5}, 2, 0, 2},
        {{0, 0, 0, -1, 0, -1}, {0, 0, 4, 1, 0, -1}, 2, 0, 2},    // pointing away
        {{5, 5, 0, 0, 1, 1}, {5, 5, 10, 0, 3, -3}, 5, 10, 5},    // along y
        {{0, 0, 0, 1, 1, 0}, {0, 4, 0, 1, -1, 0}, 2, 2, 0},      // crossing in plan
        {{0, 0, 0, 0.5, 0.5, 0}, {0, 4, 0, 0.25, -0.25, 0}, 2, 2, 0},
    };
    for (const auto& c : cases) {
        POINT3D p;
        ASSERT_EQ(IntersectLines3D(c.a, c.b, p), 1) << c.a.dx << " " << c.b.dx;
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.a.dx << " " << c.b.dx;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.a.dx << " " << c.b.dx;
        EXPECT_NEAR(p.z, c.z, 1e-9) << c.a.dx << " " << c.b.dx;
    }
    // The segments of the first case do not reach the crossing: a limiting mode finds none.
    SEGMENT3D a, b;
    a.Set(0, 0, 0, 1, 0, 1);
    b.Set(0, 0, 4, 1, 0, 3);
    POINT3D p;
    EXPECT_EQ(IntersectSegments3D(0, a, b, p), 1);
    EXPECT_EQ(IntersectSegments3D(1, a, b, p), 0);
}

// Angles that are not finite or far off end at once in the arc-point reduction.
TEST(Intersections, ArcPointsOfAnglesThatAreNotFinite)
{
    for (double end : {double(INFINITY), double(NAN), -double(INFINITY), 1e300}) {
        POINT2D points[40];
        MakeArcPoints(40, points, 0, 0, 1, 0, end);
        for (const POINT2D& q : points) {
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << end;
            EXPECT_NEAR(q.x * q.x + q.y * q.y, 1, 1e-9) << end;
        }
    }
}

TEST(Intersections, PointListsAndArcPoints)
{
    std::vector<POINT2D> list;
    AppendPointUnique({1, 1}, list, true);
    AppendPointUnique({1 + 0.9e-7, 1 - 0.9e-7}, list, true);
    EXPECT_EQ(list.size(), 1u);
    AppendPointUnique({1 + 0.9e-7, 1}, list, false);
    AppendPointUnique({1 + 2e-7, 1}, list, true);
    EXPECT_EQ(list.size(), 3u);

    struct Case {
        int n;
        double start, end;
        std::vector<POINT2D> points;
    } cases[] = {
        {3, 0, kPi, {{1, 0}, {0, 1}, {-1, 0}}},
        {3, 3 * kPi / 2, kPi / 2, {{0, -1}, {1, 0}, {0, 1}}},
        {1, 0, kPi, {{0, 0}}},
        {5, 0, kTwoPi, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}},
        {3, kTwoPi + kPi / 2, kTwoPi + kPi, {{0, 1}, {std::cos(3 * kPi / 4), std::sin(3 * kPi / 4)}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<POINT2D> out(static_cast<size_t>(c.n));
        MakeArcPoints(c.n, out.data(), 0, 0, 1, c.start, c.end);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x, c.points[i].x, 1e-12) << c.n << " " << c.start << " point " << i;
            EXPECT_NEAR(out[i].y, c.points[i].y, 1e-12) << c.n << " " << c.start << " point " << i;
        }
    }
    std::vector<POINT2D> exact(3);
    MakeArcPoints(3, exact.data(), 0, 0, 1, 0, kPi);
    EXPECT_EQ(exact[1].x, 0.0);  // exactly, not cos(pi/2)
    EXPECT_EQ(exact[2].y, 0.0);

    POINT2D circle[4];
    MakeCirclePoints(4, circle, 1, 1, 2);
    EXPECT_NEAR(circle[1].x, 1, 1e-9);
    EXPECT_NEAR(circle[1].y, 3, 1e-9);

    int pieces = 0;
    auto count = [&pieces](int, int, int, int) { ++pieces; };
    DrawArcPolyline(count, 100, 100, 5e-8, 0, 90);
    EXPECT_EQ(pieces, 0);
    std::vector<std::array<int, 4>> lines;
    DrawArcPolyline([&lines](int a, int b, int c, int d) { lines.push_back({a, b, c, d}); }, 100, 100, 50, 0, 90);
    ASSERT_EQ(lines.size(), 39u);
    // y down: the arc from 0 to 90 degrees runs from straight up (mirrored end) to the right.
    EXPECT_EQ(lines.front()[0], 100);
    EXPECT_EQ(lines.front()[1], 50);
    EXPECT_EQ(lines.back()[2], 150);
    EXPECT_EQ(lines.back()[3], 100);
}
