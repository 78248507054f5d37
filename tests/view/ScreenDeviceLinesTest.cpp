// The repaint's short path for lines (the screen transform worked out in the device, no
// clipping for a line wholly inside the client area, no pen put on the painter again when it
// draws as the painter's pen does, thin solid lines held and drawn many to a call): a repaint
// makes, pixel for pixel, the picture that every line through the window's WorldToClient,
// the full clipping and a call of its own makes, over plans that mix pens, line types, texts,
// fills, arcs, inverted drawing, selection, a marked layer and the painter handed out; and
// panning or zooming repaints without regenerating a single object.

#include "architecture/Wall.h"
#include "drafting/Circle.h"
#include "drafting/Line.h"
#include "drafting/Dimension.h"
#include "model/DrawWnd.h"
#include "model/LayerTable.h"
#include "model/LineType.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "model/TextItem.h"
#include "model/TypeCodes.h"
#include "view/ViewTestSupport.h"
#include "view/WindowDevice.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The screen device's lines as the window's WorldToClient and the full clipping make them,
// each drawn at once by a call of its own.
class CLineByLineScreen : public CScreenDevice {
public:
    CLineByLineScreen(CDrawWnd* owner, QPainter* painter) : CScreenDevice(owner, painter) {}
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        QPainter* painter = Painter();
        if (!IsLayerOn() || !painter || !GetOwner())
            return;
        double px1 = 0.0, py1 = 0.0, px2 = 0.0, py2 = 0.0;
        GetOwner()->WorldToClient(x1, y1, &px1, &py1);
        GetOwner()->WorldToClient(x2, y2, &px2, &py2);
        if (ClipSegment(&px1, &py1, &px2, &py2))
            painter->drawLine(int(px1 + 0.5), int(py1 + 0.5), int(px2 + 0.5), int(py2 + 0.5));
    }
};

// A plan window of 400 x 300 pixels showing (0, 0) to (40, 30) without its grid.
struct Plan {
    CProject project;
    std::unique_ptr<CDrawWnd> wnd;
    Plan()
    {
        SetCurrentProject(&project);
        TheSettings().InitRecord(DIMENSION_DEFAULTS);
        wnd = std::make_unique<CDrawWnd>(nullptr, 0, "plan");
        wnd->SetClientSize(kWidth, kHeight);
        wnd->SetGridShown(false);
        wnd->SetViewRect(0.0, 0.0, 40.0, 30.0);
    }
    ~Plan()
    {
        wnd.reset();
        SetCurrentProject(nullptr);
    }
    CScriptedObject* Add(CScriptedObject::Script script, BOX2D box = {0.0, 0.0, 40.0, 30.0})
    {
        CScriptedObject* object = CScriptedObject::Add(*wnd, ++ids, std::move(script));
        object->SetBox(box);
        return object;
    }
    QImage Paint(bool lineByLine)
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (lineByLine) {
            CLineByLineScreen screen(wnd.get(), &painter);
            wnd->OnPaint(screen);
        } else {
            CScreenDevice screen(wnd.get(), &painter);
            wnd->OnPaint(screen);
        }
        return image;
    }
    int32_t ids = 0;
};

// A fan of n lines from the centre in one pen.
void Fan(COutputDevice& d, int32_t colour, int n, double radius)
{
    d.SetPen(colour, 0, 1);
    for (int i = 0; i < n; ++i) {
        const double a = 6.283185307 * i / n;
        d.DrawSolidLine(20.0, 15.0, 20.0 + radius * std::cos(a), 15.0 + radius * std::sin(a));
    }
}

void Text(COutputDevice& d, const char* text, double x, double y, int32_t colour, double angle)
{
    TEXT_ITEM item;
    InitTextItem(item);
    item.text = text;
    item.x = x;
    item.y = y;
    item.height = 2.0;
    item.colour = colour;
    item.angle = angle;
    d.DrawText(&item);
}

