/*
 * Drives the polygon column editor through its mouse, zoom and grid calls without a real window,
 * and checks the vertices, view and messages that result. A recording host stands in for the
 * dialog and keeps what the editor reports. The fixture fixes a known view, so tests can give
 * points in metres and have them turned into pixels. The editor acts on the last pointer position,
 * so a move comes before a press or a double click. A drag runs from one press to the next, with
 * no button release in between.
 */
#include "structure/PolygonColumnEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Keeps every status message in order, so a test can look at the last one or, after clearing the
// list, at the exact sequence.
class CRecordingEditorHost : public CPolygonEditorHost {
public:
    void ShowStatus(int id) override { statuses.push_back(id); }
    void ShowPointer(double x, double y) override { pointer = {x, y}; }
    void CentreScrollBars() override { ++scrollResets; }
    std::vector<int> statuses;
    POINT2D pointer{0, 0};
    int scrollResets = 0;
};

// A 400 x 300 canvas: (0, 0) of the section at pixel (200, 150), 100 pixels a metre.
class PolygonEditorTest : public ::testing::Test {
protected:
    PolygonEditorTest() : editor(&host)
    {
        // The centre is set first, because resetting the view puts the section's origin there.
        editor.SetCanvasCentre(200, 150);
        editor.ResetView();
    }
    // These two hold only for the starting view. After a zoom, the editor's own WorldToClient has
    // to be used.
    static double Px(double x) { return 200.0 + 100.0 * x; }
    // Pixels grow downwards and the section's y upwards, hence the minus: y = 1 lies at pixel 50.
    static double Py(double y) { return 150.0 - 100.0 * y; }
    void Move(double x, double y) { editor.OnMouseMove(Px(x), Py(y)); }
    void Click(double x, double y)
    {
        Move(x, y);
        editor.OnLButtonDown(Px(x), Py(y));
    }
    // Gives the vertices in the frame the editor is working in, which is the turned one while the
    // working frame is on.
    std::vector<POINT2D> Points() const
    {
        std::vector<POINT2D> out;
        for (const SECTION_VERTEX& v : editor.Vertices())
            out.push_back(v.position);
        return out;
    }

    // Declared before the editor, so that it is built before its address is used and destroyed
    // after the editor.
    CRecordingEditorHost host;
    CPolygonColumnEditor editor;
};

// The size is asserted so that the loop never indexes past the shorter list.
void ExpectPoints(const std::vector<POINT2D>& got, const std::vector<POINT2D>& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << i;
    }
}

}  // namespace

TEST_F(PolygonEditorTest, GridSnapping)
{
    editor.SetSnap(true);
    // The spacing is 0.2 at the start: 0.29 is 1.45 steps and goes to 0.2, 0.31 is 1.55 steps and
    // goes to 0.4. The halfway point 0.3 goes up to 0.4, and negative values mirror the positive
    // ones.
    const struct {
        double in, out;
    } cases[] = {{0.29, 0.2}, {0.31, 0.4}, {0.4, 0.4}, {0.3, 0.4}, {-0.29, -0.2}, {-0.31, -0.4}, {0.0, 0.0}};
    for (const auto& c : cases) {
        Move(c.in, c.in);
        EXPECT_NEAR(editor.GetPointer().x, c.out, 1e-9) << c.in;
        EXPECT_NEAR(editor.GetPointer().y, c.out, 1e-9) << c.in;
        EXPECT_NEAR(host.pointer.x, c.out, 1e-9) << c.in;
    }
    // Spacings near zero keep the old one; negative ones become 1.
    editor.SetGridSpacing(1e-8, -1e-8);
    EXPECT_EQ(editor.GetGridX(), 0.2);
    EXPECT_EQ(editor.GetGridY(), 0.2);
    editor.SetGridSpacing(-3.0, 0.5);
    EXPECT_EQ(editor.GetGridX(), 1.0);
    EXPECT_EQ(editor.GetGridY(), 0.5);
    // Each direction snaps by its own spacing: 0.74 goes to 1 in steps of 1.0, but to 0.5 in steps
    // of 0.5.
    Move(0.74, 0.74);
    EXPECT_NEAR(editor.GetPointer().x, 1.0, 1e-9);
    EXPECT_NEAR(editor.GetPointer().y, 0.5, 1e-9);
}

