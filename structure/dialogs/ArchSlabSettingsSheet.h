#pragma once
// The room slab settings sheet "Döşeme (Mahal) Ayarları": a general page (thickness, level
// offset, colour, surface texture, plaster and label switches, the gap between room name and
// area) and a texts page (heights, colours and fonts of the room name and the area, the
// covering name and, for one slab, its room name as typed). OK writes the record of room
// slabs; Cancel writes nothing.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <memory>
#include <string>

class CArchSlabGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 125,
        IDC_THICKNESS = 10000,
        IDC_LEVEL = 10010,
        IDC_TEXTURE = 10020,
        IDC_TEXTURE_GROUP = 10021,
        IDC_COLOUR = 10030,
        IDC_GAP = 10210,
        IDC_SUBTRACT_PLASTER = 10240,
        IDC_DRAW_TEXT = 1031,
    };

    CArchSlabGeneralPage();
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
};

class CArchSlabTextsPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 126,
        IDC_NAME_HEIGHT = 10040,
        IDC_NAME_COLOUR = 10050,
        IDC_NAME_FONT = 10060,
        IDC_AREA_HEIGHT = 10070,
        IDC_AREA_COLOUR = 10080,
        IDC_AREA_FONT = 10090,
        IDC_ROOM_NAME = 10200,
        IDC_COVERING = 10230,
        IDC_NAME_GROUP = 10041,
        IDC_AREA_GROUP = 10071,
    };
    static constexpr size_t kMaxCoveringChars = 33;
    static constexpr size_t kMaxRoomNameChars = 28;

    explicit CArchSlabTextsPage(std::string* roomName);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::string* m_roomName;
};

class CArchSlabSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 67 };
    // The slot of the application's remembered pages that this sheet uses.
    static constexpr int kLastPageSlot = 13;

    // roomName: the slab's room name to edit, or null for the defaults.
    explicit CArchSlabSettingsSheet(std::string* roomName, QWidget* parent = nullptr);
    ~CArchSlabSettingsSheet() override;

private:
    std::unique_ptr<CArchSlabGeneralPage> m_general;
    std::unique_ptr<CArchSlabTextsPage> m_texts;
};
