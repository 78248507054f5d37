#pragma once
// The single footing settings sheet "Tekil Temel Ayarları": the general page (sizes,
// eccentricities, heights, level, frame distance, colours, the name or the next footing
// number, the inner frame switch) and the advanced page (name and size labels), both editing
// the footing record of the settings block. While a size box is edited the page recomputes
// the eccentricities of the placement half a second to a second after the last keystroke.

#include "widgets/ZelPropertyPage.h"
#include "widgets/ZelPropertySheet.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

class CDrawWnd;
struct FOOTING_SHEET_REQUEST;

class CSingleFootingGeneralPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 168,
        IDC_ECCENTRICITY_Y = 10000,
        IDC_ECCENTRICITY_X = 10010,
        IDC_LENGTH = 10020,
        IDC_WIDTH = 10030,
        IDC_COLOUR = 10050,
        IDC_HEIGHT_BY_COLUMN = 10060,
        IDC_HEIGHT_BY_SIDE = 10070,
        IDC_DRAW_INNER = 10080,
        IDC_INNER_OFFSET = 10090,
        IDC_NAME = 10100,
        IDC_INNER_COLOUR = 10110,
        IDC_LINE_COLOUR = 10120,
        IDC_NAME_PREFIX = 10130,
        IDC_ELEVATION = 10250,
        TIMER_ID = 1000,
        TIMER_PERIOD_MS = 500,
    };
    static constexpr size_t kMaxNameChars = 28;

    CSingleFootingGeneralPage(CDrawWnd* window, std::string* nameBuffer);

    // What the caller sets before the sheet runs for one footing.
    int32_t m_placement = 3;
    int32_t m_position = 0;
    double m_boxWidth = 0.0;
    double m_boxDepth = 0.0;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;
    // One tick of the debounce: a change becomes due, a due change is applied.
    void OnTimerTick();
    bool IsTimerRunning() const { return m_timer.isActive(); }
    double GetWorkingEccentricityX() const { return m_eccentricityX; }
    double GetWorkingEccentricityY() const { return m_eccentricityY; }

private:
    // Reads the width (length) box and recomputes the eccentricities.
    void ApplySize(bool width);
    void Recompute();

    CDrawWnd* m_window;
    std::string* m_nameBuffer;
    double m_width = 1.5;
    double m_length = 1.5;
    double m_eccentricityX = 0.0;
    double m_eccentricityY = 0.0;
    bool m_ready = false;
    int32_t m_widthPending = 0;
    int32_t m_lengthPending = 0;
    QTimer m_timer;
};

class CSingleFootingAdvancedPage : public CZelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 169,
        IDC_NAME_HEIGHT = 10140,
        IDC_NAME_COLOUR = 10150,
        IDC_NAME_FONT = 10160,
        IDC_NAME_Y = 10170,
        IDC_SIZE_HEIGHT = 10180,
        IDC_SIZE_FONT = 10190,
        IDC_SIZE_COLOUR = 10200,
        IDC_SIZE_Y = 10210,
        IDC_SIZE_X = 10220,
        IDC_NAME_X = 10230,
        IDC_NAME_GROUP = 10141,
        IDC_SIZE_GROUP = 10181,
    };

    CSingleFootingAdvancedPage();
    bool OnInitDialog() override;
    void OnOK() override;
};

class CSingleFootingSettingsSheet : public CZelPropertySheet {
    Q_OBJECT
public:
    enum { IDS_CAPTION = 86 };
    static constexpr int kLastPageSlot = 9;

    CSingleFootingSettingsSheet(CDrawWnd* window, std::string* nameBuffer, QWidget* parent = nullptr);
    ~CSingleFootingSettingsSheet() override;

    CSingleFootingGeneralPage& General() { return *m_general; }
    CSingleFootingAdvancedPage& Advanced() { return *m_advanced; }

private:
    std::unique_ptr<CSingleFootingGeneralPage> m_general;
    std::unique_ptr<CSingleFootingAdvancedPage> m_advanced;
};

// "SBSMN SETTINGS" (no name: the defaults and the next number) and the sheet for one footing
// (its name, placement, position and column box sizes); true on OK.
bool RunSingleFootingSettingsSheet(const FOOTING_SHEET_REQUEST& request);
