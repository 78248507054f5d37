/*
 * Checks how zooming, scrolling and undo change the plan view of a drawing window. Most tests
 * zoom, compare a few figures worked out by hand, and then let the fixture recompute scale and
 * origin from the view limits, the magnification, the last zoom rectangle and the scroll
 * positions. The zoom history starts with one entry; zooming to a rectangle adds one and zooming
 * back removes one, down to that first entry. One test works on a view record without a window.
 */
#include "model/DrawWnd.h"

#include "model/UndoRecords.h"
#include "model/DrawTables.h"
#include "model/ViewSetup.h"
#include "model/ZoomToObject.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds an independent calculation of the transform to the window fixture. It holds for whatever
// state a test has reached, so it can be called after any zoom or scroll.
class ZoomTest : public WindowTest {
protected:
    // The plan view's closed form: the last zoom rectangle's centre in the middle of the
    // client area, P times the scale that fits the view window, then the scroll offsets.
    void ExpectClosedForm()
    {
        // With limits of 30 by 26 in 640 x 480 pixels and magnification 1, the scale is the
        // smaller of 21.33 and 18.46. Taking the smaller one keeps the whole view window visible.
        int32_t w = 0, h = 0;
        window->GetClientSize(&w, &h);
        const DRAWING_SETTINGS& settings = window->GetDrawTables().GetDrawingSettings();
        const double vw = settings.limitsMax.x - settings.limitsMin.x;
        const double vh = settings.limitsMax.y - settings.limitsMin.y;
        const double p = window->GetMagnification();
        const double scale = p * std::fmin(w / vw, h / vh);
        const ZOOM_RECORD& last = window->GetZoomHistory().back();
        const double cx = (last.x1 + last.x2) / 2;
        const double cy = (last.y1 + last.y2) / 2;
        // A scroll position of 50 is neutral. Each step away from it shifts the origin by 0.5 / p,
        // so a step covers less of the drawing the closer the zoom. The vertical term has the
        // opposite sign: a larger position lowers the origin.
        const double ox = cx - (w / 2.0) / scale +
                          (window->GetScrollPosition(false) - 50) * 0.5 / p;
        const double oy = cy - (h / 2.0) / scale -
                          (window->GetScrollPosition(true) - 50) * 0.5 / p;
        // Scroll changes reach the scale and origin only through this call, so it has to come
        // before the getters.
        window->UpdateTransform();
        EXPECT_NEAR(window->GetScaleX(), scale, scale * 1e-9);
        EXPECT_NEAR(window->GetScaleY(), scale, scale * 1e-9);
        EXPECT_NEAR(window->GetOriginX(), ox, 1e-6);
        EXPECT_NEAR(window->GetOriginY(), oy, 1e-6);
    }
};

TEST_F(ZoomTest, NewWindowShowsTheDrawingLimitsCentred)
{
    // Limits (-4, -5) - (26, 21) in 640 x 480 pixels: the height decides.
    window->UpdateTransform();
    // The limits are centred on (11, 8). Half the width is 320 / k = 17.33 units, half the height
    // 240 / k = 13, which puts the lower edge at 8 - 13 = -5, the limit itself.
    const double k = 480.0 / 26.0;
    EXPECT_NEAR(window->GetScaleX(), k, 1e-9);
    EXPECT_NEAR(window->GetOriginX(), 11.0 - 320.0 / k, 1e-9);
    EXPECT_NEAR(window->GetOriginY(), -5.0, 1e-9);
    ExpectClosedForm();
}

TEST_F(ZoomTest, RectangleFitsTheClientArea)
{
    window->SetClientSize(400, 400);
    window->ZoomToRect(0.0, 0.0, 20.0, 10.0);   // twice as wide as high: the width fills
    // 400 / 20 = 20 against 400 / 10 = 40: the smaller wins, and the height of 10 leaves free
    // space above and below.
    EXPECT_NEAR(window->GetScaleX(), 20.0, 1e-9);
    double px = 0, py = 0;
    window->WorldToClient(10.0, 5.0, &px, &py);
    EXPECT_EQ(px, 200.0);
    EXPECT_EQ(py, 200.0);
    window->WorldToClient(0.0, 5.0, &px, &py);
    EXPECT_EQ(px, 0.0);
    window->WorldToClient(20.0, 5.0, &px, &py);
    EXPECT_EQ(px, 400.0);
    ExpectClosedForm();

    // Zooming on keeps the product of the factors.
    window->ZoomToRect(5.0, 5.0, 6.0, 6.0);
    // A rectangle of 1 by 1 gives 400 pixels per unit. The scale at magnification 1 is 400 / 30
    // here, so the magnification goes from 1.5 to 30.
    EXPECT_NEAR(window->GetScaleX(), 400.0, 1e-6);
    EXPECT_EQ(window->GetZoomHistory().size(), 3u);
    ExpectClosedForm();
}

