#pragma once
// CGLPreviewButton: the 3D preview of a door/window type on the types page of the door and
// window settings. Dragging with the left button turns the camera about the type, dragging
// with the right button moves it nearer or farther. The camera is the application's: copied
// in when the control is made and back when it goes, so the preview reopens where it was
// left. The stair editor's preview asks for its pixel format the same way.

#include "render/PreviewCamera.h"

#include <QOpenGLWidget>
#include <QSurfaceFormat>

class CDoorWindowType;

class CGLPreviewButton : public QOpenGLWidget {
    Q_OBJECT
public:
    // The application's camera (may be null: the control then starts from the door/window
    // defaults and keeps its camera to itself).
    explicit CGLPreviewButton(PREVIEW_CAMERA* applicationCamera, QWidget* parent = nullptr);
    ~CGLPreviewButton() override;

    // RGBA with 24 colour bits, depth bits (32 asked for first), double buffering, a
    // compatibility profile for the fixed-function calls.
    static QSurfaceFormat SetupPixelFormat(int depthBits = 32);
    // True when the context got colour and depth bits the picture can use (24 depth bits
    // where 32 are not offered); otherwise shows "SetPixelFormat failed" and returns false.
    // Drawing goes on either way.
    static bool CheckPixelFormat(const QSurfaceFormat& given, bool contextValid);

    // The shown type (not owned); the owner calls this again after changing the type.
    void SetType(CDoorWindowType* type);
    CDoorWindowType* GetType() const { return m_type; }
    const PREVIEW_CAMERA& Camera() const { return m_camera; }
    bool IsLeftDragging() const { return m_leftDrag; }
    bool IsRightDragging() const { return m_rightDrag; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetDragCursor(bool dragging);

    CDoorWindowType* m_type = nullptr;
    bool m_leftDrag = false;
    bool m_rightDrag = false;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_lastRightY = 0;
    PREVIEW_CAMERA m_camera;
    PREVIEW_CAMERA* m_applicationCamera;
};
