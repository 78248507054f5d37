#pragma once
// The axis settings sheet "Aks Ayarları": the general page (name of the edited axis, the
// window's axis naming, labels shown, coordinate text and its unit, stretching to the axis
// border and the two extensions), the label page (radius, height, colours, font, label
// positions, horizontal text) and the advanced page (coordinate text colour, font, distance
// and height; line types and colours inside and outside the contour). It always edits the
// axis record of the settings block and the window's naming state; for one axis also its name.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <memory>
#include <string>

class CDrawWnd;

class CAxisGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 127,
        IDC_NAME = 10040,
        IDC_INDEX_ON = 10240,
        IDC_INDEX_TEXT = 10250,
        IDC_LETTERS = 10260,
        IDC_NUMBERS = 10270,
        IDC_NUMBER = 10220,
        IDC_LETTER = 10230,
        IDC_LEFT_LABEL = 10190,
        IDC_RIGHT_LABEL = 10180,
        IDC_INFO = 10100,
        IDC_CM = 1050,
        IDC_M = 1051,
        IDC_EXTEND = 10280,
        IDC_LEFT_DELTA = 10290,
        IDC_RIGHT_DELTA = 10300,
        IDC_NAMING_GROUP = 10241,
        IDC_UNIT_GROUP = 10101,
    };
    static constexpr size_t kMaxNameChars = 4;

    CAxisGeneralPage(CDrawWnd* window, std::string* axisName);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    CDrawWnd* m_window;
    std::string* m_axisName;
};

class CAxisLabelPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 128,
        IDC_RADIUS = 10210,
        IDC_HEIGHT = 10211,
        IDC_AUTO_HEIGHT = 10031,
        IDC_CIRCLE_COLOUR = 10200,
        IDC_TEXT_COLOUR = 10060,
        IDC_FONT = 10130,
        IDC_LEFT_X = 10170,
        IDC_LEFT_Y = 10160,
        IDC_RIGHT_X = 10150,
        IDC_RIGHT_Y = 10140,
        IDC_HORIZONTAL = 10030,
    };
    CAxisLabelPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    void OnAutoHeight();
};

class CAxisAdvancedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 131,
        IDC_INFO_COLOUR = 10050,
        IDC_INFO_FONT = 10120,
        IDC_INFO_DISTANCE = 10090,
        IDC_INFO_HEIGHT = 10110,
        IDC_INNER_TYPE = 10080,
        IDC_INNER_COLOUR = 10010,
        IDC_INNER_SHOWN = 10000,
        IDC_OUTER_TYPE = 10070,
        IDC_OUTER_COLOUR = 10020,
    };
    CAxisAdvancedPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
};

class CAxisSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 68 };
    static constexpr int kLastPageSlot = 5;

    // The window and the name stay the caller's and must outlive the sheet.
    CAxisSettingsSheet(CDrawWnd* window, std::string* axisName, QWidget* parent = nullptr);
    ~CAxisSettingsSheet() override;

    CAxisGeneralPage& General() { return *m_general; }
    CAxisLabelPage& Label() { return *m_label; }
    CAxisAdvancedPage& Advanced() { return *m_advanced; }

private:
    std::unique_ptr<CAxisGeneralPage> m_general;
    std::unique_ptr<CAxisLabelPage> m_label;
    std::unique_ptr<CAxisAdvancedPage> m_advanced;
};

// "AXIS SETTINGS" (no name) and the object edit of an axis; true on OK.
bool RunAxisSettingsSheetDlg(CDrawWnd* window, std::string* axisName);
