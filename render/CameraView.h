#pragma once
// A picture window as the camera commands and the animation see it: a perspective or OpenGL
// view made from a camera, or a picture that a ray tracer draws into. The window forgets a
// camera that goes, drops its renderer when the camera changes so that it builds its scene
// again, and follows a camera that moves. The picture windows implement it; the application
// installs the opener that makes one.

#include <cstdint>
#include <string>

class CLightSource;
class CRenderer;

class CCameraView {
public:
    enum : int32_t { MODE_PICTURE = 0, MODE_PERSPECTIVE = 1, MODE_OPENGL = 2 };

    virtual ~CCameraView() = default;
    virtual void ForgetCamera() = 0;
    virtual void DropRenderer() = 0;
    // Ties the view to the camera both ways (null: to none).
    virtual void SetCamera(CLightSource* camera) = 0;
    // The camera moved or turned: the view is drawn again at once from where it stands now,
    // from the kept scene and with the live-camera flag set for the time of the drawing.
    virtual void FollowCamera() = 0;
    virtual void SetViewTitle(const std::string& title) = 0;
    // Ray-traces the renderer's scene into the window's picture, showing rows as they come;
    // false when the user stopped it. The renderer stays the caller's.
    virtual bool RayTraceInto(CRenderer& renderer) = 0;
    // The picture as a 24-bit BMP file; false (reported) when it cannot be written.
    virtual bool SavePicture(const std::string& path) = 0;
    // Closes the window, which goes.
    virtual void CloseView() = 0;
};

// Opens a picture window of the mode with the title and picture size; the application
// installs it (returns the opener it replaces). Without one nothing opens.
using CameraViewOpener = CCameraView* (*)(int32_t mode, const std::string& title, int width, int height);
CameraViewOpener SetCameraViewOpener(CameraViewOpener opener);
CCameraView* OpenCameraView(int32_t mode, const std::string& title, int width, int height);
