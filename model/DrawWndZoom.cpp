// CDrawWnd: the world/screen transform derived from the view set-up, and zooming.

#include "model/DrawWnd.h"

#include "geometry/Matrix4.h"
#include "model/UndoRecords.h"
#include "platform/StatusBar.h"
#include "model/DrawTables.h"
#include "model/ViewSetup.h"

#include <cmath>

// Without a current viewport the pixel position is handed back unchanged, so UpdateTransform then
// ends with a scale of 1.
void CDrawWnd::ViewClientToWorld(double px, double py, double* x, double* y) const
{
    const VIEW_RECORD& view = m_drawTables->GetView();
    const VIEWPORT* viewport = GetViewport(view, view.currentViewport);
    if (!viewport) {
        *x = px;
        *y = py;
        return;
    }
    ViewportClientToWorld(*viewport, px, py, x, y);
}

void CDrawWnd::UpdateTransform()
{
    VIEW_RECORD& view = m_drawTables->GetView();
    view.pixelWidth = m_clientWidth;
    view.pixelHeight = m_clientHeight;
    SetUpViewport(&view, view.currentViewport);

    const double w = m_clientWidth;
    const double h = m_clientHeight;
    double ox = 0.0, oy = 0.0, xw = 0.0, yt = 0.0;
    // Two opposite corners fix the whole mapping: pixel (0, h) is the lower left, as pixel y grows
    // downwards, and (w, 0) the upper right.
    ViewClientToWorld(0.0, h, &ox, &oy);
    ViewClientToWorld(w, 0.0, &xw, &yt);
    // Pixels per world unit: 800 pixels across 400 units give 2. Corners that coincide, as in a
    // window of no width, would divide by zero and take 1 instead.
    const double sx = xw != ox ? std::fabs(w / (xw - ox)) : 1.0;
    const double sy = yt != oy ? std::fabs(h / (yt - oy)) : 1.0;
    const double magnification = GetMagnification();
    // Scroll position 50 is the centre and shifts nothing. Position 60 at magnification 2 moves
    // the origin by 10 * 0.5 / 2 = 2.5 units, right for x and down for y.
    ox += (m_scrollPosition[0] - 50) * 0.5 / magnification;
    oy -= (m_scrollPosition[1] - 50) * 0.5 / magnification;
    SetTransform(sx, sy, ox, oy);
    m_clipWidth = w;
    m_clipHeight = h;
}

// Each record holds its factor relative to the one before, so zooms of 2 and then 3 give 6. Pans
// and new view windows carry 1 and leave the product as it is.
double CDrawWnd::GetMagnification() const
{
    double product = 1.0;
    for (const ZOOM_RECORD& record : m_zoomHistory)
        product *= record.factor;
    return product;
}

// An empty history is seeded with the drawing limits at factor 1, so one record is there for
// PanView and ZoomPrevious to read.
void CDrawWnd::SetZoomHistory(std::vector<ZOOM_RECORD> history)
{
    m_zoomHistory = std::move(history);
    if (m_zoomHistory.empty()) {
        const DRAWING_SETTINGS& settings = m_drawTables->GetDrawingSettings();
        m_zoomHistory.push_back({1.0, settings.limitsMin.x, settings.limitsMin.y,
                                 settings.limitsMax.x, settings.limitsMax.y});
    }
}

void CDrawWnd::SetViewRect(double xmin, double ymin, double xmax, double ymax)
{
    m_drawTables->SetLimits({xmin, ymin}, {xmax, ymax});
    VIEW_RECORD& view = m_drawTables->GetView();
    view.pixelWidth = m_clientWidth;
    view.pixelHeight = m_clientHeight;
    SetViewWindow(&view, xmin, ymin, xmax, ymax);
    CenterScrollBars();
    m_zoomHistory.push_back({1.0, xmin, ymin, xmax, ymax});
    // The magnification stays; the new window is centred.
    if (const VIEWPORT* viewport = GetViewport(view, view.currentViewport))
        ApplyZoom(view.currentViewport, xmin, ymin, xmax, ymax, viewport->zoomFactor);
    UpdateTransform();
}

