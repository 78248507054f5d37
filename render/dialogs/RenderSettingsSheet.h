#pragma once
// The render settings sheet: the camera, image size, sun, effects, fog, sky and ground of a
// picture, edited in the render settings record before a picture is made. Its "&Render"
// button ends it with the answer 25, which alone makes the picture. The render commands open
// it in mode 0 (ray-traced picture), 1 (perspective lines) or 2 (OpenGL view); the camera
// animation opens it for settings only (no "&Render", no camera needed).

#include "widgets/ZelPropertySheet.h"

#include <cstdint>
#include <memory>
#include <string>

class CLightSource;
class CRenderGeneralPage;
class CRenderOpenGLPage;
class CRenderRayTracePage;

class CRenderSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum : int { IDS_CAPTION = 65, IDS_RENDER = 66, ID_RENDER = 25 };
    enum : int32_t { MODE_RENDER = 0, MODE_PERSPECTIVE = 1, MODE_OPENGL = 2 };

    // title: receives the picture's title when a camera was chosen; may be null.
    CRenderSettingsSheet(QWidget* parent, int32_t mode, std::string* title, bool settingsOnly);
    ~CRenderSettingsSheet() override;

    bool OnInitDialog() override;
    // Opens the sheet: IDCANCEL at once when the general page found no camera to render from.
    int DoModal() override;

    int32_t GetMode() const { return m_mode; }
    bool IsSettingsOnly() const { return m_settingsOnly; }
    std::string* GetTitleBuffer() const { return m_title; }
    // Set by the general page when there is no camera to render from.
    void SetCloseAtOnce() { m_closeAtOnce = true; }
    CRenderGeneralPage* GeneralPage() const { return m_general.get(); }
    // The camera the general page rendered from, once it stored; null before.
    CLightSource* ChosenCamera() const { return m_chosenCamera; }
    void SetChosenCamera(CLightSource* camera) { m_chosenCamera = camera; }
    CRenderRayTracePage* RayTracePage() const { return m_rayTrace.get(); }

protected:
    bool OnCommand(int id, int code) override;

private:
    // Stores the pages the user saw.
    void ApplyShownPages();

    int32_t m_mode;
    std::string* m_title;
    bool m_settingsOnly;
    bool m_closeAtOnce = false;
    CLightSource* m_chosenCamera = nullptr;
    std::unique_ptr<CRenderGeneralPage> m_general;
    std::unique_ptr<CRenderRayTracePage> m_rayTrace;
    std::unique_ptr<CRenderOpenGLPage> m_openGl;
};

// Runs the sheet; 25 after "&Render", IDOK or IDCANCEL. camera, when given, receives the
// camera chosen (null when none was stored).
int RunRenderSettingsSheet(int32_t mode, std::string* title, bool settingsOnly, CLightSource** camera = nullptr);
