#pragma once
// The wall parameters dialog "Duvar  Parametreleri" of WALLEDIT: shows the values of the
// first picked wall; every value whose box is ticked is written into all picked walls that
// are still selected when OK is pressed, as one undo step.

#include "widgets/ZelDialog.h"
#include "architecture/WallEditCommand.h"

#include <vector>

class CDrawWnd;

class CWallParamsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10540,
        IDC_ANGLE_ON = 20010,
        IDC_ANGLE = 20090,
        IDC_LENGTH_ON = 20020,
        IDC_LENGTH = 20000,
        IDC_THICKNESS_ON = 20030,
        IDC_THICKNESS = 20100,
        IDC_HEIGHT_ON = 20040,
        IDC_HEIGHT = 20110,
        IDC_PLASTER_ON = 20050,
        IDC_PLASTER = 20160,
        IDC_HATCH_ON = 20080,
        IDC_HATCH = 20060,
        IDC_COLOUR_ON = 20070,
        IDC_COLOUR = 20120,
        ID_COLOUR_CLICKED = 20121,
        IDC_PLASTER_ALL = 20140,
        IDC_PLASTER_NONE = 20130,
        IDC_PLASTER_PLASTERED = 20150,
    };

    CWallParamsDlg(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    // The geometric edits of one item's wall.
    void SetWallAngle(WALLEDIT_ITEM& item, double angle);
    void SetWallLength(WALLEDIT_ITEM& item, double length);
    void SetWallThickness(WALLEDIT_ITEM& item, double thickness);

    // What OK would write (the ticks, the edits, the plaster choice, colour and hatch).
    WALL_PARAMS_CHOICE Choice() const;

private:
    void OnValueCheck(int checkId);
    void OnPlasterChoice(int id);
    void CheckPlasterChoice(int id);
    void OnColour();
    void OnHatch();
    void ShowHatch(int32_t pattern, int32_t colour, int32_t background);

    CDrawWnd* m_window;
    std::vector<WALLEDIT_ITEM>& m_items;
    WALL_PARAMS_CHOICE m_initial;
    WALL_PARAMS_CHOICE m_current;
    int m_lastPlasterChoice = IDC_PLASTER_PLASTERED;
};

// Runs the dialog for the items; true on OK.
bool RunWallParamsDialogDlg(CDrawWnd* window, std::vector<WALLEDIT_ITEM>& items);
