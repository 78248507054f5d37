#pragma once
// The label settings dialog: the colours, font, letter height and end mark that new labels
// take (the label defaults of the settings). "LABEL SETTINGS" opens it before placing a label.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CLabelSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13250,
        IDC_TEXT_COLOUR = 101,
        IDC_LINE_COLOUR = 102,
        IDC_FONT = 103,
        IDC_HEIGHT = 104,
        IDC_MARK_PLUS = 105,          // the end-mark radios, marks 1 to 4
        IDC_MARK_OPEN = 106,
        IDC_MARK_FILLED = 107,
        IDC_MARK_CLOSED = 108,
        IDC_MARK_LENGTH = 109,        // Y
        IDC_MARK_WIDTH = 110,         // X: the mark's full width
        IDC_GENERAL_GROUP = 120,
        IDC_MARK_GROUP = 121,
        IDC_LABEL_GROUP = 122,
    };

    explicit CLabelSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
};

// Runs the dialog on the label defaults; true on OK.
bool RunLabelSettingsDlg(CDrawWnd* window);