// A vertex dropped on a neighbour merges with it unless the ring is a triangle; on a vertex
// that is no neighbour it stays where it is dropped.
TEST_F(PolygonEditorTest, DroppingOnANeighbour)
{
    // The triangle keeps both coinciding points, since merging would leave two vertices. In the
    // third case the neighbour is the last vertex, so the ring must be treated as closed. In the
    // fourth the drop is on the opposite corner, and all four vertices stay.
    const struct {
        std::vector<POINT2D> ring;
        POINT2D from, to;
        std::vector<POINT2D> after;
    } cases[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, {0, 0}, {1, 0}, {{1, 0}, {1, 0}, {0, 1}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0}, {1, 0}, {{1, 0}, {1, 1}, {0, 1}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0}, {0, 1}, {{1, 0}, {1, 1}, {0, 1}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0}, {1, 1}, {{1, 1}, {1, 0}, {1, 1}, {0, 1}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1}, {0.5, 0.5}, {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}}},
    };
    for (const auto& c : cases) {
        editor.SetVertices(c.ring);
        // Cleared after the ring is set, so that the flag seen below comes from the drop.
        editor.SetModified(false);
        Click(c.from.x, c.from.y);
        ASSERT_GE(editor.DraggedVertex(), 0);
        Move(c.to.x, c.to.y);
        // The second press ends the drag and drops the vertex.
        editor.OnLButtonDown(Px(c.to.x), Py(c.to.y));
        EXPECT_EQ(editor.DraggedVertex(), -1);
        EXPECT_TRUE(editor.IsModified());
        ExpectPoints(Points(), c.after);
    }
}