TEST_F(ZoomTest, ZoomingBackRestoresThePreviousView)
{
    window->UpdateTransform();
    const double scale0 = window->GetScaleX(), ox0 = window->GetOriginX(),
                 oy0 = window->GetOriginY();
    window->ZoomToRect(1.0, 2.0, 4.0, 3.5);
    const double scale1 = window->GetScaleX(), ox1 = window->GetOriginX();
    window->ZoomToRect(2.0, 2.0, 2.5, 2.5);
    // Moves the view away from the neutral 50, so that the check below shows that zooming back
    // resets the scroll position as well.
    window->SetScrollPosition(false, 70);
    window->ZoomPrevious();
    EXPECT_EQ(window->GetScrollPosition(false), 50);
    EXPECT_DOUBLE_EQ(window->GetScaleX(), scale1);
    EXPECT_DOUBLE_EQ(window->GetOriginX(), ox1);
    window->ZoomPrevious();
    EXPECT_DOUBLE_EQ(window->GetScaleX(), scale0);
    EXPECT_DOUBLE_EQ(window->GetOriginX(), ox0);
    EXPECT_DOUBLE_EQ(window->GetOriginY(), oy0);
    EXPECT_TRUE(status.messages.empty());

    // Only the first entry is left. It is kept, the view stays as it is, and the status line tells
    // the user.
    window->ZoomPrevious();
    EXPECT_EQ(status.Last(), "Daha geri gidilemiyor.");
    EXPECT_EQ(window->GetZoomHistory().size(), 1u);
    EXPECT_DOUBLE_EQ(window->GetScaleX(), scale0);
}

TEST_F(ZoomTest, ScrollPositionsMoveTheViewByHalfAUnitOverTheMagnification)
{
    window->ZoomToRect(0.0, 0.0, 6.0, 6.0);
    window->UpdateTransform();
    const double ox = window->GetOriginX(), oy = window->GetOriginY();
    const double p = window->GetMagnification();
    // Ten steps to either side of 50. Both raise the origin, because the vertical direction is
    // reversed. With a magnification of 80 / (480 / 26) = 4.33 the shift is 5 / 4.33 = 1.15 units.
    window->SetScrollPosition(false, 60);
    window->SetScrollPosition(true, 40);
    window->UpdateTransform();
    EXPECT_NEAR(window->GetOriginX(), ox + 10 * 0.5 / p, 1e-9);
    EXPECT_NEAR(window->GetOriginY(), oy + 10 * 0.5 / p, 1e-9);
    ExpectClosedForm();
}

TEST_F(ZoomTest, ViewRectReplacesTheViewWindowAndKeepsTheMagnification)
{
    window->ZoomToRect(0.0, 0.0, 10.0, 10.0);
    const double p = window->GetMagnification();
    window->SetViewRect(0.0, 0.0, 100.0, 50.0);
    // The new view window enters the history with factor 1, so the product of the factors stays at
    // 2.6. The scale becomes 2.6 * 640 / 100 = 16.64, closer than a plain fit of the rectangle.
    EXPECT_EQ(window->GetZoomHistory().back().factor, 1.0);
    EXPECT_DOUBLE_EQ(window->GetMagnification(), p);
    const DRAWING_SETTINGS& settings = window->GetDrawTables().GetDrawingSettings();
    EXPECT_EQ(settings.limitsMax.x, 100.0);
    ExpectClosedForm();
}

