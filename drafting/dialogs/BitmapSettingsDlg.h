#pragma once
// The bitmap settings dialog: the file, width and height of new bitmaps (the bitmap
// defaults). A click on the preview chooses the file; with a picture loaded, typing a width
// puts the proportional height beside it, and the check box keeps the height following it.

#include "widgets/ZelDialog.h"

class CBitmapPreviewButton;
class CDrawWnd;

class CBitmapSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13310,
        IDC_WIDTH = 10010,
        IDC_PROPORTIONAL = 10011,
        IDC_HEIGHT = 10020,
        IDC_PREVIEW = 10030,
        IDC_PREVIEW_GROUP = 10031,
        IDS_FILTER = 21270,
        IDS_TITLE = 21430,
        IDS_NAME_NOT_HOLDABLE = 57826,
    };

    explicit CBitmapSettingsDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    // Chooses the file through the open-file dialog.
    void OnBrowse();
    // Takes a chosen file; false (and the message) for a name the files cannot hold.
    bool SetFile(const std::string& path);
    void OnProportional();
    void OnWidthChanged();
    CBitmapPreviewButton* Preview() const { return m_preview; }

private:
    CBitmapPreviewButton* m_preview = nullptr;
    bool m_initialising = false;
};

// Runs the dialog on the bitmap defaults; true on OK.
bool RunBitmapSettingsDlg(CDrawWnd* window);
// A name that code page 1254 holds whole (the project files keep names in it).
bool IsNameHoldable(const std::string& utf8);