// Here factor is the total one, not the step relative to the last zoom. With a rectangle centred
// on (20, 15), a view window centred on (50, 50) and factor 2, the point (30, 15) goes to (10, 0),
// (20, 0) and then (70, 50).
void CDrawWnd::ApplyZoom(int index, double x1, double y1, double x2, double y2, double factor)
{
    VIEW_RECORD& view = m_drawTables->GetView();
    VIEWPORT* viewport = GetViewport(view, index);
    if (!viewport)
        return;
    // The viewport keeps looking at the view window's centre; the zoom matrix brings the
    // rectangle's centre there, magnified.
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double c0x = (view.viewX1 + view.viewX2) / 2.0;
    const double c0y = (view.viewY1 + view.viewY2) / 2.0;
    CMatrix4 zoom;
    zoom.Translate(-cx, -cy, 0.0);
    zoom.Scale(factor, factor, factor);
    zoom.Translate(c0x, c0y, 0.0);
    viewport->zoomMatrix = zoom;
    CMatrix4::Invert(zoom, viewport->zoomInverse);
    viewport->zoomSet = 1;
    viewport->zoomRect = {x1, y1, x2, y2};
    // ZoomToRect multiplies by the stored factor, so a zero kept here would make every later zoom
    // zero.
    viewport->zoomFactor = factor > 1e-7 ? factor : 1.0;
}

// The corners may come in either order: sizes are taken absolute and ApplyZoom uses only the
// centre.
void CDrawWnd::ZoomToRect(double x1, double y1, double x2, double y2)
{
    const double width = std::fabs(x2 - x1);
    const double height = std::fabs(y2 - y1);
    // A rectangle without area has no size to fit.
    if (width <= 1e-7 && height <= 1e-7)
        return;
    // The scales read below must match the present window size and zoom.
    UpdateTransform();
    VIEW_RECORD& view = m_drawTables->GetView();
    VIEWPORT* viewport = GetViewport(view, view.currentViewport);
    if (!viewport)
        return;
    view.pixelLeft = viewport->pixelLeft;
    view.pixelTop = viewport->pixelTop;
    view.pixelRight = viewport->pixelRight;
    view.pixelBottom = viewport->pixelBottom;
    const double shownWidth = viewport->pixelWidth / m_scaleX;
    const double shownHeight = viewport->pixelHeight / m_scaleY;
    // Larger than a usual fit, so that a side without length leaves the choice to the other. The
    // smaller ratio wins: 400 x 300 units shown and a 100 x 100 rectangle give min(4, 3) = 3, and
    // all of it fits.
    double factor = 1.7e200;
    if (width > 1e-7)
        factor = std::fabs(shownWidth / (x2 - x1));
    if (height > 1e-7)
        factor = std::fmin(factor, std::fabs(shownHeight / (y2 - y1)));
    m_zoomHistory.push_back({factor, x1, y1, x2, y2});
    // The history keeps the relative factor, the viewport the total: a step of 3 on a view at 2
    // stores 6.
    ApplyZoom(view.currentViewport, x1, y1, x2, y2, factor * viewport->zoomFactor);
    // UpdateTransform reads both the scroll position and the history, so it comes after they are
    // set.
    CenterScrollBars();
    UpdateTransform();
    Invalidate();
}

bool CDrawWnd::ZoomExtents(bool showMessage, bool withUndo)
{
    const double limit = 1.6999998299999998e200;
    const POINT3D& minimum = GetExtentsMin();
    const POINT3D& maximum = GetExtentsMax();
    // Extents at or beyond the limit count as not set.
    if (minimum.x >= limit || minimum.y >= limit || maximum.x <= -limit || maximum.y <= -limit) {
        if (showMessage)
            ShowStatusMessageId(IDS_NO_LIMITS);
        return false;
    }
    // The tolerance grows with the coordinate: at a minimum of 999 it is 0.0001. A drawing flat in
    // either direction is not zoomed, and no message is shown.
    if (std::fabs(maximum.x - minimum.x) <= (std::fabs(minimum.x) + 1.0) * 1e-7 ||
        std::fabs(maximum.y - minimum.y) <= (std::fabs(minimum.y) + 1.0) * 1e-7)
        return false;
    // The margin is 2.5% of the width on all four sides: 25 units for a drawing 1000 wide,
    // whatever its height.
    const double m = (maximum.x - minimum.x) * 0.025;
    const double rect[4] = {minimum.x - m, minimum.y - m, maximum.x + m, maximum.y + m};
    ZoomToRect(rect[0], rect[1], rect[2], rect[3]);
    if (withUndo) {
        DiscardRedo();
        // The record takes the rectangle with its margin. Its new serial makes the zoom count as
        // an unsaved change.
        PushUndo(std::make_unique<CZoomUndoRecord>(rect, false));
    }
    return true;
}

