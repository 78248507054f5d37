#pragma once
// "İlkel Obje Ayarları": the colour, line type and line thickness that new lines, arcs,
// circles, curves and freehand lines take (the primitive fields of the drafting defaults).
// The placing commands open it from their context toolbars.

#include "widgets/ZelDialog.h"

class CPrimitiveSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13140,
        IDC_COLOUR = 10000,
        IDC_LINE_TYPE = 10010,
        IDC_THICKNESS = 1015,
    };
    // Widths offered in the thickness box.
    static constexpr int kMaxListedThickness = 30;
    // The longest texts taken from the boxes.
    static constexpr int kLineTypeChars = 26;
    static constexpr int kThicknessChars = 9;

    explicit CPrimitiveSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
};

class CDrawWnd;

// Runs the dialog over the drafting defaults; true on OK. The window is the one whose
// command asked (the defaults are the program's, not the window's).
bool RunPrimitiveSettingsDialog(CDrawWnd& window);
