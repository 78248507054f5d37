#pragma once
// The list of every open child window, offered by "Diğer Pencereler" when the Window menu or the
// status bar's window list has no room left for them all; OK brings the chosen one forward.

#include "widgets/ZelDialog.h"

#include <string>
#include <vector>

class CWindowListDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 25410, IDC_LIST = 10000 };

    // titles: the windows in the order they were opened; active: the one selected at first.
    CWindowListDlg(QWidget* parent, std::vector<std::string> titles, int active);
    bool OnInitDialog() override;
    void OnOK() override;

    // The chosen window after OK, or -1.
    int Chosen() const { return m_chosen; }

private:
    std::vector<std::string> m_titles;
    int m_active;
    int m_chosen = -1;
};
