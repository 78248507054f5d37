/*
 * Works out how world points map to a window's pixels, and maps client pixels back. SetViewWindow
 * stores the visible rectangle and hands its height, aspect ratio and centre to the current
 * viewport. SetUpViewport combines these with the view direction and target into a view matrix,
 * projected corners, a pixel rectangle, a scale and offsets. ViewportClientToWorld reads those
 * results, so SetUpViewport has to run again after the window, pixel size, direction or target
 * changes.
 */
#include "model/ViewSetup.h"

#include "geometry/Geometry3D.h"
#include "geometry/Matrix4.h"
#include "geometry/Tolerance.h"
#include "model/DrawTables.h"

#include <cmath>

namespace {


// The tolerance grows with the reference: 1e-7 around 0, about 2.6e-7 around kPi / 2.
bool Near(double value, double reference)
{
    return std::fabs(value - reference) <= (std::fabs(reference) + 1.0) * 1e-7;
}

// The matrix that turns world points, seen from the eye, into view coordinates.
CMatrix4 ViewMatrixFor(double theta, double phi, const POINT3D& eye)
{
    CMatrix4 m;
    const SEGMENT3D noAxis{};
    const bool plane = Near(phi, kPi / 2);
    // Straight down needs its own case: with both angles 0 the general matrix below gives x' = y
    // and y' = -x, the plan turned by a quarter.
    if (Near(theta, 0.0) && Near(phi, 0.0)) {
        TranslateMatrix4(m, -eye.x, -eye.y, -eye.z);
        MirrorMatrix4(2, m);
    } else if (Near(theta, 0.0) && Near(phi, kPi)) {
        TranslateMatrix4(m, -eye.x, -eye.y, -eye.z);
        MirrorMatrix4(0, m);
        MirrorMatrix4(1, m);
    } else if (Near(theta, kPi / 2) && plane) {
        TranslateMatrix4(m, -eye.x, -eye.y, -eye.z);
        RotateMatrix4(0, noAxis, 90.0, m);
        MirrorMatrix4(0, m);
    } else if (Near(theta, 3 * kPi / 2) && plane) {
        TranslateMatrix4(m, -eye.x, -eye.y, -eye.z);
        RotateMatrix4(1, noAxis, 90.0, m);
        MirrorMatrix4(2, m);
    } else {
        const double st = std::sin(theta), ct = std::cos(theta);
        const double sp = std::sin(phi), cp = std::cos(phi);
        // Points are row vectors, so the last row is the translation. The depth, column 2, comes
        // to 0 at the eye and to kViewEyeDistance at the world origin, without using eye itself.
        const double rows[4][4] = {{-st, -cp * ct, -sp * ct, 0.0},
                                   {ct, -cp * st, -sp * st, 0.0},
                                   {0.0, sp, -cp, 0.0},
                                   {0.0, 0.0, kViewEyeDistance, 1.0}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m.m[r][c] = rows[r][c];
    }
    return m;
}

} // namespace

VIEWPORT* GetViewport(VIEW_RECORD& view, int index)
{
    // Tested before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= VIEW_RECORD::kViewportSlots)
        return nullptr;
    return view.viewports[size_t(index)];
}

const VIEWPORT* GetViewport(const VIEW_RECORD& view, int index)
{
    if (index < 0 || index >= VIEW_RECORD::kViewportSlots)
        return nullptr;
    return view.viewports[size_t(index)];
}

void SetViewWindow(VIEW_RECORD* view, double x1, double y1, double x2, double y2)
{
    if (!view)
        return;
    view->viewX1 = x1;
    view->viewY1 = y1;
    view->viewX2 = x2;
    view->viewY2 = y2;
    // The corners may come in either order. For 800 by 600 pixels and a window from (0, 0) to
    // (400, 200), scaleX is 2, scaleY 3, scaleMin 2 and the aspect ratio 2. An empty side gives 1
    // instead of a division by zero.
    const double width = std::fabs(x2 - x1);
    const double height = std::fabs(y2 - y1);
    view->scaleX = width > 0.0 ? double(view->pixelWidth) / width : 1.0;
    view->scaleY = height > 0.0 ? double(view->pixelHeight) / height : 1.0;
    view->scaleMin = std::fmin(view->scaleX, view->scaleY);
    if (VIEWPORT* viewport = GetViewport(*view, view->currentViewport)) {
        viewport->viewHeight = height;
        viewport->aspectRatio = height > 0.0 ? width / height : 1.0;
        viewport->viewCentre = {(x1 + x2) / 2.0, (y1 + y2) / 2.0};
    }
}

void SetUpViewport(VIEW_RECORD* view, int viewportIndex)
{
    if (!view)
        return;
    VIEWPORT* vp = GetViewport(*view, viewportIndex);
    if (!vp)
        return;

    // 1-2: the direction as angles, the eye far out along it.
    POINT3D spherical;
    CartesianToSpherical(vp->viewDirection, spherical);
    double theta = spherical.y;
    const double phi = spherical.z;
    if (theta > 2 * kPi)
        theta -= 2 * kPi;
    POINT3D direction = vp->viewDirection;
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                     direction.z * direction.z);
    // A direction of no length leaves the eye on the positive z axis.
    POINT3D eye{0.0, 0.0, kViewEyeDistance};
    if (length > 1e-7)
        eye = {direction.x / length * kViewEyeDistance, direction.y / length * kViewEyeDistance,
               direction.z / length * kViewEyeDistance};

