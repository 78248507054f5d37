// The painting devices: clipping to the client area, the colour choice, printed pen widths,
// nested Begin/End, circles and arcs, the off-screen image, and rubber bands drawn by
// inversion that leave the backing image exactly as it was.

#include "drafting/Hatch.h"
#include "geometry/ColorPalette.h"
#include "model/DrawWnd.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "model/TextItem.h"
#include "platform/PatternBitmaps.h"
#include "view/WindowDevice.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// A 640 x 480 window whose transform is the identity with y downwards: world (x, y) is client
// pixel (x, 480 - y).
struct Window {
    CDrawWnd wnd{nullptr, 0, "plan"};
    Window()
    {
        wnd.SetClientSize(640, 480);
        wnd.UpdateTransform();
        wnd.SetTransform(1.0, 1.0, 0.0, 0.0);
    }
    CWindowDevice& Device() { return *dynamic_cast<CWindowDevice*>(wnd.GetOwnDevice()); }
};

// Counts the solid line pieces a circle or arc turns into.
class CPieceCounter : public CWindowDevice {
public:
    CPieceCounter(CDrawWnd* owner, int32_t kind, QPainter* painter)
        : CWindowDevice(owner, kind, painter)
    {
    }
    void DrawSolidLine(double, double, double, double) override { ++pieces; }
    int pieces = 0;
};

// A host whose colour table differs from the palette, so that the rules can be told apart.
class CColourHost : public CPlainProjectHost {
public:
    uint32_t GetColorRef(int index) override { return 0x010000u * uint32_t(index % 256) + 0x7Fu; }
};

uint32_t Palette(int index)
{
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(index, r, g, b);
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

} // namespace

TEST(WindowDevice, EveryWindowOwnsAWindowDeviceThatIsItsCurrentDevice)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    auto* device = dynamic_cast<CWindowDevice*>(wnd.GetOwnDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(wnd.GetOutputDevice(), device);
    EXPECT_EQ(device->GetKind(), DEVICE_WINDOW);
}

TEST(WindowDevice, ClipSegmentTable)
{
    Window w;
    struct Case {
        double in[4];
        bool visible;
        double out[4];
    };
    const Case cases[] = {
        // Bottom and top edges are parallel; the right edge comes before the left one.
        {{-100, 50, 900, 50}, true, {640, 50, 0, 50}},
        {{10, 20, 630, 470}, true, {10, 20, 630, 470}},
        {{-10, -10, -50, 900}, false, {}},
        {{700, 10, 900, 400}, false, {}},
        // One end inside: it keeps its place before the crossing.
        {{320, 240, 320, 1000}, true, {320, 240, 320, 480}},
        {{320, 1000, 320, 240}, true, {320, 240, 320, 480}},
        // Through a corner from outside: the corner from two edges, a zero-length piece.
        {{-10, 470, 10, 490}, true, {0, 480, 0, 480}},
        {{-10, 490, 10, 470}, true, {10, 470, 0, 480}},
        // Through two corners: the first corner is found by two edges, so the piece is empty.
        {{-64, -48, 704, 528}, true, {640, 480, 640, 480}},
    };
    for (const Case& c : cases) {
        double x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
        const bool visible = w.Device().ClipSegment(&x1, &y1, &x2, &y2);
        EXPECT_EQ(visible, c.visible) << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3];
        if (!visible || !c.visible)
            continue;
        EXPECT_NEAR(x1, c.out[0], 1e-6);
        EXPECT_NEAR(y1, c.out[1], 1e-6);
        EXPECT_NEAR(x2, c.out[2], 1e-6);
        EXPECT_NEAR(y2, c.out[3], 1e-6);
    }

    // Printing clips nothing.
    SetPrinting(true);
    double x1 = -100, y1 = 50, x2 = 900, y2 = 5000;
    EXPECT_TRUE(w.Device().ClipSegment(&x1, &y1, &x2, &y2));
    SetPrinting(false);
    EXPECT_EQ(x1, -100);
    EXPECT_EQ(y2, 5000);
}

