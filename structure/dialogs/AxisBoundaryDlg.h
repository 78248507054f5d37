#pragma once
// The axis boundary dialog "Aks Sınırı Ayarları": the four margins by which the axis border
// stands off the story contour. A change of any margin is one undo step and regenerates the
// window, which stretches the axes to the new border; unchanged margins change nothing.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CAxisBoundaryDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 10010, IDC_LEFT = 26100, IDC_RIGHT = 26200, IDC_TOP = 26300, IDC_BOTTOM = 26400 };

    explicit CAxisBoundaryDlg(CDrawWnd& window, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDrawWnd& m_window;
};

// "AXISBORDER": the dialog for the window.
void RunAxisBoundaryDialog(CDrawWnd& window);
