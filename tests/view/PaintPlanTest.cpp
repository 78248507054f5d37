// Painting the plan: the order of the three object passes and what they leave out, the grid
// (its first line, and no grid at 2 pixels a step or less), joints only from 9 pixels a unit,
// what printing leaves out, an empty client area, the axis border and contour, and a full
// repaint into the real backing image.

#include "geometry/ColorPalette.h"
#include "model/DrawObject.h"
#include "model/DrawTables.h"
#include "model/LayerTable.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/ProjectHost.h"
#include "model/Settings.h"
#include "support/RecordingOutputDevice.h"
#include "view/ViewTestSupport.h"
#include "view/WindowDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QPainter>

#include <memory>
#include <string>
#include <vector>

namespace {

// A recording device in place of the window's own, the project open for the working mode.
struct PaintFixture {
    CProject project;
    CDrawWnd wnd{nullptr, 0, "plan"};
    CRecordingOutputDevice device{&wnd};
    COutputDevice* previous = nullptr;
    PaintFixture()
    {
        SetCurrentProject(&project);
        wnd.SetClientSize(640, 480);
        previous = wnd.SetOutputDevice(&device);
    }
    ~PaintFixture()
    {
        wnd.SetOutputDevice(previous);
        SetCurrentProject(nullptr);
    }
    // The order in which objects drew.
    std::vector<int32_t> drawn;
    CScriptedObject* Add(int32_t id, double x, double y)
    {
        CScriptedObject* object = CScriptedObject::Add(wnd, id, [this, id, x, y](COutputDevice& d) {
            drawn.push_back(id);
            d.DrawSolidLine(x, y, x + 1.0, y + 1.0);
        });
        object->SetBox({x, y, x + 1.0, y + 1.0});
        return object;
    }
    int Count(const std::string& op) const { return device.Count(op); }
};

} // namespace