int Painted(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
    return n;
}

TEST(ScreenDeviceLines, RepaintPaintsWhatTheWindowTransformAndFullClippingPaint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Plan&)> build;
    };
    const Case cases[] = {
        {"a fan of lines in one pen",
         [](Plan& p) { p.Add([](COutputDevice& d) { Fan(d, 1, 3000, 14.0); }); }},
        // A colour index of the same colour as the last must still draw in its own colour.
        {"pens alternating from object to object",
         [](Plan& p) {
             for (int i = 0; i < 60; ++i)
                 p.Add([i](COutputDevice& d) {
                     d.SetPen(1 + i % 3, 0, 1);
                     d.DrawSolidLine(i * 0.5, 0.0, 40.0 - i * 0.5, 30.0);
                     d.DrawSolidLine(0.0, i * 0.5, 40.0, 30.0 - i * 0.5);
                 });
         }},
        // Wide, dashed and empty pens between thin ones: each pen reaches the painter.
        {"wide, dashed and empty pens between thin ones",
         [](Plan& p) {
             p.Add([](COutputDevice& d) {
                 Fan(d, 1, 40, 12.0);
                 d.SetPen(2, 0, 4);
                 d.DrawSolidLine(2.0, 2.0, 38.0, 28.0);
                 Fan(d, 1, 40, 6.0);
                 d.SetPen(3, 1, 1);
                 d.DrawSolidLine(2.0, 28.0, 38.0, 2.0);
                 d.SetPen(4, 5, 1);
                 d.DrawSolidLine(2.0, 15.0, 38.0, 15.0);
                 Fan(d, 5, 40, 9.0);
             });
         }},
        // Every line type in every pen style, width and a few colours, each crossing lines
        // of the others, with inverted and exclusive-or drawing among them.
        {"every line type, pen style, width and colour",
         [](Plan& p) {
             const CLineTypeList& types = ApplicationLineTypes();
             for (size_t t = 0; t < types.size(); ++t)
                 for (int32_t style = 0; style <= 5; ++style)
                     p.Add([&types, t, style](COutputDevice& d) {
                         const double y = 1.0 + 28.0 * double(t) / double(types.size());
                         const double x = 1.0 + 6.0 * style;
                         for (int32_t width = 1; width <= 3; ++width) {
                             d.SetPen(1 + int32_t(t + size_t(width)) % 7, style, width);
                             d.SetLinetype(types[t].get());
                             d.DrawLine(x, y + 0.3 * width, x + 9.0, 29.0 - y);
                             d.DrawLine(x, 29.0 - y, x + 9.0, y + 0.3 * width);
                             d.DrawArc(x + 3.0, y, 2.5 + 0.4 * width, 30.0 * style, 200.0);
                             d.DrawCircle(x + 4.0, 29.0 - y, 0.8 * width);
                             d.SetLinetype(nullptr);
                             d.DrawSolidLine(x + 0.5 * width, 1.0, x + 0.5 * width + 2.0, 29.0);
                         }
                         const int previous = d.SetROP2(t % 2 ? R2_NOT : R2_XORPEN);
                         d.DrawSolidLine(0.0, y, 40.0, 30.0 - y);
                         d.SetROP2(previous);
                         d.DrawSolidLine(0.0, 30.0 - y, 40.0, y);
                     });
         }},
        {"line types, circles and arcs",
         [](Plan& p) {
             p.Add([](COutputDevice& d) {
                 d.SetPen(1, 0, 1);
                 d.SetLinetype(FindLineType("DASHED"));
                 d.DrawLine(1.0, 1.0, 39.0, 29.0);
                 d.DrawCircle(20.0, 15.0, 8.0);
                 d.SetLinetype(FindLineType("HIDDEN"));
                 d.DrawArc(20.0, 15.0, 11.0, 10.0, 200.0);
                 d.SetLinetype(nullptr);
                 d.DrawSolidCircle(10.0, 10.0, 3.0);    // one ellipse
                 d.DrawSolidCircle(20.0, 15.0, 60.0);   // pieces, most off the view
                 d.DrawSolidArc(30.0, 20.0, 5.0, 0.0, 270.0);
                 d.DrawSolidLine(0.0, 15.0, 40.0, 15.0);
             });
         }},
        // A text, a fill or a polygon covers the lines drawn before it and lies under those after.
        {"texts, fills and polygons over and under lines",
         [](Plan& p) {
             p.Add([](COutputDevice& d) {
                 Fan(d, 1, 200, 14.0);
                 Text(d, "Salon 24.5 m2", 8.0, 14.0, 1, 0.0);
                 Text(d, "Yatak", 25.0, 5.0, 2, 30.0);
                 Fan(d, 1, 100, 12.0);
                 const POINT2D square[4] = {{12.0, 8.0}, {28.0, 8.0}, {28.0, 22.0}, {12.0, 22.0}};
                 d.FillPatternPolygon(square, 4, 25003, 7, 1);
                 Fan(d, 1, 50, 10.0);
                 d.SetFillColour(3);
                 const POINT2D triangle[3] = {{2.0, 2.0}, {18.0, 2.0}, {10.0, 12.0}};
                 d.DrawPolygon(triangle, 3);
                 const POINT2D rings[8] = {{22.0, 2.0}, {38.0, 2.0}, {38.0, 12.0}, {22.0, 12.0},
                                           {26.0, 4.0}, {34.0, 4.0}, {34.0, 10.0}, {26.0, 10.0}};
                 const int counts[2] = {4, 4};
                 d.FillPatternRegion(rings, counts, 2, 25010, 7, 2);
                 Fan(d, 1, 50, 8.0);
             });
         }},
        {"lines crossing the view's edge, wholly outside, huge and not a number",
         [nan](Plan& p) {
             p.Add([nan](COutputDevice& d) {
                 d.SetPen(1, 0, 1);
                 d.DrawSolidLine(-10.0, 5.0, 50.0, 25.0);
                 d.DrawSolidLine(20.0, 15.0, 20.0, 100.0);
                 d.DrawSolidLine(-5.0, -5.0, -1.0, -1.0);
                 d.DrawSolidLine(0.0, 0.0, 40.0, 30.0);   // corner to corner, on the edges
                 d.DrawSolidLine(5.0, 5.0, 1e300, 1e300);
                 d.DrawSolidLine(-1e300, 10.0, 35.0, 10.0);
                 d.DrawSolidLine(nan, 3.0, 30.0, 3.0);
                 d.DrawSolidLine(40.0, 0.0, 40.0, 30.0);   // the right edge itself
                 // Ends one pixel past an edge: clipped, not taken as inside.
                 d.DrawSolidLine(-0.1, 12.0, 20.0, 13.0);
                 d.DrawSolidLine(20.0, 30.1, 22.0, 8.0);
                 d.DrawSolidLine(40.1, 20.0, 10.0, 21.0);
                 d.DrawSolidLine(25.0, -0.1, 30.0, 6.0);
             });
         }},
        // Inverted drawing in the middle of a repaint inverts exactly the pixels that the
        // lines before it left, and copying lines after it goes on over it.
        {"inverted lines between copied ones",
         [](Plan& p) {
             p.Add([](COutputDevice& d) {
                 Fan(d, 1, 100, 14.0);
                 const int previous = d.SetROP2(R2_NOT);
                 d.DrawSolidLine(0.0, 15.0, 40.0, 15.0);
                 d.DrawSolidLine(0.0, 15.0, 40.0, 15.0);
                 d.DrawSolidLine(20.0, 0.0, 20.0, 30.0);
                 d.SetROP2(previous);
                 Fan(d, 1, 100, 7.0);
             });
         }},
        // The painter handed out (a picture) keeps the pen the device put on it.
        {"the painter handed out between lines",
         [](Plan& p) {
             p.Add([](COutputDevice& d) {
                 Fan(d, 1, 100, 14.0);
                 if (CDeviceContext* context = d.GetDC(); context && context->painter)
                     context->painter->fillRect(QRect(150, 100, 100, 80), Qt::darkCyan);
                 Fan(d, 1, 100, 10.0);
             });
         }},
        // A selected object draws in the selection colour, then its grips; the next object
        // takes its own colour back.
        {"selected objects between plain ones",
         [](Plan& p) {
             for (int i = 0; i < 12; ++i) {
                 CScriptedObject* object = p.Add([i](COutputDevice& d) {
                     d.SetPen(1, 0, 1);
                     d.DrawSolidLine(1.0 + 3.0 * i, 2.0, 1.0 + 3.0 * i, 28.0);
                     d.DrawSolidLine(1.0 + 3.0 * i, 2.0, 3.0 + 3.0 * i, 28.0);
                 });
                 object->SetFlags(OBJF_SELECTED, i % 3 == 1);
             }
         }},
        {"the later passes and a marked layer",
         [](Plan& p) {
             for (int i = 0; i < 9; ++i)
                 p.Add([i](COutputDevice& d) {
                      d.SetPen(1 + i % 2, 0, 1);
                      d.DrawSolidLine(0.0, 3.0 * i, 40.0, 30.0 - 3.0 * i);
                  })->SetDrawPriority(i % 3);
             p.wnd->GetLayerTable().GetFirst()->SetMark(true);
         }},
        // Drafting lines and circles as a plan holds them (each object sets its own pen and
        // line type), many more than one call of held lines takes, in a seeded mix of every
        // line type (and none), thickness and a few colours, some reaching past the view.
        {"many drafting lines and circles of every line type, thickness and colour",
         [](Plan& p) {
             CDrawWnd* w = p.wnd.get();
             const CLineTypeList& types = ApplicationLineTypes();
             uint32_t seed = 2024;
             auto next = [&seed](uint32_t n) {
                 seed = seed * 1103515245u + 12345u;
                 return (seed >> 16) % n;
             };
             auto style = [&](CPrimitiveObject& o) {
                 const uint32_t t = next(uint32_t(types.size()) + 3);
                 o.SetLineType(t < types.size() ? types[t].get() : nullptr);
                 o.SetLineThickness(int32_t(next(4)));
                 o.SetColour(1 + int32_t(next(6)));
                 o.AssignNewId();
             };
             for (int i = 0; i < 2600; ++i) {
                 auto* line = new CLine(w);
                 const double x = -2.0 + 0.01 * next(4400), y = -2.0 + 0.01 * next(3400);
                 const double length = next(8) == 0 ? 0.1 * next(200) : 0.05 * next(40);
                 const double angle = 0.01 * next(629);
                 line->SetVertexXY(0, x, y);
                 line->SetVertexXY(1, x + length * std::cos(angle), y + length * std::sin(angle));
                 style(*line);
                 line->UpdateExtents();
                 w->GetObjects().Add(line);
             }
             for (int i = 0; i < 120; ++i) {
                 auto* circle = new CCircle(w);
                 circle->SetVertexXY(0, 0.01 * next(4000), 0.01 * next(3000));
                 circle->SetRadius(0.1 + 0.01 * next(600));
                 style(*circle);
                 circle->UpdateExtents();
                 w->GetObjects().Add(circle);
             }
             w->UpdateExtents();
         }},
        {"walls with joints and their dimensions",
         [](Plan& p) {
             CDrawWnd* w = p.wnd.get();
             std::vector<CWall*> walls;
             auto wall = [&](double x0, double y0, double x1, double y1) {
                 auto* wall = new CWall(w, OBJ_WALL);
                 wall->AssignNewId();
                 wall->SetVertexXY(0, x0, y0);
                 wall->SetVertexXY(1, x1, y1);
                 wall->SetThickness(0.3);
                 wall->SetDelta(0.15);
                 wall->NormalizeDirection();
                 wall->AddToDrawing(w, false);
                 walls.push_back(wall);
             };
             wall(5.0, 5.0, 20.0, 5.0);
             wall(20.0, 5.0, 35.0, 5.0);
             wall(35.0, 5.0, 35.0, 25.0);
             wall(35.0, 25.0, 5.0, 25.0);
             wall(5.0, 25.0, 5.0, 5.0);
             wall(20.0, 5.0, 20.0, 25.0);
             w->Regenerate();
             auto* inside = new CDimension(w, OBJ_INSIDE_DIMENSION);
             inside->AssignNewId();
             inside->SetVertexXY(0, 3.0, 15.0);
             inside->SetVertexXY(1, 37.0, 15.0);
             inside->OrientForReading();
             w->GetObjects().Add(inside);
             inside->AddParent(*walls[4], true);
             inside->AddParent(*walls[5], true);
             inside->AddParent(*walls[2], true);
             auto* outside = new CDimension(w, OBJ_OUTSIDE_DIMENSION);
             outside->AssignNewId();
             outside->SetVertexXY(0, 5.0, 2.0);
             outside->SetVertexXY(1, 35.0, 2.0);
             outside->OrientForReading();
             w->GetObjects().Add(outside);
             outside->AddParent(*walls[0], true);
             outside->AddParent(*walls[1], true);
             w->Regenerate();
             w->UpdateExtents();
         }},
    };
    for (const Case& c : cases) {
        Plan plan;
        c.build(plan);
        const QImage reference = plan.Paint(true);
        const QImage painted = plan.Paint(false);
        EXPECT_GT(Painted(reference), 0) << c.name;
        EXPECT_TRUE(painted == reference) << c.name;
    }
}

