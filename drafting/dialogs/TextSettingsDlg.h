#pragma once
// The text settings dialog: the colour, font, letter height and line spacing that new texts
// take (the text defaults of the settings). "TEXT SETTINGS" opens it before placing a text.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CTextSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13280,
        IDC_COLOUR = 10000,
        IDC_FONT = 10010,
        IDC_LINE_SPACING = 10020,
        IDC_HEIGHT = 10030,
        IDC_COLOUR_GROUP = 10001,
        IDC_FONT_GROUP = 10011,
    };

    explicit CTextSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
};

// Runs the dialog on the text defaults; true on OK.
bool RunTextSettingsDlg(CDrawWnd* window);
