// The measuring devices: one drawing measured three ways (box, pick distance, region hit).

#include "model/TextItem.h"
#include "model/LayerTable.h"
#include "model/DrawWnd.h"
#include "model/ExtentsDevice.h"
#include "model/PickDevice.h"
#include "model/WindowHitDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// What the pick device reports when nothing gave it a distance.
constexpr double kNone = 1.7e200;

struct Measured {
    BOX2D box;
    double distance;
    bool hit;
};

using Script = std::function<void(COutputDevice&)>;

// The script run on each device in turn, on a layer that is on or off.
Measured Measure(const Script& script, POINT2D pick, const BOX2D& region, bool layerOn = true)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CLayer* layer = wnd.GetLayerTable().GetFirst();
    layer->SetOn(layerOn);
    // The sides run bottom, right, top, left, each starting where the one before ended, so the
    // region is closed.
    SEGMENT2D sides[4];
    sides[0].Set(region.xmin, region.ymin, region.xmax, region.ymin);
    sides[1].Set(region.xmax, region.ymin, region.xmax, region.ymax);
    sides[2].Set(region.xmax, region.ymax, region.xmin, region.ymax);
    sides[3].Set(region.xmin, region.ymax, region.xmin, region.ymin);

    Measured m;
    CExtentsDevice extents(&wnd);
    CPickDevice picker(&wnd, pick.x, pick.y);
    CWindowHitDevice hitter(&wnd, sides);
    // The extents device ignores the layer: objects are boxed by force.
    extents.SetLayer(layer->GetId());
    picker.SetLayer(layer->GetId());
    hitter.SetLayer(layer->GetId());
    EXPECT_TRUE(extents.IsMeasuring() && picker.IsMeasuring() && hitter.IsMeasuring());
    EXPECT_FALSE(extents.WantsDetails() || picker.WantsDetails() || hitter.WantsDetails());
    for (COutputDevice* device : std::initializer_list<COutputDevice*>{&extents, &picker, &hitter}) {
        // Each device becomes the window's current one before the script draws on it. The script
        // runs three times, so it must not leave changes behind that the next device would see.
        wnd.SetOutputDevice(device);
        script(*device);
    }
    // The devices are locals that are destroyed before the window, so it must not keep a pointer
    // to the last one.
    wnd.SetOutputDevice(nullptr);
    extents.GetExtents(&m.box);
    m.distance = picker.GetDistance();
    m.hit = hitter.IsHit();
    return m;
}

BOX2D Box(double x0, double y0, double x1, double y1)
{
    BOX2D b;
    b.Set(x0, y0, x1, y1);
    return b;
}

// An opening goes through FillPolygonList and a filled outline through FillPolygon; the cases
// below depend on the pick device treating the two differently.
void Square(COutputDevice& d, double x0, double y0, double x1, double y1, bool opening)
{
    const POINT2D p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (opening)
        d.FillPolygonList(p, 4);
    else
        d.FillPolygon(p, 4);
}

} // namespace

