#pragma once
// What a camera knows of the picture window tied to it (a perspective or OpenGL view made
// from the camera): the window forgets a camera that goes, and drops its renderer when the
// camera changes so that it builds its scene again. The picture windows implement it.

class CCameraView {
public:
    virtual ~CCameraView() = default;
    virtual void ForgetCamera() = 0;
    virtual void DropRenderer() = 0;
};
