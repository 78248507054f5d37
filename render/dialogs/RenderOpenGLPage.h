#pragma once
// The OpenGL page of the render settings sheet: one button that opens the OpenGL view settings.

#include "widgets/ZelPropertyPage.h"

class CRenderOpenGLPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 124, IDC_OPENGL_SETTINGS = 10250 };

    CRenderOpenGLPage();
    bool OnCommand(int id, int code) override;
};
