#pragma once
// The library settings dialog: the catalogues of the library folder, the items of the chosen
// one as pages of six wire-frame previews, the chosen item in a large preview turned while
// an arrow button is held, and the size, elevation, angle, colour, texture and closed-object
// flag that new library objects take (the library record of the settings).

#include "widgets/ZelDialog.h"
#include "architecture/LibraryCatalogue.h"

#include <vector>

class CDrawWnd;
class CLibraryPreviewButton;
class QTimer;

class CLibrarySettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10240,
        IDC_COLOUR = 10002,
        IDC_WANTED_Z = 10003,
        IDC_WANTED_X = 10004,
        IDC_WANTED_Y = 10005,
        IDC_HEIGHT = 10007,
        IDC_DEPTH = 10008,
        IDC_WIDTH = 10009,
        IDC_ELEVATION = 10011,
        IDC_CLOSED = 10013,
        IDC_TEXTURE = 10014,
        IDC_SCROLL = 10015,
        IDC_PAGE_FIRST = 10016, // to 10021: the six page previews in reading order
        IDC_LARGE = 10022,
        IDC_NAME = 10023,
        IDC_CATALOGUES = 10024,
        IDC_UP = 10026,
        IDC_RIGHT = 10027,
        IDC_DOWN = 10028,
        IDC_LEFT = 10029,
        IDC_ANGLE = 10030,
        IDC_CATALOGUE_GROUP = 10031,
        IDC_SELECTED_GROUP = 10032,
        IDC_TEXTURE_GROUP = 10033,
        IDC_PAGE_GROUP = 10034,
    };
    static constexpr int kPageSize = 6;
    static constexpr int kTimerMs = 100;

    explicit CLibrarySettingsDlg(QWidget* parent = nullptr);
    ~CLibrarySettingsDlg() override;

    // The catalogues of the program folder's library folder (read by the constructor).
    static std::vector<LIBRARY_CATALOGUE> LoadCatalogues();

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

    // One tick of the 100 ms timer: takes up a changed colour and turns the large preview
    // while an arrow is held.
    void OnTimer();
    // The scroll bar stands at this page.
    void OnScrollPage(int position);

    const std::vector<LIBRARY_CATALOGUE>& Catalogues() const { return m_catalogues; }
    int CurrentCatalogue() const { return m_current; }
    int SelectedItem() const { return m_selected; }
    int FirstShown() const { return m_first; }
    bool IsRotating() const { return m_rotating; }
    int RotationDirection() const { return m_direction; }
    CLibraryPreviewButton* LargePreview() const { return m_large; }
    CLibraryPreviewButton* PagePreview(int k) const { return m_pages[k]; }
    bool IsTimerRunning() const;

private:
    const LIBRARY_CATALOGUE* Current() const;
    // Reads the selected item into the large preview and shows its sizes; with the
    // defaults' scales when the dialog opens, the item's own sizes after a new choice.
    void ShowSelection(bool withDefaultScales);
    // The page previews from the first item shown.
    void FillPagePreviews();
    void Highlight(int k);
    void SetScrollRange();
    void OnCatalogueChosen();
    void OnPageClicked(int k);
    // The layout the table cannot express: a second column, values beside their fields,
    // the previews two by three.
    void ArrangeControls();

    std::vector<LIBRARY_CATALOGUE> m_catalogues;
    int m_current = -1;
    int m_selected = 0;
    int m_first = 0;
    bool m_rotating = false;
    int m_direction = -1;
    bool m_filling = false;
    QTimer* m_timer = nullptr;
    CLibraryPreviewButton* m_large = nullptr;
    CLibraryPreviewButton* m_pages[kPageSize] = {};
};

// Runs the dialog on the library record of the settings; true on OK.
bool ShowLibrarySettingsDlg(CDrawWnd* window);