void CDrawWnd::ZoomPrevious()
{
    if (m_zoomHistory.size() <= 1) {
        ShowStatusMessageId(IDS_CANNOT_ZOOM_BACK);
        return;
    }
    // Copied, because the pop destroys the record while its factor is still needed.
    const ZOOM_RECORD removed = m_zoomHistory.back();
    m_zoomHistory.pop_back();
    const ZOOM_RECORD& last = m_zoomHistory.back();
    VIEW_RECORD& view = m_drawTables->GetView();
    if (const VIEWPORT* viewport = GetViewport(view, view.currentViewport)) {
        // Takes the removed step out of the total: 6 with a removed 3 leaves 2. A removed pan has
        // factor 1, so only the rectangle goes back.
        const double factor = removed.factor != 0.0 ? viewport->zoomFactor / removed.factor
                                                    : viewport->zoomFactor;
        ApplyZoom(view.currentViewport, last.x1, last.y1, last.x2, last.y2, factor);
    }
    CenterScrollBars();
    UpdateTransform();
    Invalidate();
}

void CDrawWnd::SetPendingZoom(const SEGMENT2D& rectangle)
{
    m_pendingZoom = true;
    m_pendingZoomRect = rectangle;
}

void CDrawWnd::ApplyPendingZoom()
{
    if (!m_pendingZoom)
        return;
    // Cleared before the zoom, so that one request is carried out once.
    m_pendingZoom = false;
    ZoomToRect(m_pendingZoomRect.start.x, m_pendingZoomRect.start.y, m_pendingZoomRect.end.x,
               m_pendingZoomRect.end.y);
}

ZOOM_RECORD CDrawWnd::PanView(double dx, double dy)
{
    if (m_zoomHistory.empty())
        SetZoomHistory({});
    const ZOOM_RECORD& last = m_zoomHistory.back();
    // Built as a separate value before the push, which may reallocate the history and leave the
    // reference to its last record dangling.
    const ZOOM_RECORD moved{1.0, last.x1 + dx, last.y1 + dy, last.x2 + dx, last.y2 + dy};
    m_zoomHistory.push_back(moved);
    VIEW_RECORD& view = m_drawTables->GetView();
    if (const VIEWPORT* viewport = GetViewport(view, view.currentViewport))
        ApplyZoom(view.currentViewport, moved.x1, moved.y1, moved.x2, moved.y2,
                  viewport->zoomFactor);
    UpdateTransform();
    return moved;
}

// With a single record the viewport is left alone and only the scroll bars are centred again.
void CDrawWnd::ZoomAll()
{
    if (m_zoomHistory.size() > 1) {
        const ZOOM_RECORD first = m_zoomHistory.front();
        VIEW_RECORD& view = m_drawTables->GetView();
        if (VIEWPORT* viewport = GetViewport(view, view.currentViewport)) {
            viewport->zoomMatrix.LoadIdentity();
            CMatrix4::Invert(viewport->zoomMatrix, viewport->zoomInverse);
            viewport->zoomFactor = 1.0;
            viewport->zoomSet = 0;
            viewport->zoomRect = {first.x1, first.y1, first.x2, first.y2};
            // With the zoom matrix at identity nothing brings the rectangle's centre into view, so
            // the viewport itself is aimed at it.
            viewport->viewCentre = {(first.x1 + first.x2) / 2.0, (first.y1 + first.y2) / 2.0};
        }
        m_zoomHistory.resize(1);
    }
    CenterScrollBars();
    UpdateTransform();
    Invalidate();
}
