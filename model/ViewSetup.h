#pragma once
// The view set-up of a drawing window: the view record and its "*ACTIVE" viewport map world
// points to client pixels like a camera looking down on the plan from far above. The window
// derives its scale and origin from it at every full repaint (CDrawWnd::UpdateTransform).

#include <cstdint>

struct VIEW_RECORD;
struct VIEWPORT;

// Distance of the eye from the world origin along the view direction.
constexpr double kViewEyeDistance = 1000000.0;

// Stores the view window; the axis scales of the view's pixel size, the smaller one, and the
// current viewport's height, aspect ratio and centre follow from it. Nothing without a record.
void SetViewWindow(VIEW_RECORD* view, double x1, double y1, double x2, double y2);
// Computes the viewport's view matrix and its mapping to the view's pixels.
void SetUpViewport(VIEW_RECORD* view, int viewportIndex);
// Stores a new curve mode word; returns the previous one.
int32_t SetViewportMode(VIEW_RECORD* view, int32_t mode);
// The viewport of the index, or null.
VIEWPORT* GetViewport(VIEW_RECORD& view, int index);
const VIEWPORT* GetViewport(const VIEW_RECORD& view, int index);
// A client pixel through the viewport as SetUpViewport left it.
void ViewportClientToWorld(const VIEWPORT& viewport, double px, double py, double* x, double* y);
