#pragma once
// The camera animation ("Kamera Animasyonu Görüntüle") for a camera path: the frame count,
// first frame and frame rate of the render settings; "&Ön Görüntü" previews the flight as
// perspective lines at the frame rate (Esc asks to stop), OK asks for a BMP file name and
// ray-traces the frames into numbered files beside it, "&Ayarlar" opens the render settings.

#include "widgets/ZelDialog.h"

#include <QPointer>

#include <string>

class CCameraPath;
class CCameraView;
class CDrawWnd;

class CCameraAnimDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 10280 };
    enum { IDC_FRAMES = 101, IDC_PREVIEW = 102, IDC_FPS = 103, IDC_SETTINGS = 104, IDC_START = 105 };
    enum : int {
        IDS_RENDER = 21370,
        IDS_BMP_FILTER = 21270,
        IDS_PREVIEW_TITLE = 21470,
        IDS_SAVE_TITLE = 21480,
        IDS_BAD_FILE_NAME = 21490,
        IDS_STOP_QUESTION = 21500,
    };

    CCameraAnimDlg(CDrawWnd& window, CCameraPath& path, QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;

    // The flight as perspective lines at the frame rate of the edits.
    void Preview();
    // The frames ray-traced and written as BMP files named after the chosen path.
    void RenderFrames(const std::string& chosenPath);

    // The file of a frame: the chosen path's folder, the base and the number, filled with
    // zeros to eight characters, and ".bmp". A path without '/' comes back unchanged.
    static std::string MakeFrameName(const std::string& base, const std::string& chosenPath, int frame);
    // The base of the frame names: up to three characters of the chosen file's name, none
    // from its first '.' on.
    static std::string FrameBaseName(const std::string& chosenPath);

    // The window showing the frames, while it is open (null otherwise).
    CCameraView* View() const;

private:
    void SetView(CCameraView* view);
    void CloseView();

    CDrawWnd& m_window;
    CCameraPath& m_path;
    CCameraView* m_view = nullptr;
    // Set when the view is a window: it may be closed by the user meanwhile.
    QPointer<QObject> m_viewObject;
    bool m_viewIsObject = false;
};

// Runs the dialog (installed as the animation command's runner).
void RunCameraAnimDlg(CDrawWnd& window, CCameraPath& path);
