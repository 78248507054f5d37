#pragma once
// The section sheet's "Kesit" page: the colours of cut, seen and far lines with the far
// distance, and per hatch kind (concrete, walls, roofs) whether cut outlines are hatched, the
// pattern file, the colour, vector or bitmap style and the bitmap pattern.

#include "widgets/ZelPropertyPage.h"

#include <cstdint>

class CSectionHatchPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 136,
        IDC_CUT_COLOUR = 10034,
        IDC_VISIBLE_COLOUR = 10035,
        IDC_FAR_COLOUR = 10036,
        IDC_FAR_DISTANCE = 10037,
        IDC_WALL_HATCH = 10038,
        IDC_ROOF_HATCH = 10039,
        IDC_CONCRETE_HATCH = 10040,
        IDC_WALL_PATTERN = 10041,
        IDC_ROOF_PATTERN = 10042,
        IDC_CONCRETE_BITMAP = 10043,
        IDC_CONCRETE_VECTOR = 10044,
        IDC_ROOF_BITMAP = 10045,
        IDC_ROOF_VECTOR = 10046,
        IDC_WALL_VECTOR = 10047,
        IDC_WALL_BITMAP = 10048,
        IDC_ROOF_FILE = 10049,
        IDC_WALL_FILE = 10050,
        IDC_CONCRETE_FILE = 10051,
        IDC_CONCRETE_PATTERN = 10052,
        IDC_CONCRETE_COLOUR = 10053,
        IDC_WALL_COLOUR = 10054,
        IDC_ROOF_COLOUR = 10055,
        IDC_CONCRETE_GROUP = 10060,
        IDC_WALL_GROUP = 10061,
        IDC_ROOF_GROUP = 10062,
    };
    enum : uint8_t { STYLE_VECTOR = 22, STYLE_BITMAP = 23 };

    CSectionHatchPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    // Opens the hatch options on the kind's bitmap pattern (0 concrete, 1 walls, 2 roofs).
    void OnPattern(int kind);
    void ShowPattern(int kind);

    int32_t m_patterns[3] = {25050, 25000, 25000};
};
