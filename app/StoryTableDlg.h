#pragma once
// "Kat Genel Ayarları": the project's name and its stories (number, name, elevation, height)
// in a table, with stories added above or below the selected one and stories deleted. Every
// change is made on a working copy of the project; only OK, "&Aç" or "&Hepsini Aç" give the
// edited stories to the open project. Cancel leaves the project and its windows untouched:
// the windows of deleted stories are closed only when the change is confirmed.

#include "widgets/ZelDialog.h"

#include <memory>
#include <string>
#include <vector>

class CGridListCtrl;
class CProject;
class CStory;

class CStoryTableDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10470,
        IDC_GRID = 25103,
        IDC_PROJECT_NAME = 26000,
        IDC_OPEN = 25900,
        IDC_ADD_ABOVE = 25300,
        IDC_ADD_BELOW = 25400,
        IDC_DELETE = 25500,
        IDC_OPEN_ALL = 25102,
    };
    enum { COL_NUMBER = 0, COL_NAME = 1, COL_ELEVATION = 2, COL_HEIGHT = 3 };
    enum : int {
        IDS_COL_NUMBER = 27000,
        IDS_COL_NAME = 27010,
        IDS_COL_ELEVATION = 27020,
        IDS_COL_HEIGHT = 27030,
        IDS_STORY_ABOVE = 21110,   // "%d. KAT"
        IDS_STORY_BELOW = 21120,   // "%d. BODRUM"
        IDS_GROUND_STORY = 20970,  // "ZEMİN KAT"
        IDS_CANNOT_UNDO = 20220,
    };
    static constexpr int kProjectNameChars = 127;

    CStoryTableDlg(CProject& project, QWidget* parent = nullptr);
    ~CStoryTableDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;
    int OnCellInfo(CCellInfo& info) override;

    void OnAddAbove();
    void OnAddBelow();
    void OnDelete();
    void OnOpenStory();
    void OnOpenAll();
    void OnNameChange();

    // The name a story gets from its number: "%d. BODRUM" below, "%d. KAT" above the base
    // story, "ZEMİN KAT" for the base story itself.
    static std::string StoryNameOf(int32_t number);

    // The copy being edited (null before the dialog opens and after it was confirmed).
    const CProject* WorkingCopy() const { return m_copy.get(); }
    CGridListCtrl* Grid() const;

private:
    void FillTable();
    void NameStories(bool all, CStory* newStory);
    void ApplyToProject();
    // The selected row, or -1 when it names no story of the copy.
    int SelectedStoryRow() const;
    bool Confirm();

    CProject& m_project;
    std::unique_ptr<CProject> m_copy;
    // The stories added while the dialog is open.
    std::vector<CStory*> m_newStories;
    bool m_refreshing = false;
    bool m_changed = false;
};
