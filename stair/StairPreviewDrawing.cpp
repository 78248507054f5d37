/*
 * Draws a stair's faces with fixed-function OpenGL and finds the baluster or stringer face under a
 * point of the window. Both halves start from one PREVIEW_VIEW: drawing hands it to GLU, while
 * picking rebuilds the same matrices on the CPU and measures distances in pixels, so it makes no
 * OpenGL calls. The faces are recorded in a display list that the caller holds and marks stale;
 * the camera, grid and frame stay outside it. SetUpStairPreviewContext has to run before drawing,
 * because it sets the depth and offset state the drawing relies on.
 */
#include "stair/StairPreviewDrawing.h"

#include "geometry/PlanRoutines.h"
#include "render/GLPolygonTessellator.h"
#include "stair/StairDefinition.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using MATRIX = std::array<double, 16>;   // column-major, as OpenGL keeps them

constexpr double kPi = 3.14159265358979323846;

// Element (r, c) sits at c * 4 + r. The product applies b first, so Perspective times LookAt takes
// a world point to the eye's space and then to clip space.
MATRIX Multiply(const MATRIX& a, const MATRIX& b)
{
    MATRIX m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}

// The matrices gluPerspective and gluLookAt make.
MATRIX Perspective(const PREVIEW_VIEW& v)
{
    // Dividing by 360 halves the angle while turning it into radians: a field of 40 degrees gives
    // 1 / tan(20 degrees), about 2.75.
    const double f = 1.0 / std::tan(v.fieldOfView * kPi / 360.0);
    MATRIX m{};
    m[0] = f / v.aspect;
    m[5] = f;
    m[10] = (v.farPlane + v.nearPlane) / (v.nearPlane - v.farPlane);
    // Makes the clip w equal to the distance in front of the eye, which ProjectStairPreviewPoint
    // tests.
    m[11] = -1.0;
    m[14] = 2.0 * v.farPlane * v.nearPlane / (v.nearPlane - v.farPlane);
    return m;
}

MATRIX LookAt(const PREVIEW_VIEW& v)
{
    double f[3] = {v.centre.x - v.eye.x, v.centre.y - v.eye.y, v.centre.z - v.eye.z};
    const double fl = std::hypot(f[0], f[1], f[2]);
    // With the eye on the centre the direction stays zero instead of becoming NaN; the side vector
    // below is treated alike when up is parallel to the view.
    for (double& c : f)
        c /= fl > 0 ? fl : 1.0;
    const double up[3] = {v.up.x, v.up.y, v.up.z};
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    const double sl = std::hypot(s[0], s[1], s[2]);
    for (double& c : s)
        c /= sl > 0 ? sl : 1.0;
    // Recomputed from the side and forward vectors, so view.up need not be square to the line of
    // sight.
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    MATRIX m{};
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = s[i];
        m[i * 4 + 1] = u[i];
        m[i * 4 + 2] = -f[i];
    }
    m[15] = 1.0;
    // Moves the eye to the origin, expressed in the rotated axes. The third term has the opposite
    // sign because that row holds -f.
    m[12] = -(s[0] * v.eye.x + s[1] * v.eye.y + s[2] * v.eye.z);
    m[13] = -(u[0] * v.eye.x + u[1] * v.eye.y + u[2] * v.eye.z);
    m[14] = f[0] * v.eye.x + f[1] * v.eye.y + f[2] * v.eye.z;
    return m;
}

void SetCamera(const PREVIEW_VIEW& view)
{
    // Has to be set for each drawing, since DrawFrame leaves a pixel projection behind. It must
    // also agree with Perspective and LookAt, or picks would miss what is on screen.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.centre.x, view.centre.y, view.centre.z, view.up.x, view.up.y,
              view.up.z);
}

