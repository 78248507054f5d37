#pragma once
// The OpenGL page of the render settings sheet: one button for the OpenGL view settings,
// which opens that dialog once it is installed.

#include "widgets/ZelPropertyPage.h"

class CRenderOpenGLPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int { IDD = 124, IDC_OPENGL_SETTINGS = 10250 };

    CRenderOpenGLPage();
    bool OnInitDialog() override;
};