// The first argument of ZoomExtents asks for a message when no limits are defined, the second for
// an undo record.
TEST_F(ZoomTest, ZoomToExtents)
{
    // Nothing drawn: the limits are not defined.
    EXPECT_FALSE(window->ZoomExtents(false, false));
    EXPECT_TRUE(status.messages.empty());
    EXPECT_FALSE(window->ZoomExtents(true, false));
    EXPECT_EQ(status.Last(), "Sınırlar tanımlı değil.");

    // One horizontal line has no height: nothing happens, without a message.
    Add(OBJ_LINE, {{0, 0}, {10, 0}});
    window->UpdateExtents();
    // Drops the message from the calls above, so that the check below sees only what the next call
    // adds.
    status.messages.clear();
    EXPECT_FALSE(window->ZoomExtents(true, false));
    EXPECT_TRUE(status.messages.empty());
    EXPECT_EQ(window->GetZoomHistory().size(), 1u);

    Add(OBJ_LINE, {{0, 0}, {0, 4}});
    window->UpdateExtents();
    EXPECT_TRUE(window->ZoomExtents(true, false));
    const ZOOM_RECORD& last = window->GetZoomHistory().back();
    const POINT3D& minimum = window->GetExtentsMin();
    const POINT3D& maximum = window->GetExtentsMax();
    // Extents of 10 by 4 would give a margin of 0.25 on all four sides; the height plays no part
    // in it.
    const double m = (maximum.x - minimum.x) * 0.025;
    EXPECT_DOUBLE_EQ(last.x1, minimum.x - m);
    EXPECT_DOUBLE_EQ(last.y1, minimum.y - m);   // the margin of the width on every side
    EXPECT_DOUBLE_EQ(last.x2, maximum.x + m);
    EXPECT_DOUBLE_EQ(last.y2, maximum.y + m);
    EXPECT_EQ(window->GetUndoTop(), 0);
    ExpectClosedForm();
}

TEST_F(ZoomTest, UndoOfZoomToExtentsRestoresThePreviousZoom)
{
    Add(OBJ_LINE, {{0, 0}, {3, 4}});
    window->UpdateExtents();
    window->UpdateTransform();
    const double scale0 = window->GetScaleX();
    // Only this call asks for a record, which is why the undo top is 1 below and not 0 as in the
    // test above.
    ASSERT_TRUE(window->ZoomExtents(false, true));
    const double zoomed = window->GetScaleX();
    EXPECT_EQ(window->GetUndoTop(), 1);
    window->Undo();
    EXPECT_DOUBLE_EQ(window->GetScaleX(), scale0);
    EXPECT_EQ(status.Last(), "Zoom geri alındı.");
    window->Redo();
    EXPECT_NEAR(window->GetScaleX(), zoomed, zoomed * 1e-12);
    EXPECT_EQ(status.Last(), "\nZoom ileri alındı.");
}

TEST_F(ZoomTest, ZoomBackRecordZoomsToItsRectangleOnUndo)
{
    window->ZoomToRect(0.0, 0.0, 4.0, 3.0);
    const double zoomed = window->GetScaleX();
    window->ZoomPrevious();
    const double rect[4] = {0.0, 0.0, 4.0, 3.0};
    // With true the record stands for a zoom back, so its directions are swapped: Undo zooms in to
    // the rectangle and Redo zooms back out, leaving one history entry.
    window->PushUndo(std::make_unique<CZoomUndoRecord>(rect, true));
    window->Undo();
    EXPECT_NEAR(window->GetScaleX(), zoomed, zoomed * 1e-12);
    window->Redo();
    EXPECT_EQ(window->GetZoomHistory().size(), 1u);
}

TEST_F(ZoomTest, PendingZoomIsAppliedOnce)
{
    window->SetClientSize(400, 400);
    window->SetPendingZoom({{0.0, 0.0}, {20.0, 20.0}});
    EXPECT_TRUE(window->HasPendingZoom());
    window->ApplyPendingZoom();
    EXPECT_FALSE(window->HasPendingZoom());
    EXPECT_NEAR(window->GetScaleX(), 20.0, 1e-9);
    // The first call has used up the pending rectangle, so this one does nothing; a repeated zoom
    // would make the history 3 entries long.
    window->ApplyPendingZoom();
    EXPECT_EQ(window->GetZoomHistory().size(), 2u);
}

