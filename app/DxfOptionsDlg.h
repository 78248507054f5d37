#pragma once
// The DXF options dialog: objects as blocks or as separate entities, texts as the outlines
// of their glyphs or as TEXT entities. The choice is kept in the drafting settings.

#include "widgets/ZelDialog.h"

class CDrawWnd;

class CDxfOptionsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10160,
        IDC_AS_BLOCKS = 101,
        IDC_AS_ENTITIES = 102,
        IDC_FONT_OUTLINES = 103,
        IDC_FONT_TEXTS = 104,
        IDC_OBJECTS_GROUP = 105,
        IDC_FONTS_GROUP = 106,
    };

    explicit CDxfOptionsDlg(CDrawWnd* owner, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDrawWnd* m_owner;
};

// Runs the dialog for the window; true on OK.
bool RunDxfOptionsDialog(CDrawWnd& window);
