#pragma once
// The roof plane settings dialog: level, thickness, slope, the reference line switch, the
// colour and the texture of new roof planes, edited in the roof plane record of the
// settings. A thickness typed as 0 keeps the previous value.

#include "widgets/ZelDialog.h"

#include <cstdint>

class CDrawWnd;

class CRoofPlaneSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13260,
        IDC_ELEVATION = 101,
        IDC_THICKNESS = 102,
        IDC_COLOUR = 103,
        IDC_SLOPE = 105,
        IDC_TEXTURE = 106,
        IDC_SHOW_REFERENCE = 108,
        IDC_TEXTURE_GROUP = 1001,
    };

    explicit CRoofPlaneSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    uint8_t m_showReference = 0;
};

// Runs the dialog on the roof plane record; true on OK.
bool RunRoofPlaneSettingsDlg(CDrawWnd* window);
