/*
 * Checks the 4x4 matrix routines and the free 3D geometry functions against results worked out by
 * hand. A typical test starts from a default CMatrix4, which acts as the identity, adds
 * transformations to it, sends a point through Apply and compares the image with ExpectPoint.
 * Since transformations accumulate in the matrix, call order is part of what is tested. Degenerate
 * input is covered as well: both the status code and what is left in the output argument matter.
 */
#include "geometry/Geometry3D.h"
#include "geometry/Matrix4.h"
#include "geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The default tolerance lies below the 5e-8 used by several near-zero cases, so a result that is
// off by that much still fails. The checks are non-fatal, so one bad coordinate does not hide the
// other two.
void ExpectPoint(const POINT3D& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

SEGMENT3D Axis(double x0, double y0, double z0, double x1, double y1, double z1)
{
    SEGMENT3D s;
    s.Set(x0, y0, z0, x1, y1, z1);
    return s;
}

// The point is taken by value because the transformation overwrites it; callers can pass constants
// and loop elements and use them again afterwards.
POINT3D Apply(const CMatrix4& m, POINT3D p)
{
    m.TransformPointInPlace(p);
    return p;
}

}  // namespace

TEST(Matrix4, CompositionActsInTheOrderAdded)
{
    CMatrix4 m;
    m.Translate(1, 0, 0);
    m.RotateZDegrees(90);
    ExpectPoint(Apply(m, {0, 0, 0}), 0, 1, 0);  // translated first, then rotated

    CMatrix4 other;
    other.RotateZDegrees(90);
    other.Translate(1, 0, 0);
    ExpectPoint(Apply(other, {0, 0, 0}), 1, 0, 0);

    CMatrix4 free;
    TranslateMatrix4(free, 1, 0, 0);
    // Modes 0, 1 and 2 select x, y and z. The segment is needed for mode 3 alone, so an empty one
    // will do here.
    RotateMatrix4(2, {}, 90, free);
    ExpectPoint(Apply(free, {0, 0, 0}), 0, 1, 0);

    CMatrix4 scale;
    scale.Scale(2, -1, 0);  // non-positive factors count as 1
    ExpectPoint(Apply(scale, {1, 1, 1}), 2, 1, 1);

    // Right-handed elementary rotations.
    CMatrix4 rx, ry;
    RotateMatrix4(0, {}, 90, rx);
    ExpectPoint(Apply(rx, {0, 1, 0}), 0, 0, 1);
    ry.RotateYDegrees(90);
    ExpectPoint(Apply(ry, {0, 0, 1}), 1, 0, 0);
    CMatrix4 ry2;
    ry2.RotateYRadians(kHalfPi);
    ExpectPoint(Apply(ry2, {0, 0, 1}), 1, 0, 0);
    CMatrix4 unknownMode;
    RotateMatrix4(9, {}, 90, unknownMode);  // about x
    ExpectPoint(Apply(unknownMode, {0, 1, 0}), 0, 0, 1);

    CMatrix4 mirrors;
    mirrors.MirrorX();
    mirrors.MirrorY();
    ExpectPoint(Apply(mirrors, {1, 2, 3}), -1, -2, 3);
    CMatrix4 mz;
    MirrorMatrix4(2, mz);
    MirrorMatrix4(1, mz);
    MirrorMatrix4(0, mz);
    ExpectPoint(Apply(mz, {1, 2, 3}), -1, -2, -3);

    CMatrix4 a, b, c;
    a.Translate(1, 2, 3);
    b.RotateZDegrees(90);
    // The left factor acts first: the origin moves to (1, 2, 3), and the quarter turn about z
    // takes that to (-2, 1, 3).
    MultiplyMatrix4To(a, b, c);
    ExpectPoint(Apply(c, {0, 0, 0}), -2, 1, 3);
    MultiplyMatrix4(b, a);  // a := a x b
    ExpectPoint(Apply(a, {0, 0, 0}), -2, 1, 3);
}

