/*
 * Checks the tolerance rules and the plain records for points, boxes, lines, planes, vectors and
 * matrices. Most comparisons allow 1e-7 * (1 + |reference|), so the slack is 1e-7 at 0 and about
 * 1e-4 at 1000, while a few stay at a fixed 1e-7; the cases sit just on either side of these
 * limits. The record tests pin argument order, memory layout and what a refused call leaves
 * behind.
 */
#include "geometry/Records.h"
#include "geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Tolerance, PointsEqual2DIsAbsolute)
{
    // Each coordinate is compared by itself: the first pair is about 1.41e-7 apart in a straight
    // line and still counts as equal.
    struct Case {
        POINT2D p, q;
        bool equal;
    } cases[] = {
        {{0, 0}, {1e-7, -1e-7}, true},
        {{0, 0}, {1.0000001e-7, 0}, false},
        {{0, 0}, {0, -1.0000001e-7}, false},
        {{1000, 0}, {1000.0001, 0}, false},  // absolute even far from the origin
        {{1e6, 1e6}, {1e6, 1e6}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsEqual2D(c.p, c.q), c.equal) << c.q.x << "," << c.q.y;
}

TEST(Tolerance, PointsEqual3DIsRelativeToTheSecondPoint)
{
    // At 1000 the slack is 1e-7 * 1001, so a gap of 1e-4 passes. At 1e6 it is just over 0.1, so
    // 0.1 passes and 0.11 does not.
    struct Case {
        POINT3D p, q;
        bool equal;
    } cases[] = {
        {{1000, 0, 0}, {1000.0001, 0, 0}, true},
        {{1000.0001, 0, 0}, {1000, 0, 0}, true},
        {{0, 0, 0}, {1.5e-7, 0, 0}, false},
        {{1.5e-7, 0, 0}, {0, 0, 0}, false},
        {{0, 0, 1e6}, {0, 0, 1e6 + 0.1}, true},
        {{0, 0, 1e6}, {0, 0, 1e6 + 0.11}, false},
        {{0, 1e-7, 0}, {0, 0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsEqual3D(c.p, c.q), c.equal) << c.p.x << " " << c.q.x << " " << c.q.z;
}

TEST(Tolerance, ComparisonsTakeTheToleranceFromTheReference)
{
    // IsNearlyEqual(a, b, 1e-7) at the references 0, 1000 and 1e6.
    struct Case {
        // The second value is the reference that sets the slack, so the arguments are not
        // interchangeable in general.
        double a, b;
        bool equal;
    } cases[] = {
        {1e-7, 0, true},          {-1e-7, 0, true},          {1.1e-7, 0, false},
        {1000.0001, 1000, true},  {1000.00011, 1000, false},
        {1e6 + 0.1, 1e6, true},   {1e6 - 0.1, 1e6, true},     {1e6 + 0.1000002, 1e6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNearlyEqual(c.a, c.b, kEps), c.equal) << c.a << " vs " << c.b;

    // The second argument wins when the two are nearly equal: 1.00000015 lies within 2e-7 of 1.0,
    // so 1.0 comes back although it is smaller. 1.0000003 is beyond that and wins as the true
    // maximum.
    EXPECT_EQ(TolerantMax(1.00000015, 1.0), 1.0);
    EXPECT_EQ(TolerantMax(1.0000003, 1.0), 1.0000003);
    EXPECT_EQ(TolerantMax(0.5, 1.0), 1.0);
    EXPECT_EQ(TolerantMin(0.99999985, 1.0), 1.0);
    EXPECT_EQ(TolerantMin(0.9999997, 1.0), 0.9999997);
    EXPECT_EQ(TolerantMin(2.0, 1.0), 1.0);

    EXPECT_TRUE(IsAbsWithin(-0.5, 0.5));
    EXPECT_FALSE(IsAbsWithin(-0.50001, 0.5));

    // The bounds may come in either order, and each has its own slack: 1e-7 at 0, but about
    // 1.001e-4 at 1000.
    EXPECT_TRUE(IsWithinRange(5, 10, 0));
    EXPECT_TRUE(IsWithinRange(-1e-7, 0, 10));
    EXPECT_FALSE(IsWithinRange(-1.1e-7, 0, 10));
    EXPECT_TRUE(IsWithinRange(1000.0001, 0, 1000));
    EXPECT_FALSE(IsWithinRange(1000.00011, 1000, 0));
}

TEST(Tolerance, DerivedConstantsAreTheRuleAppliedToTheirReference)
{
    // These constants must follow any change to the rule. For 360 the slack is 1e-7 * 361 =
    // 3.61e-5, and for the pseudo-angle limit 4 it is 5e-7.
    EXPECT_NEAR(kDeg360Low, 360 - Tol(360), 1e-12);
    EXPECT_NEAR(kDeg360High, 360 + Tol(360), 1e-12);
    EXPECT_NEAR(kPseudoHigh, 4 - Tol(4), 1e-12);
    EXPECT_NEAR(kRadTwoPiLow, kTwoPi - Tol(kTwoPi), 1e-12);
    EXPECT_NEAR(kRadPiHigh, kPi + Tol(kPi), 1e-12);
    EXPECT_NEAR(kBezierHalf, 0.5 + Tol(0.5), 1e-15);
}

TEST(Tolerance, PointInSegmentBoxes)
{
    SEGMENT2D vertical;
    vertical.Set(5, 10, 5, 0);  // zero-width box, ends in either order
    EXPECT_TRUE(IsPointInSegmentBox(vertical, {5 + 6e-7, 3}));  // tol(5) = 6e-7
    EXPECT_FALSE(IsPointInSegmentBox(vertical, {5 + 7e-7, 3}));
    EXPECT_TRUE(IsPointInSegmentBox(vertical, {5, -1e-7}));
    EXPECT_FALSE(IsPointInSegmentBox(vertical, {5, 10.000002}));

    SEGMENT2D ordered;
    ordered.Set(0, 0, 10, 10);
    // The slack at 10 is 1.1e-6, which admits 10.000001; at 0 it is only 1e-7, so -2e-7 falls
    // outside.
    EXPECT_TRUE(IsPointInOrderedBox(ordered, {10.000001, 0}));
    EXPECT_FALSE(IsPointInOrderedBox(ordered, {-2e-7, 5}));
    SEGMENT2D reversed;
    reversed.Set(10, 10, 0, 0);  // start is taken as the minimum corner: nothing fits
    EXPECT_FALSE(IsPointInOrderedBox(reversed, {5, 5}));

    SEGMENT2D point;
    point.Set(3, 3, 3, 3);
    EXPECT_TRUE(IsPointInOrderedBox(point, {3 + 1e-7, 3}));
    EXPECT_FALSE(IsPointInOrderedBox(point, {3 + 2e-7, 3}));  // tol(3) would accept it
}

TEST(Records, SettersAndStorage)
{
    BOX2D box;
    // The ranges are passed axis by axis, minimum and then maximum, although the record stores all
    // minimums first.
    box.SetRanges(0, 10, 2, 8);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.ymin, 2);
    EXPECT_EQ(box.xmax, 10);
    EXPECT_EQ(box.ymax, 8);
    BOX3D box3;
    box3.SetRanges(1, 2, 3, 4, 5, 6);
    const double expected[] = {1, 3, 5, 2, 4, 6};
    // Walks the record as six doubles in a row, so adding, reordering or padding its members would
    // break this check.
    const double* stored = &box3.xmin;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(stored[i], expected[i]);

    TAGGED_SEGMENT2D tagged;
    EXPECT_EQ(&tagged.SetTagged(1, 2, 3, 4, 7), &tagged);
    EXPECT_EQ(tagged.segment.end.y, 4);
    EXPECT_EQ(tagged.tag, 7);

    SEGMENT2D s;
    // The ends run backwards in x, so the box has to sort them. It keeps the plain extremes
    // without any tolerance, hence the exact 10.00000001.
    s.Set(10, 0, 0, 10.00000001);
    BOX2D sb;
    s.GetBox(sb);
    EXPECT_EQ(sb.xmin, 0);
    EXPECT_EQ(sb.xmax, 10);
    EXPECT_EQ(sb.ymax, 10.00000001);

    SEGMENT3D s3;
    s3.Set(5, 0, 1, 0, 5, 1);
    BOX3D b3;
    s3.GetBox(b3);
    EXPECT_EQ(b3.xmin, 0);
    EXPECT_EQ(b3.xmax, 5);
    EXPECT_EQ(b3.ymin, 0);
    EXPECT_EQ(b3.ymax, 5);
    EXPECT_EQ(b3.zmin, 1);
}

TEST(Records, VectorsAndMatrices)
{
    // The elements read as zero whether or not the flag is set.
    for (bool fill : {false, true}) {
        DVECTOR v(5, fill);
        ASSERT_EQ(v.error, 0);
        ASSERT_EQ(v.count, 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(*v.At(i), 0.0);
        *v.At(0) = 3.5;
        EXPECT_EQ(v.data[0], 3.5);
        DVECTOR w(5, false);
        v.CopyTo(w);
        EXPECT_EQ(*w.At(0), 3.5);
    }
    // A negative size is reported through the error field, so callers have to check it before they
    // touch the elements.
    DVECTOR bad(-1, false);
    EXPECT_EQ(bad.error, 1);

    double cells[6] = {1, 2, 3, 4, 5, 6};
    // Rows and columns count from 1, unlike the vector's At: (2, 1) is cell (2 - 1) * 3 + 0 = 3,
    // which holds 4. The matrix points into the caller's array and makes no copy.
    DMATRIX m{cells, 3};
    EXPECT_EQ(m.At(1, 1), &cells[0]);
    EXPECT_EQ(*m.At(2, 1), 4);
    EXPECT_EQ(*m.At(2, 3), 6);

    int32_t a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {};
    CopyIntMatrix(a, b, 2, 3);
    EXPECT_EQ(b[5], 6);
    ZeroIntMatrix(a, 2, 3);
    EXPECT_EQ(a[5], 0);
    // The product of -2 and -3 is 6, so testing the product alone would let this call through.
    ZeroIntMatrix(b, -2, -3);  // negative sizes do nothing
    EXPECT_EQ(b[0], 1);

    auto text = AllocEmptyString(8);
    ASSERT_TRUE(text);
    EXPECT_EQ(text[0], '\0');
    char bytes[4] = {1, 1, 1, 1};
    FillBytes(bytes, 0, 9);
    EXPECT_EQ(bytes[0], 1);
    // The fourth byte acts as a guard: it must keep its 1 when three are filled.
    FillBytes(bytes, 3, 9);
    EXPECT_EQ(bytes[2], 9);
    EXPECT_EQ(bytes[3], 1);
}

TEST(Records, LineForms)
{
    LINE2D l;
    EXPECT_EQ(l.FromPoints({0, 0}, {1, 0}), GEO_OK);
    EXPECT_EQ(l.a, 0);
    EXPECT_EQ(l.b, 1);
    EXPECT_EQ(l.c, 0);
    EXPECT_EQ(l.Normalize(), GEO_OK);
    EXPECT_EQ(l.b, 1);

    // Running towards -x gives -y + 1 = 0. Normalising also flips the signs so that b is positive,
    // which makes Evaluate the signed distance above the line: 4 - 1 = 3.
    ASSERT_EQ(l.FromPoints({1, 1}, {0, 1}), GEO_OK);
    EXPECT_EQ(l.a, 0);
    EXPECT_EQ(l.b, -1);
    EXPECT_EQ(l.c, 1);
    ASSERT_EQ(l.Normalize(), GEO_OK);
    EXPECT_EQ(l.a, 0);
    EXPECT_EQ(l.b, 1);
    EXPECT_EQ(l.c, -1);
    EXPECT_DOUBLE_EQ(l.Evaluate({7, 4}), 3);

    // The ends differ by less than 1e-7 in each coordinate, so the call is refused and the earlier
    // coefficients stay.
    LINE2D kept{1, 2, 3};
    EXPECT_EQ(kept.FromPoints({1, 1}, {1 + 0.5e-7, 1 - 0.5e-7}), GEO_POINTS_COINCIDE);
    EXPECT_EQ(kept.a, 1);
    LINE2D tiny{0.0002, 0.0002, 5};  // well defined, but refused: a^2 + b^2 = 8e-8
    EXPECT_EQ(tiny.Normalize(), GEO_DEGENERATE_LINE);
    EXPECT_EQ(tiny.c, 5);
    LINE2D throughOrigin{1, -1, 0};  // b becomes positive
    ASSERT_EQ(throughOrigin.Normalize(), GEO_OK);
    EXPECT_GT(throughOrigin.b, 0);
    EXPECT_LT(throughOrigin.a, 0);

    PARAMLINE2D pl;
    EXPECT_EQ(pl.FromPoints({1, 1}, {1, 1}), GEO_POINTS_COINCIDE);
    ASSERT_EQ(pl.FromPoints({1, 1}, {4, 5}), GEO_OK);
    ASSERT_EQ(pl.NormalizeDirection(), GEO_OK);
    EXPECT_DOUBLE_EQ(pl.dx, 0.6);
    EXPECT_DOUBLE_EQ(pl.dy, 0.8);
    // The squared length, 9e-8, is what falls below the limit, so a direction much longer than
    // 1e-7 is still refused.
    PARAMLINE2D flat{0, 0, 3e-4, 0};
    EXPECT_EQ(flat.NormalizeDirection(), GEO_ZERO_DIRECTION);

    LINE3D l3;
    EXPECT_EQ(l3.FromPoints({1, 2, 3}, {1, 2, 3 + 1e-7}), GEO_POINTS_COINCIDE);
    ASSERT_EQ(l3.FromPoints({1, 2, 3}, {1, 2, 5}), GEO_OK);
    ASSERT_EQ(l3.NormalizeDirection(), GEO_OK);
    EXPECT_EQ(l3.dz, 1);
    LINE3D almostUnit{0, 0, 0, 1.00000005, 0, 0};  // squared length within 2e-7 of 1: kept
    EXPECT_EQ(almostUnit.NormalizeDirection(), GEO_OK);
    EXPECT_EQ(almostUnit.dx, 1.00000005);
}

TEST(Records, Planes)
{
    PLANE3D p;
    EXPECT_EQ(p.FromPoints({0, 0, 0}, {0, 0, 0}, {1, 0, 0}), GEO_PLANE_POINTS_COINCIDE);
    // Three different points on one line have a zero cross product, which is a separate error from
    // coinciding points.
    EXPECT_EQ(p.FromPoints({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), GEO_ZERO_NORMAL);
    // The edges (2, 0, 0) and (0, 3, 0) give the normal (0, 0, 6), so the plane 6z - 6 = 0 becomes
    // z - 1 = 0.
    ASSERT_EQ(p.FromPoints({0, 0, 1}, {2, 0, 1}, {0, 3, 1}), GEO_OK);
    ASSERT_EQ(p.Normalize(), GEO_OK);
    EXPECT_DOUBLE_EQ(p.c, 1);
    EXPECT_DOUBLE_EQ(p.d, -1);
    PLANE3D flat{1e-4, 0, 0, 1};
    EXPECT_EQ(flat.Normalize(), GEO_ZERO_NORMAL);
}

TEST(Records, ListRecordHelpers)
{
    SEGMENT2D s;
    s.Set(1, 2, 3, 4);
    double a, b, c, d;
    // Reads four doubles in a row from the given address, so the segment must hold x and y of its
    // start directly followed by those of its end.
    UnpackFourDoubles(a, b, c, d, &s.start.x);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 4);

    // The caller owns these records and releases them with std::free, so they must not be handed
    // to delete.
    POINT3D* p = NewPoint3D();
    SEGMENT2D* seg = NewSegment2D();
    int32_t* pair = NewZeroedPair();
    ASSERT_TRUE(p && seg && pair);
    EXPECT_EQ(pair[0], 0);
    EXPECT_EQ(pair[1], 0);
    EXPECT_EQ(p->z, 0);
    std::free(p);
    std::free(seg);
    std::free(pair);
}
