// What the measuring devices make of the drafting primitives: the box an object gets from
// the extents device, its distance to a pick point and whether it crosses a selection window.

#include "DraftingTestSupport.h"

#include "drafting/Arc.h"
#include "drafting/Circle.h"
#include "drafting/Curve.h"
#include "drafting/FreehandLine.h"
#include "drafting/Line.h"
#include "model/ExtentsDevice.h"
#include "model/PickDevice.h"
#include "model/WindowHitDevice.h"

namespace {

class PrimitiveMeasuringTest : public DraftingTest {
protected:
    BOX2D Extents(CDrawObject& object)
    {
        CExtentsDevice extents(&window);
        COutputDevice* previous = window.SetOutputDevice(&extents);
        object.Render(true);
        window.SetOutputDevice(previous);
        BOX2D box;
        extents.GetExtents(&box);
        return box;
    }
    double PickDistance(CDrawObject& object, double x, double y)
    {
        CPickDevice pick(&window, x, y);
        COutputDevice* previous = window.SetOutputDevice(&pick);
        object.Render(true);
        window.SetOutputDevice(previous);
        return pick.GetDistance();
    }
    bool CrossesWindow(CDrawObject& object, double xmin, double ymin, double xmax, double ymax)
    {
        SEGMENT2D sides[4];
        sides[0].Set(xmin, ymin, xmax, ymin);
        sides[1].Set(xmax, ymin, xmax, ymax);
        sides[2].Set(xmax, ymax, xmin, ymax);
        sides[3].Set(xmin, ymax, xmin, ymin);
        CWindowHitDevice hit(&window, sides);
        COutputDevice* previous = window.SetOutputDevice(&hit);
        object.Render(true);
        window.SetOutputDevice(previous);
        return hit.IsHit();
    }
    static void ExpectBox(const BOX2D& box, double xmin, double ymin, double xmax, double ymax,
                          double tolerance = 1e-9)
    {
        EXPECT_NEAR(box.xmin, xmin, tolerance);
        EXPECT_NEAR(box.ymin, ymin, tolerance);
        EXPECT_NEAR(box.xmax, xmax, tolerance);
        EXPECT_NEAR(box.ymax, ymax, tolerance);
    }
};

}  // namespace

TEST_F(PrimitiveMeasuringTest, Line)
{
    CLine line(&window);
    line.SetVertexXY(0, 0, 0);
    line.SetVertexXY(1, 4, 3);
    // A dashed line type measures as the whole line.
    line.SetLineType(FindLineType("DASHED"));
    ExpectBox(Extents(line), 0, 0, 4, 3);
    EXPECT_NEAR(PickDistance(line, 4, 3), 0.0, 1e-12);
    EXPECT_NEAR(PickDistance(line, -3, 4), 5.0, 1e-12);      // square to the line at the start
    EXPECT_NEAR(PickDistance(line, 8, 6), 5.0, 1e-12);       // beyond the end
    EXPECT_NEAR(PickDistance(line, 2 - 0.6, 1.5 + 0.8), 1.0, 1e-12);
    EXPECT_TRUE(CrossesWindow(line, 1, 1, 5, 5));
    EXPECT_FALSE(CrossesWindow(line, -1, -1, 5, 5));   // wholly inside: found by its box
    EXPECT_FALSE(CrossesWindow(line, 3, 0, 5, 1));
}

TEST_F(PrimitiveMeasuringTest, Arc)
{
    CArc arc(&window);
    arc.SetVertexXY(3, 1, 1);
    arc.SetRadius(2);
    arc.SetAngles(0, 90);
    ExpectBox(Extents(arc), 1, 1, 3, 3);
    EXPECT_NEAR(PickDistance(arc, 4, 4), std::sqrt(18.0) - 2, 1e-9);
    EXPECT_NEAR(PickDistance(arc, 1, 1), 2.0, 1e-9);
    // Outside the sweep: the nearer end.
    EXPECT_NEAR(PickDistance(arc, -2, 1), std::sqrt(13.0), 1e-9);
    EXPECT_TRUE(CrossesWindow(arc, 2.5, 0, 4, 2));
    EXPECT_FALSE(CrossesWindow(arc, -1, -1, 0.5, 0.5));

    // An arc without sweep is not drawn, so it has no box and cannot be picked.
    arc.SetAngles(30, 30);
    ExpectBox(Extents(arc), 0, 0, 0, 0);
    EXPECT_EQ(PickDistance(arc, 1, 1), CPickDevice::kNothing);
}

TEST_F(PrimitiveMeasuringTest, Circle)
{
    CCircle circle(&window);
    circle.SetVertexXY(0, 1, 1);
    circle.SetRadius(2);
    ExpectBox(Extents(circle), -1, -1, 3, 3);
    // Not filled: the centre is a radius away.
    EXPECT_NEAR(PickDistance(circle, 1, 1), 2.0, 1e-12);
    EXPECT_NEAR(PickDistance(circle, 4, 1), 1.0, 1e-12);
    EXPECT_TRUE(CrossesWindow(circle, 2, 0, 5, 2));
    EXPECT_FALSE(CrossesWindow(circle, 0.5, 0.5, 1.5, 1.5));
}

TEST_F(PrimitiveMeasuringTest, Curve)
{
    CCurve curve(&window, CURVE_BEZIER);
    curve.SetVertexXY(1, 10, 0);
    curve.AppendVertex(5, 10, 0);
    curve.AddNodeSlots(1);
    // The control point pulls the curve half way: it tops at y = 5.
    ExpectBox(Extents(curve), 0, 0, 10, 5, 0.01);
    EXPECT_LT(PickDistance(curve, 5, 5), 0.01);
    EXPECT_NEAR(PickDistance(curve, 5, 10), 5.0, 0.01);
    EXPECT_TRUE(CrossesWindow(curve, 4, 4, 6, 6));

    // While it has two vertices it draws nothing and so measures nothing.
    CCurve starting(&window, CURVE_NURBS);
    starting.SetVertexXY(1, 3, 3);
    EXPECT_EQ(PickDistance(starting, 0, 0), CPickDevice::kNothing);
}

TEST_F(PrimitiveMeasuringTest, FreehandLine)
{
    CFreehandLine stroke(&window);
    for (POINT2D p : {POINT2D{0, 0}, POINT2D{1, 2}, POINT2D{3, -1}})
        stroke.AppendPoint(p.x, p.y);
    ExpectBox(Extents(stroke), 0, -1, 3, 2);
    EXPECT_NEAR(PickDistance(stroke, 1, 3), 1.0, 1e-6);
    EXPECT_TRUE(CrossesWindow(stroke, 2, -2, 4, 0));
    EXPECT_FALSE(CrossesWindow(stroke, 5, 5, 6, 6));
}
