#pragma once
// The picture of the door/window preview, drawn with fixed-function OpenGL and GLU into
// whatever context is current: the type's faces in light grey, their visible edges and the
// 3D lines in dark green, seen from the preview camera, inside a two-pixel black frame.
// It knows no window system, so the control and the off-screen tests share it.

#include "render/PreviewCamera.h"

class CDoorWindowType;

struct PREVIEW_COLOURS {
    float buttonFace[3] = {0.94f, 0.94f, 0.94f};   // the outer edge at the right and the top
};

// The state the picture relies on, set once when its context is made: viewport, depth test
// (less or equal), white clear colour, polygon offset for filled faces, flat shading.
void SetUpTypePreviewContext(int width, int height);
// The whole picture: builds the type at its design size (when there is one), sets the
// camera, clears, draws the type and the frame, and flushes. The caller swaps buffers.
void DrawTypePreview(CDoorWindowType* type, PREVIEW_CAMERA& camera, int width, int height,
                     const PREVIEW_COLOURS& colours = PREVIEW_COLOURS());