TEST(Matrix4, RotationAboutAnAxis)
{
    // The direction of the segment sets the sense of the turn: swapping the ends of the z axis
    // sends (1, 0, 0) to (0, -1, 0). Off the origin, (2, 1, 7) lies at offset (1, 0) from the axis
    // through (1, 1), which turns to (0, 1) and gives (1, 2, 7).
    struct Case {
        SEGMENT3D axis;
        POINT3D p;
        POINT3D expected;
    } cases[] = {
        {Axis(0, 0, 0, 0, 0, 1), {1, 0, 0}, {0, 1, 0}},
        {Axis(0, 0, 1, 0, 0, 0), {1, 0, 0}, {0, -1, 0}},
        {Axis(0, 0, 0, 1, 0, 0), {0, 1, 0}, {0, 0, 1}},
        {Axis(0, 0, 0, -1, 0, 0), {0, 1, 0}, {0, 0, 1}},  // along -x: the same as about +x
        {Axis(0, 0, 0, 0, 1, 0), {0, 0, 1}, {1, 0, 0}},
        {Axis(1, 1, 0, 1, 1, 5), {2, 1, 7}, {1, 2, 7}},   // off the origin
        {Axis(0, 0, 0, 1, 1, 1), {1, 0, 0},                // 90 degrees about the diagonal
         {1.0 / 3, (1 + std::sqrt(3.0)) / 3, (1 - std::sqrt(3.0)) / 3}},
    };
    for (const Case& c : cases) {
        CMatrix4 m;
        ASSERT_EQ(RotateMatrix4(3, c.axis, 90, m), GEO_OK);
        ExpectPoint(Apply(m, c.p), c.expected.x, c.expected.y, c.expected.z);
        CMatrix4 member;
        member.RotateAxisDegrees(90, c.axis);
        ExpectPoint(Apply(member, c.p), c.expected.x, c.expected.y, c.expected.z);
        POINT3D r;
        // In mode 3 this function takes degrees, while the calls further down pass radians for
        // modes 0 to 2.
        RotatePoint3D(3, c.axis, 90, c.p, r);
        ExpectPoint(r, c.expected.x, c.expected.y, c.expected.z);
    }
    CMatrix4 m;
    m.Translate(1, 2, 3);
    const CMatrix4 before = m;
    // An axis 5e-8 long counts as having no direction. The matrix must come through both refused
    // calls unchanged, hence the exact comparison below.
    EXPECT_EQ(RotateMatrix4(3, Axis(0, 0, 0, 5e-8, 0, 0), 90, m), GEO_ZERO_AXIS);
    m.RotateAxisRadians(1, Axis(1, 1, 1, 1, 1, 1));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], before.m[r][c]);

    POINT3D r;
    RotatePoint3D(2, {}, 1.5707963268, {1, 0, 0}, r);
    ExpectPoint(r, 0, 1, 0);
    RotatePoint3D(1, {}, kHalfPi, {0, 0, 1}, r);
    ExpectPoint(r, 1, 0, 0);
    RotatePoint3D(0, {}, kHalfPi, {0, 1, 0}, r);
    ExpectPoint(r, 0, 0, 1);
    // So small an angle counts as no turn. Actually rotating would bring x to about 1 - 2 * 5e-8 =
    // 0.9999999, which the exact comparison would reject.
    RotatePoint3D(2, {}, 5e-8, {1, 2, 3}, r);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.z, 3);
}

TEST(Matrix4, DeterminantAndInverse)
{
    CMatrix4 t;
    t.Translate(3, 4, 5);
    CMatrix4 inv;
    ASSERT_EQ(CMatrix4::Invert(t, inv), 0);
    // The translation sits in the fourth row, as points are multiplied from the left as row
    // vectors.
    EXPECT_NEAR(inv.m[3][0], -3, 1e-12);
    EXPECT_NEAR(inv.m[3][1], -4, 1e-12);
    EXPECT_NEAR(inv.m[3][2], -5, 1e-12);

    CMatrix4 general;
    general.RotateAxisDegrees(37, Axis(1, 2, 3, 4, -1, 2));
    general.Scale(2, 3, 0.5);
    general.Translate(7, -2, 1);
    // Rotation and translation leave the determinant alone, so it is the product of the scale
    // factors: 2 * 3 * 0.5 = 3.
    EXPECT_NEAR(CMatrix4::Determinant(general), 3, 1e-9);
    ASSERT_EQ(CMatrix4::Invert(general, inv), 0);
    CMatrix4 product;
    MultiplyMatrix4To(general, inv, product);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product.m[r][c], r == c ? 1 : 0, 1e-9);

    CMatrix4 flat;
    flat.m[0][0] = 5e-8;  // determinant 5e-8
    // A determinant this close to zero returns 1, yet the output is still written. A true inverse
    // would hold 2e7 and 1 in the two elements checked below.
    ASSERT_EQ(CMatrix4::Invert(flat, inv), 1);
    EXPECT_EQ(inv.m[0][0], 1);      // the adjugate, not divided
    EXPECT_EQ(inv.m[1][1], 5e-8);
}

