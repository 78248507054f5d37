#pragma once
// The section list "Kesit Al": the project's section lines as working copies, which the user
// edits in the section settings sheet, deletes and finally takes (OK) or cuts (Görüntüle) into
// a new drawing window. Cancel leaves the project as it was.

#include "model/Project.h"
#include "widgets/ZelDialog.h"

#include <vector>

class CDrawWnd;

class CSectionListDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10490,
        IDC_LIST = 10000,
        IDC_CHANGE = 10010,
        IDC_DELETE = 10020,
        IDC_VIEW = 10030,
    };

    CSectionListDlg(CDrawWnd* window, QWidget* parent);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    void CopySections();
    void OnChange();
    void OnDelete();
    void OnView();
    // The project's section lines replaced by the working copies in list order.
    void CommitSections();

    // After OK: the section at the list's selection (-1: none) and whether it is to be cut.
    int Chosen() const { return m_chosen; }
    bool ViewChosen() const { return m_view; }
    const std::vector<SECTION_LINE>& WorkingCopies() const { return m_sections; }

private:
    int Selection() const;

    CDrawWnd* m_window;
    std::vector<SECTION_LINE> m_sections;
    int m_chosen = -1;
    bool m_view = false;
    bool m_changed = false;
};

// What 11610 "Kesit Görüntüle" runs: the list, then the chosen section's cut when asked for.
void OpenSectionList(CDrawWnd& window);