template <class EdgeFn>
void ForEachFlaggedEdge(const STAIR_FACE& face, EdgeFn fn)
{
    const size_t n = face.vertices.size();
    // An edge without an entry in the flags counts as unflagged, so a face with a short or empty
    // flag list is still filled but shows no lines there. Edge i runs from vertex i to the next,
    // the last one back to vertex 0.
    for (size_t i = 0; i < n; ++i)
        if (i < face.edges.size() && face.edges[i])
            fn(face.vertices[i], face.vertices[(i + 1) % n]);
}

void DrawStair(const CStairDefinition& definition)
{
    const auto& faces = definition.Faces();
    glBegin(GL_LINES);
    glColor3d(0.0, 0.4, 0.0);
    for (const STAIR_FACE& face : faces)
        ForEachFlaggedEdge(face, [](const POINT3D& a, const POINT3D& b) {
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
        });
    // Their shadow on the ground.
    glColor3d(0.6, 0.6, 0.6);
    for (const STAIR_FACE& face : faces)
        ForEachFlaggedEdge(face, [](const POINT3D& a, const POINT3D& b) {
            glVertex3d(a.x, a.y, 0.0);
            glVertex3d(b.x, b.y, 0.0);
        });
    glEnd();

    glColor3d(0.7, 0.7, 0.7);
    CGLPolygonTessellator tessellator;
    const std::vector<const std::vector<POINT3D>*> noHoles;
    for (const STAIR_FACE& face : faces) {
        if (face.vertices.empty())
            continue;
        // GL_POLYGON is only defined for convex outlines, so faces marked as polygons go through
        // the tessellator and fall back to it only when the tessellator is not ready.
        if (face.polygon && tessellator.IsReady()) {
            tessellator.Fill(face.vertices.data(), face.vertices.size(), noHoles);
        } else {
            glBegin(GL_POLYGON);
            for (const POINT3D& p : face.vertices)
                glVertex3d(p.x, p.y, p.z);
            glEnd();
        }
    }
}

// Draws a grid of unit spacing on the ground, 10 units each way from the box's middle, and a blue
// cross at the view centre with a black copy at height 0.05, just above the grid. The depth test
// still applies, so stair faces can hide them.
void DrawOverlay(const PREVIEW_VIEW& view, const BOX3D& box)
{
    const double cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
    glBegin(GL_LINES);
    glColor3ub(210, 210, 210);
    for (int k = -10; k <= 10; ++k) {
        glVertex3d(cx + k, cy - 10.0, 0.0);
        glVertex3d(cx + k, cy + 10.0, 0.0);
        glVertex3d(cx - 10.0, cy + k, 0.0);
        glVertex3d(cx + 10.0, cy + k, 0.0);
    }
    const POINT3D& c = view.centre;
    glColor3d(0.0, 0.0, 1.0);
    glVertex3d(c.x - 0.15, c.y, c.z);
    glVertex3d(c.x + 0.15, c.y, c.z);
    glVertex3d(c.x, c.y - 0.15, c.z);
    glVertex3d(c.x, c.y + 0.15, c.z);
    glVertex3d(c.x, c.y, c.z - 0.15);
    glVertex3d(c.x, c.y, c.z + 0.15);
    glColor3d(0.0, 0.0, 0.0);
    glVertex3d(c.x - 0.15, c.y, 0.05);
    glVertex3d(c.x + 0.15, c.y, 0.05);
    glVertex3d(c.x, c.y - 0.15, 0.05);
    glVertex3d(c.x, c.y + 0.15, 0.05);
    glEnd();
}

