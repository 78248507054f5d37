/*
 * Shows a door/window type through OpenGL and turns mouse drags into camera changes. The mouse
 * handlers draw nothing: they change m_camera and call update(), and paintGL later draws the held
 * type from that camera. The application's camera is read in the constructor and written again
 * only in the destructor.
 */
#include "architecture/dialogs/GLPreviewButton.h"

#include "architecture/TypePreviewDrawing.h"
#include "platform/ModalDriver.h"
#include "utilities/MessageBoxes.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPalette>

CGLPreviewButton::CGLPreviewButton(PREVIEW_CAMERA* applicationCamera, QWidget* parent)
    : QOpenGLWidget(parent),
      m_camera(applicationCamera ? *applicationCamera : DoorWindowPreviewCamera()),
      m_applicationCamera(applicationCamera)
{
    // The format must be set before the widget is first shown, because Qt creates the context with
    // it then.
    setFormat(SetupPixelFormat());
    SetDragCursor(false);
}

CGLPreviewButton::~CGLPreviewButton()
{
    // The pointer is written through here, so the application's camera must outlive this control.
    if (m_applicationCamera)
        *m_applicationCamera = m_camera;
}

QSurfaceFormat CGLPreviewButton::SetupPixelFormat(int depthBits)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(depthBits);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

bool CGLPreviewButton::CheckPixelFormat(const QSurfaceFormat& given, bool contextValid)
{
    // Asking for 32 depth bits is only a request, so the format really given is tested: 8/8/8
    // colour with 24 depth bits passes, 16 depth bits brings the message.
    const bool ok = contextValid && given.redBufferSize() >= 8 && given.greenBufferSize() >= 8 &&
                    given.blueBufferSize() >= 8 && given.depthBufferSize() >= 24;
    if (!ok)
        MessageBoxText("SetPixelFormat failed", MB_ICONINFORMATION);
    return ok;
}

void CGLPreviewButton::SetType(CDoorWindowType* type)
{
    // Only the pointer is kept and the next paint reads through it, so the type must stay alive
    // until another one is set.
    m_type = type;
    update();
}

void CGLPreviewButton::initializeGL()
{
    QOpenGLContext* current = context();
    CheckPixelFormat(current ? current->format() : QSurfaceFormat(), current && current->isValid());
    // Qt gives the size in logical pixels while OpenGL works in device pixels: at a ratio of 1.5 a
    // width of 160 becomes 240.
    const qreal ratio = devicePixelRatioF();
    SetUpTypePreviewContext(int(width() * ratio), int(height() * ratio));
}

void CGLPreviewButton::paintGL()
{
    const qreal ratio = devicePixelRatioF();
    PREVIEW_COLOURS colours;
    const QColor face = palette().color(QPalette::Button);
    colours.buttonFace[0] = float(face.redF());
    colours.buttonFace[1] = float(face.greenF());
    colours.buttonFace[2] = float(face.blueF());
    DrawTypePreview(m_type, m_camera, int(width() * ratio), int(height() * ratio), colours);
}

void CGLPreviewButton::SetDragCursor(bool dragging)
{
    setCursor(dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void CGLPreviewButton::mousePressEvent(QMouseEvent* event)
{
    QOpenGLWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Starting one drag ends the other, so the two flags are not set together. The stored
        // point makes the first move count from the press.
        m_leftDrag = true;
        m_rightDrag = false;
        m_lastX = p.x();
        m_lastY = p.y();
        SetDragCursor(true);
    } else if (event->button() == Qt::RightButton) {
        // The widget has the mouse until the button is released (Qt grabs it on press).
        m_rightDrag = true;
        m_leftDrag = false;
        m_lastRightY = p.y();
        SetDragCursor(true);
    }
}

void CGLPreviewButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The release ends the drag and goes no further (no context menu).
        m_rightDrag = false;
        SetDragCursor(false);
        event->accept();
        return;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_leftDrag = false;
        SetDragCursor(false);
    }
}

void CGLPreviewButton::mouseMoveEvent(QMouseEvent* event)
{
    QOpenGLWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    if (m_leftDrag) {
        // The step is taken from the previous event, not from the press: pressed at x = 100, moves
        // to 103 and 108 give 3 and then 5.
        const int dx = p.x() - m_lastX, dy = p.y() - m_lastY;
        m_lastX = p.x();
        m_lastY = p.y();
        DragPreviewOrbit(m_camera, dx, dy);
        update();
    } else if (m_rightDrag) {
        const int dy = p.y() - m_lastRightY;
        m_lastRightY = p.y();
        DragPreviewDistance(m_camera, dy);
        update();
    }
}
