/*
 * Shows a stair in 3D and turns mouse input into camera moves, baluster shifts and hidden
 * stringers. Presses start a drag or carry out a pick, moves change the camera, the pan or the
 * definition, and paintGL later draws from that state. Changes to the faces pass through
 * FacesChanged, which marks the compiled list stale; camera moves just ask for a redraw and keep
 * the list. A pick mode lasts for one left click, after which the control navigates again or drags
 * the baluster it hit.
 */
#include "stair/dialogs/StairGLPreview.h"

#include "architecture/dialogs/GLPreviewButton.h"
#include "stair/StairArea.h"
#include "stair/StairDefinition.h"
#include "stair/StairRailing.h"
#include "stair/StairRailingLine.h"
#include "utilities/NumberText.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPalette>

// The pointer is kept as well as the copy, because the destructor writes the camera back through
// it; a non-null application camera must therefore outlive this widget.
CStairGLPreview::CStairGLPreview(PREVIEW_CAMERA* applicationCamera, QWidget* parent)
    : QOpenGLWidget(parent),
      m_camera(applicationCamera ? *applicationCamera : StairPreviewCamera()),
      m_applicationCamera(applicationCamera)
{
    // Qt uses the format when it creates the widget's context, so it has to be set before the
    // widget is first shown.
    setFormat(CGLPreviewButton::SetupPixelFormat());
    SetCursorFor(NAVIGATE, false);
}

CStairGLPreview::~CStairGLPreview()
{
    if (m_applicationCamera)
        *m_applicationCamera = m_camera;
    // GL lists can be freed only while their context is current. An id of 0 stands for no list,
    // and without a context there is nothing to make current.
    if (m_list.id != 0 && context()) {
        makeCurrent();
        FreeStairPreviewList(m_list);
        doneCurrent();
    }
}

void CStairGLPreview::SetDefinition(CStairDefinition* definition)
{
    m_definition = definition;
    m_list.stale = true;
    update();
}

void CStairGLPreview::EnterBalusterMode()
{
    m_mode = PICK_BALUSTER;
    SetCursorFor(m_mode, false);
}

void CStairGLPreview::EnterStringerMode()
{
    m_mode = PICK_STRINGER;
    SetCursorFor(m_mode, false);
}

// Sizes here are logical pixels, the unit of Qt mouse positions, while paintGL draws in device
// pixels. At a ratio of 2 a control 300 wide is drawn 600 wide, yet clicks still run from 0 to 299
// and fit this view.
PREVIEW_VIEW CStairGLPreview::CurrentView()
{
    return ComputeStairPreviewView(m_camera, m_pan, StairFacesBox(m_definition), width(), height());
}

void CStairGLPreview::initializeGL()
{
    QOpenGLContext* current = context();
    CGLPreviewButton::CheckPixelFormat(current ? current->format() : QSurfaceFormat(), current && current->isValid());
    const qreal ratio = devicePixelRatioF();
    SetUpStairPreviewContext(int(width() * ratio), int(height() * ratio));
    // A new context holds none of the old lists.
    m_list = STAIR_GL_LIST();
}

void CStairGLPreview::paintGL()
{
    const qreal ratio = devicePixelRatioF();
    const QColor face = palette().color(QPalette::Button);
    const float buttonFace[3] = {float(face.redF()), float(face.greenF()), float(face.blueF())};
    DrawStairPreview(m_definition, m_camera, m_pan, int(width() * ratio), int(height() * ratio), buttonFace, m_list);
}

void CStairGLPreview::SetCursorFor(Mode mode, bool dragging)
{
    if (dragging || mode == DRAG_BALUSTER)
        setCursor(Qt::ClosedHandCursor);
    else if (mode == PICK_BALUSTER || mode == PICK_STRINGER)
        setCursor(Qt::CrossCursor);
    else
        setCursor(Qt::OpenHandCursor);
}

void CStairGLPreview::FacesChanged()
{
    if (m_definition)
        m_definition->Regenerate3D(false);
    DiscardList();
    RedrawNow();
}

void CStairGLPreview::PickBaluster(int x, int y)
{
    // A miss must also end the pick mode, so NAVIGATE is set first and replaced only once a
    // baluster has been found.
    m_mode = NAVIGATE;
    if (m_definition) {
        const PREVIEW_VIEW view = CurrentView();
        // Mouse y runs down from the top and is turned over for the pick: in a control 300 high, a
        // click at y 20 is passed as 280.
        const int pick = PickStairBaluster(*m_definition, view, width(), height(), x, height() - y);
        if (pick >= 0) {
            const STAIR_PICK_SEGMENT& segment = m_definition->PickSegments()[size_t(pick)];
            // The pick names its line read-only; the line is found again among the railings.
            const auto& railings = m_definition->Railings();
            // The break leaves just the inner loop; the outer one ends because m_dragRailing is no
            // longer negative. That test needs the caller to have reset it to -1, otherwise the
            // search would not start.
            for (size_t r = 0; r < railings.size() && m_dragRailing < 0; ++r)
                for (size_t l = 0; l < railings[r]->Lines().size(); ++l)
                    if (railings[r]->Lines()[l].get() == segment.line) {
                        m_dragRailing = int(r);
                        m_dragLine = int(l);
                        break;
                    }
            if (m_dragRailing >= 0) {
                m_dragBaluster = segment.baluster;
                m_dragY = y;
                m_mode = DRAG_BALUSTER;
            }
        }
    }
    SetCursorFor(m_mode, false);
}

