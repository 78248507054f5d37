#pragma once
// The section perspective "Kesit Perspektif": one of the project's sections and one of the
// cameras of its stories; OK cuts the section and shows the cut from the camera, ray traced or
// as perspective lines, as the opener asked.

#include "widgets/ZelDialog.h"

#include <cstdint>
#include <vector>

class CLightSource;

class CSectionViewDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 13120, IDC_SECTIONS = 10000, IDC_CAMERAS = 10010 };
    static constexpr int kMaxCameras = 255;

    // kind: CRenderer::KIND_RAY_TRACE or KIND_PERSPECTIVE.
    CSectionViewDlg(QWidget* parent, int32_t kind);

    bool OnInitDialog() override;
    void OnOK() override;

    int32_t GetKind() const { return m_kind; }
    // After OK: the chosen section and camera (-1 and null when none).
    int ChosenSection() const { return m_section; }
    const CLightSource* ChosenCamera() const { return m_camera; }
    const std::vector<const CLightSource*>& Cameras() const { return m_cameras; }

private:
    int32_t m_kind;
    std::vector<const CLightSource*> m_cameras;
    int m_section = -1;
    const CLightSource* m_camera = nullptr;
};

// What 11570 "Kesit Render" (ray trace) and 11580 "Kesit Perspektif" (lines) run: the dialog,
// then the cut on the active drawing window.
void RunSectionViewDlg(int32_t kind);
