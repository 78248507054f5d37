#pragma once
// "Sürekli Temel Ayarları": the strip foundation sheet with its general page (section, flanges,
// eccentricity, level, name, colours), its advanced page (name and size labels) and its
// statics page (bent-up bars). It always edits STRIP_FOUNDATION_DEFAULTS; each page reads the
// record when the sheet opens and writes it on OK, Cancel writes nothing. For the defaults the
// name field is the window's foundation counter; for one foundation it is that one's name.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <cstdint>
#include <memory>
#include <string>

class CDrawWnd;
class CStripFoundation;

class CStripFoundationGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 117,
        IDC_UPPER_H1 = 10100,
        IDC_UPPER_H2 = 10090,
        IDC_UPPER_PROJECTION = 10080,
        IDC_UNDER_H1 = 10070,
        IDC_UNDER_H2 = 10010,
        IDC_UNDER_PROJECTION = 10020,
        IDC_WIDTH = 10120,
        IDC_HEIGHT = 10110,
        IDC_ELEVATION = 10460,
        IDC_UPPER = 10170,
        IDC_UNDER = 10160,
        IDC_MIDDLE = 10150,
        IDC_DEFINED = 10140,
        IDC_DELTA = 10130,
        IDC_NAME_PREFIX = 10190,
        IDC_NAME = 10180,
        IDC_INNER_COLOUR = 10030,
        IDC_OUTER_COLOUR = 10040,
        IDC_ECCENTRICITY_GROUP = 10131,
        IDC_NAME_GROUP = 10181,
        IDC_SKETCH = 10001,
    };
    // The eccentricity modes of the four radios.
    enum : int32_t { MODE_UPPER = 0, MODE_UNDER = 1, MODE_MIDDLE = 2, MODE_DEFINED = 3 };
    static constexpr size_t kMaxNameChars = 29;

    CStripFoundationGeneralPage(CDrawWnd* window, std::string* nameBuffer);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    void OnMode(int32_t mode);

    // The mode an eccentricity describes for a width, in the order of the radios' test.
    static int32_t ModeOf(double delta, double width);
    int32_t GetMode() const { return m_mode; }
    double GetWorkingWidth() const { return m_width; }
    double GetWorkingDelta() const { return m_delta; }

private:
    // Reads the width and sets the eccentricity by the mode, showing it unless user-defined.
    void ApplyMode();

    CDrawWnd* m_window;
    std::string* m_nameBuffer;
    double m_width = 0.0;
    double m_delta = 0.0;
    int32_t m_mode = MODE_UPPER;
    bool m_initialising = false;
};

class CStripFoundationAdvancedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 118,
        IDC_NAME_HEIGHT = 10270,
        IDC_NAME_COLOUR = 10280,
        IDC_NAME_FONT = 10290,
        IDC_NAME_X = 10300,
        IDC_NAME_Y = 10310,
        IDC_NAME_UPPER = 10370,
        IDC_NAME_UNDER = 10380,
        IDC_SIZE_UPPER = 10390,
        IDC_SIZE_UNDER = 10400,
        IDC_SIZE_HEIGHT = 10320,
        IDC_SIZE_COLOUR = 10330,
        IDC_SIZE_FONT = 10340,
        IDC_SIZE_X = 10350,
        IDC_SIZE_Y = 10360,
        IDC_TOGETHER = 10410,
        IDC_CORNER_0 = 10420,
        IDC_CORNER_1 = 10430,
        IDC_CORNER_2 = 10440,
        IDC_CORNER_3 = 10450,
        IDC_NAME_GROUP = 10271,
        IDC_SIZE_GROUP = 10321,
        IDC_NAME_SIDE_GROUP = 10371,
        IDC_SIZE_SIDE_GROUP = 10391,
        IDC_CORNER_GROUP = 10421,
    };
    CStripFoundationAdvancedPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    unsigned char m_together = 1;
};

class CStripFoundationStaticsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 119,
        IDC_BENT_UP_ANGLE = 10470,
        IDC_SHARE_MIN = 10480,
        IDC_SHARE_MAX = 10490,
        IDC_DOUBLE_BENT_UP = 10500,
    };
    CStripFoundationStaticsPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CStripFoundationSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 61 };
    static constexpr int kLastPageSlot = 8;

    // For the defaults (no name buffer) or for the foundation whose name the buffer holds.
    CStripFoundationSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent = nullptr);
    ~CStripFoundationSettingsSheet() override;

    CStripFoundationGeneralPage& General() { return *m_general; }
    CStripFoundationAdvancedPage& Advanced() { return *m_advanced; }
    CStripFoundationStaticsPage& Statics() { return *m_statics; }

private:
    std::unique_ptr<CStripFoundationGeneralPage> m_general;
    std::unique_ptr<CStripFoundationAdvancedPage> m_advanced;
    std::unique_ptr<CStripFoundationStaticsPage> m_statics;
};

// The "FOUNDATION SETTINGS" sheet and the object edit of one foundation: OK applies the sheet
// to the record and, for a foundation, the record to the foundation; the record itself comes
// back as it was for one foundation.
bool RunStripFoundationSheetDlg(CDrawWnd* window, CStripFoundation* foundation);
