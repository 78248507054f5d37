#pragma once
// The roof settings dialog: level, slab thickness, gutter size, eave offset, colours, the
// gutter switch and the two textures of new roofs, edited in the roof record of the settings.
// A thickness or gutter size typed as 0 keeps the previous value.

#include "widgets/ZelDialog.h"

#include <cstdint>

class CDrawWnd;

class CRoofSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10380,
        IDC_THICKNESS = 100,
        IDC_ELEVATION = 101,
        IDC_TEXTURE = 102,
        IDC_COLOUR = 103,
        IDC_GUTTER = 104,
        IDC_EAVE_OFFSET = 105,
        IDC_GUTTER_WIDTH = 106,
        IDC_GUTTER_HEIGHT = 107,
        IDC_GUTTER_COLOUR = 108,
        IDC_GUTTER_TEXTURE = 109,
        IDC_PARAMETERS_GROUP = 50,
        PIC_PARAMETERS = 13122,
        IDC_COLOUR_GROUP = 1001,
        IDC_GUTTER_COLOUR_GROUP = 1002,
        IDC_TEXTURE_GROUP = 1003,
        IDC_GUTTER_TEXTURE_GROUP = 1004,
    };

    explicit CRoofSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    uint8_t m_gutter = 0;
};

// Runs the dialog on the roof record; true on OK.
bool RunRoofSettingsDlg(CDrawWnd* window);