TEST(Matrix4, PerspectiveProjection)
{
    CMatrix4 identity;
    POINT3D r{9, 9, 9};
    // The depth from the eye is 11 - 1 = 10; x and y are divided by it, giving 0.2 and 0.3, and z
    // receives the depth itself.
    ASSERT_EQ(ProjectPerspective({2, 3, 11}, {0, 0, 1}, identity, r), 0);
    ExpectPoint(r, 0.2, 0.3, 10);
    EXPECT_EQ(ProjectPerspective({2, 3, 1}, {0, 0, 1}, identity, r), 1);  // in the eye's plane
    ExpectPoint(r, 0.2, 0.3, 10);  // untouched
}

TEST(Matrix4, PlaneFrame)
{
    const POINT3D p0{1, 2, 3}, p1{4, 2, 7}, p2{1, 6, 3};
    CMatrix4 to, from;
    MakePlaneFrame(p0, p1, p2, to, from);
    // The fourth point is p0 + 2(p1 - p0) + 2(p2 - p0), so it lies in the plane without being one
    // of the points that define it.
    for (const POINT3D& p : {p0, p1, p2, POINT3D{7, 10, 11}}) {
        const POINT3D q = Apply(to, p);
        EXPECT_NEAR(q.z, 0, 1e-9);
        ExpectPoint(Apply(from, q), p.x, p.y, p.z);
    }
    ExpectPoint(Apply(to, p0), 0, 0, 0);
}

TEST(Geometry3D, Spherical)
{
    // s holds radius, azimuth and polar angle, in that order. Negative angles and a polar angle
    // above pi are refused, whereas an azimuth beyond a full turn is reduced. A radius of 5e-8
    // collapses to the origin.
    struct ToCartesian {
        POINT3D s;
        int result;
        POINT3D p;
    } toCartesian[] = {
        {{1, 0.5, -0.1}, GEO_NEGATIVE_ANGLE, {}},
        {{1, -0.1, 0.5}, GEO_NEGATIVE_ANGLE, {}},
        {{1, 0, 3.2}, GEO_POLAR_ABOVE_PI, {}},
        {{1, 7.0, 1.0}, 0, {std::sin(1.0) * std::cos(7.0 - kTwoPi), std::sin(1.0) * std::sin(7.0 - kTwoPi), std::cos(1.0)}},
        {{5e-8, 1, 1}, 0, {0, 0, 0}},
        {{2, kHalfPi, kHalfPi}, 0, {0, 2, 0}},
        {{2, 0, kPi}, 0, {0, 0, -2}},
        {{1, INFINITY, 1}, GEO_INVALID_ARGUMENT, {}},   // no endless reduction
        {{1, NAN, 1}, GEO_INVALID_ARGUMENT, {}},
        {{1, 1, NAN}, GEO_INVALID_ARGUMENT, {}},
        {{1, 1e300, 1}, 0, {std::sin(1.0) * std::cos(std::fmod(1e300, kTwoPi)), std::sin(1.0) * std::sin(std::fmod(1e300, kTwoPi)), std::cos(1.0)}},
    };
    for (const auto& c : toCartesian) {
        POINT3D p{9, 9, 9};
        EXPECT_EQ(SphericalToCartesian(c.s, p), c.result) << c.s.x << " " << c.s.y << " " << c.s.z;
        if (c.result == 0)
            ExpectPoint(p, c.p.x, c.p.y, c.p.z);
    }

    // The azimuth runs from 0 up to a full turn, so (0, -2, 0) gives three half pi rather than
    // minus half pi. On the z axis, where it is undefined, it is 0.
    struct ToSpherical {
        POINT3D v;
        POINT3D s;
    } toSpherical[] = {
        {{-1, -1, 1}, {std::sqrt(3.0), 5 * kPi / 4, std::acos(1 / std::sqrt(3.0))}},
        {{0, -2, 0}, {2, kThreeHalfPi, kHalfPi}},
        {{0, 2, 0}, {2, kHalfPi, kHalfPi}},
        {{-3, 0, 0}, {3, kPi, kHalfPi}},
        {{3, 4, 0}, {5, std::atan2(4.0, 3.0), kHalfPi}},
        {{0, 0, -2}, {2, 0, kPi}},
        {{0, 0, 2}, {2, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -1, 1}, {std::sqrt(2.0), kThreeHalfPi, kPi / 4}},
        {{-1, 0, -1}, {std::sqrt(2.0), kPi, 3 * kPi / 4}},
    };
    for (const auto& c : toSpherical) {
        POINT3D s;
        CartesianToSpherical(c.v, s);
        ExpectPoint(s, c.s.x, c.s.y, c.s.z);
        // s.x is the radius, so the zero vector is not converted back.
        if (s.x > 0) {  // and back
            POINT3D p;
            ASSERT_EQ(SphericalToCartesian(s, p), 0);
            ExpectPoint(p, c.v.x, c.v.y, c.v.z);
        }
    }
}

