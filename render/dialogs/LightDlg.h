#pragma once
// The light and camera settings dialog: the defaults new light sources (point, directed,
// cone) or cameras take, and through the object edit command a single object's values. Only
// the values of the kind can be edited; an upward angle beyond +-90 degrees is not taken.

#include "widgets/ZelDialog.h"

#include <cstdint>

class CDrawWnd;

class CLightDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDC_HEIGHT = 3001,
        IDC_UP_ANGLE = 3002,
        IDC_NUMBER = 3003,
        IDC_TILT = 3004,
        IDC_DRAW_COLOUR = 3005,
        IDC_LIGHT_COLOUR = 3006,
        IDC_ACTIVE_BY_DAY = 3007,
        IDC_DIRECTION = 3008,
        IDC_CONE_ANGLE = 3009,
        IDC_ATTENUATION = 3010,
        IDC_INTENSITY = 3011,
        IDC_NUMBER_LABEL = 3012,
        IDC_TEXT_COLOUR = 30029,
    };
    enum : int {
        IDS_POINT_TITLE = 21300,
        IDS_DIRECTED_TITLE = 21310,
        IDS_CONE_TITLE = 21320,
    };

    // The dialog of that id (10260 lights, 10270 cameras) on the defaults of the kind.
    CLightDlg(QWidget* parent, int dialogId, int32_t kind);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    int32_t m_kind;
};

// Runs the dialog on the defaults of the kind; true on OK.
bool RunLightDlgModal(CDrawWnd* window, int dialogId, int32_t kind);
