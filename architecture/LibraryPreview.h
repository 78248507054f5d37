#pragma once
// The wire-frame picture of a library item in the library settings dialog, without the
// widget: the item seen in perspective from a view (distance, azimuth, polar angle) that the
// user turns, its visible face edges projected and fitted into the drawing area in pixels.
// An item without faces shows its plan (arcs, circles, lines) instead.

#include "architecture/LibraryFile.h"
#include "geometry/Matrix4.h"
#include "geometry/Records.h"

#include <functional>
#include <memory>
#include <vector>

// The view transform of the previews for a view (distance r, azimuth theta, polar angle phi,
// radians). The six axis views (top, bottom, and the four sides) have fixed matrices; every
// other view the general one. Points go (p - eye) x M with the eye at half the view's
// position, and the picture is (x / z, y / z) with z > 0 in front.
CMatrix4 BuildPreviewViewMatrix(double r, double theta, double phi);
// Which axis view the angles are (0 top, 1 bottom, 2, 3, 4, 5 the sides), -1 for none.
int PreviewSpecialView(double theta, double phi);

// Brings the view's angles back into range: past a pole the view goes over to the other
// side (phi - pi, theta + pi) instead of turning upside down; theta within 0 to 2 pi.
void NormalizePreviewView(POINT3D& view);

// The scale that fits a drawing of these extents into the area: the smaller of the two
// axis scales (an extent of about 0 counts as 0.0001).
double PreviewFitScale(double extentX, double extentY, int width, int height);

struct LIBRARY_PREVIEW {
    static constexpr double kStep = 0.0872664626; // 5 degrees a tick, in radians

    // Turning directions.
    enum { None = -1, Up = 1, Down = 2, Left = 3, Right = 4 };

    POINT3D view{1, 0, 0};       // r, theta, phi
    int drawWidth = 0;           // the area: the control's size less 6 pixels
    int drawHeight = 0;
    int colour = 500;
    double extentX = 0;          // the fitted drawing's size in pixels
    double extentY = 0;
    double fit = 1.0;
    bool refit = false;          // the next rebuild computes a new fit scale
    std::unique_ptr<LIBRARY_FILE> library;
    std::vector<SEGMENT2D> segments; // visible face edges in pixels, from (0, 0)

    // Takes the mesh (or none), looks at it from its front-right-top corner and fits it.
    void SetLibrary(LIBRARY_FILE* mesh);
    // Projects the faces' visible edges (refitting when asked).
    void Rebuild();
    // One timer tick of turning: a step in the direction, the scale kept.
    void Turn(int direction);

    // The pixel lines of the picture (y down) within the drawing area placed 3 pixels in.
    void DrawLines(const std::function<void(int, int, int, int)>& line) const;
};