void CStairGLPreview::PickStringer(int x, int y)
{
    m_mode = NAVIGATE;
    SetCursorFor(m_mode, false);
    if (!m_definition)
        return;
    const PREVIEW_VIEW view = CurrentView();
    const int pick = PickStairStringer(*m_definition, view, width(), height(), x, height() - y);
    if (pick < 0)
        return;
    const STAIR_PICK_FACE face = m_definition->PickFaces()[size_t(pick)];
    // The area index of the picked face may match no area; then nothing is switched and nothing is
    // regenerated.
    if (CStairArea* area = m_definition->FindAreaByIndex(face.area)) {
        area->SetStringerSwitch(size_t(face.contour), false);
        FacesChanged();
    }
}

void CStairGLPreview::mousePressEvent(QMouseEvent* event)
{
    QOpenGLWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_mode == PICK_BALUSTER) {
            m_dragRailing = m_dragLine = -1;
            PickBaluster(p.x(), p.y());
            return;
        }
        if (m_mode == PICK_STRINGER) {
            PickStringer(p.x(), p.y());
            return;
        }
        if (m_mode != NAVIGATE)
            return;
        m_leftDrag = true;
        m_rightDrag = false;
        m_lastX = p.x();
        m_lastY = p.y();
        SetCursorFor(m_mode, true);
    } else if (event->button() == Qt::RightButton && m_mode == NAVIGATE) {
        // The widget has the mouse until the button is released (Qt grabs it on press).
        m_rightDrag = true;
        m_leftDrag = false;
        m_lastRightY = p.y();
        SetCursorFor(m_mode, true);
    }
}

void CStairGLPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // The release ends the drag and goes no further (no context menu).
        m_rightDrag = false;
        SetCursorFor(m_mode, false);
        event->accept();
        return;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_leftDrag = false;
        if (m_mode == DRAG_BALUSTER)
            m_mode = NAVIGATE;
        SetCursorFor(m_mode, false);
    }
}

void CStairGLPreview::mouseMoveEvent(QMouseEvent* event)
{
    QOpenGLWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (m_mode == DRAG_BALUSTER) {
        // The line is looked up again by index on each move, with bounds checks, since the
        // definition's railings may have changed since the press.
        if (!m_definition || m_dragRailing < 0 || size_t(m_dragRailing) >= m_definition->Railings().size())
            return;
        CStairRailing& railing = *m_definition->Railings()[size_t(m_dragRailing)];
        if (size_t(m_dragLine) >= railing.Lines().size())
            return;
        CStairRailingLine& line = *railing.Lines()[size_t(m_dragLine)];
        std::vector<double> offsets = line.GetBalusterOffsets();
        if (m_dragBaluster < 0 || size_t(m_dragBaluster) >= offsets.size())
            return;
        // Each move adds only the pixels since the previous one. From a press at y 100, moves to
        // 104 and 110 add 4 and then 6 steps of kStairBalusterPerPixel, 10 in all; without the
        // update of m_dragY the first 4 would count twice.
        offsets[size_t(m_dragBaluster)] += kStairBalusterPerPixel * (p.y() - m_dragY);
        m_dragY = p.y();
        const double shift = offsets[size_t(m_dragBaluster)];
        line.SetBalusterOffsets(std::move(offsets));
        FacesChanged();
        if (m_shiftSink)
            m_shiftSink(FormatNumber(shift, "%f"));
        return;
    }
    if (m_leftDrag) {
        const int dx = p.x() - m_lastX, dy = p.y() - m_lastY;
        m_lastX = p.x();
        m_lastY = p.y();
        // Ctrl is read on each move, so pressing or releasing it switches between panning and
        // turning in mid-drag.
        if (ctrl)
            PanStairPreview(m_pan, m_camera.azimuth, dx, dy);
        else
            DragPreviewOrbit(m_camera, dx, dy);
        RedrawNow();
    } else if (m_rightDrag) {
        const int dy = p.y() - m_lastRightY;
        m_lastRightY = p.y();
        if (ctrl)
            PanStairPreviewHeight(m_pan, dy);
        else
            DragPreviewDistance(m_camera, dy);
        RedrawNow();
    }
}
