#pragma once
// The hatch settings dialog: the hatch defaults that new hatches take. Parametric lines
// (crossing angle, both spacings), the angle, the hatch colour and the offset; the pattern
// file with its preview and scale; the bitmap pattern and its background colour. Spacings
// and the scale keep their old value when 0 or nothing is typed.

#include "widgets/ZelDialog.h"

class CDrawWnd;
class CHatchPreviewButton;

class CHatchSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10210,
        IDC_CROSSING_ANGLE = 10000,
        IDC_FIRST_SPACING = 10010,
        IDC_SECOND_SPACING = 10020,
        IDC_COLOUR = 10030,
        IDC_ANGLE = 10040,
        IDC_PATTERN_LIST = 10050,
        IDC_PREVIEW = 10060,
        IDC_SCALE = 10070,
        IDC_PATTERN_TEXT = 10080,
        IDC_BACKGROUND = 10100,
        IDC_OFFSET = 10110,
        IDC_BITMAP = 11110,
        IDC_PARAMETRIC_GROUP = 10001,
        IDC_PATTERN_GROUP = 10002,
        IDC_BITMAP_GROUP = 10003,
    };

    explicit CHatchSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    void OnBitmapPattern();
    void OnPatternSelected();

private:
    // Reads the preview's pattern, repaints it and shows its name and scale.
    void ShowPattern();

    CHatchPreviewButton* m_preview = nullptr;
};

// Runs the dialog on the hatch defaults; true on OK.
bool RunHatchSettingsDlg(CDrawWnd* window);
