#pragma once
// "Pencere Seçimi": the two corners of the plot window typed as numbers, or "<< Seç" to pick
// them on the drawing (the dialog then ends with IDC_PICK).

#include "widgets/ZelDialog.h"

class CPlotWindowDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10300,
        IDC_X1 = 25102,
        IDC_Y1 = 25103,
        IDC_X2 = 25104,
        IDC_Y2 = 25105,
        IDC_PICK = 25106,
        IDC_FIRST_GROUP = 25107,
        IDC_SECOND_GROUP = 25108,
    };

    explicit CPlotWindowDlg(QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
};
