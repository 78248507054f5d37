#pragma once
// The dimension settings sheet "Ölçülendirme Ayarları": the general page (end mark, the chains
// drawn, text height and place, extension lines, colours, offset placement, units, columns and
// plasters) and the advanced page (font and the small lengths), both editing the dimension
// defaults from which new dimensions take their settings. Lengths shown in "mm" are stored in
// metres; the text gap is kept in millimetres as typed.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <memory>

class CDrawWnd;

class CDimensionGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 187,
        IDC_COLOUR_LINE = 10000,
        IDC_COLOUR_MARK = 10010,
        IDC_DIGITS = 10030,
        IDC_OFFSET_PLACEMENT = 10040,
        IDC_CONSIDER_COLUMNS = 10050,
        IDC_DETAIL = 10060,
        IDC_AXIS = 10070,
        IDC_WALL_TOTAL = 10080,
        IDC_TOTAL = 10090,
        IDC_TEXT_HEIGHT = 10100,
        IDC_OFFSET_DISTANCE = 10110,
        IDC_CHAIN_SPACING = 10120,
        IDC_CENTIMETRES = 10130,
        IDC_CONSIDER_PLASTERS = 10140,
        IDC_METRES = 10150,
        IDC_COLOUR_TEXT = 10210,
        IDC_EXTENSION_NONE = 10250,
        IDC_EXTENSION_BARS = 10260,
        IDC_EXTENSION_FIXED = 10270,
        IDC_EXTENSION_OBJECT = 10280,
        IDC_TEXT_ABOVE = 10290,
        IDC_TEXT_ON = 10300,
        IDC_TEXT_BELOW = 10310,
        IDC_MARK_STROKE = 10320,
        IDC_MARK_CIRCLE = 10330,
        // Group boxes (radios of one group exclude each other).
        IDC_MARK_GROUP = 10001,
        IDC_CHAINS_GROUP = 10002,
        IDC_TEXT_GROUP = 10003,
        IDC_EXTENSION_GROUP = 10004,
        IDC_COLOUR_GROUP = 10005,
        IDC_UNIT_GROUP = 10006,
    };

    CDimensionGeneralPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
};

class CDimensionAdvancedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 188,
        IDC_EXTENSION_OVERSHOOT = 10020,
        IDC_TEXT_GAP = 10160,
        IDC_TICK_SIZE = 10170,
        IDC_OBJECT_GAP = 10180,
        IDC_LINE_OVERSHOOT = 10190,
        IDC_FONT = 10200,
        IDC_TEXT_OFFSET = 10240,
        // Group boxes, apart from the first page's (the sheet finds controls by id).
        IDC_SIZES_GROUP = 10007,
        IDC_PLACING_GROUP = 10008,
    };

    CDimensionAdvancedPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CDimensionSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 91 };
    // The slot of the application's remembered pages that this sheet uses.
    static constexpr int kLastPageSlot = 14;

    explicit CDimensionSettingsSheet(QWidget* parent = nullptr);
    ~CDimensionSettingsSheet() override;

    CDimensionGeneralPage& General() { return *m_general; }
    CDimensionAdvancedPage& Advanced() { return *m_advanced; }

private:
    std::unique_ptr<CDimensionGeneralPage> m_general;
    std::unique_ptr<CDimensionAdvancedPage> m_advanced;
};

// "DIMENSION SETTINGS": the sheet on the dimension defaults; true on OK.
bool RunDimensionSettingsSheet(CDrawWnd* window);
