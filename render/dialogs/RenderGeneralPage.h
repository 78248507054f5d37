#pragma once
// The general page of the render settings sheet: the camera the picture is seen from (every
// camera of every story), the sun, night, selected objects only and the image size.

#include "widgets/ZelPropertyPage.h"

#include <vector>

class CLightSource;
class CRenderSettingsSheet;
class CStory;

class CRenderGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 122,
        IDC_X_RESOLUTION = 10000,
        IDC_NIGHT = 10060,
        IDC_SUN_AZIMUTH = 10070,
        IDC_SUN_ELEVATION = 10080,
        IDC_CAMERAS = 10100,
        IDC_Y_RESOLUTION = 10110,
        IDC_CAMERA_X = 10130,
        IDC_CAMERA_Y = 10140,
        IDC_CAMERA_Z = 10150,
        IDC_SELECTED_ONLY = 10230,
        IDS_NO_CAMERA = 21350,
        IDS_RENDER = 21370,
        IDS_PERSPECTIVE = 21380,
        IDS_CAMERA = 21390,
    };
    struct CAMERA {
        CLightSource* camera;
        CStory* story;
    };

    explicit CRenderGeneralPage(CRenderSettingsSheet* sheet);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override { Apply(); }
    // Refuses a picture side beyond the largest with a message; the page then stays.
    bool OnKillActive() override;
    // Stores the page (OK and "&Render"), when the user saw it.
    void Apply();
    bool WasShown() const { return m_shown; }
    const std::vector<CAMERA>& Cameras() const { return m_cameras; }

private:
    int SelectedCamera() const;
    void ShowCameraPosition();

    CRenderSettingsSheet* m_sheet;
    std::vector<CAMERA> m_cameras;
    bool m_shown = false;
};
