/*
 * Hands the drawing, right clicks and size changes of an OpenGL widget to the picture window that
 * owns it.
 */
#include "app/PictureGLView.h"

#include "app/PictureWnd.h"
#include "architecture/dialogs/GLPreviewButton.h"

#include <QMouseEvent>
#include <QResizeEvent>

CPictureGLView::CPictureGLView(CPictureWnd* owner) : QOpenGLWidget(owner), m_owner(owner)
{
    // Set here because a format has to be in place before the widget creates its context.
    setFormat(CGLPreviewButton::SetupPixelFormat(24));
    setFocusPolicy(Qt::StrongFocus);
}

void CPictureGLView::paintGL()
{
    m_owner->PaintGLView(*this);
}

void CPictureGLView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        m_owner->OnRButtonDown();
}

void CPictureGLView::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    m_owner->FitViewToClientArea();
}