TEST(PaintPlan, ObjectPassesOrderAndCulling)
{
    PaintFixture f;
    f.project.SetWorkingMode(CProject::MODE_FORMWORK);
    CLayerTable& layers = f.wnd.GetLayerTable();
    CLayer* off = layers.AddLayer(std::string("off"));
    ASSERT_NE(off, nullptr);
    off->SetOn(false);

    struct Case {
        int32_t id;
        int32_t priority;
        const char* what;   // "", "layer off", "hidden", "mode", "kind", "outside", "selected off"
    };
    const Case cases[] = {
        {1, 2, ""},          {2, 0, ""},       {3, 1, ""},          {4, 0, "layer off"},
        {5, 0, "hidden"},    {6, 1, "mode"},   {7, 2, "kind"},      {8, 0, "outside"},
        {9, 0, "selected off"}, {10, 1, "selected mode"}, {11, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CScriptedObject* object = f.Add(c.id, what == "outside" ? 1.0e6 : 2.0, 2.0);
        object->SetDrawPriority(c.priority);
        if (what == "layer off" || what == "selected off")
            object->SetLayerId(off->GetId());
        if (what == "hidden")
            object->SetFlags(OBJF_HIDDEN, true);
        if (what == "mode" || what == "selected mode")
            object->SetExcludedMode(CProject::MODE_FORMWORK);
        if (what == "kind")
            object->SetType(OBJ_WALL);
        if (what.rfind("selected", 0) == 0)
            object->SetFlags(OBJF_SELECTED, true);
    }
    f.wnd.GetKindFilter()[size_t(GetFilterFlagOfTypeCode(OBJ_WALL))] = 0;

    f.wnd.Draw();
    // Pass 0, then 1, then 2, each in set order.
    EXPECT_EQ(f.drawn, (std::vector<int32_t>{2, 11, 3, 1}));
}

TEST(PaintPlan, FirstGridLineIsTheMultipleAtOrBeyondTheEdge)
{
    struct Case {
        double leftEdge;
        int32_t firstColumn;   // client column of the first vertical line
    };
    // Scale 10 pixels a unit: a line at world x lies at floor((x - edge) * 10 + 0.1).
    const Case cases[] = {{-3.7, -3}, {3.7, 3}, {3.0, 0}, {0.0, 0}, {-3.0, 0}};
    for (const Case& c : cases) {
        PaintFixture f;
        f.wnd.SetGridSpacing(1.0, 1.0);
        f.wnd.SetTransform(10.0, 10.0, c.leftEdge, 0.0);
        f.wnd.DrawGrid();
        // Vertical lines: MoveTo(px, 0), LineTo(px, h).
        double first = 1e9;
        const auto& calls = f.device.Calls();
        for (size_t i = 0; i + 1 < calls.size(); ++i)
            if (calls[i].op == "MoveTo" && calls[i + 1].op == "LineTo" &&
                calls[i].args[1] == 0.0 && calls[i + 1].args[1] == 480.0 &&
                calls[i].args[0] == calls[i + 1].args[0])
                first = std::min(first, calls[i].args[0]);
        EXPECT_EQ(first, c.firstColumn) << c.leftEdge;
    }
}

TEST(PaintPlan, NoGridAtTwoPixelsAStepOrLess)
{
    struct Case {
        double scale;
        double spacing;
        bool drawn;
    };
    const Case cases[] = {{2.0, 1.0, false}, {3.0, 1.0, true}, {50.0, 0.0, false},
                          {1.0, 2.0, false}, {1.0, 3.0, true}, {50.0, -1.0, false}};
    for (const Case& c : cases) {
        PaintFixture f;
        f.wnd.SetGridSpacing(c.spacing, c.spacing);
        f.wnd.SetTransform(c.scale, c.scale, 0.0, 0.0);
        f.wnd.ShowGrid();
        EXPECT_EQ(f.Count("LineTo") > 0, c.drawn) << c.scale << " " << c.spacing;
    }
    // The smaller of the two steps decides.
    PaintFixture f;
    f.wnd.SetGridSpacing(5.0, 0.5);
    f.wnd.SetTransform(4.0, 4.0, 0.0, 0.0);
    f.wnd.ShowGrid();
    EXPECT_EQ(f.Count("LineTo"), 0);
}

TEST(PaintPlan, JointsOnlyFromNinePixelsAUnit)
{
    for (const double unitPixels : {8.0, 9.0}) {
        PaintFixture f;
        f.wnd.SetNodesShown(true);
        // A line with a joint at each end (joints draw only when an object of theirs shows).
        CScriptedObject* line = f.Add(1, 1.0, 1.0);
        CNode* a = f.wnd.CreateNode(1.0, 1.0, line);
        a->Attach(*line);
        // The view window spans 640 / unitPixels units across the client area.
        f.wnd.SetViewRect(0.0, 0.0, 640.0 / unitPixels, 480.0 / unitPixels);
        f.device.Clear();
        f.wnd.Draw();
        const int32_t span = f.wnd.WorldLengthToPixels(1.0);
        EXPECT_EQ(span, int32_t(unitPixels));
        // The origin marker and the joint square are the polylines of a draw.
        EXPECT_EQ(f.Count("Polyline"), unitPixels >= 9.0 ? 2 : 1) << unitPixels;
    }
}

TEST(PaintPlan, PrintingLeavesOutTheAids)
{
    for (const bool printing : {false, true}) {
        PaintFixture f;
        CDrawWnd& wnd = f.wnd;
        wnd.SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
        wnd.SetGridShown(true);
        wnd.SetGridSpacing(1.0, 1.0);
        wnd.SetAxisBorderShown(true);
        wnd.SetContourShown(true);
        wnd.GetReferenceSegments().push_back({{0.0, 0.0}, {5.0, 5.0}});
        f.Add(1, 2.0, 2.0);
        SetPrinting(printing);
        wnd.Draw();
        SetPrinting(false);
        // Grid lines go through MoveTo/LineTo, the origin marker through Polyline, border,
        // contour and reference segments through DrawSolidLine beside the object's one line.
        EXPECT_EQ(f.Count("Polyline") > 0, !printing);
        EXPECT_EQ(f.Count("LineTo") > 0, !printing);
        EXPECT_EQ(f.Count("DrawSolidLine"), printing ? 1 : 1 + 4 + 4 + 1);
        EXPECT_EQ(f.drawn.size(), 1u);
    }
}

TEST(PaintPlan, EmptyClientAreaDrawsNothingAndKeepsTheTransform)
{
    PaintFixture f;
    f.Add(1, 2.0, 2.0);
    f.wnd.SetTransform(7.0, 7.0, 1.0, 2.0);
    f.wnd.SetClientSize(0, 480);
    f.wnd.Draw();
    EXPECT_TRUE(f.device.Calls().empty());
    EXPECT_EQ(f.wnd.GetScaleX(), 7.0);
    EXPECT_EQ(f.wnd.GetOriginY(), 2.0);
}

TEST(PaintPlan, BorderAndContourShowHideAndOnlyInAStoryPlan)
{
    PaintFixture f;
    f.wnd.SetAxisBorderShown(false);
    f.wnd.SetContourShown(false);
    f.wnd.DrawBorder(false);
    f.wnd.DrawContour(false);
    EXPECT_EQ(f.Count("DrawSolidLine"), 0);   // a plain drawing has none
    f.wnd.SetWindowKind(CDrawWnd::KIND_STORY_PLAN);
    f.wnd.DrawBorder(false);
    EXPECT_EQ(f.Count("DrawSolidLine"), 0);   // not shown, not forced

    f.wnd.ShowAxisBorder();
    EXPECT_TRUE(f.wnd.IsAxisBorderShown());
    ASSERT_EQ(f.Count("DrawSolidLine"), 4);
    EXPECT_EQ(f.device.CallsOf("DrawSolidLine")[0].penColour, f.wnd.GetBorderColour());
    f.device.Clear();
    f.wnd.HideContour();
    EXPECT_FALSE(f.wnd.IsContourShown());
    ASSERT_EQ(f.Count("DrawSolidLine"), 4);
    EXPECT_EQ(f.device.CallsOf("DrawSolidLine")[0].penColour, f.wnd.GetBackgroundColour());
}

TEST(PaintPlan, FullRepaintIntoTheBackingImage)
{
    CProject project;
    SetCurrentProject(&project);
    CDrawWnd wnd(nullptr, 0, "plan");
    wnd.SetClientSize(200, 100);
    wnd.SetGridShown(false);
    CScriptedObject::Add(wnd, 1, [](COutputDevice& d) {
        d.SetPen(1, 0, 1);
        d.DrawSolidLine(0.0, 0.0, 10.0, 0.0);
    })->SetBox({0.0, 0.0, 10.0, 0.0});
    wnd.SetViewRect(-1.0, -1.0, 19.0, 9.0);

    auto* own = dynamic_cast<CWindowDevice*>(wnd.GetOwnDevice());
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->EnsureImage());
    QImage& image = own->Image();
    uint8_t r = 0, g = 0, b = 0;
    ColorIndexToRGB(wnd.GetBackgroundColour(), r, g, b);
    image.fill(QColor(r, g, b));
    {
        QPainter painter(&image);
        CScreenDevice screen(&wnd, &painter);
        wnd.OnPaint(screen);
        EXPECT_EQ(wnd.GetOutputDevice(), own);
    }
    EXPECT_TRUE(wnd.IsPainted());
    double px = 0.0, py = 0.0;
    wnd.WorldToClient(5.0, 0.0, &px, &py);
    const QColor line = ColorRefToQColor(ProjectHost().GetColorRef(1));
    EXPECT_EQ(image.pixelColor(int(px), int(py)), line);
    EXPECT_EQ(image.pixelColor(int(px), int(py) - 5), QColor(r, g, b));
    SetCurrentProject(nullptr);
}

