#pragma once
// CStairGLPreview: the 3D preview of the stair editor. Dragging with the left button turns the
// camera about the stair, with the right button moves it nearer or farther; with Ctrl both
// pan instead. In baluster moving mode a click takes the nearest baluster and dragging moves
// it along its line; in stringer hiding mode a click hides the stringer it hits. The camera is
// the application's: copied in when the control is made and back when it goes.

#include "render/PreviewCamera.h"
#include "stair/StairPreviewDrawing.h"

#include <QOpenGLWidget>

#include <cstdint>
#include <functional>
#include <string>

class CStairDefinition;

class CStairGLPreview : public QOpenGLWidget {
    Q_OBJECT
public:
    enum Mode : int { NAVIGATE = 0, PICK_BALUSTER = 1, DRAG_BALUSTER = 2, PICK_STRINGER = 3 };

    // The application's camera (may be null: the control then starts from the stair defaults
    // and keeps its camera to itself).
    explicit CStairGLPreview(PREVIEW_CAMERA* applicationCamera, QWidget* parent = nullptr);
    ~CStairGLPreview() override;

    void SetDefinition(CStairDefinition* definition);
    CStairDefinition* GetDefinition() const { return m_definition; }
    void EnterBalusterMode();
    void EnterStringerMode();
    Mode GetMode() const { return m_mode; }
    // The faces changed: the next frame compiles them again.
    void DiscardList() { m_list.stale = true; }
    bool IsListStale() const { return m_list.stale; }
    void RedrawNow() { update(); }
    // Told the dragged baluster's shift as text ("%f", trailing zeros removed).
    void SetShiftSink(std::function<void(const std::string&)> sink) { m_shiftSink = std::move(sink); }

    const PREVIEW_CAMERA& Camera() const { return m_camera; }
    const POINT3D& Pan() const { return m_pan; }
    // The view of the current camera for this control's size.
    PREVIEW_VIEW CurrentView();

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetCursorFor(Mode mode, bool dragging);
    void PickBaluster(int x, int y);
    void PickStringer(int x, int y);
    void FacesChanged();

    CStairDefinition* m_definition = nullptr;
    Mode m_mode = NAVIGATE;
    bool m_leftDrag = false;
    bool m_rightDrag = false;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_lastRightY = 0;
    PREVIEW_CAMERA m_camera;
    PREVIEW_CAMERA* m_applicationCamera;
    POINT3D m_pan;
    // The dragged baluster: its line (by railing and line index) and its place on it.
    int m_dragRailing = -1;
    int m_dragLine = -1;
    int32_t m_dragBaluster = -1;
    int m_dragY = 0;
    STAIR_GL_LIST m_list;
    std::function<void(const std::string&)> m_shiftSink;
};
