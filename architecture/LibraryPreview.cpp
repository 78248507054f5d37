/*
 * Shows a library item as a wireframe seen from an eye that can be turned around it. SetLibrary
 * picks the first view and Turn changes its angles; both end in Rebuild, which projects the
 * visible face edges into segments already scaled to the drawing area. DrawLines then only centres
 * the segments and passes them to a callback. The scale is chosen once per item and kept while
 * turning, so the picture doesn't change its zoom at each step. Items without faces skip the
 * projection and are drawn as a plan.
 */
#include "architecture/LibraryPreview.h"

#include "geometry/ClampedInt.h"
#include "geometry/Geometry3D.h"
#include "geometry/Intersections.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926536;
constexpr double kTwoPi = 6.2831853072;
constexpr double kHalfPi = 1.5707963268;
constexpr double kThreeHalfPi = 4.7123889804;

// Grows with the value but never falls below 1e-7: for 0 it is 1e-7, for 999 it is 1e-4.
double Tolerance(double v)
{
    return (std::fabs(v) + 1) * 1e-7;
}

bool Near(double value, double target, double tolerance)
{
    return std::fabs(value - target) <= tolerance;
}

} // namespace

int PreviewSpecialView(double theta, double phi)
{
    // The margins follow the rule of Tolerance, worked out for each target: half pi gives (1.5708
    // + 1) * 1e-7.
    const bool theta0 = Near(theta, 0, 1e-7);
    const bool thetaHalf = Near(theta, kHalfPi, 2.5707963268e-7);
    const bool thetaPi = Near(theta, kPi, 4.1415926536e-7);
    const bool thetaThreeHalves = Near(theta, kThreeHalfPi, 5.7123889804e-7);
    const bool phi0 = Near(phi, 0, 1e-7);
    const bool phiPi = Near(phi, kPi, 4.1415926536e-7);
    const bool phiHalf = Near(phi, kHalfPi, 2.5707963268e-7);
    // At most one of the tests below can match, as no two share the same pair of angles; -1 means
    // an ordinary view. Views 3 and 5 have no case in BuildPreviewViewMatrix and use its general
    // matrix.
    int view = -1;
    if (theta0 && phi0)
        view = 0;
    if (theta0 && phiPi)
        view = 1;
    if (theta0 && phiHalf)
        view = 3;
    if (thetaHalf && phiHalf)
        view = 2;
    if (thetaPi && phiHalf)
        view = 5;
    if (thetaThreeHalves && phiHalf)
        view = 4;
    return view;
}

CMatrix4 BuildPreviewViewMatrix(double r, double theta, double phi)
{
    POINT3D e;
    SphericalToCartesian(POINT3D{r, theta, phi}, e);
    CMatrix4 m;
    const SEGMENT3D noAxis{};
    switch (PreviewSpecialView(theta, phi)) {
    case 0:
        TranslateMatrix4(m, -e.x, -e.y, -e.z);
        MirrorMatrix4(2, m);
        return m;
    // Each axis view shows what the general matrix shows next to it, turned at most: never
    // its mirror image, never from behind the eye.
    case 1:
        TranslateMatrix4(m, -e.x, -e.y, -e.z);
        MirrorMatrix4(0, m);
        return m;
    case 2:
        TranslateMatrix4(m, -e.x, -e.y, -e.z);
        RotateMatrix4(0, noAxis, -90, m);
        MirrorMatrix4(0, m);
        return m;
    case 4:
        TranslateMatrix4(m, -e.x, -e.y, -e.z);
        RotateMatrix4(0, noAxis, 90, m);
        MirrorMatrix4(1, m);
        return m;
    default: break;
    }
    // Points are multiplied as rows, so the last row holds the shift. The eye lands on the origin
    // and the item's origin at depth r. With theta 0 and phi half pi the eye is at (r, 0, 0), and
    // a point (x, y, z) becomes (y, z, r - x).
    const double st = std::sin(theta), ct = std::cos(theta), sp = std::sin(phi), cp = std::cos(phi);
    const double rows[4][4] = {
        {-st, -cp * ct, -sp * ct, 0},
        {ct, -cp * st, -sp * st, 0},
        {0, sp, -cp, 0},
        {0, 0, r, 1},
    };
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = rows[i][j];
    return m;
}

void NormalizePreviewView(POINT3D& view)
{
    double& theta = view.y;
    double& phi = view.z;
    if (phi - kPi > Tolerance(phi)) {
        phi -= kPi;
        theta += kPi;
    } else if (phi < -1e-7) {
        phi += kPi;
        theta += kPi;
    }
    // Has to come after phi, whose correction may have added pi: a theta of 4 becomes 7.14 and is
    // brought back to 0.86 here. Only one full turn is taken off or added, which is enough for
    // small steps from a view already in range.
    if (theta - kTwoPi > Tolerance(theta))
        theta -= kTwoPi;
    else if (theta < -1e-7)
        theta += kTwoPi;
}

double PreviewFitScale(double extentX, double extentY, int width, int height)
{
    // A side without extent gets a tiny one instead, which avoids dividing by zero and lets the
    // other side decide the scale.
    if (std::fabs(extentX) <= 1e-7)
        extentX = 0.0001;
    if (std::fabs(extentY) <= 1e-7)
        extentY = 0.0001;
    // The smaller ratio wins so that both sides fit: 2 by 1 units in an area of 100 by 100 gives
    // 50 and 100, so the scale is 50.
    const double sx = width / extentX, sy = height / extentY;
    return sx - Tolerance(sx) <= sy ? sx : sy;
}