TEST(Geometry3D, LinesAndPlanes)
{
    PLANE3D plane{1, 1, 0, -10};
    POINT3D p;
    // The plane is x + y - 10 = 0 and the segment stops at y = 5. The return value says whether
    // the hit lies within the segment, while p receives the hit on its extension.
    EXPECT_EQ(IntersectSegmentWithPlane(Axis(0, 0, 0, 0, 5, 0), plane, p), 0);
    ExpectPoint(p, 0, 10, 0);  // written all the same
    EXPECT_EQ(IntersectSegmentWithPlane(Axis(0, 0, 0, 0, 10.000001, 0), plane, p), 1);
    EXPECT_EQ(IntersectSegmentWithPlane(Axis(0, 0, 0, 0, 0, 5), plane, p), 0);  // parallel
    PLANE3D z1{0, 0, 1, -1};
    // A segment of zero length counts as a hit when its point lies on the plane, and as a miss
    // otherwise.
    EXPECT_EQ(IntersectSegmentWithPlane(Axis(1, 1, 1, 1, 1, 1), z1, p), 1);
    ExpectPoint(p, 1, 1, 1);
    EXPECT_EQ(IntersectSegmentWithPlane(Axis(1, 1, 2, 1, 1, 2), z1, p), 0);

    LINE3D line{0, 0, 0, 0, 0, 2};
    EXPECT_EQ(IntersectLineWithPlane(line, z1, p), 1);
    ExpectPoint(p, 0, 0, 1);
    LINE3D flat{0, 0, 0, 1, 0, 0};
    EXPECT_EQ(IntersectLineWithPlane(flat, z1, p), 0);

    // Mode 0 measures to the segment and mode 1 to the line; the other argument is ignored. The
    // nearest point is the origin, so the distance is sqrt(9 + 16) = 5.
    EXPECT_NEAR(DistancePointLine3D(0, {0, 3, 4}, Axis(-1, 0, 0, 1, 0, 0), {}), 5, 1e-12);
    EXPECT_NEAR(DistancePointLine3D(1, {0, 3, 4}, {}, LINE3D{5, 0, 0, 3, 0, 0}), 5, 1e-12);
    // With both ends equal there is no direction, and the distance to that single point is
    // returned.
    EXPECT_NEAR(DistancePointLine3D(0, {0, 3, 4}, Axis(0, 0, 0, 0, 0, 0), {}), 5, 1e-12);

    // The normals occupy elements 2 to 4: x cross y gives z, so the 1 lands in result[4], and the
    // 7 in front must survive.
    const double a[5] = {0, 0, 1, 0, 0}, b[5] = {0, 0, 0, 1, 0};
    double result[5] = {7, 8, 0, 0, 0};
    CrossProductOfNormals(a, b, result);
    EXPECT_EQ(result[0], 7);
    EXPECT_EQ(result[4], 1);
    EXPECT_EQ(result[2], 0);
}

TEST(Matrix4, ScaleAboutAPointKeepsTheCentreAndIgnoresFactorsNotAboveTheMinimum)
{
    struct Case {
        const char* name;
        double sx, sy, sz;
        // The offset from the centre is (2, 2, 2). In the "tiny" case 1e-8 counts as 1 and y is
        // halved, giving (1 + 2, 2 + 1, 3 + 2) = (3, 3, 5).
        POINT3D expected;   // the image of (3, 4, 5) about (1, 2, 3)
    };
    const Case cases[] = {
        // 0 and -1 count as 1: only x is scaled.
        {"2, 0, -1", 2, 0, -1, {5, 4, 5}},
        {"uniform 3", 3, 3, 3, {7, 8, 9}},
        {"tiny", 1e-8, 0.5, 1, {3, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix4 m;
        EXPECT_EQ(ScaleMatrixAboutPoint({1, 2, 3}, m, c.sx, c.sy, c.sz), 0);
        POINT3D p;
        m.TransformPoint({3, 4, 5}, p);
        ExpectPoint(p, c.expected.x, c.expected.y, c.expected.z);
        m.TransformPoint({1, 2, 3}, p);
        ExpectPoint(p, 1, 2, 3);
    }
    // The scale comes after what the matrix did already.
    CMatrix4 m;
    TranslateMatrix4(m, 1, 0, 0);
    // The point goes to (2, 1, 1) and then to (4, 2, 2); scaling first would give (3, 2, 2).
    ScaleMatrixAboutPoint({0, 0, 0}, m, 2, 2, 2);
    POINT3D p;
    m.TransformPoint({1, 1, 1}, p);
    ExpectPoint(p, 4, 2, 2);
}
