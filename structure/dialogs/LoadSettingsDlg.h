#pragma once
// The load settings dialog: G and Q of point and line loads, their colour and the switch for
// the moments from the eccentricity of point loads, edited in the load record of the
// settings. The object edit of a load runs it on a record that holds the load's own values.

#include "widgets/ZelDialog.h"

#include <cstdint>

class CDrawWnd;

class CLoadSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13430,
        IDC_COLOUR = 10000,
        IDC_POINT_G = 10010,
        IDC_POINT_Q = 10020,
        IDC_LINE_G = 10030,
        IDC_LINE_Q = 10040,
        IDC_DISP = 1053,
        IDC_POINT_GROUP = 10001,
        IDC_LINE_GROUP = 10002,
        IDC_COLOUR_GROUP = 10003,
    };

    explicit CLoadSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    uint8_t m_disp = 0;
};

// Runs the dialog on the load record; true on OK.
bool RunLoadSettingsDlg(CDrawWnd* window);