// Works in pixels with y upward; the insets 0.5 and 1.5 are pixel centres, giving a black border
// two pixels wide. The button colour then covers its outermost column on the right and row at the
// top. Depth testing is off so the border lies over the scene, and is switched on again for the
// next drawing.
void DrawFrame(int width, int height, const float buttonFace[3])
{
    const double w = width, h = height;
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3d(0.0, 0.0, 0.0);
    for (double inset : {0.5, 1.5}) {
        glBegin(GL_LINE_LOOP);
        glVertex2d(inset, inset);
        glVertex2d(w - inset, inset);
        glVertex2d(w - inset, h - inset);
        glVertex2d(inset, h - inset);
        glEnd();
    }
    glColor3fv(buttonFace);
    glBegin(GL_LINES);
    glVertex2d(w - 0.5, 0.0);
    glVertex2d(w - 0.5, h);
    glVertex2d(w, h - 0.5);
    glVertex2d(0.0, h - 0.5);
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

// Infinity when either end fails to project, so a segment reaching behind the eye cannot be
// picked, even by its visible part.
double SegmentPixels(const PREVIEW_VIEW& view, int width, int height, const POINT3D& a, const POINT3D& b, double x,
                     double y)
{
    POINT2D pa, pb;
    if (!ProjectStairPreviewPoint(view, width, height, a, pa) || !ProjectStairPreviewPoint(view, width, height, b, pb))
        return std::numeric_limits<double>::infinity();
    return DistancePointSegment(POINT2D{x, y}, SEGMENT2D{pa, pb});
}

} // namespace

