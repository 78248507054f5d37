#pragma once
// The define-axis dialog "Aks Tanımla": one row of typed values makes one axis, either
// parallel to a named axis at a distance ("Ötele", "Delta") or from coordinates by direction
// type ("Tip": 1 horizontal through Y1, 2 vertical through X1, 3 and 4 oblique from (X1, Y1)
// to (X2, Y2)). Each confirmed row is one undo step and advances the window's axis naming;
// a row that makes no axis shows "Hatalı giriş !" and the dialog stays open.

#include "widgets/ZelDialog.h"

#include <string>

class CAxis;
class CDrawWnd;
class CGridListCtrl;

class CDefineAxisDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 13670, IDC_GRID = 10000, IDS_BAD_INPUT = 23540 };
    enum { COL_NAME = 0, COL_REFERENCE = 1, COL_DELTA = 2, COL_TYPE = 3, COL_X1 = 4, COL_Y1 = 5, COL_X2 = 6, COL_Y2 = 7 };

    explicit CDefineAxisDlg(CDrawWnd& window, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    int OnCellInfo(CCellInfo& info) override;

    // The generation of the row's axis; each true on success.
    bool GenerateAxis();
    bool OffsetFromAxis(const CAxis& reference);
    bool CreateAxis(double x1, double y1, double x2, double y2);

    CGridListCtrl* Grid() const;

private:
    CDrawWnd& m_window;
};

// "DEFAXIS": the dialog for the window.
void RunDefineAxisDialog(CDrawWnd& window);
