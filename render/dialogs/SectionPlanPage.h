#pragma once
// The section sheet's "Plan" page: how the section line shows on the plans: the labels' font,
// height and offset, the end marks' size and style, the line type and the colours.

#include "widgets/ZelPropertyPage.h"

class CSectionPlanPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 135,
        IDC_FONT = 10015,
        IDC_TEXT_HEIGHT = 10016,
        IDC_LINE_TYPE = 10017,
        IDC_MARK_STROKE = 10018,
        IDC_MARK_OPEN = 10019,
        IDC_MARK_FILLED = 10020,
        IDC_MARK_SIZE = 10021,
        IDC_LINE_COLOUR = 10022,
        IDC_TEXT_COLOUR = 10023,
        IDC_TEXT_OFFSET = 10024,
        IDC_MARK_GROUP = 10025,
    };

    CSectionPlanPage();
    bool OnInitDialog() override;
    void OnOK() override;
};