BOX3D StairFacesBox(const CStairDefinition* definition)
{
    BOX3D box;
    // Inverted ranges let the first vertex set both limits. If they are still inverted after the
    // loop there were no vertices, and a box from -1 to 1 stands in.
    box.SetRanges(1e300, -1e300, 1e300, -1e300, 1e300, -1e300);
    if (definition)
        for (const STAIR_FACE& face : definition->Faces())
            for (const POINT3D& p : face.vertices) {
                box.xmin = std::min(box.xmin, p.x);
                box.xmax = std::max(box.xmax, p.x);
                box.ymin = std::min(box.ymin, p.y);
                box.ymax = std::max(box.ymax, p.y);
                box.zmin = std::min(box.zmin, p.z);
                box.zmax = std::max(box.zmax, p.z);
            }
    if (box.xmin > box.xmax)
        box.SetRanges(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    return box;
}

PREVIEW_VIEW ComputeStairPreviewView(PREVIEW_CAMERA& camera, const POINT3D& pan, const BOX3D& box, int width,
                                     int height)
{
    PREVIEW_VIEW view = ComputePreviewView(camera, box, width, height);
    // Centre and eye move by the same pan, which keeps the viewing direction and distance.
    view.centre = {view.centre.x + pan.x, view.centre.y + pan.y, view.centre.z + pan.z};
    view.eye = {view.eye.x + pan.x, view.eye.y + pan.y, view.eye.z + pan.z};
    view.fieldOfView = 40.0;
    view.nearPlane = 0.3;
    // Read after ComputePreviewView, which may change the camera. The far plane grows with the
    // distance but stays at 50 or more: distance 20 gives 50, distance 40 gives 80.
    view.farPlane = std::max(2.0 * camera.distance, 50.0);
    return view;
}

void PanStairPreview(POINT3D& pan, double azimuth, int dx, int dy)
{
    // Turns the pixel movement into ground axes for the camera's azimuth. At -90 the angle is 0,
    // so dx lowers pan.x and dy raises pan.y; at 0 it is -90 degrees, and dx lowers pan.y while dy
    // lowers pan.x.
    const double a = (-azimuth - 90.0) * kPi / 180.0;
    const double rx = dx * std::cos(a) - dy * std::sin(a);
    const double ry = dx * std::sin(a) + dy * std::cos(a);
    pan.x -= kStairPanPerPixel * rx;
    pan.y += kStairPanPerPixel * ry;
}

void PanStairPreviewHeight(POINT3D& pan, int dy)
{
    pan.z += kStairPanPerPixel * dy;
}

bool ProjectStairPreviewPoint(const PREVIEW_VIEW& view, int width, int height, const POINT3D& point, POINT2D& out)
{
    const MATRIX m = Multiply(Perspective(view), LookAt(view));
    const double p[4] = {point.x, point.y, point.z, 1.0};
    double clip[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            clip[r] += m[k * 4 + r] * p[k];
    // At or behind the eye the division would blow up or mirror the point. Nothing is clipped to
    // the near plane or the window, so results may lie outside it.
    if (clip[3] <= 1e-12)
        return false;
    // Maps -1..1 to the window with y upward from the bottom edge: 0.5 across a width of 400 gives
    // 300. The pick functions expect x and y in this same system.
    out.x = (clip[0] / clip[3] + 1.0) / 2.0 * width;
    out.y = (clip[1] / clip[3] + 1.0) / 2.0 * height;
    return true;
}

int PickStairBaluster(CStairDefinition& definition, const PREVIEW_VIEW& view, int width, int height, double x,
                      double y)
{
    int best = -1;
    double nearest = std::numeric_limits<double>::infinity();
    const auto& segments = definition.PickSegments();
    for (size_t i = 0; i < segments.size(); ++i) {
        const double d = SegmentPixels(view, width, height, segments[i].lower, segments[i].upper, x, y);
        // A tie keeps the earlier segment. Depth plays no part, so a baluster hidden behind a face
        // can still be picked.
        if (d < nearest) {
            nearest = d;
            best = int(i);
        }
    }
    return nearest <= kStairPickPixels ? best : -1;
}

// Returns an index into PickFaces(), not into the face list, or -1. Distance is taken to the
// face's outline, flagged edges or not, so a point well inside a large face picks nothing.
int PickStairStringer(CStairDefinition& definition, const PREVIEW_VIEW& view, int width, int height, double x,
                      double y)
{
    int best = -1;
    double nearest = std::numeric_limits<double>::infinity();
    const auto& picks = definition.PickFaces();
    const auto& faces = definition.Faces();
    for (size_t i = 0; i < picks.size(); ++i) {
        if (picks[i].face >= faces.size())
            continue;
        const auto& vertices = faces[picks[i].face].vertices;
        for (size_t k = 0; k < vertices.size(); ++k) {
            const double d = SegmentPixels(view, width, height, vertices[k], vertices[(k + 1) % vertices.size()], x, y);
            if (d < nearest) {
                nearest = d;
                best = int(i);
            }
        }
    }
    return nearest <= kStairPickPixels ? best : -1;
}

void SetUpStairPreviewContext(int width, int height)
{
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The positive factor pushes sloping fills back in depth, so the edge lines lying in the same
    // planes are not covered by them.
    glPolygonOffset(1.2f, -0.05f);
    glShadeModel(GL_SMOOTH);
}

void DrawStairPreview(const CStairDefinition* definition, PREVIEW_CAMERA& camera, const POINT3D& pan, int width,
                      int height, const float buttonFace[3], STAIR_GL_LIST& list)
{
    // Leaves the list and its stale flag untouched, so a pending rebuild happens at the next
    // drawing with a real size.
    if (width <= 0 || height <= 0)
        return;
    glViewport(0, 0, width, height);
    const BOX3D box = StairFacesBox(definition);
    const PREVIEW_VIEW view = ComputeStairPreviewView(camera, pan, box, width, height);
    SetCamera(view);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (definition) {
        // The list replays the faces as they were when recorded, so the caller must set stale
        // after changing them. Moving the camera needs no rebuild, as the matrices are set outside
        // the list.
        if (list.stale || list.id == 0) {
            if (list.id == 0)
                list.id = glGenLists(1);
            if (list.id != 0) {
                glNewList(list.id, GL_COMPILE_AND_EXECUTE);
                DrawStair(*definition);
                glEndList();
                list.stale = false;
            } else {
                // glGenLists returned 0: draw directly, and try for a list again next time.
                DrawStair(*definition);
            }
        } else {
            glCallList(list.id);
        }
    }
    DrawOverlay(view, box);
    // Comes last because it replaces both matrices.
    DrawFrame(width, height, buttonFace);
    glFlush();
}

// Needs the OpenGL context that owns the list to be current. The reset makes a repeated call
// harmless and the next drawing record a new list.
void FreeStairPreviewList(STAIR_GL_LIST& list)
{
    if (list.id != 0)
        glDeleteLists(list.id, 1);
    list.id = 0;
    list.stale = true;
}
