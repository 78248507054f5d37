/*
 * Checks the points at which lines, arcs and circles meet, both as drawn and when one object is
 * extended towards another. Small helpers build the objects directly from coordinates, and the
 * intersection functions append their points to a list that the caller owns. A list must therefore
 * be cleared between checks unless it is known to be empty. Expected points are compared in order,
 * so the tests also fix the sequence in which crossings are reported.
 */
#include "DraftingTestSupport.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Curve.h"
#include "drafting/Line.h"
#include "drafting/ObjectIntersections.h"
#include "geometry/Tolerance.h"

namespace {

class ObjectIntersectionsTest : public DraftingTest {
protected:
    // The caller owns the object through the returned pointer and must keep it alive while raw
    // pointers to it are in use.
    std::unique_ptr<CLine> Line(double x0, double y0, double x1, double y1)
    {
        auto line = std::make_unique<CLine>(&window);
        line->SetVertexXY(0, x0, y0);
        line->SetVertexXY(1, x1, y1);
        return line;
    }
    std::unique_ptr<CCircle> Circle(double cx, double cy, double r)
    {
        auto circle = std::make_unique<CCircle>(&window);
        circle->SetVertexXY(0, cx, cy);
        // The rim vertex is put at angle 0 and must agree with the radius set next.
        circle->SetVertexXY(1, cx + r, cy);
        circle->SetRadius(r);
        return circle;
    }
    // The arc's fields as the objects keep them: centre at vertex 3, angles in degrees.
    std::unique_ptr<CArc> Arc(double cx, double cy, double r, double start, double end)
    {
        auto arc = std::make_unique<CArc>(&window);
        arc->SetVertexXY(0, cx + r * std::cos(start * kDegToRad), cy + r * std::sin(start * kDegToRad));
        arc->SetVertexXY(1, cx + r * std::cos(end * kDegToRad), cy + r * std::sin(end * kDegToRad));
        arc->SetVertexXY(3, cx, cy);
        arc->SetRadius(r);
        arc->SetAngles(start, end);
        return arc;
    }
    // The count is checked first because the loop indexes both lists. A failed ASSERT leaves only
    // this helper, not the calling test.
    static void ExpectPoints(const std::vector<POINT2D>& list, const std::vector<POINT2D>& expected)
    {
        ASSERT_EQ(list.size(), expected.size());
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_NEAR(list[i].x, expected[i].x, 1e-9) << "point " << i;
            EXPECT_NEAR(list[i].y, expected[i].y, 1e-9) << "point " << i;
        }
    }
};

}  // namespace

TEST_F(ObjectIntersectionsTest, EveryPairOfLinesArcsAndCircles)
{
    // Unit circles around (0, 0) and (1, 0) meet at x = 0.5, where y is plus or minus the root of
    // 1 - 0.25, about 0.866.
    const double h = std::sqrt(0.75);
    auto horizontal = Line(-2, 0, 2, 0);
    auto vertical = Line(0.5, -2, 0.5, 2);
    auto circle = Circle(0, 0, 1);
    auto otherCircle = Circle(1, 0, 1);
    auto upper = Arc(0, 0, 1, 0, 180);
    // Both arcs cover only the upper half, so of the two circle crossings just (0.5, h) remains.
    auto shiftedUpper = Arc(1, 0, 1, 0, 180);
    // Mixed pairs appear in both orders with the same expected list: swapping the arguments must
    // not change the points or their sequence.
    struct Case {
        const CDrawObject* a;
        const CDrawObject* b;
        std::vector<POINT2D> points;
    } cases[] = {
        {horizontal.get(), vertical.get(), {{0.5, 0}}},
        {horizontal.get(), circle.get(), {{-1, 0}, {1, 0}}},
        {circle.get(), horizontal.get(), {{-1, 0}, {1, 0}}},
        {vertical.get(), upper.get(), {{0.5, h}}},
        {upper.get(), vertical.get(), {{0.5, h}}},
        {upper.get(), shiftedUpper.get(), {{0.5, h}}},
        {circle.get(), shiftedUpper.get(), {{0.5, h}}},  // the circle meets the arc's upper half
        {shiftedUpper.get(), circle.get(), {{0.5, h}}},
        {circle.get(), otherCircle.get(), {{0.5, -h}, {0.5, h}}},
    };
    for (const Case& c : cases) {
        std::vector<POINT2D> list;
        IntersectObjects(*c.a, *c.b, list);
        ExpectPoints(list, c.points);
    }
}

