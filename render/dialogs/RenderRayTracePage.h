#pragma once
// The ray-trace page of the render settings sheet: shadows, anti-alias, fast render, fog with
// its colour and distances, brightness, ground level and texture, and the sky (plain blue or
// a picture chosen with "Se&ç", stored at once).

#include "widgets/ZelPropertyPage.h"

#include <string>

class CBitmapButton3D;
class CRenderSettingsSheet;
class CTextureButton;

class CRenderRayTracePage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 123,
        IDC_FOG_MIN = 10010,
        IDC_FOG_MAX = 10020,
        IDC_FOG = 10030,
        IDC_ANTI_ALIAS = 10040,
        IDC_FOG_COLOUR = 10050,
        IDC_APPROX_SHADOWS = 10090,
        IDC_SHADOWS = 10120,
        IDC_GROUND_TEXTURE = 10160,
        IDC_FAST_RENDER = 10170,
        IDC_BRIGHTNESS = 10180,
        IDC_PLAIN_SKY = 10190,
        IDC_SKY_BITMAP = 10200,
        IDC_CHOOSE_SKY = 10210,
        IDC_SKY_PREVIEW = 10220,
        IDC_GROUND_LEVEL = 10240,
        IDS_BMP_FILTER = 21270,
        IDS_LOAD_BMP = 21430,
        IDS_BAD_FILE_NAME = 21490,
    };
    // Chooses a picture file for the sky; true with the path. The file dialog by default;
    // tests install their own. Returns the chooser it replaces.
    using SkyChooser = bool (*)(QWidget* owner, std::string& path);
    static SkyChooser SetSkyChooser(SkyChooser chooser);

    explicit CRenderRayTracePage(CRenderSettingsSheet* sheet);
    ~CRenderRayTracePage() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override { Apply(); }
    // Stores the page (OK and "&Render"), when the user saw it.
    void Apply();
    bool WasShown() const { return m_shown; }
    // "Se&ç": a chosen path that fits the record is stored at once and previewed; a longer
    // one is refused (21490).
    void ChooseSky();

private:
    void EnableFogDistances();
    void EnableApproximateShadows();

    CRenderSettingsSheet* m_sheet;
    CTextureButton* m_groundTexture = nullptr;
    CBitmapButton3D* m_skyPreview = nullptr;
    bool m_shown = false;
};
