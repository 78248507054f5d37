// The device base: the setters that apply only a change, the line-type state, the dashed
// curves of the devices that draw dashes themselves, and the text routines.

#include "model/TextItem.h"
#include "model/LayerTable.h"
#include "support/RecordingOutputDevice.h"
#include "model/DrawTables.h"
#include "model/DrawWnd.h"
#include "model/OutputDevice.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>

namespace {

// The base behaviour of every slot, with the protected helpers reachable and the solid
// drawing calls counted.
class CBaseDevice : public COutputDevice {
public:
    explicit CBaseDevice(CDrawWnd* owner) : COutputDevice(owner, DEVICE_SCREEN) {}
    void DrawSolidLine(double x1, double y1, double x2, double y2) override
    {
        lines.push_back({x1, y1, x2, y2});
    }
    void DrawSolidCircle(double, double, double) override { ++circles; }
    void DrawSolidArc(double, double, double, double a, double b) override
    {
        arcs.push_back({a, b});
        curveModeSeen = GetViewRecord().curveMode;
    }
    using COutputDevice::DrawDashedArc;
    using COutputDevice::DrawDashedCircle;

    std::vector<std::array<double, 4>> lines;
    std::vector<std::pair<double, double>> arcs;
    int circles = 0;
    int curveModeSeen = 0;
};

} // namespace

TEST(OutputDevice, SettersApplyOnlyAChange)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CRecordingOutputDevice device(&wnd);
    wnd.SetOutputDevice(&device);
    CLayer* layer = wnd.GetLayerTable().GetFirst();

    struct Setter {
        const char* apply;
        void (*set)(COutputDevice&, int32_t);
    };
    const Setter setters[] = {
        {"ApplyPen", [](COutputDevice& d, int32_t c) { d.SetPen(c, 0, 1); }},
        {"ApplyBrush", [](COutputDevice& d, int32_t c) { d.SetFillColour(c); }},
        {"ApplyTextColour", [](COutputDevice& d, int32_t c) { d.SetTextColour(c); }},
        {"ApplyBackColour", [](COutputDevice& d, int32_t c) { d.SetBackColour(c); }},
    };
    for (const Setter& s : setters) {
        device.Clear();
        layer->SetMark(false);
        wnd.SetHighlighting(false);
        device.SetLayer(layer->GetId());
        s.set(device, 3);
        s.set(device, 3);
        EXPECT_EQ(device.Count(s.apply), 1) << s.apply << ": same value twice";
        s.set(device, 4);
        EXPECT_EQ(device.Count(s.apply), 2) << s.apply << ": a new value";
        layer->SetMark(true);
        device.SetLayer(layer->GetId());
        s.set(device, 4);
        EXPECT_EQ(device.Count(s.apply), 3) << s.apply << ": the layer's mark changed";
        wnd.SetHighlighting(true);
        s.set(device, 4);
        s.set(device, 4);
        EXPECT_EQ(device.Count(s.apply), 4) << s.apply << ": the highlight switch changed";
        device.ResetPenCache();
        s.set(device, 4);
        EXPECT_EQ(device.Count(s.apply), 5) << s.apply << ": after the reset";
    }
    // The pen also applies on a style or width change alone.
    device.Clear();
    device.SetPen(4, 2, 1);
    device.SetPen(4, 2, 3);
    EXPECT_EQ(device.Count("ApplyPen"), 2);
    wnd.SetOutputDevice(nullptr);
}

// SetLayer takes the layer the window's table has for the id now, however the table changed
// since the last call with that id: a layer removed, the order changed, a new table (where
// the old one was), and the layer's on and mark flags as they are now.
TEST(OutputDevice, SetLayerFollowsTheTable)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CRecordingOutputDevice device(&wnd);
    CLayerTable& table = wnd.GetLayerTable();
    CLayer* kept = table.AddLayer("Aks");
    CLayer* removed = table.AddLayer("Kolon");
    const int32_t keptId = kept->GetId();
    const int32_t removedId = removed->GetId();
    struct Step {
        const char* what;
        std::function<void()> change;
        int32_t id;
        std::function<const CLayer*()> expected;
        bool on;
    };
    auto first = [&wnd] { return wnd.GetLayerTable().GetFirst(); };
    const std::vector<Step> steps = {
        {"a layer", [] {}, keptId, [=] { return kept; }, true},
        {"the same again", [] {}, keptId, [=] { return kept; }, true},
        {"switched off", [=] { kept->SetOn(false); }, keptId, [=] { return kept; }, false},
        {"another", [] {}, removedId, [=] { return removed; }, true},
        {"that one removed", [&] { table.RemoveLayer(removedId); }, removedId, first, true},
        {"the order changed", [&] { table.SortByName(); }, keptId, [=] { return kept; }, false},
        // The old table goes first, so the new one may take its place in memory.
        {"a new table",
         [&] {
             wnd.ExchangeLayerTable(std::make_unique<CLayerTable>()).reset();
             wnd.ExchangeLayerTable(std::make_unique<CLayerTable>());
         },
         keptId, first, true},
    };
    for (const Step& step : steps) {
        step.change();
        device.SetLayer(step.id);
        EXPECT_EQ(device.GetLayer(), step.expected()) << step.what;
        EXPECT_EQ(device.IsLayerOn(), step.on) << step.what;
    }
}

