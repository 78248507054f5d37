/*
 * Checks the plan geometry derived from an object's vertices, thickness and delta against shapes
 * whose results can be worked out by hand, along with objects that have too few vertices.
 */
#include "ModelTestSupport.h"

#include "model/ObjectGeometry.h"
#include "model/TypeCodes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ObjectGeometry, StripCentreLine)
{
    // The centre line lies delta - thickness / 2 to the left of the axis: 0.3 - 0.15 = 0.15 in the
    // second case, 0 - 0.15 = -0.15 in the third. The last axis points up, so its left is towards
    // negative x.
    struct Case {
        double x0, y0, x1, y1, thickness, delta;
        SEGMENT2D centre;
    } cases[] = {
        {0, 0, 4, 0, 0.3, 0.15, {{0, 0}, {4, 0}}},         // centred on the axis
        {0, 0, 4, 0, 0.3, 0.3, {{0, 0.15}, {4, 0.15}}},    // all of it on the left
        {0, 0, 4, 0, 0.3, 0.0, {{0, -0.15}, {4, -0.15}}},  // all of it on the right
        {0, 0, 0, 3, 0.2, 0.2, {{-0.1, 0}, {-0.1, 3}}},
    };
    for (const Case& c : cases) {
        CTestObject wall(nullptr, 2, OBJ_WALL);
        wall.SetVertexXY(0, c.x0, c.y0);
        wall.SetVertexXY(1, c.x1, c.y1);
        wall.SetThickness(c.thickness);
        wall.SetDelta(c.delta);
        SEGMENT2D s;
        ASSERT_TRUE(GetStripCentreLine(wall, s));
        EXPECT_NEAR(s.start.x, c.centre.start.x, 1e-9) << c.delta;
        EXPECT_NEAR(s.start.y, c.centre.start.y, 1e-9) << c.delta;
        EXPECT_NEAR(s.end.x, c.centre.end.x, 1e-9) << c.delta;
        EXPECT_NEAR(s.end.y, c.centre.end.y, 1e-9) << c.delta;
    }
    CTestObject point(nullptr, 1, OBJ_WALL);
    // A single vertex gives no axis; the call fails and must leave the output alone.
    SEGMENT2D untouched{{7, 7}, {7, 7}};
    EXPECT_FALSE(GetStripCentreLine(point, untouched));
    EXPECT_EQ(untouched.start.x, 7);
}

TEST(ObjectGeometry, CentroidMeanAndRadius)
{
    // An L-shaped outline, given counter-clockwise from a high vertex.
    CTestObject slab(nullptr, 0, OBJ_SLAB);
    for (const POINT2D& p : {POINT2D{2, 1}, POINT2D{1, 1}, POINT2D{1, 2}, POINT2D{0, 2}, POINT2D{0, 0}, POINT2D{2, 0}})
        slab.AppendVertex(p.x, p.y, 0);
    double x = 0, y = 0;
    GetObjectCentroid(slab, x, y);
    // Three unit squares centred at 0.5, 1.5 and 0.5 give 2.5 / 3 = 5/6. The plain mean of the
    // vertices would be 1.
    EXPECT_NEAR(x, 5.0 / 6, 1e-12);
    EXPECT_NEAR(y, 5.0 / 6, 1e-12);
    EXPECT_EQ(slab.X(0), 2);  // the object's vertices stay as they were

    CTestObject column(nullptr, 0, OBJ_COLUMN);
    // A regular octagon of radius 2 about (3, 4), stepped by an eighth of a turn.
    for (int i = 0; i < 8; ++i)
        column.AppendVertex(3 + 2 * std::cos(i * 0.785398163397), 4 + 2 * std::sin(i * 0.785398163397), 0);
    POINT2D mean;
    GetObjectVertexMean(column, mean);
    EXPECT_NEAR(mean.x, 3, 1e-9);
    EXPECT_NEAR(mean.y, 4, 1e-9);
    EXPECT_NEAR(GetObjectMeanRadius(column), 2, 1e-9);

    CTestObject empty(nullptr, 0, OBJ_SLAB);
    // Without vertices the centroid overwrites the earlier 5/6 with 0.
    GetObjectCentroid(empty, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(GetObjectMeanRadius(empty), 0);
}
