#pragma once
// The settings sheets of the beam family: "Kiriş Ayarları" (general, texts, fonts and statics
// pages), "Bağ Kirişi Ayarları" and "Panel Ayarları" (general, texts and fonts pages). One
// implementation serves all three; a table of what differs (record, caption, labels, name
// counter and prefix, the tie beams' constructive box, the statics page) drives it. Each page
// reads its record when the sheet opens and writes it on OK; Cancel writes nothing. For the
// defaults the name field is the window's counter of the kind; for one member it is that
// member's name.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"
#include "model/Settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBeam;
class CDrawWnd;

// What the sheets of the three kinds do differently.
struct MEMBER_SHEET_KIND {
    SettingsRecord record;
    int captionId;
    int lastPageSlot;
    unsigned generalPage, textsPage, fontsPage;
    const char* widthLabel;
    const char* heightLabel;
    const char* elevationLabel;
    const char* colourLabel;
    const char* nameLabel;
    const char* prefix;
    int counter;                 // the window's naming counter of the kind
    const char* combinedSample;  // the texts page's radio texts
    const char* nameSample;
    const char* sizeSample;
    const char* nameGroup;       // the fonts page's group boxes
    const char* sizeGroup;
    bool constructiveBox;        // tie beams: "Ko&nstrüktif"
    bool staticsPage;            // beams only
};

const MEMBER_SHEET_KIND& BeamSheetKind();
const MEMBER_SHEET_KIND& TieBeamSheetKind();
const MEMBER_SHEET_KIND& PanelSheetKind();
// The kind whose record is the one given; the beam's for any other record.
const MEMBER_SHEET_KIND& MemberSheetKind(SettingsRecord record);

class CBeamGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDC_WIDTH = 10180,
        IDC_HEIGHT = 10170,
        IDC_ELEVATION = 10070,
        IDC_COLOUR = 10130,
        IDC_PATTERN = 11140,
        IDC_TOP = 10160,
        IDC_BOTTOM = 10150,
        IDC_MIDDLE = 10140,
        IDC_DEFINED = 10010,
        IDC_OFFSET = 10020,
        IDC_TEXTURE = 10060,
        IDC_NAME_PREFIX = 10050,
        IDC_NAME = 10190,
        IDC_CONSTRUCTIVE = 10660,
        IDC_ALIGNMENT_GROUP = 10011,
        IDC_NAME_GROUP = 10012,
    };
    // The alignment modes of the radio buttons.
    enum : int32_t { MODE_TOP = 0, MODE_BOTTOM = 1, MODE_MIDDLE = 2, MODE_DEFINED = 3 };
    static constexpr size_t kMaxNameChars = 28;

    CBeamGeneralPage(const MEMBER_SHEET_KIND& kind, CDrawWnd* window, std::string* nameBuffer);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    void OnMode(int32_t mode);
    void OnWidthChange();
    void OnPattern();

    int32_t GetMode() const { return m_mode; }
    double GetWorkingWidth() const { return m_width; }
    double GetWorkingOffset() const { return m_offset; }

private:
    // Reads the width and sets the offset by the mode, showing it for top, bottom and middle.
    void ApplyMode();
    void ShowPattern();

    const MEMBER_SHEET_KIND& m_kind;
    CDrawWnd* m_window;
    std::string* m_nameBuffer;
    double m_width = 0.0;
    double m_offset = 0.0;
    int32_t m_mode = MODE_TOP;
    int32_t m_pattern = 25004;
    int32_t m_patternForeground = 4;
    int32_t m_patternBackground = 7;
    bool m_initialising = false;
};

class CBeamTextsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDC_TOGETHER = 10560,
        IDC_CORNER_0 = 10420,
        IDC_CORNER_1 = 10400,
        IDC_CORNER_2 = 10410,
        IDC_CORNER_3 = 10390,
        IDC_NAME_LEFT = 10440,
        IDC_NAME_RIGHT = 10430,
        IDC_SIZE_LEFT = 10460,
        IDC_SIZE_RIGHT = 10450,
        IDC_CORNER_GROUP = 10561,
        IDC_NAME_GROUP = 10562,
        IDC_SIZE_GROUP = 10563,
    };
    explicit CBeamTextsPage(const MEMBER_SHEET_KIND& kind);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    const MEMBER_SHEET_KIND& m_kind;
    unsigned char m_together = 1;
};

class CBeamFontsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDC_NAME_HEIGHT = 10380,
        IDC_NAME_COLOUR = 10360,
        IDC_NAME_FONT = 10370,
        IDC_NAME_X = 10230,
        IDC_NAME_Y = 10220,
        IDC_SIZE_HEIGHT = 10290,
        IDC_SIZE_COLOUR = 10340,
        IDC_SIZE_FONT = 10350,
        IDC_SIZE_X = 10210,
        IDC_SIZE_Y = 10200,
        IDC_NAME_GROUP = 10381,
        IDC_SIZE_GROUP = 10382,
    };
    explicit CBeamFontsPage(const MEMBER_SHEET_KIND& kind);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    const MEMBER_SHEET_KIND& m_kind;
};

class CBeamStaticsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 173,
        IDC_WALL_LOAD = 10580,
        IDC_BENT_UP_ANGLE = 10590,
        IDC_SHARE_MIN = 10600,
        IDC_SHARE_MAX = 10610,
        IDC_DOUBLE_STIRRUPS = 10650,
        IDC_DOUBLE_BENT_UP = 10620,
    };
    CBeamStaticsPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CBeamSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    // For the defaults (no name buffer) or for the member whose name the buffer holds.
    CBeamSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent = nullptr);
    // The sheet of any of the three kinds.
    CBeamSettingsSheet(const MEMBER_SHEET_KIND& kind, CDrawWnd* window, std::string* nameBuffer,
                       QWidget* parent);
    ~CBeamSettingsSheet() override;

    const MEMBER_SHEET_KIND& Kind() const { return m_kind; }
    CBeamGeneralPage& General() { return *m_general; }
    CBeamTextsPage& Texts() { return *m_texts; }
    CBeamFontsPage& Fonts() { return *m_fonts; }
    // Null for tie beams and panels.
    CBeamStaticsPage* Statics() { return m_statics.get(); }

private:
    const MEMBER_SHEET_KIND& m_kind;
    std::unique_ptr<CBeamGeneralPage> m_general;
    std::unique_ptr<CBeamTextsPage> m_texts;
    std::unique_ptr<CBeamFontsPage> m_fonts;
    std::unique_ptr<CBeamStaticsPage> m_statics;
};

class CTieBeamSettingsSheet : public CBeamSettingsSheet {
    Q_OBJECT
public:
    CTieBeamSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent = nullptr);
};

class CPanelSettingsSheet : public CBeamSettingsSheet {
    Q_OBJECT
public:
    CPanelSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent = nullptr);
};

// The beam commands' settings options and the object edit of one member: OK applies the
// sheet to the kind's record and, for a member, the record to the member.
bool RunMemberSettingsSheetDlg(CDrawWnd* window, SettingsRecord record, CBeam* member);
