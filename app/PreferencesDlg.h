#pragma once
// "Genel Ayarlar": the display colours and sizes that every drawing window takes from the
// drafting defaults, the defaults of new plain objects, and the general options (backup on
// save, autosave and its interval, the project at start-up, the sheets' last page, the
// right-button menu). With "Ayarları açık pencerelere uygula" ticked, OK also gives the new
// display values to every drawing window of the open project.

#include "widgets/ZelDialog.h"

class CProject;

class CPreferencesDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10340,
        IDC_BACKGROUND = 10000,
        IDC_GRID = 10010,
        IDC_SELECTED = 10020,
        IDC_PASTE_COORDINATES = 10030,
        IDC_DRAW_COLUMN_AXES = 10040,
        IDC_PLAIN_COLOUR = 10050,
        IDC_PLAIN_LINE_TYPE = 10060,
        IDC_AXIS_BOUNDARY = 10070,
        IDC_FAST_DRAWING = 10080,
        IDC_AXIS_COLOUR = 10090,
        IDC_JOINT_RADIUS = 10100,
        IDC_JOINT_COLOUR = 10110,
        IDC_JOINT_SKIP_FACTOR = 10120,
        IDC_PICK_DISTANCE = 10130,
        IDC_APPLY_TO_WINDOWS = 10140,
        IDC_AUTOSAVE = 10210,
        IDC_AUTOSAVE_MINUTES = 10220,
        IDC_CONVERT_TEXT = 10230,
        IDC_BACKUP = 10240,
        IDC_OPEN_LAST_PROJECT = 10241,
        IDC_REMEMBER_PAGE = 1033,
        IDC_RIGHT_BUTTON_MENU = 1034,
    };

    explicit CPreferencesDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    // Copies the display values of the drafting defaults into every drawing window of the
    // project and repaints them.
    static void ApplyDisplaySettings(CProject& project);

private:
    // The option bytes the check boxes exchange with (int32 options by their low byte).
    unsigned char m_backup = 0;
    unsigned char m_openLastProject = 0;
    unsigned char m_rememberPage = 0;
    unsigned char m_rightButtonMenu = 0;
    unsigned char m_drawColumnAxes = 0;
    unsigned char m_fastDrawing = 0;
    unsigned char m_pasteCoordinates = 0;
    unsigned char m_convertText = 0;
};