TEST_F(ZoomTest, DegenerateRectangleIsIgnored)
{
    // Width and height are both zero, so no scale would fit it. The call has to leave history and
    // transform untouched.
    window->ZoomToRect(3.0, 3.0, 3.0, 3.0);
    EXPECT_EQ(window->GetZoomHistory().size(), 1u);
    ExpectClosedForm();
}

// Seen from above, the view window is scaled to fit and centred.
TEST(ViewSetupTest, PlanViewportFitsTheViewWindow)
{
    CDrawTables tables;
    VIEW_RECORD& view = tables.GetView();
    view.pixelWidth = 200;
    view.pixelHeight = 100;
    // 200 / 40 and 100 / 20 both give 5 pixels per unit, so the window fills the viewport with no
    // margin and the corner checks below come out at round figures.
    SetViewWindow(&view, 0.0, 0.0, 40.0, 20.0);
    EXPECT_DOUBLE_EQ(view.scaleMin, 5.0);
    // From above: a plain scale and shift.
    VIEWPORT* vp = GetViewport(view, 0);
    vp->viewDirection = {0, 0, 1};
    // Called after the direction is set. It fills in the viewport that vp already points to, so
    // the results are read through the same pointer.
    SetUpViewport(&view, 0);
    EXPECT_EQ(vp->pixelWidth, 200);
    EXPECT_EQ(vp->pixelHeight, 100);
    EXPECT_DOUBLE_EQ(vp->depthFactor, kViewEyeDistance);
    double x = 0, y = 0;
    ViewportClientToWorld(*vp, 100.0, 50.0, &x, &y);
    EXPECT_NEAR(x, 20.0, 1e-6);
    EXPECT_NEAR(y, 10.0, 1e-6);
    // Client y runs downwards and world y upwards: the bottom left pixel (0, 100) is the world
    // origin.
    ViewportClientToWorld(*vp, 0.0, 100.0, &x, &y);
    EXPECT_NEAR(x, 0.0, 1e-6);
    EXPECT_NEAR(y, 0.0, 1e-6);
    EXPECT_EQ(SetViewportMode(&view, 4), 64);
    EXPECT_EQ(view.curveMode, 4);
}

} // namespace

TEST_F(ZoomTest, ZoomToObjectShowsTheObjectInItsSurroundings)
{
    struct Case {
        int32_t code;
        std::vector<POINT2D> points;
        double x1, y1, x2, y2;
    };
    // Both rectangles keep the object's centre. The column grows 7 times, 0.4 to 2.8, so 1.2 ± 1.4
    // gives -0.2 and 2.6. The wall grows 2.2 times, so 2.5 ± 5.5 gives -3 and 8 across, and 0.1 ±
    // 0.22 gives -0.12 and 0.32 upwards.
    const Case cases[] = {
        // A 0.4 by 0.4 column: 2.8 by 2.8 around it.
        {OBJ_COLUMN, {{1.0, 1.0}, {1.4, 1.4}}, -0.2, -0.2, 2.6, 2.6},
        // A 5 by 0.2 wall: 11 by 0.44.
        {OBJ_WALL, {{0.0, 0.0}, {5.0, 0.2}}, -3.0, -0.12, 8.0, 0.32},
    };
    for (const Case& c : cases) {
        CProbeObject* object = Add(c.code, c.points);
        // Taken after the object is added and anew for each case, so the difference of 1 belongs
        // to the zoom alone.
        const int32_t undoBefore = window->GetUndoTop();
        ZoomToObject(object, true, false);
        const ZOOM_RECORD& last = window->GetZoomHistory().back();
        EXPECT_NEAR(last.x1, c.x1, 1e-9);
        EXPECT_NEAR(last.y1, c.y1, 1e-9);
        EXPECT_NEAR(last.x2, c.x2, 1e-9);
        EXPECT_NEAR(last.y2, c.y2, 1e-9);
        EXPECT_EQ(window->GetUndoTop(), undoBefore + 1);
        ExpectClosedForm();
    }
    // Without the record flag the undo history stays.
    const int32_t undoBefore = window->GetUndoTop();
    ZoomToObject(Add(OBJ_LINE, {{0.0, 0.0}, {1.0, 1.0}}), false, false);
    EXPECT_EQ(window->GetUndoTop(), undoBefore);
    // A null object has to be accepted even with both flags set; the call only needs to return.
    ZoomToObject(nullptr, true, true);
}
