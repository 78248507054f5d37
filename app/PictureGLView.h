#pragma once
// The client area of an OpenGL view: shows the window's picture, and while its camera moves
// draws the kept scene straight into its own compatibility-profile context (no read-back),
// so that a dragged camera is followed at the speed of the drawing alone.

#include <QOpenGLWidget>

class CPictureWnd;

class CPictureGLView : public QOpenGLWidget {
public:
    explicit CPictureGLView(CPictureWnd* owner);

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CPictureWnd* m_owner;
};