TEST(OutputDevice, BasePolygonDrawsItsSides)
{
    CBaseDevice device(nullptr);
    const POINT2D triangle[] = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(device.DrawPolygon(triangle, 3), 3);
    ASSERT_EQ(device.lines.size(), 3u);
    EXPECT_EQ(device.lines[2], (std::array<double, 4>{0, 1, 0, 0}));
    device.lines.clear();
    EXPECT_EQ(device.DrawPolygon(triangle, 0), 0);
    EXPECT_TRUE(device.lines.empty());
    // The rest of the base draws nothing and answers as a device without a surface.
    EXPECT_EQ(device.SetROP2(6), 1);
    EXPECT_EQ(device.GetDC(), nullptr);
}

TEST(OutputDevice, LinetypeGoesToTheWindowsViewRecord)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CBaseDevice a(&wnd);
    CBaseDevice b(&wnd);
    VIEW_RECORD& view = wnd.GetDrawTables().GetView();

    // The application's record finds the window's slot by name.
    a.SetLinetype(FindLineType("HIDDEN"));
    EXPECT_EQ(view.currentLineType, 16);
    EXPECT_DOUBLE_EQ(view.lineTypeState.patternLength, 0.1875);
    EXPECT_EQ(view.lineTypeState.elementCount, 3);
    EXPECT_EQ(&b.GetViewRecord(), &view);

    // The same record again on the same device keeps the state as it is.
    view.lineTypeState.patternLength = 5.0;
    a.SetLinetype(FindLineType("HIDDEN"));
    EXPECT_DOUBLE_EQ(view.lineTypeState.patternLength, 5.0);
    view.lineTypeState.patternLength = 0.1875;

    // Another device of the window (a DXF export, a print) moved the shared state since: the
    // cached record no longer counts and the record is loaded again.
    b.SetLinetype(FindLineType("DASHED"));
    EXPECT_EQ(view.currentLineType, 10);
    a.SetLinetype(FindLineType("HIDDEN"));
    EXPECT_EQ(view.currentLineType, 16);
    EXPECT_DOUBLE_EQ(view.lineTypeState.patternLength, 0.1875);
    b.SetLinetype(FindLineType("DASHED"));
    EXPECT_EQ(view.currentLineType, 10);

    // A record the table does not know keeps the slot but brings its pattern.
    std::unique_ptr<LINETYPE> own = MakeLineType("OWN", "Own", std::vector<double>{1.0, -1.0}.data(), 2);
    a.SetLinetype(own.get());
    EXPECT_EQ(view.currentLineType, 10);
    EXPECT_DOUBLE_EQ(view.lineTypeState.patternLength, 1.0);

    // Null clears only the device's line type.
    a.SetLinetype(nullptr);
    EXPECT_EQ(a.GetLinetype(), nullptr);
    EXPECT_DOUBLE_EQ(view.lineTypeState.patternLength, 1.0);

    // A device without a window keeps a state of its own.
    CBaseDevice lone(nullptr);
    lone.SetLinetype(FindLineType("DOT"));
    EXPECT_EQ(lone.GetViewRecord().currentLineType, 13);
}

TEST(OutputDevice, DashedCirclesAndArcs)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CBaseDevice device(&wnd);
    wnd.SetOutputDevice(&device);

    device.SetLinetype(FindLineType("CONTINUOUS"));
    device.DrawDashedCircle(0, 0, 1);
    EXPECT_EQ(device.circles, 1);
    EXPECT_TRUE(device.arcs.empty());

    device.SetLinetype(FindLineType("DASHED"));
    device.DrawDashedCircle(0, 0, 1);
    EXPECT_EQ(device.circles, 1);
    EXPECT_EQ(device.arcs.size(), 2u * 16);  // 2 pi / 0.375 -> 16 patterns, 2 drawn elements
    EXPECT_EQ(device.curveModeSeen, 4);
    EXPECT_EQ(wnd.GetDrawTables().GetView().curveMode, 64);

    device.arcs.clear();
    device.DrawDashedArc(0, 0, 1, 0, 5);  // shorter than one pattern: solid
    ASSERT_EQ(device.arcs.size(), 1u);
    EXPECT_EQ(device.arcs[0], (std::pair<double, double>(0, 5)));

    device.arcs.clear();
    device.SetLayerOn(false);
    device.DrawDashedCircle(0, 0, 1);
    device.DrawDashedArc(0, 0, 1, 0, 90);
    EXPECT_TRUE(device.arcs.empty());
    EXPECT_EQ(device.circles, 1);
    wnd.SetOutputDevice(nullptr);
}

