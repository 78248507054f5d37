#pragma once
// The drawing limits dialog "Çizim Sınırları Ayarları": shows the window's own view window
// and takes new corners. The corners always become the drawing limits of the global settings
// (the view window of every new window); they go to this window only, or, with "Bütün
// Pencerelere Uygula" ticked, to every window of the project, which is then regenerated.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CDrawingLimitsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10250,
        IDC_MIN_X = 25100,
        IDC_MIN_Y = 25101,
        IDC_MAX_X = 25102,
        IDC_MAX_Y = 25103,
        IDC_APPLY_TO_ALL = 25104,
        IDC_X_HEAD = 30,
        IDC_Y_HEAD = 31,
        IDC_LOWER_LEFT = 32,
        IDC_UPPER_RIGHT = 33,
    };

    explicit CDrawingLimitsDlg(CDrawWnd& window, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    // The state of the check box, kept between uses of the dialog (ticked at start).
    static bool AppliesToAllWindows();
    static void SetAppliesToAllWindows(bool on);

private:
    CDrawWnd& m_window;
};

// Runs the dialog for the window; true on OK.
bool RunDrawingLimitsDialog(CDrawWnd& window);
