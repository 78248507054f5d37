#pragma once
// PREVIEW_CAMERA: the orbiting camera of the small 3D previews (door and window types,
// stairs). The application keeps one per preview so that a preview opens where the user left
// it; a preview control copies it in when it is made and back when it goes. The routines
// below are the camera's whole behaviour, free of any window system.

#include "geometry/Records.h"

struct PREVIEW_CAMERA {
    double distance = 3.0;   // drawing units from the centre of the shown box
    double azimuth = -90.0;  // degrees about +z
    double polar = 70.0;     // degrees from +z
};

// The kinds of preview, each with its own camera kept by the application.
enum PREVIEW_KIND : int { PREVIEW_DOOR_WINDOW = 0, PREVIEW_STAIR = 1, kPreviewKinds };

// The door/window preview's starting camera.
inline PREVIEW_CAMERA DoorWindowPreviewCamera() { return PREVIEW_CAMERA{3.0, -90.0, 70.0}; }
// The stair editor's preview starts farther out: a stair is a storey high.
inline PREVIEW_CAMERA StairPreviewCamera() { return PREVIEW_CAMERA{10.0, -90.0, 70.0}; }

// What the preview hands to the projection and model-view set-up.
struct PREVIEW_VIEW {
    double fieldOfView = 45.0;   // vertical, degrees
    double aspect = 1.0;
    double nearPlane = 0.2;
    double farPlane = 1.0;
    POINT3D eye;
    POINT3D centre;
    POINT3D up{0.0, 0.0, 1.0};
};

// A polar angle at or beyond this looks from below: the picture's up turns to -z.
constexpr double kPreviewPolarFlip = 179.9999819;
// Dragging the distance moves it by one unit per this many pixels, never below 1.
constexpr double kPreviewPixelsPerUnit = 30.0;

// The view of the box (an inverted box, that is nothing to show, counts as the unit box
// from (-1, -1, -1) to (1, 1, 1)) for a picture of width x height pixels. The camera's polar
// angle is brought into [0, 360), and an angle of 0 becomes -1 first, so that the camera
// never looks exactly along z.
PREVIEW_VIEW ComputePreviewView(PREVIEW_CAMERA& camera, const BOX3D& box, int width, int height);
// A left drag by (dx, dy) pixels: one degree per pixel; the polar angle falls by dy and the
// azimuth turns against dx, or with it when the camera is past the top.
void DragPreviewOrbit(PREVIEW_CAMERA& camera, int dx, int dy);
// A right drag by dy pixels: nearer or farther, never nearer than 1.
void DragPreviewDistance(PREVIEW_CAMERA& camera, int dy);