TEST(OutputDevice, TextOffsetAndCorners)
{
    CBaseDevice device(nullptr);
    struct Case {
        int32_t vAlign;
        double dy;
    };
    for (const Case c : {Case{TEXT_ALIGN_BASELINE, 0.1}, Case{TEXT_ALIGN_TOP, -0.1},
                         Case{TEXT_ALIGN_BOTTOM, 0.0}}) {
        TEXT_ITEM item;
        InitTextItem(item);
        item.offset = 0.1;
        item.vAlign = c.vAlign;
        device.ApplyTextOffset(&item);
        EXPECT_NEAR(item.x, 0.0, 1e-12) << c.vAlign;
        EXPECT_NEAR(item.y, c.dy, 1e-12) << c.vAlign;
    }
    // At 90 degrees a lift moves the point to the left.
    TEXT_ITEM turned;
    InitTextItem(turned);
    turned.offset = 0.1;
    turned.angle = 90.0;
    device.ApplyTextOffset(&turned);
    EXPECT_NEAR(turned.x, -0.1, 1e-9);

    TEXT_ITEM item;
    InitTextItem(item);
    item.text = "Kiriş";
    item.x = 5.0;
    item.y = 1.0;
    item.hAlign = TEXT_ALIGN_RIGHT;
    POINT2D c[4];
    device.GetTextCorners(&item, c);
    const double w = MeasureTextWidth(item.text, -1, item.font, item.height, 0.0);
    EXPECT_NEAR(c[1].x, 5.0, 1e-12);  // a right-aligned box ends at the point
    EXPECT_NEAR(c[0].x, 5.0 - w, 1e-12);
    EXPECT_NEAR(c[2].y, 1.2, 1e-12);
    EXPECT_NEAR(c[3].x, 5.0 - w, 1e-12);

    // Top-aligned: the box hangs below the point; with lengthOnly only the counted
    // characters are boxed.
    item.hAlign = TEXT_ALIGN_LEFT;
    item.vAlign = TEXT_ALIGN_TOP;
    item.length = 2;
    device.GetTextCorners(&item, c, true);
    EXPECT_NEAR(c[0].y, 0.8, 1e-12);
    EXPECT_NEAR(c[2].y, 1.0, 1e-12);
    EXPECT_NEAR(c[1].x - c[0].x, MeasureTextWidth(item.text, 2, item.font, 0.2, 0.0), 1e-12);
}

TEST(OutputDevice, TextOutlineDrawsClosedGlyphOutlinesInsideTheBox)
{
    CDrawWnd wnd(nullptr, 0, "plan");
    CRecordingOutputDevice device(&wnd);
    wnd.SetOutputDevice(&device);
    TEXT_ITEM item;
    InitTextItem(item);
    item.text = "HO";
    item.colour = 3;
    item.height = 1.0;
    item.x = 10.0;
    item.y = 20.0;
    device.DrawTextOutline(&item);

    const std::vector<RECORDED_CALL> lines = device.CallsOf("DrawSolidLine");
    ASSERT_GT(lines.size(), 12u);  // H alone has 12 sides
    EXPECT_EQ(device.Count("DrawSolidLine") + device.Count("ApplyPen"),
              int(device.Calls().size()));
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const RECORDED_CALL& l : lines) {
        EXPECT_EQ(l.penColour, 3);
        xmin = std::min({xmin, l.args[0], l.args[2]});
        xmax = std::max({xmax, l.args[0], l.args[2]});
        ymin = std::min({ymin, l.args[1], l.args[3]});
        ymax = std::max({ymax, l.args[1], l.args[3]});
    }
    const double w = MeasureTextWidth("HO", -1, item.font, 1.0, 0.0);
    EXPECT_GE(xmin, 10.0 - 0.05);
    EXPECT_LE(xmax, 10.0 + w + 0.05);
    EXPECT_GE(ymin, 20.0 - 0.05);  // capitals stand on the baseline
    // and are about one letter height tall (the font's character height is 4/3 of it)
    EXPECT_GT(ymax, 20.8);
    EXPECT_LT(ymax, 21.0);
    // Every polygon closes: each piece starts where another ends.
    for (const RECORDED_CALL& l : lines) {
        const bool joined = std::any_of(lines.begin(), lines.end(), [&](const RECORDED_CALL& m) {
            return m.args[2] == l.args[0] && m.args[3] == l.args[1];
        });
        EXPECT_TRUE(joined);
    }
    // The item now stands at its baseline anchor with the outline font height.
    EXPECT_EQ(item.font.height, -100);
    wnd.SetOutputDevice(nullptr);
}