TEST(PaintPlan, PanByMovesTheScrollPositionsAndRepaintsOffscreen)
{
    CProject project;
    SetCurrentProject(&project);
    CDrawWnd wnd(nullptr, 0, "plan");
    wnd.SetClientSize(200, 100);
    CScriptedObject::Add(wnd, 1, [](COutputDevice& d) {
        d.SetPen(1, 0, 1);
        d.DrawSolidLine(0.0, 0.0, 10.0, 0.0);
    })->SetBox({0.0, 0.0, 10.0, 0.0});
    wnd.PanBy(0.0, 0.0);
    EXPECT_EQ(wnd.GetScrollPosition(false), 50);
    wnd.PanBy(3.0, 2.0);
    EXPECT_EQ(wnd.GetScrollPosition(false), 53);
    EXPECT_EQ(wnd.GetScrollPosition(true), 48);
    auto* own = dynamic_cast<CWindowDevice*>(wnd.GetOwnDevice());
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->IsOffscreen());
    EXPECT_EQ(own->NestingCount(), 0);
    double px = 0.0, py = 0.0;
    wnd.WorldToClient(5.0, 0.0, &px, &py);
    EXPECT_EQ(own->Image().pixelColor(int(px), int(py)), ColorRefToQColor(ProjectHost().GetColorRef(1)));
    SetCurrentProject(nullptr);
}

TEST(PaintPlan, DeselectingRedrawsTheJointSquaresTheGripsWipedOut)
{
    for (const bool shown : {true, false}) {
        PaintFixture f;
        f.wnd.SetNodesShown(shown);
        f.wnd.SetViewRect(0.0, 0.0, 640.0 / 20.0, 480.0 / 20.0);
        CScriptedObject* line = f.Add(1, 1.0, 1.0);
        CNode* a = f.wnd.CreateNode(1.0, 1.0, line);
        line->AddNode(a, true);
        f.wnd.Draw();
        line->Select();
        f.device.Clear();
        line->Deselect(true);
        // Whatever the deselection wiped in the background colour, the joint's square in the
        // marker colour is drawn last (only while joints are shown).
        const std::vector<RECORDED_CALL> polylines = f.device.CallsOf("Polyline");
        if (!shown) {
            for (const RECORDED_CALL& call : polylines)
                EXPECT_NE(call.penColour, f.wnd.GetMarkerColour());
            continue;
        }
        ASSERT_FALSE(polylines.empty());
        EXPECT_EQ(polylines.back().penColour, f.wnd.GetMarkerColour());
    }
}