TEST_F(ObjectIntersectionsTest, PointsAlreadyListedAndOtherKindsAddNothing)
{
    auto a = Line(0, 0, 2, 2);
    auto b = Line(0, 2, 2, 0);
    // The diagonals cross at (1, 1), which is 5e-8 from the point already listed. That is close
    // enough to count as the same point, so nothing is appended.
    std::vector<POINT2D> list = {{1 + 5e-8, 1}};
    IntersectObjects(*a, *b, list);
    EXPECT_EQ(list.size(), 1u);

    auto circle = Circle(0, 0, 1);
    auto same = Circle(0, 0, 1);
    IntersectObjects(*circle, *same, list);  // concentric: no point
    EXPECT_EQ(list.size(), 1u);

    CCurve curve(&window, 0);  // not a line, arc or circle
    curve.AppendVertex(0, 2, 0);
    curve.AppendVertex(2, 0, 0);
    IntersectObjects(*a, curve, list);
    IntersectObjects(curve, *a, list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(ObjectIntersectionsTest, Extending)
{
    auto line = Line(0, 0, 1, 0);
    auto far = Line(5, -1, 5, 1);
    // Crosses at x = 0.5, between the line's ends at 0 and 1, so there is nothing to extend to.
    auto across = Line(0.5, -1, 0.5, 1);
    std::vector<POINT2D> list;
    IntersectObjectsForExtend(*line, *far, list);
    ExpectPoints(list, {{5, 0}});
    list.clear();
    IntersectObjectsForExtend(*line, *across, list);  // on the line itself
    EXPECT_TRUE(list.empty());
    // The boundary line counts as infinite.
    auto shortFar = Line(5, 1, 5, 2);
    // The boundary runs from y = 1 to 2 and never reaches y = 0, yet (5, 0) is found.
    IntersectObjectsForExtend(*line, *shortFar, list);
    ExpectPoints(list, {{5, 0}});

    // A line towards a circle and an arc: the crossings beyond its end.
    list.clear();
    auto circle = Circle(5, 0, 1);
    IntersectObjectsForExtend(*line, *circle, list);
    ExpectPoints(list, {{4, 0}, {6, 0}});
    list.clear();
    // Unlike a boundary line, a boundary arc counts only along its sweep: (4, 0) at 180 degrees is
    // on it, (6, 0) at 0 degrees is not.
    auto leftHalf = Arc(5, 0, 1, 90, 270);
    IntersectObjectsForExtend(*line, *leftHalf, list);
    ExpectPoints(list, {{4, 0}});

    // An arc grows round its circle to a line, a circle or another arc off its sweep.
    auto quarter = Arc(0, 0, 1, 0, 90);
    auto wall = Line(-2, 0.5, 2, 0.5);
    list.clear();
    IntersectObjectsForExtend(*quarter, *wall, list);
    const double h = std::sqrt(0.75);
    ExpectPoints(list, {{-h, 0.5}});  // (h, 0.5) lies on the quarter already
    list.clear();
    // Both crossings, at 120 and 240 degrees on the quarter's circle, lie outside its 0 to 90
    // sweep, so both are kept.
    auto ring = Circle(-1, 0, 1);
    IntersectObjectsForExtend(*quarter, *ring, list);
    ExpectPoints(list, {{-0.5, h}, {-0.5, -h}});
    list.clear();
    // Only the lower crossing lies on this arc, at 300 degrees around its own centre.
    auto lowerArc = Arc(-1, 0, 1, 180, 360);
    IntersectObjectsForExtend(*quarter, *lowerArc, list);
    ExpectPoints(list, {{-0.5, -h}});

    // A circle is never extended.
    list.clear();
    // The first argument is the object to extend and the second the boundary, so here the order
    // matters.
    IntersectObjectsForExtend(*circle, *far, list);
    EXPECT_TRUE(list.empty());
}