// An object that counts its regenerations.
class CCountingObject : public CScriptedObject {
public:
    CCountingObject(CDrawWnd* window, Script script) : CScriptedObject(window, std::move(script)) {}
    void Regenerate() override { ++regenerations; }
    int regenerations = 0;
};

TEST(ScreenDeviceLines, PanningAndZoomingRepaintWithoutRegenerating)
{
    Plan plan;
    CDrawWnd& wnd = *plan.wnd;
    auto* counted = new CCountingObject(&wnd, [](COutputDevice& d) { Fan(d, 1, 20, 10.0); });
    counted->SetId(1);
    counted->SetType(OBJ_LINE);
    counted->SetLayerId(wnd.GetLayerTable().GetFirst()->GetId());
    counted->SetBox({10.0, 5.0, 30.0, 25.0});
    wnd.GetObjects().Add(counted);
    wnd.UpdateExtents();
    const QImage before = plan.Paint(false);
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"pan by", [&] { wnd.PanBy(3.0, -2.0); }},
        {"pan view", [&] { wnd.PanView(-5.0, 1.0); }},
        {"zoom to a rectangle", [&] { wnd.ZoomToRect(12.0, 8.0, 24.0, 17.0); }},
        {"zoom back", [&] { wnd.ZoomPrevious(); }},
        {"zoom to the extents", [&] { wnd.ZoomExtents(false, true); }},
        {"zoom all", [&] { wnd.ZoomAll(); }},
    };
    for (const Step& step : steps) {
        step.run();
        const QImage after = plan.Paint(false);
        EXPECT_EQ(counted->regenerations, 0) << step.name;
        EXPECT_GT(Painted(after), 0) << step.name;
        EXPECT_TRUE(after == plan.Paint(true)) << step.name;
    }
    // The steps moved the view: the picture did change.
    wnd.PanBy(4.0, 0.0);
    EXPECT_FALSE(plan.Paint(false) == before);
    EXPECT_EQ(counted->regenerations, 0);
}

} // namespace
