#pragma once
// The drawing aids dialog "Çizim Yardımcıları": ortho, grid lock, the axis border and
// contour, the grid and its spacings, and the joints of the active drawing window. Its values
// go into the window and, as the defaults of windows made later, into the global settings.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CDrawingAidsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10150,
        IDC_MODES_GROUP = 25100,
        IDC_ORTHO = 25101,
        IDC_JOINTS = 25102,
        IDC_AXIS_BORDER = 25103,
        IDC_CONTOUR = 25104,
        IDC_GRID = 25105,
        IDC_SPACING_X = 25106,
        IDC_SPACING_Y = 25107,
        IDC_LOCK_GROUP = 25108,
        IDC_GRID_LOCK = 25109,
        IDC_GRID_GROUP = 25110,
        IDC_AXIS_GROUP = 25111,
        IDC_SPACING_X_LABEL = 30,
        IDC_SPACING_Y_LABEL = 31,
    };

    explicit CDrawingAidsDlg(CDrawWnd& window, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // Erases the grid at the old spacings and draws it at the new ones (each only while the
    // grid is shown), stores the spacings and the check boxes in the window and in the
    // global settings. A spacing of 0 (or an empty box) keeps the one there was.
    void OnOK() override;

private:
    CDrawWnd& m_window;
};

// Runs the dialog for the window; true on OK.
bool RunDrawingAidsDialog(CDrawWnd& window);
