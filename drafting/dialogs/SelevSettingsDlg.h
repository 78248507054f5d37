#pragma once
// The section level settings dialog: the defaults new section level marks take (number
// style, triangle proportion, side and fill, sizes in millimetres, decimals, colours, font).
// "SELEV SETTINGS" opens it before placing a mark.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CSelevSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10170,
        IDC_FONT = 1000,
        IDC_STYLE_5 = 1006,       // text styles: 1010 is style 1, down to 1006 for style 5
        IDC_STYLE_4 = 1007,
        IDC_STYLE_3 = 1008,
        IDC_STYLE_2 = 1009,
        IDC_STYLE_1 = 1010,
        IDC_PROPORTION_1 = 1011,
        IDC_PROPORTION_2 = 1012,
        IDC_PROPORTION_3 = 1013,
        IDC_SIDE_ABOVE = 1014,
        IDC_SIDE_BELOW = 1015,
        IDC_FILL_OUTLINE = 1016,
        IDC_FILL_FILLED = 1017,
        IDC_HEIGHT = 1018,
        IDC_TRIANGLE_COLOUR = 1019,
        IDC_LINE_COLOUR = 1020,
        IDC_TEXT_COLOUR = 1021,
        IDC_EXTENSION = 1022,
        IDC_LENGTH = 1023,
        IDC_SIZE = 1024,
        IDC_DECIMALS = 1025,
        IDC_OFFSET_X = 1026,
        IDC_OFFSET_Y = 1027,
        IDC_STYLE_GROUP = 1030,
        IDC_SIDE_GROUP = 1031,
        IDC_PROPORTION_GROUP = 1032,
        IDC_FILL_GROUP = 1033,
        IDC_COLOUR_GROUP = 1034,
        IDC_FONT_GROUP = 1035,
    };

    explicit CSelevSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
};

// Runs the dialog on the section level defaults; true on OK.
bool RunSelevSettingsDlg(CDrawWnd* window);