TEST(MeasuringDevices, BoxDistanceAndHitOfWhatIsDrawn)
{
    const BOX2D region = Box(0, 0, 10, 10);
    struct Case {
        const char* what;
        Script script;
        POINT2D pick;
        BOX2D box;
        double distance;
        bool hit;
        bool layerOn = true;
    };
    // A hit means that something crosses a side of the region: the line wholly inside gives none,
    // nor does the circle of radius 20, whose outline passes outside the corners. The distance
    // goes to the drawn outline: for the line (0,0)-(12,1) and the point (6,3) it is |12*3 - 1*6|
    // / sqrt(12*12 + 1*1) = 30 / sqrt(145), about 2.49.
    const Case cases[] = {
        {"nothing drawn", [](COutputDevice&) {}, {1, 1}, Box(0, 0, 0, 0), kNone, false},
        {"line crossing a side", [](COutputDevice& d) { d.DrawSolidLine(0, 0, 12, 1); },
         {6, 3}, Box(0, 0, 12, 1), 30 / std::sqrt(145.0), true},
        {"line wholly inside", [](COutputDevice& d) { d.DrawLine(1, 1, 3, 2); }, {3, 3},
         Box(1, 1, 3, 2), 1.0, false},
        {"circle, point 0.5 outside", [](COutputDevice& d) { d.DrawCircle(5, 5, 2); }, {7.5, 5},
         Box(3, 3, 7, 7), 0.5, false},
        {"circle, point at the centre", [](COutputDevice& d) { d.DrawSolidCircle(5, 5, 2); },
         {5, 5}, Box(3, 3, 7, 7), 2.0, false},
        {"circle enclosing the region", [](COutputDevice& d) { d.DrawSolidCircle(5, 5, 20); },
         {5, 5}, Box(-15, -15, 25, 25), 20.0, false},
        {"circle cutting a side", [](COutputDevice& d) { d.DrawSolidCircle(10, 5, 1); },
         {10, 5}, Box(9, 4, 11, 6), 1.0, true},
        {"quarter arc", [](COutputDevice& d) { d.DrawArc(0, 0, 1, 0, 90); }, {0, 2},
         Box(0, 0, 1, 1), 1.0, true},
        {"arc inside", [](COutputDevice& d) { d.DrawSolidArc(5, 5, 1, 90, 180); }, {5, 5},
         Box(4, 5, 5, 6), 1.0, false},
        {"inside a filled polygon", [](COutputDevice& d) { Square(d, 1, 1, 5, 5, false); },
         {2, 2}, Box(1, 1, 5, 5), 0.0, false},
        {"on the edge of a filled polygon", [](COutputDevice& d) { Square(d, 1, 1, 5, 5, false); },
         {1, 3}, Box(1, 1, 5, 5), 0.0, false},
        {"outside a filled polygon", [](COutputDevice& d) { Square(d, 1, 1, 5, 5, false); },
         {7, 3}, Box(1, 1, 5, 5), 2.0, false},
        {"inside an opening, after the outline",
         [](COutputDevice& d) {
             // The outline comes first and brings the distance to 0; the opening around the point
             // then takes it back to none.
             Square(d, 1, 1, 5, 5, false);
             Square(d, 2, 2, 4, 4, true);
         },
         {3, 3}, Box(1, 1, 5, 5), kNone, false},
        {"opening outside the pick point",
         [](COutputDevice& d) {
             // The point (4,4) lies beyond the opening, which ends at 3, so the 0 from the outline
             // stays.
             Square(d, 1, 1, 5, 5, false);
             Square(d, 2, 2, 3, 3, true);
         },
         {4, 4}, Box(1, 1, 5, 5), 0.0, false},
        {"polygon (filled on the pick device) crossing a side",
         [](COutputDevice& d) {
             // The point lies inside the triangle, so the distance is 0 although only DrawPolygon
             // is called. The lower edge crosses the region's right side at (10,8).
             const POINT2D p[] = {{8, 8}, {12, 8}, {12, 12}};
             d.DrawPolygon(p, 3);
         },
         {11, 9}, Box(8, 8, 12, 12), 0.0, true},
        {"face with a hidden edge",
         [](COutputDevice& d) {
             FACE3D face;
             face.corners[0] = {0, 0, 0};
             face.corners[1] = {2, 0, 0};
             face.corners[2] = {2, 2, 0};
             face.corners[3] = {0, 2, 0};
             // Bit 2 hides the edge from corner 2 to corner 3, which is only 0.5 from the point.
             // The nearest measured points are then the ends of the side edges, (1,3) and (3,3)
             // after the shift by 1, at sqrt(1 + 0.25) = 1.1180.
             face.edgeMask = 4;  // corner 2 does not enter; edge 2 not measured
             d.DrawFace(&face, 1, 1);
         },
         {2, 3.5}, Box(1, 1, 3, 3), 1.1180, false},
        {"layer off: a box, no distance, no hit",
         [](COutputDevice& d) { d.DrawSolidLine(-1, 5, 11, 5); }, {0, 5}, Box(-1, 5, 11, 5),
         kNone, false, false},
    };
    for (const Case& c : cases) {
        const Measured m = Measure(c.script, c.pick, region, c.layerOn);
        EXPECT_NEAR(m.box.xmin, c.box.xmin, 1e-9) << c.what;
        EXPECT_NEAR(m.box.ymin, c.box.ymin, 1e-9) << c.what;
        EXPECT_NEAR(m.box.xmax, c.box.xmax, 1e-9) << c.what;
        EXPECT_NEAR(m.box.ymax, c.box.ymax, 1e-9) << c.what;
        // The no-distance value is compared exactly, as it is never computed. Real distances get
        // the wider tolerance because 1.1180 is a rounded figure.
        if (c.distance == kNone)
            EXPECT_EQ(m.distance, kNone) << c.what;
        else
            EXPECT_NEAR(m.distance, c.distance, 1e-4) << c.what;
        EXPECT_EQ(m.hit, c.hit) << c.what;
    }
}

TEST(MeasuringDevices, TextsAreMeasuredByTheirBox)
{
    TEXT_ITEM proto;
    InitTextItem(proto);
    proto.text = "Kolon";
    proto.height = 1.0;
    // Three of the five characters are counted, so the counted width and the full width differ and
    // the checks can tell which one a device used.
    proto.length = 3;
    LOGFONT font;
    InitDefaultLogFont(font);
    const double w3 = MeasureTextWidth("Kolon", 3, font, 1.0, 0.0);
    const double w5 = MeasureTextWidth("Kolon", -1, font, 1.0, 0.0);
    const auto draw = [&](COutputDevice& d) {
        TEXT_ITEM item = proto;  // devices treat the item as scratch
        d.DrawText(&item);
    };
    const BOX2D region = Box(w3, -1, w5 + 1, 2);  // its left side cuts the whole text's box

    // Boxed on the counted characters; picked and hit on the whole text.
    Measured inside = Measure(draw, {w3 + (w5 - w3) / 2, 0.5}, region);
    EXPECT_NEAR(inside.box.xmax, w3, 1e-9);
    EXPECT_NEAR(inside.box.ymax, 1.0, 1e-9);
    // The point lies halfway between the two widths, past the counted characters, so a distance of
    // 0 can only come from the whole text.
    EXPECT_EQ(inside.distance, 0.0);
    EXPECT_TRUE(inside.hit);

    // Outside the box the text gives no distance at all.
    Measured outside = Measure(draw, {w5 + 0.5, 0.5}, Box(-5, -5, w5 + 5, 5));
    // The point is 0.5 past the end, yet the result is none and not 0.5, unlike for polygons. The
    // region encloses the text completely, so no side is crossed.
    EXPECT_EQ(outside.distance, kNone);
    EXPECT_FALSE(outside.hit);

    TEXT_ITEM none = proto;
    none.text = nullptr;
    Measured nothing = Measure([&](COutputDevice& d) { d.DrawText(&none); }, {0, 0}, region);
    // A null text counts as nothing drawn: the box stays at zero and no distance is set.
    EXPECT_EQ(nothing.box.xmax, 0.0);
    EXPECT_EQ(nothing.distance, kNone);
}
