#pragma once
// The fillet and chamfer settings: the two chamfer distances and the fillet radius, shown from
// the settings when it opens and written back on OK; Cancel changes nothing.

#include "widgets/ZelDialog.h"

class CFilletChamferDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13650,
        IDC_CHAMFER_GROUP = 10001,
        IDC_FILLET_GROUP = 10002,
        IDC_CHAMFER_1 = 10000,
        IDC_CHAMFER_2 = 10010,
        IDC_RADIUS = 10020,
    };

    explicit CFilletChamferDlg(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
};
