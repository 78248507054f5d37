#pragma once
// Draws the perspective line view and the OpenGL view of picture windows: installed as the
// picture windows' view renderer. The OpenGL view is drawn into an off-screen framebuffer of
// a compatibility-profile context (the renderer's OpenGL 1.1 and GLU code needs one) and
// read back as the window's picture. The first drawing of a renderer builds its scene from
// the open project; later ones draw the kept scene with the current camera.

#include <QImage>

#include <cstdint>
#include <memory>

class CRenderer;
class QOffscreenSurface;
class QOpenGLContext;

class CCameraViewRenderer {
public:
    CCameraViewRenderer();
    ~CCameraViewRenderer();
    CCameraViewRenderer(const CCameraViewRenderer&) = delete;
    CCameraViewRenderer& operator=(const CCameraViewRenderer&) = delete;

    // Makes the program's instance the picture windows' view renderer.
    static void Install();

    // The view of the mode at the size; the line view on the background (a colour reference).
    QImage Draw(CRenderer& renderer, int32_t mode, int width, int height, uint32_t background);

private:
    QImage DrawOpenGL(CRenderer& renderer, bool rebuild, int width, int height);
    // False (reported once) when no OpenGL context can be had.
    bool MakeCurrent();

    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    bool m_failed = false;
};
