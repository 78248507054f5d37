#pragma once
// The structural slab settings sheet "Döşeme Ayarları": five pages over the record of
// structural and raft slabs (general values and the name or the next slab number; label
// circle, colours and font; ribbed sizes; waffle sizes; the finite element width). For the
// defaults it shows "D" and the window's slab counter; for one slab it shows the slab's name.
// OK writes every page into the record; Cancel writes nothing; no slab is touched here.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <cstdint>
#include <memory>
#include <string>

class CDrawWnd;
class CSlab;

class CSlabGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 137,
        IDC_NAME = 10000,
        IDC_COVERING_LOAD = 10010,
        IDC_LIVE_LOAD = 10020,
        IDC_COLOUR = 10030,
        IDC_LEVEL = 10040,
        IDC_NAME_PREFIX = 10050,
        IDC_THICKNESS = 10051,
        IDC_TEXTURE = 10100,
        IDC_TEXTURE_GROUP = 10101,
        IDC_NAME_LABEL = 10001,
        IDC_DRAW_TEXT = 1031,
    };
    static constexpr size_t kMaxNameChars = 28;

    CSlabGeneralPage(CDrawWnd* window, std::string* name);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    CDrawWnd* m_window;
    std::string* m_name;
};

class CSlabAdvancedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 138,
        IDC_CIRCLE_DIAMETER = 10060,
        IDC_NAME_COLOUR = 10070,
        IDC_PARAMETER_COLOUR = 10080,
        IDC_FONT = 10090,
        IDC_CIRCLE_COLOUR = 10250,
        IDC_CIRCLE_PICTURE = 13065,
    };

    CSlabAdvancedPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CSlabRibbedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 139,
        IDC_D1 = 10120,
        IDC_D2 = 10130,
        IDC_W = 10140,
        IDC_H = 10150,
        IDC_COLOUR = 10160,
        IDC_TYPICAL2 = 10280,
        IDC_TYPICAL1 = 10290,
        IDC_TYPICAL1_COUNT = 10320,
        IDC_TYPICAL2_COUNT = 10330,
    };

    CSlabRibbedPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CSlabWafflePage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 140,
        IDC_D1A = 10170,
        IDC_D2A = 10180,
        IDC_WA = 10190,
        IDC_D1B = 10200,
        IDC_D2B = 10210,
        IDC_WB = 10220,
        IDC_H = 10230,
        IDC_COLOUR = 10240,
        IDC_TYPICAL_X = 10260,
        IDC_TYPICAL_Y = 10270,
        IDC_TYPICAL1_COUNT = 10340,
        IDC_TYPICAL2_COUNT = 10350,
        IDC_GROUP_A = 10171,
        IDC_GROUP_B = 10201,
    };

    CSlabWafflePage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CSlabStaticPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 141,
        IDC_ELEMENT_WIDTH = 10300,
        IDC_SHOW_AXES = 10310,
    };
    // An element width left at (or near) zero becomes this.
    static constexpr double kDefaultElementWidth = 0.25;

    CSlabStaticPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
};

class CSlabSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 79 };
    // The slot of the application's remembered pages that this sheet uses.
    static constexpr int kLastPageSlot = 12;

    // name: the slab name to edit, or null for the defaults (the counter is edited then).
    CSlabSettingsSheet(CDrawWnd* window, std::string* name, QWidget* parent = nullptr);
    ~CSlabSettingsSheet() override;

private:
    std::unique_ptr<CSlabGeneralPage> m_general;
    std::unique_ptr<CSlabAdvancedPage> m_advanced;
    std::unique_ptr<CSlabRibbedPage> m_ribbed;
    std::unique_ptr<CSlabWafflePage> m_waffle;
    std::unique_ptr<CSlabStaticPage> m_static;
};

// The rib and waffle widths and gaps as typed: a value not above zero would let no layout
// end, so the previous value stays.
void ReadPositiveDouble(const CDlgItemHost& host, int id, double* target);

// "SLAB SETTINGS" and the object edit of one slab: the sheet of the kind (room slabs the
// architectural one, structural and raft slabs this one). For a slab the record holds the
// slab while the sheet runs; OK loads it back into the slab with the edited name, and the
// record is put back in either case.
bool RunSlabSettingsSheetDlg(CDrawWnd* window, int32_t kind, CSlab* slab);