TEST(WindowDevice, PrintedPenWidths)
{
    const double perMm = 600.0 * 0.03937007874;
    EXPECT_EQ(PrintedPenWidth(0.35, perMm), 8);
    EXPECT_EQ(PrintedPenWidth(0.0, perMm), 0);
    EXPECT_EQ(PrintedPenWidth(-0.35, perMm), -8);
    EXPECT_EQ(PrintedPenWidth(0.5, 300.0 * 0.03937007874), 6);
    // A project's pen table holds any finite number: the width stops at the int range.
    EXPECT_EQ(PrintedPenWidth(1e300, perMm), INT32_MAX);
    EXPECT_EQ(PrintedPenWidth(-1e300, perMm), INT32_MIN);

    // Through the device: a printed pen takes its colour's thickness, the screen the width asked.
    Window w;
    CPlainProjectHost host;
    CProjectHostScope scope(host);
    host.PenThicknessTable()[1] = 0.35;
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    SetPenScale(perMm);
    SetPrinting(true);
    {
        CPrinterDevice printer(&w.wnd, &painter);
        printer.SetPen(1, 0, 1);
        EXPECT_EQ(painter.pen().width(), 8);
    }
    SetPrinting(false);
    CScreenDevice screen(&w.wnd, &painter);
    screen.SetPen(1, 0, 3);
    EXPECT_EQ(painter.pen().width(), 3);
}

