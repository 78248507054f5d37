/*
 * Renders a 3D preview of a door or window type with fixed-function OpenGL into the context that
 * is current. SetUpTypePreviewContext sets the depth, offset and clear state that the drawing
 * relies on, so it has to run in that context before DrawTypePreview. A drawing rebuilds the type
 * at its design size, aims the camera at its extents, draws edges and then filled faces, and ends
 * with a flat border on top.
 */
#include "architecture/TypePreviewDrawing.h"

#include "architecture/DoorWindowType.h"
#include "render/GLPolygonTessellator.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

void SetCamera(const CDoorWindowType* type, PREVIEW_CAMERA& camera, int width, int height)
{
    BOX3D box;
    if (type)
        type->GetExtents3D(box);
    else
        box.SetRanges(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    const PREVIEW_VIEW view = ComputePreviewView(camera, box, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view.fieldOfView, view.aspect, view.nearPlane, view.farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.centre.x, view.centre.y, view.centre.z, view.up.x,
              view.up.y, view.up.z);
}

void DrawGeometry(const CDoorWindowType& type)
{
    const auto& faces = type.GetFaces();
    glColor3d(0.0, 0.4, 0.0);
    glBegin(GL_LINES);
    for (const auto& face : faces) {
        const size_t n = face->points.size();
        if (n == 0 || !face->show3D)
            continue;
        for (size_t i = 0; i < n; ++i) {
            // An edge is governed by the flag of its end point: with four points, i = 3 gives j =
            // 0, so visible[0] decides the closing edge. Points beyond the end of the flags count
            // as visible.
            const size_t j = (i + 1) % n;
            if (j < face->visible.size() && !face->visible[j])
                continue;
            glVertex3d(face->points[i].x, face->points[i].y, face->points[i].z);
            glVertex3d(face->points[j].x, face->points[j].y, face->points[j].z);
        }
    }
    for (const DIO_LINE3D& line : type.GetLines3D()) {
        glVertex3d(line.segment.start.x, line.segment.start.y, line.segment.start.z);
        glVertex3d(line.segment.end.x, line.segment.end.y, line.segment.end.z);
    }
    glEnd();

    // Faces less their holes (glass panes, openings of a frame).
    glColor3d(0.7, 0.7, 0.7);
    CGLPolygonTessellator tessellator;
    std::vector<const std::vector<POINT3D>*> holes;
    for (const auto& face : faces) {
        if (face->points.empty() || !face->show3D)
            continue;
        // The list holds pointers into the children's points, so it is refilled for each face and
        // must not outlive the type's geometry.
        holes.clear();
        for (const auto& child : face->children)
            holes.push_back(&child->points);
        tessellator.Fill(face->points.data(), face->points.size(), holes);
    }
}

void DrawFrame(int width, int height, const PREVIEW_COLOURS& colours)
{
    const double w = width, h = height;
    // The border must cover the model whatever its depth. One unit is one pixel from here, y
    // upwards: at width 200 the outer loop runs from 0 to 199, the inner from 1 to 198.
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3d(0.0, 0.0, 0.0);
    glBegin(GL_LINE_LOOP);
    glVertex2d(0.0, 0.0);
    glVertex2d(w - 1, 0.0);
    glVertex2d(w - 1, h - 1);
    glVertex2d(0.0, h - 1);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex2d(1.0, 1.0);
    glVertex2d(w - 2, 1.0);
    glVertex2d(w - 2, h - 2);
    glVertex2d(1.0, h - 2);
    glEnd();
    glColor3fv(colours.buttonFace);
    glBegin(GL_LINES);
    glVertex2d(w, 0.0);
    glVertex2d(w, h);
    glVertex2d(w, h);
    glVertex2d(0.0, h);
    glEnd();
    // DrawTypePreview does not switch the depth test on itself, so the next drawing depends on
    // this.
    glEnable(GL_DEPTH_TEST);
}

} // namespace

void SetUpTypePreviewContext(int width, int height)
{
    glViewport(0, 0, width, height);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    // Moves filled polygons back in proportion to their depth slope; lines are not affected, which
    // keeps edges visible on slanting faces.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.2f, 0.0f);
    glShadeModel(GL_FLAT);
}

void DrawTypePreview(CDoorWindowType* type, PREVIEW_CAMERA& camera, int width, int height,
                     const PREVIEW_COLOURS& colours)
{
    if (width <= 0 || height <= 0)
        return;
    // Has to come before SetCamera, which reads the extents of the built type.
    if (type)
        type->Build(type->GetDesignWidth(), type->GetDesignHeight(), type->GetDesignDepth());
    glViewport(0, 0, width, height);
    SetCamera(type, camera, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (type)
        DrawGeometry(*type);
    DrawFrame(width, height, colours);
    glFlush();
}
