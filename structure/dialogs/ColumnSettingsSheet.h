#pragma once
// The column settings sheet "Kolon Ayarları": the general page (sizes, offsets, levels, growth
// directions, the name or the next column number, plaster, colours, hatch, circle point count)
// and the advanced page (name and size labels, their fonts and offsets, the surface texture),
// both editing the column record of the settings block. For the defaults it runs with no
// column and shows the window's column counter; for one column it shows that column's name.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <cstdint>
#include <memory>
#include <string>

class CColumn;
class CDrawWnd;

class CColumnGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 132,
        IDC_XLENGTH = 10000,
        IDC_YLENGTH = 10010,
        IDC_DELTAX = 10051,
        IDC_DELTAY = 10020,
        IDC_UPPER_ELEVATION = 10040,
        IDC_ELEVATION = 10030,
        IDC_POLYGON = 10060,
        IDC_GROWS_PX = 10080,
        IDC_GROWS_PY = 10070,
        IDC_GROWS_NX = 10090,
        IDC_GROWS_NY = 10100,
        IDC_NAME_PREFIX = 10050,
        IDC_NAME = 10130,
        IDC_PLASTER = 10160,
        IDC_PLASTER_COLOUR = 10140,
        IDC_PLASTER_THICKNESS = 10150,
        IDC_OUTLINE_COLOUR = 10120,
        IDC_PATTERN = 11130,
        IDC_CIRCLE_POINTS = 10290,
        IDC_SIZES_GROUP = 10001,
        IDC_GROWTH_GROUP = 10002,
        IDC_PLASTER_GROUP = 10003,
    };
    static constexpr size_t kMaxNameChars = 28;

    CColumnGeneralPage(CDrawWnd* window, uint8_t editFlag, std::string* nameBuffer, CColumn* column);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    void OnPattern();
    void OnPolygonColumn();

private:
    CDrawWnd* m_window;
    uint8_t m_editFlag;
    std::string* m_nameBuffer;
    CColumn* m_column;
    int32_t m_pattern = 25047;
    int32_t m_hatchColour0 = 2;
    int32_t m_hatchColour1 = 7;
};

class CColumnAdvancedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 133,
        IDC_NAME_HEIGHT = 10170,
        IDC_NAME_COLOUR = 10180,
        IDC_NAME_FONT = 10190,
        IDC_NAME_X = 10260,
        IDC_NAME_Y = 10270,
        IDC_SIZE_X = 10240,
        IDC_SIZE_Y = 10250,
        IDC_SIZE_HEIGHT = 10200,
        IDC_SIZE_COLOUR = 10210,
        IDC_SIZE_FONT = 10220,
        IDC_TEXTURE = 10230,
        IDC_NAME_GROUP = 10171,
        IDC_COORDINATES_GROUP = 10172,
        IDC_SIZE_GROUP = 10173,
        IDC_TEXTURE_GROUP = 10174,
    };

    CColumnAdvancedPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CColumnSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 69 };
    // The slot of the application's remembered pages that this sheet uses.
    static constexpr int kLastPageSlot = 4;

    CColumnSettingsSheet(CDrawWnd* window, uint8_t editFlag, std::string* nameBuffer, CColumn* column,
                         QWidget* parent = nullptr);
    ~CColumnSettingsSheet() override;

    CColumnGeneralPage& General() { return *m_general; }
    CColumnAdvancedPage& Advanced() { return *m_advanced; }

private:
    std::unique_ptr<CColumnGeneralPage> m_general;
    std::unique_ptr<CColumnAdvancedPage> m_advanced;
};

// "COLUMN SETTINGS" and the object edit of one column: OK applies the sheet to the record and,
// for a column, the record to the column.
bool RunColumnSettingsSheetDlg(CDrawWnd* window, CColumn* column);
