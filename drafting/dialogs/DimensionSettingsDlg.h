#pragma once
// The dimension settings dialog of intersection dimensioning: the heights, spacing, digits,
// unit, colours, marks, text offset, chains and font of the dimension defaults, in one page.
// Lengths that the drawing keeps in drawing units are shown in millimetres where they are
// small (text height, tick size, overshoot, text offset).

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CDimensionSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13520,
        IDC_LINE_COLOUR = 10000,
        IDC_MARK_COLOUR = 10010,
        IDC_DIGITS = 10030,
        IDC_DETAIL = 10060,
        IDC_TOTAL = 10090,
        IDC_TEXT_HEIGHT = 10100,
        IDC_CHAIN_SPACING = 10120,
        IDC_CENTIMETRES = 10130,
        IDC_METRES = 10150,
        IDC_TICK_SIZE = 10170,
        IDC_OVERSHOOT = 10190,
        IDC_FONT = 10200,
        IDC_TEXT_COLOUR = 10210,
        IDC_TEXT_OFFSET = 10240,
        IDC_UNIT_GROUP = 10901,
        IDC_COLOUR_GROUP = 10902,
        IDC_SIZES_GROUP = 10903,
        IDC_PLACEMENT_GROUP = 10904,
        IDC_CHAINS_GROUP = 10905,
        IDC_FONT_GROUP = 10906,
    };

    explicit CDimensionSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    unsigned char m_totalOn = 0;
    unsigned char m_detailOn = 0;
};

// Runs the dialog on the dimension defaults; true on OK.
bool RunDimensionSettingsDlg(CDrawWnd* window);