    // 3: the view matrix.
    vp->viewMatrix.SetIdentity();
    vp->viewMatrix.Multiply(ViewMatrixFor(theta, phi, eye));

    // 4: the target and the view window's corners, relative to the target, projected.
    const POINT3D origin{0.0, 0.0, 0.0};
    const double h = vp->viewHeight;
    const double a = vp->aspectRatio;
    const POINT3D& t = vp->viewTarget;
    // The half width is h * a / 2: height 200 and ratio 2 reach 200 to each side of the centre.
    // The corners lie in the world plane z = 0, hence -t.z.
    const POINT3D corners[2] = {
        {vp->viewCentre.x - h * a / 2 - t.x, vp->viewCentre.y - h / 2 - t.y, -t.z},
        {vp->viewCentre.x + h * a / 2 - t.x, vp->viewCentre.y + h / 2 - t.y, -t.z}};
    // On any other result depthFactor keeps its earlier value.
    if (ProjectPerspective(origin, origin, vp->viewMatrix, vp->projectedTarget) == 0)
        vp->depthFactor = vp->projectedTarget.z;
    for (int i = 0; i < 2; ++i)
        ProjectPerspective(corners[i], origin, vp->viewMatrix, vp->projectedCorners[i]);

    // 5: the pixel rectangle of the normalised screen rectangle.
    const double w = view->pixelWidth;
    const double hp = view->pixelHeight;
    // Pixel y runs down while the normalised y runs up: with 600 pixels, an upper edge at 1.0
    // gives top 0 and a lower edge at 0.5 gives bottom 300.
    vp->pixelLeft = int32_t(w * vp->lowerLeft.x);
    vp->pixelTop = int32_t((1.0 - vp->upperRight.y) * hp);
    vp->pixelRight = int32_t(w * vp->upperRight.x);
    vp->pixelBottom = int32_t((1.0 - vp->lowerLeft.y) * hp);
    vp->pixelWidth = std::abs(vp->pixelRight - vp->pixelLeft);
    vp->pixelHeight = std::abs(vp->pixelBottom - vp->pixelTop);

    // 6: scales and centring.
    const double projectedWidth = std::fabs(vp->projectedCorners[1].x - vp->projectedCorners[0].x);
    const double projectedHeight = std::fabs(vp->projectedCorners[1].y - vp->projectedCorners[0].y);
    vp->scaleX = projectedWidth > 0.0 ? vp->pixelWidth / projectedWidth : 1.0;
    vp->scaleY = projectedHeight > 0.0 ? vp->pixelHeight / projectedHeight : 1.0;
    // The smaller scale keeps the proportions and fits the whole window; the offsets then centre
    // it along the axis with room to spare.
    vp->scale = std::fmin(vp->scaleX, vp->scaleY);
    const double centreX = (vp->projectedCorners[0].x + vp->projectedCorners[1].x) / 2;
    const double centreY = (vp->projectedCorners[0].y + vp->projectedCorners[1].y) / 2;
    vp->offsetX = vp->pixelWidth / 2.0 - centreX * vp->scale;
    vp->offsetY = vp->pixelHeight / 2.0 - centreY * vp->scale;
}

// Returning the old word lets a caller put it back later; without a record the result is 0.
int32_t SetViewportMode(VIEW_RECORD* view, int32_t mode)
{
    if (!view)
        return 0;
    const int32_t previous = view->curveMode;
    view->curveMode = mode;
    return previous;
}

void ViewportClientToWorld(const VIEWPORT& vp, double px, double py, double* x, double* y)
{
    // Undoes scale and offset, then multiplies by the target's depth to leave projected units. The
    // target is added back because the corners were taken relative to it.
    const double s = vp.scale != 0.0 ? vp.scale : 1.0;
    const double w = vp.depthFactor;
    double wx = (px - vp.offsetX) / s * w + vp.viewTarget.x;
    // Mirrors py within the pixel rectangle: with top 0 and bottom 600, py 600 becomes 0.
    double wy = ((vp.pixelTop + vp.pixelBottom - py) - vp.offsetY) / s * w + vp.viewTarget.y;
    if (vp.zoomSet) {
        POINT3D zoomed;
        vp.zoomInverse.TransformPoint({wx, wy, 0.0}, zoomed);
        wx = zoomed.x;
        wy = zoomed.y;
    }
    *x = wx;
    *y = wy;
}
