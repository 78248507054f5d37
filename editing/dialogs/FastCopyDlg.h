#pragma once
// The fast copy dialog of "FASTCOPY": one row per other story of the project with a check box
// (ticked as that story was last time), and the four options. OK copies the current story's
// objects into every ticked story, each story one undo step of its own.

#include "editing/dialogs/ArrayDlg.h"

class CGridListCtrl;
struct FASTCOPY_OPTIONS;

class CFastCopyDlg : public CArrayDlg {
public:
    enum : unsigned { IDD = 13630 };
    enum : int {
        IDC_GRID = 10000,
        IDC_DELETE_OLD = 10010,
        IDC_WORKING_MODE_ONLY = 10020,
        IDC_CONTOUR = 10030,
        IDC_SELECTED_ONLY = 10031,
        IDS_COLUMN_STORY = 27100,
        IDS_COLUMN_COPY = 27090,
    };

    explicit CFastCopyDlg(CDrawWnd* window, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    static FASTCOPY_OPTIONS LoadOptions();
    static void StoreOptions(const FASTCOPY_OPTIONS& options);

private:
    CGridListCtrl* Grid() const;
    // The story windows of the rows, in row order.
    std::vector<CDrawWnd*> m_rows;
};
