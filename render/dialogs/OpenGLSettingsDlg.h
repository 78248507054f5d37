#pragma once
// The OpenGL display settings: display mode, shading, texture mapping, the largest texture
// size, the depth range and fast camera movement, stored in the render settings. A new
// largest texture size empties the texture cache, so that textures are resampled to it.

#include "widgets/ZelDialog.h"

class COpenGLSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 13660 };
    enum {
        IDC_TEXTURE_NONE = 10000,
        IDC_TEXTURE_NEAREST = 10010,
        IDC_TEXTURE_LINEAR = 10020,
        IDC_SHADE_FLAT = 10030,
        IDC_SHADE_SMOOTH = 10040,
        IDC_TEXTURE_EXPONENT = 10050,
        IDC_TEXTURE_SIZE_LABEL = 10060,
        IDC_FAST_CAMERA = 10100,
        IDC_NEAR = 10110,
        IDC_FAR = 10120,
        IDC_WIREFRAME = 10130,
        IDC_HIDDEN_LINE = 10140,
        IDC_SOLID = 10150,
        IDC_DISPLAY_GROUP = 10160,
        IDC_SHADING_GROUP = 10170,
        IDC_TEXTURE_GROUP = 10180,
    };

    explicit COpenGLSettingsDlg(QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;

private:
    // "= 2^k x 2^k pixels" for the exponent typed, k within 3..12.
    void UpdateSizeLabel();
};

// Runs the dialog; true on OK.
bool RunOpenGLSettingsDlg(QWidget* parent);
