#pragma once
// The wall settings sheet "Duvar Ayarları": the general page (thickness, height, weight,
// elevation, colour, hatch, alignment of the body on the axis, plaster, surface texture) and
// the advanced page (the extra levels at the four corners of the wall's elevation view),
// both editing the wall record of the settings, from which every new wall takes its values.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <cstdint>
#include <memory>

class CDrawWnd;

class CWallGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 120,
        IDC_THICKNESS = 10110,
        IDC_HEIGHT = 10100,
        IDC_WEIGHT = 10190,
        IDC_ELEVATION = 10040,
        IDC_COLOUR = 10050,
        IDC_PATTERN = 11120,
        IDC_UPPER = 10080,
        IDC_LOWER = 10070,
        IDC_CENTRE = 10060,
        IDC_DEFINED = 10000,
        IDC_DELTA = 10010,
        IDC_PLASTER = 10130,
        IDC_PLASTER_THICKNESS = 10120,
        IDC_PLASTER_COLOUR = 10020,
        IDC_TEXTURE = 10030,
        IDC_ALIGNMENT_GROUP = 10001,
        IDC_PLASTER_GROUP = 10002,
    };
    enum { IDS_DELTA_TOO_LARGE = 20170 };
    // The alignment choices: delta 0, delta = thickness, half the thickness, as typed.
    enum Alignment : int32_t { ALIGN_UPPER = 0, ALIGN_LOWER = 1, ALIGN_CENTRE = 2, ALIGN_DEFINED = 3 };

    CWallGeneralPage();

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    // The thickness copy from its edit and the delta copy by the alignment choice, shown in
    // the defined-value edit unless typed there.
    void UpdateAlignment();
    void OnPattern();

    int32_t GetAlignment() const { return m_alignment; }
    double GetThicknessCopy() const { return m_thickness; }
    double GetDeltaCopy() const { return m_delta; }

private:
    void SetAlignment(int32_t choice);
    double m_thickness = 0.0;
    double m_delta = 0.0;
    int32_t m_alignment = ALIGN_UPPER;
    int32_t m_pattern = 25000;
    int32_t m_hatchColour = 3;
    int32_t m_hatchBackground = 7;
};

class CWallAdvancedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 121,
        IDC_LEFT_TOP = 10180,
        IDC_LEFT_BOTTOM = 10160,
        IDC_RIGHT_TOP = 10150,
        IDC_RIGHT_BOTTOM = 10170,
        IDC_GROUP = 10001,
        PIC_LEVELS = 13121,
    };
    CWallAdvancedPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CWallSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 62 };
    // The slot of the application's remembered pages that this sheet uses.
    static constexpr int kLastPageSlot = 10;

    explicit CWallSettingsSheet(QWidget* parent = nullptr);
    ~CWallSettingsSheet() override;

    CWallGeneralPage& General() { return *m_general; }
    CWallAdvancedPage& Advanced() { return *m_advanced; }

private:
    std::unique_ptr<CWallGeneralPage> m_general;
    std::unique_ptr<CWallAdvancedPage> m_advanced;
};

// Runs the sheet on the wall record; true on OK.
bool RunWallSettingsSheetDlg(CDrawWnd* window);