TEST_F(PolygonEditorTest, DragCancelAndMisses)
{
    editor.SetVertices({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Click(0.5, 0.5);   // far from every vertex
    EXPECT_EQ(editor.DraggedVertex(), -1);
    Move(0.5, 0.5);
    editor.OnLButtonDblClk();   // far from every edge
    EXPECT_EQ(editor.Vertices().size(), 4u);
    // Four pixels off in each direction, about 5.7 in all.
    Click(1.04, 1.04);   // within ten pixels of (1, 1)
    EXPECT_EQ(editor.DraggedVertex(), 2);
    Move(2, 2);
    // The vertex follows the pointer during the drag, before any drop.
    EXPECT_NEAR(editor.Vertices()[2].position.x, 2.0, 1e-9);
    editor.OnRButtonDown();
    EXPECT_EQ(editor.DraggedVertex(), -1);
    // The right button puts the vertex back where it was picked up, and a cancelled drag does not
    // count as a change.
    ExpectPoints(Points(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(PolygonEditorTest, DoubleClickInsertsOnTheNearestEdge)
{
    // The new vertex goes between the ends of the nearest edge. The left edge closes the ring from
    // vertex 3 to vertex 0, so its new vertex is appended at index 4.
    const struct {
        POINT2D at;
        size_t index;
    } cases[] = {{{0.5, 0.02}, 1}, {{0.98, 0.5}, 2}, {{0.03, 0.5}, 4}};
    for (const auto& c : cases) {
        editor.SetVertices({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        Move(c.at.x, c.at.y);
        editor.OnLButtonDblClk();
        ASSERT_EQ(editor.Vertices().size(), 5u);
        EXPECT_EQ(editor.DraggedVertex(), int(c.index));
        // The vertex lands under the pointer, not on the edge: x is 0.98 in the second case, not
        // 1.
        EXPECT_NEAR(editor.Vertices()[c.index].position.x, c.at.x, 1e-9);
        // The inserted vertex is already being dragged, so this press drops it and adds no other.
        editor.OnLButtonDown(Px(c.at.x), Py(c.at.y));
        EXPECT_EQ(editor.Vertices().size(), 5u);
        EXPECT_TRUE(editor.IsModified());
    }
}

TEST_F(PolygonEditorTest, OriginClickMovesTheSection)
{
    editor.SetVertices({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    editor.BeginOriginClick();
    EXPECT_EQ(host.statuses.back(), CPolygonColumnEditor::IDS_ORIGIN_PROMPT);
    // The clicked point becomes the new origin and is subtracted from every vertex: (1, 1) becomes
    // (0.5, 0.75).
    Click(0.5, 0.25);
    EXPECT_EQ(editor.GetMode(), CPolygonColumnEditor::MODE_EDIT);
    EXPECT_TRUE(editor.IsModified());
    ExpectPoints(Points(), {{-0.5, -0.25}, {0.5, -0.25}, {0.5, 0.75}, {-0.5, 0.75}});
    // A typed point does the same click without snapping.
    editor.BeginOriginClick();
    // Given in the coordinates of the section as already moved, so it undoes the first click
    // exactly.
    editor.ApplyTypedPoint(-0.5, -0.25);
    ExpectPoints(Points(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

TEST_F(PolygonEditorTest, ZoomLimits)
{
    // Four zoom-ins, alternately by a canvas click and by a second press.
    for (int i = 0; i < 4; ++i) {
        // The first press only arms the zoom; the step is taken by the click or the second press.
        editor.ZoomIn();
        EXPECT_EQ(editor.GetMode(), CPolygonColumnEditor::MODE_ZOOM_CLICK);
        EXPECT_EQ(editor.GetCursorId(), CPolygonColumnEditor::CURSOR_ZOOM);
        if (i % 2)
            editor.ZoomIn();
        else
            editor.OnLButtonDown(200, 150);
        EXPECT_EQ(editor.GetMode(), CPolygonColumnEditor::MODE_EDIT);
        EXPECT_EQ(editor.GetZoomIndex(), i + 1);
    }
    EXPECT_NEAR(editor.GetScale(), 100 * std::pow(1.5, 4), 1e-9);
    EXPECT_TRUE(host.statuses.empty());
    editor.ZoomIn();
    EXPECT_EQ(host.statuses.back(), CPolygonColumnEditor::IDS_NO_MORE_ZOOM_IN);
    EXPECT_EQ(editor.GetZoomIndex(), 4);
    // Back out through the history, then four steps of 1.5 below the start.
    for (int i = 0; i < 8; ++i)
        editor.ZoomOut();
    // The first four steps return to index 0, and the other four go to the lower limit of -4.
    EXPECT_EQ(editor.GetZoomIndex(), -4);
    EXPECT_NEAR(editor.GetScale(), 100 / std::pow(1.5, 4), 1e-9);
    EXPECT_EQ(editor.OriginX(), 200);
    host.statuses.clear();
    editor.ZoomOut();
    EXPECT_EQ(host.statuses, std::vector<int>{CPolygonColumnEditor::IDS_NO_MORE_ZOOM_OUT});
    // Below the start a zoom-in needs no click.
    editor.ZoomIn();
    EXPECT_EQ(editor.GetZoomIndex(), -3);
    EXPECT_EQ(editor.GetMode(), CPolygonColumnEditor::MODE_EDIT);
}

TEST_F(PolygonEditorTest, FitThenZoomOut)
{
    // The scale is the smaller of 0.75 * 400 / width and 0.75 * 300 / height. The first ring is 2
    // by 3, giving 150 and 75, so 75 is used. An empty ring, or one with all its points in one
    // place, has no size to fit and keeps 100.
    const struct {
        std::vector<POINT2D> ring;
        double scale;   // after the fit
    } cases[] = {
        {{{10, 10}, {12, 10}, {10, 13}}, 0.75 * 300 / 3},
        {{{0, 0}, {2, 0}, {4, 0}}, 0.75 * 400 / 4},      // flat: fitted by its width
        {{{1, -3}, {1, 1}, {1, 5}}, 0.75 * 300 / 8},     // flat: fitted by its height
        {{}, 100},
        {{{3, 3}, {3, 3}, {3, 3}}, 100},
    };
    for (const auto& c : cases) {
        editor.ResetView();
        editor.SetVertices(c.ring);
        editor.ZoomToFit();
        EXPECT_NEAR(editor.GetScale(), c.scale, 1e-6 * c.scale);
        // A scale of 100 marks the rings where no fit takes place, so there is no step to undo.
        if (c.scale != 100) {
            double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
            for (const POINT2D& p : c.ring) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            int32_t px = 0, py = 0;
            editor.WorldToClient((x0 + x1) / 2, (y0 + y1) / 2, &px, &py);
            EXPECT_NEAR(px, 200, 1);
            EXPECT_NEAR(py, 150, 1);
            // The fit counts as one step in the zoom history, so a single zoom-out restores the
            // scale and the origin.
            editor.ZoomOut();
            EXPECT_NEAR(editor.GetScale(), 100.0, 1e-9);
            EXPECT_EQ(editor.OriginX(), 200);
            EXPECT_EQ(editor.OriginY(), 150);
        }
    }
}

// Switching the working frame on and off gives the vertices back and never moves the drawing;
// fitting in the working frame keeps the frame.
TEST_F(PolygonEditorTest, WorkingFrameRoundTrip)
{
    // The last corner is at -0.3 rather than -0.4, so the ring is not symmetrical and a wrong turn
    // cannot go unnoticed.
    const std::vector<POINT2D> ring{{-0.4, 0.4}, {0.4, 0.4}, {0.4, -0.4}, {-0.4, -0.3}};
    editor.SetVertices(ring);
    editor.SetMinorAxisAngle(30.0);
    std::vector<std::pair<int32_t, int32_t>> pixels;
    for (const POINT2D& p : ring) {
        int32_t x, y;
        editor.WorldToClient(p.x, p.y, &x, &y);
        pixels.push_back({x, y});
    }
    editor.SetWorkingFrame(true);
    // The corner (0.4, 0.4) seen from axes turned by 30 degrees: 0.3464 - 0.2 = 0.1464.
    EXPECT_NEAR(Points()[1].y, 0.4 * std::cos(M_PI / 6) - 0.4 * std::sin(M_PI / 6), 1e-12);
    for (size_t i = 0; i < ring.size(); ++i) {
        int32_t x, y;
        editor.WorldToClient(Points()[i].x, Points()[i].y, &x, &y);
        EXPECT_EQ(std::make_pair(x, y), pixels[i]) << i;
    }
    // A new angle in the working frame re-expresses the vertices; the drawing stays.
    editor.SetMinorAxisAngle(45.0);
    // A zero angle is ignored and the 45 degrees stay.
    editor.SetMinorAxisAngle(0.0);   // kept
    EXPECT_EQ(editor.GetMinorAxisAngle(), 45.0);
    ExpectPoints(editor.GetColumnPoints(), ring, 1e-12);
    editor.ZoomToFit();
    EXPECT_TRUE(editor.IsWorkingFrame());
    ExpectPoints(editor.GetColumnPoints(), ring, 1e-12);
    editor.SetWorkingFrame(false);
    ExpectPoints(Points(), ring, 1e-12);
}

TEST_F(PolygonEditorTest, GridTooDenseAndPointer)
{
    editor.SetGridSpacing(0.2, 0.2);
    const auto dots = editor.GridPixels(400, 300);
    ASSERT_FALSE(dots.empty());
    // 0.2 m is 20 pixels: one dot every 20 pixels from the origin, over the whole canvas.
    for (const auto& d : dots) {
        EXPECT_EQ((d[0] - 200) % 20, 0);
        EXPECT_EQ((d[1] - 150) % 20, 0);
    }
    const std::set<std::array<int32_t, 2>> unique(dots.begin(), dots.end());
    // 400 / 20 columns by 300 / 20 rows. The set removes repeated dots, so the count proves that
    // the whole canvas is covered.
    EXPECT_EQ(unique.size(), size_t(20 * 15));
    // 0.04 m is only 4 pixels. One dense direction is enough to drop the whole grid, although the
    // other still has 20.
    editor.SetGridSpacing(0.04, 0.2);
    EXPECT_TRUE(editor.GridPixels(400, 300).empty());
    EXPECT_EQ(host.statuses.back(), CPolygonColumnEditor::IDS_GRID_TOO_DENSE);
}
