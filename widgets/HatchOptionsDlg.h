#pragma once
// The hatch options dialog: the shared picker of one of the 62 plan hatch pattern bitmaps
// (25000 to 25061), optionally with a hatch colour and a background colour. The caller sets
// the three values, runs it and reads them back after OK. Without colours (the hatch
// settings dialog, the section pages) the colour controls are hidden and disabled.

#include "widgets/ZelDialog.h"

#include <cstdint>

class CHatchOptionsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10360,
        IDC_SWATCHES = 100,       // the place of the 62 swatches
        IDC_HATCH_COLOUR = 101,
        IDC_GROUND_COLOUR = 102,
        IDC_ACTIVE = 105,
        IDC_ACTIVE_GROUP = 106,
        IDC_HATCH_COLOUR_TEXT = 10000,
        IDC_GROUND_COLOUR_TEXT = 10010,
        IDC_FIRST_SWATCH = 25000,
        IDC_LAST_SWATCH = 25061,
        // A colour button without its own popup posts its id + 1.
        ID_HATCH_COLOUR = 102,
        ID_GROUND_COLOUR = 103,
    };

    CHatchOptionsDlg(QWidget* parent, bool coloursShown);

    int32_t m_hatchColour = 500;
    int32_t m_backgroundColour = 7;
    int32_t m_activePattern = 25001;

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    void OnColour(int buttonId);
    // Both colour buttons into the colour fields.
    void ReadColours();
    void ShowActive();

    bool m_coloursShown;
};
