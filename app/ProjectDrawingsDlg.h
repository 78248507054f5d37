#pragma once
// "Proje Çizimleri": every drawing window of the project (story plans first, then the
// further 2D drawings) with its state, open or closed. A double click or "Aç/Kapa" opens or
// closes the selected drawings, "Pencereyi öne getir" brings one to the front, "Sil" (also
// the Delete key) deletes them after a question; the base story's plan is never deleted.

#include "widgets/ZelDialog.h"

#include <vector>

class CActionListCtrl;
class CDrawWnd;
class CProject;

class CProjectDrawingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 13750,
        IDC_LIST = 10000,
        ID_TOGGLE_OPEN = 11020,
        ID_DELETE = 11010,
        ID_BRING_TO_FRONT = 11040,
    };
    enum { COL_TITLE = 0, COL_STATE = 1 };
    enum { IMAGE_STORY = 0, IMAGE_PLAIN = 1, IMAGE_BASE_STORY = 2 };
    enum : int {
        IDS_COL_TITLE = 24920,
        IDS_COL_STATE = 24930,
        IDS_OPEN = 24940,
        IDS_CLOSED = 24950,
        IDS_MENU_DELETE = 24970,
        IDS_MENU_TOGGLE = 24980,
        IDS_MENU_FRONT = 25000,
        IDS_CANNOT_UNDO = 20220,
    };

    CProjectDrawingsDlg(CProject& project, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void FillList();
    void OnToggleOpen();
    void OnDelete();
    void OnBringToFront();

    CActionListCtrl* List() const;
    // The window a row shows (null for no row).
    CDrawWnd* WindowOfRow(int row) const;

private:
    CProject& m_project;
    std::vector<CDrawWnd*> m_rows;
};