void LIBRARY_PREVIEW::SetLibrary(LIBRARY_FILE* mesh)
{
    // The preview takes over the mesh and releases the one it held, so the caller must not delete
    // it.
    library.reset(mesh);
    refit = true;
    if (mesh) {
        // This scale comes from the plan size and serves items without faces. For others, Rebuild
        // replaces it with one fitted to the projected picture, as refit is set.
        fit = PreviewFitScale(mesh->width, mesh->depth, drawWidth, drawHeight);
        extentX = mesh->width * fit;
        extentY = mesh->depth * fit;
        CartesianToSpherical(POINT3D{2 * mesh->width, -mesh->depth, 2 * mesh->height}, view);
        NormalizePreviewView(view);
    }
    Rebuild();
}

void LIBRARY_PREVIEW::Rebuild()
{
    // Cleared before the early return, so no lines of the previous item remain.
    segments.clear();
    if (!library || library->faces.empty())
        return;
    const CMatrix4 m = BuildPreviewViewMatrix(view.x, view.y, view.z);
    POINT3D c;
    SphericalToCartesian(view, c);
    c.Set(c.x / 2, c.y / 2, c.z / 2);
    for (const FACE3D& face : library->faces) {
        POINT2D p[4];
        bool projected = true;
        for (int k = 0; k < 4 && projected; ++k) {
            POINT3D q;
            projected = ProjectPerspective(face.corners[k], c, m, q) == 0;
            // The shift by c is the same for every corner and drops out again when the smallest x
            // and y are subtracted at the end.
            p[k].Set(q.x + c.x, q.y + c.y);
        }
        // A corner in the eye's plane has no picture; the face is left out.
        if (!projected)
            continue;
        // A set mask bit k hides the edge from corner k to the next; the modulo joins corner 3
        // back to corner 0.
        for (int k = 0; k < 4; ++k)
            if (!(face.edgeMask & (1 << k))) {
                SEGMENT2D s;
                s.start = p[k];
                s.end = p[(k + 1) % 4];
                segments.push_back(s);
            }
    }
    if (segments.empty())
        return;
    double minX = segments[0].start.x, maxX = minX, minY = segments[0].start.y, maxY = minY;
    for (const SEGMENT2D& s : segments)
        for (const POINT2D& p : {s.start, s.end}) {
            if (minX - p.x > Tolerance(minX))
                minX = p.x;
            if (p.x - maxX > Tolerance(maxX))
                maxX = p.x;
            if (minY - p.y > Tolerance(minY))
                minY = p.y;
            if (p.y - maxY > Tolerance(maxY))
                maxY = p.y;
        }
    extentX = std::fabs(maxX - minX);
    extentY = std::fabs(maxY - minY);
    // Fits only on the first picture of an item. A later, wider view may therefore be larger than
    // the drawing area.
    if (refit) {
        fit = PreviewFitScale(extentX, extentY, drawWidth, drawHeight);
        refit = false;
    }
    extentX *= fit;
    extentY *= fit;
    // Moves the lower left corner of the picture to 0: with minX = -3 and a scale of 10, x = 2
    // becomes 50.
    for (SEGMENT2D& s : segments) {
        s.start.Set((s.start.x - minX) * fit, (s.start.y - minY) * fit);
        s.end.Set((s.end.x - minX) * fit, (s.end.y - minY) * fit);
    }
}

void LIBRARY_PREVIEW::Turn(int direction)
{
    switch (direction) {
    case Up: view.z += kStep; break;
    case Down: view.z -= kStep; break;
    case Left: view.y += kStep; break;
    case Right: view.y -= kStep; break;
    default: return;
    }
    // The angles must be back in range before Rebuild, because the special views are recognised by
    // their values between 0 and two pi.
    NormalizePreviewView(view);
    refit = false;
    Rebuild();
}

void LIBRARY_PREVIEW::DrawLines(const std::function<void(int, int, int, int)>& line) const
{
    if (!library)
        return;
    // Centres the picture with an offset of 3: a width of 200 and an extent of 100 give 53. A
    // picture wider than the area starts at a negative position and stays centred.
    const int ox = ClampedInt((drawWidth - extentX) / 2 + 3);
    const int oy = ClampedInt((drawHeight - extentY) / 2 + 3);
    if (!library->faces.empty()) {
        for (const SEGMENT2D& s : segments)
            line(ClampedInt(ox + s.start.x), ClampedInt(oy + extentY - s.start.y), ClampedInt(ox + s.end.x),
                 ClampedInt(oy + extentY - s.end.y));
        return;
    }
    // No faces: the plan, in the item's own frame.
    const auto px = [&](double x) { return ox + x * fit; };
    // Turns y over, as the face lines above do: the item's y = 0 lands at oy + extentY, and larger
    // values get smaller output coordinates.
    const auto py = [&](double y) { return oy + extentY - y * fit; };
    for (const LIBRARY_ARC& a : library->arcs)
        DrawArcPolyline(line, px(a.centre.x), py(a.centre.y), a.radius * fit, a.startAngle, a.endAngle);
    for (const LIBRARY_CIRCLE& c : library->circles)
        DrawArcPolyline(line, px(c.centre.x), py(c.centre.y), c.radius * fit, 0, 360);
    for (const SEGMENT3D& s : library->lines)
        line(ClampedInt(px(s.start.x)), ClampedInt(py(s.start.y)), ClampedInt(px(s.end.x)),
             ClampedInt(py(s.end.y)));
}
