#pragma once
// The stair editor's 3D preview without a window system: its camera (the orbit of the small
// previews plus a pan offset), the picture drawn with fixed-function OpenGL and GLU into
// whatever context is current, and the picking of balusters and stringer faces in window
// pixels. The preview control and the off-screen tests share it.

#include "geometry/Records.h"
#include "render/PreviewCamera.h"

class CStairDefinition;

// The picture's stair is compiled once into a display list and called on later frames; a
// change of the faces makes it stale.
struct STAIR_GL_LIST {
    unsigned id = 0;     // 0: none made yet
    bool stale = true;
};

// Pixels a pick may lie from a baluster or a stringer edge.
constexpr double kStairPickPixels = 10.0;
// Drawing units per pixel of a pan or a baluster drag.
constexpr double kStairPanPerPixel = 0.025;
constexpr double kStairBalusterPerPixel = 0.01;

// The box of every face vertex; -1 to 1 in every axis without a definition or faces.
BOX3D StairFacesBox(const CStairDefinition* definition);
// The view of the preview: looking at the box centre plus the pan, 40 degrees high, near 0.3,
// far twice the distance but at least 50. The camera's polar angle is normalised as in
// ComputePreviewView.
PREVIEW_VIEW ComputeStairPreviewView(PREVIEW_CAMERA& camera, const POINT3D& pan, const BOX3D& box, int width,
                                     int height);
// A Ctrl left drag by (dx, dy) pixels moves the pan across the view: the drag turned by
// (-azimuth - 90) degrees, x against it and y with it.
void PanStairPreview(POINT3D& pan, double azimuth, int dx, int dy);
// A Ctrl right drag raises or lowers the pan.
void PanStairPreviewHeight(POINT3D& pan, int dy);
// The window pixel of a point (y from the bottom); false behind the eye.
bool ProjectStairPreviewPoint(const PREVIEW_VIEW& view, int width, int height, const POINT3D& point, POINT2D& out);
// The pick segment (index into the definition's list) nearest to the click (y from the
// bottom) when it lies within kStairPickPixels; -1 otherwise.
int PickStairBaluster(CStairDefinition& definition, const PREVIEW_VIEW& view, int width, int height, double x,
                      double y);
// The pick face with the edge nearest to the click, within kStairPickPixels; -1 otherwise.
int PickStairStringer(CStairDefinition& definition, const PREVIEW_VIEW& view, int width, int height, double x,
                      double y);

// The state the picture relies on, set once when its context is made: viewport, depth test
// (less or equal), white clear colour, polygon offset for filled faces, smooth shading.
void SetUpStairPreviewContext(int width, int height);
// The whole frame: camera, clear, the stair (from the list), the ground grid and the look-at
// crosses, the frame (its right and top edge in the button face colour), flush.
void DrawStairPreview(const CStairDefinition* definition, PREVIEW_CAMERA& camera, const POINT3D& pan, int width,
                      int height, const float buttonFace[3], STAIR_GL_LIST& list);
// Frees the list; the context that made it must be current.
void FreeStairPreviewList(STAIR_GL_LIST& list);
