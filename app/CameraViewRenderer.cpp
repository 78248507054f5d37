/*
 * Turns a picture window's drawing request into a QImage. Draw writes the size into the render
 * settings, has the renderer apply them and branches on the mode; both branches end with the
 * renderer's picture, converted by ToImage. The OpenGL branch creates its context and surface at
 * first use and keeps them for later drawings.
 */
#include "app/CameraViewRenderer.h"

#include "app/PictureWnd.h"
#include "model/Project.h"
#include "model/Settings.h"
#include "platform/ModalDriver.h"
#include "render/Renderer.h"
#include "utilities/MessageBoxes.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

namespace {

enum : int { IDS_GL_INIT_FAILED = 24070 };   // "Opengl sistemi init edilirken hata-SetPixelFormat() !"

// A picture window's 24-bit picture (blue, green, red, bottom row first) as an image.
QImage ToImage(const RENDER_BITMAP& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int32_t y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(picture.height - 1 - y));
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.Pixel(x, y);
            line[x] = qRgb(p[2], p[1], p[0]);
        }
    }
    return image;
}

} // namespace

CCameraViewRenderer::CCameraViewRenderer() = default;
CCameraViewRenderer::~CCameraViewRenderer() = default;

void CCameraViewRenderer::Install()
{
    // Being static, the instance needs no capture in the lambda and lives until the program ends.
    static CCameraViewRenderer instance;
    CPictureWnd::SetViewRenderer([](CRenderer& renderer, int32_t mode, int width, int height, bool,
                                    uint32_t background) { return instance.Draw(renderer, mode, width, height, background); });
}

QImage CCameraViewRenderer::Draw(CRenderer& renderer, int32_t mode, int width, int height, uint32_t background)
{
    // The window's size is the picture's: the camera is set up for it. The settings in force
    // are the window's own copy while it draws.
    CRawRecord settings = TheSettings().Record(RENDER_DEFAULTS);
    settings.SetInt(RenderField::ResolutionX, width);
    settings.SetInt(RenderField::ResolutionY, height);
    // A renderer without stories has no scene yet, so this drawing must build it.
    const bool rebuild = renderer.Stories().empty();
    renderer.ApplySettings();
    if (mode == CPictureWnd::MODE_PERSPECTIVE) {
        renderer.DrawPerspective(rebuild, CurrentProject(), background);
        return ToImage(renderer.ViewPicture());
    }
    if (mode == CPictureWnd::MODE_OPENGL)
        return DrawOpenGL(renderer, rebuild, width, height);
    return {};
}

bool CCameraViewRenderer::MakeCurrent()
{
    // A failure is final: later calls return at once, without another attempt or message.
    if (m_failed)
        return false;
    if (!m_context) {
        // 24 depth bits: 32 are rarely offered.
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        m_context = std::make_unique<QOpenGLContext>();
        // The format takes effect only when the context is created, so it is set before create().
        m_context->setFormat(format);
        m_surface = std::make_unique<QOffscreenSurface>();
        m_surface->setFormat(format);
        m_surface->create();
        if (!m_context->create() || !m_surface->isValid()) {
            m_failed = true;
            MessageBoxRes(IDS_GL_INIT_FAILED, MB_ICONINFORMATION);
            return false;
        }
    }
    if (!m_context->makeCurrent(m_surface.get())) {
        m_failed = true;
        MessageBoxRes(IDS_GL_INIT_FAILED, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

QImage CCameraViewRenderer::DrawOpenGL(CRenderer& renderer, bool rebuild, int width, int height)
{
    if (!MakeCurrent())
        return {};
    // A framebuffer object needs a current context, hence MakeCurrent first. The depth attachment
    // serves hidden-surface removal.
    QOpenGLFramebufferObject frame(width, height, QOpenGLFramebufferObject::Depth);
    if (!frame.isValid() || !frame.bind()) {
        m_context->doneCurrent();
        return {};
    }
    // The drawing goes to a framebuffer object, so there are no window buffers to swap.
    renderer.SetSwapBuffers(false);
    renderer.RenderOpenGL(rebuild, CurrentProject(), width, height);
    frame.release();
    m_context->doneCurrent();
    // The picture is already in memory here, so the conversion needs no current context.
    return ToImage(renderer.ViewPicture());
}
