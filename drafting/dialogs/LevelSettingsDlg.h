#pragma once
// The level mark settings dialog: the defaults new level marks take (frame, sign, symbol size
// and type, angle, colours, font, letter height, text offsets). "LDIM SETTINGS" opens it
// before placing a mark.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CLevelSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10230,
        IDC_FONT = 11000,
        IDC_TYPE_1 = 11001,           // symbol types 1 to 5: 11001 to 11005
        IDC_TYPE_5 = 11005,
        IDC_NO_SIGN = 11006,
        IDC_SIGN = 11007,
        IDC_FRAME_OFF = 11008,
        IDC_FRAME_ON = 11009,
        IDC_SYMBOL_COLOUR = 11010,
        IDC_TEXT_COLOUR = 11011,
        IDC_SIZE = 11012,
        IDC_ANGLE = 11013,
        IDC_HEIGHT = 11014,
        IDC_OFFSET_X = 11015,
        IDC_OFFSET_Y = 11016,
        IDC_FRAME_GROUP = 11020,
        IDC_MARK_GROUP = 11021,
        IDC_COLOUR_GROUP = 11022,
        IDC_SIGN_GROUP = 11023,
        IDC_FONT_GROUP = 11024,
        IDC_TYPE_GROUP = 11025,
        IDC_OFFSET_GROUP = 11026,
    };

    explicit CLevelSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
};

// Runs the dialog on the level mark defaults; true on OK.
bool RunLevelSettingsDlg(CDrawWnd* window);
