#pragma once
// The areas page of the stair editor: one flight at a time (landings are not listed), with
// which of riser count, rise or tread drives its steps, the top-tread and riser options,
// winder balancing, step numbers and the section break. The resulting riser count, rise and
// tread and four step measures follow the user's typing.

#include "widgets/ZelPropertyPage.h"

#include <cstdint>
#include <vector>

class CStairArea;
class CStairEditSheet;

class CStairAreasPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 183,
        IDC_NEXT = 10360,
        IDC_PREVIOUS = 10370,
        IDC_AREA = 10380,
        IDC_BY_COUNT = 10390,
        IDC_BY_RISE = 10400,
        IDC_BY_TREAD = 10410,
        IDC_COUNT = 10420,
        IDC_RISE = 10430,
        IDC_TREAD = 10440,
        IDC_TOP_TREAD = 10450,
        IDC_FIRST_RISER = 10460,
        IDC_LAST_RISER = 10470,
        IDC_SKEW_BEGIN = 10480,
        IDC_SKEW_END = 10490,
        IDC_SKEW_CONSTANT = 10500,
        IDC_SKEW_LINEAR = 10510,
        IDC_SKEW_NONLINEAR = 10520,
        IDC_MIN_TREAD = 10530,
        IDC_NUMBER_LEFT = 10540,
        IDC_NUMBER_RIGHT = 10550,
        IDC_NUMBER_LOT = 10560,
        IDC_NUMBER_X = 10570,
        IDC_NUMBER_Y = 10580,
        IDC_NUMBER_GLOBAL = 10590,
        IDC_NUMBER_ANGLE = 10600,
        IDC_HAS_BREAK = 10610,
        IDC_FONT = 10740,
        IDC_FONT_HEIGHT = 10750,
        IDC_BREAK_ARROW = 10760,
        IDC_BREAK_RATIO = 10770,
        IDC_BREAK_EXTENSION = 10780,
        IDC_BREAK_ANGLE = 10790,
        IDC_BREAK_DELTA = 10800,
        IDC_SLOPE = 10860,
        IDC_B_2R = 10870,
        IDC_B_MINUS_R = 10880,
        IDC_B_PLUS_R = 10890,
        IDC_STEPS_GROUP = 12020,
        IDC_SKEW_GROUP = 12021,
        IDC_NUMBERS_GROUP = 12022,
        IDC_BREAK_GROUP = 12023,
        IDC_BREAK_PICTURE = 12007,
    };

    explicit CStairAreasPage(CStairEditSheet& sheet);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

    // The flights the combo lists, in the definition's order.
    const std::vector<CStairArea*>& Areas() const { return m_areas; }
    bool IsReady() const { return m_ready; }

    // The controls into the sheet's current area.
    void StoreCurrentArea();
    // The area's values into the controls; with select, the combo shows its name.
    void ShowArea(CStairArea* area, bool select);
    // The tick: the current area stored, the computed values shown where nothing was typed,
    // the step measures updated.
    void Refresh();
    void UpdateDerived();
    // The construction page's rule for the three riser options.
    void EnableRiserOptions(int32_t method);

private:
    void SwitchTo(CStairArea* area, bool select);
    void OnDrivingRadio(int radio);
    void OnDrivingBox(int box);
    void EnableBreakItems(bool on);

    CStairEditSheet& m_sheet;
    std::vector<CStairArea*> m_areas;
    bool m_ready = false;
};