TEST(WindowDevice, ColourChoiceRules)
{
    CColourHost host;
    CProjectHostScope scope(host);
    struct Case {
        int index;
        bool marked, highlighting, printing;
        uint32_t expected;
    };
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(12, r, g, b);
    const uint32_t grey = PrintGreyOf(r, g, b);
    const Case cases[] = {
        {12, true, true, true, grey},                 // marked wins over everything
        {12, false, true, true, host.GetColorRef(5)},  // then the selection colour
        {12, false, false, true, Palette(12)},        // printing: the palette itself
        {12, false, false, false, host.GetColorRef(12)},
        {900, false, false, false, host.GetColorRef(500)},  // clamped to 0..500
        {-4, false, false, true, Palette(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDeviceColour(c.index, c.marked, c.highlighting, 5, c.printing), c.expected)
            << c.index << c.marked << c.highlighting << c.printing;
}

TEST(WindowDevice, NestedBeginEndTakesOnePainterAndDrawsNowhereOutside)
{
    Window w;
    CWindowDevice& device = w.Device();
    EXPECT_EQ(device.Painter(), nullptr);
    device.Begin();
    QPainter* first = device.Painter();
    ASSERT_NE(first, nullptr);
    device.Begin();
    EXPECT_EQ(device.Painter(), first);
    EXPECT_EQ(device.NestingCount(), 2);
    device.End();
    EXPECT_EQ(device.Painter(), first);
    device.End();
    EXPECT_EQ(device.NestingCount(), 0);
    EXPECT_EQ(device.Painter(), nullptr);
    EXPECT_EQ(device.Image().size(), QSize(640, 480));

    // Outside Begin/End nothing is drawn.
    const QImage before = device.Image().copy();
    device.SetPen(1, 0, 1);
    device.DrawSolidLine(0, 0, 600, 400);
    device.MoveTo(0, 0);
    device.LineTo(600, 400);
    EXPECT_EQ(device.Image(), before);
    // An End without a Begin does no harm.
    device.End();
    EXPECT_EQ(device.NestingCount(), 0);
}

// A pass starts its painter at its first drawing: a pass that draws nothing leaves the image
// unpainted. The pen, brush, background and raster operation set before that drawing reach
// the painter as they would have had it been started at the Begin (the reference: the same
// calls after GetDC, which starts it there), in the image and in the painter's state.
TEST(WindowDevice, PainterStartsAtTheFirstDrawingWithTheStateSetBeforeIt)
{
    {
        Window w;
        CWindowDevice& device = w.Device();
        device.Begin();
        device.Begin();
        device.SetPen(3, 0, 2);
        device.SetFillColour(4);
        device.SetROP2(R2_NOT);
        device.End();
        EXPECT_FALSE(device.Image().paintingActive());
        device.End();
        EXPECT_FALSE(device.Image().paintingActive());
        device.Begin();
        device.DrawSolidLine(0, 0, 10, 10);
        EXPECT_TRUE(device.Image().paintingActive());
        device.End();
        EXPECT_FALSE(device.Image().paintingActive());
    }
    using State = void (*)(CWindowDevice&);
    const struct {
        const char* name;
        State state;
    } cases[] = {
        {"nothing", [](CWindowDevice&) {}},
        {"wide pen", [](CWindowDevice& d) { d.SetPen(3, 0, 3); }},
        {"dashed pen", [](CWindowDevice& d) { d.SetPen(5, 1, 1); }},
        {"fill colour", [](CWindowDevice& d) { d.SetFillColour(4); }},
        {"back colour", [](CWindowDevice& d) { d.SetBackColour(2); }},
        {"inverting", [](CWindowDevice& d) { d.SetROP2(R2_NOT); }},
        {"xor pen", [](CWindowDevice& d) { d.SetROP2(R2_XORPEN); d.SetPen(6, 0, 2); }},
        {"pen released", [](CWindowDevice& d) { d.SetPen(3, 0, 3); d.ReleaseGdiObjects(); }},
        {"brush released", [](CWindowDevice& d) { d.SetFillColour(4); d.ReleaseGdiObjects(); }},
        {"released, then pen", [](CWindowDevice& d) { d.SetFillColour(4); d.ReleaseGdiObjects(); d.SetPen(2, 0, 2); }},
        {"everything, nested", [](CWindowDevice& d) {
             d.Begin();
             d.SetPen(7, 0, 2);
             d.SetFillColour(9);
             d.SetBackColour(3);
             d.SetROP2(R2_XORPEN);
             d.End();
         }},
    };
    auto underlay = [](CWindowDevice& d) {
        d.Begin();
        for (int i = 0; i < 12; ++i) {
            d.SetPen(i + 1, 0, i % 3 + 1);
            d.DrawSolidLine(20 * i, 0, 600 - 20 * i, 470);
        }
        d.End();
    };
    auto draw = [](CWindowDevice& d) {
        const POINT2D square[] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
        d.DrawPolygon(square, 4);
        d.DrawSolidLine(50, 60, 500, 300);
        d.DrawSolidCircle(320, 240, 80);
    };
    for (const auto& c : cases) {
        Window lazy, started;
        underlay(lazy.Device());
        underlay(started.Device());
        lazy.Device().Begin();
        c.state(lazy.Device());
        draw(lazy.Device());
        started.Device().Begin();
        started.Device().GetDC();
        c.state(started.Device());
        draw(started.Device());
        const QPainter* a = lazy.Device().Painter();
        const QPainter* b = started.Device().Painter();
        ASSERT_TRUE(a && b) << c.name;
        EXPECT_EQ(a->pen(), b->pen()) << c.name;
        EXPECT_EQ(a->brush(), b->brush()) << c.name;
        EXPECT_EQ(a->background(), b->background()) << c.name;
        EXPECT_EQ(a->compositionMode(), b->compositionMode()) << c.name;
        lazy.Device().End();
        started.Device().End();
        EXPECT_EQ(lazy.Device().Image(), started.Device().Image()) << c.name;
    }
}

TEST(WindowDevice, EmptyClientAreaDrawsNothing)
{
    Window w;
    w.wnd.SetClientSize(0, 300);
    w.Device().Begin();
    EXPECT_EQ(w.Device().Painter(), nullptr);
    w.Device().DrawSolidLine(0, 0, 10, 10);
    w.Device().DrawSolidCircle(0, 0, 10);
    w.Device().End();
    EXPECT_TRUE(w.Device().Image().isNull());
}

TEST(WindowDevice, CirclesUpTo400PixelsAreOneEllipseLargerOnes80Pieces)
{
    Window w;
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    struct Case {
        double radius;
        int pieces;
        bool printing;
    };
    const Case cases[] = {{400, 0, false}, {401, 80, false}, {10, 80, true},
                          // A negative radius is as large as its size: it passed as a small one
                          // and its ellipse's corners overflowed.
                          {-401, 80, false}, {-3e9, 80, false}, {-400, 0, false}};
    for (const Case& c : cases) {
        SetPrinting(c.printing);
        CPieceCounter device(&w.wnd, DEVICE_SCREEN, &painter);
        device.DrawSolidCircle(320, 240, c.radius);
        EXPECT_EQ(device.pieces, c.pieces) << c.radius;
    }
    SetPrinting(false);

    CPieceCounter arc(&w.wnd, DEVICE_SCREEN, &painter);
    arc.DrawSolidArc(320, 240, 50, 30, 30);
    EXPECT_EQ(arc.pieces, 49);
    // Nothing on a layer that is off.
    CPieceCounter off(&w.wnd, DEVICE_SCREEN, &painter);
    off.SetLayerOn(false);
    off.DrawSolidArc(320, 240, 50, 0, 90);
    off.DrawSolidCircle(320, 240, 500);
    EXPECT_EQ(off.pieces, 0);
}

TEST(WindowDevice, LinesLandOnTheirPixelsInThePenColour)
{
    Window w;
    CWindowDevice& device = w.Device();
    device.Begin();
    device.SetPen(1, 0, 1);
    device.DrawSolidLine(100, 100, 300, 100);   // client row 380
    device.End();
    const QColor pen = ColorRefToQColor(ProjectHost().GetColorRef(1));
    const QColor background = ColorRefToQColor(Palette(w.wnd.GetBackgroundColour()));
    EXPECT_EQ(device.Image().pixelColor(200, 380), pen);
    EXPECT_EQ(device.Image().pixelColor(200, 370), background);
    EXPECT_EQ(device.Image().pixelColor(50, 380), background);
}

TEST(WindowDevice, RubberBandDrawnTwiceLeavesTheImageAsItWas)
{
    Window w;
    CWindowDevice& device = w.Device();
    // Some drawing underneath, in several colours.
    device.Begin();
    for (int i = 0; i < 20; ++i) {
        device.SetPen(i + 1, 0, i % 3 + 1);
        device.DrawSolidLine(10 * i, 0, 600 - 10 * i, 470);
    }
    device.End();
    const QImage before = device.Image().copy();

    auto band = [&] {
        device.Begin();
        const int previous = device.SetROP2(R2_NOT);
        device.SetPen(3, 0, 1);
        device.DrawSolidLine(50, 60, 500, 300);
        device.DrawSolidCircle(320, 240, 80);
        device.DrawSolidArc(320, 240, 120, 10, 200);
        const DEVICE_RECT focus{100, 100, 400, 300};
        device.DrawFocusRect(&focus);
        device.MoveTo(10, 10);
        device.LineTo(200, 10);
        device.LineTo(200, 150);
        device.SetROP2(previous);
        device.End();
    };
    band();
    EXPECT_NE(device.Image(), before);
    band();
    EXPECT_EQ(device.Image(), before);
}

TEST(WindowDevice, OffscreenDrawingAppearsOnlyWhenCopied)
{
    Window w;
    CWindowDevice& device = w.Device();
    device.Begin();
    device.End();
    const QImage blank = device.Image().copy();
    device.EnableOffscreen();
    device.Begin();
    device.SetPen(1, 0, 1);
    device.DrawSolidLine(0, 240, 640, 240);
    EXPECT_EQ(device.Image(), blank);
    device.CopyOffscreen();
    device.End();
    device.DisableOffscreen();
    EXPECT_NE(device.Image(), blank);
    EXPECT_FALSE(device.IsOffscreen());
}

TEST(WindowDevice, TextsAreDrawnUnlessSmallerThanAPixel)
{
    Window w;
    CWindowDevice& device = w.Device();
    device.Begin();
    device.End();
    const QImage blank = device.Image().copy();
    TEXT_ITEM item;
    InitTextItem(item);
    item.text = "KAT";
    item.x = 100.0;
    item.y = 100.0;
    item.colour = 1;
    // Half a unit high at one pixel a unit: nothing.
    item.height = 0.5;
    device.Begin();
    device.DrawText(&item);
    device.End();
    EXPECT_EQ(device.Image(), blank);
    item.height = 30.0;
    item.x = 100.0;
    item.y = 100.0;
    device.Begin();
    device.DrawText(&item);
    device.End();
    EXPECT_NE(device.Image(), blank);
    EXPECT_EQ(item.font.height, -40);   // four thirds of the letter height, in pixels
}

TEST(WindowDevice, PatternPolygonPaintsTheBitsInTheirTwoColoursAndNothingOutside)
{
    Window w;
    CWindowDevice& device = w.Device();
    const POINT2D square[] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};   // rows 280..380
    const QColor background = ColorRefToQColor(Palette(w.wnd.GetBackgroundColour()));
    struct Case {
        int32_t pattern, colour0, colour1;
    };
    // The device keeps the last few pattern brushes: the same pattern in other colours,
    // another pattern in the same colours, and a pattern again after more than the kept
    // brushes came between must each paint their own tile.
    std::vector<Case> cases = {{25002, 1, 5}, {25002, 5, 1}, {25010, 1, 5}, {25002, 1, 6}};
    for (int32_t pattern = 25020; pattern < 25030; ++pattern)
        cases.push_back({pattern, 2, 3});
    cases.push_back({25002, 1, 5});
    for (const Case& c : cases) {
        device.Image().fill(background);
        device.Begin();
        device.FillPatternPolygon(square, 4, c.pattern, c.colour0, c.colour1);
        device.End();
        const QColor zero = ColorRefToQColor(ProjectHost().GetColorRef(c.colour0));
        const QColor one = ColorRefToQColor(ProjectHost().GetColorRef(c.colour1));
        const PATTERN_BITS& bits = PatternBitmap(unsigned(c.pattern));
        int zeros = 0, ones = 0;
        for (int y = 300; y < 316; ++y)
            for (int x = 120; x < 136; ++x) {
                const bool bit = (bits[size_t(y % 8)] >> (7 - x % 8)) & 1;
                EXPECT_EQ(device.Image().pixelColor(x, y), bit ? one : zero)
                    << c.pattern << " " << c.colour0 << "/" << c.colour1 << " at " << x << "," << y;
                (bit ? ones : zeros) += 1;
            }
        if (c.pattern == 25002) {
            EXPECT_GT(zeros, 0);
            EXPECT_GT(ones, 0);
        }
        EXPECT_EQ(device.Image().pixelColor(50, 300), background) << c.pattern;
        EXPECT_EQ(device.Image().pixelColor(150, 250), background) << c.pattern;
    }
}

namespace {

// The box of the pixels that differ from the blank image; empty when none do.
QRect InkBox(const QImage& image, const QImage& blank)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != blank.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(WindowDevice, TextAlignmentDirectionAndTheFontCache)
{
    Window w;
    CWindowDevice& device = w.Device();
    device.Begin();
    device.End();
    const QImage blank = device.Image().copy();
    struct Case {
        int32_t hAlign;
        double angle;
        int32_t escapement;
        // Where the ink lies around the reference pixel (320, 240): left edge, right edge,
        // top and bottom, each -1 (before), 0 (about there) or 1 (after).
        int left, right, top, bottom;
    };
    const Case cases[] = {
        {TEXT_ALIGN_LEFT, 0, 0, 0, 1, -1, 0},
        {TEXT_ALIGN_RIGHT, 0, 0, -1, 0, -1, 0},
        {TEXT_ALIGN_CENTRE, 0, 0, -1, 1, -1, 0},
        // Upwards at 90 degrees: the text runs up from the point, its letters to the left.
        {TEXT_ALIGN_LEFT, 90, 900, -1, 0, -1, 0},
        // Turned to the left: the tops of the letters lean back over the point.
        {TEXT_ALIGN_LEFT, 45.67, 456, -1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SCOPED_TRACE(c.hAlign);
        QImage images[2];
        for (QImage& image : images) {
            // Drawn twice: the second time through the cached font, to the same pixels.
            device.Begin();
            device.Image().fill(blank.pixel(0, 0));
            TEXT_ITEM item;
            InitTextItem(item);
            item.text = "MMMM";
            item.colour = 1;
            item.x = 320;
            item.y = 240;
            item.height = 30;
            item.hAlign = c.hAlign;
            item.angle = c.angle;
            device.DrawText(&item);
            device.End();
            EXPECT_EQ(item.font.escapement, c.escapement);
            EXPECT_EQ(item.font.orientation, c.escapement);
            image = device.Image().copy();
        }
        EXPECT_EQ(images[0], images[1]);
        const QRect ink = InkBox(images[0], blank);
        ASSERT_FALSE(ink.isEmpty());
        const auto side = [](int value, int reference) {
            return value < reference - 4 ? -1 : value > reference + 4 ? 1 : 0;
        };
        EXPECT_EQ(side(ink.left(), 320), c.left) << ink.left();
        EXPECT_EQ(side(ink.right(), 320), c.right) << ink.right();
        EXPECT_EQ(side(ink.top(), 240), c.top) << ink.top();
        EXPECT_EQ(side(ink.bottom(), 240), c.bottom) << ink.bottom();
    }
}

// A bitmap hatch in the backing image: the pattern's dark bits in the hatch colour, its light
// bits in the background colour, across the outer polygon; its hole and the outside untouched.
TEST(WindowDevice, BitmapHatchPaintsItsPatternLessItsHoles)
{
    Window w;
    CWindowDevice& device = w.Device();
    CHatch hatch(&w.wnd);
    for (const auto& [x, y] : {std::pair{100.0, 100.0}, std::pair{300.0, 100.0}, std::pair{300.0, 300.0},
                               std::pair{100.0, 300.0}})
        hatch.AppendVertex(x, y, 0.0);
    hatch.SetKind(CHatch::KIND_BITMAP);
    hatch.SetBitmapPattern(25002);
    hatch.SetColour(1);
    hatch.SetBackgroundColour(5);
    hatch.SetStoredHoles({HATCH_POLYGON{{{150, 150}, {250, 150}, {250, 250}, {150, 250}}}});
    hatch.FinishGeometry();
    device.Begin();
    hatch.Draw();
    device.End();
    const QColor dark = ColorRefToQColor(ProjectHost().GetColorRef(1));
    const QColor light = ColorRefToQColor(ProjectHost().GetColorRef(5));
    const QColor background = ColorRefToQColor(Palette(w.wnd.GetBackgroundColour()));
    const PATTERN_BITS& bits = PatternBitmap(25002);
    for (int y = 190; y < 206; ++y)
        for (int x = 110; x < 126; ++x) {
            const bool bit = (bits[size_t(y % 8)] >> (7 - x % 8)) & 1;
            EXPECT_EQ(device.Image().pixelColor(x, y), bit ? light : dark) << x << "," << y;
        }
    EXPECT_EQ(device.Image().pixelColor(200, 280), background);   // in the hole
    EXPECT_EQ(device.Image().pixelColor(50, 300), background);    // outside
    // An id outside the bitmap set paints nothing.
    const QImage before = device.Image();
    hatch.SetBitmapPattern(26000);
    device.Begin();
    hatch.Draw();
    device.End();
    EXPECT_EQ(device.Image(), before);
}

namespace {

// A printer device that counts the solid pieces it draws and draws them too.
class CRecordingPrinter : public CPrinterDevice {
public:
    using CPrinterDevice::CPrinterDevice;
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        ++pieces;
        CPrinterDevice::DrawSolidLine(x1, y1, x2, y2);
    }
    int pieces = 0;
};

} // namespace

// A text goes to the printer as its glyphs' outlines in line pieces exactly when the page is
// printed with the filled choice for texts off; otherwise as letters, which fill the inside
// of a broad glyph where the outline leaves it white.
TEST(WindowDevice, PrintedTextsAreHollowOutlinesWhenTheFilledChoiceIsOff)
{
    struct Case {
        bool printing, filled;
        bool outline;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    const CSettings settings = TheSettings();
    // Printed pens one pixel wide, so that outlines stay thin.
    const double penScale = PenScale();
    SetPenScale(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printing ? "printing" : "screen") + (c.filled ? ", filled" : ", hollow"));
        Window w;
        TheSettings().Record(DRAFTING_DEFAULTS).SetByte(DraftingField::TrueTypeFilled, c.filled ? 1 : 0);
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        SetPrinting(c.printing);
        if (c.printing) {
            // One pixel a unit, y downwards, as the window's own transform.
            CRawRecord view = TheSettings().Record(VIEW_SETTINGS);
            view.SetDouble(ViewField::PixelsPerUnitX, 1.0);
            view.SetDouble(ViewField::PixelsPerUnitY, 1.0);
            view.SetInt(ViewField::PageHeight, 480);
            for (size_t field : {ViewField::PageOffsetX, ViewField::PageOffsetY, ViewField::OriginPixelsX,
                                 ViewField::OriginPixelsY})
                view.SetDouble(field, 0.0);
        }
        CRecordingPrinter printer(&w.wnd, &painter);
        COutputDevice* own = w.wnd.SetOutputDevice(&printer);
        TEXT_ITEM item;
        InitTextItem(item);
        item.text = "M";
        item.x = 100.0;
        item.y = 100.0;
        item.colour = 1;
        item.height = 200.0;
        printer.DrawText(&item);
        w.wnd.SetOutputDevice(own);
        SetPrinting(false);
        painter.end();
        EXPECT_EQ(printer.pieces > 0, c.outline);
        // The share of dark pixels within the letter's box.
        int dark = 0, inBox = 0;
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "something is drawn";
        for (int y = 0; y < image.height(); ++y)
            for (int x = left; x <= right; ++x) {
                ++inBox;
                dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
            }
        if (c.outline)
            EXPECT_LT(dark, inBox / 20) << "outlines only";
        else
            EXPECT_GT(dark, inBox / 20) << "filled letters";
    }
    TheSettings() = settings;
    SetPenScale(penScale);
}
