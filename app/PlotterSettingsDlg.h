#pragma once
// "Çizici Ayarları": what to plot (screen, drawing extents, limits or a plot window), the
// scale 1 : N or fitted to the paper, the origin on the paper, filled or hollow TrueType
// texts, the pen thicknesses, and the way to the print preview. Its values live in the plot
// record of the settings (VIEW_SETTINGS).

#include "app/PrintView.h"
#include "widgets/ZelDialog.h"

class CDrawWnd;

class CPlotterSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10320,
        IDC_FIT = 25100,
        IDC_PREVIEW = 25101,
        IDC_PENS = 25102,
        IDC_SCALE = 25103,
        IDC_ORIGIN_X = 25104,
        IDC_ORIGIN_Y = 25130,
        IDC_FILLED = 25108,
        IDC_HOLLOW = 25110,
        IDC_PICK_WINDOW = 25109,
        IDC_AREA_WINDOW = 25114,
        IDC_AREA_LIMITS = 25116,
        IDC_AREA_EXTENTS = 25117,
        IDC_AREA_SCREEN = 25118,
        IDC_PRINT_SETUP = 57606,
        IDC_AREA_GROUP = 25140,
        IDC_FONT_GROUP = 25141,
        IDC_SCALE_GROUP = 25142,
        IDC_PAGE_FIT = 25143,
    };
    // The result that sends the plot command into plot-window picking.
    static constexpr int kPickResult = 25106;

    CPlotterSettingsDlg(CDrawWnd* window, QWidget* parent);

    // Set by the plot command when the user has just picked a plot window: the plot window
    // dialog then opens at once to confirm the corners.
    void SetBackFromPick(bool on) { m_backFromPick = on; }

    // Opening right after a pick can end the dialog before it shows (the picked window was
    // cancelled, or the user picks again).
    int DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;

    void OnFitToPaper();
    // Runs the plot window dialog; returns the code this dialog ends with, or 0 to go on.
    int OnPickWindow();
    void OnPreview();
    // Enables "Çizim sınırları" and "Pencere" only when there is something to plot there.
    void UpdateAreaButtons();
    // Says under the scale when the chosen area at the typed scale runs off the paper of the
    // default printer; the fit stays the user's choice.
    void UpdatePageFit();
    // The paper the warning measures against (the default printer's page).
    void SetPaper(const PAGE_METRICS& paper)
    {
        m_paper = paper;
        m_paperKnown = true;
    }

private:
    CDrawWnd* m_window;
    double m_savedScale = 100.0;
    bool m_backFromPick = false;
    int m_endedAtOpen = 0;
    PAGE_METRICS m_paper;
    bool m_paperKnown = false;
};
