#pragma once
// The construction page of the stair editor: the construction method, the finish and landing
// dimensions, the stair's elevation, the railing's surface count, where step numbers stop,
// the section line and the two finish lines.

#include "widgets/ZelPropertyPage.h"

#include <cstdint>

class CStairEditSheet;

class CStairConstructionPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 182,
        IDC_METHOD_0 = 10230,   // + 10 per method, up to 3
        IDC_D1 = 10270,
        IDC_D2 = 10280,
        IDC_D3 = 10290,
        IDC_SURFACES = 10300,
        IDC_LK1 = 10310,
        IDC_LK2 = 10320,
        IDC_ELEVATION = 10330,
        IDC_NUMBER_LIMIT = 10340,
        IDC_SECTION_LINE = 10350,
        IDC_FINISH1_FULL = 10640,
        IDC_FINISH1_RATIO = 10650,
        IDC_FINISH1_CONSTANT = 10660,
        IDC_FINISH1_PAR1 = 10670,
        IDC_FINISH1_PAR2 = 10680,
        IDC_FINISH2_FULL = 10690,
        IDC_FINISH2_RATIO = 10700,
        IDC_FINISH2_CONSTANT = 10710,
        IDC_FINISH2_PAR1 = 10720,
        IDC_FINISH2_PAR2 = 10730,
        IDC_THICKNESS = 10850,
        IDC_METHOD_GROUP = 12010,
        IDC_STEP_GROUP = 12011,
        IDC_FINISH_PICTURE = 13306,
        IDC_STRINGER_PICTURE = 13307,
        IDC_OTHER_GROUP = 12012,
        IDC_FINISH1_GROUP = 12013,
        IDC_FINISH2_GROUP = 12014,
    };
    // A railing has at least this many surfaces around its handrail.
    static constexpr int32_t kMinRailingSurfaces = 3;

    explicit CStairConstructionPage(CStairEditSheet& sheet);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

    // Every control into the definition (the tick and OK).
    void Apply();
    // The method the radios show (0 to 3).
    int32_t CheckedMethod() const;
    // Enables D1 to D3 here and the riser options of the areas page for the method.
    void EnableForMethod(int32_t method);

private:
    CStairEditSheet& m_sheet;
};
