/*
 * Turns an orbiting camera and a box into the eye, up direction and projection values of a 3D
 * preview, and moves that camera on drags. The drag routines change only the camera;
 * ComputePreviewView reads it and writes the normalized polar angle back, which the next orbit
 * drag compares with the flip limit.
 */
#include "render/PreviewCamera.h"

#include "geometry/PlanRoutines.h"

#include <algorithm>
#include <cmath>

PREVIEW_VIEW ComputePreviewView(PREVIEW_CAMERA& camera, const BOX3D& box, int width, int height)
{
    BOX3D shown = box;
    if (shown.xmin > shown.xmax || shown.ymin > shown.ymax || shown.zmin > shown.zmax)
        shown.SetRanges(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    PREVIEW_VIEW view;
    view.centre = {(shown.xmin + shown.xmax) / 2, (shown.ymin + shown.ymax) / 2, (shown.zmin + shown.zmax) / 2};
    view.farPlane = MaxOfN({shown.xmax - shown.xmin, shown.ymax - shown.ymin, shown.zmax - shown.zmin}) +
                    camera.distance;
    view.aspect = height > 0 ? double(width) / double(height) : 1.0;
    // Must precede the conversion, or the eye would lie straight along z, parallel to up. A 0
    // becomes -1, then 359 below, so up turns to -z.
    if (std::fabs(camera.polar) <= 1e-7)
        camera.polar = -1.0;
    POINT3D offset;
    SphericalToCartesianDeg(camera.distance, camera.azimuth, camera.polar, offset);
    view.eye = {view.centre.x + offset.x, view.centre.y + offset.y, view.centre.z + offset.z};
    NormalizeAngle(camera.polar);
    view.up = {0.0, 0.0, camera.polar >= kPreviewPolarFlip ? -1.0 : 1.0};
    return view;
}

void DragPreviewOrbit(PREVIEW_CAMERA& camera, int dx, int dy)
{
    camera.polar -= dy;
    if (camera.polar >= kPreviewPolarFlip)
        camera.azimuth += dx;
    else
        camera.azimuth -= dx;
}

void DragPreviewDistance(PREVIEW_CAMERA& camera, int dy)
{
    // A drag of 15 pixels adds 0.5, as the division is in doubles.
    camera.distance = std::max(1.0, camera.distance + dy / kPreviewPixelsPerUnit);
}
